// Every menu and community screen at the window sizes players use (16:9, 16:10, 4:3), reached
// through clicks: no control leaves the window, no two controls that take clicks overlap, and a
// click anywhere on a control reaches it (nothing is drawn over it).
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "src/community/MissionsManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "engine/text/TextLayout.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

class MenusInWindowsLayout;

// The least room a button keeps between its label and its left and right edges, in canvas units.
constexpr float kButtonLabelMargin = 10;

// A screen as a player reaches it from the main menu, and the object that holds its controls;
// the panels named stay in the window, each clear of the others and opaque, and a click on the middle of each
// prop named (drawn by the world camera behind the menu) reaches it.
struct ScreenWalk {
    const char* name;
    std::function<GameObject*(MenusInWindowsLayout&, MenuWindow&)> open;
    std::vector<const char*> panels = {};
    std::vector<const char*> props = {};
};

class MenusInWindowsLayout : public MenusInWindows, public ::testing::WithParamInterface<ScreenWalk> {
  public:
    using MenusInWindows::NewPlayer;
    using MenusInWindows::Seed;
    using MenusInWindows::server;
    // What a player made on the server does before the client logs in, in that player's session.
    bool PostAs(MenuWindow& c, const std::string& token, const std::string& path, const std::string& json) {
        auto r = WebRequest::PostRaw(server.apiBase() + path, json, "application/json");
        r->SetHeader("Authorization", "Bearer " + token);
        r->Send();
        return c.Until([&] { return r->isDone(); }) && r->succeeded();
    }
    // Bob's syndicate, made on the server; its number.
    int BobsSyndicate(MenuWindow& c, const std::string& bob) {
        auto r = WebRequest::PostRaw(server.apiBase() + "syndicates/new",
                                     R"({"username": "Bob", "syndicate_name": "Night Owls", "tag": "OWL",
                                         "syndicate_description": "We play at night.", "is_public": "1"})",
                                     "application/json");
        r->SetHeader("Authorization", "Bearer " + bob);
        r->Send();
        if (!c.Until([&] { return r->isDone(); }) || !r->succeeded()) return 0;
        return std::atoi(r->text().c_str());
    }
    static bool Shows(GameObject* o) { return o && o->activeInHierarchy(); }
    static GameObject* Find(MenuWindow& c, const char* name) {
        GameObject* o = nullptr;
        return c.Until([&] { return Shows(o = GameObject::Find(name)); }) ? o : nullptr;
    }
    // Clicks what that name names once it can be reached, and waits for the next to show.
    static GameObject* Through(MenuWindow& c, std::initializer_list<const char*> path) {
        GameObject* last = nullptr;
        for (const char* name : path) {
            last = Find(c, name);
            if (!last || !c.ClickWhenReachable(last)) return nullptr;
        }
        return last;
    }
    static GameObject* Canvas() { return GameObject::Find("MainMenuCanvas"); }
};

GameObject* LogIn(MenusInWindowsLayout& t, MenuWindow& c, const std::string& name = "Ann") {
    if (!c.Register(t.server, name) || !c.LogIn(name)) return nullptr;
    return MenusInWindowsLayout::Canvas();
}

// A shown panel by name, or by its parent's name and its own ("Home/Card").
GameObject* Panel(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* o = GameObject::Find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
    return o;
}

// A new deck of the starter faction opened in the editor by clicks (New deck, the faction's
// button), from the collection's decks; the editor once its list shows the faction's cards.
DeckBuilder* OpenNewDeck(MenuWindow& c) {
    if (!MenusInWindowsLayout::Through(c, {"NewDeckButton"})) return nullptr;
    AddDeckButton* razorcorp = nullptr;
    auto shown = [&] {
        for (AddDeckButton* b : c.engine.FindObjectsOfType<AddDeckButton>())
            if (b->faction == Factions::razorcorp && b->gameObject().activeInHierarchy()) razorcorp = b;
        return razorcorp != nullptr;
    };
    if (!c.Until(shown) || !c.ClickWhenReachable(&razorcorp->gameObject())) return nullptr;
    DeckBuilder* editor = DeckBuilder::InScene();
    auto cardsShown = [&] {
        for (DeckBuilderCard* card : editor->instantiatedCards)
            if (card->Holder()->activeInHierarchy()) return true;
        return false;
    };
    return editor && c.Until(cardsShown) ? editor : nullptr;
}

