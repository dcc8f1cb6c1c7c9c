/*
 * Carries presence, friendship, chat, syndicate, challenge and shop traffic between the server
 * link and the SocialListeners. Outgoing calls build a JSON argument array and leave through Emit.
 * Incoming events arrive through the link's laterEvent hook, are looked up in Table, and reach a
 * handler that checks them, updates the PlayerData hub where needed and then tells the listeners.
 * A friend challenge is a state machine held in challenge_ and peer_, and events that do not fit
 * its state are dropped. Install has to come first, since without link_ nothing can be sent.
 */
#include "src/account/SocialLink.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/WebRequest.h"
#include "engine/core/Strings.h"
#include "engine/text/RichText.h"
#include "src/account/BackendRequests.h"
#include "src/account/LinkArgs.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialListener.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

using Json = nlohmann::ordered_json;

// Can be null when no hub exists, so the result is tested before use.
PlayerData* Hub() {
    return PlayerData::instance;
}

// {"friend", "localPlayer"}: the payload of the three friendship events.
Json FriendPair(const std::string& friendName) {
    Json data = Json::object();
    data["friend"] = friendName;
    // Without a hub the field is still sent, as an empty text.
    data["localPlayer"] = Hub() ? Hub()->localPlayer.playerName : std::string();
    return data;
}

// Names and messages from other players pass through here before they are shown, so that rich-text
// markup in them appears as plain text.
std::string Escaped(const std::string& text) {
    return RichText::Escape(text);
}

// The localised notification with its "*" replaced by the (escaped) name.
std::string NameNotification(std::string_view key, const std::string& name) {
    // Only the first "*" is replaced: "* is here" with the name Ana gives "Ana is here". A
    // translation without a "*" is shown unchanged, without the name.
    std::string text = Localized(key);
    if (size_t star = text.find('*'); star != std::string::npos) text.replace(star, 1, Escaped(name));
    return text;
}

}  // namespace

// Meant to run once per link: a second call finds the same component but wraps the hooks again,
// and listeners would then be told twice to close their panels.
SocialLink& SocialLink::Install(NetworkManager& link) {
    auto* social = link.gameObject().GetComponent<SocialLink>();
    if (!social) social = link.gameObject().AddComponent<SocialLink>();
    social->link_ = &link;
    // The previous hook is copied before it is replaced, and gets the events that the table does
    // not know. The two hooks below are chained in the same way.
    auto earlier = link.hooks.laterEvent;
    link.hooks.laterEvent = [social, earlier](const std::string& event, const Json& args) {
        if (social->OnEvent(event, args)) return;
        if (earlier)
            earlier(event, args);
        else
            Debug::Log("Event \"" + event + "\" for a later feature");
    };
    // A lost or closed connection ends a challenge with it: the server forgot it with the socket.
    auto closePanels = link.hooks.closeFriendPanels;
    // The challenge ends first, so listeners hear of the cancellation before they are told to
    // close the panels.
    link.hooks.closeFriendPanels = [social, closePanels] {
        social->ConnectionEnded();
        social->Tell([](SocialListener& l) { l.CloseAllFriendPanels(); });
        if (closePanels) closePanels();
    };
    auto reload = link.hooks.reloadFriendList;
    // A reload of the friend list also ends a challenge that is still open, before the earlier
    // hook runs.
    link.hooks.reloadFriendList = [social, reload] {
        social->ConnectionEnded();
        if (reload) reload();
    };
    return *social;
}

void SocialLink::ConnectionEnded() {
    // Both connection hooks come here; the second finds no challenge left, so the listeners hear
    // of the cancellation once.
    if (challenge_ == Challenge::none) return;
    // The state is reset before the listeners are told, so one that starts a new invitation in its
    // callback does not have it wiped afterwards.
    EndChallenge();
    Tell([](SocialListener& l) { l.ChallengeWasCanceled(); });
}

void SocialLink::Awake() {
    instance = this;
}

void SocialLink::OnDestroy() {
    // Clears the pointer only if it is still this component's, so a newer one that has taken over
    // stays registered.
    if (instance == this) instance = nullptr;
}

void SocialLink::Listen(SocialListener* listener) {
    // Null is ignored, and a listener that registers twice is still told once. The list holds
    // plain pointers without owning them, so a listener must call Unlisten before it is destroyed.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SocialLink::Unlisten(SocialListener* listener) {
    std::erase(listeners_, listener);
}

