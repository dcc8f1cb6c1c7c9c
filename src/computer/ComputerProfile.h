#pragma once
// The computer's difficulty profile, a data asset (assets/data/computer_profile.json, format in
// docs/data-formats.md). A profile that cannot be read is logged and the built-in one plays.
#include <string>
#include <string_view>

// The difficulty profile.
struct AIData {
    std::string name = "standard";
    float securityFactor = 0.5f;     // extra weight of the loyalists and allies rows
    float factionDrawFactor = 1.0f;  // worth of drawing a faction card
    float randomnessFactor = 0.0f;   // bonus of every single movement
};

namespace kyx {

struct ComputerProfileRead {
    AIData profile;     // the built-in profile when refused
    std::string error;  // empty when read; otherwise why the file was refused
};

// A malformed text, a missing or mistyped field, or a factor that is not a finite number refuses
// the whole profile; a field of another name is logged and ignored.
ComputerProfileRead ReadComputerProfile(std::string_view text, const std::string& source);
// Reads the file; a refusal is logged with the file and the reason.
AIData LoadComputerProfile(const std::string& path);

}  // namespace kyx
