// Two players, each a whole headless client in its own process, through the real stand-in server.
// Ann creates a syndicate on the syndicate screen (a too-short name is refused there, the tag typed
// in lower case goes out and comes back upper-cased); Bob finds it in the search list and asks to
// join, Ann accepts from her request list, and Bob, logging in again, is a member. Both write in
// the syndicate chat and each reads the other's line as typed. Bob's emblem edit (not the leader)
// is refused by the server and changes nothing; Ann's edit saves all six parts. Then both enter one
// casual room, Ann's third room request: "Search Match" unlocks with one save and one banner. Ann
// names herself first player; her kill in her own turn posts her "kill" mission and the server's
// answer pays its reward, while Bob's copy of that kill (in the other player's turn) counts
// nothing.
//
// This process is Ann; a forked child (PeerProcess) is Bob.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/MoveEncoders.h"
#include "src/community/AchievementManager.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/MissionsManager.h"
#include "src/community/MissionsPanel.h"
#include "src/community/NotificationManager.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateManager.h"
#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateRows.h"
#include "src/match/InGameEvents.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/SocialClient.h"
#include "tests/integration/support/PeerProcess.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// The Razorcorp starter deck every new account owns: the deck a room between two people takes.
std::vector<std::string> StarterDeck() {
    return {"02-3-004", "02-3-002", "02-2-005", "02-2-006", "02-2-008", "02-2-009", "02-2-012",
            "02-4-001", "02-4-007", "02-4-010", "02-4-019", "02-4-022", "02-1-002", "02-1-003",
            "02-1-004", "02-1-006", "02-1-011", "02-1-015", "02-1-016", "02-1-019"};
}

// A whole client with the syndicate screen, the friends panel (the syndicate chat), the
// achievements, the toasts and the missions, as the app builds them.
struct Player {
    Player(const DevServer& server, const std::filesystem::path& folder, const std::string& name)
        : client(server, folder), name(name) {}
    bool Start(const DevServer& server) {
        friends = FriendPanelView::Create();
        notifications = NotificationManager::Create();
        achievements = client.hub->gameObject().AddComponent<AchievementManager>();
        client.link->hooks.updateAchievement = [this](const std::string& trigger, int amount) {
            achievements->UpdateAchievement(trigger, amount);
        };
        missions = GameObject::Create("MissionsManager")->AddComponent<MissionsManager>();
        GameObject::DontDestroyOnLoad(&missions->gameObject());
        BuildMissionsPanel(*missions);  // its rows live on the app-wide panel
        if (!client.Register(server, name) || !client.LogIn(name)) return false;
        BuildScreen();
        return true;
    }
    // The main menu's syndicate area.
    void BuildScreen() {
        GameObject* canvas = &UIFactory::CreateCanvas("MainMenuCanvas", {1280, 720})->gameObject();
        screen = SyndicateManager::Create(canvas);
    }
    bool Again() {
        client.link->LogOut();
        if (!client.Until([&] { return client.engine.activeSceneName() == "Login"; })) return false;
        if (!client.LogIn(name)) return false;
        BuildScreen();
        return true;
    }
    int SyndicateId() const {
        const auto& s = client.hub->localPlayer.currentSyndicate;
        return s ? s->syn_id : 0;
    }
    // Waits for the screen's next handled answer.
    bool Answered(int before) {
        return client.Until([&] { return screen->answers > before; });
    }
    bool PageShown() {
        return client.Until([&] { return screen->currentSyndicateObj->activeSelf(); });
    }
    std::string DialogText() {
        GameObject* dialog = GameObject::Find("Alert");
        return dialog ? dialog->GetComponent<KyxDefaultAlert>()->DescriptionShown() : std::string();
    }
    void CloseDialogs() {
        while (GameObject* dialog = GameObject::Find("Alert")) GameObject::Destroy(dialog);
    }
    bool LastChatLineIs(const std::string& sender, const std::string& text) {
        return client.Until([&] {
            const auto& lines = friends->chat.syndicateChatMessages();
            return !lines.empty() && lines.back().sender == sender &&
                   RichText::Strip(lines.back().message) == text;
        });
    }
    std::string Get(const std::string& path) {
        auto r = WebRequest::Get(client.link->databaseURL + path);
        r->Send();
        return client.Until([&] { return r->isDone(); }) ? r->text() : std::string();
    }
    bool Seed(const std::string& path, const std::string& json) {
        auto r = WebRequest::PostRaw(client.link->databaseURL + path, json, "application/json");
        r->Send();
        return client.Until([&] { return r->isDone(); }) && r->succeeded();
    }
    // The deck the main menu's loads would have made the player's own.
    void TakeStarterDeck() { client.hub->localPlayer.cards = StarterDeck(); }
    bool EnterRoom() {
        TakeStarterDeck();
        Matchmaking::instance->JoinRoom(StarterDeck(), "casual");
        return client.Until([&] { return client.InMatch(); });
    }
    bool MissionsLoaded(const std::string& code) {
        missions->LoadMissions();
        return client.Until([&] {
            for (MissionsItem* item : missions->missionsItems)
                if (item->relatedMision.mision_code == code) return true;
            return false;
        });
    }
    // The moves the server relayed back, as the match's dispatcher receives them.
    void KeepRelayedMoves() {
        client.link->hooks.actionHandler = [this](const std::string& move) { relayed.push_back(move); };
    }
    bool Relayed(const std::string& part) {
        return client.Until([&] {
            for (const std::string& m : relayed)
                if (m.find(part) != std::string::npos) return true;
            return false;
        });
    }
    MissionsItem* Mission(const std::string& code) {
        for (MissionsItem* item : missions->missionsItems)
            if (item->relatedMision.mision_code == code) return item;
        return nullptr;
    }

