// Escape as a player presses it on the menus: it closes the missions, the match history and the
// settings, and on each screen the panel on top, one a press.
#include <functional>
#include <vector>

#include "engine/input/EventSystem.h"
#include "src/community/MissionsManager.h"
#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Opens and closes the three panels in turn on one login, so each Escape has a single panel to act
// on. The missions panel is an object that is kept and hidden, so its active state is checked; the
// match history has to vanish from the scene, so it is looked up by name.
TEST_F(MenusInWindows, EscapeClosesTheMissionsTheMatchHistoryAndTheSettings) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    GameObject* missions = MissionsManager::instance->panelSide;
    // A missing panel counts as closed, so this can be asked whether or not an instance exists.
    auto settingsOpen = [] { return SettingsPanel::instance && SettingsPanel::instance->isOpen; };

    // The missions: Escape closes them.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("MissionsButton")));
    ASSERT_TRUE(ann.Until([&] { return missions->activeInHierarchy(); }));
    ann.Key(Keys::Escape);
    EXPECT_TRUE(ann.Until([&] { return !missions->activeInHierarchy(); })) << "the missions stayed open";

    // The match history of the profile.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("ProfileButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("MatchHistoryButton") != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("MatchHistoryButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("MatchHistory") != nullptr; }));
    ann.Key(Keys::Escape);
    EXPECT_TRUE(ann.Until([] { return GameObject::Find("MatchHistory") == nullptr; }))
        << "the match history stayed open";

    // Settings.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("SettingsButton")));
    ASSERT_TRUE(ann.Until(settingsOpen));
    ann.Key(Keys::Escape);
    // Asked at once, without Until: the settings must count as closed by the time Key returns,
    // while the two panels above get time to go.
    EXPECT_FALSE(settingsOpen());
}

