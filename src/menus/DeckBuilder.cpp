/*
 * Runs the deck editor over one deck of the player's list, from opening or creating it to saving
 * or dropping it. A card's place is held twice: as a true flag beside its slot image, and as a
 * hidden entry in the collection, so adding and removing change both and then refresh the
 * counters. The flags and card lists must be reset before a deck is loaded, which closing the
 * editor does. Saving writes the deck into the player's data, posts it in a sequence and closes
 * the editor on success. The enlarged and dragged card views run on tweens beside this, and the
 * faction buttons enter through CreateNewDeck.
 */
#include "src/menus/DeckBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/menus/DecksSection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {
namespace {
// Shared by the tab marker, the enlarged cards and the shade, so a card's move, its scaling and
// the fade behind it end together.
constexpr float kViewSeconds = 0.25f;
constexpr const char* kRed = "<color=#FF0000FF>";

// "{0} ({1}/N)", the count in red while it is short.
std::string Counter(const std::string& key, int count, int of, bool shortOf) {
    // The colour tags wrap only the tally: 3 of 5 while short gives the localized name, a space
    // and a red "(3/5)".
    const std::string tally = "(" + std::to_string(count) + "/" + std::to_string(of) + ")";
    return Localized(key) + " " + (shortOf ? kRed + tally + "</color>" : tally);
}

// The part of a card id before its first '-', by which LoadCardsToSelect picks a faction's cards.
// A value outside the four gives an empty prefix.
const char* FactionPrefix(Factions faction) {
    switch (faction) {
        case Factions::alphaguard:
            return "01";
        case Factions::razorcorp:
            return "02";
        case Factions::shadowcell:
            return "03";
        case Factions::dawnlight:
            return "04";
    }
    return "";
}

// The views hang from the canvas's lower-left corner, so a canvas point is their anchored position.
Vector2 CanvasCenter(RectTransform* rect) {
    // A rect at x 100 with width 40 has its centre at x 120.
    Rect r = rect->CanvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The shade behind an enlarged card puts it back on a click; at rest it is neither hit nor focused.
void ShadeTakesClicks(Image& shade, bool on) {
    // Both are switched together: the raycast flag decides whether the image is hit, the button's
    // flag whether it reacts.
    shade.raycastTarget = on;
    if (auto* button = shade.gameObject().GetComponent<Button>()) button->interactable = on;
}

// The comma goes in only once there is text before it, so two ids give "a,b", one gives "a" and an
// empty list gives an empty string.
std::string JoinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

// ---- DeckBuilder

DeckBuilder* DeckBuilder::InScene() {
    GameObject* object = GameObject::Find("DeckBuilder");
    return object ? object->GetComponent<DeckBuilder>() : nullptr;
}

GameObject* DeckBuilder::Panel() {
    // Without an assigned panel the first child stands in for it; the result is null when there
    // are no children either, so callers check it.
    if (editorPanel) return editorPanel;
    return gameObject().children().empty() ? nullptr : gameObject().children().front().get();
}

void DeckBuilder::Start() {
    ResetSlotsAndLists();
    if (deckName) deckName->SetTextWithoutNotify("");
    if (saveButton) saveButton->interactable = true;
}

// Any rarity not named here counts as action. FlagsOf must make the same choice, because a slot
// and its flag are matched by rarity and index.
std::vector<Image*>& DeckBuilder::SlotsOf(Rarities rarity) {
    switch (rarity) {
        case Rarities::epic:
            return epicCards;
        case Rarities::neutral:
            return neutralCards;
        case Rarities::legendary:
            return legendaryCards;
        default:
            return actionCards;
    }
}

std::vector<bool>& DeckBuilder::FlagsOf(Rarities rarity) {
    switch (rarity) {
        case Rarities::epic:
            return posEpic;
        case Rarities::neutral:
            return posNeutral;
        case Rarities::legendary:
            return posLegendary;
        default:
            return posAction;
    }
}

// Gives null when there is no bundle manager or the texture isn't found; FillSlot then sets an
// empty sprite but still fills the slot.
std::shared_ptr<Sprite> DeckBuilder::MiniArt(const FactionCardData& card) {
    const std::string name = ArtLoaderManager::MiniCardArtName(FactionWireText(card.faction),
                                                               RarityName(card.rarity), card.cardName);
    auto* bundles = AssetBundleManager::instance;
    auto texture = bundles ? bundles->LoadTexture(1, name) : nullptr;
    return texture ? Sprite::Create(texture) : nullptr;
}

// Only forgets the collection cards and doesn't destroy their objects. CloseDeckBuilder destroys
// them first, because after this the pointers to them are gone.
void DeckBuilder::ResetSlotsAndLists() {
    posEpic.assign(kEpicSlots, false);
    posNeutral.assign(kNeutralSlots, false);
    posLegendary.assign(kLegendarySlots, false);
    posAction.assign(kActionSlots, false);
    instantiatedCards.clear();
    instantiatedLegendaryCards.clear();
    instantiatedEpicCards.clear();
    instantiatedActionCards.clear();
    instantiatedNeutralCards.clear();
    equippedCards.clear();
}

void DeckBuilder::ScrollBothToTop() {
    // A vertical position of 1 is the top of the scroll range, 0 the bottom.
    if (scrollRect) scrollRect->SetNormalizedPosition({0, 1});
    if (deckScroll) deckScroll->SetNormalizedPosition({0, 1});
}

void DeckBuilder::OpenDeckSelector(int deckIndex) {
    // Cleared so that CloseDeckBuilder doesn't take the last deck of the list for an unsaved new
    // one and remove it.
    newDeck = false;
    LoadDeck(deckIndex);
    if (GameObject* panel = Panel()) panel->SetActive(true);
}

void DeckBuilder::LoadDeck(int deckIndex) {
    PlayerData* hub = PlayerData::instance;
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (!hub || deckIndex < 0 || static_cast<size_t>(deckIndex) >= hub->KyxDecks.size()) {
        Debug::LogError("Deck editor: no deck at index " + std::to_string(deckIndex));
        return;
    }
    // The flag lists are empty until the first reset, and FillSlot looks for a place only among
    // existing flags, so without this no card would get a slot.
    if (posEpic.size() != kEpicSlots) ResetSlotsAndLists();
    currentDeck = deckIndex;
    KyxDeck& deck = hub->KyxDecks[static_cast<size_t>(deckIndex)];
    // The deck is a reference into the player's data, so this reorders the stored list itself. The
    // slots of each rarity then fill in id order.
    std::sort(deck.factionCardsID.begin(), deck.factionCardsID.end());
    std::vector<const FactionCardData*> found;
    // Ids that the player's data can't resolve are left out here, and so also out of equippedCards
    // and of the next save.
    for (const std::string& id : deck.factionCardsID)
        if (const FactionCardData* card = hub->GetFactionCardFromID(id)) found.push_back(card);
    if (deckName) deckName->SetTextWithoutNotify(deck.deckName);
    // The collection must be built before the loop below, which hides the deck's cards in it;
    // ShowInCollection finds only cards already made.
    LoadCardsToSelect(deck.factions);
    for (const FactionCardData* card : found) {
        equippedCards.push_back(card);
        ShowInCollection(card->cardID, false);
        FillSlot(*card, false);  // a card of a full rarity stays in the list without a slot
    }
    ScrollBothToTop();
    Debug::Log("Deck Loaded");
    UpdateUiText();
}

// Appends to the instantiated lists without clearing them, so they must be empty on entry or the
// cards of an earlier deck would stay among the new ones.
void DeckBuilder::LoadCardsToSelect(Factions faction) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    const std::string prefix = FactionPrefix(faction);
    std::vector<const FactionCardData*> legendary, epic, action, neutral;
    for (const std::string& id : hub->unlockedCards) {
        // For "01-15" this compares "01". An id without a '-' is compared whole, since substr then
        // runs to its end.
        if (id.substr(0, id.find('-')) != prefix) continue;
        const FactionCardData* card = hub->GetFactionCardFromID(id);
        // Cards only the computer or a lesson plays are never offered for a player's deck.
        if (!card || card->notInPlayerDecks) continue;
        // Sorted into groups first, so the collection shows legendary, epic, action and neutral
        // cards in that order whatever the order of unlocking.
        switch (card->rarity) {
            case Rarities::legendary:
                legendary.push_back(card);
                break;
            case Rarities::epic:
                epic.push_back(card);
                break;
            case Rarities::neutral:
                neutral.push_back(card);
                break;
            default:
                action.push_back(card);
        }
    }
    // An unknown faction takes the first colour; the remainder keeps the index between 0 and 3.
    const Color colour = hub->factionColors[prefix.empty() ? 0 : static_cast<size_t>(faction) % 4];
    for (Graphic* g : {static_cast<Graphic*>(actionsBox), static_cast<Graphic*>(actionsExtraBox),
                       static_cast<Graphic*>(actionsTxt)})
        if (g) g->color = colour;
    // Tested after the tinting, so the action boxes get the faction's colour even when no
    // collection can be built.
    if (!collectionCard || !cardSelectorPivot) return;
    // Each card goes into the common list and into that of its rarity. The common one is what
    // hiding, tab filtering and destroying go through.
    auto make = [&](const std::vector<const FactionCardData*>& cards, std::vector<DeckBuilderCard*>& list) {
        for (const FactionCardData* card : cards) {
            DeckBuilderCard* made = collectionCard(cardSelectorPivot);
            if (!made) continue;
            made->UpdateArtStyle(*card);
            made->UpdateID(card->cardID);
            instantiatedCards.push_back(made);
            list.push_back(made);
        }
    };
    make(legendary, instantiatedLegendaryCards);
    make(epic, instantiatedEpicCards);
    make(action, instantiatedActionCards);
    make(neutral, instantiatedNeutralCards);
}

// Puts the card in the first free slot of its rarity and returns whether it got one. Loading
// passes opaque as false and leaves the image's colour as it is; adding a card by hand sets it to
// white.
bool DeckBuilder::FillSlot(const FactionCardData& card, bool opaque) {
    std::vector<bool>& flags = FlagsOf(card.rarity);
    std::vector<Image*>& slots = SlotsOf(card.rarity);
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) continue;
        // A free flag without an image ends the search with a failure, before the flag is set, so
        // a flag set here has an image behind it.
        if (i >= slots.size() || !slots[i]) return false;
        Image* slot = slots[i];
        slot->sprite = MiniArt(card);
        if (opaque) slot->color = Color::White();
        if (auto* holder = slot->gameObject().GetComponent<DeckBuilderCard>()) {
            holder->cardID = card.cardID;
            // The slot's index is kept on its card, because RemoveCardFromDeck starts from that
            // card and must find the image and flag again.
            holder->cardPos = static_cast<int>(i);
            if (holder->label) holder->label->SetPlainText(card.cardName);
        }
        slot->gameObject().SetActive(true);
        flags[i] = true;
        return true;
    }
    return false;
}

