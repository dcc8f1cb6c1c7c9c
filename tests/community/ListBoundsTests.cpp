// Lists from the backend are kept to what their screens show, with one log line for the rest:
// announcements (the most important first), missions, the syndicate page's members, the listing
// and the join requests, and the match history's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/account/PlayerData.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/MissionsManager.h"
#include "src/community/NewsSection.h"
#include "src/community/SyndicateManager.h"
#include "src/recording/MatchRecorder.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// A JSON array of count copies of item, "{i}" in it replaced by the entry's number.
std::string Many(const std::string& item, int count) {
    // Entries are numbered from 0 and joined into one array, so two copies of {"id":{i}} give
    // [{"id":0},{"id":1}]. A count of 0 gives an empty array.
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        std::string entry = item;
        // An item may hold the placeholder more than once, so the search starts again from the
        // front after each replacement. It ends because the digits put in can never form a new
        // "{i}".
        for (size_t at = entry.find("{i}"); at != std::string::npos; at = entry.find("{i}"))
            entry.replace(at, 3, std::to_string(i));
        // The comma goes before every entry but the first, which leaves no trailing comma to break
        // the JSON.
        out += (i ? "," : "") + entry;
    }
    return out + "]";
}

class ListBounds : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        // The name matches first_player in the history test's records, so those are seen from
        // Ann's own side.
        hub->localPlayer.playerName = "Ann";
    }
    PlayerData* hub = nullptr;
};

TEST_F(ListBounds, AnnouncementsBeyondTheOpenListLeaveOutTheLeastImportant) {
    GameObject* m = GameObject::Create("Announcements");
    auto* manager = m->AddComponent<AnnouncementManager>();
    manager->pivot = GameObject::Create("Area", m);
    manager->announcementPivot = GameObject::Create("List", manager->pivot);
    // The manager gets its rows from this factory, which builds a bare element under whichever
    // pivot it is handed.
    manager->announcementElement = [](GameObject* pivot) {
        return GameObject::Create("Entry", pivot)->AddComponent<AnnouncementElement>();
    };
    LogCapture log;
    // The last field ranks the entries here: 2 comes before 1 and 1 before 0. The three highs keep
    // the order of the answer, midA takes the fourth place, and midB and low drop out.
    manager->TakeAnswer({{1, "", "low", "", 1, 0},
                         {2, "", "highA", "", 1, 2},
                         {3, "", "midA", "", 1, 1},
                         {4, "", "highB", "", 1, 2},
                         {5, "", "midB", "", 1, 1},
                         {6, "", "highC", "", 1, 2}});
    std::vector<std::string> titles;
    for (auto* e : manager->elements) titles.push_back(e->realHeader);
    EXPECT_EQ(titles, (std::vector<std::string>{"highA", "highB", "highC", "midA"}));
    EXPECT_EQ(log.CountContaining("Announcements: 6 entries in the answer, the first 4 shown"), 1u);
}

TEST_F(ListBounds, MissionsSyndicatesAndTheirRequestsKeepTheirFirstEntries) {
    // The capture is set up before the first read because the loop at the end looks for the lines
    // of all four readers.
    LogCapture log;
    auto missions = MissionsManager::ReadMissions(
        Many(R"({"id":{i},"mision_code":"M{i}","trigger":"kill","target":5,"term":"D"})", 30));
    ASSERT_TRUE(missions);
    EXPECT_EQ(missions->size(), MissionsManager::kListedMissions);

    auto page =
        SyndicateManager::ReadPage(R"({"syndicate":[{"syn_id":7,"syn_level":5}],"members":)" +
                                   Many(R"({"username":"P{i}","avatar":0,"mmr":900,"level":2})", 60) + "}");
    ASSERT_TRUE(page);
    // The size is asserted before back() is used. Names run from P0 to P59, so P49 in last place
    // means the first 50 were kept in their order.
    ASSERT_EQ(page->members.size(), SyndicateManager::kListedMembers);
    EXPECT_EQ(page->members.back().username, "P49");

    auto listing = SyndicateManager::ReadSyndicateList(
        Many(R"({"syndicate":{"syn_id":{i},"syn_name":"S{i}","syn_level":1},"members":[]})", 12));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), SyndicateManager::kListedSyndicates);

    auto requests = SyndicateManager::ReadJoinRequests(Many(R"({"id":{i},"username":"R{i}"})", 70));
    ASSERT_TRUE(requests);
    EXPECT_EQ(requests->size(), SyndicateManager::kListedJoinRequests);

    // Each reader must log once for its whole list, not once for each entry it drops.
    for (const char* line : {"Missions: 30 entries", "Syndicate members: 60 entries",
                             "Syndicates: 12 entries", "Syndicate join requests: 70 entries"})
        EXPECT_EQ(log.CountContaining(line), 1u) << line;
}

TEST_F(ListBounds, TheHistoryTakesAPageAnAnswerAndAHundredEntriesInAll) {
    GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
    auto* history = GameObject::Create("History")->AddComponent<MatchHistorySection>();
    // With 20 entries a page, the hundred allowed in all are reached after five answers.
    history->RecordsToLoadNumber = 20;
    const std::string page = Many(
        R"({"id":{i},"record_name":"AnnvsBob_3_12_2021_10_5_0","first_player":"Ann","second_player":"Bob",)"
        R"("record_version":100,"game_time":60})",
        1000);
    LogCapture log;
    history->LoadMatchData(page);
    EXPECT_EQ(history->entries.size(), 20u) << "one answer, one page";
    // Six more answers make seven. The first five add 20 entries each, and the last two find the
    // list full, adding nothing and logging no such line, which is why five lines are expected
    // below.
    for (int i = 0; i < 6; ++i) history->LoadMatchData(page);
    EXPECT_EQ(history->entries.size(), 100u);
    EXPECT_EQ(history->recordsToLoad.size(), 100u);
    EXPECT_EQ(log.CountContaining("Match history: 1000 entries in the answer, the first 20 shown"), 5u)
        << "one line an answer";
}

}  // namespace
}  // namespace kyx::test
