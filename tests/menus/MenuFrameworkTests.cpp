// The menus' ways in and out (window, side panel, play panel, named submenus) and the scene-object
// buttons with their two switches, driven by injected pointer events.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/KyXButton.h"
#include "engine/ui/Canvas.h"
#include "src/services/settings/SettingsManager.h"
#include "engine/audio/Audio.h"
#include "src/menus/MuteOptions.h"
#include "src/menus/Menu.h"
#include "src/menus/PermanentMenus.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Opens and closes menu components on a bare canvas and samples their scale, position and blocker
// alpha while engine time runs. Panel makes the object, a test adds the component under test, and
// RunFor or RunUntil carries the animation forward between checks. SceneButtons builds on this
// fixture with a camera and colliders in the world, where clicks go through the event system to
// KyXButton. Its two switches, menuOpen and canClick, are static and so outlive a test, which is
// why they are reset on both sides of each one.
class MenuFramework : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    }
    // Centred on the canvas, so the resting anchoredPosition is 0, 0. The size matters to sliding
    // menus: a 300 wide side panel hides at x -300, and the default 300 high play panel ends at y
    // 300.
    GameObject* Panel(const char* name, Vector2 size = {400, 300}) {
        return &UIFactory::CreateImage(canvas, name, {0.2f, 0.2f, 0.2f, 1}, {{0.5f, 0.5f}, {}, size})
                    ->gameObject();
    }
    GameObject* canvas = nullptr;
};

TEST_F(MenuFramework, AWindowGrowsOverItsBlockerAndShrinksAwayReportingClosedAtOnce) {
    GameObject* object = Panel("Window");
    Image* blocker = UIFactory::CreateImage(canvas, "Blocker", {0, 0, 0, 1}, {{0.5f, 0.5f}, {}, {1280, 720}});
    auto* window = object->AddComponent<GenericWindow>();
    window->canvasBlock = blocker;
    EXPECT_FALSE(object->activeSelf()) << "a window active at load starts closed";
    window->Open();
    EXPECT_FLOAT_EQ(object->transform().localScale.y, 0);
    // A sample in mid-opening. The blocker was made with alpha 1, so a value under 0.8 shows that
    // opening sets the fade back before raising it; by 0.18 s both animations have ended.
    engine.RunFor(0.08);
    EXPECT_GT(object->transform().localScale.y, 0.1f);
    EXPECT_LT(blocker->color.a, 0.8f);
    engine.RunFor(0.1);
    EXPECT_FLOAT_EQ(object->transform().localScale.y, 1);
    EXPECT_FLOAT_EQ(blocker->color.a, 0.8f);
    EXPECT_TRUE(window->IsOpen());

    // From here IsOpen and activeSelf disagree until the shrinking ends: the window already
    // reports closed while its object must stay active to be animated.
    window->Close();
    EXPECT_FALSE(window->IsOpen()) << "closed as soon as the closing starts";
    EXPECT_TRUE(object->activeSelf());
    engine.RunFor(0.2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(blocker->gameObject().activeSelf());
}

TEST_F(MenuFramework, InstaOpenShowsANeverActiveWindowAtFullSize) {
    GameObject* object = Panel("Window");
    // Switched off before the component is added, so the window first wakes inside InstaOpen. A
    // window that wakes active normally closes itself, as the test above shows, and here that must
    // not happen.
    object->SetActive(false);
    Image* blocker = UIFactory::CreateImage(canvas, "Blocker", {0, 0, 0, 1}, {{0.5f, 0.5f}, {}, {1280, 720}});
    auto* window = object->AddComponent<GenericWindow>();
    window->canvasBlock = blocker;
    window->InstaOpen();
    EXPECT_TRUE(object->activeSelf()) << "its own wake-up did not close it";
    EXPECT_FLOAT_EQ(blocker->color.a, 0.8f);
    // Later frames must neither start a growing animation nor leave instaOpening set, which would
    // carry over into the next opening.
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(object->transform().localScale.y, 1);
    EXPECT_FALSE(window->instaOpening);
}

TEST_F(MenuFramework, ALeftPanelHidesByItsWidthSlidesInAndOutAndThenSwitchesOff) {
    GameObject* object = Panel("Side", {300, 600});
    // Kept inactive while side and defaultPosIsOpen are set, because the panel places itself when
    // it wakes. With the placed x of 0 taken as the open position, a left panel 300 wide hides at
    // 0 - 300 = -300.
    object->SetActive(false);
    auto* panel = object->AddComponent<LateralPanelMenu>();
    panel->side = LateralPanelMenu::Side::Left;
    panel->defaultPosIsOpen = true;
    object->SetActive(true);
    RectTransform* rect = RectTransform::Of(object);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -300);
    panel->Open();
    engine.RunFor(1.5);
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.1f);
    panel->Close();
    EXPECT_FALSE(panel->IsOpen());
    // Waits for the object to switch off, at most 3 s, instead of assuming a duration; the
    // position read afterwards is then the final one.
    ASSERT_TRUE(engine.RunUntil([&] { return !object->activeSelf(); }, 3));
    EXPECT_NEAR(rect->anchoredPosition.x, -300, 0.1f);
}

