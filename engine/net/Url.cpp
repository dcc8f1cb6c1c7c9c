/*
 * Splits URL text into its parts and decides from them whether a request may go out unencrypted.
 * ParseUrl gives nothing at all for input it can't accept, so callers never see a half-filled Url.
 * IsLoopbackHost expects the host as ParseUrl stores it, without IPv6 brackets, and
 * TransportAllowed relies on that.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <charconv>
#include <cctype>

namespace kyx {

std::optional<Url> ParseUrl(std::string_view text) {
    Url u;
    size_t sep = text.find("://");
    if (sep == std::string_view::npos || sep == 0) return std::nullopt;
    u.scheme = std::string(text.substr(0, sep));
    std::transform(u.scheme.begin(), u.scheme.end(), u.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    uint16_t defaultPort;
    if (u.scheme == "http" || u.scheme == "ws")
        defaultPort = 80;
    else if (u.scheme == "https" || u.scheme == "wss")
        defaultPort = 443;
    else
        return std::nullopt;

    std::string_view rest = text.substr(sep + 3);
    // The authority ends at the first of these characters, so a query or fragment may follow the
    // host directly. Without one, npos makes substr take the whole rest.
    size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    u.target = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    if (u.target[0] != '/') u.target.insert(0, "/");
    if (size_t hash = u.target.find('#'); hash != std::string::npos) u.target.resize(hash);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in URLs

    std::string_view portText;
    // An IPv6 address has colons of its own, so the brackets must mark its end before a port is
    // looked for: "[::1]:8080" gives host "::1" and port 8080.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        u.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.rfind(':');
        u.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (u.host.empty()) return std::nullopt;
    u.port = defaultPort;
    // A bare trailing colon, as in "host:", keeps the default port.
    if (!portText.empty()) {
        unsigned value = 0;
        // Parsed into a type wider than the port, so 70000 is refused and not wrapped to 4464. The
        // ptr test refuses trailing text such as "80x".
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (ec != std::errc() || ptr != portText.data() + portText.size() || value == 0 || value > 65535)
            return std::nullopt;
        u.port = static_cast<uint16_t>(value);
    }
    return u;
}

// Judges the text alone and looks up no names.
bool IsLoopbackHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost" || h == "::1") return true;
    if (h.rfind("127.", 0) != 0) return false;
    // 127.a.b.c with three decimal parts of at most 255.
    int parts = 0;
    // Starts just past "127.". The loop also runs when i equals the size, so a trailing dot yields
    // an empty part and is refused.
    size_t i = 4;
    while (i <= h.size()) {
        size_t dot = h.find('.', i);
        std::string_view part =
            std::string_view(h).substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        unsigned v = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || v > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        i = dot + 1;
    }
    return parts == 3;
}

std::string PercentEncodePathSegment(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps both hex indexes within 0 to 15. Encoding goes byte by byte, so a
    // slash becomes "%2F" and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool TransportAllowed(const Url& url, bool allowPlainRemote, std::string* why) {
    if (url.Secure() || allowPlainRemote || IsLoopbackHost(url.host)) return true;
    if (why) *why = "plain " + url.scheme + " is only allowed to a loopback address: " + url.host;
    return false;
}

}  // namespace kyx
