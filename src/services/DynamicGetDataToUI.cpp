#include "src/services/DynamicGetDataToUI.h"

#include <algorithm>

namespace kyx {

void DynamicGetDataToUI::OnEnable() {
    if (std::find(active_.begin(), active_.end(), this) == active_.end()) active_.push_back(this);
}

void DynamicGetDataToUI::OnDisable() {
    std::erase(active_, this);
}

void DynamicGetDataToUI::UpdateText(int commonCurrency, int premiumCurrency, int packages) {
    if (key == "Energy") {
        text = std::to_string(commonCurrency);
    } else if (key == "ADN") {
        text = std::to_string(premiumCurrency);
    } else if (key == "Packs") {
        text = std::to_string(packages);
    } else if (key == "PacksButton") {
        if (!gameObject().children().empty()) gameObject().children().front()->SetActive(packages > 0);
    }
}

}  // namespace kyx
