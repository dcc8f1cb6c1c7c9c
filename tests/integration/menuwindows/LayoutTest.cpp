// Every menu and community screen at the window sizes players use (16:9, 16:10, 4:3), reached
// through clicks: no control leaves the window, no two controls that take clicks overlap, and a
// click anywhere on a control reaches it (nothing is drawn over it).
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "src/community/MissionsManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

class MenusInWindowsLayout;

// A screen as a player reaches it from the main menu, and the object that holds its controls;
// the panels named stay in the window, each clear of the others, and a click on the middle of each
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

}  // namespace
}  // namespace kyx::test
