#pragma once
// The board effects' particle designs, a data asset (assets/data/effects.json, format in
// docs/data-formats.md) that the build compiles in: each named design is a particle system's
// settings and start colour.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace kyx {

struct EffectDesign {
    ParticleSettings settings;
    Color colour = Color::White();
};

struct EffectDesignsRead {
    std::map<std::string, EffectDesign> designs;
    std::vector<std::string> errors;  // the refused file or entries, each with its reason
};

// A text that is not JSON or has no "effects" list is refused whole; a bad entry alone. A field
// left out keeps the settings' default; a field of another name is ignored.
EffectDesignsRead ReadEffectDesigns(std::string_view text, const std::string& source);

// The compiled-in designs, read once; every refusal is logged.
const std::map<std::string, EffectDesign>& EffectDesigns();

// The named design; a missing one is logged and the default settings stand in.
EffectDesign EffectDesignOf(const std::string& name);

}  // namespace kyx
