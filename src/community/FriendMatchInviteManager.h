#pragma once
// The friend challenge's panels over the handshake that SocialLink keeps: the request panel of
// the challenged player, the waiting panel of the challenger (and of a player who has chosen a
// deck), and the deck choice once the challenge is accepted. Ended challenges say so in a dialog.
#include <string>

#include "engine/core/Object.h"
#include "src/account/SocialListener.h"

namespace kyx {

class GameObject;
class Text;

class FriendMatchInviteManager : public Component, public SocialListener {
  public:
    // The other player of the pending challenge; empty when none.
    std::string opponentName;
    GameObject* friendChallengeRequest = nullptr;
    Text* opponentNameText = nullptr;
    GameObject* waitingResponse = nullptr;
    Text* waitingText = nullptr;
    GameObject* deckSelector = nullptr;
    Text* deckText = nullptr;
    // The deck the deck choice offers (an index into the player's decks).
    int deckIndex = 0;

    void InviteFriendToChallenge(const std::string& name);
    void AcceptFriendChallenge();
    void DeclineFriendChallenge();
    void CancelFriendChallenge();
    // The deck choice: the next deck, and the chosen one.
    void NextDeck();
    void ChooseDeck();
    void HideAllPanels();

    // ---- SocialListener
    void ReceivedFriendChallenge(const std::string& challenger) override;
    void OpenDeckSelector() override;
    void FriendCantReceiveChallenges() override;
    void ChallengeWasDeclined() override;
    void ChallengeWasCanceled() override;
    void ShowFriendMatchWaiting() override;
    void CloseAllFriendPanels() override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void EndedByTheOtherSide(const char* logLine);
    void ShowDeck();
};

}  // namespace kyx
