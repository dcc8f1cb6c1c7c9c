/*
 * Fills a grid with one faction's cards, owned and missing, or with the community cards, and lets
 * the player raise a card to craft or extract it. LoadFactionCards starts a request whose answer
 * becomes tiles in InstantiateCards, and the filters then only switch those tiles on and off. A
 * raised card travels through ShowHighLightCollection, Lower and FinalPosition. A confirmed change
 * alters the look at once and runs its request beside the animation; creatingOrDestroyingCard
 * keeps the card raised until the unlocker's fade ends and lowers it.
 */
#include "src/menus/DeckCollection.h"

#include <utility>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

KYX_JSON_RECORD(PlayerCards, username, faction, last_update, legendaries, actions, epics, neutrals)

namespace {

// Shared by the card's move and scale, the backdrop and the info panel, so raising and lowering
// end together.
constexpr float kRaiseSeconds = 0.3f;
constexpr float kBackdropAlpha = 0.75f;
// Indexed by the faction number, 0 to 3, so the order is part of the request path's meaning.
const char* const kFactionPaths[] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
// The rarity each filter value passes (0 passes all): legendary, epic, action, neutral.
constexpr int kFilterRarity[] = {-1, static_cast<int>(Rarities::legendary), static_cast<int>(Rarities::epic),
                                 static_cast<int>(Rarities::action), static_cast<int>(Rarities::neutral)};

PlayerData* Hub() {
    return PlayerData::instance;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Accepts null, so widgets that are not wired up are skipped.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The centre of a rect in the space of another rect's parent, as an anchored position there.
Vector2 PlaceOf(RectTransform* rect, RectTransform* in) {
    // The offset is taken between the two centres. A rect at x 100 with width 200 has its centre
    // at 200; in a parent at x 0 with width 1000, whose centre is 500, the result is -300, and (0,
    // 0) means the parent's middle.
    Rect r = rect->CanvasRect();
    Rect p = RectTransform::Of(in->gameObject().parent())->CanvasRect();
    return {r.x + r.width / 2 - (p.x + p.width / 2), r.y + r.height / 2 - (p.y + p.height / 2)};
}

}  // namespace

// A rarity outside the four cases gives an empty price. ShowHighLightCollection tests for that and
// then leaves the stored price and the button's text as they were.
CraftPrice CraftPriceOf(int rarity) {
    switch (static_cast<Rarities>(rarity)) {
        case Rarities::action:
            return {50, 5};
        case Rarities::neutral:
            return {100, 10};
        case Rarities::epic:
            return {200, 20};
        case Rarities::legendary:
            return {400, 100};
    }
    return {};
}

// ---- CollectionsCard

void CollectionsCard::OnPointerClick(PointerEventData&) {
    if (deckCollection) deckCollection->ShowHighLightCollection(this);
}

// The flag is set even without a face, because the availability filter and the craft or extract
// choice read it. The tile's visibility is not refreshed here; that waits for
// UpdateAvailableCards.
void CollectionsCard::SetOwnedLook(bool owned) {
    unlocked = owned;
    if (!designer) return;
    designer->SetObscure(!owned);
    designer->SetGrayScale(!owned);
}

// ---- HighLightCollectionUnlocker

void HighLightCollectionUnlocker::Start(bool on) {
    // Update measures the fade from this moment, and active makes it report the end once.
    startTime = Time::time();
    isOn = on;
    active = true;
}

void HighLightCollectionUnlocker::Jump(bool on, float toLevel) {
    isOn = on;
    level = toLevel;
    active = false;
    // A start far in the past pushes the elapsed fraction over 1, where it is clamped, so with
    // active off Update leaves the level given here alone and reports no end.
    startTime = -999;
    Apply();
}

void HighLightCollectionUnlocker::Update() {
    // The fade lasts 1 / speed seconds: at speed 2, a quarter of a second gives 0.5.
    fracJourney = std::clamp(static_cast<float>((Time::time() - startTime) * speed), 0.f, 1.f);
    if (fracJourney < 1) {
        // The level runs against the opacity, since Apply uses 1 - level as alpha. Switching on
        // takes the level from 1 to 0 and the image from clear to opaque; switching off does the
        // reverse.
        level = isOn ? 1 - fracJourney : fracJourney;
    } else if (active) {
        // Cleared before the callback, so later frames, where the fraction stays at 1, do not
        // report the end again.
        active = false;
        level = isOn ? 0 : 1;
        if (deckCollection) deckCollection->FinishCreatingOrExtractingAnim();
    }
    Apply();
}

void HighLightCollectionUnlocker::Apply() {
    if (!image) return;
    image->color.a = 1 - level;
}

// ---- DeckCollection

void DeckCollection::OnDisable() {
    CloseCollections();
    reloadWhenShown_ = gameObject().activeSelf();  // its area went, not the window itself
}

void DeckCollection::OnEnable() {
    // The exchange clears the request as it reads it, so one hiding leads to at most one reload,
    // which starts at faction 0.
    if (!std::exchange(reloadWhenShown_, false)) return;
    LoadFactionCards(0);
}

void DeckCollection::OpenCollections() {
    LoadFactionCards(0);
}

void DeckCollection::LoadFactionCards(int faction) {
    if (!showingFactions) {
        Show(topBarFaction, true);
        Show(topBarCommunity, false);
        showingFactions = true;
    }
    // A raised card goes down before its tile is replaced by the new faction's tiles; during a
    // craft or extraction this call does nothing.
    HideHighLightCollection();
    // The number indexes both the faction colours and the request paths, so anything outside 0 to
    // 3 ends here, after the top bar has switched back.
    if (faction < 0 || faction > 3) return;
    if (PlayerData* hub = Hub()) {
        const Color colour = hub->factionColors[static_cast<size_t>(faction)];
        if (actionsTXT) actionsTXT->color = colour;
        if (backGradient) backGradient->color = colour;
    }
    // The grid shows the faction now selected: an answer for an earlier choice is dropped.
    loading_.Stop();
    loading_ = StartSequence(LoadCardsIE(faction));
}

Sequence DeckCollection::LoadCardsIE(int faction) {
    factionSelected = faction;
    if (currentFaction && factionEmblem) currentFaction->sprite = factionEmblem(faction);
    Show(loadingScreen, true);
    if (scrollRect) scrollRect->SetNormalizedPosition({0, 1});
    const std::string user = Hub() ? Hub()->localPlayer.playerName : std::string();
    auto request = WebRequest::Get(BackendRequests::Url(kOwnedPath, user) + "/" +
                                   kFactionPaths[static_cast<size_t>(faction)]);
    // The sequence waits here for the answer. Another faction choice or the community view can
    // stop it at this point, and the lines below, including the one that hides the loading screen,
    // then do not run.
    co_await request->Send();
    // The one-element array's record; an empty array owns nothing. An answer that did not come or
    // cannot be read shows no cards, and says so rather than that none are owned.
    auto owned =
        BackendRequests::Failed(*request, "Collection") ? std::nullopt : ReadOwnedCards(request->text());
    if (!owned) {
        if (toast)
            toast(BackendRequests::CouldNotLoad("loc_not_notifyarea_collectionError",
                                                BackendRequests::FaultOf(*request)));
        Show(loadingScreen, false);
        co_return;
    }
    InstantiateCards(*owned);
    Show(loadingScreen, false);
}

// No value means the answer was unreadable, while an empty array gives a record with empty lists,
// so the caller can tell a fault from a player without cards. Records after the first are ignored.
std::optional<PlayerCards> DeckCollection::ReadOwnedCards(std::string_view answer) {
    auto records = JsonHelper::getJsonArray<PlayerCards>(answer);
    if (!records) return std::nullopt;
    return records->empty() ? PlayerCards{} : records->front();
}

void DeckCollection::InstantiateCards(const PlayerCards& owned) {
    // Both kinds of card share the same pivot, so both are cleared before new tiles are added.
    DestroyFactionCards();
    DestroyCommunityCards();
    PlayerData* hub = Hub();
    if (!hub || !tileTemplate) return;
    const std::vector<std::string> lists[] = {SplitList(owned.legendaries, ','), SplitList(owned.epics, ','),
                                              SplitList(owned.actions, ','), SplitList(owned.neutrals, ',')};
    // Must keep the same sequence as lists above: one index r picks the rarity here and its owned
    // ids there. Changing only one of them would show owned cards as missing.
    const Rarities order[] = {Rarities::legendary, Rarities::epic, Rarities::action, Rarities::neutral};
    const std::vector<const FactionCardData*> cards =
        hub->FactionCatalogue(static_cast<Factions>(factionSelected));
    // Owned then missing, within each rarity in this order; catalogue order within each list. A
    // card only the computer or a lesson plays is no player's to own, craft or extract.
    for (int r = 0; r < 4; ++r) {
        // Two passes over the catalogue make the grouping without a sort. If a rarity holds A, B
        // and C and only B is owned, the tiles come out as B, A, C.
        for (bool wantOwned : {true, false}) {
            for (const FactionCardData* card : cards) {
                if (card->notInPlayerDecks) continue;
                if (card->rarity != order[r] || Contains(lists[r], card->cardID) != wantOwned) continue;
                CollectionsCard* tile = tileTemplate(cardSelectorPivot ? cardSelectorPivot : &gameObject());
                if (!tile) continue;
                tile->deckCollection = this;
                if (tile->designer) {
                    tile->designer->Show(*card);
                    tile->designer->ShowDescription(false);  // read on the raised card
                }
                tile->SetOwnedLook(wantOwned);
                tile->cardID = card->cardID;
                tile->rarity = static_cast<int>(card->rarity);
                allFactionCards.push_back(tile);
            }
        }
    }
    // New tiles are run through the filter already chosen, so a change of faction keeps the
    // player's rarity and availability settings.
    ApplyFactionFilter(factionFilter);
}

bool DeckCollection::Shown(const CollectionsCard& tile) const {
    // Filter 0 is tested before the table is read, so its -1 entry is not compared. Filter 2, for
    // example, passes epic cards only.
    const bool rarityPasses = factionFilter == 0 || tile.rarity == kFilterRarity[factionFilter];
    return rarityPasses && (!showingAvailables || tile.unlocked);
}

void DeckCollection::ApplyFactionFilter(int filter) {
    // The same number later indexes indicatorPlaces and kFilterRarity, so a value outside 0 to 4
    // must not be stored.
    if (filter < 0 || filter > 4) return;
    factionFilter = filter;
    if (indicator) Tweens::MoveAnchored(indicator, indicatorPlaces[static_cast<size_t>(filter)], 0.2f);
    UpdateAvailableCards();
}

void DeckCollection::UpdateAvailableCards() {
    // Visibility is worked out afresh for each tile from both filters, so this can be repeated
    // after any change to them or to a tile's owned state.
    for (CollectionsCard* tile : allFactionCards) tile->gameObject().SetActive(Shown(*tile));
}

void DeckCollection::SwitchShowingAvailable(bool available) {
    showingAvailables = available;
    UpdateAvailableCards();
}

void DeckCollection::ShowCommunityCards() {
    if (!showingFactions) return;
    // The load is stopped first, or its answer could fill the grid with faction tiles under the
    // community bar. The stopped sequence can no longer hide its loading screen, so that is done
    // here.
    loading_.Stop();
    Show(loadingScreen, false);
    Show(topBarFaction, false);
    Show(topBarCommunity, true);
    showingFactions = false;
    DestroyFactionCards();
    DestroyCommunityCards();
    PlayerData* hub = Hub();
    if (!hub || !communityCard) return;
    for (CommunityCardValues& card : hub->communityCards) {
        GameObject* face = communityCard(cardSelectorPivot ? cardSelectorPivot : &gameObject(), card);
        if (!face) continue;
        face->transform().localScale = {0.8f, 0.8f, 1};
        allCommunityCards.push_back(face);
    }
}

void DeckCollection::DestroyFactionCards() {
    for (CollectionsCard* tile : allFactionCards)
        if (!tile->gameObject().destroyed()) GameObject::Destroy(&tile->gameObject());
    allFactionCards.clear();
    // The raised card may point at one of the tiles just destroyed. With the pointer cleared,
    // Lower and FinalPosition take their branches for a missing tile.
    ActualCollectionsCard = nullptr;
}

void DeckCollection::DestroyCommunityCards() {
    for (GameObject* face : allCommunityCards)
        if (!face->destroyed()) GameObject::Destroy(face);
    allCommunityCards.clear();
}

void DeckCollection::ShowHighLightCollection(CollectionsCard* card) {
    // Only one card can be up at a time, and the flag stays set until the lowering has finished,
    // so a click while a card is still flying back is ignored.
    if (!card || showingHighlightCard || creatingOrDestroyingCard || !highLightCard) return;
    PlayerData* hub = Hub();
    const bool starter = hub && Contains(hub->localPlayer.first_deck, card->cardID);
    // Cards of the player's first deck cannot be extracted, so the other button takes the place of
    // the extract button.
    Show(extractButton, !starter);
    Show(cantExtractButton, starter);
    // The list must stand still before the tile's place is measured, or the raised card would set
    // off from a spot the tile has already left.
    if (scrollRect) scrollRect->StopMovement();
    const Vector2 from = PlaceOf(RectTransform::Of(&card->gameObject()), highLightCard);
    ActualCollectionsCard = card;
    if (highLightCardDesigner) {
        highLightCardDesigner->SetAlpha(1);
        highLightCardDesigner->ShowDescription(false);
        if (const FactionCardData* data = hub ? hub->GetFactionCardFromID(card->cardID) : nullptr)
            highLightCardDesigner->Show(*data);
        highLightCardDesigner->SetObscure(false);
        highLightCardDesigner->SetGrayScale(!card->unlocked);
    }
    // The tile turns transparent but stays active, which keeps its gap in the grid for the card to
    // return to.
    if (card->designer) card->designer->SetAlpha(0);
    highLightCard->gameObject().SetActive(true);
    // The raised card starts exactly over its tile at normal size, then moves to the middle of its
    // parent while it grows, so it seems to lift out of the grid.
    highLightCard->anchoredPosition = from;
    highLightCard->transform().localScale = {1, 1, 1};
    Tweens::MoveAnchored(highLightCard, {0, 0}, kRaiseSeconds).SetEase(Ease::OutSine).OnComplete([this] {
        FinalPosition(1);
    });
    Tweens::Scale(&highLightCard->gameObject(), {raisedScale, raisedScale, 1}, kRaiseSeconds);
    if (backgroundFade) {
        backgroundFade->raycastTarget = true;
        backgroundFade->gameObject().SetActive(true);
        Tweens::Fade(backgroundFade, kBackdropAlpha, kRaiseSeconds);
    }
    if (highlightData) {
        // Switching the panel off and on disables and enables it again even if it was still
        // showing from the previous card.
        highlightData->gameObject().SetActive(false);
        highlightData->gameObject().SetActive(true);
        Tweens::MoveAnchored(highlightData, infoShown, kRaiseSeconds);
    }
    showingHighlightCard = true;
    const CraftPrice price = CraftPriceOf(card->rarity);
    if (price.craft > 0) {
        // The price is kept for the confirmation step. A missing epic card costs 200 to craft and
        // an owned one returns 20, shown as "-200" or "+20".
        priceToCreateOrDestroy = card->unlocked ? price.extract : price.craft;
        if (extractOrCreateTXT)
            extractOrCreateTXT->text =
                card->unlocked
                    ? Localized("loc_but_factioncards_extract") + " +" + std::to_string(price.extract)
                    : Localized("loc_but_decks_create") + " -" + std::to_string(price.craft);
    }
    if (const FactionCardData* data = hub ? hub->GetFactionCardFromID(card->cardID) : nullptr) {
        const LocalizationManager* texts = LocalizationManager::instance;
        if (cardInfoTitle) cardInfoTitle->text = data->cardName;
        if (cardInfoRule) cardInfoRule->text = texts ? texts->GetFactionCardRule(data->cardID) : data->rule;
        if (cardInfoLore) cardInfoLore->text = texts ? texts->GetFactionCardLore(data->cardID) : "";
        if (cardInfoSubtitle)
            cardInfoSubtitle->text = FactionCardSubtitle(data->faction, data->rarity, data->kind);
    }
}

void DeckCollection::FinalPosition(int position) {
    // Called when a move ends: 1 means the card has arrived in the middle, where its description
    // can be read; 0 means it is back on its tile, which becomes visible again as the raised copy
    // disappears.
    if (position == 1) {
        if (highLightCardDesigner) highLightCardDesigner->ShowDescription(true);
    } else {
        if (ActualCollectionsCard && ActualCollectionsCard->designer)
            ActualCollectionsCard->designer->SetAlpha(1);
        if (highLightCardDesigner) highLightCardDesigner->SetAlpha(0);
        if (highLightCard) highLightCard->gameObject().SetActive(false);
        if (highLightFront) highLightFront->gameObject().SetActive(false);
        showingHighlightCard = false;
    }
    // The filter is refreshed only now, so with only owned cards showing, an extracted tile stays
    // in the grid until the card has landed on it and then vanishes.
    if (creatingOrDestroyingCard && position == 0) {
        creatingOrDestroyingCard = false;
        UpdateAvailableCards();
    }
}

void DeckCollection::Lower() {
    if (!showingHighlightCard || !highLightCard) return;
    if (highLightCardDesigner) highLightCardDesigner->ShowDescription(false);
    // If the tile no longer exists, the card shrinks in the middle instead of flying back.
    Vector2 to{0, 0};
    if (ActualCollectionsCard && !ActualCollectionsCard->gameObject().destroyed())
        to = PlaceOf(RectTransform::Of(&ActualCollectionsCard->gameObject()), highLightCard);
    Tweens::MoveAnchored(highLightCard, to, kRaiseSeconds).SetEase(Ease::OutSine).OnComplete([this] {
        FinalPosition(0);
    });
    Tweens::Scale(&highLightCard->gameObject(), {1, 1, 1}, kRaiseSeconds);
    if (highlightData) Tweens::MoveAnchored(highlightData, infoHidden, kRaiseSeconds);
    if (backgroundFade) {
        // The backdrop stops taking clicks at once, although it remains visible until its fade
        // ends.
        backgroundFade->raycastTarget = false;
        Image* backdrop = backgroundFade;
        Tweens::Fade(backgroundFade, 0, kRaiseSeconds).OnComplete([backdrop] {
            backdrop->gameObject().SetActive(false);
        });
    }
}

void DeckCollection::HideHighLightCollection() {
    // Together with FinishCreatingOrExtractingAnim this splits lowering by the flag: ordinary
    // closing is refused during a craft or extraction, and the end of the animation lowers the
    // card only during one.
    if (creatingOrDestroyingCard) return;
    Lower();
}

void DeckCollection::FinishCreatingOrExtractingAnim() {
    if (creatingOrDestroyingCard) Lower();
}

void DeckCollection::BuyOrDestroyCard() {
    if (!ActualCollectionsCard) return;
    KyxAlertManager::CreateConfirmationAlert(
        Localized("loc_tit_store_alerttitle"),
        Localized(ActualCollectionsCard->unlocked ? "loc_des_factioncards_alertdesc"
                                                  : "loc_des_factioncards_alertdesc2"),
        [this] { BuyOrDestroyCardConfirmation(); });
}

void DeckCollection::BuyOrDestroyCardConfirmation() {
    CollectionsCard* card = ActualCollectionsCard;
    PlayerData* hub = Hub();
    // The conditions are checked again because the raised card can have been cleared while the
    // alert was open. The card and its state are read here, not when the alert was created.
    if (creatingOrDestroyingCard || !card || !hub) return;
    const bool extract = card->unlocked;
    // Only crafting needs a balance, and an exact one is enough: with a price of 200, 199 is
    // refused and 200 passes.
    if (!extract && hub->localPlayer.premium_currency < priceToCreateOrDestroy) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_des_factioncards_dnaerror"));
        return;
    }
    if (highLightFront) {
        highLightFront->gameObject().SetActive(true);
        if (highLightFront->image)
            highLightFront->image->color = extract ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
    }
    if (highLightCardDesigner) highLightCardDesigner->ShowDescription(false);
    // The shrink to 85 % takes 0.8 seconds, the same time _CreateOrExtractAnimEnd waits before it
    // springs the card back.
    Tweens::Scale(&highLightCard->gameObject(), {raisedScale * 0.85f, raisedScale * 0.85f, 1}, 0.8f);
    // From here until FinalPosition(0) the card cannot be closed, another cannot be raised and a
    // second confirmation is ignored.
    creatingOrDestroyingCard = true;
    if (highlightData) Tweens::MoveAnchored(highlightData, infoHidden, kRaiseSeconds);
    // The tile takes its new look at once; a refused request puts the old one back.
    card->SetOwnedLook(!extract);
    if (highLightFront) {
        if (extract) {
            highLightFront->JumpToFullOn();
            highLightFront->TurnOffGrayScale();
        } else {
            highLightFront->JumpToFullOff();
            highLightFront->TurnOnGrayScale();
        }
    }
    if (highLightCardDesigner) highLightCardDesigner->SetGrayScale(extract);
    request_ = StartSequence(extract ? ExtractCard(card->cardID, priceToCreateOrDestroy)
                                     : CreateCard(card->cardID, priceToCreateOrDestroy));
    if (highLightFront) highLightFront->TurnOff();
    // Only a crafted card gets the shine at the end.
    StartSequence(_CreateOrExtractAnimEnd(!extract));
}

