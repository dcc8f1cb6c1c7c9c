#pragma once
// A currency counter label, keyed by what it shows: "Energy", "ADN", "Packs" or "PacksButton".
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class DynamicGetDataToUI : public Component {
  public:
    std::string key;
    std::string text;  // the label's text

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // Refreshes the label from the local player's currencies.
    void UpdateText(int commonCurrency, int premiumCurrency, int packages);

    // The counters of the current screen.
    static const std::vector<DynamicGetDataToUI*>& Active() { return active_; }

  private:
    static inline std::vector<DynamicGetDataToUI*> active_;
};

}  // namespace kyx
