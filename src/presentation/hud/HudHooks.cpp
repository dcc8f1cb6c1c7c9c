/*
 * Match events and card selection reach the screen, the music and the sounds through these thin
 * forwards. The widgets and managers are looked up through their global instance at the moment of
 * each call and no pointer is stored, so a match running without a HUD or without audio skips
 * those effects. State such as the selection flag lives in UIManager, not in the hooks.
 */
#include "src/presentation/hud/HudHooks.h"

#include "src/match/GameManager.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/audio/MusicManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace {

// Takes the sound as a member pointer so that the instance check stands in one place; without a
// manager the sound is dropped.
void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

UIManager* Hud() {
    return UIManager::instance;
}

}  // namespace

std::string LocalizedWithStar(const std::string& key, const std::string& replaceStar) {
    std::string text = kyx::Localized(key);
    // Just the first star is replaced, and an empty replacement leaves the star in the text. With
    // "Turn of *" and "Red" the result is "Turn of Red"; a star inside the replacement is not
    // expanded again.
    if (auto star = text.find('*'); star != std::string::npos && !replaceStar.empty())
        text.replace(star, 1, replaceStar);
    return text;
}

void HudMatchHooks::ShowLocalMessage(const std::string& text) {
    if (Hud()) Hud()->ShowLocalMessage(text);
}

std::string HudMatchHooks::LocalizedText(const std::string& key) const {
    return kyx::Localized(key);
}

void HudMatchHooks::ShowTimerDesyncDialog(const std::string& text) {
    kyx::KyxAlertManager::CreateTimerDesyncErrorAlert(text, {});
}

void HudMatchHooks::BuildArena(const std::string& artName, const std::string& soundName) {
    // Calling an empty std::function throws, so a scene that set no builder is skipped.
    if (buildArena) buildArena(artName, soundName);
}

void HudMatchHooks::UpdateScoreUI(int local, int opponent) {
    if (Hud()) Hud()->UpdateScoreUI(local, opponent);
}

void HudMatchHooks::UpdateAfterlifeCount(int) {
    if (Hud()) Hud()->UpdateAfterlifeCount();
}

bool HudMatchHooks::IsAnyMenuOpen() const {
    return MenuManager::instance && MenuManager::instance->isAnyMenuOpen();
}

void HudMatchHooks::ShowTurnBanner(const std::string& key, const std::string& replaceStar) {
    // Leaving here also skips the sound: the turn cue is not heard without its banner.
    if (!Hud()) return;
    Hud()->YourTurnSprt(LocalizedWithStar(key, replaceStar));
    Sound(&kyx::KyXSoundManager::PlayYourTurnSound);
}

void HudMatchHooks::UpdateRoundDisplay(int round) {
    if (Hud()) Hud()->UpdateRoundUI(round);
}

void HudMatchHooks::OpenSkipButton() {
    // Both clients build the step; only the player on turn is offered its skip.
    if (SkipButton::instance && GameManager::LocalTurnNow()) SkipButton::instance->OpenButton();
}

// No turn check here, unlike opening: the turn may have passed on by the time the button has to
// go.
void HudMatchHooks::CloseSkipButton() {
    if (SkipButton::instance) SkipButton::instance->CloseButton();
}

void HudMatchHooks::ColorizeUI(int opponentFaction) {
    if (Hud()) Hud()->ColorizeUI(opponentFaction);
}

void HudMatchHooks::StartMediumMusic() {
    if (kyx::MusicManager::instance) kyx::MusicManager::instance->StartMediumMusic();
}

void HudMatchHooks::StartHighAmbientMusic() {
    if (kyx::MusicManager::instance) kyx::MusicManager::instance->StartHighAmbient();
}

void HudMatchHooks::PlayEndSting(GameResults result) {
    kyx::MusicManager* music = kyx::MusicManager::instance;
    if (!music) return;
    // Any result other than Victory or Defeat gets the tie music, including a value added to the
    // enum later.
    if (result == GameResults::Victory)
        music->PlayVictory();
    else if (result == GameResults::Defeat)
        music->PlayDefeat();
    else
        music->PlayTie();
}

void HudMatchHooks::PlayCardDrawnSound() {
    Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
}

void HudMatchHooks::PlayCardUpSound() {
    Sound(&kyx::KyXSoundManager::PlayCardUpLightSound);
}

// Without a UIManager the flag reads false, and a value set through SetSelectingCardBackground is
// lost.
bool HudCardHooks::SelectingCardBackground() const {
    return Hud() && Hud()->selectingCardBackground;
}

void HudCardHooks::SetSelectingCardBackground(bool on) {
    if (Hud()) Hud()->selectingCardBackground = on;
}

void HudCardHooks::CreateNextMovementUI(CardColors color, int count) {
    if (Hud()) Hud()->CreateNextMovementUI(color, count);
}

void HudCardHooks::RemoveLastMovementUI() {
    if (Hud()) Hud()->RemoveLastMovementUI();
}

void HudCardHooks::ChangeRemainingMovements(int delta) {
    if (Hud()) Hud()->ChangeRemainingMovements(delta);
}
