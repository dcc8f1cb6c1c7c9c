#pragma once
// Packed resources: sprites, fonts, audio clips and text assets loaded by path (without extension)
// from the assets folder. A missing resource logs one clear error and answers null.
//
// A loadable type T provides:
//   static std::vector<std::string> Extensions();           // tried in order, e.g. {".png", ".jpg"}
//   static std::shared_ptr<T> LoadFile(const std::string& fullPath, const std::string& name);
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kyx {

class Resources {
  public:
    // The assets folder: set by the app; otherwise KYX_ASSETS_DIR, then "assets" beside or above the
    // program, then "./assets".
    static void SetRoot(std::string dir);
    static const std::string& Root();

    // The file for a resource path, trying the extensions in order (the path itself first); empty
    // when none exists. Paths with ".." or an absolute start are refused.
    static std::string Resolve(std::string_view path, const std::vector<std::string>& extensions);
    static bool Exists(std::string_view path, const std::vector<std::string>& extensions);
    // The resource paths (folder/name, no extension) of a folder's files with one of the
    // extensions, in name order; none for a missing or refused folder.
    static std::vector<std::string> List(std::string_view folder, const std::vector<std::string>& extensions);

    // A text asset (".json", ".txt" or the exact name).
    static std::optional<std::string> LoadText(std::string_view path);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string key = std::string(typeid(T).name()) + '|' + std::string(path);
        if (auto it = Cache().find(key); it != Cache().end()) return std::static_pointer_cast<T>(it->second);
        std::string file = Resolve(path, T::Extensions());
        if (file.empty()) {
            ReportMissing(path);
            return nullptr;
        }
        std::shared_ptr<T> loaded = T::LoadFile(file, std::string(path));
        if (!loaded) {
            ReportUnreadable(path, file);
            return nullptr;
        }
        Cache()[key] = loaded;
        return loaded;
    }

    // Drops cached resources that nothing else holds.
    static void UnloadUnusedAssets();
    static void ClearCache() { Cache().clear(); }

  private:
    static std::map<std::string, std::shared_ptr<void>>& Cache();
    static void ReportMissing(std::string_view path);
    static void ReportUnreadable(std::string_view path, const std::string& file);
};

}  // namespace kyx