namespace {
// "create/" or "extract/" + user + "/" + card, the card as the body.
std::shared_ptr<WebRequest> CardRequest(std::string_view endpoint, const std::string& cardID) {
    const std::string user =
        PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    // The id is encoded in the path so that a space or slash in it stays within one segment; the
    // body carries it unencoded.
    return WebRequest::PostRaw(BackendRequests::Url(endpoint, user) + "/" + PercentEncodePathSegment(cardID),
                               cardID, "application/x-www-form-urlencoded");
}
}  // namespace

// The id is taken by value because the sequence goes on after its caller has returned, and the
// tile that held the string may be gone before the answer comes.
Sequence DeckCollection::CreateCard(std::string cardID, int price) {
    Debug::Log("CREATE CARD: " + cardID);
    auto request = CardRequest("create/", cardID);
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Crafting a card")) {
        RefusedChange(cardID, false, "loc_des_factioncards_createerror");
        co_return;
    }
    // The account is changed only after the server has accepted, so a refusal has just the looks
    // to undo and no currency to return.
    if (PlayerData* hub = Hub()) {
        hub->unlockedCards.push_back(cardID);
        hub->localPlayer.premium_currency -= price;
        hub->UpdateDynamicsTxt();
    }
    Debug::Log("Card Created");
}