// Unlike GenericWindow and LateralPanelMenu, which report closed at once, this menu still answers
// open 0.1 s into its closing and closed by 0.4 s.
TEST_F(MenuFramework, APlayMenuCountsAsOpenUntilItHasSlidAway) {
    GameObject* object = Panel("Play");
    auto* play = object->AddComponent<PlayMenu>();
    play->Open();
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(RectTransform::Of(object)->anchoredPosition.y, 0);
    play->Close();
    engine.RunFor(0.1);
    EXPECT_TRUE(play->IsOpen()) << "still sliding up";
    engine.RunFor(0.3);
    EXPECT_FALSE(play->IsOpen());
    EXPECT_FLOAT_EQ(RectTransform::Of(object)->anchoredPosition.y, 300);
}

// The options menu over the whole app: opened from its canvas it shrinks into place over a light
// blocker, its rows show and switch their settings (the slider sliding to the new state), its
// settings button closes it and opens the settings screen, and closing it is instant. A second
// copy removes itself; the play panel's halves set its multiplayer switch.
TEST_F(MenuFramework, TheOptionsMenuSwitchesItsSettingsAndLeadsToTheSettingsScreen) {
    // The settings come first because the screen is created from them. The frame below lets them
    // load their stored values, so the two changes after it are not overwritten.
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    SettingsPanel* screen = SettingsPanel::Create(*settings);
    PermanentMenuCanvas* permanent = CreatePermanentMenuCanvas();
    engine.RunFrames(1);
    // One row starts off and the other on, so the loop below switches once in each direction. The
    // music call takes the mute, not the sound: false leaves the Music row on.
    settings->ChangedCommCardTooltips(false);
    settings->ChangedMusicVolumeToggle(false);
    ASSERT_EQ(CreatePermanentMenuCanvas(), permanent) << "made once";
    auto* menu = OptionsMenu::instance;
    ASSERT_TRUE(menu && permanent->optionsMenu == menu);
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "it starts closed";

    permanent->OpenOptions();
    EXPECT_FLOAT_EQ(menu->optionsPanel->transform().localScale.x, 1.5f);
    engine.RunFor(0.5);
    EXPECT_NEAR(menu->optionsPanel->transform().localScale.x, 1, 0.01f);
    EXPECT_NEAR(menu->blockerImg->color.a, menu->blockerMaxAlpha, 0.01f);
    // Returns a reference to the live row, so later checks see its current toggle. An unknown name
    // is reported as a failure, and the first row is returned only so that there is something to
    // refer to.
    auto option = [&](const std::string& name) -> OptionsMenu::BoolAndControl& {
        for (auto& o : menu->toggleOptions)
            if (o.name == name) return o;
        ADD_FAILURE() << name;
        return menu->toggleOptions.front();
    };
    EXPECT_TRUE(option("Music").toggle);
    EXPECT_FLOAT_EQ(option("Music").slider->value(), 1);
    EXPECT_FALSE(option("CommCardTooltips").toggle);
    EXPECT_FLOAT_EQ(option("CommCardTooltips").slider->value(), 0);

    // Pairs each row with the setting it stands for. Music is negated because the settings hold a
    // mute while the row shows sound on.
    const struct {
        const char* row;
        std::function<bool()> setting;
    } rows[] = {{"Music", [&] { return !settings->musicMuted(); }},
                {"CommCardTooltips", [&] { return settings->commCardTooltips; }}};
    for (const auto& r : rows) {
        // Taken before the click, as the expected values are its opposite: Music goes from true to
        // false and its slider to 0, CommCardTooltips from false to true and its slider to 1.
        const bool before = r.setting();
        Click(option(r.row).button->gameObject().FindChild("Indicator"));  // the row under its slider
        EXPECT_EQ(r.setting(), !before) << r.row;
        EXPECT_EQ(option(r.row).toggle, !before) << r.row;
        engine.RunFor(0.5);
        EXPECT_NEAR(option(r.row).slider->value(), before ? 0 : 1, 0.01f) << r.row;
    }

    Click(menu->gameObject().FindChild("SettingsButton"));
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "gone at once";
    EXPECT_FLOAT_EQ(menu->blockerImg->color.a, 0);
    EXPECT_TRUE(screen->IsOpen());
    // Closed again so that the next part begins with the options menu alone.
    screen->ClosePanel();

    permanent->OpenOptions();
    engine.RunFor(0.5);
    // Near the left edge of the 1280 pixel wide screen at half height, well away from the centre.
    events.InjectPointerMove({40, 360});
    events.InjectClick({40, 360});
    engine.RunFrames(1);
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "a press beside the panel closes it";

    GameObject* copy = GameObject::Create("OptionsMenu");
    copy->AddComponent<OptionsMenu>();
    // No frame runs in between, so the copy must already count as destroyed when AddComponent
    // returns, with instance still naming the first menu.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_EQ(OptionsMenu::instance, menu);
    auto* play = Panel("Play")->AddComponent<PlayMenu>();
    // The play panel holds no reference to the options menu here, so the switch is reached through
    // the shared instance.
    play->PressedMenuBtn("multiplayer");
    EXPECT_TRUE(menu->playingMultiplayer);
    menu->simulateMobile = true;
    menu->DisableDebugOptions();
    EXPECT_FALSE(menu->playingMultiplayer || menu->simulateMobile);
}

