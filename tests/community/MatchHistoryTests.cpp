// The match history: entries seen from the logged-in player's side (turned round when the other
// side saved the record), outdated records without an index, and the overview of a download.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/account/PlayerData.h"
#include "src/community/MatchHistorySection.h"
#include "src/recording/MatchRecorder.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Fixture with Ann logged in and a history section whose overview callback only stores the scores
// it is given. An empty shownScores therefore means that no overview was opened.
class History : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
        history = GameObject::Create("History")->AddComponent<MatchHistorySection>();
        // The callback captures the fixture, so the section must not call it once the fixture is
        // gone.
        history->showOverview = [this](const RecordDataContainer&, const std::vector<int>& local,
                                       const std::vector<int>& opponent) {
            shownScores = {local, opponent};
        };
    }
    // Builds a summary between Ann and Bob, with whichever of them is named as the first player.
    // Result and winner are passed separately, so a test can pair a draw with either winner flag.
    static RecordMetadata Summary(const std::string& first, GameResults result, int winner) {
        RecordMetadata m;
        m.id = 7;
        // The numbers after the names start with the month and then the day: 12_3_2021 is expected
        // to show as day 3 of month 12.
        m.record_name = first + "vsX_12_3_2021_10_20_30.replay";
        m.first_player = first;
        m.second_player = first == "Ann" ? "Bob" : "Ann";
        m.faction_number_fp = Factions::razorcorp;
        m.faction_number_sp = Factions::dawnlight;
        m.points_fp = 31;
        m.points_sp = 12;
        m.winner = winner;
        m.game_number = result;
        m.game_time = 612;
        return m;
    }
    std::string LastDialog() {
        // back() on an empty list is undefined, so no dialog at all is reported as an empty
        // string.
        auto shown = KyxAlertManager::Shown();
        return shown.empty() ? std::string() : shown.back()->DescriptionShown();
    }
    PlayerData* hub = nullptr;
    MatchHistorySection* history = nullptr;
    std::vector<std::vector<int>> shownScores;
};

TEST_F(History, ARecordSavedByTheOtherSideIsTurnedRound) {
    // Each row pairs a saved result with the one the other side sees. Victories and defeats swap
    // within their own kind, a draw stays, and the raw value 9 in the last row must come back as a
    // draw.
    const std::pair<GameResults, GameResults> table[] = {
        {GameResults::Victory, GameResults::Defeat},
        {GameResults::Defeat, GameResults::Victory},
        {GameResults::Draw, GameResults::Draw},
        {GameResults::TimeVictory, GameResults::TimeDefeat},
        {GameResults::TimeDefeat, GameResults::TimeVictory},
        {GameResults::SurrenderVictory, GameResults::SurrenderDefeat},
        {GameResults::SurrenderDefeat, GameResults::SurrenderVictory},
        {static_cast<GameResults>(9), GameResults::Draw},
    };
    for (auto [given, turned] : table) EXPECT_EQ(TurnedRound(Summary("Bob", given, 1)).game_number, turned);
    // What belongs to a side changes places: names, factions and points, so Ann's 12 points move
    // to the first side, and winner goes from 1 to 0. The id and the game time belong to the match
    // and stay.
    const RecordMetadata t = TurnedRound(Summary("Bob", GameResults::Victory, 1));
    EXPECT_EQ(t.first_player, "Ann");
    EXPECT_EQ(t.second_player, "Bob");
    EXPECT_EQ(t.faction_number_fp, Factions::dawnlight);
    EXPECT_EQ(t.points_fp, 12);
    EXPECT_EQ(t.winner, 0);
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.game_time, 612);

    // Ann's own record stays; Bob's victory is Ann's defeat; a turned draw keeps the draw text.
    MatchHistoryEntry own = MatchHistoryEntryOf(Summary("Ann", GameResults::Victory, 1), 0, "Ann");
    EXPECT_TRUE(own.won);
    EXPECT_EQ(own.resultKey, "loc_txt_matchhistory_result1");
    EXPECT_EQ(own.seen.second_player, "Bob");
    // 612 seconds are 10 * 60 + 12.
    EXPECT_EQ(own.duration, "10:12");
    EXPECT_EQ(own.dateText, "3 " + MonthName(12) + " 2021");
    EXPECT_EQ(own.matchTypeKey, "loc_txt_matchhistory_matchtype4");
    // Bob saved this one, so it is turned before it is read: his victory becomes a defeat, and Ann
    // is again the first player with Bob as the second.
    MatchHistoryEntry lost = MatchHistoryEntryOf(Summary("Bob", GameResults::Victory, 1), 0, "Ann");
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.resultKey, "loc_txt_matchhistory_result2");
    EXPECT_EQ(lost.seen.second_player, "Bob");
    // Winner 0 becomes 1 when the record is turned, so the flag alone would claim a win for Ann.
    // The result has to decide.
    MatchHistoryEntry draw = MatchHistoryEntryOf(Summary("Bob", GameResults::Draw, 0), 0, "Ann");
    EXPECT_FALSE(draw.won) << "a draw shows in the lose colour even with the winner flag";
    EXPECT_EQ(draw.resultKey, "loc_txt_matchhistory_result3");
    // A month past 12 gives an empty name.
    EXPECT_EQ(MonthName(13), "");
}

