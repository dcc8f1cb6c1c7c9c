/*
 * Checks how server answers in JSON become typed lists or single records, and how lists become
 * text again. Anything malformed gives no value at all instead of a partly filled list, while an
 * empty array is a valid empty list. The bounded form maps and checks only the entries it keeps.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/services/JsonHelper.h"

using namespace kyx;

namespace {
// The default of 5 is neither zero nor used in the texts, so a field that was missing can be told
// from one that was read.
struct Item {
    std::string name;
    int amount = 5;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Item, name, amount)
}  // namespace

TEST(JsonHelperTest, ReadsTopLevelArrays) {
    auto items =
        JsonHelper::getJsonArray<Item>("  [{\"name\":\"a\",\"amount\":2,\"extra\":true},{\"name\":\"b\"}]\n");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].amount, 2) << "members the record lacks are ignored";
    EXPECT_EQ((*items)[1].amount, 5) << "fields the item lacks keep their defaults";
    auto empty = JsonHelper::getJsonArray<Item>("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(JsonHelperTest, WrapperRoundTrip) {
    std::vector<Item> items{{"x", 1}, {"y", 2}};
    std::string text = JsonHelper::ToJson(items);
    // The members come out in alphabetical order, not in the order they were declared, because
    // nlohmann::json sorts object keys by default.
    EXPECT_EQ(text, R"({"array":[{"amount":1,"name":"x"},{"amount":2,"name":"y"}]})");
    auto back = JsonHelper::FromJson<Item>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[1].name, "y");
}

TEST(JsonHelperTest, MalformedAnswersGiveNoValue) {
    for (const char* bad :
         {"", "<html>500</html>", "[{\"name\":1}]", "{\"name\":\"a\"}", "[{\"name\":\"a\"", "null"}) {
        EXPECT_FALSE(JsonHelper::getJsonArray<Item>(bad)) << bad;
    }
}

TEST(JsonHelperTest, SingleRecordIsElementZero) {
    auto one = JsonHelper::getSingleRecord<Item>(" [{\"name\":\"solo\",\"amount\":9}] ");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->name, "solo");
    // An empty array is a valid list but has no element zero, so here it gives no value. A bare
    // object is refused as well.
    EXPECT_FALSE(JsonHelper::getSingleRecord<Item>("[]"));
    EXPECT_FALSE(JsonHelper::getSingleRecord<Item>("{\"name\":\"solo\"}"));
    EXPECT_FALSE(JsonHelper::getSingleRecord<Item>("   "));
}

// A list for a screen maps its first entries only; one line tells how many came.
TEST(JsonHelperTest, ABoundedListMapsItsFirstEntriesAndLogsOneLine) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it is removed before the first ASSERT, which could
    // leave the test early.
    const int sink = Debug::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    // Entries past the bound are not read: the malformed third one refuses nothing.
    auto items = JsonHelper::getJsonArray<Item>(R"([{"name":"a"},{"name":"b"},{"name":7}])", 2, "Items");
    Debug::RemoveSink(sink);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1].name, "b");
    // The line gives the full count of 3, though only two entries were mapped.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Items: 3 entries in the answer, the first 2 shown; the others are left out"});
    EXPECT_FALSE(JsonHelper::getJsonArray<Item>(R"([{"name":7}])", 2, "Items"))
        << "a kept entry is still checked";
    auto within = JsonHelper::getJsonArray<Item>(R"([{"name":"a"}])", 2, "Items");
    ASSERT_TRUE(within);
    EXPECT_EQ(within->size(), 1u);
}