// The main menu keeps the open submenu by its name in activeMenuName. Another known name swaps the
// two, the same name closes it only with allowCloseSubmenus, and closing leaves the name empty.
TEST_F(MenuFramework, NamedSubmenusOpenOneAtATime) {
    auto* main = Panel("Main")->AddComponent<MainMenu>();
    auto* a = Panel("A")->AddComponent<Menu>();
    auto* b = Panel("B")->AddComponent<Menu>();
    main->menus = {{"a", a}, {"b", b}};
    engine.RunFrames(1);  // starts with all closed
    EXPECT_FALSE(a->IsOpen() || b->IsOpen());
    main->PressedMenuBtn("a");
    main->PressedMenuBtn("b");
    EXPECT_FALSE(a->IsOpen());
    EXPECT_TRUE(b->IsOpen());
    main->PressedMenuBtn("b");
    EXPECT_TRUE(b->IsOpen()) << "a second press keeps it without allowCloseSubmenus";
    main->allowCloseSubmenus = true;
    main->PressedMenuBtn("b");
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(main->activeMenuName, "");
    main->PressedMenuBtn("a");
    // The name is looked up before the open submenu is touched: "a" stays open and stays the
    // active name.
    main->PressedMenuBtn("nothing");
    EXPECT_TRUE(a->IsOpen()) << "an unknown name changes nothing";
    EXPECT_EQ(main->activeMenuName, "a");
}