// Besides switching the object, it records the state in `showing`, which MoveToPoint reads so that
// a change of tab doesn't bring back cards that are in the deck.
void DeckBuilder::ShowInCollection(const std::string& id, bool show) {
    for (DeckBuilderCard* card : instantiatedCards) {
        if (card->cardID != id) continue;
        if (GameObject* holder = card->Holder()) holder->SetActive(show);
        card->showing = show;
    }
}

void DeckBuilder::AddCardToDeck(DeckBuilderCard& card) {
    PlayerData* hub = PlayerData::instance;
    const FactionCardData* data = hub ? hub->GetFactionCardFromID(card.cardID) : nullptr;
    // The slot is claimed first: when the rarity is full, the card stays visible in the collection
    // and isn't added to equippedCards.
    if (data && FillSlot(*data, true)) {
        ShowInCollection(data->cardID, false);
        equippedCards.push_back(data);
    }
    UpdateUiText();
}

void DeckBuilder::RemoveCardFromDeck(DeckBuilderCard& slotCard) {
    PlayerData* hub = PlayerData::instance;
    const FactionCardData* data = hub ? hub->GetFactionCardFromID(slotCard.cardID) : nullptr;
    if (!data) return;
    // Copied because closing the gap may write the next card's id into this same slot card, and
    // the collection must get back the removed one.
    const std::string removedId = slotCard.cardID;
    std::vector<Image*>& slots = SlotsOf(data->rarity);
    std::vector<bool>& flags = FlagsOf(data->rarity);
    // A negative position is treated as slot 0, which keeps the cast from giving a huge index.
    const size_t p = static_cast<size_t>(std::max(0, slotCard.cardPos));
    if (p < slots.size() && slots[p]) slots[p]->gameObject().SetActive(false);
    if (p < flags.size()) flags[p] = false;
    // Close the gap: every later occupied slot moves one place left.
    bool moved = false;
    bool shifting = false;
    const size_t last = flags.empty() ? 0 : flags.size() - 1;
    // Shifting starts at the first free flag that has an occupied one right after it. With five
    // slots full and slot 2 removed, the flags are 1,1,0,1,1: slot 2 starts the shift, 3 moves to
    // 2, then 4 moves to 3, leaving 1,1,1,1,0. The min keeps the look ahead inside the list at the
    // last slot, where nothing is left to move.
    for (size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i] && !shifting) {
            shifting = flags[std::min(i + 1, last)];
            continue;
        }
        if (!shifting || !flags[i] || i == 0) continue;
        Image* from = slots[i];
        Image* to = slots[i - 1];
        auto* fromCard = from->gameObject().GetComponent<DeckBuilderCard>();
        auto* toCard = to->gameObject().GetComponent<DeckBuilderCard>();
        if (toCard && fromCard) {
            toCard->cardID = fromCard->cardID;
            // The position follows the slot, not the card that moved, or a later removal would
            // clear the wrong place.
            toCard->cardPos = static_cast<int>(i - 1);
            if (toCard->label && fromCard->label) toCard->label->text = fromCard->label->text;
        }
        to->sprite = from->sprite;
        to->color = Color::White();
        to->gameObject().SetActive(true);
        flags[i - 1] = true;
        // The source is emptied and hidden at once. If another card follows, the next pass fills
        // and shows it again, so only the last source stays empty.
        if (fromCard) fromCard->ResetCard();
        from->gameObject().SetActive(false);
        flags[i] = false;
        moved = true;
    }
    // After a shift the removed card's slot already holds its neighbour, and resetting it would
    // wipe that card. Only when nothing moved, as on removing the last card, is the slot still to
    // be cleared.
    if (!moved) slotCard.ResetCard();
    // Takes out one entry at most, so a card listed twice keeps its other entry.
    auto it = std::find(equippedCards.begin(), equippedCards.end(), data);
    if (it != equippedCards.end()) equippedCards.erase(it);
    ShowInCollection(removedId, true);
    UpdateUiText();
}

