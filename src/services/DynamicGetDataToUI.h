#pragma once
// A currency counter of the local player, keyed by what it shows: "Energy" (credits), "ADN" (DNA),
// "Packs" (carbon packs) on its text, or "PacksButton" (its first child shown while a pack is
// owned). It writes when it starts, each time it is enabled and whenever the player data refreshes
// the counters.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class DynamicGetDataToUI : public Component {
  public:
    std::string dataToGet;
    std::string text;  // what it shows

    // Where the counts come from (credits, DNA, packs): set by the player data.
    using Counts = std::array<int, 3>;
    static void SetSource(std::function<Counts()> source) { source_ = std::move(source); }

    void OnEnable() override;
    void Start() override { UpdateText(); }
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    void UpdateText();
    void UpdateText(int commonCurrency, int premiumCurrency, int packages);

    // The counters of the current screen.
    static const std::vector<DynamicGetDataToUI*>& Active() { return active_; }

  private:
    static inline std::vector<DynamicGetDataToUI*> active_;
    static inline std::function<Counts()> source_;
};

}  // namespace kyx
