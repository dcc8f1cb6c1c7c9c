// The end panel in a scene: its title and intro, the statistics of both players, the score graph
// tab fed from the record, the experience bar with its level-up canvas, and a lesson's layout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/community/ScoreGraph.h"
#include "src/match/GameManager.h"
#include "src/presentation/endgame/EndGameButton.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/endgame/EndGameStats.h"
#include "src/presentation/endgame/ExperienceBar.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {
namespace {

std::vector<std::string> TextsUnder(const GameObject& root, const std::string& name) {
    std::vector<std::string> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        if (o.name == name)
            if (auto* text = o.GetComponent<Text>()) out.push_back(text->text);
        for (const auto& child : o.children()) walk(*child);
    };
    walk(root);
    return out;
}

class EndPanelScene : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        texts->LoadLocalization(Languages::english);
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";  // the catalogue
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        // As the server's answer left it: 120 gained from 250 at level 1 (100 to 300), now level 2.
        hub->currentMatch.experienceGained = 120;
        hub->currentMatch.currencyGained = 30;
        hub->localPlayer.experience = 370;
        hub->localPlayer.level = 2;
        hub->currentMatch.levelBefore = 1;

        recorder = GameObject::Create("Recorder")->AddComponent<MatchRecorderManager>();
        engine.RunFrames(1);  // the recorder starts; the match below is what it recorded
        recorder->record.emplace(RecordPlayerData("Ann", Factions::razorcorp, {"a"}, 0, 2, 0, 370, {}),
                                 RecordPlayerData("Bob", Factions::dawnlight, {"b"}, 0, 1, 0, 0, {}),
                                 TypeOfMatch::AI);
        int ann = 0, bob = 0;
        for (int round = 1; round <= 9; ++round) {
            recorder->record->LocalPlayerData->AddRoundScore(ann += 4 + round % 3);
            recorder->record->OpponentPlayerData->AddRoundScore(bob += 3 + round % 4);
        }
        for (int i = 0; i < 7; ++i) {
            RecordMatchAction draw;
            draw.playerTurn = 1;
            draw.round = 1;
            draw.action = RecordActionType::CommDraw;
            draw.cardData.emplace();
            draw.cardData->cardID = "00-0-00" + std::to_string(1 + i % 2);
            recorder->record->matchActionsList.push_back(draw);
        }
        recorder->record->EndGame(300, GameResults::Draw, "");
        recorder->p1MatchStats[static_cast<size_t>(MatchStats::CommKills)] = 1;
        recorder->p1MatchStats[static_cast<size_t>(MatchStats::LongestRoundTime)] = 75;
        recorder->p2MatchStats[static_cast<size_t>(MatchStats::CommKills)] = 2;
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) engine.RunFrames(1);
        return done();
    }
    Engine engine{EngineOptions{}};
    PlayerData* hub = nullptr;
    MatchRecorderManager* recorder = nullptr;
};

TEST_F(EndPanelScene, TitleStatisticsGraphAndABarThatCrossesALevel) {
    int levelUps = 0;
    EndGamePanel* panel = EndGamePanel::Create();
    EXPECT_EQ(EndGamePanel::Create(), panel) << "one panel";
    engine.RunFrames(1);
    // Without a match engine the result is a draw.
    EXPECT_EQ(panel->lblEndReason->GetText()->text, "Draw");
    EXPECT_EQ(panel->endGameAnimator->trigger, "OnDefeat");
    EXPECT_EQ(panel->rankedPoints, nullptr) << "a draw has no rating change";
    EXPECT_FALSE(panel->btnContinue->gameObject().activeSelf()) << "continue waits for the intro";
    EXPECT_FLOAT_EQ(panel->experience->currentExperience, 250) << "the bar starts before the match's gain";
    EXPECT_FLOAT_EQ(panel->experience->experienceNeededToLevelUp, 300);

    const GameObject& root = panel->gameObject();
    const auto yours = TextsUnder(*root.FindChild("YourStats"), "Stat");
    EXPECT_NE(std::find(yours.begin(), yours.end(), "Community cards killed: 1 card"), yours.end());
    EXPECT_NE(std::find(yours.begin(), yours.end(), "Longest round's time: 01:15 min"), yours.end());
    const auto theirs = TextsUnder(*root.FindChild("OppStats"), "Stat");
    EXPECT_NE(std::find(theirs.begin(), theirs.end(), "Community cards killed: 2 cards"), theirs.end());
    EXPECT_EQ(TextsUnder(*root.FindChild("YourStats"), "Count").front(), "Community draws: 07");
    EXPECT_EQ(TextsUnder(*root.FindChild("OppStats"), "Count").front(), "Community draws: 00");

    auto original = panel->experience->levelUpCanvas;
    panel->experience->levelUpCanvas = [&](int level) {
        ++levelUps;
        original(level);
    };
    ASSERT_TRUE(RunUntil([&] { return GameObject::Find("LevelUpCanvas") != nullptr; }));
    EXPECT_TRUE(panel->btnContinue->gameObject().activeSelf());
    EXPECT_TRUE(panel->downBar->activeSelf());
    EXPECT_LT(panel->experience->experienceBar->sizeDelta.x, 10) << "the new level starts empty";
    EXPECT_FLOAT_EQ(panel->experience->experienceNeededToLevelUp, 600);
    ASSERT_TRUE(RunUntil([&] { return !panel->experience->increasing; }));
    EXPECT_FLOAT_EQ(panel->experience->currentExperience, 370);
    EXPECT_EQ(panel->experience->experienceTXT->text, "370/600");
    EXPECT_EQ(levelUps, 1);

    // The graph tab: the record's ten points a side (round 0 in front), nine rounds to hover.
    Button* graphTab = panel->downBar->children()[1]->GetComponent<Button>();
    graphTab->onClick.Invoke();
    engine.RunFrames(1);
    EXPECT_TRUE(panel->pages[1]->activeSelf());
    EXPECT_FALSE(panel->pages[0]->activeSelf());
    Window_Graph* graph = panel->graph;
    EXPECT_EQ(graph->circles.size(), 20u);
    EXPECT_EQ(graph->pointers.size(), 10u);
    EXPECT_EQ(graph->localScores.front(), 0);
    EXPECT_EQ(graph->localPlayerName, "Ann");
    graph->ChangeCurrentIndex(1);
    EXPECT_EQ(graph->allPanels.size(), 2u + 7u) << "two headings and Ann's seven draws";
    const Text* draw = graph->allPanels[2]->GetComponentInChildren<Text>();
    EXPECT_EQ(draw->text, " > Drew: Sergeant Ilsa Brand  (<color=#FFFFFFFF>6</color>)")
        << "the card's name and value, not its id";
}

