#pragma once
// The social side of the server link: presence and the friend list's status, friend requests
// and friendships, private and syndicate chat, the friend challenge up to the start of its match,
// the activity meter, avatar changes and the shop's purchases. One operation per outgoing event,
// one handler per incoming event; what they show goes to the registered SocialListeners.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/account/EventTable.h"

namespace kyx {

class NetworkManager;
class PlayerData;
class SocialListener;

// The in-game currencies, sent by name.
enum class Currency : int { DNA = 0, CREDIT = 1 };

class SocialLink : public Component {
  public:
    using Json = nlohmann::ordered_json;
    static inline SocialLink* instance = nullptr;

    // Adds the component to the link's object and takes over the link's social and shop events.
    static SocialLink& Install(NetworkManager& link);

    // The screens that show the events; a listener must unregister before it goes.
    void Listen(SocialListener* listener);
    void Unlisten(SocialListener* listener);

    // ---- Presence and the friend list
    // friendList: the friend user names joined by "/".
    void GetFriendsStatus(const std::string& friendList);
    // Tells the friends the local player's avatar.
    void SetFriendAvatar();
    void GetActivityMeter();
    void SendFriendRequest(const std::string& friendName);
    void AcceptFriend(const std::string& friendName);
    void DeleteFriend(const std::string& friendName);
    // The friend-list load: the rows are rebuilt, then the pending requests' asking players listed.
    void FriendListReloading();
    void FriendRequestsLoaded(const std::vector<std::string>& askers);
    // A text for the notification area, already localised (a failed load of the friend list or
    // of the requests).
    void Notify(const std::string& shownText);

    // ---- Chat
    void SendChatMessage(const std::string& friendName, const std::string& chatMessage);
    void JoinSyndicateChat(const std::string& syndicateName, int synId, const std::string& syndicateTag);
    void SendSyndicateMessage(const std::string& chatMessage);
    // The own syndicate's page into the local player's record and its chat joined; with announce,
    // a notification names the syndicate the player now belongs to.
    static Sequence LoadOwnSyndicate(int syndicateId, bool announce = false);

    // ---- Friend challenge: invited or challenged -> (accepting) -> accepted -> one ready -> both
    // ready -> match start. The challenged side reaches the deck choice only through the server's
    // "friend challenge accepted", like the challenger.
    enum class Challenge { none, invited, challenged, accepting, accepted };
    Challenge challenge() const { return challenge_; }
    // The other player of the challenge under way (empty when none).
    const std::string& challengePeer() const { return peer_; }
    void InviteFriendToMatch(const std::string& playerName);
    void AcceptFriendChallenge(const std::string& playerName);
    void DeclineFriendChallenge(const std::string& playerName);
    void CancelFriendChallenge(const std::string& playerName);
    // The deck list's play button in a friend match: the deck at deckIndex is chosen and sent.
    void ChooseFriendMatchDeck(int deckIndex);
    void SendInformationToFriend(const std::vector<std::string>& cards);

    // ---- Shop and pack opening
    void BuyItem(const std::string& code, Currency currency);
    // selectedCards: the newly owned card ids joined by ",".
    void UnlockCard(const std::string& selectedCards);
    void DuplicatedCard(int amount);

    // The link's social and shop events; true when the event is one of them.
    bool OnEvent(const std::string& event, const Json& args);
    // The social events this link handles, looked up by OnEvent; the server link registers each
    // with the socket.
    static const EventTable<SocialLink>& Table();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Emit(const std::string& event, const Json& args);
    template <class Call>
    void Tell(Call call);
    bool IsFriend(const std::string& name) const;
    void EndChallenge();
    // The connection the challenge lived on is gone.
    void ConnectionEnded();

    void OnGetAllFriendsStatus(const Json& args);
    void OnGetActivityMeter(const Json& args);
    void OnSetOtherPlayerStatus(const Json& args);
    void OnSetOtherPlayerAvatar(const Json& args);
    void OnNewFriendship(const Json& args);
    void OnOtherPlayerDeletedYou(const Json& args);
    void OnOtherPlayerAddeddYou(const Json& args);
    void OnReceiveChatMessage(const Json& args);
    void OnReceiveSyndicateMessage(const Json& args);
    void OnSyndicateChanged(const Json& args);
    void OnFriendChallengeRequest(const Json& args);
    void OnFriendCantReceiveChallenges(const Json& args);
    void OnFriendChallengeAccepted(const Json& args);
    void OnSetFriendReady(const Json& args);
    void OnStartFriendMatch(const Json& args);
    void OnDeclineFriendChallenge(const Json& args);
    void OnCancelFriendChallenge(const Json& args);
    void OnBuyAccepted(const Json& args);

    NetworkManager* link_ = nullptr;
    std::vector<SocialListener*> listeners_;
    Challenge challenge_ = Challenge::none;
    std::string peer_;
};

}  // namespace kyx
