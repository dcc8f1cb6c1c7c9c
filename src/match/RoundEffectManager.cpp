#include "src/match/RoundEffectManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

namespace {

int ClampPlayer(int player) {
    return player <= 1 ? 1 : 2;
}

int CurrentRound() {
    return GameManager::instance ? GameManager::instance->round : 0;
}

int RoundLimit() {
    return GameManager::instance ? GameManager::instance->RoundLimit() : 8;
}

void Erase(RoundEffectManager::Cards& cards, const FactionCard* card) {
    cards.erase(std::remove(cards.begin(), cards.end(), card), cards.end());
}

bool Holds(const RoundEffectManager::Cards& cards, const FactionCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

RoundEffectManager::Cards* RoundEffectManager::PendingList(RoundEffectMode listMode, int round) {
    if (listMode == RoundEffectMode::None) return nullptr;
    if (listMode == RoundEffectMode::GameEnd) return &gameEndList_;
    if (round < 0 || round >= kRounds) return nullptr;
    return &pendingRECLists_[static_cast<size_t>(listMode)][static_cast<size_t>(round)];
}

RoundEffectManager::Cards* RoundEffectManager::GetListByNameAndRound(std::string_view name, int round,
                                                                     std::string_view sender) {
    const bool gameEndName = name.find("GameEnd") != std::string_view::npos;
    if (round < 1 || round >= kRounds || (!gameEndName && round > RoundLimit())) {
        Debug::LogError("Looking for inexistent round of list.\nRound: " + std::to_string(round) +
                        " || Sender: " + std::string(sender) + " || List: " + std::string(name));
        return nullptr;
    }
    auto mode = RoundEffectModeFromName(name);
    if (!mode || *mode == RoundEffectMode::None) {
        Debug::LogError("Error: list '" + std::string(name) + "' does not exist.");
        return nullptr;
    }
    return PendingList(*mode, round);
}

void RoundEffectManager::CustomUpdate() {
    const int round = CurrentRound();
    Cards* cards = nullptr;
    if (round >= 1 && round <= RoundLimit() + 1)
        cards = GetListByNameAndRound(RoundEffectModeName(mode), round, "RoundEffectManager");
    if (!cards || cards->empty()) {
        mode = RoundEffectMode::None;
        return;
    }
    cards->front()->RECUpdate();
}

void RoundEffectManager::AddRoundEffect(const std::string& ownerName, FactionCard* card, Face face) {
    if (!card) return;
    if (FactionManager* fm = FactionManager::instance) {
        Erase(fm->p1Discard, card);
        Erase(fm->p2Discard, card);
    }
    (ownerName == HubLocalName() ? roundEffects1 : roundEffects2).push_back(card);
    card->displayFace = face == Face::up ? DisplayFace::front : DisplayFace::back;
    card->OnPlayedAction();
    AlignRoundEffects();
}

void RoundEffectManager::AlignRoundEffects() {
    auto align = [](Cards& row, kyx::Vector3 anchor) {
        for (size_t i = 0; i < row.size(); ++i) {
            const float step = 0.3f * static_cast<float>(i);
            row[i]->position = anchor - kyx::Vector3{0, step, step};
            row[i]->displayFace = row[i]->facePlayed == Face::up ? DisplayFace::front : DisplayFace::back;
        }
    };
    align(roundEffects1, roundEffectsPositions[0]);
    align(roundEffects2, roundEffectsPositions[1]);
}

bool RoundEffectManager::EnteredAlready(RoundEffectMode moment) {
    int& entered = enteredInRound_[static_cast<size_t>(moment)];
    const int round = CurrentRound();
    if (entered == round) {
        Debug::Log("Round-effect moment " + std::string(RoundEffectModeName(moment)) +
                   " was entered already in round " + std::to_string(round));
        return true;
    }
    entered = round;
    return false;
}

void RoundEffectManager::EnterMoment(RoundEffectMode moment, int player, RoundEffectHook ownerHook,
                                     RoundEffectHook opponentHook) {
    mode = moment;
    // A hook that must leave the table goes through removeList, so the rows stay as they are.
    const Cards local = roundEffects1, opponent = roundEffects2;
    for (FactionCard* card : local) card->OnMomentHook(player == 1 ? ownerHook : opponentHook);
    for (FactionCard* card : opponent) card->OnMomentHook(player == 2 ? ownerHook : opponentHook);
}

void RoundEffectManager::StartTurn(int player) {
    player = ClampPlayer(player);
    const auto moment = player == 1 ? RoundEffectMode::TurnSt1 : RoundEffectMode::TurnSt2;
    if (EnteredAlready(moment)) return;
    if (GameManager::instance) GameManager::instance->alreadyEndedMovePhase = false;
    EnterMoment(moment, player, RoundEffectHook::OwnerStartTurn, RoundEffectHook::OpponentStartTurn);
    RemoveRoundEffects1();
    RemoveRoundEffects2();
    removeList.clear();
}

void RoundEffectManager::EndMovePhase(int player) {
    player = ClampPlayer(player);
    const auto moment = player == 1 ? RoundEffectMode::MovePhEnd1 : RoundEffectMode::MovePhEnd2;
    if (EnteredAlready(moment)) return;
    EnterMoment(moment, player, RoundEffectHook::OwnerEndMovePhase, RoundEffectHook::OpponentEndMovePhase);
    RemoveRoundEffectsBoth();
}

void RoundEffectManager::EndFactionPlay(int player) {
    player = ClampPlayer(player);
    EnterMoment(player == 1 ? RoundEffectMode::FacPhEnd1 : RoundEffectMode::FacPhEnd2, player,
                RoundEffectHook::OwnerEndFactionPlay, RoundEffectHook::OpponentEndFactionPlay);
    RemoveRoundEffectsBoth();
}

void RoundEffectManager::EndTurn(int player) {
    player = ClampPlayer(player);
    const auto moment = player == 1 ? RoundEffectMode::TurnEnd1 : RoundEffectMode::TurnEnd2;
    if (EnteredAlready(moment)) return;
    EnterMoment(moment, player, RoundEffectHook::OwnerEndTurn, RoundEffectHook::OpponentEndTurn);
    RemoveRoundEffects1();
    RemoveRoundEffects2();
    removeList.clear();
}

void RoundEffectManager::StartCard(int player) {
    mode = ClampPlayer(player) == 1 ? RoundEffectMode::StartCard1 : RoundEffectMode::StartCard2;
}

void RoundEffectManager::RemoveFromRow(Cards& row, int discardSlot, FactionCard* card) {
    if (!Holds(row, card)) return;
    Erase(row, card);
    if (FactionManager* fm = FactionManager::instance) {
        card->position = fm->factionDiscardPositions[static_cast<size_t>(discardSlot)];
        fm->AddToDiscard(card, card->currentOwner);
    }
}

void RoundEffectManager::RemoveRoundEffects1() {
    for (FactionCard* card : removeList) RemoveFromRow(roundEffects1, 0, card);
}

void RoundEffectManager::RemoveRoundEffects2() {
    for (FactionCard* card : removeList) RemoveFromRow(roundEffects2, 1, card);
}

void RoundEffectManager::RemoveRoundEffectsBoth() {
    for (FactionCard* card : removeList) {
        RemoveFromRow(roundEffects1, 0, card);
        RemoveFromRow(roundEffects2, 1, card);
    }
    removeList.clear();
}

RoundEffectManager::Cards& RoundEffectManager::RowOf(const std::string& owner) {
    return owner == HubLocalName() ? roundEffects1 : roundEffects2;
}

FactionCard* RoundEffectManager::GetCardOnBoard(const std::string& owner, const std::string& cardID) {
    const Cards& row = RowOf(owner);
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if ((*it)->cardID == cardID) return *it;
    Debug::LogError("Card not found: " + cardID + " in owner: " + owner);
    return nullptr;
}

void RoundEffectManager::NoteAutomaticMove(CommunityCard* card, int toRow) {
    if (!card || toRow == 0 || toRow == 6) return;
    for (FactionCard* onTable : roundEffects1)
        if (onTable->NoteMovedByOpponent(*card)) return;
}

FactionCard* RoundEffectManager::TableCopy(const std::string& owner, const std::string& cardID) const {
    // The owner's own row first, so both clients search in the same order.
    const bool local = owner == HubLocalName();
    for (const Cards* row :
         {local ? &roundEffects1 : &roundEffects2, local ? &roundEffects2 : &roundEffects1})
        for (auto it = row->rbegin(); it != row->rend(); ++it)
            if ((*it)->cardID == cardID && (*it)->owner == owner) return *it;
    return nullptr;
}

FactionCard* RoundEffectManager::StandingCopy(const std::string& owner, const std::string& cardID) const {
    if (FactionCard* card = TableCopy(owner, cardID)) return card;
    FactionManager* fm = FactionManager::instance;
    return fm ? fm->PlayedCopy(owner, cardID) : nullptr;
}

void RoundEffectManager::RemoveCardFromAllLists(FactionCard* card) {
    Erase(gameEndList_, card);
    for (auto& rounds : pendingRECLists_)
        for (Cards& cards : rounds) Erase(cards, card);
}

ActionList* RoundEffectManager::GetCurrentActionsList(RoundEffectMode listMode) {
    const int round = CurrentRound();
    Cards* cards = PendingList(listMode, round);
    if (!cards || cards->empty()) return nullptr;
    return cards->front()->ActionListFor(listMode, round);
}

std::string RoundEffectManager::TimerDesyncDescription(std::string_view error) const {
    std::string text(error);
    for (const TimerRoundEffectRecorder& record : lastTimerRoundEffects)
        text += "\nRound Effect: " + record.CardName + " - Owner: " + record.CardCurrentOwner +
                " - On Time: " + std::to_string(record.TimeInMatch) + ".";
    return text;
}
