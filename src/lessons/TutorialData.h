#pragma once
// The lesson data holder (one instance): the lesson levels indexed by lesson number. It gives the
// hub the lessons' set decks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "src/account/LessonDecks.h"
#include "src/lessons/TutorialLevel.h"

namespace kyx {

class TutorialData : public Singleton<TutorialData>, public LessonDecks {
  public:
    // Rounds a lesson may last: the round-effect lists are kept for that many.
    static constexpr int kMaxRounds = 18;

    // Unset levels (std::nullopt) are allowed: a lesson number may have no level yet.
    std::vector<std::optional<TutorialLevel>> tutorialLevels;

    void Awake() override {
        if (SingletonAwake()) LessonDecks::Set(this);
    }
    ~TutorialData() override {
        if (LessonDecks::IsCurrent(this)) LessonDecks::Set(nullptr);
    }

    // Reads the lessons file; community cards are named by catalogue id and copied from it, turn
    // graphs by file name in graphFolder. A bad lesson is logged and left unset; returns false
    // when the file itself is unusable.
    bool LoadFromText(std::string_view text, const std::vector<CommunityCardValues>& catalogue,
                      const std::string& source, const std::string& graphFolder = {});
    // The graphs are read from turngraphs/lessons/ beside the file.
    bool LoadFromFile(const std::string& path, const std::vector<CommunityCardValues>& catalogue);

    // Gives every card of each lesson's fixed community deck one copy and the identifier
    // "99-1-" + its position from 1 in three digits + "0", so the board can match them exactly.
    void NumberLessonCards();

    // The level of a lesson number, or null when there is none.
    TutorialLevel* Level(int number);
    const TutorialLevel* Level(int number) const;

    // ---- LessonDecks
    bool Exists(int lesson) const override;
    const CommunityDeckOverride* CommunityDeck(int lesson) const override;
    const FactionDeckOverride* FactionDeck(int lesson, int player) const override;
};

}  // namespace kyx
