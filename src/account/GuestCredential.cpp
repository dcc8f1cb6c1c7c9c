/*
 * Finds or makes the guest identifier and moves it into the credential store. Get tries the store,
 * the settings, the old file and finally MakeSecret, stopping at the first that has a value; the
 * plain copies are deleted only once the store holds it.
 */
#include "src/account/GuestCredential.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/CredentialStore.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace kyx {

namespace {

// Takes the first whitespace-delimited word; one under 8 characters counts as no identifier.
std::string ReadLegacyFile(const std::string& path) {
    if (path.empty()) return {};
    std::ifstream in(path);
    std::string id;
    return in >> id && id.size() >= 8 ? id : std::string();
}

}  // namespace

std::string GuestCredential::MakeSecret() {
    std::random_device source;
    static const char hex[] = "0123456789abcdef";
    std::string secret;
    // Each digit carries 4 bits, so 32 of them make 128.
    for (int i = 0; i < 32; ++i) secret += hex[source() % 16];
    return secret;
}

std::string GuestCredential::Get(CredentialStore& credentials, KeyValueStore* settings,
                                 const std::string& legacyFile) {
    std::string id = credentials.Load(kKey).value_or("");
    // Also true for a value found in the store, so a later call still clears plain copies left
    // behind.
    bool stored = !id.empty();
    if (!stored) {
        if (settings) id = settings->GetString(kKey);
        if (id.empty()) id = ReadLegacyFile(legacyFile);
        if (id.empty()) id = MakeSecret();
        stored = credentials.Store(kKey, id);
        if (!stored) Debug::LogWarning("The guest identifier could not be kept in the credential store");
    }
    if (!stored) return id;
    // Kept safely now: the plain copies go.
    if (settings && settings->HasKey(kKey)) settings->DeleteKey(kKey);
    std::error_code ignored;
    if (!legacyFile.empty()) std::filesystem::remove(legacyFile, ignored);
    return id;
}

}  // namespace kyx
