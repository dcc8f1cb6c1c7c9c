/*
 * Shows the player's decks as tiles and carries out what a tap on one means. DecksSection makes a
 * tile for each deck in PlayerData and keeps the selection; DeckObj handles the tap, which selects
 * or edits the deck in the collection, and in the chooser has the server validate the cards before
 * a room is joined. DeckSelector opens and closes the chooser around this. A tile knows its deck
 * only by its index in KyxDecks, so whenever that list changes the tiles must be renumbered or
 * rebuilt before the next tap.
 */
#include "src/menus/DecksSection.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "src/account/BackendRequests.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/account/SocialLink.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/menus/Widgets.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {
namespace {
// The longest gap between two taps on one tile that still counts as a double tap, in real seconds.
constexpr double kDoubleTapSeconds = 0.4;
const Color kCurrentArea{1, 0.85f, 0.3f, 1};
const Color kOtherArea{0.75f, 0.78f, 0.85f, 1};
// Degrees per fixed tick. A tile turned by 90 degrees faces the player after 17 ticks, since 16 *
// 5.6 is only 89.6.
constexpr float kTurnPerTick = 5.6f;

// Null when no engine is running or the scene has no main menu; callers test the result.
UIManagerMainMenu* Menu() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<UIManagerMainMenu>() : nullptr;
}

// Without a card the picture is cleared and blackened, so a tile that is given another deck does
// not keep the old deck's art.
void ShowSplash(Image* image, const FactionCardData* card) {
    if (!image) return;
    image->sprite = card ? ArtLoaderManager::GetFactionCardArt(FactionWireText(card->faction),
                                                               RarityName(card->rarity), card->cardName)
                         : nullptr;
    image->color = card ? Color::White() : Color::Black();
}
}  // namespace

// ---- CardsValidatorData

std::optional<CardsValidatorData> CardsValidatorData::FromJson(std::string_view text) {
    // Gives nothing unless the answer is an object with an integer "valid": {"valid":1} is read
    // with an empty card list, while {"valid":"1"} or {"valid":true} counts as unreadable.
    std::string why;
    nlohmann::json json = ParseOutsideJson(text, why);
    if (!json.is_object() || !json.contains("valid") || !json["valid"].is_number_integer())
        return std::nullopt;
    CardsValidatorData data;
    data.valid = json["valid"].get<int>();
    if (json.contains("disabled_cards")) {
        // The list may be absent, but if present it must be an array. Entries that are not strings
        // are dropped without rejecting the rest.
        if (!json["disabled_cards"].is_array()) return std::nullopt;
        for (const nlohmann::json& id : json["disabled_cards"])
            if (id.is_string()) data.disabled_cards.push_back(id.get<std::string>());
    }
    return data;
}

// ---- DeckObj

void DeckObj::Start() {
    gameObject().transform().localEulerAngles = {0, yRot, 0};
}

void DeckObj::FixedUpdate() {
    // Both delays are counted in fixed ticks, not seconds, and yRot doesn't move until they have
    // run out.
    if (!apearing || yRot <= 0) return;
    if (delayCounter < delay) {
        ++delayCounter;
        return;
    }
    // The clamp makes the last step land exactly on 0, which is what ends the animation: 0.4 - 5.6
    // would otherwise turn the tile past the front.
    yRot = std::clamp(yRot - kTurnPerTick, 0.f, 90.f);
    gameObject().transform().localEulerAngles = {0, yRot, 0};
    if (yRot <= 0) apearing = false;
}

// A call while the tile is waiting or turning is ignored, so it cannot restart the delay.
void DeckObj::ApearAnimation(int tileDelay, int startDelay) {
    if (apearing) return;
    delay = tileDelay + startDelay;
    delayCounter = 0;
    apearing = true;
}