    Client client;
    std::string name;
    FriendListManager* friends = nullptr;
    NotificationManager* notifications = nullptr;
    AchievementManager* achievements = nullptr;
    MissionsManager* missions = nullptr;
    SyndicateManager* screen = nullptr;
    std::vector<std::string> relayed;
};

const char* kKillMission = R"([{"code": "M_KILL1", "rule": "Kill 1 cards", "trigger": "kill",
    "reward_type": "Credits", "reward": 40, "target": 1}])";

std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    Player bob(server, folder, "Bob");
    if (!bob.Start(server)) return "Bob never reached the main menu";
    ann.Tell("menu");
    if (!ann.AwaitWord()) return "no word after the creation";
    // The search list holds Ann's syndicate; Bob asks to join it.
    int before = bob.screen->answers;
    bob.screen->ListRandomSyndicates();
    if (!bob.Answered(before) || !bob.screen->searchSyndicateObj->activeSelf()) return "no search list";
    if (bob.screen->fSynName->text != "Night Owls")
        return "the list highlights " + bob.screen->fSynName->text;
    before = bob.screen->answers;
    bob.screen->JoinCurrentSyndicate();
    if (!bob.Answered(before)) return "no join answer";
    if (bob.DialogText() != Localized("loc_txt_syndicate_request"))
        return "the join shows " + bob.DialogText();
    if (bob.SyndicateId() != 0) return "a request made Bob a member";
    bob.CloseDialogs();
    ann.Tell("asked");
    if (!ann.AwaitWord()) return "no word after the answer";
    // Accepted: the next login carries the syndicate and joins its chat.
    if (!bob.Again()) return "Bob's second login failed";
    if (!bob.client.Until([&] {
            return bob.SyndicateId() != 0 && bob.client.hub->localPlayer.currentSyndicate->syn_tag == "OWL";
        }))
        return "Bob's login holds no syndicate";
    bob.screen->Open();
    if (!bob.PageShown()) return "Bob's page never showed";
    for (DisableAdminSyndicateObj* c : bob.screen->adminControls)
        if (c->targetBtn->interactable) return "a leader control is enabled for Bob";
    // A member's emblem edit, past the disabled control: the server refuses every part.
    const std::string pageBefore = bob.Get("syndicates/get_all/" + std::to_string(bob.SyndicateId()));
    bob.screen->emblemEditor->gameObject().SetActive(true);
    bob.screen->currentBackgroundId = 11;
    bob.screen->emblemEditor->SaveNewIcon();
    if (!bob.client.Until([&] { return !bob.screen->emblemEditor->saving; })) return "Bob's save never ended";
    if (bob.DialogText() != Localized("loc_txt_syndicate_emblemerror"))
        return "Bob's save shows " + bob.DialogText();
    if (bob.Get("syndicates/get_all/" + std::to_string(bob.SyndicateId())) != pageBefore)
        return "Bob's refused edit changed the syndicate";
    bob.CloseDialogs();
    ann.Tell("member");
    // The syndicate chat, both ways.
    if (!bob.LastChatLineIs("Ann", "<i>evening</i> all")) return "Ann's syndicate line never reached Bob";
    bob.friends->OpenPanel();
    bob.friends->OpenSyndicateChat();
    if (!bob.friends->SendChatMessage("hi Ann")) return "Bob's line was not sent";
    ann.Tell("chatted");
    // The match: Bob waits in the room Ann's third request joins.
    if (!bob.Seed("test/seed/missions/Bob", kKillMission) || !bob.MissionsLoaded("M_KILL1"))
        return "no mission for Bob";
    if (!ann.AwaitWord()) return "no word for the match";
    if (!bob.EnterRoom()) return "Bob never entered the match";
    bob.KeepRelayedMoves();
    bob.missions->SuscribeToEvent();
    ann.Tell("match");
    // Ann names herself first: her turn. Bob's copy of her kill is the other player's turn and posts
    // nothing; a kill Bob claims in it is refused by the server (code 3) and counts nothing either.
    if (!bob.Relayed("SelectedTurnOrderAction/Ann")) return "Ann's turn order never came";
    if (!ann.AwaitWord()) return "no word after Ann's kill";
    test::LogCapture log;
    InGameEvents::_KillCommCard.Raise(false, nullptr);
    InGameEvents::_KillCommCard.Raise(true, nullptr);
    if (!bob.client.Until([&] { return log.CountContaining("Response Code: 3") == 1; }))
        return "no refusal for Bob";
    if (log.CountContaining("Response Code: ") != 1) return "Bob posted the kill of Ann's turn";
    if (bob.Mission("M_KILL1")->relatedMision.progress_counter != 0) return "Bob's mission counted";
    nlohmann::json assigned = nlohmann::json::parse(bob.Get("misions/assigned/Bob"), nullptr, false);
    if (!assigned.is_array() || assigned.empty() || assigned[0]["progress_counter"] != 0)
        return "the server counted Bob's mission: " + assigned.dump();
    ann.Tell("counted nothing");
    return ann.AwaitWord() ? "" : "Ann never finished";
}

