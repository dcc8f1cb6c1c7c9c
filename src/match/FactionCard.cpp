#include "src/match/FactionCard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "src/match/FactionCardServices.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

namespace {

std::string Capitalised(std::string_view word) {
    std::string text(word);
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

void FactionCard::AddFactionToPending() {
    GameManager* gm = GameManager::instance;
    auto& make = FactionCardServices::Get().insertFactionCardRequest;
    if (gm && make)
        if (ActionPtr request = make(cardID, false)) gm->pendingActions.push_back(std::move(request));
}

void FactionCard::CustomAIUpdate() {
    FactionHooks::Get().RequestHideFactionBubble(cardID, currentOwner);
    GameManager* gm = GameManager::instance;
    FactionHooks::Get().RecordFaction(FactionRecordType::FactDiscard, gm ? gm->turn : 0,
                                      {cardID, currentOwner});
}

void FactionCard::FinishAllCardActions() {
    FactionCardServices& services = FactionCardServices::Get();
    if (GameManager* gm = GameManager::instance; gm && services.checkMoveLECRequest)
        if (ActionPtr check = services.checkMoveLECRequest()) gm->pendingActions.push_back(std::move(check));
    if (services.removeFactionCardRequest)
        if (ActionPtr removal = services.removeFactionCardRequest(cardID, owner))
            actions.push_back(std::move(removal));
}

bool FactionCard::CurrentActionIsFactPlay() {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    return current && current->IsFactPlayAction();
}

void FactionCard::PlayFactionCard() {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (!current || !current->IsFactPlayAction()) return;
    displayRotation = DisplayRotation::straight;
    FactionHooks::Get().PlayCardUpSound();
    AddFactionToPending();
    current->processTicks = -1;
    if (FactionManager* fm = FactionManager::instance) {
        fm->lastFactionPlayed = this;
        fm->AlignHands();
    }
}

std::string FactionCard::Subtitle() const {
    std::string kindText = kind == FactionCardKind::lastingEffect ? "Lasting Effect Card"
                           : kind == FactionCardKind::roundEffect || kind == FactionCardKind::interruption
                               ? "Round Effect Card"
                               : "Faction Card";
    return Capitalised(FactionWireText(faction)) + " " + Capitalised(RarityName(rarity)) + " " + kindText;
}

bool FactionCard::ShowsPlayable() const {
    return CanPlayRightNow() && CurrentActionIsFactPlay();
}

void FactionCard::CustomUpdateAsync() {
    if (isInDeck || displayRotation != DisplayRotation::hand) return;
    FactionManager* fm = FactionManager::instance;
    const bool inHand = fm && (std::find(fm->P1Hand.begin(), fm->P1Hand.end(), this) != fm->P1Hand.end() ||
                               std::find(fm->P2Hand.begin(), fm->P2Hand.end(), this) != fm->P2Hand.end());
    if (!inHand || IsBeingDragged()) angleOnHand = 0;
    auto& angles = transform().localEulerAngles;
    angles.z = EaseAngleTowards(angles.z, angleOnHand, 6.5f, static_cast<float>(kyx::Time::deltaTime()));
}