// Also used to renumber a tile after a deletion. The name, index, faction and mode are set first
// and hold even without player data; the art and the card check need a valid index into KyxDecks
// and are otherwise left as they were.
void DeckObj::UpdateDeck(const std::string& name, int deckIndex, Factions deckFaction, bool collection) {
    if (text) text->text = RichText::Escape(name);  // the player's own text, shown as typed
    deckNumber = deckIndex;
    faction = deckFaction;
    collections = collection;
    PlayerData* hub = PlayerData::instance;
    if (factionText) {
        // For display only: alphaguard is shown as VERAVUDARE, while the other factions show their
        // wire text in capitals.
        factionText->text =
            UpperText(FactionCodeName(faction) == "alphaguard" ? "veravudare" : FactionWireText(faction));
        if (hub) factionText->color = hub->factionColors[static_cast<size_t>(faction)];
    }
    if (!hub || deckIndex < 0 || static_cast<size_t>(deckIndex) >= hub->KyxDecks.size()) return;
    const KyxDeck& deck = hub->KyxDecks[static_cast<size_t>(deckIndex)];
    std::vector<const FactionCardData*> legendaries;
    // Takes the first two legendaries in the deck's own order and skips ids the catalogue doesn't
    // know. With only one found, the second picture goes black.
    for (const std::string& id : deck.factionCardsID) {
        const FactionCardData* card = hub->GetFactionCardFromID(id);
        if (card && card->rarity == Rarities::legendary && legendaries.size() < 2)
            legendaries.push_back(card);
    }
    ShowSplash(splashArtImage1, !legendaries.empty() ? legendaries[0] : nullptr);
    ShowSplash(splashArtImage2, legendaries.size() > 1 ? legendaries[1] : nullptr);
    // Kept for ButtonDown, which decides by the value of the last update and does not count the
    // cards again at the tap.
    enoughCards = deck.CheckIfHasEnoughCards();
    if (notEnoughCardsAlert) notEnoughCardsAlert->SetActive(!enoughCards);
}

void DeckObj::ShowAsSelected(bool selected) {
    if (selectedDeck) selectedDeck->SetActive(selected);
    if (outline) outline->effectColor = selected ? Color::White() : Color{0, 0, 0, 0};
}

// Looks up the nearest section above the tile on each call, so the tile has to be placed somewhere
// under the object that carries it. Null if there is none.
DecksSection* DeckObj::Section() {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* section = p->GetComponent<DecksSection>()) return section;
    return nullptr;
}

void DeckObj::ButtonDown() {
    DecksSection* section = Section();
    PlayerData* hub = PlayerData::instance;
    if (collections) {
        const double now = Time::realtimeSinceStartup();
        // The time is kept per tile, so quick taps on two different tiles only select. Taps on one
        // tile at 10.0 and 10.3 s open the editor; at 10.0 and 10.5 s they just select it twice.
        if (lastSelectTime >= 0 && now - lastSelectTime < kDoubleTapSeconds && section)
            section->OpenEditor(deckNumber);
        lastSelectTime = now;
        if (section) section->SelectDeck(this);
        return;
    }
    if (!hub) return;
    // Covers every tile of the section, not just this one: a second deck tapped during the wait
    // would otherwise start a second validation and join.
    if (section && section->RequestUnderWay()) {
        Debug::Log("Deck chooser: a deck is already on its way to the room; tap ignored");
        return;
    }
    // A deck with missing cards leads to the editor instead of a match, except for test server
    // accounts, which may play it.
    if (!enoughCards && !PlayerData::IsTestServerAccount(hub->localPlayer.playerName)) {
        if (section) section->OpenEditor(deckNumber);
        return;
    }
    std::string roomType;
    switch (hub->currentMatch.type) {
        case TypeOfMatch::casual:
            roomType = "casual";
            break;
        case TypeOfMatch::ranked:
            roomType = "ranked";
            break;
        case TypeOfMatch::AI:
            hub->tutorialNumber = -1;
            roomType = "ai";
            break;
        case TypeOfMatch::friendMatch:
            // The friend challenge sends the deck itself and waits for the other side.
            hub->currentMatch.currentFaction = faction;
            if (SocialLink::instance) SocialLink::instance->ChooseFriendMatchDeck(deckNumber);
            return;
        default:
            return;
    }
    // Comes before the validation because the cards sent are the ones localPlayer holds after this
    // call.
    hub->selectDeck(deckNumber);
    hub->currentMatch.currentFaction = faction;
    CheckCardsAndJoinRoom(hub->localPlayer.cards, roomType);
}

