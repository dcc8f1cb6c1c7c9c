/*
 * Turns a JSON text into an AIData, all or nothing. LoadComputerProfile reads the file and hands
 * its text to ReadComputerProfile, which parses it and passes the result to Read; the first
 * problem found ends the reading and comes back as the error text. Callers tell success by an
 * empty error, and the profile beside it can be used either way.
 */
#include "src/computer/ComputerProfile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"

namespace kyx {

namespace {

// The required keys. Each needs a branch in FactorOf, since Read writes through the pointer it
// returns for each of them.
constexpr const char* kFactors[] = {"securityFactor", "factionDrawFactor", "randomnessFactor"};

float* FactorOf(AIData& profile, const std::string& key) {
    if (key == "securityFactor") return &profile.securityFactor;
    if (key == "factionDrawFactor") return &profile.factionDrawFactor;
    if (key == "randomnessFactor") return &profile.randomnessFactor;
    return nullptr;
}

std::string Read(const nlohmann::json& j, const std::string& source, AIData& out) {
    if (!j.is_object()) return "not an object";
    // Filled apart from out, so a refusal halfway leaves out as it was: securityFactor 0.9 with
    // randomnessFactor missing still gives the caller 0.5.
    AIData profile;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return "\"name\" is not a text";
        profile.name = it->get<std::string>();
    }
    for (const char* key : kFactors) {
        auto it = j.find(key);
        if (it == j.end()) return std::string("missing \"") + key + "\"";
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return std::string("\"") + key + "\" is not a finite number";
        *FactorOf(profile, key) = it->get<float>();
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && !FactorOf(profile, it.key()))
            Debug::LogWarning(source + ": unknown field \"" + it.key() + "\" ignored");
    out = std::move(profile);
    return {};
}

}  // namespace

ComputerProfileRead ReadComputerProfile(std::string_view text, const std::string& source) {
    ComputerProfileRead read;
    std::string why;
    nlohmann::json j = ParseOutsideJson(text, why);
    read.error = j.is_discarded() ? why : Read(j, source, read.profile);
    return read;
}

AIData LoadComputerProfile(const std::string& path) {
    std::string text;
    ComputerProfileRead read;
    if (!ReadFile(path, text))
        read.error = "cannot be read";
    else
        read = ReadComputerProfile(text, path);
    if (!read.error.empty())
        Debug::LogError("The computer profile " + path + " is refused (" + read.error +
                        "); the built-in profile plays");
    return read.profile;
}

}  // namespace kyx
