/*
 * Maps resource paths to files under one assets folder, reads text files, and owns the store of
 * loaded objects that the typed loader in the header fills. The folder is picked the first time
 * Root is asked while none is set, and Resolve, List and the error reports all build on it.
 * Resolve is the shared gate: Exists and LoadText go through it, and an empty string from it means
 * the path was refused or no file matched.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/AssetsRoot.h"

namespace fs = std::filesystem;

namespace kyx {
namespace {
// Function-local, so the string is built at first use and can be reached from other static
// initialisers too.
std::string& RootStorage() {
    static std::string root;
    return root;
}

std::string FindDefaultRoot() {
    if (const char* env = std::getenv("KYX_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // Looks in the program's own folder and then in three parents: for /a/b/c/d/game it tries
        // /a/b/c/d, /a/b/c, /a/b and /a.
        for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        }
    }
    return "assets";
}

bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    fs::path p{std::string(path)};
    // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(std::string dir) {
    // An empty dir makes the next Root call search for the default again. Cached objects stay, and
    // since their keys hold no folder, they are still returned after the change.
    RootStorage() = std::move(dir);
}

const std::string& Resources::Root() {
    if (RootStorage().empty()) RootStorage() = FindDefaultRoot();
    return RootStorage();
}

std::string Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return {};
    fs::path base = fs::path(Root()) / std::string(path);
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base.string();
    for (const auto& ext : extensions) {
        fs::path candidate = base;
        // Appends to the whole name instead of replacing an extension: "ui/icon.big" with ".png"
        // becomes "ui/icon.big.png".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

bool Resources::Exists(std::string_view path, const std::vector<std::string>& extensions) {
    return !Resolve(path, extensions).empty();
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         const std::vector<std::string>& extensions) {
    std::vector<std::string> paths;
    if (!SafeRelative(folder)) return paths;
    std::error_code ec;
    // The error_code overloads keep a missing folder from throwing; the loop then ends at once and
    // the list is empty.
    for (fs::directory_iterator it(fs::path(Root()) / std::string(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (it->is_regular_file(ec) &&
            std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            paths.push_back((fs::path(std::string(folder)) / it->path().stem()).generic_string());
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable. Files that
    // differ only in extension give equal entries.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string file = Resolve(path, {".json", ".txt", ".bytes"});
    if (file.empty()) {
        ReportMissing(path);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ReportUnreadable(path, file);
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file inserts nothing and sets a fail state on out, yet str() still gives "", so the
    // caller gets an empty text and not nullopt.
    out << in.rdbuf();
    return out.str();
}

void Resources::UnloadUnusedAssets() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of one means the map is the sole owner. An object held by another cached one may
        // survive this pass and go in a later one, once its holder has been erased.
        if (it->second.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

std::map<std::string, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<std::string, std::shared_ptr<void>> cache;
    return cache;
}

void Resources::ReportMissing(std::string_view path) {
    if (!SafeRelative(path)) {
        Debug::LogError("Resources: refused the path \"" + std::string(path) +
                        "\" (absolute or with \"..\")");
        return;
    }
    Debug::LogError("Resources: missing resource \"" + std::string(path) + "\" under " + Root());
}

void Resources::ReportUnreadable(std::string_view path, const std::string& file) {
    Debug::LogError("Resources: could not read resource \"" + std::string(path) + "\" from " + file);
}

std::string AssetsRoot() {
    return Resources::Root();
}

}  // namespace kyx
