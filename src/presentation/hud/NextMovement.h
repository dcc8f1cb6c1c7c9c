#pragma once
// One movement marker of the match screen: a counter in the colour of the community cards that
// the picked card still moves, sliding to its height in the queue and out to the right when done.
#include <string>

#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

namespace kyx {
class Image;
class RectTransform;
class Text;
}  // namespace kyx

class NextMovement : public kyx::Component {
  public:
    enum State { New = 0, Front = 1, Queued = 2, Leaving = 3 };
    // A marker under parent, at the parent's place; shown once UpdateInfo has run.
    static NextMovement* Create(kyx::GameObject* parent);

    kyx::Image* backgroundColor = nullptr;
    kyx::Text* txtMovements = nullptr;
    kyx::RectTransform* rect = nullptr;
    float position = 0;  // target height
    int state = New;

    // The background in the colour's tint and the count with its sign ("+2", "-0").
    void UpdateInfo(CardColors color, int count);
    const std::string& CountText() const;

    void Update() override;
};

// "+" and the count from 1 up, else "-" and its absolute value.
std::string MovementCountText(int count);
