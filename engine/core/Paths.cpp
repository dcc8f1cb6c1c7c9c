/*
 * Resolves the app's folders from the environment, replaces and reads whole files, and turns text
 * into a single file name. The functions share no state: the environment is read again on each
 * call, and joining a folder with a name is left to the caller.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kyx {

namespace {
std::string FromEnv(const char* own, const char* xdg, const char* homeSuffix) {
    // A variable set to the empty string counts as unset. The app's own variable is used as it
    // stands, while the shared one gets a subfolder: XDG_DATA_HOME=/d gives /d/kyx.
    if (const char* v = std::getenv(own); v && *v) return v;
    if (const char* v = std::getenv(xdg); v && *v) return std::string(v) + "/kyx";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + homeSuffix;
}
}  // namespace

std::string DefaultPersistentDataPath() {
    return FromEnv("KYX_DATA_DIR", "XDG_DATA_HOME", "/.local/share/kyx");
}
std::string DefaultConfigPath() {
    return FromEnv("KYX_CONFIG_DIR", "XDG_CONFIG_HOME", "/.config/kyx");
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. With ec a failure does not throw; if the folder is
    // still missing, the open below fails.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The temp file lies beside the target because rename replaces a file atomically only within
    // one filesystem.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    ::fchmod(fd, mode);  // the umask must not widen or narrow what the caller asked
    size_t written = 0;
    while (written < contents.size()) {
        // write may take fewer bytes than asked, so each round goes on from what is already
        // written.
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::fsync(fd) == 0;
    // close stands first in the condition so that it runs even after a failed fsync.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Different texts can give the same name: "a/b" and "a:b" both become "a_b".
std::string SafeFileName(const std::string& text) {
    std::string out;
    // Taken as unsigned, UTF-8 bytes from 0x80 up are kept; as negative chars they would count as
    // control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            out += '_';
        else
            out += static_cast<char>(c);
    }
    while (out.find("..") != std::string::npos) out.replace(out.find(".."), 2, "_");
    if (out.empty() || out == ".") out = "_";
    return out;
}

}  // namespace kyx
