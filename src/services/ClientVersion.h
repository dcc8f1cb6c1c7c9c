#pragma once
// The client's own version: the login screen and the settings show it, and the server link sends
// it to be compared with the one the match server expects.
namespace kyx {
inline constexpr const char* kClientVersion = "60";
}  // namespace kyx
