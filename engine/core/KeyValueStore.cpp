/*
 * Holds settings as one JSON object in memory, read from a file at construction and written back
 * as a whole. Setters and deletes only change the memory and mark it dirty; Save does the writing,
 * called directly, by the destructor, or by SaveWhenDue, which spaces out retries after a failure.
 * Getters return the caller's default when a key is missing or holds another type.
 */
#include "engine/core/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"

namespace kyx {

// Far more than any settings file holds; a larger or deeper one is not ours.
constexpr JsonLimits kSettingsLimits{4u << 20, 32};

struct KeyValueStore::Values {
    nlohmann::json json = nlohmann::json::object();
};

KeyValueStore::KeyValueStore(std::string filePath)
    : path_(std::move(filePath)), values_(std::make_unique<Values>()) {
    Load();
}

KeyValueStore::~KeyValueStore() {
    Save();
}

void KeyValueStore::Load() {
    if (path_.empty()) return;
    std::string text;
    if (!ReadFile(path_, text)) return;  // first start
    std::string refused;
    auto j = ParseOutsideJson(text, refused, kSettingsLimits);
    // Valid JSON such as a bare array is turned down too, since every lookup needs an object.
    if (!j.is_discarded() && !j.is_object()) refused = "not an object";
    if (refused.empty()) {
        values_->json = std::move(j);
        return;
    }
    // Keep the unreadable file for inspection instead of overwriting it with defaults.
    std::string aside = path_ + ".corrupt";
    std::rename(path_.c_str(), aside.c_str());
    Debug::LogError("Settings file " + path_ + " is unreadable (" + refused + "); moved to " + aside +
                    ", defaults are used");
}

// On failure dirty_ stays set, so a later call tries again. The error is logged once per run of
// failures, while onFirstFailure is called at most once in the store's life.
bool KeyValueStore::Save() {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!WriteFileAtomically(path_, values_->json.dump(2), 0600)) {
        if (!failing_) Debug::LogError("Could not write the settings file " + path_ + "; retrying later");
        failing_ = true;
        if (!told_ && onFirstFailure) {
            // Set before the callback, so a Save made from inside it does not call it again.
            told_ = true;
            onFirstFailure();
        }
        return false;
    }
    if (failing_) Debug::Log("The settings file " + path_ + " is written again");
    failing_ = false;
    retryDelay_ = 0;
    dirty_ = false;
    return true;
}

// Each failure in a row doubles the wait up to the maximum: a first delay of 1 and a maximum of 5
// would give 1, 2, 4, 5, 5. Calling Save directly ignores the wait.
void KeyValueStore::SaveWhenDue(double now) {
    if (!dirty_ || now < nextTry_) return;
    if (Save()) return;
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetryDelay : std::min(retryDelay_ * 2, kMaxRetryDelay);
    nextTry_ = now + retryDelay_;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return values_->json.contains(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // Deleting an absent key causes no write.
    if (values_->json.erase(key) > 0) dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    values_->json = nlohmann::json::object();
    dirty_ = true;
}

// Parsed numbers without a minus sign are unsigned, so 3000000000 is caught by the first check and
// -3000000000 by the second; both give the default.
int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_number_integer()) return defaultValue;
    // The file comes from outside: a number beyond an int reads as the default.
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? it->get<int>()
                                                                                             : defaultValue;
    const int64_t n = it->get<int64_t>();
    return n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ? defaultValue
                                                                                      : static_cast<int>(n);
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_number_float()) return defaultValue;
    const double d = it->get<double>();
    // A value like 1e39 does not fit a float, and NaN fails every comparison, so both give the
    // default.
    return std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_->json.find(key);
    if (it == values_->json.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    values_->json[key] = value;
    dirty_ = true;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    // Stored as a floating-point number even when whole: 2 is written as 2.0 and still passes
    // GetFloat's type check after a reload.
    values_->json[key] = static_cast<double>(value);
    dirty_ = true;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_->json[key] = value;
    dirty_ = true;
}

}  // namespace kyx
