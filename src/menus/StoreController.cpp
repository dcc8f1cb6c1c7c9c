/*
 * Loads the shop's offers from the server, turns them into tiles and carries a purchase from click
 * to result. A tile checks the player's balance and asks for confirmation, then StartBuy sends the
 * order and waits behind a loading overlay; FinishBuy or a time-out ends the wait. The offer load
 * and the purchase wait share one coroutine handle and one overlay, so starting either replaces
 * the other. actualBuy marks the tile whose purchase is pending and is cleared whenever that tile
 * may no longer count.
 */
#include "src/menus/StoreController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "engine/render/Texture.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/menus/PriceText.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

KYX_JSON_RECORD(NormalShopItem, code, description, quantity, bonus, cost_dna, cost_credits)

namespace {

// How long a purchase waits for the server's acceptance before the screen gives up on it.
constexpr double kBuyAnswerSeconds = 15;
constexpr float kTabFadeSeconds = 0.25f;
const Color kCurrentTab{1, 0.85f, 0.3f, 1};
const Color kOtherTab{0.75f, 0.78f, 0.85f, 1};

// Changes the first match only, and leaves the text as it is when there is none.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
    size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

GameObject* LoadingOverlay() {
    return KyxAlertManager::CreateDisplayAlert("", Localized("loc_txt_loading"));
}

// Takes the pointer by reference to clear it, so calling it twice does no harm; an overlay already
// destroyed elsewhere is only forgotten.
void DestroyOverlay(GameObject*& overlay) {
    if (overlay && !overlay->destroyed()) GameObject::Destroy(overlay);
    overlay = nullptr;
}

CanvasGroup* GroupOf(GameObject* page) {
    auto* group = page->GetComponent<CanvasGroup>();
    return group ? group : page->AddComponent<CanvasGroup>();
}

}  // namespace

// ---- StoreController

void StoreController::OnEnable() {
    // The flag pairs each Listen with one Unlisten. If the server link does not exist yet, the
    // next OnEnable tries again, while the offers are loaded on every enable.
    if (!listening_ && SocialLink::instance) {
        SocialLink::instance->Listen(this);
        listening_ = true;
    }
    LoadStoreItems();
}

void StoreController::OnDisable() {
    if (listening_ && SocialLink::instance) SocialLink::instance->Unlisten(this);
    listening_ = false;
    // A stopped load can no longer close its own overlay, so that is done here. It may also leave
    // the content hidden; the load started by the next OnEnable shows it again.
    loading_.Stop();
    CloseLoading();
}

void StoreController::LoadStoreItems() {
    // An earlier load is stopped first, so two answers cannot both add tiles.
    loading_.Stop();
    loading_ = StartSequence(_FillNormalItems());
}

// Clears the old tiles, hides the content behind the overlay and waits for the answer. The tiles
// are filled in while the content is still hidden, so the player sees the finished shop at once.
Sequence StoreController::_FillNormalItems() {
    DeleteAllPanels();
    CloseLoading();
    canvasLoading = LoadingOverlay();
    if (content) content->SetActive(false);
    auto request = WebRequest::Get(BackendRequests::Url(kOffersPath));
    co_await request->Send();
    // A failed or unreadable list leaves the shop empty and says so; the player can come back.
    auto items =
        BackendRequests::Failed(*request, "Shop offers") ? std::nullopt : ReadOffers(request->text());
    if (items) FillNormalItems(*items);
    CloseLoading();
    // Shown after a failure too, so the tabs stay usable under the error alert.
    if (content) content->SetActive(true);
    if (!items)
        KyxAlertManager::CreateAlert(
            Localized("loc_tit_store_error"),
            BackendRequests::CouldNotLoad("loc_txt_store_offerserror", BackendRequests::FaultOf(*request)));
}

std::optional<std::vector<NormalShopItem>> StoreController::ReadOffers(std::string_view answer) {
    return JsonHelper::getJsonArray<NormalShopItem>(answer);
}

// Sorts offers by a word in their code: "CARBON" is tested first, then "CREDITS", and a code with
// neither is skipped. Each kind has its own count, so a pack, a credits offer and another pack get
// the indexes 0, 0 and 1. The index also picks the tile's picture.
void StoreController::FillNormalItems(const std::vector<NormalShopItem>& items) {
    if (!ShopNormalPanelTemplate) return;
    int packs = 0;
    int credits = 0;
    size_t left = 0;
    for (const NormalShopItem& item : items) {
        ShopElementType kind;
        GameObject* parent;
        int index;
        if (item.code.find("CARBON") != std::string::npos) {
            kind = ShopElementType::Packs, parent = packsPivot, index = packs++;
        } else if (item.code.find("CREDITS") != std::string::npos) {
            kind = ShopElementType::Credits, parent = creditsPivot, index = credits++;
        } else {
            continue;
        }
        // The count goes on past the limit, so later offers of this kind are left out as well and
        // only tallied for the warning.
        if (index >= kTilesPerKind) {
            ++left;
            continue;
        }
        ShopNormalPanel* tile = ShopNormalPanelTemplate(parent);
        if (!tile) continue;
        shopPanels.push_back(tile);
        tile->UpdatePanel(kind, item.cost_dna, item.cost_credits, item.quantity, item.bonus, item.description,
                          item.code, index, this);
    }
    if (left > 0)
        Debug::LogWarning("Shop: " + std::to_string(left) + " offers beyond the " +
                          std::to_string(kTilesPerKind) + " tiles of their kind are not shown");
}

