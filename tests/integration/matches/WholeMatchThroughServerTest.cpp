// A whole match through the real stand-in server: "Ann" is this client (player-data hub, server
// link, match scene, turn graphs and every action family that exists); "Bob" is driven by the
// test with a plain socket and a headless match of his own. Both play eight rounds with scripted
// drops to a level score, or with a faction card played by each side every turn; the host
// reports the result and the server answers each side.
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/matches/ThroughServerHarness.h"

namespace {

using Json = nlohmann::ordered_json;
using kyx::GameObject;
using kyx::test::MatchSide;
using kyx::test::WholeMatchThroughServer;

TEST_F(WholeMatchThroughServer, TwoClientsPlayEightRoundsToTheSameResult) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    kyx::test::MatchConfig config = kyx::test::LevelMatchConfig();
    config.seed = 3;
    ASSERT_TRUE(PlayWholeMatch(config));

    EXPECT_EQ(ann.game().gameResult, GameResults::Draw);
    EXPECT_EQ(bobSide.game().gameResult, GameResults::Draw);
    EXPECT_EQ(ann.match->board().Player1Score(), ann.match->board().Player2Score());
    EXPECT_EQ(bobSide.match->board().Player1Score(), ann.match->board().Player2Score());
    // The server's answer: the same word on both sides.
    auto answer = nlohmann::json::parse(bobEnd, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << bobEnd;
    EXPECT_EQ(answer.value("result", ""), "tie");
    EXPECT_EQ(kyx::ResultWord(ann.game().gameResult), "tie");
    EXPECT_EQ(hub->currentMatch.experienceGained, 80);
    // One relay, one order, and the same board seen from both sides.
    EXPECT_EQ(ann.match->delivered, bobSide.match->delivered);
    EXPECT_EQ(Board(ann), Board(bobSide));
    EXPECT_GE(agreementChecks, 16) << "one check before every pick";
    EXPECT_EQ(
        std::count_if(ann.match->delivered.begin(), ann.match->delivered.end(),
                      [](const std::string& w) { return w.find("/EndTurnAction") != std::string::npos; }),
        16);
}

TEST_F(WholeMatchThroughServer, ClockMatchAnIdlePlayersBankRunsOutAndBothSidesEndOnTime) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    // The server takes a time result only in a match that has begun.
    link->manager->Emit("set player status",
                        Json::array({Json{{"friends", Json::array()}, {"status", "InMatch"}}}));
    bobIdleFromRound = 2;
    kyx::test::MatchConfig config = kyx::test::LevelMatchConfig();
    config.seed = 3;
    ASSERT_TRUE(PlayWholeMatch(config));

    EXPECT_EQ(ann.game().gameResult, GameResults::TimeVictory);
    EXPECT_EQ(bobSide.game().gameResult, GameResults::TimeDefeat);
    EXPECT_EQ(ann.game().round, ann.game().RoundLimit() + 2);
    EXPECT_EQ(ann.match->delivered, bobSide.match->delivered);
    EXPECT_EQ(Board(ann), Board(bobSide));
    // Bob's turn clock ran out into his bank, whose end he sent (again each second until it came
    // back); the match ended before the second round was over.
    EXPECT_GE(Delivered("LocalTimerOrder/3"), 1);
    EXPECT_GE(std::count(ann.match->delivered.begin(), ann.match->delivered.end(),
                         "Bob/LocalTimerOrder/4/1/ /False"),
              1);
    EXPECT_LT(Delivered("EndTurnAction"), 4);
    EXPECT_EQ(Delivered("InGameMessage"), 1) << "Bob's 15-second warning";
    for (MatchSide* c : {&ann, &bobSide}) {
        Activate(*c);
        EXPECT_TRUE(c->match->timers().IsTimerStopped);
    }
    auto answer = nlohmann::json::parse(bobEnd, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << bobEnd;
    EXPECT_EQ(answer.value("result", ""), "timeDefeat");
    EXPECT_EQ(hub->currentMatch.experienceGained, 120);
}

TEST_F(WholeMatchThroughServer, FactionMatchEachSidePlaysAFactionCardEveryTurn) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::FactionMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("RemoveFactionCard"), 16);
    EXPECT_GT(Delivered("CommDragConsequence"), 16);
    EXPECT_GT(agreementChecks, 48) << "a check before every pick, move and play";
}