// Counts occupied slots, not equippedCards, so a card that is in the list without a slot isn't
// included.
int DeckBuilder::GetCardCount() const {
    int count = 0;
    for (const std::vector<bool>* flags : {&posEpic, &posNeutral, &posLegendary, &posAction})
        count += static_cast<int>(std::count(flags->begin(), flags->end(), true));
    return count;
}

void DeckBuilder::UpdateUiText() {
    auto count = [](const std::vector<bool>& flags) {
        return static_cast<int>(std::count(flags.begin(), flags.end(), true));
    };
    const int e = count(posEpic), n = count(posNeutral), l = count(posLegendary), a = count(posAction);
    if (epicText) epicText->text = Counter("loc_txt_decks_epic", e, kEpicSlots, e < kEpicSlots);
    if (neutralText)
        neutralText->text = Counter("loc_txt_decks_neutral", n, kNeutralSlots, n < kNeutralSlots);
    if (legendaryText)
        legendaryText->text = Counter("loc_txt_decks_legendary", l, kLegendarySlots, l < kLegendarySlots);
    if (totalCardsCounter) {
        totalCardsCounter->text = std::to_string(e + n + l + a);
        // White needs 5 epic, 5 neutral, 2 legendary and at least 8 action cards, so 20 is the
        // smallest complete total. A total of 20 with only 1 legendary card stays red.
        const bool complete = e > 4 && n > 4 && l > 1 && a > 7;
        totalCardsCounter->color = complete ? Color::White() : Color{1, 0, 0, 1};
    }
    // The 18 action slots are shown as 8 regular and 10 extra ones. 6 action cards read 6/8 in red
    // and 0/10; 11 read 8/8 and 3/10. The extra count is never red, since those cards are optional
    // for a complete deck.
    const int extras = kActionSlots - kRegularActions;
    if (a <= kRegularActions) {
        if (actionText)
            actionText->text = Counter("loc_txt_decks_action", a, kRegularActions, a < kRegularActions);
        if (actionExtraText) actionExtraText->text = Counter("loc_txt_decks_actionextras", 0, extras, false);
    } else {
        if (actionText)
            actionText->text = Counter("loc_txt_decks_action", kRegularActions, kRegularActions, false);
        if (actionExtraText)
            actionExtraText->text = Counter("loc_txt_decks_actionextras", a - kRegularActions, extras, false);
    }
}

