/*
 * Turns JSON text into a map of named particle designs. ReadEffectDesigns parses the text and
 * hands each element of its "effects" list to ReadEntry, which runs one small reader per field and
 * gives back the first reason for refusal. The readers share a convention: an empty string means
 * the field was absent or accepted, and any other text is the reason it was not. EffectDesigns
 * does this once for the compiled-in text and keeps the map; EffectDesignOf copies single designs
 * out of it.
 */
#include "src/presentation/effects/EffectData.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"

namespace kyx {

extern const std::string_view kEffectDesignsText;  // made by the build from effects.json

namespace {

constexpr const char* kFile = "effects.json";

using Json = nlohmann::json;

// The reason a field is refused: its key in quotes, then why.
std::string Refusal(const char* key, const char* why) {
    std::string text = "\"";
    text += key;
    text += "\" ";
    text += why;
    return text;
}

// The type test must come first, because get<double>() throws on a value that is not a number.
bool Finite(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// Each reader sets its field from the entry's key when present; the text is why it was refused.
std::string Number(const Json& e, const char* key, float& out) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    if (!Finite(*it)) return Refusal(key, "is not a finite number");
    out = it->get<float>();
    return {};
}

std::string Count(const Json& e, const char* key, int& out) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    // The range is tested as long long before narrowing to int, so 4294967297 is refused instead
    // of wrapping to 1. A value written 5.0 is refused too, since the parser stores it as a float.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100000)
        return Refusal(key, "is not a count from 0 to 100000");
    out = it->get<int>();
    return {};
}

std::string Pair(const Json& e, const char* key, Vector2& out) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    if (!it->is_array() || it->size() != 2 || !Finite((*it)[0]) || !Finite((*it)[1]))
        return Refusal(key, "is not a pair of finite numbers");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {};
}

std::string Colour(const Json& e, const char* key, Color& out) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    if (!it->is_array() || it->size() != 4) return Refusal(key, "is not four numbers");
    // The parts are collected here first, so a bad fourth part leaves the caller's colour
    // untouched.
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!Finite((*it)[i]) || (*it)[i].get<double>() < 0 || (*it)[i].get<double>() > 1)
            return Refusal(key, "has a part outside 0 to 1");
        c[i] = (*it)[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
}

std::string Flag(const Json& e, const char* key, bool& out) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    if (!it->is_boolean()) return Refusal(key, "is not true or false");
    out = it->get<bool>();
    return {};
}

std::string Shape(const Json& e, ParticleShape& out) {
    auto it = e.find("shape");
    if (it == e.end()) return {};
    // A value that is not a string compares unequal to both words, so it ends in the refusal
    // without a type check.
    if (*it == "square")
        out = ParticleShape::Square;
    else if (*it == "circle")
        out = ParticleShape::Circle;
    else
        return "\"shape\" is not \"square\" or \"circle\"";
    return {};
}

// The name is handed out as soon as it is valid, so the caller can quote it even when a later
// field is refused. The design is built in a local and moved to out only when every field passed.
std::string ReadEntry(const Json& e, std::string& name, EffectDesign& out) {
    if (!e.is_object()) return "not an object";
    auto n = e.find("name");
    if (n == e.end() || !n->is_string() || n->get<std::string>().empty()) return "no \"name\"";
    name = n->get<std::string>();
    EffectDesign d;
    ParticleSettings& s = d.settings;
    // All the readers run while this list is built, before the loop starts. With both "burst" and
    // "speed" bad, the reason returned is the one for "burst", as it stands earlier in the list.
    for (const std::string& why :
         {Count(e, "maxParticles", s.maxParticles), Number(e, "duration", s.duration),
          Flag(e, "looping", s.looping), Number(e, "rateOverTime", s.rateOverTime),
          Count(e, "burst", s.burst), Pair(e, "lifetime", s.lifetime), Pair(e, "speed", s.speed),
          Number(e, "directionDegrees", s.directionDegrees), Number(e, "spreadDegrees", s.spreadDegrees),
          Number(e, "radius", s.radius), Pair(e, "box", s.box), Pair(e, "startSize", s.startSize),
          Number(e, "endSize", s.endSize), Colour(e, "endColor", s.endColor), Pair(e, "gravity", s.gravity),
          Shape(e, s.shape), Colour(e, "colour", d.colour)})
        if (!why.empty()) return why;
    out = std::move(d);
    return {};
}

}  // namespace

EffectDesignsRead ReadEffectDesigns(std::string_view text, const std::string& source) {
    EffectDesignsRead read;
    std::string why;
    Json j = ParseOutsideJson(text, why);
    if (j.is_discarded()) {
        read.errors.push_back(source + " refused: " + why);
        return read;
    }
    auto list = j.is_object() ? j.find("effects") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        read.errors.push_back(source + " refused: no \"effects\" list");
        return read;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string name;
        EffectDesign design;
        std::string refused = ReadEntry((*list)[i], name, design);
        // The first design of a name wins, and the later one is reported and dropped.
        if (refused.empty() && read.designs.count(name)) refused = "a second design of that name";
        if (!refused.empty()) {
            // The index counts from 0, so a message reads: effects.json: entry 2 (Smoke) refused:
            // "speed" is not a pair of finite numbers.
            read.errors.push_back(source + ": entry " + std::to_string(i) +
                                  (name.empty() ? "" : " (" + name + ")") + " refused: " + refused);
            continue;
        }
        read.designs.emplace(std::move(name), std::move(design));
    }
    return read;
}

const std::map<std::string, EffectDesign>& EffectDesigns() {
    static const std::map<std::string, EffectDesign> designs = [] {
        EffectDesignsRead read = ReadEffectDesigns(kEffectDesignsText, kFile);
        for (const std::string& error : read.errors) Debug::LogError(error);
        // A member of a local is not moved implicitly on return, so without the move the whole map
        // would be copied.
        return std::move(read.designs);
    }();
    return designs;
}

EffectDesign EffectDesignOf(const std::string& name) {
    const auto& designs = EffectDesigns();
    if (auto it = designs.find(name); it != designs.end()) return it->second;
    std::string text = kFile;
    text += " has no design \"";
    text += name;
    text += "\"; the default particles stand in";
    Debug::LogError(text);
    return {};
}

}  // namespace kyx
