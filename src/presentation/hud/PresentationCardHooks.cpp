#include "src/presentation/hud/PresentationCardHooks.h"

#include <algorithm>

#include "src/account/PlayerData.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/faces/CommCanvasFaces.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/effects/CardEffects.h"
#include "src/presentation/effects/ParticleManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/settings/SettingsManager.h"

namespace {

void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

}  // namespace

void PresentationCardHooks::DressCommunityCard(CommunityCard& card) {
    CommCardDesigner::Dress(card);
    if (!card.genericButtonPivot) GenericCardButton::Create(card);
    DressCommunityCardEffects(card);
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

namespace {
// The scene's manager, or null (a headless match shows no effects).
ParticleManager* Effects() {
    return ParticleManager::instance;
}
}  // namespace

EffectMode PresentationCardHooks::CurrentEffectMode() const {
    return Effects() ? Effects()->currentEffectMode : CardHooks::CurrentEffectMode();
}

void PresentationCardHooks::SetEffectMode(EffectMode mode) {
    CardHooks::SetEffectMode(mode);
    if (Effects()) Effects()->currentEffectMode = mode;
}

void PresentationCardHooks::ShowAreaParticles(int row) {
    if (Effects()) Effects()->ShowAreaParticles(row, CardParticleState::blue);
}
void PresentationCardHooks::ShowAreaHover(int row) {
    if (Effects()) Effects()->ShowAreaHover(row);
}
void PresentationCardHooks::ClearAreaParticles() {
    if (Effects()) Effects()->ClearAreaParticles();
}
void PresentationCardHooks::ShowRowTriggerParticles(int row) {
    if (Effects()) Effects()->ShowRowTriggerParticles(row);
}
void PresentationCardHooks::StopRowTriggerParticles(int row) {
    if (Effects()) Effects()->ClearRowTriggerParticles(row);
}
void PresentationCardHooks::ShowBlinkArrow() {
    if (Effects()) Effects()->ShowBlinkArrow();
}
void PresentationCardHooks::SetBlinkArrowStartPos(kyx::Vector3 at) {
    if (Effects()) Effects()->SetBlinkArrowStartPos(at);
}
void PresentationCardHooks::SetBlinkArrowEndPos(kyx::Vector3 at) {
    if (Effects()) Effects()->SetBlinkArrowEndPos(at);
}
void PresentationCardHooks::SetBlinkArrowGood(bool good) {
    if (Effects()) Effects()->SetBlinkArrowColor(good ? kArrowGood : kArrowBad);
}
void PresentationCardHooks::HideBlinkArrow() {
    if (Effects()) Effects()->HideBlinkArrow();
}
void PresentationCardHooks::CastDustParticle(kyx::Vector3 at) {
    if (Effects()) Effects()->CastDustParticle(at);
}
void PresentationCardHooks::PlayBlinkParticles(kyx::Vector3 at) {
    if (Effects()) Effects()->CastBlinkParticles(at);
}
void PresentationCardHooks::PhantomSmoke(kyx::Vector3 at) {
    if (Effects()) Effects()->CastPMoonSmokePrefab(at);
}

kyx::GameObject* PresentationCardHooks::LeaveBlinkClone(CommunityCard& card, kyx::Vector3 at,
                                                        kyx::Vector3 angles) {
    kyx::GameObject* ghost = Effects() ? Effects()->CastBlinkClone(at, angles) : nullptr;
    if (!ghost) return nullptr;
    // The ghost takes the size of the face the card shows: in a row, or small in a back row.
    auto* face = card.gameObject().GetComponent<CommCardDesigner>();
    const CommDesignerAspect aspect = face ? face->currentAspect : CommDesignerAspect::Square;
    if (aspect == CommDesignerAspect::Square)
        ghost->transform().localScale = {9.6f, 10.8f, 0.05f};
    else if (aspect == CommDesignerAspect::Ally)
        ghost->transform().localScale = {4.68f, 4.82f, 0.05f};
    return ghost;
}

BoardZoomView PresentationCardHooks::BoardZoom() const {
    const ZoomController* zoom = ZoomController::instance;
    const kyx::SettingsManager* settings = kyx::SettingsManager::Instance();
    if (!zoom || !settings || !settings->zoomOptions) return {};
    // The orthographic view's size factor for the field of view keeps a big card's size on screen.
    BoardZoomView view{.scale = zoom->ViewScale(), .zoomed = zoom->currentZoomLevel != 0};
    const Zoom& level = zoom->zoomLevels[static_cast<size_t>(std::clamp(zoom->currentZoomLevel, 0, 2))];
    view.front = level.frontCardPosition;
    view.show = level.showCardPosition;
    view.showRight = level.showCardRightPosition;
    return view;
}
