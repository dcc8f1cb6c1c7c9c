/*
 * Wraps community names found in a UI text in rich-text markup with their palette colour.
 * LateUpdate passes the text to Decorate when it differs from the string last written, so text set
 * elsewhere is picked up by itself. Without the localization service or the sprite table, the text
 * comes back unchanged.
 */
#include "src/presentation/faces/CommunityNameTextColorizer.h"

#include "engine/ui/Graphic.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/services/localization/LocalizationManager.h"

std::string CommunityNameTextColorizer::Decorate(std::string text) {
    const auto* texts = kyx::LocalizationManager::instance;
    const CardDesignerManager* table = CardDesignerManager::Instance();
    if (!texts || !table) return text;
    const std::vector<std::string> names = texts->GetCommunities();
    const auto colours = table->CommColors();
    for (size_t i = 0; i < names.size() && i < colours.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) continue;
        const kyx::Color c = colours[i];
        // The colour's brightness picks the mark behind it: {0.1, 0.1, 0.3} gives about 0.12,
        // under 0.25, so it gets light grey; brighter colours get black.
        const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        const kyx::Color mark = grey < 0.25f ? kyx::Color{0.8f, 0.8f, 0.8f, 0.8f} : kyx::Color{0, 0, 0, 1};
        const std::string decorated = "<nobr><mark=#" + HexRGB(mark) + " padding=\"15, 15, 5, 5\">-<font=\"" +
                                      kFont + "\" material=\"Audiowide-Regular-Plain\"><color=#" + HexRGB(c) +
                                      ">" + name + "</color></font>-</mark></nobr>";
        // Past each replacement: a name inside the markup just written is not replaced again.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
            text.replace(at, name.size(), decorated);
            at += decorated.size();
        }
    }
    return text;
}

void CommunityNameTextColorizer::Awake() {
    if (!text) text = gameObject().GetComponent<kyx::Text>();
}

void CommunityNameTextColorizer::LateUpdate() {
    if (!text || text->text == prevText) return;
    text->SetText(Decorate(text->text));
    // Keeps the decorated string, not the source; otherwise the next frame would see a change and
    // decorate the names again.
    prevText = text->text;
}
