/*
 * Maps effect parameter names onto the material's few fields, some names sharing a field. Setting
 * an unknown name changes nothing but logs a warning.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace kyx {

void Material::SetColor(std::string_view property, Color value) {
    if (property == "_TintColor" || property == "_Color")
        tint = value;
    else
        Debug::LogWarning("Material: unknown colour property " + std::string(property));
}

void Material::SetFloat(std::string_view property, float value) {
    // Both names write the same field, so the later call wins; 1.5 is stored as 1.
    if (property == "_DissolveAmount" || property == "_Level")
        dissolveAmount = Clamp01(value);
    else if (property == "_GrayScale")
        grayScale = Clamp01(value);
    else if (property == "_Threshold")
        threshold = Clamp01(value);
    else
        Debug::LogWarning("Material: unknown float property " + std::string(property));
}

float Material::GetFloat(std::string_view property) const {
    if (property == "_DissolveAmount" || property == "_Level") return dissolveAmount;
    if (property == "_GrayScale") return grayScale;
    if (property == "_Threshold") return threshold;
    // An unknown name reads as 0 without a warning, just like an effect that is off.
    return 0;
}

}  // namespace kyx
