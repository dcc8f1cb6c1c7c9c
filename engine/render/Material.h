#pragma once
// The simple material effects of the 2D renderer, set by parameter name as the game code does
// ("_TintColor", "_DissolveAmount", "_Threshold", "_GrayScale", "_Level").
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace kyx {

struct Material {
    std::string name;
    Color tint = Color::White();
    float dissolveAmount = 0;  // 0 whole .. 1 gone
    float grayScale = 0;       // 0 colour .. 1 grey
    float threshold = 0;       // the dissolve overlays' amount: 0 whole .. 1 gone, drawn as dissolveAmount

    // How much of the picture is gone: the larger of the two dissolve parameters.
    float Dissolved() const { return dissolveAmount > threshold ? dissolveAmount : threshold; }

    void SetColor(std::string_view property, Color value);
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasEffects() const { return Dissolved() > 0 || grayScale > 0; }

    static std::shared_ptr<Material> Create(std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        return m;
    }
};

}  // namespace kyx
