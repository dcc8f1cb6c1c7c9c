#pragma once
// The chat view of the friends side panel, without its scene objects: the conversation it names
// (a friend or the syndicate), the bubbles on screen with their grouping, and the syndicate's
// stored messages. Texts are kept as shown: player text escaped, so it shows literally.
#include <string>
#include <vector>

#include "src/community/FriendList.h"

namespace kyx {

struct ChatBubble {
    enum class Kind { received, sent, error };
    Kind kind = Kind::received;
    std::string sender;
    std::string shown;     // the text the bubble shows (markup-safe)
    bool firstOne = true;  // starts a group: avatar shown, else the spacer
    int avatar = 0;
};

class FriendChat {
  public:
    static constexpr size_t kSyndicateSlots = 100;

    // The conversation shown: a friend's user name or the syndicate's name.
    std::string conversation;
    bool showingFriendPanel = false;
    std::vector<ChatBubble> chatObjects;
    std::string lastMessageSender;

    void DestroyAllChatPanels();
    // message.message is the shown text; private bubbles take the avatar from the friend's row.
    void CreateReceivedPanel(const ChatMessage& message, bool isSyndicate, int avatar);
    void CreateSendPanel(const ChatMessage& message, int avatar);
    void CreateErrorPanel(const std::string& shown);

    // Stored in the first free slot; false (not stored) when every slot is used.
    bool PushMessageToSyndicate(const ChatMessage& message);
    const std::vector<ChatMessage>& syndicateChatMessages() const { return syndicate_; }

  private:
    // A bubble starts a new group when its sender is not the last bubble's.
    bool StartsGroup(const std::string& sender);

    std::vector<ChatMessage> syndicate_;
};

// Leading and trailing white space removed, as a bubble shows a message.
std::string TrimmedMessage(const std::string& text);

}  // namespace kyx