// A press, eight moves and a release, as a mouse carries something from one point to another.
void Carry(MenuWindow& c, Vector2 from, Vector2 to) {
    c.events.InjectPointerMove(from);
    c.events.InjectPointerDown(from);
    c.engine.RunFrames(1);
    for (int i = 1; i <= 8; ++i) {
        c.events.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / 8));
        c.engine.RunFrames(1);
    }
    c.events.InjectPointerUp(to);
    c.engine.RunFrames(2);
}

// The collection cards the list offers now (those not in the deck, of the tab shown).
std::vector<DeckBuilderCard*> ListedCards(DeckBuilder& editor) {
    std::vector<DeckBuilderCard*> shown;
    for (DeckBuilderCard* card : editor.instantiatedCards)
        if (card->Holder()->activeInHierarchy()) shown.push_back(card);
    return shown;
}

const ScreenWalk kScreens[] = {
    {"Home",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         if (!t.Seed(
                 c, "test/seed/news",
                 R"([{"title": "Season two", "description": "d", "image_url": "", "link": "https://example.org",
                          "featured": 1, "main_color": "FFFFFF"},
                         {"title": "New cards", "description": "d", "image_url": "", "link": "https://example.org",
                          "featured": 0, "main_color": "FFFFFF"}])") ||
             !t.Seed(c, "test/seed/announcements",
                     R"([{"date": "2026-12-01", "title": "Maintenance", "text": "Tonight", "active": 1,
                          "importance": 2}])"))
             return nullptr;
         GameObject* root = LogIn(t, c);
         auto* news = GameObject::Find("NewsSection");
         if (!root || !news || !c.Until([&] { return news->GetComponent<CanvasGroup>()->alpha >= 1; }))
             return nullptr;
         return MenusInWindowsLayout::Through(c, {"AnnouncementsButton"}) ? root : nullptr;
     },
     {"Home/Card", "NewsSection", "Announcements", "Counters", "CreditsButton", "MissionsButton"},
     {"Icosphere", "Blades"}},
    {"PlaySection",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         return root && MenusInWindowsLayout::Through(c, {"PlayButton"}) &&
                        c.ClickWhenReachable(MenusInWindowsLayout::Find(c, "SingleplayerTab")) &&
                        MenusInWindowsLayout::Find(c, "AIButton")
                    ? root
                    : nullptr;
     }},
    {"DeckChooser",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         if (!LogIn(t, c) || !MenusInWindowsLayout::Through(c, {"PlayButton", "CasualButton"}))
             return nullptr;
         return MenusInWindowsLayout::Find(c, "DeckSelector");
     }},
    {"CollectionDecks",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         return root && MenusInWindowsLayout::Through(c, {"CollectionButton"}) ? root : nullptr;
     }},
    {"CollectionCards",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         if (!root || !MenusInWindowsLayout::Through(c, {"CollectionButton", "OpenCollectionButton"}))
             return nullptr;
         return MenusInWindowsLayout::Find(c, "CollectionTile") ? GameObject::Find("CollectionWindow")
                                                                : nullptr;
     },
     {"CollectionWindow", "Counters"}},
    {"CollectionCommunityCards",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         if (!root ||
             !MenusInWindowsLayout::Through(c, {"CollectionButton", "OpenCollectionButton", "CommunityTab"}))
             return nullptr;
         return MenusInWindowsLayout::Find(c, "CommunityFace") ? GameObject::Find("CollectionWindow")
                                                               : nullptr;
     }},
    {"DeckEditor",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         if (!LogIn(t, c) || !MenusInWindowsLayout::Through(c, {"CollectionButton"})) return nullptr;
         DeckBuilder* editor = OpenNewDeck(c);
         if (!editor) return nullptr;
         // Three cards carried into the deck, then the list scrolled down, as a player builds.
         const Rect column = MenuWindow::ScreenRect(&editor->deckScroll->gameObject());
         for (int i = 0; i < 3; ++i) {
             DeckBuilderCard* card = ListedCards(*editor).front();
             Carry(c, card->ScreenPosition(), {column.x + column.width / 2, column.y + column.height / 2});
         }
         RectTransform* content = editor->scrollRect->content;
         const float top = content->anchoredPosition.y;
         c.events.InjectScroll(MenuWindow::ScreenCenter(&editor->scrollRect->gameObject()), {0, -5});
         return editor->GetCardCount() == 3 &&
                        c.Until([&] { return content->anchoredPosition.y > top + 100; })
                    ? editor->editorPanel
                    : nullptr;
     },
     {"DeckBuilderPanel/CollectionScroll", "DeckBuilderPanel/DeckScroll"}},
    {"ShopPacks",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         if (!root || !MenusInWindowsLayout::Through(c, {"ShopButton", "PacksTab"})) return nullptr;
         return MenusInWindowsLayout::Find(c, "ShopTile") ? root : nullptr;
     },
     {"Shop/Card", "Counters"}},
    {"Profile",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         return root && MenusInWindowsLayout::Through(c, {"ProfileButton"}) &&
                        MenusInWindowsLayout::Find(c, "MatchHistoryButton")
                    ? root
                    : nullptr;
     }},
    {"MatchHistory",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         if (!LogIn(t, c) || !MenusInWindowsLayout::Through(c, {"ProfileButton", "MatchHistoryButton"}))
             return nullptr;
         return MenusInWindowsLayout::Find(c, "MatchHistory");
     },
     {"MatchHistory/Window"}},
    {"Leaderboard",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         if (!t.Seed(c, "test/seed/accounts", R"({"count": 30})") || !LogIn(t, c) ||
             !MenusInWindowsLayout::Through(c, {"RankedBoardButton"}) ||
             !MenusInWindowsLayout::Find(c, "Row0"))
             return nullptr;
         return GameObject::Find("Leaderboard");
     }},
    {"Missions",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         // Titles of one and of two lines.
         if (!c.Register(t.server, "Ann") ||
             !t.Seed(c, "test/seed/missions/Ann",
                     R"([{"code": "M_REVIVE3", "rule": "Restore 3 cards", "trigger": "restore", "target": 3},
                         {"code": "M_WIN1", "rule": "Win 1 match", "trigger": "win_match", "target": 1,
                          "progress": 0}])") ||
             !c.LogIn("Ann"))
             return nullptr;
         MissionsManager::instance->LoadMissions();  // as the app asks after the login
         if (!MenusInWindowsLayout::Through(c, {"MissionsButton"})) return nullptr;
         GameObject* panel = MenusInWindowsLayout::Find(c, "MissionsPanel");
         return panel && MenusInWindowsLayout::Find(c, "Mission") ? panel : nullptr;
     }},
    {"SyndicateCreateForm",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         GameObject* root = LogIn(t, c);
         return root && MenusInWindowsLayout::Through(c, {"SyndicateButton", "CreateSyndicateButton"}) &&
                        MenusInWindowsLayout::Find(c, "SynName")
                    ? root
                    : nullptr;
     }},
    {"SyndicateSearch",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         const std::string bob = t.NewPlayer(c, "Bob");
         if (bob.empty() || !t.BobsSyndicate(c, bob)) return nullptr;
         GameObject* root = LogIn(t, c);
         return root && MenusInWindowsLayout::Through(c, {"SyndicateButton", "SearchSyndicateButton"}) &&
                        MenusInWindowsLayout::Find(c, "SyndicatePanel")
                    ? root
                    : nullptr;
     }},
    {"SyndicateMembers",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         const std::string bob = t.NewPlayer(c, "Bob");
         if (bob.empty() || !t.BobsSyndicate(c, bob) || !c.LogIn("Bob")) return nullptr;
         return MenusInWindowsLayout::Through(c, {"SyndicateButton"}) &&
                        MenusInWindowsLayout::Find(c, "Member")
                    ? MenusInWindowsLayout::Canvas()
                    : nullptr;
     }},
    {"SyndicateJoinRequests",
     [](MenusInWindowsLayout& t, MenuWindow& c) -> GameObject* {
         const std::string bob = t.NewPlayer(c, "Bob"), carl = t.NewPlayer(c, "Carl");
         const int id = bob.empty() ? 0 : t.BobsSyndicate(c, bob);
         if (!id ||
             !t.PostAs(c, carl, "syndicates/request_join_syndicate/" + std::to_string(id) + "/Carl/request",
                       "{}") ||
             !c.LogIn("Bob"))
             return nullptr;
         if (!MenusInWindowsLayout::Through(c, {"SyndicateButton", "RequestsButton"})) return nullptr;
         GameObject* dialog = MenusInWindowsLayout::Find(c, "AlertSyndicateRequests");
         return dialog && MenusInWindowsLayout::Find(c, "SynRequestObj") ? dialog : nullptr;
     }},
};

