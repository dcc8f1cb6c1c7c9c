#pragma once
// The layout of the community cards section, beside its logic (CommunityCardsSection), and of a
// community card's details panel.
#include "engine/ui/UIFactory.h"

namespace kyx {
class GameObject;
// The community cards by colour in a scroll view placed at `at`, with the card detail panel over
// it; returns the scroll view's object.
GameObject* BuildCommunityCards(GameObject* parent, const UIFactory::Placement& at);
// A community card's details over a shade covering the parent's place (closed at first); a card
// is shown in it with CommCardDetails::BuildCardArt.
GameObject* BuildCommunityCardDetails(GameObject* parent);
}  // namespace kyx