TEST_F(EndPanelScene, ANewAccountsFirstWinStaysInLevelOne) {
    // New accounts start at level 1 with no experience, below the curve's start of level 1 (100):
    // the win's 120 leave the level as it was, and the bar shows level 1's end as the menus do.
    hub->localPlayer.level = 1;
    hub->localPlayer.experience = 120;
    hub->currentMatch.levelBefore = 1;
    EndGamePanel* panel = EndGamePanel::Create();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(panel->experience->experienceNeededToLevelUp, 300);
    ASSERT_TRUE(RunUntil([&] { return panel->experience->increasing; }));
    ASSERT_TRUE(RunUntil([&] { return !panel->experience->increasing; }));
    EXPECT_EQ(panel->experience->experienceTXT->text, "120/300");
    EXPECT_EQ(panel->experience->levelUps, 0);
    EXPECT_EQ(GameObject::Find("LevelUpCanvas"), nullptr);
}

TEST_F(EndPanelScene, ALessonCentresContinueWithoutTheTabs) {
    hub->tutorialNumber = 0;
    EndGamePanel* panel = EndGamePanel::Create();
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(panel->btnContinue->anchoredPosition.x, 0);
    EXPECT_EQ(panel->gameObject().FindChild("EndGameButtons"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->btnContinue->gameObject().activeSelf(); }));
}

// A lesson writes no record and its panel opens before the server has answered: each side shows
// the points it ended on, no gain is claimed before the answer, and the answer's experience and
// credits follow on the same panel, the bar filling with the experience booked.
TEST_F(EndPanelScene, ALessonShowsItsPointsThenWhatTheServerBooked) {
    hub->tutorialNumber = 1;
    hub->currentMatch = {};
    hub->localPlayer.experience = 250;
    hub->localPlayer.level = 1;
    recorder->record.reset();
    recorder->playersScore = {25, 12};
    EndGamePanel* panel = EndGamePanel::Create();
    engine.RunFrames(2);
    GameObject& root = panel->gameObject();
    EXPECT_EQ(TextsUnder(root, "Points"), (std::vector<std::string>{"Points: 25", "Points: 12"}));
    EXPECT_TRUE(TextsUnder(root, "Stat").empty()) << "no statistics that nothing counted";
    EXPECT_EQ(TextsUnder(root, "Gains"), std::vector<std::string>{""});
    ASSERT_TRUE(RunUntil([&] { return panel->btnContinue->gameObject().activeSelf(); }));
    engine.RunFrames(5);
    EXPECT_EQ(panel->experience->experienceTXT->text, "250/300");

    // "End Game" books the win.
    hub->currentMatch.levelBefore = 1;
    hub->currentMatch.experienceGained = 120;
    hub->currentMatch.currencyGained = 50;
    hub->localPlayer.experience = 370;
    hub->localPlayer.level = 2;
    EXPECT_EQ(EndGamePanel::Create(), panel);
    EXPECT_EQ(TextsUnder(root, "Gains"), std::vector<std::string>{"Experience +120   Credits +50"});
    ASSERT_TRUE(RunUntil([&] { return !panel->experience->increasing && panel->experience->levelUps == 1; }));
    EXPECT_EQ(panel->experience->experienceTXT->text, "370/600");
    EndGamePanel::Create();  // a repeated answer adds nothing
    engine.RunFrames(30);
    EXPECT_EQ(panel->experience->experienceTXT->text, "370/600");
}