// A prop button in the world that counts its presses.
class CountingButton : public KyXButton {
  public:
    int presses = 0;
    // The base class calls this once it has accepted a click, so the count shows which clicks
    // passed the two switches.
    void ButtonPressed() override { ++presses; }
};

class SceneButtons : public MenuFramework {
  protected:
    void SetUp() override {
        MenuFramework::SetUp();
        KyXButton::menuOpen = false;
        KyXButton::canClick = true;
        // An orthographic size of 3.6 is half the view's height, so 7.2 units fill 720 pixels and
        // one unit is 100 pixels. The prop at x -2 is centred on pixel 440 and the insider at 2 on
        // pixel 840.
        GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 3.6f;
        prop = Prop("Prop", {-2, 0});
        insider = Prop("Inside", {2, 0});
        insider->insideWindow = true;
    }
    void TearDown() override {
        // Left changed, these statics would decide the clicks of later tests in the same process.
        KyXButton::menuOpen = false;
        KyXButton::canClick = true;
        MenuFramework::TearDown();
    }
    CountingButton* Prop(const char* name, Vector2 at) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = {at.x, at.y, 0};
        // The collider is what the pointer hits, one unit or 100 pixels across.
        o->AddComponent<BoxCollider2D>()->size = {1, 1};
        auto* b = o->AddComponent<CountingButton>();
        b->clickAnim = KyXButton::ClickAnim::scale;
        return b;
    }
    void ClickWorld(CountingButton* b) {
        // The move puts the pointer over the button before the press, and the frame delivers both.
        Vector2 at = EventSystem::WorldToScreen(b->transform().position());
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    }
    CountingButton* prop = nullptr;
    CountingButton* insider = nullptr;
};

// menuOpen blocks only buttons without insideWindow, while canClick blocks both kinds. The counts
// go from 1 and 0 to 1 and 1, and the sum stays 2 once canClick is off.
TEST_F(SceneButtons, TheSwitchesDecideWhichButtonsClick) {
    ClickWorld(prop);
    EXPECT_EQ(prop->presses, 1);
    KyXButton::menuOpen = true;
    ClickWorld(prop);
    ClickWorld(insider);
    EXPECT_EQ(prop->presses, 1) << "a menu is open: outside buttons do nothing";
    EXPECT_EQ(insider->presses, 1);
    KyXButton::menuOpen = false;
    KyXButton::canClick = false;  // as once a match scene starts loading
    ClickWorld(prop);
    ClickWorld(insider);
    EXPECT_EQ(prop->presses + insider->presses, 2);
}

TEST_F(SceneButtons, APressThatLeavesBeforeReleaseDoesNotClickAndHeldItGrows) {
    Vector2 on = EventSystem::WorldToScreen(prop->transform().position());
    events.InjectPointerMove(on);
    events.InjectPointerDown(on);
    engine.RunTicks(30);
    EXPECT_GT(prop->transform().localScale.x, 1.045f) << "held: towards its larger scale";
    // The pointer leaves the prop's box before the release, so press and release do not land on
    // the same object and no click is made; the scale must still return.
    events.InjectPointerMove({640, 700});
    events.InjectPointerUp({640, 700});
    engine.RunTicks(60);
    EXPECT_EQ(prop->presses, 0);
    EXPECT_NEAR(prop->transform().localScale.x, 1, 0.001f) << "back to its resting scale";
}

TEST_F(SceneButtons, TheOpenAndCloseButtonsSetTheMenuSwitch) {
    GameObject* menu = Panel("PropMenu");
    menu->SetActive(false);
    auto* opener = GameObject::Create("Open")->AddComponent<waitingList>();
    opener->menuToOpen = menu;
    auto* closer = GameObject::Create("Close")->AddComponent<buttonClosePanel>();
    closer->menuToClose = menu;
    closer->isMainMenu = true;
    // Called directly, without pointer or collider, so this checks only what the two handlers do
    // to the shared switch and the panel.
    opener->ButtonPressed();
    EXPECT_TRUE(KyXButton::menuOpen && menu->activeSelf());
    closer->ButtonPressed();
    EXPECT_FALSE(KyXButton::menuOpen || menu->activeSelf());
}