TEST_P(MenusInWindowsLayout, NoControlLeavesTheWindowOverlapsAnotherOrIsCoveredAtAnySize) {
    MenuWindow ann(server, folder / "ann");
    GameObject* root = GetParam().open(*this, ann);
    ASSERT_NE(root, nullptr) << "the screen did not open";
    ASSERT_TRUE(ann.Until([] { return KyxAlertManager::Shown().empty(); })) << "a dialog stayed open";
    ann.engine.RunFor(1);  // what fades in has come
    for (auto [width, height] : {std::pair{1280, 720}, {1440, 900}, {1024, 768}}) {
        ann.Resize(width, height);
        ann.engine.RunFor(0.2);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_THAT(ann.LayoutFaults(root), ::testing::IsEmpty()) << size;
        EXPECT_THAT(ann.CoverFaults(root), ::testing::IsEmpty()) << size;
        std::vector<GameObject*> panels;
        for (const char* path : GetParam().panels) {
            panels.push_back(Panel(path));
            ASSERT_NE(panels.back(), nullptr) << path;
            if (auto* image = panels.back()->GetComponent<Image>())
                EXPECT_EQ(image->color.a, 1) << path << " lets what lies beneath show through";
        }
        EXPECT_THAT(ann.PlaceFaults(panels), ::testing::IsEmpty()) << size;
        for (const char* name : GetParam().props) {
            GameObject* prop = GameObject::Find(name);
            ASSERT_NE(prop, nullptr) << name;
            const Vector2 at = Camera::main()->WorldToScreenPoint(prop->transform().position());
            EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < width && at.y < height)
                << name << " is out of sight, " << size;
            GameObject* hit = ann.events.RaycastTop(at);
            GameObject* top = hit;
            while (hit && hit != prop) hit = hit->parent();
            EXPECT_EQ(hit, prop) << name << " is covered by " << (top ? top->name : "nothing") << ", "
                                 << size;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, MenusInWindowsLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenWalk>& info) { return info.param.name; });

