#include "src/lessons/TutorialManagerNew.h"

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/lessons/LessonActions.h"
#include "src/lessons/TutorialData.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// The script class of a faction card id (a match copy's suffix ignored); "" when unknown.
std::string ClassOf(const std::string& id) {
    MatchHub* hub = MatchHub::Get();
    if (!hub || id.size() < 2) return {};
    const std::string catalogueID = id.substr(0, 8);
    const int number = (id[0] - '0') * 10 + (id[1] - '0');
    if (number < 1 || number > 4) return {};
    for (const FactionCardData* data : hub->FactionCatalogue(static_cast<Factions>(number - 1)))
        if (data && data->cardID == catalogueID) return data->className;
    return {};
}

}  // namespace

const TutorialLevel* TutorialManagerNew::CurrentLevel(TypeOfMatch type, int tutorialNumber) {
    if (type != TypeOfMatch::AI || !TutorialData::instance) return nullptr;
    return TutorialData::instance->Level(tutorialNumber);
}

bool TutorialManagerNew::PlayingTutorial(TypeOfMatch type, int tutorialNumber) {
    return CurrentLevel(type, tutorialNumber) != nullptr;
}

int TutorialManagerNew::TutorialNumber() {
    MatchHub* hub = MatchHub::Get();
    return hub ? hub->LessonNumber() : -1;
}

bool TutorialManagerNew::PlayingTutorial() {
    return CurrentLevel() != nullptr;
}

TutorialLevel* TutorialManagerNew::CurrentLevel() {
    MatchHub* hub = MatchHub::Get();
    if (!hub || hub->CurrentMatchType() != TypeOfMatch::AI || !TutorialData::instance) return nullptr;
    return TutorialData::instance->Level(hub->LessonNumber());
}

TutorialManagerNew* TutorialManagerNew::CreateForMatch(GameObject& match) {
    if (!PlayingTutorial()) return nullptr;
    return match.AddComponent<TutorialManagerNew>();
}

void TutorialManagerNew::Awake() {
    instance = this;
    number_ = TutorialNumber();
    level_ = CurrentLevel();
    // Each play of a lesson shows its lines afresh, also when its level does not start itself.
    if (level_) level_->Start();
    MatchLesson::Set(this);
    DisableTutorialText();
}

void TutorialManagerNew::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (MatchLesson::IsCurrent(this)) MatchLesson::Set(nullptr);
}

TutorialLevel::TutorialText* TutorialManagerNew::Line(int lesson, int line) {
    TutorialLevel* level = TutorialData::instance ? TutorialData::instance->Level(lesson) : nullptr;
    if (!level || line < 0 || static_cast<size_t>(line) >= level->texts.size()) {
        Debug::LogError("Lesson " + std::to_string(lesson) + " has no text line " + std::to_string(line));
        return nullptr;
    }
    return &level->texts[static_cast<size_t>(line)];
}

void TutorialManagerNew::EnableTutorialText(int lesson, int line) {
    assignedText = Line(lesson, line);
    if (!assignedText) return;
    textShown_ = true;
    shownLesson_ = lesson;
    shownLine_ = line;
    Debug::Log("Lesson line " + std::to_string(lesson) + "." + std::to_string(line) + " shown" +
               (assignedText->canBeDismissed ? " with its skip button" : ""));
    shownText_ = LocalizationManager::instance ? LocalizationManager::instance->GetTutorialText(lesson, line)
                                               : LocalizationManager::CreateTutorialTextKey(lesson, line);
    // A line without a clip still goes to the sound service, which stops the previous line's.
    if (KyXSoundManager::instance)
        KyXSoundManager::instance->PlayVoiceover(ArtLoaderManager::GetTutorialVoiceover(lesson, line));
}

void TutorialManagerNew::DisableTutorialText() {
    textShown_ = false;
}

void TutorialManagerNew::SkipTutorialText() {
    if (!SkipShown()) return;
    KyXAction* current = GameManager::instance ? GameManager::instance->GetCurrentAction() : nullptr;
    // Only a step that has begun: the line on screen may still be the one before it.
    if (current && current->inProcess &&
        (dynamic_cast<TutorialAction*>(current) || current->IsShowAction() ||
         current->IsHighlightUIAction())) {
        current->RemoveActionFromList();
        return;
    }
    if (KyXSoundManager::instance) KyXSoundManager::instance->StopVoiceover();
    DisableTutorialText();
}

void TutorialManagerNew::SetHighlight(const std::string& element, bool on) {
    if (on) {
        if (element != "afterlife" && element != "discard" && element != "score1" && element != "score2")
            Debug::LogError("No screen element \"" + element + "\" to point at");
        highlighted_ = element;
    } else if (highlighted_ == element) {
        highlighted_.clear();
    }
}

void TutorialManagerNew::AfterlifeOpened() {
    ++afterlifeOpenings;
}

TurnGraph* TutorialManagerNew::TurnGraphFor(bool localTurn, int round) const {
    if (!level_ || round < 0) return nullptr;
    const auto& graphs = localTurn ? level_->playerTurnOverrides : level_->aiTurnOverrides;
    return static_cast<size_t>(round) < graphs.size() ? graphs[static_cast<size_t>(round)].get() : nullptr;
}

TurnGraph* TutorialManagerNew::GameEndGraph() const {
    return level_ ? level_->gameEndGraphOverride.get() : nullptr;
}

const CommunityCardValues* TutorialManagerNew::DeckCard(const std::string& id) const {
    if (!level_ || !level_->hasCommunityDeckOverride) return nullptr;
    for (const CommunityCardValues& card : level_->communityDeckOverride.communityDeck)
        if (card.cardID == id) return &card;
    return nullptr;
}

const std::vector<CommunityCardValues>* TutorialManagerNew::StartingRow(int row) const {
    if (!level_ || row < 0 || static_cast<size_t>(row) >= level_->startingRows.size()) return nullptr;
    return &level_->startingRows[static_cast<size_t>(row)].communityDeck;
}

ActionPtr TutorialManagerNew::TextLine(int lesson, int line) const {
    return std::make_shared<TutorialAction>(lesson, line);
}

bool TutorialManagerNew::CanPlayNow(const FactionCard& card) const {
    if (!level_) return true;
    const int round = GameManager::instance ? GameManager::instance->round : 0;
    return level_->CanPlayNow(ClassOf(card.cardID), round, ClassOf);
}

void TutorialManagerNew::StartLevel() {
    if (level_) level_->Start();
}

void TutorialManagerNew::QueueAfterReady(ActionList& queue) {
    if (number_ == 1) queue.push_back(std::make_shared<TutorialAction>(1, 0));
}

void TutorialManagerNew::QueueBeforeInitialDraws(ActionList& queue) {
    if (number_ < 1 || number_ > 4) return;
    queue.push_back(std::make_shared<WaitForTutorialSkip>());
    queue.push_back(std::make_shared<TutorialAction>(number_, number_ == 1 ? 1 : 0));
}

}  // namespace kyx
