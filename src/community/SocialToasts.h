#pragma once
// The toasts of the social events: new friendships and friend requests, friends coming online
// and private messages (no chat view shows them yet, so each one toasts).
#include "engine/core/Object.h"
#include "src/account/SocialListener.h"

namespace kyx {

class SocialToasts : public Component, public SocialListener {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void Notify(const std::string& shownText) override;
    void SetFriendOnline(const std::string& name, bool online) override;
    void ReceiveChatMessage(const std::string& sender, const std::string& shownMessage) override;
};

}  // namespace kyx
