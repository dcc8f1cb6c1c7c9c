// The main menu shell through the real stand-in server, with two whole headless clients in two
// processes: Bob sends Ann a friend request over the socket; Ann's toast queue shows it, slides it
// in and holds it; Ann's menu walks home, the play section, the profile and the pack opener with
// their screen visits; Bob's profile opens from the friends panel without her own controls, hers
// from the top bar with them; an input dialog leaves what she typed in the stored answer.
#include <gtest/gtest.h>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/AnalyticsLog.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/NotificationManager.h"
#include "src/community/ProfileSection.h"
#include "src/community/SocialToasts.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "tests/integration/social/SocialClient.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {
namespace {

// Bob logs in, says so, and on the word asks Ann for her friendship.
std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    Client bob(server, folder);
    if (!bob.Register(server, "Bob") || !bob.LogIn("Bob")) return "Bob never reached the main menu";
    ann.Tell("menu");
    if (!ann.AwaitWord()) return "no word from Ann";
    // Recorded over REST first, then told over the socket, as the friends panel asks.
    if (!bob.Post("addfriend", {{"username_a", "Ann"}, {"username_b", "Bob"}}))
        return "the request was refused";
    bob.social->SendFriendRequest("Ann");
    // Stay online until Ann has seen it.
    if (!ann.AwaitWord()) return "Ann never finished";
    return "";
}

std::vector<std::string> ScreenVisits() {
    std::vector<std::string> visits;
    for (auto& e : AnalyticsLog::Recorded())
        if (e.name == "ScreenVisit")
            for (auto& [field, value] : e.data)
                if (field == "screen_name") visits.push_back(std::get<std::string>(value));
    return visits;
}

