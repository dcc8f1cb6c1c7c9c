/*
 * Keeps secrets under string keys in one of two places, chosen once by the constructor: the
 * desktop's secret service through libsecret, or a JSON object in credentials.json. Store, Load
 * and Remove each branch on that choice, which holds for the life of the object, and nothing is
 * copied between the two places. On the file path every change reads the whole object, edits it
 * and writes it back.
 */
#include "engine/core/CredentialStore.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"

namespace kyx {

namespace {
// The static lives as long as the process, so libsecret can keep the pointer. Items are matched by
// this schema name and the key attribute, so changing either hides what was stored before. The
// null entry ends the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.kyx.Credential",
                                        SECRET_SCHEMA_NONE,
                                        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

bool SessionBusPresent() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

// Gives callers an object in every case, empty when the file is missing, malformed or holds
// something else such as an array, so they can use keys without checking.
nlohmann::json ReadVault(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) return nlohmann::json::object();
    std::string refused;
    auto j = ParseOutsideJson(text, refused, {1u << 20, 8});
    if (j.is_object()) return j;
    Debug::LogError("The credential file is unreadable; saved logins are forgotten");
    return nlohmann::json::object();
}
}  // namespace

CredentialStore::CredentialStore(std::string folder, bool useSecretService)
    : filePath_(std::move(folder) + "/credentials.json") {
    if (!useSecretService || !SessionBusPresent()) return;
    // Probe once: a bus without a Secret Service answers with an error, and the file is used.
    GError* error = nullptr;
    gchar* probe = secret_password_lookup_sync(Schema(), nullptr, &error, "key", "__probe__", nullptr);
    if (error) {
        g_error_free(error);
        return;
    }
    // A null result without an error means the service answered but has no such item, which counts
    // as a working service; freeing null does nothing.
    secret_password_free(probe);
    secretService_ = true;
}

bool CredentialStore::Store(const std::string& key, const std::string& secret) {
    if (secretService_) {
        GError* error = nullptr;
        gboolean ok =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, ("kyx " + key).c_str(),
                                       secret.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        return ok;
    }
    auto vault = ReadVault(filePath_);
    vault[key] = secret;
    return WriteFileAtomically(filePath_, vault.dump(), 0600);
}

std::optional<std::string> CredentialStore::Load(const std::string& key) const {
    if (secretService_) {
        GError* error = nullptr;
        gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        // A failed lookup and an absent key both come back as no value.
        if (!value) return std::nullopt;
        std::string out = value;
        secret_password_free(value);
        return out;
    }
    auto vault = ReadVault(filePath_);
    auto it = vault.find(key);
    if (it == vault.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool CredentialStore::Remove(const std::string& key) {
    if (secretService_) {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        return true;
    }
    auto vault = ReadVault(filePath_);
    // Nothing was erased, so the file needs no write.
    if (vault.erase(key) == 0) return true;
    return WriteFileAtomically(filePath_, vault.dump(), 0600);
}

}  // namespace kyx
