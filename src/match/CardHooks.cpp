#include "src/match/CardHooks.h"

#include "engine/core/Object.h"
#include "src/match/CommunityCard.h"

// Without presentation a ghost is a bare object: the trail still runs, and tests can count it.
kyx::GameObject* CardHooks::LeaveBlinkClone(CommunityCard& card, kyx::Vector3 at, kyx::Vector3 angles) {
    kyx::GameObject* copy = kyx::GameObject::Create("BlinkClone " + card.cardID);
    copy->transform().SetPosition(at);
    copy->transform().localEulerAngles = angles;
    return copy;
}
