// The syndicate screen through the real stand-in server while another player acts: a player the
// leader accepts sees the page at once, and the leader's open page shows the requests button as a
// request comes in. A language picked in Settings reaches every view of the screen.
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

class MenusInWindowsSyndicate : public MenusInWindows {
  protected:
    // A request of another player: that player's session for this one request, the window's own
    // back before anything else is sent.
    std::string As(MenuWindow& c, const std::string& token, std::shared_ptr<WebRequest> r) {
        const std::string own = c.net.sessionToken();
        c.net.SetSessionToken(token);
        r->Send();
        c.net.SetSessionToken(own);
        return c.Until([&] { return r->isDone(); }) && r->succeeded() ? r->text() : "error " + r->error();
    }
    int CreateSyndicate(MenuWindow& c, const std::string& token, const std::string& leader) {
        const nlohmann::json form = {
            {"username", leader}, {"syndicate_name", "Night Owls"}, {"syndicate_description", ""},
            {"tag", "OWL"},       {"faction", "Razorcorp"},         {"position_style", ""},
            {"is_public", "1"}};
        const std::string id =
            As(c, token, WebRequest::PostJson(server.apiBase() + "syndicates/new", form.dump()));
        return std::atoi(id.c_str());
    }
    // Ann's syndicate on the server, then Bob registers, logs in and opens the syndicate tab.
    bool BobOpensTheTabBesideAnnsSyndicate(MenuWindow& bob, const std::string& annToken) {
        return CreateSyndicate(bob, annToken, "Ann") > 0 && bob.Register(server, "Bob") && bob.LogIn("Bob") &&
               bob.ClickWhenReachable(GameObject::Find("SyndicateButton"));
    }
    static SyndicateManager* Screen(MenuWindow& c) { return c.engine.FindObjectOfType<SyndicateManager>(); }
};

// The values of a language's general table.
std::set<std::string> TableValues(const char* suffix) {
    std::ifstream in(std::string(KYX_SOURCE_DIR) + "/assets/localization/localizedText_" + suffix + ".json");
    const nlohmann::json table = nlohmann::json::parse(in);
    std::set<std::string> values;
    for (const auto& item : table.at("items")) values.insert(item.value("value", ""));
    return values;
}

// Each text shown under root that is still the English table's (and not the Spanish one's too).
std::vector<std::string> EnglishLeft(GameObject* root) {
    static const std::set<std::string> english = TableValues("en"), spanish = TableValues("sp");
    std::vector<std::string> left;
    auto visit = [&](auto&& self, GameObject* o) -> void {
        if (!o->activeInHierarchy()) return;
        if (auto* text = o->GetComponent<Text>();
            text && english.count(text->text) && !spanish.count(text->text))
            left.push_back(o->name + " \"" + text->text + "\"");
        for (const auto& child : o->children()) self(self, child.get());
    };
    visit(visit, root);
    return left;
}

using Texts = std::vector<std::string>;

TEST_F(MenusInWindowsSyndicate, APlayerTheLeaderAcceptsSeesTheSyndicatesPageAtOnce) {
    MenuWindow bob(server, folder / "bob");
    const std::string ann = NewPlayer(bob, "Ann");
    ASSERT_TRUE(BobOpensTheTabBesideAnnsSyndicate(bob, ann));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SearchSyndicateButton")));
    ASSERT_TRUE(bob.Until([&] { return Screen(bob)->selectedSyndicateID != 0; }));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("JoinButton")));
    KyxDefaultAlert* sent = nullptr;
    ASSERT_TRUE(bob.Until([&] { return (sent = OpenDialog("Notice")) != nullptr; }));
    ASSERT_TRUE(bob.ClickWhenReachable(ConfirmButtonOf(sent)));
    ASSERT_TRUE(Screen(bob)->noSyndicateObj->activeSelf() || Screen(bob)->searchSyndicateObj->activeSelf());

    ASSERT_EQ(As(bob, ann,
                 WebRequest::PostForm(server.apiBase() + "syndicates/close_req_syndicate/Bob/accepted",
                                      {{"POST", ""}})),
              "accepted");
    SyndicateManager* screen = Screen(bob);
    ASSERT_TRUE(bob.Until([&] { return screen->currentSyndicateObj->activeSelf(); }))
        << "the tab still says the player is in no syndicate";
    EXPECT_EQ(screen->cSynName->text, "Night Owls");
    EXPECT_EQ(screen->cSyndicate.members.size(), 2u);
    // The player's own record and the syndicate chat follow without a restart.
    ASSERT_TRUE(bob.Until([&] {
        const auto& own = bob.hub->localPlayer.currentSyndicate;
        return own && own->syn_name == "Night Owls";
    }));
}

