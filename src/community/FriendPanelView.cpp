/*
 * Builds the friends panel, chat, options popup, windows and challenge panels once, then keeps the
 * friend widgets in step with FriendListManager. Clicks call a manager instead of moving panels
 * themselves; Update notices a new revision() and Draw copies the manager's state onto the
 * widgets. DrawOpenings compares the wanted open states with the remembered flags, so an animation
 * starts at a change and not at each draw. Friend rows, requests and chat bubbles are thrown away
 * and rebuilt on each draw, so nothing may hold on to them. The challenge panels are built here
 * too, but then handed to FriendMatchInviteManager, and Draw leaves them alone.
 */
#include "src/community/FriendPanelView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ChatDropDownItem.h"
#include "src/community/ChatField.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendMatchInviteManager.h"
#include "src/services/EscapeCloses.h"
#include "src/services/KyxAlertManager.h"
#include "src/menus/KyXButton.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kPanel{0.1f, 0.11f, 0.16f, 0.97f};
const Color kRow{0.18f, 0.2f, 0.27f, 1};
const Color kOnline{0, 1, 0.3f, 1};
const Color kOffline{1, 0, 0, 1};
const Color kInMatch{0.478f, 0, 0.941f, 1};
const Color kBadge{0.85f, 0.2f, 0.2f, 1};

// A red badge with its count; hidden at 0.
Text* Badge(GameObject* parent, const std::string& name, const Placement& at) {
    // The caller gets the count text, not the red square. ShowBadge and the chat selector find the
    // square again as the text's parent, so the text has to stay its direct child.
    Image* back = UIFactory::CreateImage(parent, name, kBadge, at);
    Text* count = UIFactory::CreateText(&back->gameObject(), "Count", "", 14, {{0.5f, 0.5f}, {}, at.size});
    back->gameObject().SetActive(false);
    return count;
}

// Switches the whole badge through the text's parent. A null text is ignored, and a count of 0 or
// below hides the square.
void ShowBadge(Text* count, int n) {
    if (!count) return;
    count->gameObject().parent()->SetActive(n > 0);
    count->text = std::to_string(n);
}

// Each child is switched off before it is destroyed, so an old row cannot show beside the new ones
// even if its removal comes later. The loop walks the live child list, so Destroy must not take
// the child out of it during the walk.
void Clear(GameObject* list) {
    for (const auto& child : list->children()) {
        child->SetActive(false);
        GameObject::Destroy(child.get());
    }
}

// A window over a dark backdrop.
GameObject* Window(GameObject* root, const std::string& name, const std::string& titleKey, Vector2 size) {
    // The title is 40 narrower than the window, so a 520 wide window gets a 480 wide title. The
    // window starts hidden; Unfold is what opens it.
    Image* window =
        UIFactory::CreateImage(root, name, {0.14f, 0.15f, 0.21f, 0.99f}, {{0.5f, 0.5f}, {}, size});
    BindKey(UIFactory::CreateText(&window->gameObject(), "Title", "", 26,
                                  UIFactory::TopCentre(14, size.x - 40, 36)),
            titleKey, true);
    window->gameObject().SetActive(false);
    return &window->gameObject();
}

// A count of 3 gives the localized word followed by " (3)".
std::string SeparatorText(const char* key, int count) {
    return Localized(key) + " (" + std::to_string(count) + ")";
}

// The side panel is 380 wide and hangs by its right edge, so at x 400 its left edge is 20 beyond
// the canvas. A panel wider than 400 would leave a strip in sight.
constexpr float kPanelHiddenX = 400;  // right of the canvas's edge

// Slides a right-anchored element between x 0 (shown) and off the right edge; hidden at the end.
void Slide(GameObject* element, bool open) {
    // An earlier slide is stopped first: two would write x at once, and an unfinished close could
    // hide a panel that has just been reopened.
    RectTransform* rect = RectTransform::Of(element);
    Tweens::Kill(element);
    if (open) {
        element->SetActive(true);
    }
    // Starting from the present x lets a panel reopened halfway turn round where it is, without a
    // jump. It takes the full slide time even for the shorter way.
    const float from = rect->anchoredPosition.x;
    Tweens::Value(element, from, open ? 0.f : kPanelHiddenX, FriendPanelView::kSlideSeconds,
                  [rect](float x) { rect->anchoredPosition.x = x; })
        .SetEase(Ease::OutSine)
        .OnComplete([element, open] {
            if (!open) element->SetActive(false);
        });
}

