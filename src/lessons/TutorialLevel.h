#pragma once
// One lesson: the set-up it imposes on a match against the computer, its turn graphs per round,
// the faction cards it lets the player play per round and its text lines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/account/LessonDecks.h"
#include "src/match/CommunityCardValues.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchTypes.h"

class TurnGraph;

namespace kyx {

struct TutorialLevel {
    using TurnOrder = MatchLesson::Starter;

    // One line; its shown text comes from the localisation tables by lesson and line index.
    struct TutorialText {
        float screenX = 0, screenY = 0;  // bubble position in units of 200 and 100 pixels
        std::string text;                // editor note, never shown
        bool waitUntilEnd = true;        // the step waits until the bubble closes
        bool stayUntilNext = false;      // the bubble stays when the step ends
        bool canBeDismissed = true;      // the skip button is offered
        bool alreadyShowed = false;      // run-time: a step for the line was made

        bool AlreadyShowed() const { return alreadyShowed; }
        void SetAlreadyShowed() { alreadyShowed = true; }
        void Reset() { alreadyShowed = false; }
    };

    // The catalogue ids of the cards allowed in one round; empty allows every card.
    struct PossibleFactionsOverride {
        std::vector<std::string> possibleCards;
    };

    std::string tutorialTitle;
    std::string forceArena;
    int minutes = 0;
    std::string gifAnimation, backAnimation;
    int creditsReward = 0;
    bool finishTutorial = false;
    bool hasCommunityDeckOverride = false;
    CommunityDeckOverride communityDeckOverride;
    std::vector<CommunityDeckOverride> startingRows;  // by row 0..6
    bool hasPlayerDeckOverride = false;
    FactionDeckOverride playerDeckOverride;
    bool hasMachineDeckOverride = false;
    FactionDeckOverride machineDeckOverride;
    bool evenRounds = true;
    int roundLimitOverride = 8;
    TurnOrder whoStartsOverride = TurnOrder::Machine;
    // By round number (entry 0 unused); a null entry keeps the match's graph.
    std::vector<std::shared_ptr<TurnGraph>> aiTurnOverrides, playerTurnOverrides;
    std::vector<std::optional<PossibleFactionsOverride>> possibleFactionsOverrides;  // by round
    int initialCommunityDrawsOverride = 6;
    bool redrawFactionCards = false;
    bool useFactionCards = false;
    std::shared_ptr<TurnGraph> gameEndGraphOverride;
    bool startShowingAfterlife = false;
    bool showAfterlife = false;
    bool showMatchStartAnimation = false, showRoundUI = false, showZoomUI = false;
    std::vector<TutorialText> texts;

    // A new play of the lesson: no line shown yet, the afterlife as the lesson begins.
    void Start() {
        for (auto& line : texts) line.Reset();
        showAfterlife = startShowingAfterlife;
    }
    // classOf names a card's script class; a round without a list, or with an empty one, allows all.
    template <class ClassOf>
    bool CanPlayNow(const std::string& cardClass, int round, ClassOf classOf) const {
        if (round < 0 || static_cast<size_t>(round) >= possibleFactionsOverrides.size()) return true;
        const auto& entry = possibleFactionsOverrides[static_cast<size_t>(round)];
        if (!entry || entry->possibleCards.empty()) return true;
        for (const std::string& id : entry->possibleCards)
            if (classOf(id) == cardClass) return true;
        return false;
    }
    void ActivateAfterlife() { showAfterlife = true; }
    bool ShowAfterlife() const { return showAfterlife; }
};

}  // namespace kyx
