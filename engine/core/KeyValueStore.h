#pragma once
// Persistent typed key-value store: one JSON file, rewritten atomically (temp file, fsync, rename),
// so an interrupted write leaves the previous file whole.
#include <functional>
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
    // The loop's save: after a failed write (a full disk) the next try waits, twice as long after
    // each failure up to kMaxRetryDelay seconds; the values stay in memory and the file on disk
    // stays whole. A streak of failures is logged once.
    static constexpr double kFirstRetryDelay = 1, kMaxRetryDelay = 60;
    void SaveWhenDue(double now);
    // Called once, at the first failed write, to tell the player.
    std::function<void()> onFirstFailure;
    const std::string& path() const { return path_; }

  private:
    void Load();
    struct Values;
    std::string path_;
    std::unique_ptr<Values> values_;
    bool dirty_ = false;
    bool failing_ = false;
    bool told_ = false;
    double retryDelay_ = 0;
    double nextTry_ = 0;
};

}  // namespace kyx