class SyndicateAndMissions : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("syndicates-" + std::to_string(::getpid()));
        // The emblem sets and the icons of the source tree, wherever the test runs.
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override {
        Resources::SetRoot("");
        std::filesystem::remove_all(folder);
    }
    DevServer server;
    std::filesystem::path folder;
};

TEST_F(SyndicateAndMissions, ASyndicateIsCreatedJoinedChattedInAndItsEmblemLedAndAMatchPaysTheMission) {
    PeerProcess bob([&](PeerProcess::Parent& ann) {
        return ann.AwaitWord() ? PlayBob(server, folder / "bob", ann) : std::string("no start");
    });
    ASSERT_TRUE(bob.started());
    Player ann(server, folder / "ann", "Ann");
    ASSERT_TRUE(ann.Start(server));
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "menu");

    // Without a syndicate: the none view, nothing asked.
    ann.screen->Open();
    EXPECT_TRUE(ann.screen->noSyndicateObj->activeSelf());
    EXPECT_EQ(ann.screen->answers, 0);

    // A two-letter name is refused on the screen; the tag is typed in capitals.
    ann.screen->OpenCreateNewSyndicateMain();
    ann.screen->syn_name->SetText("Ni");
    ann.screen->syn_tag->SetText("owl");
    EXPECT_EQ(ann.screen->syn_tag->text(), "OWL");
    test::LogCapture requests;
    ann.screen->CreateSyndicate();
    EXPECT_EQ(ann.DialogText(), Localized("loc_txt_syndicate_nameerror2"));
    EXPECT_EQ(requests.CountContaining("syndicates/new"), 0u);
    ann.CloseDialogs();
    ann.screen->syn_name->SetText("Night Owls");
    ann.screen->CreateSyndicate();
    ASSERT_TRUE(ann.PageShown()) << ann.DialogText();
    EXPECT_EQ(ann.screen->cSynName->text, "Night Owls");
    EXPECT_EQ(ann.screen->cSyndicate.syndicate.front().syn_tag, "OWL");
    EXPECT_EQ(ann.screen->cSynMembers->text, Localized("loc_txt_syndicate_members") + " 1/10");
    ASSERT_TRUE(
        ann.client.Until([&] { return ann.client.hub->localPlayer.currentSyndicate->syn_tag == "OWL"; }));
    for (DisableAdminSyndicateObj* c : ann.screen->adminControls) EXPECT_TRUE(c->targetBtn->interactable);
    const int synId = ann.SyndicateId();

    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "asked");
    // Bob's request shows on the leader's page; Ann accepts it from the request list.
    int before = ann.screen->answers;
    ann.screen->Open();
    ASSERT_TRUE(ann.client.Until([&] { return ann.screen->cSynJoinRequests.size() == 1; }));
    EXPECT_TRUE(ann.screen->cSynRequests->activeSelf());
    ann.screen->OpenPendingRequests();
    GameObject* row = GameObject::Find("SynRequestObj");
    ASSERT_NE(row, nullptr);
    row->GetComponent<SynRequestObj>()->AcceptRequest();
    ASSERT_TRUE(ann.client.Until([&] { return ann.screen->cSyndicate.members.size() == 2; }));
    EXPECT_EQ(ann.screen->cSynMembers->text, Localized("loc_txt_syndicate_members") + " 2/10");
    (void)before;
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "member");

    // The syndicate chat: Ann's line reaches Bob as typed, Bob's reaches Ann.
    ann.friends->OpenPanel();
    ann.friends->OpenSyndicateChat();
    ASSERT_TRUE(ann.friends->SendChatMessage("<i>evening</i> all"));
    ASSERT_EQ(bob.ReadLine(), "chatted");
    EXPECT_TRUE(ann.LastChatLineIs("Bob", "hi Ann"));

    // The leader's emblem: a shape, a symbol and the middle colour picked, six parts saved.
    ann.screen->emblemEditor->gameObject().SetActive(true);
    ChangeSyndicateIcon* editor = ann.screen->emblemEditor;
    editor->OpenIconPicker(0);
    ASSERT_EQ(editor->grid->cells.size(), 12u);
    editor->grid->ClickedNewSprite(editor->grid->cells[5]);
    editor->OpenIconPicker(2);
    editor->grid->ClickedNewSprite(editor->grid->cells[9]);
    editor->OpenIconModifier();
    editor->iconModifier->FindChild("Palette1")
        ->GetComponent<SynColorPickerManager>()
        ->ChangeColor(SyndicateArt::ReadColor("3373E6"));
    editor->SaveNewIcon();
    ASSERT_TRUE(ann.client.Until([&] { return !editor->gameObject().activeSelf(); })) << ann.DialogText();
    ASSERT_TRUE(ann.client.Until([&] {
        if (ann.screen->cSyndicate.syndicate.empty()) return false;
        const SyndicateInfo& s = ann.screen->cSyndicate.syndicate.front();
        return s.syn_icon_img_back == 5 && s.syn_icon_img_front == 9 && s.syn_icon_color_middle == "3373E6";
    }));
    const SyndicateInfo& shown = ann.screen->cSyndicate.syndicate.front();
    EXPECT_EQ(shown.syn_icon_img_front, 9);
    EXPECT_EQ(shown.syn_icon_color_middle, "3373E6");
    EXPECT_EQ(ann.screen->c_syn_icon->background->sprite, SyndicateArt::GetSyndicateShield(5));
    EXPECT_EQ(ann.screen->c_syn_icon->GetMiddleColor(), "3373E6");
    nlohmann::json stored =
        nlohmann::json::parse(ann.Get("syndicates/get_all/" + std::to_string(synId)), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["syndicate"][0]["syn_icon_img_front"], 9);

    // Two room requests given up, then the third: "Search Match" unlocks once, saved once.
    ASSERT_TRUE(ann.Seed("test/seed/missions/Ann", kKillMission));
    ASSERT_TRUE(ann.MissionsLoaded("M_KILL1"));
    test::LogCapture log;
    ann.TakeStarterDeck();
    for (int i = 0; i < 2; ++i) {
        Matchmaking::instance->JoinRoom(StarterDeck(), "casual");
        Matchmaking::instance->CancelMatchMakingButton();
        ann.client.Until([&] { return true; });
    }
    ASSERT_TRUE(bob.Say());
    ASSERT_TRUE(ann.EnterRoom());
    ASSERT_EQ(bob.ReadLine(), "match");
    ann.missions->SuscribeToEvent();
    EXPECT_EQ(log.CountContaining("Achievement desbloqueado: "), 1u) << "one unlock, one banner";
    EXPECT_TRUE(ann.notifications->achievementsObj->activeSelf());
    nlohmann::json progress;
    ASSERT_TRUE(ann.client.Until([&] {
        progress = nlohmann::json::parse(ann.Get("achievements_progress/Ann"), nullptr, false);
        return progress.is_array() && !progress.empty();
    }));
    ASSERT_EQ(progress.size(), 1u) << progress.dump();
    EXPECT_EQ(progress[0]["achievement_code"], "08-01");
    EXPECT_EQ(progress[0]["progress_counter"], "3");

    // Ann names herself first; her kill in her turn is confirmed and paid.
    ann.KeepRelayedMoves();
    ann.client.link->SendAction(MoveWire::SelectedTurnOrder("Ann", "Ann"));
    ASSERT_TRUE(ann.Relayed("SelectedTurnOrderAction/Ann"));
    const int credits = ann.client.hub->localPlayer.common_currency;
    InGameEvents::_KillCommCard.Raise(true, nullptr);
    ASSERT_TRUE(ann.client.Until([&] { return ann.Mission("M_KILL1") == nullptr; }))
        << "the mission never completed";
    EXPECT_EQ(log.CountContaining("Response Code: 10"), 1u);
    EXPECT_EQ(ann.client.hub->localPlayer.common_currency, credits + 40);
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "counted nothing");
    ann.missions->UnsuscribeToEvent();
    ASSERT_TRUE(bob.Say());
    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
