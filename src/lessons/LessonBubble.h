#pragma once
// The lesson's text bubble on screen, with its skip button, and the pointer on the screen element
// the lesson highlights. It reads the lesson manager's state every frame; the bubble grows in
// from a flat line and fades in each time a new line is shown.
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class CanvasGroup;
class Text;

class LessonBubble : public Component {
  public:
    static LessonBubble* Create();
    bool Shown() const;
    bool SkipShown() const;
    const std::string& Text() const;
    void Update() override;

  private:
    GameObject* box_ = nullptr;
    CanvasGroup* fade_ = nullptr;
    kyx::Text* text_ = nullptr;
    GameObject* skip_ = nullptr;
    kyx::Text* pointer_ = nullptr;
    int lesson_ = -1, line_ = -1;
    std::string pointed_;
};

}  // namespace kyx
