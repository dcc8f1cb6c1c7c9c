#pragma once
// Small URL helpers shared by the web requests and the socket.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kyx {

struct Url {
    std::string scheme;  // lower case: http, https, ws, wss
    std::string host;    // without brackets for IPv6
    uint16_t port = 0;   // the scheme's default when the URL names none
    std::string target;  // path and query, at least "/"
    bool Secure() const { return scheme == "https" || scheme == "wss"; }
};

std::optional<Url> ParseUrl(std::string_view text);

// True for localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// Percent-encodes text as one path segment: everything but the unreserved characters.
std::string PercentEncodePathSegment(std::string_view text);

// Whether a request to this URL may go out: https/wss always, http/ws only to a loopback host
// unless plain remote addresses are explicitly allowed (development builds).
bool TransportAllowed(const Url& url, bool allowPlainRemote, std::string* why = nullptr);

}  // namespace kyx