// Each screen's panels opened one over another as a player opens them: every press of Escape
// closes the one on top and leaves those beneath it open, down to the screen itself.
TEST_F(MenusInWindows, EscapeClosesTheTopPanelOfEachScreenOneAtATime) {
    // Each screen is a stack of layers listed from the bottom up. The loop at the end opens them
    // in that order, then presses Escape once per layer from the top down.
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(Seed(ann, "test/seed/announcements",
                     R"([{"date": "2026-12-01", "title": "Maintenance", "text": "Tonight", "active": 1,
                          "importance": 2}])"));
    // One pack, for the pack screen's layer to open.
    ASSERT_TRUE(Seed(ann, "test/seed/currency/Ann", R"({"credits": 0, "dna": 0, "packages": 1})"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    // Builds a step to run later: it waits until the named object exists and is active, then
    // clicks it. The name is looked up when the step runs, so a step can name a button that only
    // appears once an earlier layer is open.
    auto click = [&ann](const char* name) {
        return [&ann, name] {
            GameObject* found = nullptr;
            return ann.Until([&] {
                return (found = GameObject::Find(name)) && found->activeInHierarchy();
            }) && ann.ClickWhenReachable(found);
        };
    };
    // Holds a reference to the pointer, not a copy, so each call reads its present value and null
    // counts as not shown. The pointer passed in must outlive the check: a local of this test or a
    // field of the manager will do, a temporary would dangle.
    auto shown = [](GameObject* const& object) {
        return [&object] { return object && object->activeInHierarchy(); };
    };
    auto found = [](const char* name) { return [name] { return GameObject::Find(name) != nullptr; }; };
    // The syndicate screen's manager is found once its area has been opened.
    ASSERT_TRUE(click("SyndicateButton")());
    auto* syndicates = ann.engine.FindObjectOfType<SyndicateManager>();
    ASSERT_NE(syndicates, nullptr);
    ASSERT_TRUE(click("HomeButton")());
    // If either lookup finds nothing the pointer stays null, and the test then fails at that layer
    // with its name instead of crashing here.
    GameObject* collection = GameObject::Find("MainMenuCanvas")->FindChild("CollectionWindow");
    GameObject* raised = collection ? collection->FindChild("RaisedBackdrop") : nullptr;
    GameObject* emblemEditor = &syndicates->emblemEditor->gameObject();
    GameObject* editorPicker = syndicates->emblemEditor->iconPicker;
    // One panel: open does the clicks and tells whether they worked, shown is polled for the state
    // that results.
    struct Layer {
        const char* name;
        std::function<bool()> open;
        std::function<bool()> shown;
    };
    struct Screen {
        const char* name;
        std::vector<Layer> layers;
        std::function<bool()> afterwards;  // what Escape led back to
    };
    // The order matters. The form's first click has no click on the syndicate area before it, so
    // it relies on the search having led back to the page without a syndicate. The last screen
    // founds a syndicate, so it has to come after both of those.
    const std::vector<Screen> screens = {
        {"home",
         {{"the announcements", click("AnnouncementsButton"), found("AnnouncementList")}},
         found("AnnouncementsButton")},
        {"the pack screen",
         {{"a pack", click("OpenPackButton"), found("BackPackButton")}},
         found("OpenPackButton")},
        {"the syndicate search",
         {{"the search", [&] { return click("SyndicateButton")() && click("SearchSyndicateButton")(); },
           shown(syndicates->searchSyndicateObj)}},
         shown(syndicates->noSyndicateObj)},
        {"the syndicate form",
         {{"the form", click("CreateSyndicateButton"), shown(syndicates->createSyndicateObj)},
          {"its emblem's parts", click("EmblemButton"), shown(syndicates->n_iconModifier)},
          {"a part's picker", click("Part0"), shown(syndicates->n_iconPicker)}},
         shown(syndicates->noSyndicateObj)},
        {"the collection",
         {{"the window", [&] { return click("CollectionButton")() && click("OpenCollectionButton")(); },
           shown(collection)},
          {"a raised card", click("CollectionTile"), shown(raised)}},
         found("OpenCollectionButton")},
        {"the syndicate page",
         {{"the emblem editor",
           [&] {
               if (!click("SyndicateButton")()) return false;
               // The syndicate is founded through the manager's own methods, as only the panels
               // after it are under test; the wait then lets its page appear before the emblem
               // button is clicked.
               syndicates->OpenCreateNewSyndicateMain();
               syndicates->syn_name->SetText("Night Owls");
               syndicates->syn_tag->SetText("OWL");
               syndicates->CreateSyndicate();
               return ann.Until([&] { return syndicates->currentSyndicateObj->activeInHierarchy(); }) &&
                      click("ChangeEmblemButton")();
           },
           shown(emblemEditor)},
          {"its part picker",
           [&] {
               // Searched beneath the editor, since the form's emblem parts also use the name
               // Part0 and a search of the whole scene could hit the wrong one.
               return ann.ClickWhenReachable(emblemEditor->FindChild("IconModifier")->FindChild("Part0"));
           },
           shown(editorPicker)}},
         shown(syndicates->currentSyndicateObj)},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        for (const Layer& layer : screen.layers) {
            ASSERT_TRUE(layer.open()) << layer.name << " did not open";
            // The next layer is opened only once this one shows, as its button may lie on this
            // panel.
            ASSERT_TRUE(ann.Until(layer.shown)) << layer.name << " is not shown";
        }
        // The test and decrement in one keep the unsigned index from wrapping: with three layers
        // top is 2, 1, 0 and then the loop ends.
        for (size_t top = screen.layers.size(); top-- > 0;) {
            ann.Key(Keys::Escape);
            EXPECT_TRUE(ann.Until([&] { return !screen.layers[top].shown(); }))
                << screen.layers[top].name << " stayed open";
            // With top at 2 this checks layers 1 and 0, and with top at 0 nothing. It runs right
            // after the top panel went, so a press that closes two panels is caught before the
            // next press hides it.
            for (size_t below = 0; below < top; ++below)
                EXPECT_TRUE(screen.layers[below].shown()) << "one press closed " << screen.layers[below].name
                                                          << " under " << screen.layers[top].name;
        }
        EXPECT_TRUE(ann.Until(screen.afterwards)) << "Escape did not lead back";
    }
}

}  // namespace
}  // namespace kyx::test