// The deck editor at 4:3 and after resizes: the list keeps its cards whole and at their size
// beside the deck column (fewer in a row), a dragged list stays under the pointer, and a card
// dropped just inside the column's left edge joins the deck.
TEST_F(MenusInWindows, TheDeckEditorsListKeepsItsCardsWholeBesideTheColumnAndTakesADropAtItsEdge) {
    MenuWindow ann(server, folder / "ann", 1024, 768);
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.LogIn("Ann"));
    ASSERT_TRUE(MenusInWindowsLayout::Through(ann, {"CollectionButton"}));
    DeckBuilder* editor = OpenNewDeck(ann);
    ASSERT_TRUE(editor);
    GameObject* viewport =
        editor->scrollRect->viewport ? &editor->scrollRect->viewport->gameObject() : nullptr;
    ASSERT_TRUE(viewport);
    for (auto [width, height] : {std::pair{1024, 768}, {1440, 900}, {1280, 720}, {1024, 768}}) {
        ann.Resize(width, height);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const Rect list = MenuWindow::ScreenRect(viewport);
        const float scale = RectTransform::Of(viewport)->canvas()->scaleFactor();
        for (DeckBuilderCard* card : ListedCards(*editor)) {
            const Rect r = MenuWindow::ScreenRect(&card->gameObject());
            EXPECT_NEAR(r.width, 150 * scale, 1) << size << ": " << card->cardID << " is drawn smaller";
            EXPECT_TRUE(r.x >= list.x - 0.5f && r.x + r.width <= list.x + list.width + 0.5f)
                << size << ": " << card->cardID << " is cut at the list's side";
        }
    }

    // Dragged up by 120 pixels, the list's content follows the pointer as far.
    DeckBuilderCard* first = ListedCards(*editor).front();
    const Vector2 from = first->ScreenPosition();
    const float scale = RectTransform::Of(viewport)->canvas()->scaleFactor();
    const float before = editor->scrollRect->content->anchoredPosition.y;
    ann.events.InjectPointerMove(from);
    ann.events.InjectPointerDown(from);
    ann.engine.RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
        ann.events.InjectPointerMove(from - Vector2{0, 20.f * i});
        ann.engine.RunFrames(1);
    }
    EXPECT_NEAR((editor->scrollRect->content->anchoredPosition.y - before) * scale, 120, 2);
    ann.events.InjectPointerUp(from - Vector2{0, 120});
    ann.engine.RunFor(1);

    const Rect column = MenuWindow::ScreenRect(&editor->deckScroll->gameObject());
    const Rect list = MenuWindow::ScreenRect(viewport);
    DeckBuilderCard* card = nullptr;  // the first whose middle is in sight
    for (DeckBuilderCard* listed : ListedCards(*editor))
        if (!card && list.Contains(listed->ScreenPosition())) card = listed;
    ASSERT_TRUE(card);
    Carry(ann, card->ScreenPosition(), {column.x + 4, card->ScreenPosition().y});
    EXPECT_EQ(editor->GetCardCount(), 1) << "a card dropped on the column's edge stayed out of the deck";

    // Escape keeps the deck being built: Close would drop it unasked.
    ann.Key(Keys::Escape);
    ann.engine.RunFrames(2);
    EXPECT_TRUE(editor->saveButton->gameObject().activeInHierarchy()) << "Escape closed the editor";
    EXPECT_EQ(editor->GetCardCount(), 1);
}