TEST_F(WholeMatchThroughServer, LastingEffectsMatchPlacesAndTriggersThemAlikeOnBothSides) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    trackStates = true;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::LastingEffectsMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_GE(Delivered("PlaceLastingEffectAction"), 4) << "every slot was filled";
    EXPECT_GT(Delivered("CheckForMoveTriggeredLEC"), 4);
    EXPECT_GT(Delivered("CheckForDrawTriggeredLECAction"), 8);
    // The same boards in the same order on both sides, after every move and every automatic step.
    ASSERT_EQ(annStates.size(), bobStates.size());
    for (size_t i = 0; i < annStates.size(); ++i) ASSERT_EQ(annStates[i], bobStates[i]) << "board " << i;
    EXPECT_GT(annStates.size(), 100u);
}

TEST_F(WholeMatchThroughServer, KillCardsMatchKillAndDrawAndKillCardsArePlayedEveryTurn) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::KillCardsMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("RemoveFactionCard"), 16);
    EXPECT_GT(Delivered("CardKillAction"), 8) << "the kills went through the server";
    const auto& seen = ann.match->delivered;
    for (const char* card : {"02-1-002", "03-1-004"})  // a kill card and a draw-and-kill card
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [card](const std::string& w) {
                                    return w.find(std::string("/InsertFactionCardAction/") + card + "/") !=
                                           std::string::npos;
                                }))
            << card << " was not played";
    EXPECT_GE(agreementChecks, 32 + Delivered("CommDragConsequence"))
        << "a check before every pick, play, drag and choice";
}

TEST_F(WholeMatchThroughServer, MoveSwapCardsMatchMoveSwapAndValueCardsArePlayedEveryTurn) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    const kyx::test::MatchConfig config = kyx::test::MoveSwapCardsMatchConfig();
    ASSERT_TRUE(PlayWholeMatch(config));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("RemoveFactionCard"), 16);
    const auto& seen = ann.match->delivered;
    int played = 0;
    for (const FactionCardData& card : config.factionCards)
        if (std::any_of(seen.begin(), seen.end(), [&card](const std::string& w) {
                return w.find("/InsertFactionCardAction/" + card.cardID + "/") != std::string::npos;
            }))
            ++played;
    EXPECT_EQ(played, static_cast<int>(config.factionCards.size())) << "every card of both decks came up";
    EXPECT_GE(agreementChecks, 32 + Delivered("CommDragConsequence"))
        << "a check before every pick, play, drag and choice";
}

TEST_F(WholeMatchThroughServer, FactionHandCardsMatchHandCardsDrawStealSpawnAndPlayNow) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::HandCardsMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    // Every card played, the played-now ones too, ends once.
    EXPECT_GT(Delivered("InsertFactionCardAction"), 16) << "cards played now besides one play per turn";
    EXPECT_EQ(Delivered("RemoveFactionCard"), Delivered("InsertFactionCardAction"));
    EXPECT_GT(Delivered("FactDrawAction"), 16) << "draws of the hand cards besides the turns' draws";
    EXPECT_GT(Delivered("SpawnFactionCardAction"), 0);
    EXPECT_GT(Delivered("RemoveCardFromHandAction"), 0);
    const auto& seen = ann.match->delivered;
    EXPECT_GT(Delivered("PlaceLastingEffectAction"), 0) << "Dark Glasses placed";
    for (const char* card :
         {"02-4-004", "02-4-005", "02-3-001", "03-1-013", "03-1-012", "03-2-007", "03-3-001"})
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [card](const std::string& w) {
                                    return w.find(std::string("/InsertFactionCardAction/") + card + "/") !=
                                           std::string::npos;
                                }))
            << card << " was not played";
    EXPECT_GT(agreementChecks, 48) << "a check before every play, pick and move";
}

