#pragma once
// Immediate-mode labels for debug displays: call GUI::Label each frame (in Update); the labels
// are drawn over everything that frame and then forgotten.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace kyx {

class ImmediateGUI : public ScreenLayer {
  public:
    struct Label {
        Rect screen;  // pixels, y down
        std::string text;
        float fontSize;
        Color color;
    };
    int SortingOrder() const override { return 1 << 30; }
    void DrawScreen(RenderContext& context) override;
    void Add(Label label) { labels_.push_back(std::move(label)); }
    size_t pending() const { return labels_.size(); }

  private:
    std::vector<Label> labels_;
};

namespace GUI {
void Label(Rect screen, const std::string& text, float fontSize = 16, Color color = Color::White());
}  // namespace GUI

}  // namespace kyx
