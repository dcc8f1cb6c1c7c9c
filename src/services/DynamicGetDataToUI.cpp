/*
 * Lists each enabled counter once in active_ and writes the count that dataToGet names; the plain
 * UpdateText pulls the counts from the source and hands them to the other overload.
 */
#include "src/services/DynamicGetDataToUI.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace kyx {

void DynamicGetDataToUI::OnEnable() {
    if (std::find(active_.begin(), active_.end(), this) == active_.end()) active_.push_back(this);
    UpdateText();
}

void DynamicGetDataToUI::OnDisable() {
    std::erase(active_, this);
}

void DynamicGetDataToUI::UpdateText() {
    // Until a source is set, the label keeps its present text.
    if (!source_) return;
    const Counts c = source_();
    UpdateText(c[0], c[1], c[2]);
}

void DynamicGetDataToUI::UpdateText(int commonCurrency, int premiumCurrency, int packages) {
    if (dataToGet == "Energy") {
        text = std::to_string(commonCurrency);
    } else if (dataToGet == "ADN") {
        text = std::to_string(premiumCurrency);
    } else if (dataToGet == "Packs") {
        text = std::to_string(packages);
    } else if (dataToGet == "PacksButton") {
        // Zero packs hide the first child; neither text nor label is touched.
        if (!gameObject().children().empty()) gameObject().children().front()->SetActive(packages > 0);
        return;
    } else {
        return;
    }
    if (Text* label = gameObject().GetComponent<Text>()) label->text = text;
}

}  // namespace kyx