// Scales an element open from nothing (or only its height) and shut again; hidden at the end.
void Unfold(GameObject* element, bool open, float seconds, bool heightOnly) {
    // Unlike Slide, opening resets the scale to nothing each time, so a popup reopened while it
    // was closing unfolds from the start. Closing goes on from the present scale.
    Tweens::Kill(element);
    Vector3& scale = element->transform().localScale;
    if (open) {
        element->SetActive(true);
        // With heightOnly the width is put at full scale at once and only y grows; otherwise x and
        // y grow together. Z stays at 1 in both.
        scale = heightOnly ? Vector3{1, 0, 1} : Vector3{0, 0, 1};
    }
    auto done = [element, open] {
        if (!open) element->SetActive(false);
    };
    const float to = open ? 1.f : 0.f;
    (heightOnly ? Tweens::ScaleY(element, to, seconds) : Tweens::Scale(element, {to, to, 1}, seconds))
        .SetEase(Ease::OutSine)
        .OnComplete(done);
}

// The scale stays wherever the stopped animation left it, which does no harm because Unfold sets
// it anew when opening.
void HideAtOnce(GameObject* element) {
    Tweens::Kill(element);
    element->SetActive(false);
}

}  // namespace

// Builds the widgets from back to front, since later siblings lie over earlier ones, and wires
// them to the manager. Nothing is filled in here: the first Update draws, because drawn_ starts at
// -1.
FriendListManager* FriendPanelView::Create() {
    if (FriendListManager::instance) return FriendListManager::instance;
    // The placements below are measured for 1280 by 720. The side panel, for one, hangs 90 below
    // the top and is 630 tall, so it ends exactly at the bottom edge.
    Canvas* canvas = UIFactory::CreateCanvas("FriendListManager", {1280, 720}, 200);
    GameObject* root = &canvas->gameObject();
    GameObject::DontDestroyOnLoad(root);
    auto* manager = root->AddComponent<FriendListManager>();
    auto* view = root->AddComponent<FriendPanelView>();
    view->manager = manager;
    // Escape closes what opened last: the options popup, a window, the chat, then the panel.
    auto escapeCloses = [root](std::function<bool()> open, std::function<void()> close) {
        // One component for each thing that can close. It asks the manager's live state through
        // isOpen instead of keeping a copy, so a panel closed by its button is known to be closed
        // here too.
        auto* escape = root->AddComponent<EscapeCloses>();
        escape->isOpen = std::move(open);
        escape->close = std::move(close);
    };
    escapeCloses([manager] { return manager->status == 1; }, [manager] { manager->ClosePanel(); });
    escapeCloses([manager] { return manager->chat.showingFriendPanel; },
                 [manager] { manager->ShowAndHideChat(); });
    escapeCloses([manager] { return manager->optionsShown; }, [manager] { manager->CloseFriendoptions(); });
    escapeCloses([manager] { return manager->inviteShown; }, [manager] { manager->CloseFriendInvite(); });
    escapeCloses([manager] { return manager->requestsShown; }, [manager] { manager->CloseFriendRequests(); });

    // ---- The side panel, right, under the menus' top bar.
    Image* side =
        UIFactory::CreateImage(root, "FriendSidePanel", kPanel, {{1, 1}, {0, -90}, {380, 630}, {1, 1}});
    GameObject* s = &side->gameObject();
    view->container = s;
    BindKey(UIFactory::CreateText(s, "Title", "", 26, {{0, 1}, {20, -12}, {200, 36}, {0, 1}}, Color::White(),
                                  TextAnchor::MiddleLeft),
            "loc_tit_friends", true);
    view->chatBadge = Badge(s, "ChatNotifications", {{0, 1}, {210, -18}, {28, 24}, {0, 1}});
    Button* close = KeyButton(s, "CloseFriendPanel", "loc_but_close", {{1, 1}, {-12, -12}, {100, 36}, {1, 1}},
                              UIFactory::kQuietText);
    close->onClick.AddListener([manager] { manager->ClosePanel(); });
    KeyButton(s, "AddFriendButton", "loc_but_friends_add", {{0, 1}, {16, -60}, {170, 40}, {0, 1}})
        ->onClick.AddListener([manager] { manager->OpenFriendInvite(); });
    Button* requests = KeyButton(s, "RequestsButton", "loc_but_friends_requests",
                                 {{1, 1}, {-16, -60}, {170, 40}, {1, 1}}, UIFactory::kQuietText);
    requests->onClick.AddListener([manager] { manager->OpenFriendRequests(); });
    view->requestBadge = Badge(&requests->gameObject(), "RequestNotifications", {{1, 1}, {8, 8}, {28, 24}});
    Button* syndicate = UIFactory::CreateButton(
        s, "SyndicateChatPanel", "", {{0.5f, 1}, {0, -110}, {348, 36}, {0.5f, 1}}, UIFactory::kQuietText);
    // The button's own label is created empty and the name gets a text of its own. Draw fills it
    // in, and shows the button only while the player has a syndicate with a non-zero id.
    view->syndicateName =
        UIFactory::CreatePlainText(&syndicate->gameObject(), "SyndicateName", 16,
                                   {{0.5f, 0.5f}, {}, {320, 30}}, Color::White(), TextAnchor::MiddleCenter);
    syndicate->onClick.AddListener([manager] { manager->OpenSyndicateChat(); });
    view->syndicateChatPanel = &syndicate->gameObject();
    view->friendScroll =
        UIFactory::CreateScrollView(s, "FriendList", {{0.5f, 1}, {0, -152}, {360, 466}, {0.5f, 1}});
    // Added after the panel's other widgets and stretched over the whole panel, so it covers the
    // list and the buttons while Draw keeps it shown for a guest account.
    Image* lock = UIFactory::CreateImage(s, "GuestLock", {0.05f, 0.05f, 0.08f, 0.95f}, {});
    RectTransform::Of(&lock->gameObject())->Stretch();
    view->guestLock = &lock->gameObject();
    BindKey(UIFactory::CreateText(view->guestLock, "GuestText", "", 20, {{0.5f, 0.5f}, {0, 40}, {320, 90}}),
            "loc_txt_friends_guestlock");
    KeyButton(view->guestLock, "RegisterGuestButton", "loc_but_friends_register",
              {{0.5f, 0.5f}, {0, -40}, {220, 44}})
        ->onClick.AddListener([manager] {
            manager->ClosePanel();
            KyxAlertManager::CreateRegisterGuestAlert();
        });
    // A guest can still close the panel: its close button stays above the lock.
    close->gameObject().SetSiblingIndex(static_cast<int>(s->children().size()) - 1);
    // The panel is parked off the edge as well as hidden, because Slide starts from the present x:
    // left at 0, the first opening would have no way to travel.
    s->SetActive(false);
    RectTransform::Of(s)->anchoredPosition.x = kPanelHiddenX;

    // ---- The chat view, left of the panel. The conversation's name is its selector: a press lists
    // the friends, each with its unread count, and a pick opens that friend's conversation.
    Image* chat = UIFactory::CreateImage(root, "ChatObj", kPanel, {{1, 1}, {-390, -90}, {430, 540}, {1, 1}});
    GameObject* c = &chat->gameObject();
    view->chatObj = c;
    view->chatSelector =
        UIFactory::CreateDropdown(c, "ChatFriendsDropDown", {}, {{0, 1}, {12, -10}, {292, 40}, {0, 1}});
    // The caption text has to be taken over before the selector's own pointer to it is cleared.
    // From then on only Draw writes it, from the open conversation's name.
    view->chatTitle = view->chatSelector->captionText;
    view->chatTitle->gameObject().name = "ChatFriendsDropDownText";
    view->chatSelector->captionText = nullptr;  // the title names the conversation, not the last pick
    // Runs for an item as the list shows it and adds what a plain dropdown item lacks: the unread
    // badge and a press that opens the conversation.
    view->chatSelector->onItemShown.AddListener([manager](GameObject& item, Text& label, int) {
        auto* entry = item.AddComponent<ChatDropDownItem>();
        entry->playerName = &label;
        entry->notificationTXT = Badge(&item, "Notifications", {{1, 0.5f}, {-8, 0}, {28, 24}, {1, 0.5f}});
        // This is the red square, the parent of the count, so hiding it hides the number too.
        entry->notificationObj = entry->notificationTXT->gameObject().parent();
        // The pick goes by a copy of the name, not by the item's index, so a friend list that
        // changes order while the selector is open cannot open the wrong conversation.
        item.GetComponent<Button>()->onClick.AddListener(
            [manager, name = label.text] { manager->ChooseConversation(name); });
    });
    KeyButton(c, "CloseChat", "loc_but_close", {{1, 1}, {-12, -12}, {100, 36}, {1, 1}}, UIFactory::kQuietText)
        ->onClick.AddListener([manager] { manager->ShowAndHideChat(); });
    view->chatScroll =
        UIFactory::CreateScrollView(c, "ChatScroll", {{0.5f, 1}, {0, -56}, {410, 390}, {0.5f, 1}});
    view->chatField =
        UIFactory::CreateInputField(c, "ChatMessageTxt", "", {{0, 0}, {10, 12}, {300, 44}, {0, 0}});
    // The same constant drives the note below, so the field's limit and the warning cannot drift
    // apart.
    view->chatField->characterLimit = kLongestChatMessage;
    BindKey(static_cast<Text*>(view->chatField->placeholder), "loc_txt_chat_placeholder");
    InputField* field = view->chatField;
    // The field takes no more than a message holds, and says so rather than drop the rest unseen.
    Text* limit = UIFactory::CreateText(c, "ChatLimit", "", 14, {{0, 0}, {12, 60}, {406, 24}, {0, 0}},
                                        {1, 0.55f, 0.45f, 1}, TextAnchor::MiddleLeft);
    BindKey(limit, "loc_txt_chat_limit");
    view->chatLimit = &limit->gameObject();
    view->chatLimit->SetActive(false);
    field->onValueChanged.AddListener([view](const std::string& typed) {
        // The comparison is >= because the field stops at the limit and a longer text would not
        // occur. Characters are counted, not bytes: 500 letters of two bytes each take 1000 bytes
        // and just reach it.
        view->chatLimit->SetActive(static_cast<int>(Utf8::Length(typed)) >= kLongestChatMessage);
    });
    auto* typing = field->gameObject().AddComponent<ChatField>();
    typing->chatPanel = RectTransform::Of(c);
    typing->viewportRect = view->chatScroll->viewport;
    typing->chatLayout = view->chatScroll->content;
    typing->chatScroll = view->chatScroll;
    typing->inputField = field;
    // A sent line leaves the field empty and ready for the next one.
    auto send = [manager, field, typing] {
        // A message the manager turns down stays in the field, so the player can change it or try
        // again. The button and the Enter key share this path.
        if (!manager->SendChatMessage(field->text())) return;
        field->SetText("");
        typing->FocusThisItem();
    };
    KeyButton(c, "SendChatMessage", "loc_but_friends_send", {{1, 0}, {-10, 12}, {100, 44}, {1, 0}})
        ->onClick.AddListener(send);
    typing->pressedEnter.AddListener(send);
    c->SetActive(false);

    // ---- The options popup of a row, beside the panel.
    Image* popup = UIFactory::CreateImage(root, "FriendOptions", {0.16f, 0.17f, 0.24f, 0.99f},
                                          {{1, 1}, {-390, -150}, {260, 372}, {1, 1}});
    GameObject* o = &popup->gameObject();
    view->options = o;
    view->optionsTitle =
        UIFactory::CreateText(o, "FriendOptionsTitle", "", 18, UIFactory::TopCentre(10, 240, 50));
    // Button name, text key and the manager's method, in the order shown. A new entry needs only a
    // row here and room in the popup's height.
    const struct {
        const char* name;
        const char* key;
        void (FriendListManager::*call)();
    } entries[] = {
        {"ChatButton", "loc_but_friends_chat", &FriendListManager::SendChatMessageOptionButton},
        {"FriendOptionsInvitePlayBtn", "loc_but_friends_challenge", &FriendListManager::InviteFriendToMatch},
        {"FriendOptionsProfileBtn", "loc_but_friends_profile", &FriendListManager::ViewProfile},
        {"ReportButton", "loc_but_friends_report", &FriendListManager::ReportUser},
        {"DeleteButton", "loc_but_friends_delete", &FriendListManager::DeleteFriend},
        {"CloseOptions", "loc_but_close", &FriendListManager::CloseFriendoptions}};
    // Six buttons, 40 tall and 50 apart, start at 66, 116 and so on to 316. The last ends at 356,
    // which leaves 16 of the popup's 372; one more entry needs the popup 50 taller.
    float y = 66;
    for (const auto& e : entries) {
        Button* b = KeyButton(o, e.name, e.key, UIFactory::TopCentre(y, 220, 40),
                              e.call == &FriendListManager::DeleteFriend ? Color{0.55f, 0.25f, 0.25f, 1}
                                                                         : UIFactory::kQuietText);
        // The method pointer is copied into the handler: the table is local to Create and is gone
        // by the time a click comes.
        b->onClick.AddListener([manager, call = e.call] { (manager->*call)(); });
        // These two are kept because Draw shows or hides them for the selected friend. The
        // positions are fixed, so a hidden one leaves its gap.
        if (e.call == &FriendListManager::InviteFriendToMatch) view->challengeButton = &b->gameObject();
        if (e.call == &FriendListManager::ViewProfile) view->profileButton = &b->gameObject();
        y += 50;
    }
    o->SetActive(false);

    // ---- The add-friend and requests windows over a backdrop.
    Image* backdrop =
        UIFactory::CreateImage(root, "BlackScreen", {0, 0, 0, 0.6f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    // Its place among the siblings matters: made after the panel, chat and popup, it dims them,
    // and made before the two windows, it stays behind them. Its 4000 by 4000 size reaches well
    // past the 1280 by 720 layout.
    view->blackScreen = &backdrop->gameObject();
    view->blackScreen->SetActive(false);
    GameObject* invite = Window(root, "FriendInvite", "loc_but_friends_add", {520, 220});
    view->friendInvite = invite;
    InputField* name =
        UIFactory::CreateInputField(invite, "AddFriendField", "", UIFactory::TopCentre(70, 440, 44));
    name->characterLimit = 64;
    BindKey(static_cast<Text*>(name->placeholder), "loc_txt_friends_addname");
    // The typed name stays until the server has taken the request: a refused one can be sent again.
    auto ask = [manager, name] { manager->AddFriend(name->text(), [name] { name->SetText(""); }); };
    KeyButton(invite, "SendFriendRequest", "loc_but_friends_send",
              {{0.5f, 0}, {-110, 20}, {200, 44}, {0.5f, 0}})
        ->onClick.AddListener(ask);
    // Enter does the same as the button. The submitted string is ignored because ask reads the
    // field itself.
    name->onSubmit.AddListener([ask](const std::string&) { ask(); });
    KeyButton(invite, "CloseFriendInvite", "loc_but_close", {{0.5f, 0}, {110, 20}, {200, 44}, {0.5f, 0}},
              UIFactory::kQuietText)
        ->onClick.AddListener([manager] { manager->CloseFriendInvite(); });
    GameObject* pending = Window(root, "FriendRequests", "loc_but_friends_requests", {520, 420});
    view->friendRequests = pending;
    view->requestScroll =
        UIFactory::CreateScrollView(pending, "RequestList", UIFactory::TopCentre(60, 480, 290));
    KeyButton(pending, "CloseFriendRequests", "loc_but_close", {{0.5f, 0}, {0, 16}, {200, 40}, {0.5f, 0}},
              UIFactory::kQuietText)
        ->onClick.AddListener([manager] { manager->CloseFriendRequests(); });
    // Built last, so a challenge lies over the backdrop and the two windows.
    BuildChallengePanels(root);
    return manager;
}

void FriendPanelView::BuildChallengePanels(GameObject* root) {
    RectTransform* holder = UIFactory::Stretched(root, "FriendInviteManager");
    // The holder covers nothing: only its panels take clicks.
    auto* invites = holder->gameObject().AddComponent<FriendMatchInviteManager>();
    GameObject* h = &holder->gameObject();
    // The three panels share this one place, 140 above the bottom edge, so two shown together
    // would cover each other.
    const Placement at{{0.5f, 0}, {0, 140}, {460, 150}, {0.5f, 0}};
    // Builds a hidden panel and returns its object, while the text comes back through the
    // reference, straight into the manager's field. The lambda captures locals by reference, so it
    // must not outlive this function.
    auto panel = [&](const std::string& name, Text*& text) {
        Image* back = UIFactory::CreateImage(h, name, {0.16f, 0.2f, 0.28f, 0.98f}, at);
        text = UIFactory::CreateText(&back->gameObject(), "Text", "", 20, UIFactory::TopCentre(14, 430, 56));
        back->gameObject().SetActive(false);
        return &back->gameObject();
    };
    invites->friendChallengeRequest = panel("FriendChallengeRequest", invites->opponentNameText);
    KeyButton(invites->friendChallengeRequest, "AcceptChallenge", "loc_but_friends_accept",
              {{0.5f, 0}, {-110, 16}, {200, 44}, {0.5f, 0}})
        ->onClick.AddListener([invites] { invites->AcceptFriendChallenge(); });
    KeyButton(invites->friendChallengeRequest, "DeclineChallenge", "loc_but_friends_decline",
              {{0.5f, 0}, {110, 16}, {200, 44}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1})
        ->onClick.AddListener([invites] { invites->DeclineFriendChallenge(); });
    invites->waitingResponse = panel("WaitingResponse", invites->waitingText);
    KeyButton(invites->waitingResponse, "CancelChallenge", "loc_but_challenge_cancel",
              {{0.5f, 0}, {0, 16}, {220, 44}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1})
        ->onClick.AddListener([invites] { invites->CancelFriendChallenge(); });
    invites->deckSelector = panel("FriendDeckSelector", invites->deckText);
    // Three buttons fit the 460 wide panel: measured from its centre they span -215 to -85, -75 to
    // 75 and 85 to 215, with gaps of 10 between them.
    KeyButton(invites->deckSelector, "NextDeck", "loc_but_challenge_nextdeck",
              {{0.5f, 0}, {-150, 16}, {130, 44}, {0.5f, 0}}, UIFactory::kQuietText)
        ->onClick.AddListener([invites] { invites->NextDeck(); });
    KeyButton(invites->deckSelector, "PlayFriendMatch", "loc_but_home_play",
              {{0.5f, 0}, {0, 16}, {150, 44}, {0.5f, 0}})
        ->onClick.AddListener([invites] { invites->ChooseDeck(); });
    // Leaving the deck choice cancels the challenge itself, by the same call as the waiting
    // panel's button.
    KeyButton(invites->deckSelector, "CancelDeckSelector", "loc_but_challenge_cancel",
              {{0.5f, 0}, {150, 16}, {130, 44}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1})
        ->onClick.AddListener([invites] { invites->CancelFriendChallenge(); });
}

void FriendPanelView::Update() {
    // Several changes between two frames cost one draw, since only the latest revision is
    // compared.
    if (manager && manager->revision() != drawn_) Draw();
    // A window still unfolding has no size to scroll in: the newest line is brought into sight
    // once it stands whole.
    if (newestDue_ && chatOpen_ && chatObj->transform().localScale.y >= 1) {
        // 0 is the bottom of the content. A closed chat keeps the flag set until it opens, and a
        // chat opened in this same Update waits too, because Unfold has just put its scale at 0.
        chatScroll->SetVerticalNormalizedPosition(0);
        newestDue_ = false;
    }
}

void FriendPanelView::Draw() {
    // Noted before drawing: should the manager change during the draw, its revision differs again
    // and the next Update redraws.
    drawn_ = manager->revision();
    PlayerData* hub = PlayerData::instance;
    // Goes first because it sets popupOpen_, which the popup's texts below depend on. Run later, a
    // popup would open with the previous friend's name.
    DrawOpenings();
    guestLock->SetActive(hub && hub->guestAccount);
    // The tests go from left to right, so a missing PlayerData or syndicate is not read through. A
    // syndicate object with id 0 counts as having none.
    const bool syndicate =
        hub && hub->localPlayer.currentSyndicate && hub->localPlayer.currentSyndicate->syn_id != 0;
    syndicateChatPanel->SetActive(syndicate);
    if (syndicate) syndicateName->text = hub->localPlayer.currentSyndicate->syn_name;
    ShowBadge(requestBadge, manager->list.RequestBadge());
    ShowBadge(chatBadge, manager->list.ChatBadge());

    // A popup that is closing is skipped, so it keeps its old title and buttons while it folds
    // away.
    if (popupOpen_) {
        // The name is the player's own text: shown as typed.
        optionsTitle->text =
            RichText::Escape(manager->selectedFriendPanel) + "\n" + Localized("loc_tit_settings_title");
        challengeButton->SetActive(manager->challengeShown);
        profileButton->SetActive(manager->profileShown);
    }
    chatTitle->text = manager->chat.conversation;
    std::vector<std::string> names, listed;
    for (const FriendRow& row : manager->list.rows()) names.push_back(row.name);
    for (const Dropdown::OptionData& option : chatSelector->options) listed.push_back(option.text);
    // The selector is refilled only when the names or their order differ. A new unread count
    // redraws the rows but leaves the options alone; two friends changing places refills them.
    if (names != listed) {
        chatSelector->ClearOptions();
        chatSelector->AddOptions(names);
    }
    DrawRows();
    DrawRequests();
    DrawBubbles();
}

void FriendPanelView::DrawOpenings() {
    const bool panel = manager->status != 0;
    // The assignment inside the call stores the new state and passes it on in one step. The same
    // form is used for the chat and the windows below.
    if (panel != panelOpen_) Slide(container, panelOpen_ = panel);
    // The popup and the chat also need the panel open, so closing the panel takes them along even
    // if the manager's own flags for them are still set.
    const bool popup = manager->optionsShown && panel;
    if (popup != popupOpen_) {
        popupOpen_ = popup;
        if (popup) {
            // Only the opening reads the pointer, so later draws leave the popup where it appeared
            // instead of letting it follow the mouse.
            Unfold(options, true, kPopupSeconds, true);
            PlacePopupAtPointer();
        } else if (manager->optionsClosedAtOnce || !panel) {
            // The fold is skipped when the manager asks for it or when the panel is leaving, since
            // the popup would otherwise hang alone beside the sliding panel.
            HideAtOnce(options);
        } else {
            Unfold(options, false, kPopupSeconds, true);
        }
    }
    const bool chat = manager->chat.showingFriendPanel && panel;
    if (chat != chatOpen_) Unfold(chatObj, chatOpen_ = chat, kWindowSeconds, false);
    // The two windows depend on their own flags only, not on the side panel.
    if (manager->inviteShown != inviteOpen_)
        Unfold(friendInvite, inviteOpen_ = manager->inviteShown, kWindowSeconds, false);
    if (manager->requestsShown != requestsOpen_)
        Unfold(friendRequests, requestsOpen_ = manager->requestsShown, kWindowSeconds, false);
    // Uses the flags just updated, so the backdrop goes as soon as the last window starts to
    // close, not after its 0.2 seconds. It stays when one window gives way to the other.
    blackScreen->SetActive(inviteOpen_ || requestsOpen_);
}

void FriendPanelView::PlacePopupAtPointer() {
    RectTransform* popup = RectTransform::Of(options);
    RectTransform* parent = popup->parentRect();
    // Without a parent or a canvas there is nothing to convert the pointer with, and the popup
    // keeps its last place.
    if (!parent || !parent->canvas()) return;
    const Vector2 pointer = Input::mousePosition();
    // The pointer goes from screen to canvas to the parent's own coordinates, since the position
    // set below is read in the parent's space.
    Vector2 local = parent->CanvasToLocal(parent->canvas()->ScreenToCanvas(pointer));
    Debug::Log("MousePosition = (" + std::to_string(pointer.x) + ", " + std::to_string(pointer.y) +
               ") || localpoint = (" + std::to_string(local.x) + ", " + std::to_string(local.y) + ")");
    // The popup hangs from the pointer: its top-right corner there, measured from the parent's pivot.
    popup->anchorMin = popup->anchorMax = parent->pivot;
    // With the pivot at the top, scaling the height makes the popup grow downwards from the
    // pointer.
    popup->pivot = {1, 1};
    // The lowest y the top edge may take. In a 720 tall parent pivoted at its centre the bottom is
    // -360, so the 372 tall popup needs at least 12: a pointer at -200 is raised to 12 and the
    // popup ends exactly at the edge.
    const float lowest = parent->rect().y + popup->size().y;
    local.y = std::max(local.y, lowest);
    popup->anchoredPosition = local;
}

void FriendPanelView::DrawRows() {
    GameObject* list = &friendScroll->content->gameObject();
    Clear(list);
    FriendListManager* m = manager;
    // The manager's arranged list already holds separators and friends in display order, so this
    // loop only turns entries into widgets.
    for (const FriendList::Entry& e : manager->list.arranged()) {
        if (e.kind != FriendList::Entry::Kind::row) {
            // A separator that is not the online one is drawn as the offline one.
            const bool online = e.kind == FriendList::Entry::Kind::onlineSeparator;
            Image* bar = UIFactory::CreateImage(list, online ? "SeparatorOnline" : "SeparatorOffline",
                                                UIFactory::kQuietText, {{0.5f, 1}, {}, {340, 26}});
            UIFactory::KeepHeight(&bar->gameObject(), 26);
            UIFactory::CreateText(
                &bar->gameObject(), "Text",
                SeparatorText(online ? "loc_txt_friends_statusonline" : "loc_txt_friends_statusoffline",
                              e.count),
                15, {{0.5f, 0.5f}, {}, {320, 24}}, UIFactory::kMutedText);
            continue;
        }
        // Separators have left the loop by now, so the entry is a row and its row pointer may be
        // read.
        const FriendRow& row = *e.row;
        Button* b = UIFactory::CreateButton(list, "FriendPanel", "", {{0.5f, 1}, {}, {340, 48}}, kRow);
        GameObject* o = &b->gameObject();
        UIFactory::KeepHeight(o, 48);
        // The button's empty label is hidden before the row's other texts exist; a search made
        // later could find one of those instead.
        if (Text* label = o->GetComponentInChildren<Text>()) label->gameObject().SetActive(false);
        Image* avatar =
            UIFactory::CreateImage(o, "PlayerAvatar", Color::White(), {{0, 0.5f}, {26, 0}, {38, 38}});
        if (PlayerData::instance) avatar->sprite = PlayerData::instance->GetAvatarSprite(row.avatar);
        Text* name = UIFactory::CreatePlainText(o, "PlayerName", 18, {{0, 0.5f}, {150, 8}, {200, 24}},
                                                Color::White(), TextAnchor::MiddleLeft);
        // A long name (a guest's) stays on its line above the status, smaller.
        name->enableWordWrapping = false;
        name->enableAutoSizing = true;
        name->fontSizeMin = 10;
        name->fontSizeMax = 18;
        name->SetPlainText(row.name);
        // Being in a match outranks being online, here and in the word below. The round icon looks
        // at isOnline alone, so an online friend in a match has a purple word and a green icon.
        const Color state = row.isInMatch ? kInMatch : row.isOnline ? kOnline : kOffline;
        Text* stateText =
            UIFactory::CreateText(o, "PlayerStateTxt",
                                  Localized(row.isInMatch  ? "loc_txt_friends_statusinmatch"
                                            : row.isOnline ? "loc_txt_friends_statusonline"
                                                           : "loc_txt_friends_statusoffline"),
                                  14, {{0, 0.5f}, {150, -12}, {200, 20}}, state, TextAnchor::MiddleLeft);
        (void)stateText;
        UIFactory::CreateImage(o, "OnlineIcon", row.isOnline ? kOnline : kOffline,
                               {{1, 0.5f}, {-50, 0}, {12, 12}});
        // The badge is made hidden and then set at once, so a friend with nothing unread shows
        // none. It is rebuilt with the row, so no pointer to it is kept.
        ShowBadge(Badge(o, "NotificationsObj", {{1, 0.5f}, {-22, 0}, {28, 24}}), row.notificationCount);
        // The handler holds its own copy of the name because the row it came from may be gone or
        // changed by the time of the click.
        b->onClick.AddListener([m, name = row.name] { m->OpenFriendOptions(name); });
    }
}

void FriendPanelView::DrawRequests() {
    GameObject* list = &requestScroll->content->gameObject();
    Clear(list);
    FriendListManager* m = manager;
    for (const std::string& name : manager->list.requests()) {
        Image* back = UIFactory::CreateImage(list, "FriendRequest", kRow, {{0.5f, 1}, {}, {460, 48}});
        GameObject* o = &back->gameObject();
        UIFactory::KeepHeight(o, 48);
        UIFactory::CreatePlainText(o, "FriendName", 18, {{0, 0.5f}, {110, 0}, {200, 30}}, Color::White(),
                                   TextAnchor::MiddleLeft)
            ->SetPlainText(name);
        // Both buttons are placed by their centres from the right edge: Accept covers 235 to 125
        // from it and Decline 117 to 7. In a 460 wide row Accept starts at 225, clear of the name,
        // which ends at 210.
        KeyButton(o, "AcceptRequest", "loc_but_friends_accept", {{1, 0.5f}, {-180, 0}, {110, 36}})
            ->onClick.AddListener([m, name] { m->RespondFriendRequest(true, name); });
        KeyButton(o, "DeclineRequest", "loc_but_friends_decline", {{1, 0.5f}, {-62, 0}, {110, 36}},
                  {0.55f, 0.25f, 0.25f, 1})
            ->onClick.AddListener([m, name] { m->RespondFriendRequest(false, name); });
    }
}

void FriendPanelView::DrawBubbles() {
    GameObject* list = &chatScroll->content->gameObject();
    Clear(list);
    for (const ChatBubble& bubble : manager->chat.chatObjects) {
        // The text is laid out at its width first: the bubble grows to hold every line.
        RectTransform* holder = UIFactory::CreateRect(list, "Bubble", {{0.5f, 1}, {}, {380, 36}});
        GameObject* h = &holder->gameObject();
        // Anything not sent, an error included, sits on the receiving side; an error differs by
        // its dark red colour and by having no avatar.
        const bool sent = bubble.kind == ChatBubble::Kind::sent;
        const Color back = bubble.kind == ChatBubble::Kind::error ? Color{0.25f, 0.1f, 0.1f, 1}
                           : sent                                 ? Color{0.2f, 0.35f, 0.55f, 1}
                                                                  : kRow;
        // The avatar at the sender's side, the bubble beside it.
        const float x = sent ? -20.f : 20.f;
        // Only a bubble marked firstOne gets an avatar. The others keep the same inset, so the
        // lines stay aligned: a received panel starts 60 from the holder's left edge and the
        // avatar ends at 33.
        if (bubble.firstOne && bubble.kind != ChatBubble::Kind::error) {
            Image* avatar = UIFactory::CreateImage(
                h, "Avatar", Color::White(), {{sent ? 1.f : 0.f, 1}, {sent ? -18.f : 18.f, -16}, {30, 30}});
            if (PlayerData::instance) avatar->sprite = PlayerData::instance->GetAvatarSprite(bubble.avatar);
        }
        Image* panel = UIFactory::CreateImage(h, sent ? "SentMessage" : "ReceivedMessage", back,
                                              {{0.5f, 0.5f}, {x, 0}, {300, 32}});
        // The shown text is markup-safe: player text arrives escaped.
        Text* text =
            UIFactory::CreateText(&panel->gameObject(), "Text", bubble.shown, 16,
                                  {{0.5f, 0.5f}, {}, {284, 28}}, Color::White(), TextAnchor::MiddleLeft);
        // A measured height of 57.2 rounds up to 58 and gives 72, with the panel at 68 and the
        // text at 64. A short line measuring 19 would give 33, so the minimum of 36 applies, and
        // panel and text keep the 32 and 28 they were made with.
        const float height = std::max(36.f, std::ceil(text->preferredHeight()) + 14);
        holder->sizeDelta.y = height;
        // The layout is told the final height, not the 36 the holder was created with, so that a
        // long message does not run into the next bubble.
        UIFactory::KeepHeight(h, height);
        RectTransform::Of(&panel->gameObject())->sizeDelta.y = height - 4;
        RectTransform::Of(&text->gameObject())->sizeDelta.y = height - 8;
    }
    // Update does the scrolling, as the chat may be closed or still unfolding now. This is set on
    // each draw, so any change in the manager brings an open chat back to its newest line.
    newestDue_ = true;
}

}  // namespace kyx
