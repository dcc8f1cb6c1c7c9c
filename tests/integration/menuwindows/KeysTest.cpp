// The keys as a player uses them on the menus: Tab moves a focus that is drawn and Return presses
// what is marked, Escape closes the friends panel's windows and the panel one at a time, Settings
// opens over the open panels with its dialogs over it, and a language picked in Settings reaches
// an open syndicate page and the missions at once.
#include "engine/input/EventSystem.h"
#include "engine/ui/Dropdown.h"
#include "src/community/MissionsManager.h"
#include "src/community/SyndicateManager.h"
#include "src/community/SyndicateRows.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// The focus mark of an object, when one is drawn.
GameObject* MarkOf(GameObject* object) {
    GameObject* mark = object ? object->FindChild("FocusMark") : nullptr;
    return mark && mark->activeInHierarchy() ? mark : nullptr;
}

TEST_F(MenusInWindows, TabMovesADrawnFocusAndReturnPressesTheMarkedControl) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    // A control the mouse pressed takes the focus without a mark.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("HomeButton")));
    ann.engine.RunFrames(1);
    EXPECT_EQ(ann.events.currentSelectedGameObject(), GameObject::Find("HomeButton"));
    EXPECT_FALSE(ann.events.focusMarked());
    EXPECT_EQ(MarkOf(GameObject::Find("HomeButton")), nullptr);

    ann.events.SetSelectedGameObject(nullptr);
    ann.Key(Keys::Tab);
    GameObject* first = ann.events.currentSelectedGameObject();
    ASSERT_NE(first, nullptr) << "Tab with nothing focused focuses the first control";
    ann.Key(Keys::Tab);
    GameObject* second = ann.events.currentSelectedGameObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ann.engine.RunFrames(1);
    GameObject* mark = MarkOf(second);
    ASSERT_NE(mark, nullptr) << second->name << " is focused with nothing drawn";
    EXPECT_EQ(MarkOf(first), nullptr) << "the mark left " << first->name;
    // The frame lies around the control, where the player sees it.
    const Rect control = MenuWindow::ScreenRect(second), frame = MenuWindow::ScreenRect(mark);
    EXPECT_LE(frame.x, control.x);
    EXPECT_GE(frame.x + frame.width, control.x + control.width);
    EXPECT_GT(frame.width, 0);

    auto* button = second->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << second->name;
    bool pressed = false;
    button->onClick.AddListener([&] { pressed = true; });
    ann.Key(Keys::Return);
    EXPECT_TRUE(pressed) << "Return pressed something else than the marked " << second->name;
}

TEST_F(MenusInWindows, EscapeClosesTheFriendsPanelsWindowThenThePanel) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    FriendListManager* friends = ann.friends;
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("FriendPanelIcon")));
    ASSERT_TRUE(ann.Until([&] { return friends->status == 1; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("AddFriendButton")));
    ASSERT_TRUE(ann.Until([&] { return friends->inviteShown; }));

    ann.Key(Keys::Escape);
    EXPECT_FALSE(friends->inviteShown) << "the add-friend window stayed open";
    EXPECT_EQ(friends->status, 1) << "one press closed the panel beneath the window too";
    ann.Key(Keys::Escape);
    EXPECT_EQ(friends->status, 0) << "the friends panel stayed open";
}

