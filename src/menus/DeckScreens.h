#pragma once
// The layouts of the deck tiles, the deck chooser and the deck editor, beside their logic
// (DecksSection, DeckBuilder).
namespace kyx {
class DeckBuilder;
class DeckObj;
class GameObject;
// One deck tile (the collection's list and the chooser share it).
DeckObj* BuildDeckTile(GameObject* parent);
// The collection area's deck list: the tiles, new deck with its four faction buttons, edit, delete.
void BuildCollectionDecks(GameObject* collectionPanel);
// The deck chooser before a match: the tiles in rows, and back to where the menu was.
void BuildDeckChooser(GameObject* root);
// The deck editor, "DeckBuilder", over the whole screen: the collection list in the left four
// fifths, the deck's slots in the right fifth, the enlarged views and the carried card above them.
DeckBuilder* BuildDeckEditor(GameObject* root);
}  // namespace kyx
