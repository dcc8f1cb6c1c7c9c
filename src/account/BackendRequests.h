#pragma once
// The REST conventions every backend request follows: the base URL of the server link, endpoint
// paths appended to it, outside text percent-encoded as one path segment, failures logged.
#include <memory>
#include <string>
#include <string_view>

namespace kyx {

class WebRequest;

// What went wrong with a backend answer, as the player is told it.
enum class AnswerFault { timedOut, unreachable, refused, unreadable };

class BackendRequests {
  public:
    // The server link's databaseURL; the link's default when no link exists.
    static std::string BaseUrl();
    // Base URL + endpoint path (no leading "/").
    static std::string Url(std::string_view endpoint);
    // Base URL + endpoint path + one percent-encoded path segment.
    static std::string Url(std::string_view endpoint, std::string_view segment);
    // Logs a transport or HTTP failure of the request (as an error when asked); true when it failed.
    static bool Failed(const WebRequest& request, std::string_view what, bool asError = false);
    // Why the request's answer is of no use: how the request failed, or unreadable when it
    // succeeded (and its text could not be read).
    static AnswerFault FaultOf(const WebRequest& request);
    // The localised sentence that says what went wrong ("The server took too long to answer.").
    static std::string FaultText(AnswerFault fault);
    // What the player reads of a failed load: the localised text of what could not be loaded
    // (listKey) and the sentence of what went wrong.
    static std::string CouldNotLoad(std::string_view listKey, AnswerFault fault);
    // The answer as it may be logged: the members "password" and "token" of its JSON objects
    // removed; a text that is not JSON is logged as it is.
    static std::string ForLog(std::string_view json);
    // The member "token" of a JSON object text or of a one-element array holding one; empty when none.
    static std::string SessionTokenOf(std::string_view answer);
    // Makes the token the one the network layer sends with every request and socket handshake.
    static void UseSessionToken(const std::string& token);
};

}  // namespace kyx