template <class Call>
void SocialLink::Tell(Call call) {
    // A listener may leave while it is told.
    std::vector<SocialListener*> now = listeners_;
    // The loop runs over the copy, so calls may change listeners_. The second lookup skips one
    // that has left: if A's callback removes B, B is still in the copy but is not called, as its
    // pointer may be dead. A listener that joins during the round is first told in the next one.
    for (SocialListener* listener : now)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

void SocialLink::Emit(const std::string& event, const Json& args) {
    // Without a connection manager the event is logged and lost, not queued; changes the caller
    // made to its own state remain.
    if (link_ && link_->manager)
        link_->manager->Emit(event, args);
    else
        Debug::LogError("No connection for \"" + event + "\"");
}

// An exact comparison of names, and false without a hub. The incoming handlers use it to drop
// events about players who are not in the friend list.
bool SocialLink::IsFriend(const std::string& name) const {
    PlayerData* hub = Hub();
    return hub && std::any_of(hub->friendList.begin(), hub->friendList.end(),
                              [&](const Friend& f) { return f.username == name; });
}

// ---------------------------------------------------------------- presence and friends

void SocialLink::GetFriendsStatus(const std::string& friendList) {
    Emit("get all friends status", Json::array({friendList}));
}

void SocialLink::SetFriendAvatar() {
    PlayerData* hub = Hub();
    if (!hub) return;
    Json data = Json::object();
    data["friends"] = FriendNames(*hub);
    data["avatar"] = hub->localPlayer.playerAvatar;
    Emit("set player avatar", Json::array({data}));
}

void SocialLink::GetActivityMeter() {
    Emit("get activity meter", Json::array());
}

void SocialLink::SendFriendRequest(const std::string& friendName) {
    Emit("send friend request", Json::array({FriendPair(friendName)}));
}

// The friend is entered without waiting for an answer and with avatar "0"; "set other player
// avatar" can replace it later. The IsFriend test avoids a second entry.
void SocialLink::AcceptFriend(const std::string& friendName) {
    Emit("accept friend", Json::array({FriendPair(friendName)}));
    // The friend's presence and chat are taken from now on.
    if (PlayerData* hub = Hub(); hub && !IsFriend(friendName)) hub->friendList.push_back({friendName, "0"});
}

void SocialLink::DeleteFriend(const std::string& friendName) {
    Emit("delete friend", Json::array({FriendPair(friendName)}));
    // Removed at once, so later presence or chat events from that player fail the IsFriend test
    // and are dropped.
    if (PlayerData* hub = Hub())
        std::erase_if(hub->friendList, [&](const Friend& f) { return f.username == friendName; });
}

void SocialLink::FriendListReloading() {
    Tell([](SocialListener& l) { l.DeleteAllFriendPanels(); });
}

void SocialLink::FriendRequestsLoaded(const std::vector<std::string>& askers) {
    // Blank names are skipped, so no panel without a name appears.
    for (const std::string& name : askers)
        if (!name.empty()) Tell([&](SocialListener& l) { l.AddFriendRequestPanel(name); });
}

// The text is passed on as given, so a caller that puts another player's name into it must escape
// it first, as NameNotification does.
void SocialLink::Notify(const std::string& shownText) {
    Tell([&](SocialListener& l) { l.Notify(shownText); });
}

void SocialLink::OnGetAllFriendsStatus(const Json& args) {
    PlayerData* hub = Hub();
    if (!hub) return;
    auto names = ArgText(args, 0);
    auto statuses = ArgText(args, 1);
    // Only logged, without a return: the missing text counts as an empty list, the loop does
    // nothing, and the flag at the end is still raised.
    if (!names || !statuses) Debug::LogError("\"get all friends status\" without names and statuses");
    std::vector<std::string> nameList = SplitList(names.value_or(""), '/');
    std::vector<std::string> statusList = SplitList(statuses.value_or(""), '/');
    // Stops at the shorter list: three names with two statuses give panels for at most the first
    // two.
    for (size_t i = 0; i < nameList.size() && i < statusList.size(); ++i) {
        const std::string& name = nameList[i];
        // The avatar is the friend's own, found by name: an answer out of step with the list
        // must not give one friend another's picture.
        auto entry = std::find_if(hub->friendList.begin(), hub->friendList.end(),
                                  [&](const Friend& f) { return f.username == name; });
        if (entry == hub->friendList.end()) {
            Debug::LogWarning("\"get all friends status\" names a player who is no friend; skipped");
            continue;
        }
        // The avatar is stored as text and wrapped as JSON so that IntOf can read it; an
        // unreadable one becomes 0.
        int avatar = IntOf(Json(entry->selected_avatar)).value_or(0);
        const std::string& status = statusList[i];
        // "InMatch" implies online, so the panel is added as online first and then marked as in a
        // match. A status not named here adds no panel.
        if (status == "Online" || status == "InMatch") {
            Tell([&](SocialListener& l) { l.AddFriendPanel(name, true, avatar); });
            if (status == "InMatch") Tell([&](SocialListener& l) { l.SetFriendMatchStatus(name, true); });
        } else if (status == "Offline") {
            Tell([&](SocialListener& l) { l.AddFriendPanel(name, false, avatar); });
        }
    }
    // The list itself has loaded; a bad presence answer only leaves the statuses out.
    hub->hasLoadedFriendList = true;
}

void SocialLink::OnGetActivityMeter(const Json& args) {
    auto level = args.is_array() && !args.empty() ? IntOf(args[0]) : std::nullopt;
    if (!level) {
        Debug::LogError("\"get activity meter\" without a level; dropped");
        return;
    }
    Tell([&](SocialListener& l) { l.SetActivityLevel(*level); });
}

void SocialLink::OnSetOtherPlayerStatus(const Json& args) {
    auto name = ArgText(args, 0);
    auto status = ArgText(args, 1);
    if (!name || !status || !IsFriend(*name)) {
        Debug::LogWarning("\"set other player status\" without a friend's name and status; dropped");
        return;
    }
    // "MatchEnded" takes back the match mark and says nothing about being online. An unknown
    // status is ignored without a log entry.
    if (*status == "InMatch")
        Tell([&](SocialListener& l) { l.SetFriendMatchStatus(*name, true); });
    else if (*status == "MatchEnded")
        Tell([&](SocialListener& l) { l.SetFriendMatchStatus(*name, false); });
    else if (*status == "Online" || *status == "Offline")
        Tell([&, online = *status == "Online"](SocialListener& l) { l.SetFriendOnline(*name, online); });
}

void SocialLink::OnSetOtherPlayerAvatar(const Json& args) {
    auto name = ArgText(args, 0);
    auto avatar = args.is_array() && args.size() > 1 ? IntOf(args[1]) : std::nullopt;
    PlayerData* hub = Hub();
    // The friend check comes last because it needs the name, and a negative avatar is refused
    // before it can be stored.
    if (!hub || !name || !avatar || *avatar < 0 || !IsFriend(*name)) {
        Debug::LogWarning("\"set other player avatar\" without a friend's name and avatar; dropped");
        return;
    }
    // The stored entry is updated along with the panel, since OnGetAllFriendsStatus takes the
    // avatar from it when panels are added again.
    for (Friend& f : hub->friendList)
        if (f.username == *name) f.selected_avatar = std::to_string(*avatar);
    Tell([&](SocialListener& l) { l.SetFriendAvatar(*name, *avatar); });
}

void SocialLink::OnNewFriendship(const Json& args) {
    auto name = ArgText(args, 0);
    PlayerData* hub = Hub();
    if (!hub || !name || name->empty()) {
        Debug::LogError("\"new friendship\" without a name; dropped");
        return;
    }
    Debug::Log("New Friendship");
    // Without a second argument, or with a text other than "true", the new friend counts as
    // offline and no notification is shown.
    bool online = ArgText(args, 1).value_or("") == "true";
    // The friend may be in the list already, because AcceptFriend enters the name when the request
    // is accepted here. The panel is added in both cases.
    if (!IsFriend(*name)) hub->friendList.push_back({*name, "0"});
    if (online) {
        std::string text = NameNotification("loc_not_notifyarea_isnowonline", *name);
        Tell([&](SocialListener& l) { l.Notify(text); });
    }
    Tell([&](SocialListener& l) { l.AddFriendPanel(*name, online, 0); });
}

void SocialLink::OnOtherPlayerDeletedYou(const Json& args) {
    auto name = ArgText(args, 0);
    PlayerData* hub = Hub();
    if (!hub || !name || !IsFriend(*name)) {
        Debug::LogWarning("\"other player deleted you\" without a friend's name; dropped");
        return;
    }
    std::erase_if(hub->friendList, [&](const Friend& f) { return f.username == *name; });
    Tell([&](SocialListener& l) { l.DeleteFriendPanel(*name); });
}

void SocialLink::OnOtherPlayerAddeddYou(const Json& args) {
    auto name = ArgText(args, 0);
    // The asker is normally no friend yet, so IsFriend is not required. The request changes only
    // what is shown; the friend list grows when it is accepted.
    if (!name || name->empty()) {
        Debug::LogError("\"other player added you\" without a name; dropped");
        return;
    }
    std::string text = Localized("loc_not_notifyarea_newfriendreq");
    Tell([&](SocialListener& l) { l.Notify(text); });
    Tell([&](SocialListener& l) { l.AddFriendRequestPanel(*name); });
}

// ---------------------------------------------------------------- chat

void SocialLink::SendChatMessage(const std::string& friendName, const std::string& chatMessage) {
    Json data = Json::object();
    data["friend"] = friendName;
    // Sent as typed; the escaping is done on arrival, in OnReceiveChatMessage.
    data["message"] = chatMessage;
    Emit("send chat message", Json::array({data}));
}

void SocialLink::JoinSyndicateChat(const std::string& syndicateName, int synId,
                                   const std::string& syndicateTag) {
    Json data = Json::object();
    data["SyndicateName"] = syndicateName;
    data["SyndicateID"] = synId;
    data["SyndicateTag"] = syndicateTag;
    Emit("join syndicate chat", Json::array({data}));
}

void SocialLink::SendSyndicateMessage(const std::string& chatMessage) {
    Json data = Json::object();
    // The payload names no syndicate, unlike the one in JoinSyndicateChat.
    data["message"] = chatMessage;
    Emit("send syndicate message", Json::array({data}));
    Debug::Log("Send syndicate Message");
}

void SocialLink::OnReceiveChatMessage(const Json& args) {
    auto sender = ArgText(args, 0);
    auto message = ArgText(args, 1);
    if (!sender || !message || !IsFriend(*sender)) {
        Debug::LogWarning("\"receive chat message\" not from a friend; dropped");
        return;
    }
    Debug::Log("Receive Chat Message");
    std::string shown = Escaped(*message);
    Tell([&](SocialListener& l) { l.ReceiveChatMessage(*sender, shown); });
}

void SocialLink::OnReceiveSyndicateMessage(const Json& args) {
    PlayerData* hub = Hub();
    auto sender = ArgText(args, 0);
    auto avatar = args.is_array() && args.size() > 1 ? IntOf(args[1]) : std::nullopt;
    auto message = ArgText(args, 2);
    // A record with syn_id 0 counts as having no syndicate, because OnSyndicateChanged leaves such
    // a record behind when the player is removed.
    if (!hub || !sender || !avatar || !message || !hub->localPlayer.currentSyndicate ||
        hub->localPlayer.currentSyndicate->syn_id == 0) {
        Debug::LogWarning(
            "\"receive syndicate message\" without a syndicate, sender, avatar and text; dropped");
        return;
    }
    for (size_t i = 0; i < args.size(); ++i)
        Debug::Log("Args[" + std::to_string(i) + "] " + TextOf(args[i]).value_or(""));
    std::string shown = Escaped(*message);
    Tell([&](SocialListener& l) { l.ReceiveSyndicateMessage(*sender, *avatar, shown); });
}

void SocialLink::OnSyndicateChanged(const Json& args) {
    PlayerData* hub = Hub();
    auto id = args.is_array() && !args.empty() ? IntOf(args[0]) : std::nullopt;
    if (!hub || !id || *id < 0) {
        Debug::LogWarning("\"syndicate changed\" without a syndicate id; dropped");
        return;
    }
    std::optional<SyndicateInfo>& own = hub->localPlayer.currentSyndicate;
    // No record and a record with id 0 mean the same here, so an event with id 0 for a player
    // without a syndicate is no change.
    const int before = own ? own->syn_id : 0;
    Debug::Log("Syndicate changed: " + std::to_string(before) + " -> " + std::to_string(*id));
    // From 0 to 7 a blank record with id 7 is set and its page requested; from 7 to 0 the blank
    // record stays and the removal is announced. With the same id nothing is reloaded.
    if (*id != before) {
        // A fresh record keeps the old syndicate's name and tag from standing under the new id
        // while the page is loading.
        own = SyndicateInfo{};
        own->syn_id = *id;
        if (*id != 0)
            StartSequence(LoadOwnSyndicate(*id, true));
        else
            Notify(Localized("loc_txt_syndicate_removed"));
    }
    // Told at once, also when the id is unchanged. After a join the page has yet to arrive, so the
    // record may hold little more than the id.
    Tell([](SocialListener& l) { l.SyndicateChanged(); });
}

Sequence SocialLink::LoadOwnSyndicate(int syndicateId, bool announce) {
    auto request = WebRequest::Get(BackendRequests::Url("syndicates/get_all/", std::to_string(syndicateId)));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Syndicate")) co_return;
    std::string refused;
    auto page = ParseOutsideJson(request->text(), refused);
    // The order matters: a step indexes only what the one before it has shown to be an object or a
    // non-empty array.
    if (!page.is_object() || !page.contains("syndicate") || !page["syndicate"].is_array() ||
        page["syndicate"].empty() || !page["syndicate"][0].is_object()) {
        Debug::LogError("The syndicate answer is not a syndicate page");
        co_return;
    }
    // Looked up after the wait, since the hub and its record may have changed or gone meanwhile.
    PlayerData* hub = Hub();
    // The player left or moved on while the page came.
    if (!hub || !hub->localPlayer.currentSyndicate ||
        hub->localPlayer.currentSyndicate->syn_id != syndicateId)
        co_return;
    // The checks above prove only that the record is an object; a field of the wrong type makes
    // the conversion throw, and that must not leave the sequence.
    try {
        hub->localPlayer.currentSyndicate->LoadFromSyndicatePage(page["syndicate"][0].get<SyndicateInfo>());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The syndicate record is malformed: ") + e.what());
        co_return;
    }
    const SyndicateInfo& syndicate = *hub->localPlayer.currentSyndicate;
    // The component may have gone during the wait; the hub's record is up to date by then, but
    // nobody is left to join the chat.
    if (!instance) co_return;
    // The chat is joined only here because the event needs the name and tag, which come with the
    // page.
    instance->JoinSyndicateChat(syndicate.syn_name, syndicate.syn_id, syndicate.syn_tag);
    if (announce) instance->Notify(NameNotification("loc_txt_syndicate_joined", syndicate.syn_name));
}

// ---------------------------------------------------------------- friend challenge

void SocialLink::EndChallenge() {
    // Both ready flags are lowered too, since one left over from this challenge could start the
    // next match before a deck is chosen. isHost keeps its value.
    challenge_ = Challenge::none;
    peer_.clear();
    if (PlayerData* hub = Hub()) {
        hub->localPlayer.isReady = false;
        hub->oponentPlayer.isReady = false;
    }
}

void SocialLink::InviteFriendToMatch(const std::string& playerName) {
    PlayerData* hub = Hub();
    if (!hub) return;
    // Only a challenge being accepted or already accepted blocks a new invitation. An unanswered
    // one, sent or received, is replaced, and peer_ then names the new player.
    if (challenge_ == Challenge::accepting || challenge_ == Challenge::accepted) {
        Debug::LogWarning("InviteFriendToMatch: a challenge is under way already");
        return;
    }
    // The inviting side is the host, the accepting side is not. A tutorialNumber of -1 means that
    // no lesson is being played.
    hub->isHost = true;
    hub->tutorialNumber = -1;
    // State and peer are set before sending, so the answer finds the invitation it belongs to.
    challenge_ = Challenge::invited;
    peer_ = playerName;
    Emit("send friend challenge request", Json::array({playerName}));
}

void SocialLink::AcceptFriendChallenge(const std::string& playerName) {
    PlayerData* hub = Hub();
    // The name is compared as well, because a newer challenge may have replaced the one whose
    // panel the player answers.
    if (!hub || challenge_ != Challenge::challenged || peer_ != playerName) {
        Debug::LogWarning("AcceptFriendChallenge: no challenge of that player");
        return;
    }
    // Leaves the matchmaking queue first, so that a queued match does not start alongside the
    // friend match.
    if (link_) link_->CancelMatchMaking();
    hub->isHost = false;
    hub->tutorialNumber = -1;
    // Not yet accepted: the deck chooser opens when the server confirms with "friend challenge
    // accepted".
    challenge_ = Challenge::accepting;
    Emit("accept friend challenge", Json::array({playerName}));
}

void SocialLink::DeclineFriendChallenge(const std::string& playerName) {
    // Any running state will do, as long as the player is the current peer. The listeners are not
    // told, since the request comes from this side.
    if (challenge_ == Challenge::none || peer_ != playerName) {
        Debug::LogWarning("DeclineFriendChallenge: no challenge of that player");
        return;
    }
    EndChallenge();
    Emit("decline friend challenge", Json::array({playerName}));
}

void SocialLink::CancelFriendChallenge(const std::string& playerName) {
    if (challenge_ == Challenge::none || peer_ != playerName) {
        Debug::LogWarning("CancelFriendChallenge: no challenge with that player");
        return;
    }
    // Reset without waiting for the server, so a late event of this challenge finds none under way
    // and is dropped.
    EndChallenge();
    Emit("cancel friend challenge", Json::array({playerName}));
}

void SocialLink::ChooseFriendMatchDeck(int deckIndex) {
    PlayerData* hub = Hub();
    // Decks are chosen only after the server's confirmation; before that the friend would drop the
    // data, as OnSetFriendReady asks for the same state.
    if (!hub || challenge_ != Challenge::accepted) {
        Debug::LogWarning("ChooseFriendMatchDeck: no accepted challenge");
        return;
    }
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // number.
    if (deckIndex < 0 || static_cast<size_t>(deckIndex) >= hub->KyxDecks.size()) {
        Debug::LogError("ChooseFriendMatchDeck: no deck at index " + std::to_string(deckIndex));
        return;
    }
    const std::vector<std::string>& cards = hub->KyxDecks[static_cast<size_t>(deckIndex)].factionCardsID;
    // An empty result means that no card was refused. An empty deck gives the same result, hence
    // the separate test for it.
    std::string refused = hub->FirstCardNotForPlayers(cards);
    if (cards.empty() || !refused.empty()) {
        Debug::LogError("ChooseFriendMatchDeck: deck refused" +
                        (refused.empty() ? std::string(", it has no cards") : ", it holds " + refused));
        return;
    }
    // Has to run before the lines below, which read localPlayer.cards and selectedDeck.
    hub->selectDeck(deckIndex);
    hub->currentMatch.type = TypeOfMatch::friendMatch;
    // The skins equipped now, whatever the player equipped since the last queue's chooser.
    hub->localPlayer.communitySkins = hub->EquippedCommunitySkins();
    SendInformationToFriend(hub->localPlayer.cards);
    hub->currentMatch.currentFaction = hub->selectedDeck.factions;
    // This flag decides who starts the match. If the friend's data comes later, OnSetFriendReady
    // sees it raised and sends the start; if the data came earlier, it was still down, and the
    // start is left to the friend.
    hub->localPlayer.isReady = true;
    Tell([](SocialListener& l) { l.ShowFriendMatchWaiting(); });
}

void SocialLink::SendInformationToFriend(const std::vector<std::string>& cards) {
    PlayerData* hub = Hub();
    if (!hub) return;
    const KyxPlayer& p = hub->localPlayer;
    Json data = Json::object();
    data["name"] = p.playerName;
    data["avatar"] = std::to_string(p.playerAvatar);
    data["mmr"] = p.mmr;
    // Lists travel as one text: "c1" and "c2" become "c1/c2", which OnSetFriendReady splits again
    // on the other side, so an id must not contain "/".
    data["cards"] = JoinList(cards, '/');
    // Derived from the cards being sent, not from the selected deck, so faction and cards agree.
    data["faction"] = std::string(FactionWireText(FactionOfFirstCard(cards)));
    // A card without a skin leaves an empty place: no skin followed by "s2" gives "/s2", so the
    // positions still follow the catalogue.
    data["communitySkins"] = JoinList(p.communitySkins, '/');
    Emit("send information to friend", Json::array({data}));
    Debug::Log("LE ACABO DE ENVIAR LAS CARTAS A MI OPONENTE");
}

void SocialLink::OnFriendChallengeRequest(const Json& args) {
    auto name = ArgText(args, 0);
    if (!name || !IsFriend(*name)) {
        Debug::LogWarning("\"friend challenge request\" not from a friend; dropped");
        return;
    }
    // Accepted only with no challenge or with one not yet answered; in the second case the newer
    // challenger takes the place of the older.
    if (challenge_ == Challenge::invited || challenge_ == Challenge::accepting ||
        challenge_ == Challenge::accepted) {
        Debug::LogWarning("\"friend challenge request\" while a challenge is under way; dropped");
        return;
    }
    Debug::Log("Entro aca -1: " + *name);
    challenge_ = Challenge::challenged;
    peer_ = *name;
    Tell([&](SocialListener& l) { l.ReceivedFriendChallenge(*name); });
}

void SocialLink::OnFriendCantReceiveChallenges(const Json&) {
    // Once the friend has accepted, the invitation is over and this event no longer fits.
    if (challenge_ != Challenge::invited) {
        Debug::LogWarning("\"friend cant receive challenges\" without an invitation; dropped");
        return;
    }
    EndChallenge();
    // InviteFriendToMatch had made this player the host; that is taken back along with the
    // invitation.
    if (PlayerData* hub = Hub()) hub->isHost = false;
    Tell([](SocialListener& l) { l.FriendCantReceiveChallenges(); });
}

void SocialLink::OnFriendChallengeAccepted(const Json&) {
    // The event fits both sides: the inviter waits in invited, the accepter in accepting, and both
    // move on to choose a deck.
    if (challenge_ != Challenge::invited && challenge_ != Challenge::accepting) {
        Debug::LogWarning("\"friend challenge accepted\" without an invitation or an acceptance; dropped");
        return;
    }
    Debug::Log("Entro aca 1");
    challenge_ = Challenge::accepted;
    Tell([](SocialListener& l) { l.OpenDeckSelector(); });
}

void SocialLink::OnSetFriendReady(const Json& args) {
    PlayerData* hub = Hub();
    const Json* data = args.is_array() && !args.empty() && args[0].is_object() ? &args[0] : nullptr;
    // This lambda and the next dereference data without a test, so they may be called only after
    // the check for null below.
    auto text = [&](const char* key) {
        auto it = data->find(key);
        return it != data->end() ? TextOf(*it) : std::nullopt;
    };
    auto number = [&](const char* key) {
        auto it = data->find(key);
        return it != data->end() ? IntOf(*it) : std::nullopt;
    };
    // Only the friend of the accepted challenge may name itself here.
    if (!hub || !data || challenge_ != Challenge::accepted || text("name") != peer_) {
        Debug::LogWarning("\"set friend ready\" not from the friend of an accepted challenge; dropped");
        return;
    }
    auto avatar = number("avatar"), mmr = number("mmr"), level = number("level");
    auto cards = text("cards"), skins = text("communitySkins");
    // An empty skins text is allowed, an empty cards text is not. All fields are checked before
    // the hub changes, so a bad event leaves the opponent as it was.
    if (!avatar || !mmr || !level || !cards || !skins || cards->empty()) {
        Debug::LogError("\"set friend ready\" with missing or unreadable fields; dropped");
        return;
    }
    Debug::Log("On Set Friend Ready");
    // Built fresh and moved in whole, so nothing of an earlier opponent remains in fields not set
    // here.
    KyxPlayer opponent;
    opponent.playerName = peer_;
    opponent.playerAvatar = *avatar;
    opponent.mmr = *mmr;
    opponent.level = *level;
    opponent.cards = SplitList(*cards, '/');
    opponent.communitySkins = SplitList(*skins, '/');
    opponent.isReady = true;
    hub->oponentPlayer = std::move(opponent);
    // The player who chose first starts it, on the other's data; the second never does.
    if (hub->localPlayer.isReady) Emit("start friend match", Json::array());
}

void SocialLink::OnStartFriendMatch(const Json&) {
    PlayerData* hub = Hub();
    // Both flags are required because the match start needs this player's deck as well as the
    // friend's data.
    if (!hub || challenge_ != Challenge::accepted || !hub->localPlayer.isReady ||
        !hub->oponentPlayer.isReady) {
        Debug::LogWarning("\"start friend match\" before both players are ready; dropped");
        return;
    }
    // Comes after the test above, since it lowers the ready flags, and before the match start, so
    // that a late cancel or a lost connection finds no challenge to end.
    EndChallenge();
    Tell([](SocialListener& l) { l.CloseAllFriendPanels(); });
    if (Matchmaking::instance)
        Matchmaking::instance->StartMatch();
    else
        Debug::LogError("\"start friend match\" without the match start");
}

void SocialLink::OnDeclineFriendChallenge(const Json&) {
    // Fits every running state: the event's arguments are not read, so the sender is not compared
    // with peer_.
    if (challenge_ == Challenge::none) {
        Debug::LogWarning("\"decline friend challenge\" without a challenge; dropped");
        return;
    }
    EndChallenge();
    Tell([](SocialListener& l) { l.ChallengeWasDeclined(); });
}

// Differs from a decline only in what the listeners are told.
void SocialLink::OnCancelFriendChallenge(const Json&) {
    if (challenge_ == Challenge::none) {
        Debug::LogWarning("\"cancel friend challenge\" without a challenge; dropped");
        return;
    }
    EndChallenge();
    Tell([](SocialListener& l) { l.ChallengeWasCanceled(); });
}

// ---------------------------------------------------------------- shop

void SocialLink::BuyItem(const std::string& code, Currency currency) {
    Json data = Json::object();
    data["code"] = code;
    // A currency other than DNA is sent as "CREDIT". The balance is not changed here; it is
    // adopted with "buy accepted".
    data["type"] = currency == Currency::DNA ? "DNA" : "CREDIT";
    Emit("buy item", Json::array({data}));
}

void SocialLink::UnlockCard(const std::string& selectedCards) {
    Emit("unlock cards", Json::array({selectedCards}));
}

void SocialLink::DuplicatedCard(int amount) {
    Emit("duplicated card", Json::array({amount}));
}

void SocialLink::OnBuyAccepted(const Json& args) {
    Debug::Log("Buy accepted!");
    // The counts after the purchase are the server's, also when the acceptance comes late.
    PlayerData* hub = PlayerData::instance;
    // The record is read only if there is a hub and a first argument. When it is missing or
    // incomplete the purchase still counts as accepted, and false tells the listeners that the
    // counts were not refreshed.
    const bool balanceGiven = hub && args.is_array() && !args.empty() && hub->AdoptServerBalance(args[0]);
    Tell([balanceGiven](SocialListener& l) { l.BuyAccepted(balanceGiven); });
}

// ---------------------------------------------------------------- events

const EventTable<SocialLink>& SocialLink::Table() {
    // Built on the first call and shared afterwards. The keys must match the server's event names
    // letter for letter, including their blanks.
    static const EventTable<SocialLink> table = {
        {"buy accepted", &SocialLink::OnBuyAccepted},
        {"friend challenge request", &SocialLink::OnFriendChallengeRequest},
        {"friend cant receive challenges", &SocialLink::OnFriendCantReceiveChallenges},
        {"friend challenge accepted", &SocialLink::OnFriendChallengeAccepted},
        {"set friend ready", &SocialLink::OnSetFriendReady},
        {"start friend match", &SocialLink::OnStartFriendMatch},
        {"decline friend challenge", &SocialLink::OnDeclineFriendChallenge},
        {"cancel friend challenge", &SocialLink::OnCancelFriendChallenge},
        {"get all friends status", &SocialLink::OnGetAllFriendsStatus},
        {"get activity meter", &SocialLink::OnGetActivityMeter},
        {"set other player status", &SocialLink::OnSetOtherPlayerStatus},
        {"set other player avatar", &SocialLink::OnSetOtherPlayerAvatar},
        {"new friendship", &SocialLink::OnNewFriendship},
        {"other player deleted you", &SocialLink::OnOtherPlayerDeletedYou},
        {"other player added you", &SocialLink::OnOtherPlayerAddeddYou},
        {"receive chat message", &SocialLink::OnReceiveChatMessage},
        {"receive syndicate message", &SocialLink::OnReceiveSyndicateMessage},
        {"syndicate changed", &SocialLink::OnSyndicateChanged},
    };
    return table;
}

bool SocialLink::OnEvent(const std::string& event, const Json& args) {
    // The result steers the hook set in Install: true ends the event there, false hands it to the
    // earlier hook or the log.
    return Dispatch(Table(), *this, event, args);
}

}  // namespace kyx