void StoreController::DeleteAllPanels() {
    for (ShopNormalPanel* tile : shopPanels) {
        if (tile && !tile->gameObject().destroyed()) GameObject::Destroy(&tile->gameObject());
    }
    shopPanels.clear();
    // The pending tile may be among those just destroyed, so the pointer must not outlive them.
    actualBuy = nullptr;
}

// Sets the alphas directly, without a fade, so the first tab is there at once.
void StoreController::FirstOpen() {
    state = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        ShopTab& tab = panels[i];
        if (!tab.page) continue;
        GroupOf(tab.page)->alpha = i == 0 ? 1.f : 0.f;
        tab.page->SetActive(i == 0);
        if (tab.label) tab.label->color = i == 0 ? kCurrentTab : kOtherTab;
    }
}

void StoreController::ChangeState(int newState) {
    // Changing tabs drops the pending tile, so a later answer no longer applies that tile's own
    // amounts.
    actualBuy = nullptr;
    for (size_t i = 0; i < panels.size(); ++i) {
        ShopTab& tab = panels[i];
        if (!tab.page) continue;
        const bool current = static_cast<int>(i) == newState;
        CanvasGroup* group = GroupOf(tab.page);
        if (current) {
            tab.page->SetActive(true);
            Tweens::Fade(group, 1, kTabFadeSeconds);
        } else if (tab.page->activeSelf()) {
            // The page's pointer is captured, not the tab reference, because the callback runs
            // after this loop has ended. The page is switched off only once it has faded, and
            // pages already off are left alone.
            GameObject* page = tab.page;
            Tweens::Fade(group, 0, kTabFadeSeconds).OnComplete([page] { page->SetActive(false); });
        }
        if (tab.label) tab.label->color = current ? kCurrentTab : kOtherTab;
    }
    if (newState == 0 && featuredPivot) {
        for (const auto& child : featuredPivot->children()) child->SetActive(true);
    }
    state = newState;
}

void StoreController::StartBuy(ShopNormalPanel* tile, const std::string& code, Currency currency) {
    if (!SocialLink::instance) {
        Debug::LogError("Shop: no server link for the purchase of " + code);
        return;
    }
    // Set before the order is sent, so an answer finds its tile however soon it comes.
    actualBuy = tile;
    SocialLink::instance->BuyItem(code, currency);
    CloseLoading();
    canvasLoading = LoadingOverlay();
    // The server may refuse without an answer: the wait is bounded and nothing is applied.
    loading_.Stop();
    // The controller is passed as a parameter because a coroutine keeps its own copy of
    // parameters. A capture would live in this temporary lambda, which is gone after the
    // statement.
    loading_ = StartSequence([](StoreController* self) -> Sequence {
        co_await WaitForSeconds(kBuyAnswerSeconds);
        Debug::LogWarning("Shop: the purchase was not confirmed by the server");
        // After giving up, a late answer finds no tile and changes no balance through FinishBuy.
        self->actualBuy = nullptr;
        self->CloseLoading();
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized("loc_not_store_buytimeout"));
    }(this));
}

// Called when a purchase is answered. The timer is stopped first so that its time-out alert cannot
// follow. With balanceGiven true the tile's own sums are skipped, as they would count the purchase
// a second time.
void StoreController::FinishBuy(bool balanceGiven) {
    loading_.Stop();
    CloseLoading();
    ShopNormalPanel* tile = actualBuy;
    actualBuy = nullptr;
    // Nothing pending (or given up after the time-out) applies nothing of the tile's own.
    if (tile && !balanceGiven) tile->FinishBuy();
}

void StoreController::CloseLoading() {
    DestroyOverlay(canvasLoading);
}

// ---- ShopNormalPanel

std::string ShopNormalPanel::TitleOf(ShopElementType kind, std::string description) {
    // The description is a copy, so it can be edited freely. "5 CARBON PACKS" takes the plural
    // branch, since the singular one needs "1 CARBON PACK" followed by a space. A text that
    // matches nothing is returned unchanged.
    if (kind == ShopElementType::Credits) {
        ReplaceFirst(description, "CREDITS", Localized("loc_but_store_credits"));
    } else if (description.find("1 CARBON PACK ") != std::string::npos) {
        ReplaceFirst(description, "CARBON PACK ", Localized("loc_txt_store_carbonpack"));
    } else {
        ReplaceFirst(description, "CARBON PACKS", Localized("loc_txt_store_carbonpacks"));
    }
    return description;
}