// Each shown button under root whose label comes closer to the button's left or right edge than a
// button's inner margin, or wraps to more lines than its height holds, with the label's text.
std::vector<std::string> LabelMarginFaults(GameObject* root) {
    std::vector<std::string> faults;
    std::vector<GameObject*> controls;
    MenuWindow::CollectControls(root, controls);
    for (GameObject* control : controls) {
        if (!control->GetComponent<Button>()) continue;
        Text* label = control->GetComponentInChildren<Text>();
        if (!label || label->text.empty() || !label->gameObject().activeInHierarchy()) continue;
        // Laid out as drawn: at the window's scale times the scale of the rows it stands in; the
        // margin is measured in the button's own units.
        RectTransform* rect = label->rectTransform();
        const float canvasScale = rect->canvas()->scaleFactor(), own = rect->CanvasScale().y;
        const TextLayout& layout = label->Layout(canvasScale * own);
        if (layout.Empty()) continue;
        float left = 1e9f, right = -1e9f;
        for (const TextLine& line : layout.lines)
            for (const TextSpan& span : line.spans) {
                left = std::min(left, span.x);
                right = std::max(right, span.x + span.width);
            }
        const Rect text = rect->CanvasRect(), button = RectTransform::Of(control)->CanvasRect();
        const float before = (text.x - button.x + left / canvasScale) / own,
                    after = (button.x + button.width - (text.x + right / canvasScale)) / own;
        if (std::min(before, after) < kButtonLabelMargin - 0.5f)
            faults.push_back(control->name + " \"" + label->text + "\" keeps " +
                             std::to_string(std::lround(std::min(before, after))) + " of its margin");
        if (layout.height / canvasScale > text.height + 0.5f)
            faults.push_back(control->name + " \"" + label->text + "\" runs over its height");
    }
    return faults;
}