void DeckBuilder::SaveDeck() {
    // A second press while a save is under way does nothing, so a deck isn't posted twice at the
    // same time.
    if (saving_.Running()) return;
    if (GetCardCount() == 0) {
        CloseDeckBuilder();  // an empty deck is never sent; a new one is dropped
        return;
    }
    PlayerData* hub = PlayerData::instance;
    if (!hub || currentDeck < 0 || static_cast<size_t>(currentDeck) >= hub->KyxDecks.size()) {
        Debug::LogError("Deck editor: the edited deck is gone; nothing saved");
        return;
    }
    // Opened before the sequence starts; a failed request closes it in Save, a successful one
    // through CloseDeckBuilder.
    if (LoadingUI::instance) LoadingUI::instance->OpenLoadingUI(Localized("loc_txt_decks_saving"));
    KyxDeck& deck = hub->KyxDecks[static_cast<size_t>(currentDeck)];
    // The name goes into the player's data first, because Save reads it from there and not from
    // the input field.
    if (deckName) deck.deckName = deckName->text();
    deck.factionCardsID.clear();
    for (const FactionCardData* card : equippedCards) deck.factionCardsID.push_back(card->cardID);
    // A new deck stays new until the server has taken it: a refused first save is sent again as new.
    saving_ = StartSequence(Save(newDeck, currentDeck));
}