TEST(MenuShell, AFriendRequestToastsWhileTheMenuWalksItsAreasAndADialogKeepsTheTypedText) {
    DevServer server;
    ASSERT_TRUE(server.Start()) << server.error();
    const auto folder = std::filesystem::temp_directory_path() / ("menu-shell-" + std::to_string(::getpid()));
    PeerProcess bob([&](PeerProcess::Parent& ann) { return PlayBob(server, folder / "bob", ann); });
    ASSERT_TRUE(bob.started());

    {
        Client ann(server, folder / "ann");
        EventSystem events;
        ann.engine.AddSystem(&events);
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(Languages::english);
        RegisterMenuDialogTemplates();
        NotificationManager* toasts = NotificationManager::Create();
        toasts->gameObject().AddComponent<SocialToasts>();
        FriendListManager* friends = FriendPanelView::Create();  // before the menu, as the app makes it
        ann.engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        AnalyticsLog::Clear();
        ASSERT_TRUE(ann.Register(server, "Ann"));
        ASSERT_TRUE(ann.LogIn("Ann"));
        UIManagerMainMenu* menu = nullptr;
        ASSERT_TRUE(
            ann.Until([&] { return (menu = ann.engine.FindObjectOfType<UIManagerMainMenu>()) != nullptr; }));
        ASSERT_EQ(bob.ReadLine(), "menu");

        // The request reaches Ann's toast panel, slides in and holds its 80 ticks.
        ASSERT_TRUE(bob.Say());
        const std::string request = Localized("loc_not_notifyarea_newfriendreq");
        ASSERT_TRUE(ann.Until([&] { return !toasts->messages.empty(); })) << "no toast";
        EXPECT_EQ(toasts->messages.front().messageString, request);
        ASSERT_TRUE(ann.Until([&] { return toasts->notificationPanel->anchoredPosition.y >= 15.8f; }));
        EXPECT_TRUE(toasts->notificationObj->activeSelf());
        EXPECT_EQ(toasts->notificationText->GetText()->text, request);
        ASSERT_TRUE(ann.Until([&] { return toasts->counter >= 40; })) << "held in place";
        EXPECT_EQ(toasts->messages.front().state, 1);
        ASSERT_TRUE(ann.Until([&] { return toasts->messages.empty(); })) << "slid out after its hold";
        EXPECT_FALSE(toasts->notificationObj->activeSelf());

        // Home, the play section, the profile, the pack opener and back.
        menu->ChangeState(0);
        menu->ChangeState(-1);
        ASSERT_TRUE(
            ann.Until([&] { return menu->playPanel->activeSelf() && !menu->panels[0]->activeSelf(); }));
        EXPECT_EQ(menu->playButton->playButtonState, PlayButtonState::inPlaySection);
        menu->ChangeState(3);
        ASSERT_TRUE(ann.Until([&] { return menu->profileCurrent && !menu->playPanel->activeSelf(); }));
        EXPECT_TRUE(menu->panels[3]->activeSelf());
        EXPECT_EQ(menu->playButton->playButtonState, PlayButtonState::inMenu);
        // The home area's bottom buttons go with it, clear of the other areas' own buttons.
        for (const char* name : {"MissionsButton", "AchievementsButton", "CreditsButton"}) {
            GameObject* button = menu->panels[0]->FindChild(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->activeInHierarchy()) << name << " over the profile";
        }
        menu->OpenPackOpener();
        ASSERT_TRUE(ann.Until([&] { return menu->syndicateCurrent; }));
        menu->ClosePackOpener();
        EXPECT_EQ(menu->state, 3);
        EXPECT_EQ(ScreenVisits(), (std::vector<std::string>{"Home", "Play", "Profile", "CarbonPackOpen"}));

        // A friend's profile from the friends panel's popup fills the profile area with it.
        menu->ChangeState(0);
        friends->AddFriendPanel("Bob", true, 0);
        friends->OpenPanel();
        friends->OpenFriendOptions("Bob");
        ASSERT_TRUE(friends->profileShown) << "offered in the main menu";
        friends->ViewProfile();
        EXPECT_EQ(friends->status, 0) << "the panel closes";
        auto* profile = menu->panels[3]->GetComponent<ProfileSection>();
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(ann.Until([&] { return profile->Settled() && profile->loadedProfile; }));
        EXPECT_EQ(menu->state, 3);
        EXPECT_EQ(profile->loadedProfile->username, "Bob");
        ann.engine.RunFrames(1);
        EXPECT_EQ(menu->panels[3]->FindChild("ProfileName")->GetComponent<Text>()->text, "Bob");
        // A friend's profile has none of her own controls; her own, from the top bar, has them all.
        for (GameObject* own :
             {profile->achievementsButton, profile->changeProfilePicButton, profile->changeBackgroundButton})
            EXPECT_FALSE(own->activeSelf()) << own->name << " on Bob's profile";
        GameObject::Find("ProfileButton")->GetComponent<Button>()->Press();
        ASSERT_TRUE(
            ann.Until([&] { return profile->Settled() && profile->loadedProfile->username == "Ann"; }));
        for (GameObject* own :
             {profile->achievementsButton, profile->changeProfilePicButton, profile->changeBackgroundButton})
            EXPECT_TRUE(own->activeInHierarchy()) << own->name << " on her own profile";

        // An input dialog: the typed text is the stored answer its callback reads.
        std::string answered;
        KyxAlertManager::CreateInputFieldAlert("Syndicate", "Its name",
                                               [&] { answered = *KyxAlertManager::storedString; });
        KyxDefaultAlert* dialog = nullptr;
        ASSERT_TRUE(ann.Until([&] {
            auto shown = KyxAlertManager::Shown();
            return !shown.empty() && (dialog = shown.back())->alert->transform().localScale.x >= 0.99f;
        }));
        events.SetSelectedGameObject(&dialog->inputField->gameObject());
        events.InjectText("Ironclad");
        ann.engine.RunFrames(1);
        dialog->gameObject().FindChild("DialogOk")->GetComponent<Button>()->Press();
        EXPECT_EQ(answered, "Ironclad");
        EXPECT_EQ(KyxAlertManager::storedString, "Ironclad");
        ann.engine.RemoveSystem(&events);
        ASSERT_TRUE(bob.Say());
    }
    EXPECT_EQ(bob.ReadLine(), "");
    EXPECT_TRUE(bob.EndedWithoutError());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kyx::test