// The legacy mute switches: they start from the settings' mutes, a mouse press inverts what they
// show (the settings keep their volumes), and only the music switch mutes its two sources.
TEST_F(SceneButtons, TheLegacyMuteSwitchesShowAndSwitchTheirMute) {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    engine.RunFrames(1);  // the settings load their stored values when they start
    // Written after the start frame, or loading would replace them. 0.5 makes the music switch
    // start unmuted and 0.04 makes the effects switch start muted.
    settings->musicVolume = 0.5f;
    settings->sfxVolume = 0.04f;  // under the mute threshold
    auto* ambient = GameObject::Create("Ambient")->AddComponent<AudioSource>();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    // Placed at y 2, these boxes span 1.5 to 2.5 and stay clear of the fixture's two props, which
    // span -0.5 to 0.5.
    auto option = [&](const char* name, Vector2 at) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = {at.x, at.y, 0};
        o->AddComponent<BoxCollider2D>()->size = {1, 1};
        return o;
    };
    Canvas* canvas = UIFactory::CreateCanvas("Labels", {1280, 720}, 0);
    auto label = [&](const char* name) {
        return UIFactory::CreateText(&canvas->gameObject(), name, "", 20, {});
    };
    auto* musicOption = option("MuteMusic", {-2, 2})->AddComponent<MuteMusicOption>();
    // The label and sources are handed over before the next frame, in which the switch starts and
    // first writes its text.
    musicOption->textMusic = label("MusicLabel");
    musicOption->audio1 = ambient;
    musicOption->audio2 = music;
    auto* sfxOption = option("MuteSfx", {2, 2})->AddComponent<MuteSfxOption>();
    sfxOption->textMusic = label("SfxLabel");
    engine.RunFrames(1);
    EXPECT_EQ(musicOption->textMusic->text, "Mute Music");
    EXPECT_EQ(sfxOption->textMusic->text, "Unmute SFX") << "the effects start muted";
    EXPECT_EQ(sfxOption->textMusic->color, (Color{1, 0.2f, 0.2f, 1}));

    // The same steps as ClickWorld, which accepts only a CountingButton.
    auto click = [&](Component* button) {
        Vector2 at = EventSystem::WorldToScreen(button->transform().position());
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    };
    click(musicOption);
    EXPECT_EQ(musicOption->textMusic->text, "Unmute Music");
    EXPECT_EQ(musicOption->textMusic->color, (Color{1, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(ambient->mute && music->mute);
    click(sfxOption);
    EXPECT_EQ(sfxOption->textMusic->text, "Mute SFX");
    EXPECT_EQ(sfxOption->textMusic->color, Color::White());
    click(musicOption);
    EXPECT_FALSE(ambient->mute || music->mute);
    EXPECT_FLOAT_EQ(settings->musicVolume, 0.5f) << "the switch is not stored";
    EXPECT_FLOAT_EQ(settings->sfxVolume, 0.04f);

    // A close button outside the main menu brings both switches up to date when it starts.
    musicOption->muted = true;
    auto* closer = GameObject::Create("Close")->AddComponent<buttonClosePanel>();
    // Set before the frame that starts the closer, since its start is what reads them.
    closer->updateSFX = true;
    closer->musicOption = musicOption;
    closer->sfxOption = sfxOption;
    // With the option inactive, the new label and the muted source can only come from the closer's
    // start, which has to pass on the muted flag set above.
    musicOption->gameObject().SetActive(false);  // not its own frame update
    engine.RunFrames(1);
    EXPECT_EQ(musicOption->textMusic->text, "Unmute Music");
    EXPECT_TRUE(ambient->mute);
}
}  // namespace
}  // namespace kyx::test