void ShopNormalPanel::UpdatePanel(ShopElementType kind, int dnaPrice, int creditsPrice, int amount, int bonus,
                                  const std::string& titleText, const std::string& offerCode, int indexImage,
                                  StoreController* owner) {
    cost_dna = dnaPrice;
    cost_credits = creditsPrice;
    quantity = amount;
    shopElementType = kind;
    code = offerCode;
    controller = owner;
    if (bonusTXT) {
        // A bonus of 0 or less hides the line, and its old text is left unset.
        bonusTXT->gameObject().SetActive(bonus > 0);
        if (bonus > 0)
            bonusTXT->text = "+" + std::to_string(bonus) + " " + Localized("loc_txt_store_bonusincluded");
    }
    if (title) title->text = TitleOf(kind, titleText);
    const bool credits = kind == ShopElementType::Credits;
    // Credits offers always show their DNA price. A pack shows DNA when that price is at least 1,
    // otherwise credits: prices of 0 DNA and 500 credits show 500.
    if (price1) price1->text = std::to_string(credits || cost_dna >= 1 ? cost_dna : cost_credits);
    if (artSprite) {
        // The index completes the resource name, so the third pack loads "Shop/spr_CarbonPack2".
        artSprite->sprite = Resources::Load<Sprite>(
            std::string(credits ? "Shop/spr_Credit" : "Shop/spr_CarbonPack") + std::to_string(indexImage));
    }
    FixUI();
}

// DNA wins when both prices are set. With neither above 0, the currency and its labels stay as
// they were.
void ShopNormalPanel::FixUI() {
    if (cost_dna > 0) {
        currencyUsed = Currency::DNA;
        if (currencyIcon) currencyIcon->sprite = spr_dna;
        if (currencyName) currencyName->text = Localized("loc_txt_home_dna");
    } else if (cost_credits > 0) {
        currencyUsed = Currency::CREDIT;
        if (currencyIcon) currencyIcon->sprite = spr_credits;
        if (currencyName) currencyName->text = Localized("loc_txt_menu_credits");
    }
}

// Only asks; nothing is sent until the player confirms. The check uses the local balance, and
// owning exactly the price is enough.
void ShopNormalPanel::BuyItem() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    const bool dna = currencyUsed == Currency::DNA;
    const int owned = dna ? hub->localPlayer.premium_currency : hub->localPlayer.common_currency;
    if (owned < (dna ? cost_dna : cost_credits)) {
        KyxAlertManager::CreateAlert(
            Localized("loc_tit_store_error"),
            Localized(dna ? "loc_but_store_errordna" : "loc_but_store_errorcredits"));
        return;
    }
    std::string description = Localized("loc_des_store_alertdesc");
    // The translated text carries "*" for the amount and "#" for the kind; the first of each is
    // replaced.
    ReplaceFirst(description, "*", std::to_string(quantity));
    ReplaceFirst(description, "#", shopElementType == ShopElementType::Packs ? "Packs" : "Credits");
    // The question names what is bought; the line under it what it costs.
    description +=
        "\n" + PriceLine(dna ? cost_dna : cost_credits, dna ? PriceCurrency::DNA : PriceCurrency::Credits);
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_store_alerttitle"), description,
                                             [this] { ConfirmBuy(); });
}

void ShopNormalPanel::ConfirmBuy() {
    if (controller) controller->StartBuy(this, code, currencyUsed);
}

// Applies the purchase to the local player. Credits are common_currency and DNA is
// premium_currency, so 500 credits for 10 DNA add 500 to the first and take 10 from the second.
// The texts are refreshed last, once both sums are done.
void ShopNormalPanel::FinishBuy() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    KyxPlayer& me = hub->localPlayer;
    if (shopElementType == ShopElementType::Credits)
        me.common_currency += quantity;
    else
        me.packages += quantity;
    if (currencyUsed == Currency::DNA)
        me.premium_currency -= cost_dna;
    else
        me.common_currency -= cost_credits;
    hub->UpdateDynamicsTxt();
}

void ShopNormalPanel::FixedUpdate() {
    const float step = selected ? 1 : -1;
    // Alpha moves 0.07 a step between 0.5 and 1, so a full change takes 8 steps, the last one cut
    // short by the clamp. At either end nothing is written.
    if ((selected && backgroundAlpha < 1) || (!selected && backgroundAlpha > 0.5f)) {
        backgroundAlpha = std::clamp(backgroundAlpha + 0.07f * step, 0.5f, 1.f);
        if (backgroundImage) backgroundImage->color.a = backgroundAlpha;
    }
    if ((selected && artScale < 1.1f) || (!selected && artScale > 1)) {
        artScale = std::clamp(artScale + 0.01f * step, 1.f, 1.1f);
        if (artSpriteTransform) artSpriteTransform->transform().localScale = {artScale, artScale, 1};
    }
    if (artSpriteTransform) {
        // A selected tile's art sways between 18 and 30, one swing lasting about 3.14 seconds;
        // otherwise it goes straight back to 24, the height MakeTile gives it.
        const float y = selected ? 24 + 6 * static_cast<float>(std::sin(2 * Time::time())) : 24;
        artSpriteTransform->anchoredPosition = {0, y};
    }
}

}  // namespace kyx
