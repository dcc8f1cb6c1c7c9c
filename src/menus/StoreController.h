#pragma once
// The shop screen: the offers the server lists each time the screen is shown, one tile each, and
// a purchase sent over the socket that changes the player's counts only once the server accepts
// it. The server decides the price and the balance; the tile only checks it before asking.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/EventHandlers.h"
#include "src/account/SocialListener.h"

namespace kyx {

class Image;
class RectTransform;
class Text;
class ShopNormalPanel;
struct Sprite;

// One offer of the "packs" answer.
struct NormalShopItem {
    std::string code;
    std::string description;
    int quantity = 0;
    int bonus = 0;
    int cost_dna = 0;
    int cost_credits = 0;
};

enum class ShopElementType : int { Packs = 1, Credits = 2 };
enum class Currency : int;  // the server link's: DNA or CREDIT

// The tab pages and their labels, by tab number.
struct ShopTab {
    GameObject* page = nullptr;
    Text* label = nullptr;
};

class StoreController : public Component, public SocialListener {
  public:
    static constexpr const char* kOffersPath = "packs";
    // A tab's row holds four tiles (and the art comes in five): further offers of a kind get none.
    static constexpr int kTilesPerKind = 4;
    // Each tile is made by this (the scene's template) under the given parent.
    std::function<ShopNormalPanel*(GameObject* parent)> ShopNormalPanelTemplate;
    ShopNormalPanel* actualBuy = nullptr;
    GameObject* canvasLoading = nullptr;
    std::vector<ShopNormalPanel*> shopPanels;
    GameObject* creditsPivot = nullptr;
    GameObject* packsPivot = nullptr;
    GameObject* featuredPivot = nullptr;
    GameObject* content = nullptr;  // the screen's content, hidden while the offers load
    int state = 0;
    std::vector<ShopTab> panels;

    void OnEnable() override;
    void OnDisable() override;
    void LoadStoreItems();
    void FirstOpen();
    void ChangeState(int newState);
    void DeleteAllPanels();
    // The offers in list order into tiles: "CARBON" codes as pack tiles, "CREDITS" codes as
    // credits tiles, others none; at most kTilesPerKind of each kind.
    void FillNormalItems(const std::vector<NormalShopItem>& items);
    // The "packs" answer as offers; none when it is not a list of offers.
    static std::optional<std::vector<NormalShopItem>> ReadOffers(std::string_view answer);
    void StartBuy(ShopNormalPanel* tile, const std::string& code, Currency currency);
    // "buy accepted": with the server's balance (already the player's) the tile adds nothing;
    // without it the pending tile adds its quantity and takes its price.
    void FinishBuy(bool balanceGiven = false);
    void BuyAccepted(bool balanceGiven) override { FinishBuy(balanceGiven); }
    bool Loading() const { return loading_.Running(); }

  private:
    Sequence _FillNormalItems();
    void CloseLoading();
    SequenceHandle loading_;
    bool listening_ = false;
};

class ShopNormalPanel : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    StoreController* controller = nullptr;
    Text* title = nullptr;
    Text* price1 = nullptr;
    Text* bonusTXT = nullptr;
    Image* artSprite = nullptr;
    Image* currencyIcon = nullptr;
    Text* currencyName = nullptr;  // the price's currency in words, beside the number
    std::shared_ptr<Sprite> spr_dna;
    std::shared_ptr<Sprite> spr_credits;
    std::string code;
    int cost_dna = 0;
    int cost_credits = 0;
    int quantity = 0;
    ShopElementType shopElementType = ShopElementType::Packs;
    Currency currencyUsed{};  // DNA until set
    Image* backgroundImage = nullptr;
    float backgroundAlpha = 0.5f;
    float artScale = 1;
    bool selected = false;
    RectTransform* artSpriteTransform = nullptr;

    void UpdatePanel(ShopElementType kind, int dnaPrice, int creditsPrice, int amount, int bonus,
                     const std::string& titleText, const std::string& offerCode, int indexImage,
                     StoreController* owner);
    void FixUI();
    void BuyItem();
    void ConfirmBuy();
    void FinishBuy();
    // The title shown for an offer's description: the fixed English words replaced by localised ones.
    static std::string TitleOf(ShopElementType kind, std::string description);

    void FixedUpdate() override;
    void OnPointerEnter(PointerEventData&) override { selected = true; }
    void OnPointerExit(PointerEventData&) override { selected = false; }
};

}  // namespace kyx
