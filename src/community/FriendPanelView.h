#pragma once
// The friends side panel over every scene (its own canvas, kept across scenes): the list with its
// separators and rows, the requests and add-friend windows, the options popup and the chat view.
// It draws FriendListManager whenever the manager has changed, and sends the clicks to it. The
// panel slides in from the right edge, the popup opens at the pointer and unfolds downwards, the
// windows and the chat scale open, and each hides once its closing animation is over.
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class Button;
class Dropdown;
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
    Dropdown* chatSelector = nullptr;
    Text* chatTitle = nullptr;
    ScrollRect* chatScroll = nullptr;
    InputField* chatField = nullptr;
    GameObject* chatLimit = nullptr;  // the note shown once the field holds a whole message
    // Characters a chat message holds (the stand-in server refuses longer ones).
    static constexpr int kLongestChatMessage = 500;

    static constexpr float kSlideSeconds = 0.3f, kPopupSeconds = 0.1f, kWindowSeconds = 0.2f;

    void Update() override;

  private:
    // The popup's top-right corner at the pointer, kept above the canvas's bottom edge.
    void PlacePopupAtPointer();
    void DrawOpenings();
    static void BuildChallengePanels(GameObject* root);
    void Draw();
    void DrawRows();
    void DrawRequests();
    void DrawBubbles();

    int drawn_ = -1;
    bool newestDue_ = false;  // the conversation still to be scrolled to its newest line
    bool panelOpen_ = false, popupOpen_ = false, chatOpen_ = false, inviteOpen_ = false,
         requestsOpen_ = false;
};

}  // namespace kyx