// The arguments are taken by value and moved on, because the sequence outlives this call and needs
// its own copies across its waits.
void DeckObj::CheckCardsAndJoinRoom(std::vector<std::string> cards, std::string roomType) {
    StartSequence(ValidateAndJoin(std::move(cards), std::move(roomType)));
}

// Joins the room only at the very end. A failed request, an unreadable answer or a rejected deck
// stops it earlier, except that a test server account goes on after a rejection, with the report
// only logged.
Sequence DeckObj::ValidateAndJoin(std::vector<std::string> cards, std::string roomType) {
    // Cleared however the sequence ends, also when the tile is destroyed while it waits.
    struct Busy {
        // The flag is the tile's own `validating`, which DecksSection::RequestUnderWay reads to
        // refuse further taps.
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(validating);
    if (LoadingUI::instance) LoadingUI::instance->OpenLoadingUI(Localized("loc_tlt_deckselector_validate"));
    // The list is one path segment: the separators and anything else a stored id holds are encoded.
    auto request = WebRequest::Get(BackendRequests::Url("validate_cards/", JoinList(cards, ',')));
    co_await request->Send();
    // Keeps the loading screen up for at least half a second, so a fast answer does not make it
    // flash.
    co_await WaitForSecondsRealtime(0.5);
    // Closed before the answer is judged, so none of the exits below leaves it open. The instance
    // is tested again because it may have gone during the waits.
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
    if (BackendRequests::Failed(*request, "Deck validation", true)) co_return;
    std::optional<CardsValidatorData> answer = CardsValidatorData::FromJson(request->text());
    if (!answer) {
        Debug::LogError("Deck validation: unreadable answer " + BackendRequests::ForLog(request->text()));
        co_return;
    }
    if (answer->valid != 1) {
        const std::string report = CreateDisabledCardsReport(*answer);
        PlayerData* hub = PlayerData::instance;
        if (!hub || !PlayerData::IsTestServerAccount(hub->localPlayer.playerName)) {
            KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), report);
            co_return;
        }
        Debug::Log(report);
    }
    // Joins with the same list that was validated, not with whatever localPlayer holds by now.
    if (Matchmaking::instance) Matchmaking::instance->JoinRoom(cards, roomType);
    if (DeckSelector::instance) DeckSelector::instance->CloseDeckSelector();
}

// One name per line between a heading and a closing text. If the server rejects a deck without
// naming cards, the two texts follow each other directly.
std::string DeckObj::CreateDisabledCardsReport(const CardsValidatorData& data) {
    std::string names;
    PlayerData* hub = PlayerData::instance;
    for (const std::string& id : data.disabled_cards) {
        const FactionCardData* card = hub ? hub->GetFactionCardFromID(id) : nullptr;
        // An id the catalogue does not know is shown as it is: the player still learns what to drop.
        names += (card ? card->cardName : id) + "\n";
    }
    return Localized("loc_txt_decks_disabled1") + ":\n" + names + Localized("loc_txt_decks_disabled2");
}

// ---- DecksSection

void DecksSection::LoadAllDecks(int startDelay) {
    // Clearing first keeps a reload from doubling the tiles. It also runs when there is no player
    // data, which leaves the list empty.
    CleanDecks();
    PlayerData* hub = PlayerData::instance;
    if (!hub || !deckObj) return;
    for (size_t k = 0; k < hub->KyxDecks.size(); ++k) {
        DeckObj* tile = deckObj(deckPivot ? deckPivot : &gameObject());
        if (!tile) continue;
        const KyxDeck& deck = hub->KyxDecks[k];
        tile->UpdateDeck(deck.deckName, static_cast<int>(k), deck.factions, isCollection);
        // Tiles turn in one after another: with a startDelay of 3, the first three begin after 6,
        // 9 and 12 ticks.
        tile->ApearAnimation(3 + 3 * static_cast<int>(k), startDelay);
        decks.push_back(tile);
    }
}