// The syndicate and friends screens in Spanish and in Russian at the three sizes, as a player
// opens them: no button's label runs up to its edges, shrunk or not.
TEST_F(MenusInWindows, SyndicateAndFriendsButtonsKeepTheirLabelsMarginInSpanishAndRussian) {
    const struct {
        const char* player;
        const char* item;
        const char* close;  // "loc_but_close" in that language
    } languages[] = {{"Ana", "Item 1: Español", "Cerrar"}, {"Anya", "Item 2: Русский", "Закрыть"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.item);
        MenuWindow ann(server, folder / language.player);
        ASSERT_TRUE(ann.Register(server, language.player) && ann.LogIn(language.player));
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("SettingsButton")));
        ASSERT_TRUE(ann.Until([] { return SettingsPanel::instance->isOpen; }));
        ASSERT_TRUE(ann.ClickWhenReachable(&SettingsPanel::instance->controls.language->gameObject()));
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find(language.item)));
        ASSERT_TRUE(ann.Until([&] { return Localized("loc_but_close") == language.close; }));
        ann.Key(Keys::Escape);
        ASSERT_TRUE(ann.Until([] { return !SettingsPanel::instance->isOpen; }));

        auto atEverySize = [&](const char* screen, GameObject* root) {
            SCOPED_TRACE(screen);
            ASSERT_NE(root, nullptr) << "did not open";
            ann.engine.RunFor(1);  // what fades in has come
            for (auto [width, height] : {std::pair{1280, 720}, {1440, 900}, {1024, 768}}) {
                ann.Resize(width, height);
                EXPECT_THAT(LabelMarginFaults(root), ::testing::IsEmpty()) << width << "x" << height;
            }
            ann.Resize(1280, 720);
        };
        GameObject* canvas = MenusInWindowsLayout::Canvas();
        atEverySize("no syndicate",
                    MenusInWindowsLayout::Through(ann, {"SyndicateButton"}) ? canvas : nullptr);
        atEverySize("the create form",
                    MenusInWindowsLayout::Through(ann, {"CreateSyndicateButton"}) ? canvas : nullptr);
        ASSERT_TRUE(MenusInWindowsLayout::Through(ann, {"BackButton"}));
        ASSERT_TRUE(MenusInWindowsLayout::Through(ann, {"JoinByIdButton"}));
        KyxDefaultAlert* asked = nullptr;
        ASSERT_TRUE(ann.Until(
            [&] { return !KyxAlertManager::Shown().empty() && (asked = KyxAlertManager::Shown().back()); }));
        atEverySize("joining by number", &asked->gameObject());
        ann.Key(Keys::Escape);
        ASSERT_TRUE(ann.Until([] { return KyxAlertManager::Shown().empty(); }));
        atEverySize("the friends panel", MenusInWindowsLayout::Through(ann, {"FriendPanelIcon"})
                                             ? &ann.friends->gameObject()
                                             : nullptr);
        atEverySize("adding a friend", MenusInWindowsLayout::Through(ann, {"AddFriendButton"})
                                           ? &ann.friends->gameObject()
                                           : nullptr);
    }
}

// The missions as a player opens them: the button keeps its face (its frame takes the notice
// colour, and white once seen), and a title of two lines fits its room above the mission's rule.
TEST_F(MenusInWindows, TheMissionsButtonKeepsItsFaceAndATwoLineTitleStaysAboveItsRule) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(Seed(ann, "test/seed/missions/Ann",
                     R"([{"code": "M_REVIVE3", "rule": "Restore 3 cards", "trigger": "restore", "target": 3},
                         {"code": "M_WIN1", "rule": "Win 1 match", "trigger": "win_match", "target": 1}])"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    MissionsManager::instance->LoadMissions();  // as the app asks after the login
    GameObject* button = GameObject::Find("MissionsButton");
    const Color face = button->GetComponent<Image>()->color;
    ASSERT_TRUE(ann.ClickWhenReachable(button));
    ASSERT_TRUE(ann.Until([] { return MissionsManager::instance->missionsItems.size() == 2; }));
    ann.engine.RunFor(1);
    const Color shown = button->GetComponent<Image>()->color;
    EXPECT_TRUE(shown.r == face.r && shown.g == face.g && shown.b == face.b) << "the button's face changed";
    EXPECT_FALSE(shown.r == 1 && shown.g == 1 && shown.b == 1) << "the button turned white";

    for (MissionsItem* row : MissionsManager::instance->missionsItems) {
        Text* title = row->missionTitle;
        SCOPED_TRACE(title->text);
        EXPECT_LE(title->preferredHeight(), RectTransform::Of(&title->gameObject())->size().y);
        EXPECT_THAT(ann.PlaceFaults(
                        {&title->gameObject(), &row->missionRule->gameObject(), &row->fillTxt->gameObject()}),
                    ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace kyx::test
