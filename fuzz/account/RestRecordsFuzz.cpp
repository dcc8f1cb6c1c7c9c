// Any REST answer must map onto its records or be refused, never crash (the friend lists as far
// as the panel lists them); the helpers that log an answer or take its token must finish on it
// too, and never log a token or a password.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "src/account/AccountRecords.h"
#include "src/account/BackendRequests.h"
#include "src/services/CommunityRecords.h"
#include "src/services/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::fuzz::QuietLog();
    std::string_view text = kyx::fuzz::TextOf(data, size);
    using kyx::JsonHelper;
    JsonHelper::getSingleRecord<kyx::KyxAccount>(text, JsonHelper::Quote::Withheld);
    kyx::KyxAccount::CreateFromJSON(text);
    JsonHelper::getJsonArray<kyx::DatabaseDeck>(text);
    JsonHelper::getJsonArray<kyx::KyxUnlockedCards>(text);
    JsonHelper::getJsonArray<kyx::PendingPack>(text);
    JsonHelper::getSingleRecord<kyx::KyxPlayerStats>(text);
    JsonHelper::getJsonArray<kyx::CommunityCardSkinDatabase>(text);
    JsonHelper::getJsonArray<kyx::Friend>(text, kyx::kListedFriends, "Friends");
    JsonHelper::getJsonArray<kyx::FriendRequests>(text, kyx::kListedFriendRequests, "Friend requests");
    JsonHelper::getJsonArray<kyx::ProfileBackground>(text);
    kyx::BackendRequests::SessionTokenOf(text);
    // What the log would show of this answer holds no token member.
    std::string shown = kyx::BackendRequests::ForLog(text);
    if (shown.find("\"token\":") != std::string::npos && shown.size() < size + 64 &&
        shown.rfind("(an answer of", 0) != 0) {
        auto j = nlohmann::json::parse(shown, nullptr, false);
        if (j.is_object() && j.contains("token")) std::abort();
    }
    return 0;
}
