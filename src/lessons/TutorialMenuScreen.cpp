#include "src/lessons/TutorialMenuScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/account/AnalyticsLog.h"
#include "src/lessons/LessonRequests.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"
#include "src/lessons/TutorialWindow.h"
#include "src/lessons/TutorialData.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {
double SecondsSinceStart() {
    return Time::realtimeSinceStartup();
}
}  // namespace

int TutorialMenuScreen::LessonCount() {
    return TutorialData::instance ? int(TutorialData::instance->tutorialLevels.size()) : 0;
}

const TutorialLevel* TutorialMenuScreen::Level(int lesson) {
    return TutorialData::instance ? TutorialData::instance->Level(lesson) : nullptr;
}

PlayerData* TutorialMenuScreen::hub() const {
    return PlayerData::instance;
}

LessonProgressState TutorialMenuScreen::Progress() const {
    LessonProgressState state;
    if (PlayerData* h = hub()) {
        state.nextTutorial = h->localPlayer.next_tutorial;
        state.tutorialCompleted = h->localPlayer.tutorial_completed;
        state.hasUnlockedDeck = !h->localPlayer.unlocked_decks.empty();
    }
    return state;
}

void TutorialMenuScreen::Awake() {
    Open();
    StartSequence(BundleWait());
}

Sequence TutorialMenuScreen::BundleWait() {
    if (AssetBundleManager* bundles = AssetBundleManager::instance; bundles && bundles->gettingBundles) {
        GameObject* wait = KyxAlertManager::CreateDisplayAlert("Downloading Assets",
                                                               "Please wait util all assets are downloaded.");
        while (AssetBundleManager::instance && AssetBundleManager::instance->gettingBundles)
            co_await WaitForSeconds(1);
        GameObject::Destroy(wait);
    }
    // The automated test mode plays computer matches, never lessons: it skips them through this
    // map's own skip, as a player can (its confirmation answered).
    if (PlayerData* h = hub(); h && h->automatedTestMode && !Progress().tutorialCompleted) {
        Debug::Log("Test mode: skipping the lessons");
        SkipTraining();
        co_return;
    }
    if (PlayerData* h = hub(); h && h->localPlayer.next_tutorial == 0) {
        introLoadBlockShown = true;
        selectedTutorialNumber = 0;
        StartTutorial();
    }
}

void TutorialMenuScreen::Update() {
    // Fades toward open or closed on rendered frames; a closed screen goes once faded out.
    const float target = isOpen ? 1.0f : 0.0f;
    opacity += (target - opacity) * std::min(1.0f, float(8 * Time::deltaTime()));
    if (isOpen && opacity > 0.99f) opacity = 1;
    if (!isOpen && opacity < 0.01f) GameObject::Destroy(&gameObject());
}

void TutorialMenuScreen::Open() {
    Debug::Log("Lesson map: open");
    isOpen = true;
    opacity = 0;
    SetUpTutorialScreen();
}

void TutorialMenuScreen::Close() {
    isOpen = false;
    trainingWindowShown = false;
}

void TutorialMenuScreen::SetUpTutorialScreen() {
    screen = LessonMap::ScreenLook(Progress());
    if (screen.openFactionChoice) OpenFactionChoice();
    if (onChanged) onChanged();
}

void TutorialMenuScreen::OpenFactionChoice() {
    screen.introShown = false;
    trainingWindowShown = false;
    if (!selectFactionWindow) return;
    Debug::Log("Lesson map: faction choice");
    selectFactionWindow->Show();
    if (factionChoiceConfirmed_) selectFactionWindow->screenFactionSelect = true;
}

void TutorialMenuScreen::SetUpTrainingWindow(int lesson) {
    selectedTutorialNumber = lesson;
    const TutorialLevel* level = Level(lesson);
    LocalizationManager* texts = LocalizationManager::instance;
    trainingWindowHeader = texts ? texts->GetTutorialLessonTitle(lesson) : std::string();
    trainingWindowDescription = texts ? texts->GetTutorialLessonDescription(lesson) : std::string();
    if (level)
        trainingWindowDescription += LessonMap::RewardAndTime(
            Localized("loc_txt_tutorial_creditsreward"), Localized("loc_txt_tutorial_timeminutes"), *level);
    window = LessonMap::WindowLook(lesson, Progress());
    trainingWindowShown = true;
    Debug::Log("Lesson map: description of lesson " + std::to_string(lesson));
    if (onChanged) onChanged();
}

