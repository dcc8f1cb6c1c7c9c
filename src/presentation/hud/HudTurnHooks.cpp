/*
 * Turn flow, lessons, achievements and board actions reach the screen and the account services
 * here. Most calls forward to a global instance looked up on the spot and are skipped when it is
 * absent; queries then answer false or 0. The opening redraw runs over several calls:
 * RedrawersLoaded tells whether both players' cards are in, OpenRedrawPanel and ConfirmRedraw
 * drive the panel, and SendReady and OpponentReady exchange the ready state. That state is kept in
 * PlayerData, as the hooks themselves hold nothing but the end-of-match callback.
 */
#include "src/presentation/hud/HudTurnHooks.h"

#include "src/account/AnalyticsLog.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"
#include "src/community/AchievementManager.h"
#include "src/community/MessageManager.h"
#include "src/community/RequestRatingManager.h"
#include "src/lessons/LessonProgress.h"
#include "src/lessons/TutorialLevel.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/presentation/hud/PhaseIndicator.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/FactionCardRedrawer.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/matchcontext/testmode/TestMode.h"

namespace {

UIManager* Hud() {
    return UIManager::instance;
}

}  // namespace

void HudTurnHooks::OpenTurnOrderPicker() {
    if (TurnOrderPicker::instance) TurnOrderPicker::instance->OpenWindow();
}

void HudTurnHooks::CloseTurnOrderPicker() {
    if (TurnOrderPicker::instance) TurnOrderPicker::instance->CloseWindow();
}

void HudTurnHooks::MoveRoundIndicatorsToGameEnd() {
    if (Hud()) Hud()->MoveRoundIndicatorsToGameEnd();
}

void HudTurnHooks::AutomatedTurnEndCleanup() {
    if (Hud()) Hud()->RemoveAllMovementUI();
}

// Whose turn it is the HUD reads itself each frame.
void HudTurnHooks::StartTurnDisplay(bool localSide) {
    // A movement given up untouched leaves its marker: a new turn starts with none.
    if (Hud()) Hud()->RemoveAllMovementUI();
    if (PhaseIndicator::instance) PhaseIndicator::instance->StartTurn(localSide);
}

void HudTurnHooks::StartPhaseDisplay(int phase, bool localSide) {
    // StartPhase takes the side first and the phase second, the reverse of this hook. Int and bool
    // convert to each other silently, so swapped arguments would still compile.
    if (PhaseIndicator::instance) PhaseIndicator::instance->StartPhase(localSide, phase);
}

void HudTurnHooks::StartEndGamePresentation(GameResults result) {
    if (endOfMatch) endOfMatch(result);
}

bool HudTurnHooks::RedrawersLoaded() const {
    // A missing redrawer counts as not loaded, the same answer as one still waiting for a player's
    // cards.
    return FactionCardRedrawer::instance && FactionCardRedrawer::instance->bothPlayersLoaded;
}

void HudTurnHooks::OpenRedrawPanel() {
    if (FactionCardRedrawer::instance) FactionCardRedrawer::instance->OpenPanel();
}

void HudTurnHooks::ConfirmRedraw() {
    if (FactionCardRedrawer::instance) FactionCardRedrawer::instance->ConfirmRedraw();
}

void HudTurnHooks::SendReady() {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    // The local flag is set even when there is no Matchmaking to send the signal.
    if (hub) hub->localPlayer.isReady = true;
    // The places come from the player's redrawCards; when that is empty, or there is no player
    // data, "0-1-2" is sent instead, so the ready signal goes out with a place list either way.
    std::string places =
        hub && !hub->localPlayer.redrawCards.empty() ? hub->localPlayer.redrawCards : "0-1-2";
    if (kyx::Matchmaking::instance) kyx::Matchmaking::instance->PlayerIsReady(places);
}

bool HudTurnHooks::OpponentReady() const {
    // Reads a flag that none of these hooks sets; SendReady touches the local player's flag alone.
    return kyx::PlayerData::instance && kyx::PlayerData::instance->oponentPlayer.isReady;
}

void HudTurnHooks::RequestRating() {
    kyx::RequestRatingManager::RequestRating();
}

void HudTurnHooks::LessonCompleted() {
    kyx::AnalyticsLog::Record("TutorialComplete", {{"tutorialId", LessonTitle()},
                                                   {"tutorialNumber", double(LessonNumber())},
                                                   {"secondsSinceStart", SecondsSinceStart()}});
}

void HudTurnHooks::AnalyticsEvent(const std::string& name, const AnalyticsData& data) {
    kyx::AnalyticsLog::Record(name, data);
}

void HudTurnHooks::SaveLessonProgress() {
    const kyx::TutorialManagerNew* lesson = kyx::TutorialManagerNew::instance;
    // Both the lesson manager and its level must exist, since the saved entry pairs the lesson's
    // number with the level's finishTutorial value.
    if (lesson && lesson->Level())
        kyx::LessonProgress::Save(lesson->Number(), lesson->Level()->finishTutorial);
}

namespace {
// Looks the component up anew on the player-data object at each call, so no pointer can go stale.
// Null means either the object or its component is absent.
kyx::AchievementManager* Achievements() {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    return hub ? hub->gameObject().GetComponent<kyx::AchievementManager>() : nullptr;
}
}  // namespace

void HudTurnHooks::UpdateAchievement(const std::string& trigger, int amount) {
    if (kyx::AchievementManager* a = Achievements()) a->UpdateAchievement(trigger, amount);
}

int HudTurnHooks::AchievementAuxValue() const {
    kyx::AchievementManager* a = Achievements();
    // 0 also stands for "no achievement manager", so a caller cannot tell that from a stored 0.
    return a ? a->auxValue : 0;
}

void HudTurnHooks::SetAchievementAuxValue(int lead) {
    if (kyx::AchievementManager* a = Achievements()) a->auxValue = lead;
}

// The opponent's quick messages reach its speech bubble; without one, the action line.
void HudDispatcherHooks::ShowOpponentMessage(const std::string& text) {
    if (kyx::MessageManager::instance)
        kyx::MessageManager::instance->SendOpponentMessage(text);
    else if (Hud())
        Hud()->ShowOpponentMessage(text);
}

// The bubble is matched by card id alone; the owner is ignored.
void HudDispatcherHooks::HideFactionBubble(const std::string& cardId, const std::string&) {
    if (FactionBubble::instance) FactionBubble::instance->Hide(cardId);
}

void HudBoardActionHooks::NoteTestTurnAction(const std::string& text) {
    if (kyx::TestMode::instance) kyx::TestMode::instance->NoteFactionAction(text);
}

void HudBoardActionHooks::NoteTestFactionCard(const std::string& name) {
    if (kyx::TestMode::instance) kyx::TestMode::instance->NoteFactionCard(name);
}

void HudBoardActionHooks::PlaySound(Sound sound) {
    kyx::KyXSoundManager* sounds = kyx::KyXSoundManager::instance;
    if (!sounds) return;
    // There is no default case, so compilers that warn about unhandled enum values can point out a
    // new Sound missing here. Until it gets a case, such a value plays nothing.
    switch (sound) {
        case Sound::BlackSmoke:
            return sounds->PlayBlackSmoreSound();
        case Sound::Minigun:
            return sounds->PlayMinugnSound();
        case Sound::Blaster:
            return sounds->PlayBlasterSound();
        case Sound::Hammer:
            return sounds->PlayHammerSound();
    }
}

void HudBoardActionHooks::ShowScreenSprite(const std::string& name, bool shown) {
    if (Hud()) Hud()->SetSpriteEnabled(name, shown);
}
