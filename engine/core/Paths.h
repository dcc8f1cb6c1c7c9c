#pragma once
// Where the app keeps its files: KYX_DATA_DIR, else $XDG_DATA_HOME/kyx, else ~/.local/share/kyx.
#include <string>

namespace kyx {
std::string DefaultPersistentDataPath();
std::string DefaultConfigPath();  // KYX_CONFIG_DIR, else $XDG_CONFIG_HOME/kyx, else ~/.config/kyx
// Writes a file by temp file, fsync and rename; false on failure (the old file stays).
bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0644);
bool ReadFile(const std::string& path, std::string& out);
// Reduces outside text to a safe file name: no separators, no "..", no control characters.
std::string SafeFileName(const std::string& text);
}  // namespace kyx
