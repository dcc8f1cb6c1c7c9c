// The syndicate chat of the friends panel through the real stand-in server, typed with keys: a long
// line's bubble holds every line, emoji never show as the font's empty box, and a field that holds
// a whole message says so.
#include <gmock/gmock.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "src/community/FriendPanelView.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// What the chat's newest bubble draws: its text and the panel behind it.
struct NewestBubble {
    Text* text = nullptr;
    GameObject* panel = nullptr;
};
NewestBubble Newest(FriendPanelView* view) {
    GameObject* list = &view->chatScroll->content->gameObject();
    if (list->children().empty()) return {};
    GameObject* bubble = list->children().back().get();
    GameObject* panel = bubble->FindChild("SentMessage");
    GameObject* text = panel ? panel->FindChild("Text") : nullptr;
    return {text ? text->GetComponent<Text>() : nullptr, panel};
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Bob, logged in as the leader of the syndicate Night Owls (token: his account's session).
void LogInAsLeader(MenuWindow& bob, const DevServer& server, const std::string& token) {
    ASSERT_FALSE(token.empty());
    auto create = WebRequest::PostJson(
        server.apiBase() + "syndicates/new",
        nlohmann::json{
            {"username", "Bob"}, {"syndicate_name", "Night Owls"}, {"tag", "OWL"}, {"is_public", "1"}}
            .dump());
    create->SetHeader("Authorization", "Bearer " + token);
    create->Send();
    ASSERT_TRUE(bob.Until([&] { return create->isDone(); }) && create->succeeded());
    ASSERT_TRUE(bob.LogIn("Bob"));
    ASSERT_TRUE(bob.Until([&] {
        const auto& own = bob.hub->localPlayer.currentSyndicate;
        return own && own->syn_name == "Night Owls";
    }));
}

TEST_F(MenusInWindows, TheSyndicateChatHoldsLongLinesInTheirBubbleShowsNoBoxesAndSaysWhenAMessageIsFull) {
    MenuWindow bob(server, folder / "bob");
    LogInAsLeader(bob, server, NewPlayer(bob, "Bob"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("FriendPanelIcon")));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SyndicateChatPanel")));
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    ASSERT_TRUE(bob.ClickWhenReachable(&view->chatField->gameObject()));

    // A long line: its bubble grows to hold every line of it.
    std::string line;
    for (int i = 0; i < 24; ++i) line += "word" + std::to_string(i) + " wraps ";
    bob.Type(line);
    bob.Key(Keys::Return);
    NewestBubble bubble;
    ASSERT_TRUE(bob.Until([&] { return (bubble = Newest(view)).text != nullptr; }));
    bob.engine.RunFrames(2);
    const TextLayout& laid = bubble.text->Layout(1);
    ASSERT_GT(laid.lines.size(), 4u);
    EXPECT_LE(laid.height, RectTransform::Of(&bubble.text->gameObject())->size().y)
        << "a line below the text";
    EXPECT_TRUE(
        Inside(MenuWindow::ScreenRect(&bubble.text->gameObject()), MenuWindow::ScreenRect(bubble.panel)))
        << "the text spills out of its bubble";

    // Emoji: what the font has is drawn, the rest as a plain mark; nothing the font lacks.
    bob.Type("hi \U0001F600\U0001F44D\U0001F3FD\u2764\uFE0F");
    bob.Key(Keys::Return);
    ASSERT_TRUE(
        bob.Until([&] { return (bubble = Newest(view)).text && bubble.text->text.starts_with("hi "); }));
    FontFace* face = FontLibrary::Get().Face(*FontLibrary::Get().DefaultFont(), 16, false, false);
    ASSERT_NE(face, nullptr);
    std::u32string drawn;
    for (const TextLine& l : bubble.text->Layout(1).lines)
        for (const auto& span : l.spans) drawn += Utf8::Decode(span.text);
    EXPECT_EQ(drawn.substr(0, 3), U"hi ");
    EXPECT_GE(drawn.size(), 5u) << "the emoji vanished without a mark";
    for (char32_t c : drawn) EXPECT_TRUE(face->HasGlyph(c)) << "an empty box for U+" << std::hex << int(c);

    // The field stops at a whole message and says so; a shorter text takes the note away.
    EXPECT_FALSE(view->chatLimit->activeInHierarchy());
    bob.Type(std::string(FriendPanelView::kLongestChatMessage + 20, 'a'));
    EXPECT_EQ(Utf8::Length(view->chatField->text()), size_t(FriendPanelView::kLongestChatMessage));
    EXPECT_EQ(view->chatField->textComponent->Layout(1).lines.size(), 1u)
        << "the typed line wraps out of sight";
    EXPECT_TRUE(view->chatLimit->activeInHierarchy()) << "the rest was cut without a word";
    EXPECT_EQ(view->chatLimit->GetComponent<Text>()->text, "A message holds at most 500 characters.");
    bob.Key(Keys::Backspace);
    EXPECT_FALSE(view->chatLimit->activeInHierarchy());
}

TEST_F(MenusInWindows, AConversationOpensOnItsNewestLineAndFollowsWhatArrives) {
    MenuWindow bob(server, folder / "bob");
    LogInAsLeader(bob, server, NewPlayer(bob, "Bob"));
    if (HasFatalFailure()) return;
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    auto newestInSight = [&] {
        GameObject* list = &view->chatScroll->content->gameObject();
        if (list->children().empty()) return false;
        const Rect seen = MenuWindow::SeenRect(list->children().back().get());
        const Rect whole = MenuWindow::ScreenRect(list->children().back().get());
        return seen.height > 0 && seen.height >= whole.height - 0.5f;
    };
    // More lines than the view holds come in while the chat is shut.
    for (int i = 0; i < 14; ++i)
        view->manager->ReceiveSyndicateMessage("Ann", 0, "line " + std::to_string(i));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("FriendPanelIcon")));
    ASSERT_TRUE(bob.ClickWhenReachable(GameObject::Find("SyndicateChatPanel")));
    ASSERT_TRUE(bob.Until([&] { return view->chatObj->transform().localScale.y >= 1; }));
    bob.engine.RunFrames(2);
    EXPECT_TRUE(newestInSight()) << "the conversation opens on its oldest lines";

    // One more arrives while the player reads: it is shown too.
    view->manager->ReceiveSyndicateMessage("Ann", 0, "one more");
    bob.engine.RunFrames(2);
    EXPECT_TRUE(newestInSight()) << "a new line arrives out of sight";
}

}  // namespace
}  // namespace kyx::test
