#pragma once
// The saved decks as tiles, in the collection area's deck list and in the deck chooser that opens
// before a match; the chooser validates the tapped deck with the backend before it queues.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/match/MatchTypes.h"

namespace kyx {

class Image;
class Text;
class Outline;
class RoundedButton;
class DecksSection;
class DeckSelector;
class AddDeckButton;

// The backend's answer on a deck before a match.
struct CardsValidatorData {
    int valid = 0;  // 1: the deck may be played
    std::vector<std::string> disabled_cards;

    // Nothing when the text is not such an object.
    static std::optional<CardsValidatorData> FromJson(std::string_view text);
};

class DeckObj : public Component {
  public:
    int deckNumber = 0;  // index into PlayerData::KyxDecks
    Text* text = nullptr;
    GameObject* notEnoughCardsAlert = nullptr;
    GameObject* selectedDeck = nullptr;
    Image* splashArtImage1 = nullptr;
    Image* splashArtImage2 = nullptr;
    float yRot = 90;
    int delay = 0, delayCounter = 0;  // fixed ticks
    bool apearing = false;
    bool enoughCards = false;
    bool collections = false;
    Factions faction = Factions::alphaguard;
    double lastSelectTime = -1;
    Text* factionText = nullptr;
    Image* factionIcon = nullptr;
    Outline* outline = nullptr;  // white while selected
    bool validating = false;     // its validation sequence runs

    void Start() override;
    void FixedUpdate() override;
    void UpdateDeck(const std::string& name, int deckIndex, Factions deckFaction, bool collection);
    void ApearAnimation(int tileDelay, int startDelay);
    void ButtonDown();
    void ShowAsSelected(bool selected);
    // Validates the cards with the backend, then queues for the room type.
    void CheckCardsAndJoinRoom(std::vector<std::string> cards, std::string roomType);
    static std::string CreateDisabledCardsReport(const CardsValidatorData& data);

  private:
    Sequence ValidateAndJoin(std::vector<std::string> cards, std::string roomType);
    DecksSection* Section();
};

class DecksSection : public Component {
  public:
    // Sub-panels, each faded in or out whole, and the top bar's title of each (the current one
    // marked); the faction cards' window, which a switch closes.
    std::vector<GameObject*> panels;
    std::vector<Text*> topBartexts;
    int state = 0;
    GameObject* cardCollection = nullptr;
    bool isCollection = true;
    std::function<DeckObj*(GameObject* parent)> deckObj;  // builds one tile
    GameObject* deckPivot = nullptr;
    RoundedButton* deleteDeckBtn = nullptr;
    RoundedButton* editDeckBtn = nullptr;
    GameObject* addDeckButton = nullptr;
    GameObject* backButton = nullptr;
    std::vector<AddDeckButton*> factionButtons;  // one per faction, shown by NewDeckButton
    std::vector<DeckObj*> decks;
    DeckObj* currentDeck = nullptr;
    // Opens the deck editor on a deck index (set by the scene where the editor exists).
    std::function<void(int)> openEditor;

    void OnEnable() override { LoadAllDecks(20); }
    void LoadAllDecks(int startDelay);
    void ChangeState(int newState);
    void TurnAllPanelsOff();
    void CleanDecks();
    void UnselectDecks();
    void SelectDeck(DeckObj* tile);
    void EditCurrentDeck();
    void OpenEditor(int deckIndex);
    void DeleteDeckButton();
    void DeleteDeckConfirm();
    void NewDeckButton();
    // A tile's validation runs or a room request waits for its room: a further tap would send a
    // second request.
    bool RequestUnderWay() const;

  private:
    Sequence AfterDeletion(int deckID);
};

// The chooser before a match: a panel holding a DecksSection that is not the collection's.
class DeckSelector : public Component {
  public:
    static inline DeckSelector* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void OpenDeckSelector();
    void CloseDeckSelector();
    void CancelDeckSelector();
};

}  // namespace kyx
