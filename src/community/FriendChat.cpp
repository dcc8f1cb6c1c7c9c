/*
 * Turns chat messages into the bubbles to display and keeps a bounded store for the syndicate.
 * Received and sent bubbles share lastMessageSender, so grouping depends on the order of the
 * calls.
 */
#include "src/community/FriendChat.h"

#include "engine/text/RichText.h"

namespace kyx {

std::string TrimmedMessage(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // For "  hi \n" first is 2 and the last kept index 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void FriendChat::DestroyAllChatPanels() {
    chatObjects.clear();
}

// Asking also records the sender, so call it exactly once per bubble.
bool FriendChat::StartsGroup(const std::string& sender) {
    bool first = sender != lastMessageSender;
    lastMessageSender = sender;
    return first;
}

void FriendChat::CreateReceivedPanel(const ChatMessage& message, bool isSyndicate, int avatar) {
    ChatBubble bubble{ChatBubble::Kind::received, message.sender, TrimmedMessage(message.message),
                      StartsGroup(message.sender), avatar};
    // In the syndicate's conversation the first bubble of a group names its sender.
    if (isSyndicate && bubble.firstOne)
        bubble.shown = "<b>" + RichText::Escape(message.sender) + ": </b>" + bubble.shown;
    chatObjects.push_back(std::move(bubble));
}

void FriendChat::CreateSendPanel(const ChatMessage& message, int avatar) {
    chatObjects.push_back({ChatBubble::Kind::sent, message.sender, TrimmedMessage(message.message),
                           StartsGroup(message.sender), avatar});
}

void FriendChat::CreateErrorPanel(const std::string& shown) {
    // Bypasses StartsGroup, so an error between two messages of one sender does not split their
    // group.
    chatObjects.push_back(
        {ChatBubble::Kind::error, {}, "<color=#FF4747FF>" + TrimmedMessage(shown) + "</color>", true, 0});
}

bool FriendChat::PushMessageToSyndicate(const ChatMessage& message) {
    // A full store refuses the new message and keeps the old ones.
    if (syndicate_.size() >= kSyndicateSlots) return false;
    syndicate_.push_back(message);
    return true;
}

}  // namespace kyx
