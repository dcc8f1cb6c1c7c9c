#pragma once
// The layout of the main menu's collection area, beside its logic (DeckCollection).
namespace kyx {
class DeckCollection;
class GameObject;
// The collection area of the main menu: a faction's cards by rarity and ownership, crafting and
// extracting from the raised card, and the community cards. The scene gives the collection its toast.
DeckCollection* BuildCollection(GameObject* collectionArea);
}  // namespace kyx
