#pragma once
// The friends side panel over every scene (its own canvas, kept across scenes): the list with its
// separators and rows, the requests and add-friend windows, the options popup and the chat view.
// It draws FriendListManager whenever the manager has changed, and sends the clicks to it.
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class Button;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Text;
class FriendListManager;

class FriendPanelView : public Component {
  public:
    // Builds the panel and its manager once; later calls give the first one's manager.
    static FriendListManager* Create();

    FriendListManager* manager = nullptr;
    GameObject* container = nullptr;  // the side panel
    GameObject* guestLock = nullptr;
    GameObject* syndicateChatPanel = nullptr;
    Text* syndicateName = nullptr;
    Text* requestBadge = nullptr;
    Text* chatBadge = nullptr;
    ScrollRect* friendScroll = nullptr;
    GameObject* options = nullptr;
    Text* optionsTitle = nullptr;
    GameObject* challengeButton = nullptr;
    GameObject* profileButton = nullptr;
    GameObject* blackScreen = nullptr;
    GameObject* friendInvite = nullptr;
    GameObject* friendRequests = nullptr;
    ScrollRect* requestScroll = nullptr;
    GameObject* chatObj = nullptr;
    Text* chatTitle = nullptr;
    ScrollRect* chatScroll = nullptr;
    InputField* chatField = nullptr;

    void Update() override;

  private:
    static void BuildChallengePanels(GameObject* root);
    void Draw();
    void DrawRows();
    void DrawRequests();
    void DrawBubbles();

    int drawn_ = -1;
};

}  // namespace kyx
