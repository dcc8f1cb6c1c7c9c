/*
 * Builds request addresses, turns a finished request into a fault and a localised sentence, and
 * handles the session token of an answer. A caller sends a request to Url, asks Failed, then
 * FaultOf and FaultText for what the player reads; after a login, SessionTokenOf feeds
 * UseSessionToken. The class keeps no state: the base URL comes from NetworkManager::instance and
 * the token goes to the current NetSystem.
 */
#include "src/account/BackendRequests.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/NetSystem.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "src/account/NetworkManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

std::string BackendRequests::BaseUrl() {
    if (NetworkManager::instance) return NetworkManager::instance->databaseURL;
    Debug::LogWarning("No server link: the REST base URL is not set");
    return std::string();
}

std::string BackendRequests::Url(std::string_view endpoint) {
    return BaseUrl() + std::string(endpoint);
}

std::string BackendRequests::Url(std::string_view endpoint, std::string_view segment) {
    return Url(endpoint) + PercentEncodePathSegment(segment);
}

bool BackendRequests::Failed(const WebRequest& request, std::string_view what, bool asError) {
    if (request.succeeded()) return false;
    std::string line =
        std::string(what) + ": " + (request.error().empty() ? std::string("no answer") : request.error());
    if (asError)
        Debug::LogError(line);
    else
        Debug::Log(line);
    return true;
}

// The order of the tests decides: a timeout wins over the status; 404 is refused, 200 is
// unreadable even if the request failed, and status 0 without success is unreachable.
AnswerFault BackendRequests::FaultOf(const WebRequest& request) {
    if (request.timedOut()) return AnswerFault::timedOut;
    const long status = request.responseCode();
    // An answer with an error status; one of success that was still refused (too large) or
    // that could not be read.
    if (status >= 300) return AnswerFault::refused;
    if (status >= 200 || request.succeeded()) return AnswerFault::unreadable;
    return AnswerFault::unreachable;
}

std::string BackendRequests::FaultText(AnswerFault fault) {
    switch (fault) {
        case AnswerFault::timedOut:
            return Localized("loc_txt_answer_timeout");
        case AnswerFault::unreachable:
            return Localized("loc_txt_serverconnection_error");
        case AnswerFault::refused:
            return Localized("loc_txt_answer_refused");
        // Breaks to the return below the switch, so a value outside the enumerators also gets a
        // sentence.
        case AnswerFault::unreadable:
            break;
    }
    return Localized("loc_txt_answer_unreadable");
}

std::string BackendRequests::CouldNotLoad(std::string_view listKey, AnswerFault fault) {
    return Localized(listKey) + " " + FaultText(fault);
}

std::string BackendRequests::ForLog(std::string_view json) {
    std::string refused;
    auto j = ParseOutsideOrderedJson(json, refused);
    // Never the raw text: an unreadable answer may still hold a token or a password.
    if (j.is_discarded()) return "(an answer of " + std::to_string(json.size()) + " bytes, " + refused + ")";
    // Erasing by key throws on anything but an object, so other values are left alone; an absent
    // key is no error.
    auto strip = [](nlohmann::ordered_json& o) {
        if (!o.is_object()) return;
        o.erase("password");
        o.erase("token");
    };
    strip(j);
    if (j.is_array())
        for (auto& item : j) strip(item);
    return j.dump();
}

std::string BackendRequests::SessionTokenOf(std::string_view answer) {
    std::string refused;
    auto j = ParseOutsideJson(answer, refused);
    // The assignment takes its operand by value, so the element is copied out before the array
    // holding it is replaced.
    if (j.is_array() && j.size() == 1) j = j[0];
    // A refused text is discarded, which is no object either, and gives an empty token.
    if (!j.is_object()) return {};
    auto it = j.find("token");
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void BackendRequests::UseSessionToken(const std::string& token) {
    if (NetSystem* net = NetSystem::Current()) net->SetSessionToken(token);
}

}  // namespace kyx