TEST_F(MenusInWindowsSyndicate, TheLeadersOpenPageShowsTheRequestsButtonAsARequestComesIn) {
    MenuWindow bob(server, folder / "bob");
    const std::string ann = NewPlayer(bob, "Ann");
    const std::string bobToken = NewPlayer(bob, "Bob");
    const int id = CreateSyndicate(bob, bobToken, "Bob");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(bob.LogIn("Bob"));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SyndicateButton")));
    SyndicateManager* screen = Screen(bob);
    ASSERT_TRUE(bob.Until([&] { return screen->currentSyndicateObj->activeSelf() && screen->answers >= 2; }))
        << "the page and its request list";
    ASSERT_FALSE(screen->cSynRequests->activeSelf()) << "no request yet";

    ASSERT_EQ(As(bob, ann,
                 WebRequest::PostForm(server.apiBase() + "syndicates/request_join_syndicate/" +
                                          std::to_string(id) + "/Ann/request",
                                      {})),
              "request Added");
    ASSERT_TRUE(bob.Until([&] { return screen->cSynRequests->activeInHierarchy(); }))
        << "the requests button waited for the tab to be opened again";
    EXPECT_EQ(screen->cSynNotificationCount->text, "1");

    ASSERT_TRUE(bob.ClickWhenReachable(screen->cSynRequests));
    GameObject* accept = nullptr;
    ASSERT_TRUE(bob.Until([&] { return (accept = GameObject::Find("Accept")) != nullptr; }));
    ASSERT_TRUE(bob.ClickWhenReachable(accept));
    ASSERT_TRUE(bob.Until([&] { return screen->cSyndicate.members.size() == 2; }));
    EXPECT_FALSE(screen->cSynRequests->activeSelf());
}

// Every view of the screen built while the client spoke English, walked after Spanish is picked in
// Settings with the mouse: the create form (its style and public choice too), its emblem panes, the
// search with a listed syndicate, the own page and the leader's emblem editor.
TEST_F(MenusInWindowsSyndicate, EveryViewOfTheScreenFollowsALanguagePickedInSettings) {
    MenuWindow bob(server, folder / "bob");
    ASSERT_TRUE(BobOpensTheTabBesideAnnsSyndicate(bob, NewPlayer(bob, "Ann")));
    SyndicateManager* screen = Screen(bob);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("CreateSyndicateButton")));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SynPosition")));
    ASSERT_EQ(screen->positionCaption->text, "Underworld");

    ASSERT_TRUE(PickLanguageInSettings(bob, "Item 1: Español", "loc_but_syndicate_public", "Público"));
    bob.Key(Keys::Escape);
    ASSERT_FALSE(SettingsPanel::instance->isOpen);

    GameObject* form = screen->n_rightInfo;
    EXPECT_EQ(form->FindChild("SynIsPublic")->FindChild("Label")->GetComponent<Text>()->text, "Público");
    EXPECT_EQ(screen->positionCaption->text, "Hampa");
    EXPECT_EQ(EnglishLeft(form), Texts{});
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SynPosition")));
    EXPECT_EQ(screen->positionCaption->text, "Fe");

    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("EmblemButton")));
    ASSERT_TRUE(bob.Until([&] { return screen->n_iconModifier->activeInHierarchy(); }));
    EXPECT_EQ(EnglishLeft(screen->createSyndicateObj), Texts{}) << "the emblem's part rows";
    ASSERT_TRUE(bob.ClickWhenReachable(screen->n_iconModifier->FindChild("Part0")));
    ASSERT_TRUE(bob.Until([&] { return screen->n_iconPicker->activeInHierarchy(); }));
    EXPECT_EQ(EnglishLeft(screen->createSyndicateObj), Texts{}) << "the emblem's picker";
    ASSERT_TRUE(bob.ClickWhenReachable(screen->n_iconPicker->FindChild("DoneButton")));
    ASSERT_TRUE(bob.ClickWhenReachable(screen->n_iconModifier->FindChild("DoneButton")));

    ASSERT_TRUE(bob.ClickWhenReachable(form->FindChild("BackButton")));
    ASSERT_TRUE(bob.Until([&] { return screen->noSyndicateObj->activeInHierarchy(); }));
    EXPECT_EQ(EnglishLeft(screen->noSyndicateObj), Texts{});
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SearchSyndicateButton")));
    ASSERT_TRUE(bob.Until([&] { return screen->selectedSyndicateID != 0; }));
    EXPECT_EQ(screen->fSynLevel->text, "Nivel 1");
    EXPECT_EQ(EnglishLeft(screen->searchSyndicateObj), Texts{});
    ASSERT_TRUE(bob.ClickWhenReachable(screen->searchSyndicateObj->FindChild("BackButton")));

    // The own syndicate, made with the form in Spanish: the server keeps the style in its words.
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("CreateSyndicateButton")));
    ASSERT_TRUE(bob.ClickWhenReachable(&screen->syn_name->gameObject()));
    bob.Type("Night Larks");
    ASSERT_TRUE(bob.ClickWhenReachable(&screen->syn_tag->gameObject()));
    bob.Type("LRK");
    ASSERT_TRUE(bob.ClickWhenReachable(form->FindChild("CreateButton")));
    ASSERT_TRUE(
        bob.Until([&] { return screen->currentSyndicateObj->activeInHierarchy() && screen->answers >= 2; }));
    EXPECT_EQ(screen->cSynMoves->text, "Fe");
    EXPECT_EQ(EnglishLeft(screen->currentSyndicateObj), Texts{});
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("ChangeEmblemButton")));
    GameObject* editor = &screen->emblemEditor->gameObject();
    ASSERT_TRUE(bob.Until([&] { return editor->activeInHierarchy(); }));
    EXPECT_EQ(EnglishLeft(editor), Texts{}) << "the leader's emblem editor";
    ASSERT_TRUE(bob.ClickWhenReachable(screen->emblemEditor->iconModifier->FindChild("Part1")));
    ASSERT_TRUE(bob.Until([&] { return screen->emblemEditor->iconPicker->activeInHierarchy(); }));
    EXPECT_EQ(EnglishLeft(editor), Texts{}) << "the leader's emblem picker";
}

}  // namespace
}  // namespace kyx::test