Sequence DeckCollection::ExtractCard(std::string cardID, int price) {
    Debug::Log("EXTRACT CARD: " + cardID);
    auto request = CardRequest("extract/", cardID);
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Extracting a card")) {
        RefusedChange(cardID, true, "loc_des_factioncards_extracterror");
        co_return;
    }
    if (PlayerData* hub = Hub()) {
        std::erase(hub->unlockedCards, cardID);
        // The card also leaves the local decks, which would otherwise still list a card the player
        // no longer owns.
        for (auto& deck : hub->KyxDecks) std::erase(deck.factionCardsID, cardID);
        hub->localPlayer.premium_currency += price;
        hub->UpdateDynamicsTxt();
    }
    Debug::Log("Card Extracted");
}

void DeckCollection::RefusedChange(const std::string& cardID, bool owned, const char* why) {
    // The tile took its new look at the start: it goes back to what the server still holds.
    for (CollectionsCard* tile : allFactionCards) {
        // Tiles are matched by id, since the grid may have been rebuilt while the request was
        // under way; if the card is not in it, only the alert remains.
        if (tile->cardID != cardID) continue;
        tile->SetOwnedLook(owned);
        if (tile == ActualCollectionsCard && showingHighlightCard && highLightCardDesigner)
            highLightCardDesigner->SetGrayScale(!owned);
    }
    // While the animation still runs, FinalPosition refreshes the filter at its end, so it is done
    // here only when the refusal comes later than that.
    if (!creatingOrDestroyingCard) UpdateAvailableCards();
    KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized(why));
}

