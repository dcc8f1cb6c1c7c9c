/*
 * Queues text labels and draws them in one screen pass: GUI::Label finds or creates the
 * ImmediateGUI that holds the queue, and DrawScreen lays out each entry afresh, then empties the
 * queue.
 */
#include "engine/ui/ImmediateGUI.h"

#include "engine/core/Engine.h"
#include "engine/text/TextLayout.h"

namespace kyx {

void ImmediateGUI::DrawScreen(RenderContext& context) {
    for (const auto& l : labels_) {
        TextSettings s;
        s.base.size = l.fontSize;
        s.width = l.screen.width;
        s.height = l.screen.height;
        s.richText = true;
        TextLayout layout = LayoutText(l.text, s);
        DrawTextLayout(context, layout, s, {l.screen.x, l.screen.y}, l.color);
    }
    labels_.clear();
}

namespace GUI {
void Label(Rect screen, const std::string& text, float fontSize, Color color) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    ImmediateGUI* gui = engine->FindObjectOfType<ImmediateGUI>();
    // The first call makes the holder, which survives scene loads so that later calls find it
    // again.
    if (!gui) {
        GameObject* o = GameObject::Create("ImmediateGUI");
        GameObject::DontDestroyOnLoad(o);
        gui = o->AddComponent<ImmediateGUI>();
    }
    gui->Add({screen, text, fontSize, color});
}
}  // namespace GUI

}  // namespace kyx
