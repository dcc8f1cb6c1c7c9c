/*
 * Decides whether a rating question is due and keeps its memory in the key-value store. The call
 * without arguments passes the current local time to the other overload, which checks the
 * platform, the rated flag and the stored time of the last request before it opens the dialog.
 * Confirming runs OpenPlayStorePage, which sets the flag that stops later requests.
 */
#include "src/community/RequestRatingManager.h"

#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"

namespace kyx {

namespace {
// Seconds since the epoch of a local calendar time (normalised by mktime).
std::time_t Seconds(std::tm t) {
    // Minus one lets mktime work out daylight saving itself. The stored text does not carry it,
    // and the zero left by ParseTime would mean standard time even in summer.
    t.tm_isdst = -1;
    return std::mktime(&t);
}
}  // namespace

std::string RequestRatingManager::FormatTime(const std::tm& t) {
    return std::to_string(t.tm_year + 1900) + "-" + std::to_string(t.tm_mon + 1) + "-" +
           std::to_string(t.tm_mday) + "-" + std::to_string(t.tm_hour) + "-" + std::to_string(t.tm_min) +
           "-" + std::to_string(t.tm_sec);
}

bool RequestRatingManager::ParseTime(const std::string& text, std::tm& out) {
    std::vector<int> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '-');) {
        // At most four digits keeps stoi from overflowing; signs and blanks are refused too.
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parts.push_back(std::stoi(part));
    }
    if (parts.size() != 6) return false;
    out = {};
    out.tm_year = parts[0] - 1900;
    out.tm_mon = parts[1] - 1;
    out.tm_mday = parts[2];
    out.tm_hour = parts[3];
    out.tm_min = parts[4];
    out.tm_sec = parts[5];
    return true;
}

void RequestRatingManager::RequestRating() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    RequestRating(local);
}

void RequestRatingManager::RequestRating(const std::tm& localNow) {
    KeyValueStore* store = Engine::CurrentStore();
    if (!store || PlayerData::Platform() != "android") return;
    if (store->HasKey(kAlreadyRated) && store->GetInt(kAlreadyRated) == 1) return;
    std::tm last{};
    last.tm_year = 50;  // 1950-01-01 00:00:00
    last.tm_mday = 1;
    // A stored time that does not read back counts as never asked.
    if (store->HasKey(kLastRequest) && !ParseTime(store->GetString(kLastRequest), last)) {
        Debug::LogWarning("The last rating request time is unreadable; asking as if never asked");
        last = {};
        last.tm_year = 50;
        last.tm_mday = 1;
    }
    // 60 hours are 216000 seconds, and the comparison is strict: exactly 60 hours after the last
    // request nothing is asked, one second later it is.
    if (!(Seconds(localNow) > Seconds(last) + 60 * 3600)) return;
    // Stored before the dialog opens, so a player who declines also waits the full interval.
    store->SetString(kLastRequest, FormatTime(localNow));
    KyxAlertManager::CreateConfirmationAlert(
        "Are you enjoying Kyxmarch?", "Please review the game in the store!", [] { OpenPlayStorePage(); });
}

void RequestRatingManager::OpenPlayStorePage() {
    if (KeyValueStore* store = Engine::CurrentStore()) store->SetInt(kAlreadyRated, 1);
    // The desktop build has no store app: the address goes to the log.
    Debug::Log("Store page: " + storePageAddress);
}

}  // namespace kyx