// Sends the deck at deckIndex, to be added or edited, then waits for the decks to be loaded anew
// and closes the editor. The index is passed rather than a reference, as the deck list may change
// while the sequence waits.
Sequence DeckBuilder::Save(bool asNew, int deckIndex) {
    // Gives the ids of one rarity in slot order, joined by commas, as the request's fields take
    // them.
    auto field = [this](Rarities rarity) {
        std::vector<std::string> ids;
        std::vector<Image*>& slots = SlotsOf(rarity);
        std::vector<bool>& flags = FlagsOf(rarity);
        for (size_t i = 0; i < flags.size() && i < slots.size(); ++i)
            if (flags[i] && slots[i])
                if (auto* card = slots[i]->gameObject().GetComponent<DeckBuilderCard>())
                    ids.push_back(card->cardID);
        return JoinIds(ids);
    };
    // Collected before the first wait, so later changes to the slots don't alter what is sent.
    const std::string legendaries = field(Rarities::legendary), actions = field(Rarities::action),
                      neutrals = field(Rarities::neutral), epics = field(Rarities::epic);
    co_await NextFrame();
    // Looked up again and the index checked again after the wait, since the player's data or the
    // deck may have gone in that frame.
    PlayerData* hub = PlayerData::instance;
    if (!hub || static_cast<size_t>(deckIndex) >= hub->KyxDecks.size()) co_return;
    const KyxDeck& deck = hub->KyxDecks[static_cast<size_t>(deckIndex)];
    std::shared_ptr<WebRequest> request;
    // A new deck is sent with its owner and faction. An existing one is addressed by its id in the
    // URL, and its faction isn't sent.
    if (asNew) {
        const std::string faction(FactionWireText(deck.factions));
        Debug::Log("New deck of " + faction);
        request = WebRequest::PostForm(BackendRequests::Url("gamedeck/add"),
                                       {{"username", hub->localPlayer.playerName},
                                        {"deckname", deck.deckName},
                                        {"faction", faction},
                                        {"legendaries", legendaries},
                                        {"actions", actions},
                                        {"neutrals", neutrals},
                                        {"epics", epics}});
    } else {
        request = WebRequest::PostForm(BackendRequests::Url("gamedeck/edit/", std::to_string(deck.ID)),
                                       {{"deckname", deck.deckName},
                                        {"legendaries", legendaries},
                                        {"actions", actions},
                                        {"neutrals", neutrals},
                                        {"epics", epics}});
    }
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Deck save", true)) {
        if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
        // The editor stays open with the edited deck, to be saved again.
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized("loc_txt_decks_saveerror"));
        co_return;
    }
    Debug::Log("Deck Guardado!");
    // This must come before CloseDeckBuilder, which removes the last deck of the list while
    // newDeck is set; after the reload that could be a saved deck.
    if (asNew) newDeck = false;  // the reload brings it with its own identifier
    PlayerDataLoads::Of(*hub).GetPlayerDecks();
    // The editor closes only after the reload, so that the deck sections it refreshes read the new
    // list. The wait also ends if the player's data goes away, or the sequence would never finish.
    co_await WaitUntil([] { return !PlayerData::instance || !PlayerData::instance->isGettingDecks; });
    CloseDeckBuilder();
}

