/*
 * Carries the card objects' requests in a match over to the designers, the menu manager, the sound
 * manager and the HUD callback. It holds no card state of its own, and a missing manager or unset
 * callback turns a request into nothing or a plain false.
 */
#include "src/presentation/PresentationCardHooks.h"

#include "src/account/PlayerData.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/CommCanvasFaces.h"
#include "src/presentation/CommCardDesigner.h"
#include "src/presentation/FactionCardDesigner.h"
#include "src/presentation/MenuShell.h"
#include "src/services/audio/KyXSoundManager.h"

namespace {

// Takes the sound as a member function pointer, so the check for a missing sound manager sits in
// one place.
void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

}  // namespace

void PresentationCardHooks::DressCommunityCard(CommunityCard& card) {
    CommCardDesigner::Dress(card);
    // A card may be dressed again; the pivot shows that its buttons already exist, so they are not
    // created twice.
    if (!card.genericButtonPivot) GenericCardButton::Create(card);
}

void PresentationCardHooks::DressFactionCard(FactionCard& card) {
    FactionCardDesigner::Dress(card);
}

void PresentationCardHooks::CreateNextMovementUI(CardColors, int count) {
    if (showMovementsLeft) showMovementsLeft(count);
}

bool PresentationCardHooks::IsPC() const {
    return kyx::PlayerData::PC();
}

bool PresentationCardHooks::IsAnyMenuOpen() const {
    return MenuManager::instance && MenuManager::instance->isAnyMenuOpen();
}

void PresentationCardHooks::PlayCardLiftSound() {
    Sound(&kyx::KyXSoundManager::PlayCardUpLightSound);
}
void PresentationCardHooks::PlayCardSitSound() {
    Sound(&kyx::KyXSoundManager::PlayCardSitLightSound);
}
void PresentationCardHooks::PlayCardDrawnSound() {
    Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
}
void PresentationCardHooks::PlayMenuSelectSound() {
    Sound(&kyx::KyXSoundManager::PlayMenuSelectSound);
}