TEST_F(WholeMatchThroughServer, ReviveDrawCardsMatchCardsOfEveryFamilyArePlayedAndBothSidesAgree) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    const kyx::test::MatchConfig config = kyx::test::ReviveDrawCardsMatchConfig();
    ASSERT_TRUE(PlayWholeMatch(config));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), Delivered("RemoveFactionCard")) << "every play closed";
    // Which class each delivered play belongs to.
    std::set<std::string> played;
    for (const std::string& wire : ann.match->delivered) {
        const std::string marker = "/InsertFactionCardAction/";
        const size_t at = wire.find(marker);
        if (at == std::string::npos) continue;
        const std::string id =
            wire.substr(at + marker.size(), wire.find('/', at + marker.size()) - at - marker.size());
        for (const FactionCardData& card : config.factionCards)
            if (card.cardID == id) played.insert(card.className);
    }
    const std::vector<std::vector<std::string>> families = {
        {"TheProvocateur", "LastRites", "Doppleganger", "ThirdEye", "NetworkPenetration", "SafeHouse"},
        {"CommunityGuardian", "TheEnticer", "MaxShelling", "CommunityMarauder", "Trenchcoat", "MysticImager"},
        {"Caedos", "TheDarkAngel", "Chained", "DoubleAgent"},
        {"AfterStrike", "FinalJudgement", "Number198", "Divinity", "DisputeResolution", "NeutralStrike"},
        {"Acquisition", "AnonymousAlly", "Mobilize", "EpicFlood", "Defector", "PopulationSurge"},
        {"Pseudocide", "Pseudocide_WRONG", "Replacement", "GiveAndTake", "GiveAndTake_NEW"},
    };
    for (const auto& family : families)
        EXPECT_TRUE(std::any_of(family.begin(), family.end(),
                                [&](const std::string& name) { return played.count(name) > 0; }))
            << "no card of the family of " << family.front() << " was played";
    EXPECT_GE(agreementChecks, 32 + Delivered("CommDragConsequence"))
        << "a check before every pick, play, drag and choice";
}

TEST_F(WholeMatchThroughServer, RoundEffectsMatchOneRoundCardsFromPlayToDestruction) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::RoundEffectsMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("AddRoundEffectAction"), 16) << "every card laid on the table";
    EXPECT_EQ(Delivered("AddRECToListAction"), 16) << "and booked for its owner's next turn start";
    EXPECT_EQ(Delivered("ChangeRoundEffectModeAction"), 14) << "each turn start after the first round";
    EXPECT_EQ(Delivered("DestroyRECAction"), 14) << "the cards of the last round stay on the table";
    for (MatchSide* side : {&ann, &bobSide})
        EXPECT_EQ(side->match->roundEffects().roundEffects1.size() +
                      side->match->roundEffects().roundEffects2.size(),
                  2u);
    EXPECT_GE(agreementChecks, 32) << "a check before every pick, play, drag and choice";
}

TEST_F(WholeMatchThroughServer, RoundEffectsMatchOneRoundCardsAndInterruptionsFromPlayToDestruction) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    // Ann plays the first card her menu offers; Bob lets his menu run out every time.
    bobSide.match->interruptionAnswer = kyx::test::InterruptionAnswer::TimeOut;
    ASSERT_TRUE(PlayWholeMatch(kyx::test::RoundEffectsAndInterruptionsMatchConfig()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("AddRoundEffectAction"), 16) << "every card laid on the table";
    EXPECT_GT(Activations(ann, "Ann", false), 0) << "Ann played interruption cards at their moments";
    EXPECT_GT(bobMenu.openings, 0) << "Bob was offered his interruption cards";
    EXPECT_EQ(Activations(ann, "Bob", false), 0) << "and let the menu time out each time";
    EXPECT_GE(Activations(ann, "Bob", true), bobMenu.openings);
    const RoundEffectManager& table = ann.match->roundEffects();
    const long standing = static_cast<long>(table.roundEffects1.size() + table.roundEffects2.size());
    EXPECT_GT(Delivered("DestroyRECAction"), 8) << "one-round and interruption cards destroyed";
    EXPECT_EQ(Delivered("DestroyRECAction") + standing, 16)
        << "every card laid is destroyed or still on the table";
    EXPECT_GE(agreementChecks, 32) << "a check before every pick, play, drag and choice";
}

