/*
 * Checks URL parsing and the rules that go with it: which hosts count as loopback, how one path
 * segment is escaped, and when an unencrypted scheme may be used. The transport check takes the
 * parsed URL, so it relies on the scheme and host that ParseUrl extracts.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace kyx {
namespace {

TEST(Url, ParsesSchemeHostPortAndTarget) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
    };
    // The expected values are normalised: scheme in lower case, brackets gone from an IPv6 host,
    // fragment dropped, the scheme's default port filled in, and a target that starts with a slash
    // even when the text has only a query.
    const Case cases[] = {
        {"https://api.example.test/apikyx/public/api/", "https", "api.example.test", 443,
         "/apikyx/public/api/"},
        {"HTTP://127.0.0.1:8080", "http", "127.0.0.1", 8080, "/"},
        {"wss://h:9/socket.io/?x=1#frag", "wss", "h", 9, "/socket.io/?x=1"},
        {"ws://[::1]:3000/socket.io/", "ws", "::1", 3000, "/socket.io/"},
        {"http://h?q", "http", "h", 80, "/?q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto u = ParseUrl(c.text);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->scheme, c.scheme);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->target, c.target);
    }
    for (const char* bad : {"", "example.test", "ftp://h/", "http://", "http://h:0/", "http://h:70000/",
                            "http://h:12x/", "http://user:pw@h/", "ws://[::1/"})
        EXPECT_FALSE(ParseUrl(bad)) << bad;
}

TEST(Url, KnowsLoopbackHosts) {
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    // The whole host has to match: four numbers of at most 255, the first being 127. A test of the
    // prefix alone would accept the first entry.
    for (const char* host : {"127.0.0.1.example.test", "127.0.0", "127.0.0.256", "128.0.0.1", "10.0.0.1",
                             "example.test", "localhost.example.test", "127.0.0.1a", ""})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(Url, PercentEncodesOnePathSegment) {
    EXPECT_EQ(PercentEncodePathSegment("Ann-b_c.d~9"), "Ann-b_c.d~9");
    EXPECT_EQ(PercentEncodePathSegment("a b/c?d#e%f&g+h"), "a%20b%2Fc%3Fd%23e%25f%26g%2Bh");
    EXPECT_EQ(PercentEncodePathSegment(".."), "..");  // dots are unreserved; the segment stays one segment
    // Escaping works byte by byte: Ñ is two bytes in UTF-8, and the newline keeps its leading zero
    // as %0A.
    EXPECT_EQ(PercentEncodePathSegment("Ñ\n"), "%C3%91%0A");
    EXPECT_EQ(PercentEncodePathSegment(""), "");
}

TEST(Url, PlainTransportOnlyToLoopbackUnlessAllowed) {
    auto allowed = [](const char* url, bool dev) { return TransportAllowed(*ParseUrl(url), dev); };
    EXPECT_TRUE(allowed("https://example.test/", false));
    EXPECT_TRUE(allowed("wss://example.test/", false));
    EXPECT_TRUE(allowed("http://127.0.0.1:3000/", false));
    EXPECT_TRUE(allowed("ws://localhost/", false));
    EXPECT_FALSE(allowed("http://example.test/", false));
    EXPECT_FALSE(allowed("ws://10.0.0.2:3000/", false));
    // The same URL as in the refusal above; only the flag differs.
    EXPECT_TRUE(allowed("ws://10.0.0.2:3000/", true));
}

}  // namespace
}  // namespace kyx
