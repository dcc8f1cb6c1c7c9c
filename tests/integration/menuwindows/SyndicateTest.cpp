// The syndicate screen through the real stand-in server while another player acts: a player the
// leader accepts sees the page at once, and the leader's open page shows the requests button as a
// request comes in.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "src/community/SyndicateManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

class MenusInWindowsSyndicate : public MenusInWindows {
  protected:
    // A new account's session token.
    std::string Token(MenuWindow& c, const std::string& name) {
        auto r =
            WebRequest::PostForm(server.apiBase() + "register",
                                 {{"name", ""}, {"username", name}, {"mail", ""}, {"password", "pw1234"}});
        r->Send();
        if (!c.Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        if (j.is_array() && !j.empty()) j = j[0];
        return j.is_object() ? j.value("token", "") : "";
    }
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
    static SyndicateManager* Screen(MenuWindow& c) { return c.engine.FindObjectOfType<SyndicateManager>(); }
};

TEST_F(MenusInWindowsSyndicate, APlayerTheLeaderAcceptsSeesTheSyndicatesPageAtOnce) {
    MenuWindow bob(server, folder / "bob");
    const std::string ann = Token(bob, "Ann");
    ASSERT_GT(CreateSyndicate(bob, ann, "Ann"), 0);
    ASSERT_TRUE(bob.Register(server, "Bob") && bob.LogIn("Bob"));

    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SyndicateButton")));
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
    const std::string ann = Token(bob, "Ann");
    const std::string bobToken = Token(bob, "Bob");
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

}  // namespace
}  // namespace kyx::test
