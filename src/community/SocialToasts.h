#pragma once
// The toasts of the social events: new friendships and friend requests, friends coming online
// (the friends panel toasts the private messages its chat view does not show).
#include "engine/core/Object.h"
#include "src/account/SocialListener.h"

namespace kyx {

class SocialToasts : public Component, public SocialListener {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void Notify(const std::string& shownText) override;
    void SetFriendOnline(const std::string& name, bool online) override;
};

}  // namespace kyx
