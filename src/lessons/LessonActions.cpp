/*
 * The lesson's steps are driven by repeated CustomUpdate calls: the first sets inProcess and
 * starts the effect, and later ones check whether the step may end. Where a step has changed a
 * text, a highlight or a card's size, its RemoveActionFromList settles that before the base class
 * takes it off the list. The steps share the lesson manager's bubble and highlight, so one step
 * can end or replace what another began. RegisterLessonSteps gives the turn graph the functions
 * that make them.
 */
#include "src/lessons/LessonActions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"
#include "src/lessons/TutorialManagerNew.h"

namespace kyx {

namespace {

TutorialManagerNew* Manager() {
    return TutorialManagerNew::instance;
}

// False without a manager too, so a step waiting for the bubble to close ends instead of holding
// the queue.
bool BubbleShown() {
    return Manager() && Manager()->TextShown();
}

}  // namespace

// ---- TutorialAction

TutorialAction::TutorialAction(int lesson, int line) : levelNumber(lesson), textIndex(line) {
    if (auto* text = TutorialManagerNew::Line(lesson, line)) text->SetAlreadyShowed();
}

bool TutorialAction::WaitsUntilEnd() const {
    auto* text = TutorialManagerNew::Line(levelNumber, textIndex);
    return text && text->waitUntilEnd;
}

bool TutorialAction::StaysUntilNext() const {
    auto* text = TutorialManagerNew::Line(levelNumber, textIndex);
    return text && text->stayUntilNext;
}

// The end test runs on the first call as well: a line without waitUntilEnd is started and leaves
// the list in the same call, and so does a waiting line whose bubble did not open.
void TutorialAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (Manager()) {
            // Closes a line that an earlier step left up through stayUntilNext before the new one
            // opens.
            Manager()->DisableTutorialText();
            Manager()->EnableTutorialText(levelNumber, textIndex);
        }
        if (!WaitsUntilEnd() || !BubbleShown()) RemoveActionFromList();
        return;
    }
    if (!WaitsUntilEnd() || !BubbleShown()) RemoveActionFromList();
}

void TutorialAction::RemoveActionFromList() {
    if (Manager() && !StaysUntilNext()) Manager()->DisableTutorialText();
    KyXAction::RemoveActionFromList();
}

// ---- WaitForTutorialSkip

void WaitForTutorialSkip::CustomUpdate() {
    // The first call looks at nothing, so the bubble is checked from the second call on; if none
    // is shown by then, the step ends there.
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        return;
    }
    if (!BubbleShown()) RemoveActionFromList();
}

// ---- ShowCommunityCardAction

ShowCommunityCardAction::ShowCommunityCardAction(float seconds, CommunityCard* card, std::string element)
    : cardToShowID(card ? card->cardID : std::string()),
      cardToShow(card),
      elementToHighlight(std::move(element)) {
    // Fifty ticks count as one second, and a part of a tick is rounded up: 5 seconds give 250
    // ticks, 0.01 seconds give 1.
    processTicks = static_cast<int>(std::ceil(seconds * 50));
}

ShowCommunityCardAction::ShowCommunityCardAction(CommunityCard* card, std::string element)
    : cardToShowID(card ? card->cardID : std::string()),
      cardToShow(card),
      elementToHighlight(std::move(element)),
      waitForPlayerSkip(true) {
    // The count still falls from here, but waitForPlayerSkip keeps it from ending the step.
    processTicks = -1;
}

void ShowCommunityCardAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (cardToShow) cardToShow->displaySize = DisplaySize::big;
        if (Manager() && !elementToHighlight.empty()) Manager()->SetHighlight(elementToHighlight, true);
        return;
    }
    const int before = processTicks;
    processTicks -= 1;
    // Tests the count from before the decrement. With 250 ticks, the starting call counts nothing
    // and the 250th call after it sees 1 and ends the step; a count of 0 ends on the first call
    // after the start.
    if (before <= 1 && !waitForPlayerSkip) return RemoveActionFromList();
    // Set again on each tick, so a size given to the card elsewhere does not last while it is on
    // show.
    if (cardToShow) cardToShow->displaySize = DisplaySize::big;
}

void ShowCommunityCardAction::RemoveActionFromList() {
    if (cardToShow) cardToShow->displaySize = DisplaySize::normal;
    if (Manager() && !elementToHighlight.empty()) Manager()->SetHighlight(elementToHighlight, false);
    KyXAction::RemoveActionFromList();
}

// ---- HighlightUIElement

void HighlightUIElement::CustomUpdate() {
    TutorialManagerNew* manager = Manager();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (manager) {
            manager->SetHighlight(elementToHighlight, true);
            // Remembered so that an opening of the afterlife from before this step does not count
            // as the player's answer to it.
            openingsAtStart_ = manager->afterlifeOpenings;
            if (elementToHighlight == "afterlife" && manager->Level()) manager->Level()->ActivateAfterlife();
        }
        return;
    }
    // Elements other than "afterlife" have no end of their own here: their highlight is renewed
    // until something else calls RemoveActionFromList.
    if (!manager) return;
    if (elementToHighlight == "afterlife" && manager->afterlifeOpenings != openingsAtStart_) {
        // Removal comes first because it closes the text and the highlight; the line and the
        // "discard" pointer queued next then start afresh.
        RemoveActionFromList();
        if (GameManager* gm = GameManager::instance) {
            gm->pendingActions.push_back(std::make_shared<TutorialAction>(3, 9));
            gm->pendingActions.push_back(std::make_shared<HighlightUIElement>("discard"));
        }
        return;
    }
    manager->SetHighlight(elementToHighlight, true);
}

void HighlightUIElement::RemoveActionFromList() {
    // A second call would close a text or highlight that a later step has set since.
    if (removed_) return;
    removed_ = true;
    if (TutorialManagerNew* manager = Manager()) {
        manager->DisableTutorialText();
        manager->SetHighlight(elementToHighlight, false);
    }
    KyXAction::RemoveActionFromList();
}

// ---- the graph's makers

void RegisterLessonSteps() {
    TurnGraphServices& s = TurnGraphServices::Get();
    s.lessonNumber = [] { return TutorialManagerNew::TutorialNumber(); };
    s.lessonTextStep = [](int lesson, int line) -> ActionPtr {
        if (!TutorialManagerNew::Line(lesson, line)) return nullptr;
        return std::make_shared<TutorialAction>(lesson, line);
    };
    s.lessonTextNotShown = [](int line) {
        TutorialLevel* level = TutorialManagerNew::CurrentLevel();
        // With no level, or a line outside its texts, the answer is "not shown".
        if (!level || line < 0 || static_cast<size_t>(line) >= level->texts.size()) return true;
        return !level->texts[static_cast<size_t>(line)].AlreadyShowed();
    };
    s.showcase = [](CommunityCard* card, const std::string& element) -> ActionPtr {
        // Without an element the card shows for a fixed 5 seconds; with one it stays until the
        // step is removed from outside.
        if (element.empty()) return std::make_shared<ShowCommunityCardAction>(5.0f, card);
        return std::make_shared<ShowCommunityCardAction>(card, element);
    };
    s.highlightElement = [](const std::string& element) -> ActionPtr {
        return std::make_shared<HighlightUIElement>(element);
    };
    s.lessonSkipWait = [] { return std::make_shared<WaitForTutorialSkip>(); };
    s.disableLessonText = [] {
        if (TutorialManagerNew::instance) TutorialManagerNew::instance->DisableTutorialText();
    };
}

}  // namespace kyx
