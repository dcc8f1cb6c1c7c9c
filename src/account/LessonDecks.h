#pragma once
// The set decks of the lessons, which the hub plays in a lesson match against the computer. The
// lessons' data holder (src/lessons/TutorialData) installs itself; with none installed no lesson
// exists.
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/MatchTypes.h"

namespace kyx {

struct CommunityDeckOverride {
    std::vector<CommunityCardValues> communityDeck;  // in deck order
};

struct FactionDeckOverride {
    Factions faction = Factions::alphaguard;
    std::vector<std::string> factionDeck;  // faction card ids in deck order; "" = an empty slot

    const std::vector<std::string>& ToIDsArray() const { return factionDeck; }
};

class LessonDecks {
  public:
    virtual ~LessonDecks() = default;
    // True when a lesson of this number is set.
    virtual bool Exists(int lesson) const = 0;
    // The lesson's community deck, or null when it plays the ordinary one.
    virtual const CommunityDeckOverride* CommunityDeck(int lesson) const = 0;
    // The lesson's deck of player 1 (the player) or 2 (the computer), or null when it plays the
    // player's own.
    virtual const FactionDeckOverride* FactionDeck(int lesson, int player) const = 0;

    // True only in a match against the computer whose lesson number names a set lesson.
    static bool Playing(TypeOfMatch type, int lesson) {
        return type == TypeOfMatch::AI && current_ && current_->Exists(lesson);
    }
    static const LessonDecks* Get() { return current_; }
    static void Set(LessonDecks* decks) { current_ = decks; }
    static bool IsCurrent(const LessonDecks* decks) { return current_ == decks; }

  private:
    static inline LessonDecks* current_ = nullptr;
};

}  // namespace kyx