// Ends the editing both after a save and without one. The order matters: objects are destroyed
// while the lists still name them, the lists are then reset, and an unsaved deck is dropped before
// the sections are redrawn.
void DeckBuilder::CloseDeckBuilder() {
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
    for (DeckBuilderCard* card : instantiatedCards)
        if (GameObject* holder = card->Holder()) GameObject::Destroy(holder);
    // The slot images belong to the panel and are used again for the next deck, so their cards are
    // reset rather than destroyed.
    for (std::vector<Image*>* slots : {&epicCards, &neutralCards, &legendaryCards, &actionCards})
        for (Image* slot : *slots)
            if (auto* card = slot ? slot->gameObject().GetComponent<DeckBuilderCard>() : nullptr)
                card->ResetCard();
    ResetSlotsAndLists();
    if (deckName) deckName->SetTextWithoutNotify("default");
    UpdateUiText();
    HideHighLightDeck();
    DropDraggeableCard();
    if (GameObject* panel = Panel()) panel->SetActive(false);
    PlayerData* hub = PlayerData::instance;
    // CreateNewDeck puts the new deck at the end of the list, so the last entry is the one to
    // drop.
    if (newDeck && hub && !hub->KyxDecks.empty()) hub->KyxDecks.pop_back();
    newDeck = false;
    if (Engine* engine = Engine::Current())
        for (DecksSection* section : engine->FindObjectsOfType<DecksSection>()) section->LoadAllDecks(3);
}

// The deck is added to the player's list at once, so that editing and saving reach it by index
// like any other; CloseDeckBuilder takes it out again if it wasn't saved.
void DeckBuilder::CreateNewDeck(Factions faction) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    if (posEpic.size() != kEpicSlots) ResetSlotsAndLists();
    newDeck = true;
    KyxDeck deck;
    deck.factions = faction;
    hub->KyxDecks.push_back(deck);
    // With three decks already there, the new one is the fourth and gets index 3.
    currentDeck = static_cast<int>(hub->KyxDecks.size()) - 1;
    if (deckName) deckName->SetTextWithoutNotify("default");
    LoadCardsToSelect(faction);
    UpdateUiText();
    if (GameObject* panel = Panel()) panel->SetActive(true);
    ScrollBothToTop();
}

// ---- Views

void DeckBuilder::MoveToPoint(int tab) {
    // The marker has its own range check, so a tab without a marker point still filters the cards.
    if (selectorMov && tab >= 0 && static_cast<size_t>(tab) < selectorPoints.size())
        Tweens::MoveAnchored(selectorMov, selectorPoints[static_cast<size_t>(tab)], kViewSeconds);
    if (tab < 0 || tab > 4) return;
    // Indexed by tab. Entry 0 is only a filler, because tab 0 offers every rarity; 1 is legendary,
    // 2 epic, 3 action and 4 neutral.
    static const Rarities kTabs[] = {Rarities::action, Rarities::legendary, Rarities::epic, Rarities::action,
                                     Rarities::neutral};
    PlayerData* hub = PlayerData::instance;
    for (DeckBuilderCard* card : instantiatedCards) {
        const FactionCardData* data = hub ? hub->GetFactionCardFromID(card->cardID) : nullptr;
        const bool offered = tab == 0 || (data && data->rarity == kTabs[tab]);
        // Both conditions are needed: the tab must offer the card, and it must not be in the deck
        // already.
        if (GameObject* holder = card->Holder()) holder->SetActive(offered && card->showing);
    }
}