// Replays left through continue, with a match and a login between them: each gives back the
// account as it stands at that replay's start, the recorded player's faction is the own side's only
// while a replay runs, and a login drops what an interrupted replay had set aside.
TEST(EndPanelContinue, EachReplayGivesBackTheAccountAsItStoodWhenItStarted) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("continue-replays-" + std::to_string(::getpid()));
    Engine engine{EngineOptions{}};
    for (const char* scene : {"OnlineMatch", "MainMenuNew"}) engine.RegisterScene(scene, [](Scene&) {});
    auto persistent = [](const char* name) {
        GameObject* object = GameObject::Create(name);
        GameObject::DontDestroyOnLoad(object);
        return object;
    };
    PlayerData* hub = persistent("PlayerData")->AddComponent<PlayerData>();
    MatchRecorder* store = persistent("MatchRecorder")->AddComponent<MatchRecorder>();
    store->persistentFolder = folder.string();
    hub->localPlayer.playerName = "Ann";
    hub->localPlayer.common_currency = 100;
    hub->localPlayer.level = 2;
    hub->selectedDeck.factions = Factions::razorcorp;
    RecordDataContainer record(RecordPlayerData("Rec", Factions::dawnlight, {"04-1-001"}, 0, 9, 0, 0, {}),
                               RecordPlayerData("Ord", Factions::shadowcell, {"03-1-001"}, 0, 9, 0, 0, {}),
                               TypeOfMatch::casual);
    auto replayAndContinue = [&] {
        store->PlayRecord(record);
        engine.RunFrames(2);
        EXPECT_EQ(hub->localPlayer.playerName, "Rec");
        EXPECT_EQ(hub->LocalDeckFaction(), Factions::dawnlight) << "the recorded side's colours";
        Time::SetTimeScale(2);  // the replay's top speed
        persistent("EndGameButton")->AddComponent<EndGameButton>()->ContinueToMainMenu();
        for (int i = 0; i < 200 && PlayerData::OnRecordMatch(); ++i) engine.RunFrames(1);
        EXPECT_FALSE(store->Replaying());
        EXPECT_EQ(hub->LocalDeckFaction(), Factions::razorcorp);
        EXPECT_EQ(Time::timeScale(), 1) << "the menu runs at its own pace";
    };
    replayAndContinue();
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
    EXPECT_EQ(hub->localPlayer.common_currency, 100);
    // A match books credits and a level; the next replay gives those back, not the first one's.
    hub->localPlayer.common_currency = 160;
    hub->localPlayer.level = 3;
    replayAndContinue();
    EXPECT_EQ(hub->localPlayer.common_currency, 160);
    EXPECT_EQ(hub->localPlayer.level, 3);
    // A replay cut short (the connection lost), then another account's login and its replay.
    store->PlayRecord(record);
    engine.RunFrames(2);
    hub->currentMatch = MatchType{};  // as the logout leaves the hub
    hub->localPlayer = KyxPlayer{};
    hub->localPlayer.playerName = "Carla";
    hub->localPlayer.common_currency = 7;
    store->CheckRecordsToSave();
    replayAndContinue();
    EXPECT_EQ(hub->localPlayer.playerName, "Carla");
    EXPECT_EQ(hub->localPlayer.common_currency, 7);
    std::filesystem::remove_all(folder);
}

// The result label registers with the match where a scene places it; the finished match refreshes
// it with the result, a surrender leaving it as it was; a label that went is no longer refreshed.
TEST_F(EndPanelScene, TheResultLabelReadsTheResultWhenTheMatchIsFinished) {
    auto* match = GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine.RunFrames(1);
    GameObject* object = GameObject::Create("EndReason");
    object->AddComponent<RectTransform>();
    object->AddComponent<Text>();
    object->AddComponent<LocalizedText>();
    auto* label = object->AddComponent<EndGameReasonText>();
    ASSERT_EQ(match->EndGameReasonText(), label);
    auto shown = [&] { return object->GetComponent<Text>()->text; };
    const struct {
        GameResults result;
        std::string text;
    } cases[] = {{GameResults::Defeat, Localized("loc_txt_match_endgame_defeat")},
                 {GameResults::SurrenderVictory, Localized("loc_txt_match_endgame_defeat")},
                 {GameResults::TimeVictory, Localized("loc_txt_match_endgame_tvictory")},
                 {GameResults::Draw, Localized("loc_txt_match_endgame_draw")}};
    for (const auto& c : cases) {
        match->FinishGame(c.result);
        engine.RunFrames(1);
        EXPECT_EQ(shown(), c.text) << static_cast<int>(c.result);
    }
    GameObject::Destroy(object);
    engine.RunFrames(1);
    EXPECT_EQ(match->EndGameReasonText(), nullptr);
    match->FinishGame(GameResults::Victory);
}

}  // namespace
}  // namespace kyx