TEST_F(WholeMatchThroughServer, TrapsMatchTrapsSpringOnTheOtherPlayersTurnAndMultiRoundCardsActAcrossRounds) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    const kyx::test::MatchConfig config = kyx::test::TrapsMatchConfig();
    ASSERT_TRUE(PlayWholeMatch(config));
    ExpectTheSameMatchOnBothSides();
    EXPECT_EQ(Delivered("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(Delivered("AddRoundEffectAction"), 16) << "every card laid on the table";
    const std::set<std::string> traps = {"PopulationControl", "HoneyTrap", "HellionsTouch", "Reviver",
                                         "EscapePlan"};
    // The class of the card a move string names right after its type.
    auto classOf = [&](const std::string& wire, const std::string& type) {
        const std::string marker = "/" + type + "/";
        const size_t at = wire.find(marker);
        if (at == std::string::npos) return std::string();
        const size_t from = at + marker.size();
        const std::string id = wire.substr(from, wire.find('/', from) - from);
        for (const FactionCardData& card : config.factionCards)
            if (card.cardID == id) return card.className;
        return std::string();
    };
    long trapReveals = 0, laterDestroys = 0;
    std::set<std::string> destroyed;
    for (const std::string& wire : ann.match->delivered) {
        // A trap is revealed by its owner in a moment of the other player's turn: the moment's
        // name travels in the sender's view, where the other player's moments end in 2.
        if (const std::string revealed = classOf(wire, "RoundEffectRevealAction"); traps.count(revealed)) {
            ++trapReveals;
            EXPECT_EQ(wire.back(), '2') << wire;
        }
        const std::string gone = classOf(wire, "DestroyRECAction");
        if (!gone.empty() && !traps.count(gone)) {
            ++laterDestroys;
            destroyed.insert(gone);
        }
    }
    EXPECT_GE(trapReveals, 4) << "traps sprang";
    // Cards acting at moments of later rounds are destroyed only at their last one.
    EXPECT_GE(laterDestroys, 4);
    for (const char* card : {"Prisma", "ManyEyedOne", "RebexaRose", "Resurrection"})
        EXPECT_TRUE(destroyed.count(card)) << card << " acted to its end";
    EXPECT_GE(agreementChecks, Delivered("InsertFactionCardAction") + Delivered("CommDragConsequence"))
        << "a check before every play and every drag";
}

// The host records the match and writes its file; the server's first upload answer is a failure,
// so the end panel shows with the record still on disk; the sweep after the next login sends it
// and deletes it. The guest's recorder hands nothing on.
TEST_F(WholeMatchThroughServer,
       RecordedMatchWithFactionCardsIsKeptWhenItsUploadFailsAndSentAfterTheNextLogin) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<kyx::MatchRecorder>();
    store->persistentFolder = folder.string();
    link->hooks.recordSaved = [store] { return store->RecordSaved() || store->SaveSettled(); };
    link->hooks.checkRecordsToSave = [store] { store->CheckRecordsToSave(); };
    bool endPanel = false;
    link->hooks.showEndPanel = [&] { endPanel = true; };
    auto recorderFor = [](MatchSide& c, MatchHub& matchHub) {
        auto* recorder =
            GameObject::Create("MatchRecorderManager")->AddComponent<kyx::MatchRecorderManager>();
        recorder->hub = &matchHub;
        c.match->recorder = recorder;
        return recorder;
    };
    kyx::MatchRecorderManager* annRecorder = recorderFor(ann, *hub);
    kyx::MatchRecorderManager* bobRecorder = nullptr;
    beforeBuild = [&] { bobRecorder = recorderFor(bobSide, *bobHub); };
    auto failNext =
        kyx::WebRequest::PostForm(server->apiBase() + "test-records/fail-next-add", {{"count", "1"}});
    failNext->Send();
    kyx::test::LogCapture log;
    ASSERT_TRUE(Until([&] { return failNext->isDone(); }));
    ASSERT_TRUE(failNext->succeeded()) << failNext->error();

    ASSERT_TRUE(PlayWholeMatch(kyx::test::FactionMatchConfig()));
    ASSERT_TRUE(Until([&] { return endPanel && store->SaveSettled(); }));
    EXPECT_FALSE(store->RecordSaved());
    EXPECT_EQ(log.CountContaining("500 - "), 1u) << "one upload, the host's";
    EXPECT_EQ(log.CountContaining("Record Uploaded to DataBase!"), 0u);
    ASSERT_TRUE(bobRecorder && bobRecorder->recordSaved);
    ASSERT_TRUE(annRecorder->record && annRecorder->record->matchActions);
    EXPECT_EQ(annRecorder->record->LocalPlayerData->playerName, "Ann");
    EXPECT_EQ(bobRecorder->record->LocalPlayerData->playerName, "Bob");

    // The file reads back as the record in memory (lists it left out read back empty).
    const std::filesystem::path records = folder / "records" / "Ann";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(records)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("AnnvsBob_", 0), 0u) << name;
    std::ifstream in(files[0], std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kyx::RecordDataContainer expected = *annRecorder->record;
    expected.matchActionsList.clear();
    for (kyx::RecordMatchAction& step : *expected.matchActions) {
        if (!step.shuffleID) step.shuffleID.emplace();
        if (!step.shuffleRow) step.shuffleRow.emplace();
    }
    for (auto* player : {&*expected.LocalPlayerData, &*expected.OpponentPlayerData})
        if (!player->factionDeck) player->factionDeck.emplace();
    EXPECT_EQ(kyx::ReadReleaseRecordFile(file), expected);

    // The next login sends it, with its summary, and deletes the file.
    link->hooks.checkRecordsToSave();
    ASSERT_TRUE(Until([&] { return std::filesystem::is_empty(records); }));
    EXPECT_EQ(log.CountContaining("Record Uploaded to DataBase!"), 1u);
    auto list = kyx::WebRequest::Get(server->apiBase() + "gamesrecords/get_records/Ann/10");
    list->Send();
    ASSERT_TRUE(Until([&] { return list->isDone(); }));
    ASSERT_TRUE(list->succeeded()) << list->error();
    Json rows = Json::parse(list->text(), nullptr, false);
    ASSERT_TRUE(rows.is_array() && rows.size() == 1) << list->text();
    const kyx::RecordMetadata meta = kyx::RecordMetadata::Of(expected);
    EXPECT_EQ(rows[0]["record_name"], name.substr(0, name.size() - std::string(".replay").size()));
    EXPECT_EQ(rows[0]["first_player"], "Ann");
    EXPECT_EQ(rows[0]["second_player"], "Bob");
    EXPECT_EQ(rows[0]["points_fp"], meta.points_fp);
    EXPECT_EQ(rows[0]["points_sp"], meta.points_sp);
    EXPECT_EQ(rows[0]["winner"], meta.winner);
    // The match's time is the server's own measure, not the client's claim.
    EXPECT_TRUE(rows[0]["game_time"].is_number_integer() && rows[0]["game_time"].get<int>() >= 0);
}

