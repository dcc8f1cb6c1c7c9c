/*
 * Drives the tick-by-tick countdown of timed board actions and gives them null-tolerant access to
 * the running match. Identifiers are turned into card pointers by searching the live managers, so
 * a lookup can come back empty and callers have to test it. The field readers work on a MoveReader
 * before that: they mark a bad move through Fail but still return a value, which counts only while
 * the reader is ok.
 */
#include "src/actions/BoardActionSupport.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

void CountedBoardAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (!Begin()) RemoveActionFromList();
        return;
    }
    // The counter is lowered before Step runs, so a new value that Step writes to processTicks
    // holds for the next tick. From a counter of 3, Step sees 2, 1, 0, or 3, 2, 1 with
    // actsBeforeLowering.
    int before = processTicks--;
    Step(actsBeforeLowering ? before : processTicks);
}

namespace BoardActions {

BoardActionHooks& Hooks() {
    return BoardActionHooks::Get();
}

int Turn() {
    return GameManager::instance ? GameManager::instance->turn : 0;
}

bool LocalTurn() {
    return GameManager::LocalTurnNow();
}

bool TestMode() {
    MatchHub* hub = MatchHub::Get();
    return hub && hub->AutomatedTestMode();
}

kyx::RandomSource& MatchRandom() {
    // Static, so draws made without a match continue one sequence instead of restarting at each
    // call.
    static kyx::RandomSource fallback;
    return GameManager::instance ? GameManager::instance->random : fallback;
}

CommunityCard* BoardCard(const std::string& id) {
    CardManager* board = CardManager::instance;
    return board ? board->GetCommunityCardFromID(id) : nullptr;
}

CommunityCard* AfterlifeCard(const std::string& id) {
    CardManager* board = CardManager::instance;
    if (!board) return nullptr;
    for (CommunityCard* card : board->afterlifeCards)
        if (card->cardID == id) return card;
    Debug::LogError("Community Card: " + id + " is not in the afterlife.");
    return nullptr;
}

// Both the id and the original owner must match; currentOwner plays no part, so a card played by
// the other side is still found under its owner.
FactionCard* FatherCard(const std::string& owner, const std::string& id) {
    if (id == "null") return nullptr;
    FactionManager* fm = FactionManager::instance;
    if (!fm) return nullptr;
    auto find = [&](const std::vector<FactionCard*>& cards) -> FactionCard* {
        for (FactionCard* card : cards)
            if (card && card->cardID == id && card->owner == owner) return card;
        return nullptr;
    };
    // The first match wins, so cards already played are preferred to a copy with the same id still
    // in a hand.
    for (const auto* list : {&fm->pendingFactionCards, &fm->rowEffects})
        if (FactionCard* card = find(*list)) return card;
    // A round-effect card fathers statuses from the table, where it lies from its first stage on;
    // before the hands, which may hold another copy of its id.
    if (RoundEffectManager* table = RoundEffectManager::instance)
        if (FactionCard* card = table->TableCopy(owner, id)) return card;
    for (const auto* list : {&fm->P1Hand, &fm->P2Hand})
        if (FactionCard* card = find(*list)) return card;
    Debug::LogError("Card not found: " + id + " of " + owner);
    return nullptr;
}

std::string FatherID(const FactionCard* father) {
    return father ? father->cardID : "null";
}

std::string FatherOwner(const FactionCard* father) {
    return father ? father->owner : "null";
}

void Record(BoardRecord record) {
    // Overwrites whatever turn the caller filled in.
    record.turn = Turn();
    Hooks().Record(record);
}

void SetSelectingBackground(bool on) {
    CardHooks::Get().SetSelectingCardBackground(on);
}

void RefreshScore() {
    if (CardManager::instance) CardManager::instance->UpdateScoreUI();
}

void Dust(CommunityCard* card, float shake, float seconds) {
    if (!card) return;
    Hooks().CastParticle(BoardActionHooks::Particle::KillDust, card->transform().position());
    Hooks().PlaySound(BoardActionHooks::Sound::BlackSmoke);
    if (shake > 0) Hooks().CameraShake(shake, seconds);
}

std::vector<std::string> IdsOf(const std::vector<CommunityCard*>& cards) {
    std::vector<std::string> ids;
    ids.reserve(cards.size());
    // Null entries are skipped, so the result can be shorter than the input and indexes need not
    // correspond.
    for (const CommunityCard* card : cards)
        if (card) ids.push_back(card->cardID);
    return ids;
}

std::string CardId(MoveReader& r, size_t field) {
    std::string id = r.Text(field);
    // Tested only while the move is still good, so a field that failed to read is not reported
    // again as empty.
    if (r.ok() && id.empty()) r.Fail(field, "is not a card");
    return id;
}

std::string FatherOwnerField(MoveReader& r, size_t field) {
    std::string owner = r.Text(field);
    if (r.ok() && owner != "null" && owner != HubLocalName() && owner != HubOpponentName())
        r.Fail(field, "names neither player");
    return owner;
}

int BoardRow(MoveReader& r, size_t field) {
    int row = r.Int(field);
    if (r.ok() && (row < 0 || row > 6)) r.Fail(field, "is not a row of the board");
    // The opponent numbers the board from the other end: their row 1 is row 5 here, and row 3
    // stays 3. A refused row is mirrored too (9 gives -3), so check the reader before indexing
    // with it.
    return r.own() ? row : 6 - row;
}

std::vector<std::string> CardIds(MoveReader& r, size_t field) {
    std::vector<std::string> ids = r.IdsFrom(field);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].empty()) r.Fail(field + i, "is not a card");
    return ids;
}

}  // namespace BoardActions
