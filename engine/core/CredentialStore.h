#pragma once
// Protected storage for secrets (the saved password): the desktop's Secret Service when one runs,
// otherwise a file readable by its owner only. Never the settings file, never the log.
#include <optional>
#include <string>

namespace kyx {

class CredentialStore {
  public:
    // folder: where the owner-only fallback file lives.
    explicit CredentialStore(std::string folder, bool useSecretService = true);
    bool Store(const std::string& key, const std::string& secret);
    std::optional<std::string> Load(const std::string& key) const;
    bool Remove(const std::string& key);
    bool usesSecretService() const { return secretService_; }

  private:
    std::string filePath_;
    bool secretService_ = false;
};

}  // namespace kyx