// Enlarges a collection card from the pressed point to the centre. The guard also refuses a second
// card until the first has fully returned, because both would use the same view and the same
// starting point.
void DeckBuilder::ShowHighLightCollection(DeckBuilderCard* tapped, Vector2 position) {
    if (showingHighlightCollection || !tapped || !highLightCollection || !highLightCollectionObj) return;
    if (scrollRect) scrollRect->StopMovement();
    PlayerData* hub = PlayerData::instance;
    const FactionCardData* card = hub ? hub->GetFactionCardFromID(tapped->cardID) : nullptr;
    if (!card) return;
    RectTransform* rect = highLightCollectionObj;
    Canvas* canvas = rect->canvas();
    // Kept for HideHighLightCollection, which sends the card back to this point. Without a canvas
    // the position is used as it came.
    highlightFrom_ = canvas ? canvas->ScreenToCanvas(position) : position;
    // The tapped card's own face is hidden while the enlarged one stands for it; FinalPosition
    // shows it again at the end of the way back.
    if (tapped->designerObject) tapped->designerObject->SetActive(false);
    ActualHighlightedCollectionCard = tapped;
    GameObject* view = &rect->gameObject();
    // Set back to normal size, so that the growth to 1.6 starts from the size of a resting card.
    view->transform().localScale = {1, 1, 1};
    highLightCollection->Show(*card);
    highLightCollection->ShowDescription(false);
    // Without a centre to go to, the card grows where it was pressed.
    Vector2 to = centerPivot ? CanvasCenter(centerPivot) : highlightFrom_;
    rect->anchoredPosition = highlightFrom_;
    view->SetActive(true);
    // The description is switched on only on arrival, by FinalPosition, and stays hidden during
    // the flight.
    Tweens::MoveAnchored(rect, to, kViewSeconds).OnComplete([this] { FinalPosition(1); });
    Tweens::Scale(view, {1.6f, 1.6f, 1}, kViewSeconds);
    if (backgroundFade) {
        ShadeTakesClicks(*backgroundFade, true);
        backgroundFade->gameObject().SetActive(true);
        Tweens::Fade(backgroundFade, 0.7f, kViewSeconds);
    }
    showingHighlightCollection = true;
}

// Only starts the way back. The showing flag stays set until FinalPosition(0) runs, so no other
// card can be opened in the meantime.
void DeckBuilder::HideHighLightCollection() {
    if (!showingHighlightCollection || !highLightCollection || !highLightCollectionObj) return;
    RectTransform* rect = highLightCollectionObj;
    Tweens::MoveAnchored(rect, highlightFrom_, kViewSeconds).OnComplete([this] { FinalPosition(0); });
    Tweens::Scale(&rect->gameObject(), {1, 1, 1}, kViewSeconds);
    if (backgroundFade) {
        // Clicks are given up at once and not after the fade, so the fading shade no longer blocks
        // what lies behind it.
        ShadeTakesClicks(*backgroundFade, false);
        Tweens::Fade(backgroundFade, 0, kViewSeconds);
    }
    highLightCollection->ShowDescription(false);
}

// Called when a move of the enlarged card ends: 1 means it reached the centre, any other value
// that it is back at its start and can be put away.
void DeckBuilder::FinalPosition(int waypoint) {
    if (!highLightCollection || !highLightCollectionObj) return;
    if (waypoint == 1) {
        highLightCollection->ShowDescription(true);
        return;
    }
    if (ActualHighlightedCollectionCard && ActualHighlightedCollectionCard->designerObject)
        ActualHighlightedCollectionCard->designerObject->SetActive(true);
    highLightCollectionObj->gameObject().SetActive(false);
    showingHighlightCollection = false;
}

