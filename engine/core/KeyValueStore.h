#pragma once
// Persistent typed key-value store: one JSON file, rewritten atomically (temp file, fsync, rename),
// so an interrupted write leaves the previous file whole.
#include <memory>
#include <optional>
#include <string>

namespace kyx {

class KeyValueStore {
  public:
    explicit KeyValueStore(std::string filePath = {});  // empty path: memory only
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // A value of another type under the key reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool dirty() const { return dirty_; }
    bool Save();  // writes when changed; false when the file could not be written
    const std::string& path() const { return path_; }

  private:
    void Load();
    struct Values;
    std::string path_;
    std::unique_ptr<Values> values_;
    bool dirty_ = false;
};

}  // namespace kyx
