#pragma once
// The guest login's device identifier: a random secret made once per install and kept in the
// credential store, never in the settings file or the log. Installs that kept it in the plain
// settings ("Guest_ID") or in the data folder's "device_id" file have it moved into the store.
#include <string>

namespace kyx {

class CredentialStore;
class KeyValueStore;

class GuestCredential {
  public:
    static constexpr const char* kKey = "Guest_ID";

    // The install's identifier, made or moved into the store on first use. settings may be null;
    // legacyFile (the old "device_id" file) may be empty. A value that cannot be stored stays
    // where it was, so the guest account is never lost.
    static std::string Get(CredentialStore& credentials, KeyValueStore* settings,
                           const std::string& legacyFile);
    // 32 hexadecimal digits from the system's random source.
    static std::string MakeSecret();
};

}  // namespace kyx
