// The match recorder over whole matches of two headless clients: each records its own view, the
// record is closed with its statistics and scores and reads back from its body; only the host
// hands its record on; lessons record nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/PlayerData.h"
#include "src/match/CardManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/RecordFiles.h"
#include "src/recording/RecordModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx {
namespace {

MatchRecorderManager* RecorderFor(test::MatchClient& client) {
    auto* recorder = GameObject::Create("MatchRecorderManager")->AddComponent<MatchRecorderManager>();
    recorder->hub = &client.hub;
    client.recorder = recorder;
    return recorder;
}

size_t CountOf(const RecordDataContainer& record, RecordActionType action, int turn = 0) {
    return std::count_if(record.matchActions->begin(), record.matchActions->end(),
                         [&](const RecordMatchAction& s) {
                             return s.action == action && (turn == 0 || s.playerTurn == turn);
                         });
}

TEST(MatchRecorder, EachClientRecordsItsViewOfAWholeMatchWithFactionCards) {
    test::TwoClientMatch match(test::FactionMatchConfig());
    MatchRecorderManager* host = RecorderFor(match.host());
    MatchRecorderManager* guest = RecorderFor(match.guest());
    ASSERT_TRUE(match.PlayUntilFinished());

    for (MatchRecorderManager* recorder : {host, guest}) {
        ASSERT_TRUE(recorder->record);
        const RecordDataContainer& record = *recorder->record;
        ASSERT_TRUE(record.matchActions);
        EXPECT_TRUE(recorder->recordSaved);
        EXPECT_EQ(record.matchActions->front().action, RecordActionType::TurnStart);
        EXPECT_EQ(record.matchActions->back().action, RecordActionType::MatchEnd);
        EXPECT_GT(CountOf(record, RecordActionType::FactPlay), 0u);
        EXPECT_GT(CountOf(record, RecordActionType::FactDraw), 0u);
        EXPECT_GT(CountOf(record, RecordActionType::CommMove), 0u);
        EXPECT_GT(CountOf(record, RecordActionType::UIUpdateDraw), 0u);
        // One score per turn end of each player; the total is the last.
        for (int turn : {1, 2}) {
            const RecordPlayerData& player = turn == 1 ? *record.LocalPlayerData : *record.OpponentPlayerData;
            ASSERT_TRUE(player.scorePerRound);
            EXPECT_EQ(player.scorePerRound->size(), CountOf(record, RecordActionType::TurnEnd, turn));
            EXPECT_EQ(player.totalScore, player.scorePerRound->back());
            ASSERT_TRUE(player.matchStats);
            EXPECT_EQ(player.matchStats->size(), 16u);
            EXPECT_GT((*player.matchStats)[0], 0);  // CommMoves
        }
        EXPECT_NE(record.LocalPlayerData->isFirst, record.OpponentPlayerData->isFirst);
        EXPECT_NE(record.LocalPlayerData->isPicker, record.OpponentPlayerData->isPicker);
        EXPECT_TRUE(record.communityDeck && !record.communityDeck->empty());
        ASSERT_TRUE(record.LocalPlayerData->factionDeck);
        EXPECT_FALSE(record.LocalPlayerData->factionDeck->empty());
        RecordDataContainer back = ReadRecordBody(WriteRecordBody(record));
        EXPECT_EQ(WriteRecordBody(back), WriteRecordBody(ReadRecordBody(WriteRecordBody(back))));
        EXPECT_EQ(back.matchActions->size(), record.matchActions->size());
    }
    // Each side sees itself as the local player.
    EXPECT_EQ(host->record->LocalPlayerData->playerName, guest->record->OpponentPlayerData->playerName);
    EXPECT_EQ(host->record->LocalPlayerData->isFirst, guest->record->OpponentPlayerData->isFirst);
    EXPECT_EQ(host->record->LocalPlayerData->totalScore, guest->record->OpponentPlayerData->totalScore);
    EXPECT_EQ(CountOf(*host->record, RecordActionType::TurnEnd, 1),
              CountOf(*guest->record, RecordActionType::TurnEnd, 2));
}

TEST(MatchRecorder, OnlyTheHostHandsItsRecordToTheStore) {
    test::TwoClientMatch match(test::FactionMatchConfig());
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
    test::LogCapture log;
    MatchRecorderManager* host = RecorderFor(match.host());
    MatchRecorderManager* guest = RecorderFor(match.guest());
    ASSERT_TRUE(match.PlayUntilFinished());
    EXPECT_TRUE(host->recordSaved);
    EXPECT_TRUE(guest->recordSaved);  // settled without a hand-over
    // A second save of the same match is refused.
    host->SaveRecord();
    // One save started; without the player data it ends after its first wait with its log line.
    EXPECT_FALSE(store->SaveSettled());
    match.engine().RunUntil([&] { return store->SaveSettled(); }, 5);
    EXPECT_EQ(log.CountContaining("Player Data is NULL!"), 1u);
}

// A save under way when the recorder's object goes (or the program ends) leaves with it: the save's
// frame, destroyed after the recorder, touches nothing of the recorder (the sanitizer run checks).
TEST(MatchRecorder, ARecorderDestroyedDuringASaveLeavesNothingBehindThatTouchesIt) {
    Engine engine;
    GameObject* object = GameObject::Create("MatchRecorder");
    auto* store = object->AddComponent<MatchRecorder>();
    store->SaveRecordToDB(RecordDataContainer{});
    EXPECT_FALSE(store->SaveSettled());
    engine.RunFrames(1);
    GameObject::Destroy(object);
    engine.RunFrames(3);  // the recorder goes, then the stopped save's frame
    EXPECT_EQ(GameObject::Find("MatchRecorder"), nullptr);
}

// The file is written at the hand-over: a client closed during the save's first wait keeps it, whole.
TEST(MatchRecorder, AClientClosedRightAfterTheEndKeepsTheRecordFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("recorder-closed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    RecordDataContainer record(RecordPlayerData("José", Factions::razorcorp, 0, 3, 40, 0, {}),
                               RecordPlayerData("Bob", Factions::dawnlight, 0, 1, 10, 0, {}),
                               TypeOfMatch::casual);
    record.matchActionsList.emplace_back();
    record.EndGame(95, GameResults::Victory, "José");
    {
        Engine engine;
        auto* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "José";
        hub->oponentPlayer.playerName = "Bob";
        auto* store = GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
        store->persistentFolder = folder.string();
        store->SaveRecordToDB(record);
        engine.RunFrames(1);
        ASSERT_FALSE(store->SaveSettled()) << "still in its first wait";
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "records" / "José"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, ReleaseRecordFile(RecordMetadata::Of(record), WriteRecordBody(record)));
    std::filesystem::remove_all(folder);
}

TEST(MatchRecorder, ALessonRecordsNothing) {
    test::MatchConfig config = test::FactionMatchConfig();
    test::TwoClientMatch match(config);
    match.host().hub.lessonNumber = 0;
    MatchRecorderManager* host = RecorderFor(match.host());
    match.Tick();
    EXPECT_EQ(host->recorderState, RecorderState::stop);
    EXPECT_FALSE(host->record);
    host->SaveRecord();
    EXPECT_FALSE(host->recordSaved);
}

// A match left before the turn order was chosen has no first player: not a wrong name.
TEST(MatchRecorder, AMatchLeftBeforeTheTurnOrderNamesNoFirstPlayerWithoutAnError) {
    test::TwoClientMatch match(test::FactionMatchConfig());
    MatchRecorderManager* host = RecorderFor(match.host());
    match.Tick();
    ASSERT_TRUE(host->IsRecording());
    test::LogCapture log;
    host->OnEndMatch(GameResults::SurrenderDefeat, host->record->OpponentPlayerData->playerName);
    EXPECT_EQ(log.CountContaining("Wrong Player Name"), 0u);
    EXPECT_TRUE(log.Has("No first player yet; both first-player flags stay unset", LogLevel::Warning));
    EXPECT_FALSE(host->record->LocalPlayerData->isFirst);
    EXPECT_FALSE(host->record->OpponentPlayerData->isFirst);
    // A name that is neither player still is.
    host->firstPlayerName = "Somebody";
    host->OnEndMatch(GameResults::SurrenderDefeat, host->record->OpponentPlayerData->playerName);
    EXPECT_TRUE(log.Has("Wrong Player Name", LogLevel::Error));
}

// A match scene left in its second round closes its record as the local player's surrender, which
// the history shows as such, and the host hands it on.
TEST(MatchRecorder, AMatchLeftBeforeItsEndIsRecordedAsTheLocalPlayersSurrender) {
    test::TwoClientMatch match(test::FactionMatchConfig());
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
    MatchRecorderManager* host = RecorderFor(match.host());
    RecorderFor(match.guest());
    ASSERT_TRUE(match.PlayUntil([&] { return match.host().game().round == 2; }));
    ASSERT_EQ(match.host().game().gameResult, GameResults::Victory) << "the controller's first value";
    ASSERT_TRUE(store->SaveSettled());
    match.With(match.host(), [&] { host->OnDestroy(); });
    ASSERT_TRUE(host->record && host->record->matchActions);
    EXPECT_EQ(host->record->endReason, GameResults::SurrenderDefeat);
    EXPECT_FALSE(host->record->LocalPlayerData->winner);
    EXPECT_EQ(RecordMetadata::Of(*host->record).winner, 0);
    EXPECT_TRUE(host->recordSaved);
    EXPECT_FALSE(store->SaveSettled()) << "the host's save started";
}

// A replay records nothing: it takes the statistics and totals of the record it plays.
TEST(MatchRecorder, AReplayTakesItsStatisticsFromTheRecordAndRefusesNone) {
    for (bool withRecord : {true, false}) {
        test::TwoClientMatch match(test::FactionMatchConfig());
        match.host().hub.replay = true;
        MatchRecorderManager* recorder = RecorderFor(match.host());
        if (withRecord) {
            recorder->record.emplace(RecordPlayerData("Ann", Factions::razorcorp, 0, 0, 0, 0, {}),
                                     RecordPlayerData("Bob", Factions::dawnlight, 0, 0, 0, 0, {}),
                                     TypeOfMatch::ranked);
            recorder->record->LocalPlayerData->SetmatchStats({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9});
            recorder->record->LocalPlayerData->totalScore = 31;
            recorder->record->OpponentPlayerData->totalScore = 12;
        }
        test::LogCapture log;
        match.Tick();
        EXPECT_EQ(recorder->recorderState, RecorderState::playing);
        if (!withRecord) {
            EXPECT_TRUE(log.Has("NULL Record, how do you even get here?", LogLevel::Error));
            continue;
        }
        EXPECT_TRUE(log.Has("Playing Match: Ann vs Bob - 1", LogLevel::Info));
        // Stored position 10 is CommRevived; a shorter list leaves the rest at 0.
        EXPECT_EQ(recorder->p1MatchStats[static_cast<size_t>(MatchStats::CommMoves)], 4);
        EXPECT_EQ(recorder->p1MatchStats[static_cast<size_t>(MatchStats::CommRevived)], 9);
        EXPECT_EQ(recorder->p1MatchStats[static_cast<size_t>(MatchStats::ShortestRoundTime)], 0);
        EXPECT_EQ(recorder->p2MatchStats, MatchRecorderManager::StatTable{});
        EXPECT_EQ(recorder->playersScore, (std::array<int, 2>{31, 12}));
        EXPECT_EQ(recorder->record->matchActionsList.size(), 0u) << "nothing recorded";
    }
}

TEST(MatchRecorder, LongestAndShortestTurns) {
    Engine engine{EngineOptions{}};
    MatchRecorderManager& recorder = *GameObject::Create("Recorder")->AddComponent<MatchRecorderManager>();
    recorder.record.emplace(RecordPlayerData("A", Factions::razorcorp, 0, 0, 0, 0, {}),
                            RecordPlayerData("B", Factions::razorcorp, 0, 0, 0, 0, {}), TypeOfMatch::casual);
    auto turnEnd = [&](int turn, int round, int seconds) {
        RecordMatchAction step;
        step.playerTurn = turn;
        step.action = RecordActionType::TurnEnd;
        step.round = round;
        step.turnTime = seconds;
        recorder.record->matchActionsList.push_back(step);
    };
    turnEnd(1, 1, 30);
    turnEnd(1, 2, 45);
    turnEnd(1, 3, 45);
    turnEnd(1, 4, 20);
    turnEnd(2, 2, 10);
    EXPECT_EQ(recorder.GetLongestRound(1), (std::array<int, 2>{2, 45}));
    EXPECT_EQ(recorder.GetShortestRound(1), (std::array<int, 2>{4, 20}));
    // No round-1 turn end: the shortest stays round 1 with 0 seconds.
    EXPECT_EQ(recorder.GetShortestRound(2), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(recorder.GetLongestRound(2), (std::array<int, 2>{2, 10}));

    test::LogCapture log;
    EXPECT_EQ(recorder.GetMatchStats(3), nullptr);
    EXPECT_TRUE(log.Has("Unknow Player Turn", LogLevel::Error));
    std::vector<int> stored =
        MatchRecorderManager::StoredStats({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 11, 12, 13, 14, 15}));
}

// A friend match: no turn clocks travel between the two.
test::MatchConfig FriendMatch(test::MatchConfig config) {
    config.matchType = TypeOfMatch::friendMatch;
    return config;
}

// Each client counts the whole match for both players: the moves it made and those it watched
// (the other's moves from the staging row too), and the turns timed from the strings both receive
// rather than from when each client got round to them.
TEST(MatchRecorder, BothClientsCountEveryStatisticOfAWholeMatchAlike) {
    const std::pair<const char*, test::MatchConfig> configs[] = {
        {"faction", test::FactionMatchConfig()},
        {"kills", test::KillCardsMatchConfig()},
        {"moves", test::MoveSwapCardsMatchConfig()},
        {"hands", test::HandCardsMatchConfig()},
        {"revives", test::ReviveDrawCardsMatchConfig()},
        {"round effects", test::RoundEffectsMatchConfig()},
        {"lasting", test::LastingEffectsMatchConfig()},
        {"traps", test::TrapsMatchConfig()},
        {"friends", FriendMatch(test::FactionMatchConfig())}};
    for (const auto& [name, config] : configs) {
        SCOPED_TRACE(name);
        test::TwoClientMatch match(config);
        MatchRecorderManager* host = RecorderFor(match.host());
        MatchRecorderManager* guest = RecorderFor(match.guest());
        ASSERT_TRUE(match.PlayUntilFinished());
        EXPECT_EQ(host->p1MatchStats, guest->p2MatchStats) << "the host's statistics";
        EXPECT_EQ(host->p2MatchStats, guest->p1MatchStats) << "the guest's statistics";
        EXPECT_GT(host->p1MatchStats[static_cast<size_t>(MatchStats::CommMoves)], 0);
        EXPECT_GT(host->p1MatchStats[static_cast<size_t>(MatchStats::LongestRoundTime)], 0);
    }
}

}  // namespace
}  // namespace kyx