TEST_F(MenusInWindows, SettingsOpenAboveTheOpenPanelsAndTheirDialogsAboveSettings) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("MissionsButton")));
    ASSERT_TRUE(ann.Until([] { return MissionsManager::instance->panelSide->activeInHierarchy(); }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("FriendPanelIcon")));
    ASSERT_TRUE(ann.Until([&] { return ann.friends->status == 1; }));
    SettingsPanel* settings = SettingsPanel::instance;
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("SettingsButton")));
    ASSERT_TRUE(ann.Until([&] { return settings->isOpen; }));

    // Settings' close button lies where the friends panel is: the click reaches Settings.
    GameObject* close = &settings->controls.closeButton->gameObject();
    ASSERT_TRUE(RectTransform::Of(close)->CanvasRect().width > 0);
    for (GameObject* hit = ann.events.RaycastTop(MenuWindow::ScreenCenter(close)); hit != close;
         hit = hit->parent())
        ASSERT_NE(hit, nullptr) << "Settings' close button is covered";

    // A dialog shown now takes the clicks over Settings.
    KyxAlertManager::CreateAlert("Notice", "Above Settings");
    ASSERT_TRUE(ann.Until([] { return OpenDialog("Notice") != nullptr; }));
    bool closeReached = false;
    for (GameObject* hit = ann.events.RaycastTop(MenuWindow::ScreenCenter(close)); hit; hit = hit->parent())
        closeReached = closeReached || hit == close;
    EXPECT_FALSE(closeReached) << "Settings take a click through the dialog";
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(OpenDialog("Notice"))));
    ASSERT_TRUE(ann.Until([] { return OpenDialog("Notice") == nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(close));
    EXPECT_FALSE(settings->isOpen);
}

TEST_F(MenusInWindows, ALanguagePickedInSettingsReachesAnOpenSyndicatePageAndTheMissions) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    MissionsManager* missions = MissionsManager::instance;
    missions->LoadMissions();  // as the app's login does
    ASSERT_TRUE(ann.Until([&] { return !missions->missionsItems.empty(); }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("SyndicateButton")));
    auto* screen = ann.engine.FindObjectOfType<SyndicateManager>();
    ASSERT_NE(screen, nullptr);
    screen->OpenCreateNewSyndicateMain();
    screen->syn_name->SetText("Night Owls");
    screen->syn_tag->SetText("OWL");
    screen->CreateSyndicate();
    ASSERT_TRUE(ann.Until([&] { return screen->currentSyndicateObj->activeInHierarchy(); }));
    auto* member = ann.engine.FindObjectOfType<MembersElement>();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->level->text, "LV 1");

    // Spanish, picked from Settings' language list with the mouse.
    ASSERT_TRUE(PickLanguageInSettings(ann, "Item 1: Español", "loc_txt_syndicate_members", "Miembros"));
    ann.Key(Keys::Escape);

    EXPECT_EQ(screen->cSynMembers->text, "Miembros 1/10");
    EXPECT_EQ(screen->cSynLevel->text, "Nivel 1");
    EXPECT_EQ(member->level->text, "NV 1");
    for (MissionsItem* row : missions->missionsItems) {
        const KyxMission& m = row->relatedMision;
        EXPECT_EQ(row->missionTitle->text, LocalizationManager::instance->GetMissionsText(m.mision_code));
        EXPECT_NE(row->missionTitle->text.find(' '), std::string::npos) << "no text for " << m.mision_code;
        EXPECT_EQ(row->missionType->text, m.term == "W" ? "Semanal" : "Diaria") << m.mision_code;
    }
}

}  // namespace
}  // namespace kyx::test

namespace kyx::test {
namespace {

// In Russian the settings' bottom row keeps every label at its normal size: each button is as wide
// as its label needs, and the row stays in the window without two buttons meeting.
TEST_F(MenusInWindows, RussianSettingsButtonsFitTheirLabelsAtTheNormalSize) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    SettingsPanel* settings = SettingsPanel::instance;
    ASSERT_TRUE(PickLanguageInSettings(ann, "Item 2: Русский", "loc_but_close", "Закрыть"));
    ann.engine.RunFrames(2);

    GameObject* window = settings->gameObject().FindChild("Window");
    ASSERT_NE(window, nullptr);
    // As the menus show it (log out, no surrender), then as a match does (surrender, no log out).
    for (const bool inMatch : {false, true}) {
        SCOPED_TRACE(inMatch ? "in a match" : "in the menus");
        settings->Configure(inMatch, !inMatch);
        ann.engine.RunFrames(1);
        const Rect inside = MenuWindow::ScreenRect(window);
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* name :
             {"SurrenderButton", "LogOutButton", "RulesButton", "ExitButton", "CloseButton"}) {
            GameObject* button = window->FindChild(name);
            ASSERT_NE(button, nullptr) << name;
            if (!button->activeSelf()) continue;
            Text* label = button->GetComponentInChildren<Text>();
            EXPECT_LE(label->preferredWidth(), RectTransform::Of(&label->gameObject())->size().x)
                << name << " shrinks \"" << label->text << "\" to fit";
            const Rect r = MenuWindow::ScreenRect(button);
            EXPECT_TRUE(r.x >= inside.x && r.x + r.width <= inside.x + inside.width)
                << name << " leaves the window";
            for (const auto& [other, o] : shown)
                EXPECT_TRUE(r.x >= o.x + o.width || o.x >= r.x + r.width) << name << " meets " << other;
            shown.emplace_back(name, r);
        }
        EXPECT_EQ(shown.size(), 4u);
    }
}

}  // namespace
}  // namespace kyx::test
