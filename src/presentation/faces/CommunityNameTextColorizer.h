#pragma once
// Decorates every community name inside a UI text with that community's palette colour, in the
// display font, on a mark that keeps dark colours readable.
#include <string>

#include "engine/core/Object.h"

namespace kyx {
class Text;
}

class CommunityNameTextColorizer : public kyx::Component {
  public:
    static constexpr const char* kFont = "Audiowide-Regular SDF";
    kyx::Text* text = nullptr;
    std::string prevText;

    // The text with each name decorated in its colour: names in colour order.
    static std::string Decorate(std::string text);

    void Awake() override;
    void LateUpdate() override;
};
