// The end of a match in the program's own scenes against the real stand-in server: the test mode
// plays a computer match from the main menu; the end panel shows the result's title, the bar
// fills from where the player stood and crosses a level with its canvas, the score graph is drawn
// (an offscreen picture), and "continue" pressed twice books nothing twice: the main menu shows
// the server's values.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "src/presentation/match/MatchScene.h"
#include "app/Presentation.h"
#include "src/matchcontext/testmode/TestModeSetup.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/LevelingSystem.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/GameManager.h"
#include "src/community/ScoreGraph.h"
#include "src/presentation/endgame/EndGameButton.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/endgame/ExperienceBar.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/matchcontext/testmode/TestMode.h"
#include "src/services/localization/LocalizedText.h"
#include "tests/integration/social/MenuClient.h"

namespace kyx::test {
namespace {

namespace fs = std::filesystem;

AppOptions Offscreen(const fs::path& picture) {
    AppOptions options;
    options.headless = true;
    options.screenshot = picture.string();
    options.testMode = true;
    return options;
}

// The program's scenes and its test mode around the menu client.
struct EndPanelClient : MenuClient {
    EndPanelClient(const DevServer& server, const fs::path& folder)
        : MenuClient(server, folder),
          picture(folder / "end-panel.png"),
          presentation(engine, Offscreen(picture)) {
        engine.RegisterScene("OnlineMatch", BuildMatchScene);
        hub->levelSystem = hub->gameObject().AddComponent<LevelingSystem>();
        link->hooks.actionHandler = [](const std::string& move) { MoveDispatcher::handleActions(move); };
        CreateTestMode({.active = true});
    }
    nlohmann::json Post(const std::string& path, const std::string& body) {
        auto r = WebRequest::PostRaw(link->databaseURL + path, body, "application/json");
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded() ? nlohmann::json(r->text())
                                                                    : nlohmann::json();
    }
    nlohmann::json Profile(const std::string& name) {
        auto r = WebRequest::Get(link->databaseURL + "get_profile_info/" + name);
        r->Send();
        if (!Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json{};
    }
    // The account's record at a fresh login: what the server has booked.
    nlohmann::json Account(const std::string& name) {
        auto r =
            WebRequest::PostForm(link->databaseURL + "login", {{"username", name}, {"password", "pw1234"}});
        r->Send();
        if (!Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json{};
    }
    void Click(GameObject* object) {
        RectTransform* rect = RectTransform::Of(object);
        const Rect r = rect->CanvasRect();
        const Vector2 at = rect->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
        EventSystem* events = EventSystem::current();
        events->InjectPointerMove(at);
        engine.RunFrames(1);
        events->InjectClick(at);
        engine.RunFrames(1);
    }
    std::string TextOf(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "(no " + name + ")";
    }
    fs::path picture;
    PresentationSystems presentation;
};

class EndPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("end-panel-" + std::to_string(::getpid()));
        DevServerOptions options;
        options.contentDir = (fs::path(KYX_BINARY_DIR) / "content").string();
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start()) << server->error();
    }
    void TearDown() override {
        client.reset();
        server.reset();
        fs::remove_all(folder);
    }
    // Keeps the picture when asked to (for a look at it).
    void KeepPicture(const std::string& name) {
        ASSERT_TRUE(client->presentation.WriteScreenshotIfAsked());
        if (const char* keep = std::getenv("KYX_KEEP_SCREENSHOT")) {
            fs::create_directories(keep);
            fs::copy_file(client->picture, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        }
    }
    fs::path folder;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<EndPanelClient> client;
};

TEST_F(EndPanel, AComputerMatchEndsInThePanelAndContinueBooksTheServersValuesOnce) {
    client = std::make_unique<EndPanelClient>(*server, folder / "ann");
    EndPanelClient& c = *client;
    ASSERT_TRUE(c.Register(*server, "Ann Lee"));
    // 60 of the 100 that end level 0: whatever the result brings (50 at least), the bar crosses it.
    c.Post("test/seed/progress/Ann%20Lee", R"({"level": 0, "experience": 60})");
    ASSERT_TRUE(c.LogIn("Ann Lee"));
    ASSERT_EQ(c.hub->localPlayer.experience, 60);
    const int creditsBefore = c.hub->localPlayer.common_currency;

    // The test mode asks for a computer match from the menu and plays it to its end.
    ASSERT_TRUE(c.Until([&] { return EndGamePanel::instance != nullptr; }, 900))
        << "scene " << c.engine.activeSceneName() << ", round "
        << (GameManager::instance ? GameManager::instance->round : -1);
    EndGamePanel* panel = EndGamePanel::instance;
    const GameResults result = GameManager::instance->gameResult;
    const int gained = c.hub->currentMatch.experienceGained;
    const int credits = c.hub->currentMatch.currencyGained;
    ASSERT_GE(gained, 50) << "the server's answer came first";
    c.engine.RunFrames(2);
    const std::map<GameResults, std::string> keys = {
        {GameResults::Victory, "loc_txt_match_endgame_victory"},
        {GameResults::SurrenderVictory, "loc_txt_match_endgame_victory"},
        {GameResults::TimeVictory, "loc_txt_match_endgame_tvictory"},
        {GameResults::Defeat, "loc_txt_match_endgame_defeat"},
        {GameResults::SurrenderDefeat, "loc_txt_match_endgame_defeat"},
        {GameResults::TimeDefeat, "loc_txt_match_endgame_tdefeat"},
        {GameResults::Draw, "loc_txt_match_endgame_draw"}};
    EXPECT_EQ(panel->lblEndReason->GetText()->text, Localized(keys.at(result)));
    EXPECT_NE(panel->lblEndReason->GetText()->text, keys.at(result)) << "the tables hold the key";
    if (result != GameResults::SurrenderVictory && result != GameResults::SurrenderDefeat)
        EXPECT_EQ(c.TextOf("EndReasonText"), Localized(keys.at(result))) << "the match's own result label";
    EXPECT_FLOAT_EQ(panel->experience->currentExperience, 60) << "the bar starts where the player stood";

    // The intro, then the bar: level 0 ends at 100.
    ASSERT_TRUE(c.Until([&] { return GameObject::Find("LevelUpCanvas") != nullptr; }, 60));
    EXPECT_EQ(panel->experience->levelUps, 1);
    EXPECT_FLOAT_EQ(panel->experience->experienceNeededToLevelUp, 300);
    ASSERT_TRUE(c.Until([&] { return !panel->experience->increasing; }, 60));
    EXPECT_FLOAT_EQ(panel->experience->currentExperience, 60 + gained);

    // The score graph of the match just played: round 0 and the match's rounds.
    c.Click(panel->downBar->children()[1].get());
    ASSERT_TRUE(panel->pages[1]->activeSelf());
    const RecordDataContainer& record = *MatchRecorderManager::INS->record;
    const size_t rounds = record.LocalPlayerData->scorePerRound->size();
    EXPECT_GE(rounds, 8u);
    EXPECT_EQ(panel->graph->pointers.size(), rounds + 1);
    EXPECT_EQ(panel->graph->circles.size(), 2 * (rounds + 1));
    EXPECT_EQ(panel->graph->localScores.back(), record.LocalPlayerData->scorePerRound->back());
    c.engine.RunFrames(20);
    KeepPicture("end-panel-graph.png");

    // A finished match waiting at its end panel is not stuck on an action, however long it waits.
    c.engine.RunTicks(TestMode::kStuckTicks + 50);
    c.engine.RunFrames(1);
    EXPECT_TRUE(TestMode::instance->failedTests.empty()) << TestMode::instance->failedTests.front().ERROR;

    // The server booked the match once; its values change again before continue (as another
    // client's match would), and continue must show them, not the ones this client counted.
    EXPECT_EQ(c.Profile("Ann%20Lee").value("experience", -1), 60 + gained);
    c.Post("test/seed/progress/Ann%20Lee", R"({"level": 2, "experience": 345})");

    // Continue, twice: the second press while the way back runs does nothing.
    GameObject* next = &panel->btnContinue->gameObject();
    c.Click(next);
    c.Click(next);
    ASSERT_TRUE(
        c.Until([&] { return c.engine.activeSceneName() == "MainMenuNew" && !EndGamePanel::instance; }, 60));
    c.engine.RunFrames(5);
    const nlohmann::json account = c.Account("Ann Lee");
    EXPECT_EQ(c.hub->localPlayer.experience, 345);
    EXPECT_EQ(c.hub->localPlayer.level, 2);
    EXPECT_EQ(c.hub->localPlayer.mmr, account.value("mmr", -1));
    EXPECT_EQ(c.hub->localPlayer.common_currency, creditsBefore + credits)
        << "the match's credits are booked once";
    EXPECT_EQ(c.hub->localPlayer.common_currency, account.value("common_currency", -1));
    EXPECT_EQ(c.hub->currentMatch.experienceGained, 0) << "a fresh match descriptor";
    EXPECT_EQ(c.TextOf("EnergyCount"), std::to_string(account.value("common_currency", -1)));
    EXPECT_EQ(c.TextOf("PlayerDetails"), Localized("loc_txt_menu_level") + " 2   " +
                                             Localized("loc_txt_menu_rating") + " " +
                                             std::to_string(account.value("mmr", -1)));
}

}  // namespace
}  // namespace kyx::test
