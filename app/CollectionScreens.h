#pragma once
namespace kyx {
class GameObject;
// The collection area of the main menu: a faction's cards by rarity and ownership, crafting and
// extracting from the raised card, and the community cards.
void BuildCollection(GameObject* collectionArea);
}  // namespace kyx