void TutorialMenuScreen::CloseTrainingWindow() {
    if (trainingWindowShown) Debug::Log("Lesson map: description closed");
    trainingWindowShown = false;
}

void TutorialMenuScreen::PressedStartTraining() {
    switch (LessonMap::StartChoice(selectedTutorialNumber, Progress())) {
        case LessonStartChoice::Start:
            StartTutorial();
            break;
        case LessonStartChoice::Unavailable:
            KyxAlertManager::CreateAlert(Localized("loc_tit_tutorial_unavailable"),
                                         Localized("loc_txt_tutorial_unavailable"));
            break;
        case LessonStartChoice::ConfirmReplay:
            KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_tutorial_lessondone"),
                                                     Localized("loc_not_tutorial_lessondone"),
                                                     [this] { StartTutorial(); });
            break;
    }
}

void TutorialMenuScreen::StartTutorial() {
    PlayerData* h = hub();
    if (!h) return;
    const int lesson = selectedTutorialNumber;
    const TutorialLevel* level = Level(lesson);
    if (!level) {
        Debug::LogError("Lesson " + std::to_string(lesson) + " does not exist; it cannot start");
        return;
    }
    AnalyticsLog::Record("TutorialStart", {{"tutorialId", level->tutorialTitle},
                                           {"tutorialNumber", double(lesson)},
                                           {"secondsSinceStart", SecondsSinceStart()}});
    // A lesson without a deck of its own plays the fixed four cards.
    h->localPlayer.cards = LessonMap::LessonDeck(level);
    if (Matchmaking::instance) Matchmaking::instance->StartLesson(lesson);
}

void TutorialMenuScreen::PressedSkipLesson() {
    if (!LessonMap::CanSkipLesson(selectedTutorialNumber, Progress())) {
        window.skipLessonShown = false;
        return;
    }
    trainingWindowShown = false;
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_tutorial_skiplesson"),
                                             Localized("loc_txt_tutorial_skiplesson"),
                                             [this] { SkipLesson(); });
}

void TutorialMenuScreen::SkipLesson() {
    AnalyticsLog::Record("Tutorial Skip Lesson", {{"tutorialNumber", double(selectedTutorialNumber)},
                                                  {"secondsSinceStart", SecondsSinceStart()}});
    SaveNextTutorial();
}

void TutorialMenuScreen::PressedSkip() {
    if (Progress().tutorialCompleted) {
        screen.skipShown = false;
        return;
    }
    trainingWindowShown = false;
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tlt_tutorial_skip"),
                                             Localized("loc_des_tutorial_skip"), [this] { SkipTraining(); });
}

void TutorialMenuScreen::SkipTraining() {
    const TutorialLevel* level = hub() ? Level(hub()->localPlayer.next_tutorial) : nullptr;
    AnalyticsLog::Record("TutorialSkip", {{"tutorialId", level ? level->tutorialTitle : std::string()},
                                          {"secondsSinceStart", SecondsSinceStart()}});
    factionChoiceConfirmed_ = true;
    SaveTutorialCompleted();
}

void TutorialMenuScreen::SaveNextTutorial() {
    PlayerData* h = hub();
    if (!h) return;
    loading = true;
    StartSequence(LessonRequests::SaveNextTutorial(*h, [this](bool succeeded) {
        loading = false;
        if (!succeeded) return;
        const TutorialLevel* passed = Level(hub()->localPlayer.next_tutorial - 1);
        if (passed && passed->finishTutorial)
            SaveTutorialCompleted();
        else
            SetUpTutorialScreen();
    }));
}

void TutorialMenuScreen::SaveTutorialCompleted() {
    PlayerData* h = hub();
    if (!h) return;
    loading = true;
    StartSequence(LessonRequests::SaveTutorialCompleted(*h, [this](bool succeeded) {
        loading = false;
        if (!succeeded) return;
        // Completed: with a deck the screen closes, without one the faction choice opens.
        SetUpTutorialScreen();
        if (Progress().hasUnlockedDeck) Close();
    }));
}

}  // namespace kyx
