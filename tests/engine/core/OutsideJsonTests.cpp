/*
 * Checks that JSON from outside is refused when it is malformed, too large or nested too deep, and
 * that the reason given does not repeat the text. A table of inputs runs through ParseOutsideJson,
 * and the key-ordered variant is then checked for order and for the same depth limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/OutsideJson.h"

using namespace kyx;

TEST(OutsideJsonTest, RefusesBeyondItsLimitsWithoutQuotingTheText) {
    const std::string deep = std::string(66000, '[') + std::string(66000, ']');
    // Arrays and objects count as levels alike, while brackets inside a string do not: 64 levels
    // are read, 65 are refused.
    struct Case {
        const char* name;
        std::string text;
        const char* why;  // empty: read
    } cases[] = {
        {"a record", R"([{"token":"t0k","n":[1,{"m":2}]}])", ""},
        {"deep enough", std::string(64, '[') + std::string(64, ']'), ""},
        {"one level too deep", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"},
        {"a member nested 66000 deep", R"({"a":)" + deep + "}", "nested deeper than 64"},
        {"deep inside a string is text", R"({"a":")" + std::string(1000, '[') + R"("})", ""},
        {"malformed", R"({"token":"secret)", "malformed JSON at byte"},
        {"larger than the limit", "\"" + std::string(17u << 20, 'x') + "\"", "larger than"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why = "stale";
        auto j = ParseOutsideJson(c.text, why);
        EXPECT_EQ(j.is_discarded(), *c.why != '\0');
        // Searching backwards from position 0 makes this a "starts with" test, so a message may go
        // on after the expected words. An empty expectation matches any text.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(why.find("secret"), std::string::npos);
    }
    std::string why;
    auto ordered = ParseOutsideOrderedJson(R"({"z":1,"a":2})", why);
    // Plain nlohmann::json sorts its keys and would print "a" first.
    EXPECT_EQ(ordered.dump(), R"({"z":1,"a":2})");
    EXPECT_TRUE(ParseOutsideOrderedJson(deep, why).is_discarded());
}