Sequence DeckCollection::_CreateOrExtractAnimEnd(bool shine) {
    co_await WaitForSeconds(0.8);
    if (highLightCard)
        Tweens::Scale(&highLightCard->gameObject(), {raisedScale, raisedScale, 1}, 0.1f)
            .SetEase(Ease::OutBounce);
    co_await WaitForSeconds(0.3);
    if (!shine || !highLightCardDesigner) co_return;
    // The shine begins about 1.1 seconds after the start and runs for 0.7, moved on once per
    // frame; at 0.35 seconds its progress is 0.5.
    for (double start = Time::time(), t = 0; t < 0.7; t = Time::time() - start) {
        highLightCardDesigner->SetShine(static_cast<float>(t / 0.7));
        co_await NextFrame();
    }
    // The loop ends at the first frame past 0.7 seconds without drawing it, so the final value is
    // set explicitly.
    highLightCardDesigner->SetShine(1);
}

// Both filters go back to their defaults along with the cards, so the next opening shows the whole
// faction.
void DeckCollection::CloseCollections() {
    DestroyFactionCards();
    DestroyCommunityCards();
    if (showingAvailables) {
        showingAvailables = false;
        UpdateAvailableCards();
    }
    ApplyFactionFilter(0);
}

// ---- OpenFactionCollections

void OpenFactionCollections::OpenCollections(int faction) {
    if (!deckCollection) return;
    // The window is activated before loading. If that makes OnEnable start a reload of faction 0,
    // the next call stops it and the requested faction wins.
    deckCollection->gameObject().SetActive(true);
    deckCollection->LoadFactionCards(faction);
}

}  // namespace kyx