// After a recorded match between two clients the other player opens the host's profile history,
// downloads the record's moves and replays them headless: at every turn change the replayed board
// is the host's live board at that turn. A jump back restarts the replay and stops, paused, at
// the round; an empty download shows its dialog.
class ReplayMatch : public WholeMatchThroughServer {
  protected:
    std::string Login(const std::string& name) {
        auto r = kyx::WebRequest::PostForm(server->apiBase() + "login",
                                           {{"username", name}, {"password", "pw1234"}});
        r->Send();
        if (!Until([&] { return r->isDone(); }) || !r->succeeded()) return {};
        Json body = Json::parse(r->text(), nullptr, false);
        if (body.is_array() && !body.empty()) body = body[0];
        return body.is_object() && body.contains("token") && body["token"].is_string()
                   ? body["token"].get<std::string>()
                   : std::string();
    }
};

TEST_F(ReplayMatch, TheOtherPlayerReplaysTheHostsRecordFromItsProfileHistory) {
    MeetInARoom();
    if (HasFatalFailure()) return;
    auto [store, annRecorder] = RecordTheHostsMatch();
    // The host's whole board at every turn change, as the replay notes its own.
    std::vector<kyx::test::TurnBoard> live;
    afterStep = [&](MatchSide& c) {
        if (&c != &ann) return;
        GameManager& gm = ann.game();
        if (gm.round < 1 || (!live.empty() && live.back().round == gm.round && live.back().turn == gm.turn))
            return;
        live.push_back({gm.round, gm.turn,
                        kyx::test::PrintBoard(ann.match->board()) + "\n  " +
                            kyx::test::PrintFactions(ann.match->factions())});
    };
    const kyx::test::MatchConfig config = kyx::test::FactionMatchConfig();
    ASSERT_TRUE(PlayWholeMatch(config));
    afterStep = nullptr;
    ASSERT_TRUE(Until([&] { return store->RecordSaved(); }));
    ASSERT_GE(live.size(), 16u);
    // The next match's hand-over clears the flag at once: that end panel waits for its own save.
    store->SaveRecordToDB(*annRecorder->record);
    EXPECT_FALSE(link->hooks.recordSaved());
    ASSERT_TRUE(Until([&] { return store->SaveSettled(); }));

    // Bob signs in and opens Ann's profile: its history lists the record from his side.
    const std::string bobToken = Login("Bob");
    ASSERT_FALSE(bobToken.empty());
    net.SetSessionToken(bobToken);
    hub->localPlayer.playerName = "Bob";
    kyx::ProfileSection::loadedProfileUserName = "Ann";
    // 24 newer copies of the record: the record itself is the 25th, on the list's second page.
    auto copies = kyx::WebRequest::PostRaw(server->apiBase() + "test/seed/record-copies/1",
                                           R"({"count": 24})", "application/json");
    copies->Send();
    ASSERT_TRUE(Until([&] { return copies->isDone(); }));
    ASSERT_TRUE(copies->succeeded()) << copies->error();
    auto* history = GameObject::Create("MatchHistory")->AddComponent<kyx::MatchHistorySection>();
    history->matchRecorder = store;
    history->LoadMatchHistoryData();
    ASSERT_TRUE(Until([&] { return history->entries.size() == 20; }));
    history->LoadMoreRecords(0.6f);  // the upper half: no further page
    history->LoadMoreRecords(0.4f);
    ASSERT_TRUE(Until([&] { return history->entries.size() == 25; }));
    ASSERT_EQ(history->recordsToLoad.back(), 1) << "the oldest last";
    const kyx::MatchHistoryEntry entry = history->entries.back();
    EXPECT_EQ(entry.seen.first_player, "Bob") << "seen from the viewer's side";
    kyx::test::LogCapture downloadLog;
    history->LoadMatchOverview(entry.index);
    ASSERT_TRUE(Until([&] { return history->loadedRecord.has_value(); }));
    const kyx::RecordDataContainer record = *history->loadedRecord;
    ASSERT_EQ(record.LocalPlayerData->playerName, "Ann");
    // The download is logged by its size and id, never by its body.
    const std::string uploaded = kyx::UploadText(kyx::WriteRecordBody(record));
    EXPECT_EQ(downloadLog.CountContaining(
                  "Record Encoded Data: " + std::to_string(uploaded.size()) + " characters of record " +
                  std::to_string(history->recordsToLoad.at(static_cast<size_t>(entry.index)))),
              1u);
    EXPECT_EQ(downloadLog.CountContaining(uploaded.substr(0, 32)), 0u);

    // The replay, headless on the virtual clock, passes through every board Ann saw.
    ann.match->SetRunning(false);
    bobSide.match->SetRunning(false);
    {
        kyx::test::ReplayClient replay(record, config);
        ASSERT_TRUE(replay.RunToEnd()) << replay.State();
        ASSERT_FALSE(replay.driver()->failed());
        ASSERT_EQ(replay.turnBoards.size(), live.size());
        for (size_t i = 0; i < live.size(); ++i)
            ASSERT_EQ(replay.turnBoards[i], live[i]) << "turn change " << i;
        EXPECT_EQ(replay.game().gameResult, ann.game().gameResult);
    }

    // PlayRound(3) from round 5 restarts the replay, which runs to round 3 and stops there paused.
    {
        std::unique_ptr<kyx::test::ReplayClient> replay =
            std::make_unique<kyx::test::ReplayClient>(record, config);
        ASSERT_TRUE(replay->RunUntil([&] { return replay->game().round == 5; }));
        int restartAt = 0;
        replay->driver()->restartAtRound = [&](int round) { restartAt = round; };
        replay->driver()->PlayRound(3);
        ASSERT_EQ(restartAt, 3);
        replay = std::make_unique<kyx::test::ReplayClient>(record, config);
        ASSERT_TRUE(replay->RunUntil([&] { return replay->driver() != nullptr; }));
        replay->driver()->JumpTo(3, true);
        EXPECT_EQ(kyx::Time::timeScale(), kyx::ReplaySpeed::kJumpScale);
        ASSERT_TRUE(replay->RunUntil([&] { return replay->driver()->state() == kyx::RecorderState::stop; }));
        GameManager& gm = replay->game();
        EXPECT_EQ(gm.round, 3);
        EXPECT_FALSE(replay->driver()->jumping());
        EXPECT_EQ(kyx::Time::timeScale(), 1.0);
        ASSERT_FALSE(gm.pendingActions.empty());
        EXPECT_EQ(gm.pendingActions.front()->TypeName(), "PauseRecordAction");
        // Paused at the board of round 3's first turn, and held there.
        const kyx::test::TurnBoard paused = replay->turnBoards.back();
        const auto at = std::find_if(live.begin(), live.end(), [](const auto& b) { return b.round == 3; });
        ASSERT_NE(at, live.end());
        EXPECT_EQ(paused, *at);
        replay->RunUntil([] { return false; }, 500);
        EXPECT_EQ(gm.round, 3);
        EXPECT_EQ(replay->turnBoards.back(), paused);
    }

    // A download of the body a host uploads when it could not write its record.
    history->LoadRecordAndSetWindowGraph(kyx::FailedBodyUploadText());
    const std::vector<std::string> dialogs = Dialogs();
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), kyx::Localized("loc_txt_recordmanagment_notwritten")),
              dialogs.end());
}

}  // namespace
