#pragma once
// The layout of the community cards section, beside its logic (CommunityCardsSection).
#include "engine/ui/UIFactory.h"

namespace kyx {
class GameObject;
// The community cards by colour in a scroll view placed at `at`, with the card detail panel over
// it; returns the scroll view's object.
GameObject* BuildCommunityCards(GameObject* parent, const UIFactory::Placement& at);
}  // namespace kyx
