#pragma once
// The lesson data holder (one instance): the lesson levels indexed by lesson number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "src/opponent/TutorialLevel.h"

namespace kyx {

class TutorialData : public Singleton<TutorialData> {
  public:
    // Unset levels (std::nullopt) are allowed: a lesson number may have no level yet.
    std::vector<std::optional<TutorialLevel>> tutorialLevels;

    void Awake() override { SingletonAwake(); }

    // Reads the lessons file; community cards are named by catalogue id and copied from it.
    // A bad lesson is logged and left unset; returns false when the file itself is unusable.
    bool LoadFromText(std::string_view text, const std::vector<CommunityCardValues>& catalogue,
                      const std::string& source);
    bool LoadFromFile(const std::string& path, const std::vector<CommunityCardValues>& catalogue);

    // Gives every card of each lesson's fixed community deck one copy and the identifier
    // "99-1-" + its position from 1 in three digits + "0", so the board can match them exactly.
    void NumberLessonCards();
};

}  // namespace kyx