void DecksSection::CleanDecks() {
    // The selection is dropped before the tiles are destroyed, as currentDeck points to one of
    // them.
    UnselectDecks();
    for (DeckObj* tile : decks) GameObject::Destroy(&tile->gameObject());
    decks.clear();
    for (AddDeckButton* button : factionButtons) {
        button->Initialize();
        button->gameObject().SetActive(false);
    }
    if (backButton) backButton->SetActive(false);
    if (addDeckButton) addDeckButton->SetActive(true);
}

void DecksSection::UnselectDecks() {
    if (currentDeck) currentDeck->ShowAsSelected(false);
    currentDeck = nullptr;
    if (deleteDeckBtn) deleteDeckBtn->isEnabled = false;
    if (editDeckBtn) editDeckBtn->isEnabled = false;
}

// Null is allowed and just clears the selection. The old tile is unmarked first and the new one
// marked last, so selecting the same tile again leaves it marked.
void DecksSection::SelectDeck(DeckObj* tile) {
    if (currentDeck) currentDeck->ShowAsSelected(false);
    currentDeck = tile;
    if (deleteDeckBtn) deleteDeckBtn->isEnabled = tile != nullptr;
    if (editDeckBtn) editDeckBtn->isEnabled = tile != nullptr;
    if (tile) tile->ShowAsSelected(true);
}

void DecksSection::EditCurrentDeck() {
    if (currentDeck)
        OpenEditor(currentDeck->deckNumber);
    else
        UnselectDecks();
}

void DecksSection::OpenEditor(int deckIndex) {
    // A function set in openEditor takes precedence over the editor found in the scene.
    if (openEditor)
        openEditor(deckIndex);
    else if (DeckBuilder* editor = DeckBuilder::InScene())
        editor->OpenDeckSelector(deckIndex);
    else
        Debug::LogWarning("Decks: no deck editor to open deck " + std::to_string(deckIndex));
}

void DecksSection::DeleteDeckButton() {
    if (!currentDeck) return;
    // The alert only asks. DeleteDeckConfirm reads currentDeck again when the player agrees, and
    // does nothing if the selection has gone by then.
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_lbl_decks_deletealert"),
                                             Localized("loc_txt_decks_deletealert"),
                                             [this] { DeleteDeckConfirm(); });
}

void DecksSection::DeleteDeckConfirm() {
    PlayerData* hub = PlayerData::instance;
    DeckObj* tile = currentDeck;
    if (!hub || !tile || tile->deckNumber < 0 ||
        static_cast<size_t>(tile->deckNumber) >= hub->KyxDecks.size())
        return;
    // The tile leaves the list and the selection before its object is handed on for deletion, so
    // the section keeps no pointer to it.
    decks.erase(std::remove(decks.begin(), decks.end(), tile), decks.end());
    currentDeck = nullptr;
    // The ID is read while the index still fits the list; after the deletion only the ID
    // identifies the deck.
    const int deckID = hub->KyxDecks[static_cast<size_t>(tile->deckNumber)].ID;
    hub->DeleteDeckConfirmation(deckID, &tile->gameObject());
    UnselectDecks();
    // Pairs tiles and decks by position: once deck 1 of three is gone, the tile that was number 2
    // becomes number 1. Both lengths are tested because the lists may differ.
    for (size_t k = 0; k < decks.size() && k < hub->KyxDecks.size(); ++k)
        decks[k]->UpdateDeck(hub->KyxDecks[k].deckName, static_cast<int>(k), hub->KyxDecks[k].factions,
                             isCollection);
    StartSequence(AfterDeletion(deckID));
}