// Shares the shade with the collection view but doesn't make it take clicks; this view is closed
// by a call to HideHighLightDeck.
void DeckBuilder::ShowHighLightDeck(const FactionCardData& card) {
    if (highLightDeck) highLightDeck->Show(card);
    if (backgroundFade) {
        backgroundFade->gameObject().SetActive(true);
        Tweens::Fade(backgroundFade, 0.7f, kViewSeconds);
    }
    if (highLightDeckFade) {
        highLightDeckFade->gameObject().SetActive(true);
        Tweens::Fade(highLightDeckFade, 1, kViewSeconds);
    }
}

void DeckBuilder::UpdateHighLightDeckArt(const FactionCardData& card) {
    if (highLightDeck) highLightDeck->Show(card);
}

void DeckBuilder::HideHighLightDeck() {
    // The shade is left alone while a collection card is enlarged, since it then belongs to that
    // view.
    if (backgroundFade && !showingHighlightCollection) Tweens::Fade(backgroundFade, 0, kViewSeconds);
    if (highLightDeckFade) Tweens::Fade(highLightDeckFade, 0, kViewSeconds);
}

// The dragged card has two forms, a plain image and a full card face. This one shows the image and
// hides the face; the overload below does the opposite, so the two don't overlap.
void DeckBuilder::UpdateDraggeableCardArt(std::shared_ptr<Sprite> sprite) {
    if (draggableCard) {
        draggableCard->sprite = std::move(sprite);
        // Undoes DropDraggeableCard, which leaves the image fully transparent.
        draggableCard->color = Color::White();
        draggableCard->SetEnabled(true);
    }
    if (draggableCardFace) draggableCardFace->SetActive(false);
}

void DeckBuilder::UpdateDraggeableCardArt(const FactionCardData& card) {
    if (draggableCardDesigner && draggableCardFace) {
        draggableCardDesigner->Show(card);
        draggableCardFace->SetActive(true);
    }
    if (draggableCard) draggableCard->SetEnabled(false);
}

void DeckBuilder::UpdateDraggeableCardPos(Vector2 screenPosition) {
    // Both forms are moved, whichever is in view, so switching between them during a drag doesn't
    // make the card jump.
    for (GameObject* part : {draggableCard ? &draggableCard->gameObject() : nullptr, draggableCardFace}) {
        RectTransform* rect = part ? RectTransform::Of(part) : nullptr;
        Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) continue;
        rect->anchoredPosition = canvas->ScreenToCanvas(screenPosition);
    }
}

void DeckBuilder::DropDraggeableCard() {
    // The image is hidden by zero alpha and stays enabled, so showing it again needs its colour
    // restored as well.
    if (draggableCard) draggableCard->color = {1, 1, 1, 0};
    if (draggableCardFace) draggableCardFace->SetActive(false);
}

// ---- AddDeckButton

void AddDeckButton::Initialize() {
    // At 90 degrees the button stands edge-on and can't be seen; turning to 0 brings it to face
    // the player.
    yRot = 90;
    apearing = false;
    gameObject().transform().localEulerAngles = {0, yRot, 0};
}

void AddDeckButton::ButtonDown() {
    if (DeckBuilder* editor = DeckBuilder::InScene())
        editor->CreateNewDeck(faction);
    else
        Debug::LogWarning("AddDeckButton: no deck editor in the scene");
}

// Delays are counted in fixed updates, not seconds. A call during a running animation is ignored,
// so it doesn't start the wait again.
void AddDeckButton::ApearAnimation(int tileDelay, int startDelay) {
    if (apearing) return;
    delay = tileDelay + startDelay;
    delayCounter = 0;
    apearing = true;
}

void AddDeckButton::FixedUpdate() {
    if (!apearing || yRot <= 0) return;
    // With a delay of 3, three updates only count and the fourth makes the first turn.
    if (delayCounter < delay) {
        ++delayCounter;
        return;
    }
    // From 90 in steps of 5.6, sixteen updates leave 0.4 degrees; the seventeenth would go below
    // zero and is held at 0, which ends the animation.
    yRot = std::clamp(yRot - 5.6f, 0.f, 90.f);
    gameObject().transform().localEulerAngles = {0, yRot, 0};
    if (yRot <= 0) apearing = false;
}

}  // namespace kyx