TEST_F(History, AnOutdatedRecordTakesNoIndexAndCannotBeOpened) {
    // The copies are taken before the ids are set, so the three summaries differ only in id and,
    // for the old one, in record_version.
    RecordMetadata first = Summary("Ann", GameResults::Victory, 1), old = first, next = first;
    first.id = 11;
    old.id = 12;
    old.record_version = 99;
    next.id = 13;
    history->LoadMatchData("[" + first.ToJson() + "," + old.ToJson() + "," + next.ToJson() +
                           ",{\"id\":\"x\"}]");
    ASSERT_EQ(history->entries.size(), 3u) << "an element that is no summary is left out";
    EXPECT_EQ(history->entries[0].index, 0);
    // The outdated entry is listed with -2 and uses up no number, so the next current one gets 1.
    // That keeps an index equal to the position of its id in recordsToLoad, where 13 stands at 1.
    EXPECT_EQ(history->entries[1].index, -2);
    EXPECT_EQ(history->entries[2].index, 1);
    EXPECT_EQ(history->recordsToLoad, (std::vector<int>{11, 13}));
    test::LogCapture log;
    // Three entries are listed but only two ids can be loaded, so 2 is already past the end.
    // Neither it nor the outdated mark may lead to a request.
    history->LoadMatchOverview(2);
    history->LoadMatchOverview(-2);
    EXPECT_EQ(log.CountContaining("Record ID"), 0u);
}

TEST_F(History, ADownloadThatIsNoRecordShowsItsDialogAndARecordOpensTheOverview) {
    history->LoadRecordAndSetWindowGraph(FailedBodyUploadText());
    EXPECT_EQ(LastDialog(), Localized("loc_txt_recordmanagment_notwritten"));
    // The exclamation mark is outside the base64 alphabet, so this text fails at decoding, before
    // any record body is read.
    history->LoadRecordAndSetWindowGraph("not base64!");
    EXPECT_NE(LastDialog().find(":\n"), std::string::npos);
    // The literal is split because a hex escape takes every hex digit that follows it, and the A
    // of Ann would otherwise become part of \x03.
    history->LoadRecordAndSetWindowGraph(
        UploadText("\x03"
                   "Ann trailing"));
    EXPECT_NE(LastDialog().find(":\n"), std::string::npos) << "a body that cannot be read";
    // After three failed downloads there must be neither a loaded record nor an opened overview.
    EXPECT_FALSE(history->loadedRecord);
    EXPECT_TRUE(shownScores.empty());

    RecordDataContainer record(RecordPlayerData("Ann", Factions::razorcorp, 0, 1, 1000, 0, {}),
                               RecordPlayerData("Bob", Factions::dawnlight, 0, 1, 1000, 0, {}),
                               TypeOfMatch::casual);
    RecordMatchAction start;
    start.playerTurn = 1;
    record.matchActionsList.push_back(start);
    // The scores are passed on as given, not summed, and each side's list gains a leading 0: 4 and
    // 9 become {0, 4, 9}, and 6 becomes {0, 6}.
    record.LocalPlayerData->AddRoundScore(4);
    record.LocalPlayerData->AddRoundScore(9);
    record.OpponentPlayerData->AddRoundScore(6);
    record.EndGame(60, GameResults::Victory, "Ann");
    // The record is written and wrapped by the recorder's own functions, so this also checks that
    // what they write can be read back.
    history->LoadRecordAndSetWindowGraph(UploadText(WriteRecordBody(record)));
    ASSERT_TRUE(history->loadedRecord);
    EXPECT_EQ(shownScores, (std::vector<std::vector<int>>{{0, 4, 9}, {0, 6}}));
}

}  // namespace
}  // namespace kyx::test