Sequence DecksSection::AfterDeletion(int deckID) {
    // The wait also ends if the player data goes away, which the test after it catches.
    co_await WaitWhile(
        [] { return PlayerData::instance && PlayerDataLoads::Of(*PlayerData::instance).DeletingDeck(); });
    PlayerData* hub = PlayerData::instance;
    if (!hub) co_return;
    // The list read back replaces the one the tiles were numbered on: a refused deletion brings
    // the deck back, and every tile must act on the deck it names.
    LoadAllDecks(3);
    // Searches by ID because positions have shifted. A deck still in the list means the deletion
    // was refused, and the player is told so.
    if (std::any_of(hub->KyxDecks.begin(), hub->KyxDecks.end(),
                    [&](const KyxDeck& d) { return d.ID == deckID; }))
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_decks_deleteerror"));
}

// Replaces the tiles with the faction buttons in the same grid, turned in with the same 3 tick
// stagger. The way back is LoadAllDecks, whose CleanDecks hides them again.
void DecksSection::NewDeckButton() {
    CleanDecks();
    for (size_t k = 0; k < factionButtons.size(); ++k) {
        factionButtons[k]->ApearAnimation(3 + 3 * static_cast<int>(k), 0);
        factionButtons[k]->gameObject().SetActive(true);
    }
    if (backButton) backButton->SetActive(true);
    if (addDeckButton) addDeckButton->SetActive(false);
}

void DecksSection::ChangeState(int newState) {
    // The faction card window lies apart from the panels, so it is faded out whichever panel is
    // chosen.
    if (cardCollection) FadePanelOut(cardCollection);
    newState = std::clamp(newState, 0, static_cast<int>(panels.size()));
    for (size_t i = 0; i < panels.size(); ++i) {
        const bool current = static_cast<int>(i) == newState;
        if (current)
            FadePanelIn(panels[i]);
        else if (panels[i]->activeInHierarchy())
            FadePanelOut(panels[i]);
        if (i < topBartexts.size() && topBartexts[i])
            topBartexts[i]->color = current ? kCurrentArea : kOtherArea;
    }
    state = newState;
}

void DecksSection::TurnAllPanelsOff() {
    for (GameObject* panel : panels)
        if (panel->activeInHierarchy()) FadePanelOut(panel);
}

// Covers both stages of a tap: the validation, flagged on the tile, and then the matchmaking,
// flagged on the NetworkManager.
bool DecksSection::RequestUnderWay() const {
    if (std::any_of(decks.begin(), decks.end(), [](const DeckObj* tile) { return tile->validating; }))
        return true;
    return NetworkManager::instance && NetworkManager::instance->isInMatchmaking;
}

// ---- DeckSelector

void DeckSelector::OpenDeckSelector() {
    // The room and the friend's ready message carry the skin equipped for each community card.
    if (PlayerData* hub = PlayerData::instance)
        hub->localPlayer.communitySkins = hub->EquippedCommunitySkins();
    // The chooser is built inactive, so it has to be activated before it can fade in.
    gameObject().SetActive(true);
    if (UIManagerMainMenu* menu = Menu()) menu->HideAllPanels();
    FadePanelIn(&gameObject());
}

// Used once a deck has been accepted: the menu goes to its state 0, whereas CancelDeckSelector
// returns it to the state it was in.
void DeckSelector::CloseDeckSelector() {
    if (UIManagerMainMenu* menu = Menu()) menu->ChangeState(0);
    FadePanelOut(&gameObject());
}

void DeckSelector::CancelDeckSelector() {
    PlayerData* hub = PlayerData::instance;
    // For a friend match the other player is waiting for a deck, so the challenge is called off
    // before the chooser goes.
    if (hub && hub->currentMatch.type == TypeOfMatch::friendMatch && SocialLink::instance)
        SocialLink::instance->CancelFriendChallenge(SocialLink::instance->challengePeer());
    // Entering the recorded state again brings back the panels that OpenDeckSelector hid.
    if (UIManagerMainMenu* menu = Menu()) menu->ChangeState(menu->state);
    FadePanelOut(&gameObject());
}

}  // namespace kyx
