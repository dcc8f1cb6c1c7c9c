#pragma once
// The community cards by colour, each tile with the art and name of the skin the player has
// equipped and, for a card of several skins, how many of them the player owns; a tile opens the
// card's detail panel, which lists its skins: the player views any, buys a locked "RARE" or
// "EPIC" one with credits and equips an owned one. The server is told of each purchase and equip
// and decides; the catalogue's flags change only after its answer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/match/CommunityCardValues.h"

namespace kyx {

class CanvasGroup;
class CommCardDetails;
class Image;
class LocalizedText;
class Text;
class WebRequest;

// One row of the colour table.
struct CommunityColour {
    std::string_view titleKey, typeKey;
    Color code;
};
// The colour's row; nothing outside blue to purple.
const CommunityColour* CommunityColourOf(CardColors color);
// The card a skin code belongs to: its first three "-"-separated parts.
std::string CardIdOfSkin(std::string_view skinCode);
// Credits a skin type costs; 0 when it is not for sale.
int SkinPrice(std::string_view type);
// The skin's lore in the player's language: by its whole code, else by its card.
std::string CardLore(const CommunityCardSkin& skin);

class CommunityCollectionCard : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    Image* artwork = nullptr;
    Image* border = nullptr;
    Text* cardName = nullptr;
    Text* skinsCount = nullptr;  // inside its badge, the text's parent
    CanvasGroup* overlay = nullptr;
    CommunityCardValues* communityCardValues = nullptr;

    void BuildCard(CommunityCardValues& card);
    void ReBuildCard();
    void ButtonPressed();
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
};

class CommunityCardsSection : public Component {
  public:
    std::vector<CommunityCollectionCard*> allCommunityCards;
    std::vector<GameObject*> sections;
    std::function<CommunityCollectionCard*(GameObject* parent)> communityCard;
    // A section: a "TopBar" with the "Title" text and the lines "Line1", "Line2", and a "Pivot".
    std::function<GameObject*(GameObject* parent)> communitySection;
    GameObject* cardSelectorPivot = nullptr;
    GameObject* CardDetailsObj = nullptr;

    void Start() override { LoadCommunityCards(); }
    void OnEnable() override;
    void OnDisable() override;

    void LoadCommunityCards();
    void SetSectionData(GameObject* section, int color);
    void UpdateSectionData();
    void UpdateSkin(const std::string& parentID);
    void OpenCardDetails(CommunityCardValues& card);

  private:
    int languageSubscription_ = -1;
};

class CommunitySkinObj : public Component {
  public:
    Image* art = nullptr;
    Image* outline = nullptr;
    CommunityCardSkin skin;
    GameObject* blocked = nullptr;
    GameObject* equipped = nullptr;

    void LoadSkin(const CommunityCardSkin& shown, CardColors color, bool selected);
    void SetSelected(bool selected);
    void SetEquipped(bool shown);
    void SelectThisSkin();
    void EquipThisSkin();

  private:
    CommCardDetails* Panel();
};

class CommCardDetails : public Component {
  public:
    Image* art = nullptr;
    Text* title = nullptr;
    LocalizedText* type = nullptr;
    LocalizedText* rarity = nullptr;
    Text* description = nullptr;
    GameObject* skinPivot = nullptr;
    std::function<CommunitySkinObj*(GameObject* parent)> communitySkinObj;
    GameObject* equipBtn = nullptr;
    GameObject* unlockBtn = nullptr;
    Text* unlockPrice = nullptr;
    std::vector<CommunitySkinObj*> _skinsObj;
    std::string selectedSkin;  // the code of the skin being viewed (not necessarily equipped)
    CardColors _color = CardColors::none;

    void BuildCardArt(CommunityCardValues& card, const CommunityCardSkin* loadSkin);
    void SetSkin(const CommunityCardSkin& skin);
    void PreBuySkin();
    void BuySkin();
    void EquipSelectedSkin();
    void EquipSkin(const std::string& skinCode);
    // A purchase or equip is waiting for the server.
    bool Requesting() const { return request_.Running(); }

  private:
    Sequence _BuySkin(CommunityCardSkin skin);
    Sequence _EquipSkin(CommunityCardSkin skin);
    Sequence _EquipDefaultSkin(CommunityCardSkin skin);
    Sequence Equip(CommunityCardSkin skin, std::shared_ptr<WebRequest> request);
    // The local changes of an equip the server accepted.
    void Equipped(const CommunityCardSkin& skin);
    CommunityCardSkin* Viewed();
    CommunityCardsSection* Section();

    SequenceHandle request_;
};

// The skin a pack brings besides its five cards: its picture beside the card's default look.
class ExtraCardManager : public Component {
  public:
    Image* newSkin = nullptr;
    Image* oldSkin = nullptr;
    Text* skinName = nullptr;

    void LoadCardSkin(const std::string& skinID);
};

}  // namespace kyx
