/*
 * Keeps the match's community cards in lists (deck, seven rows, two halves of the neutral row,
 * plateau, afterlife) and moves card pointers between them. An operation changes the lists first
 * and then calls the align methods, which give the cards new target positions to ease towards; the
 * deck alone is laid out by moving the objects. Rows 0 to 2 score for the local player and rows 4
 * to 6 for the opponent. The manager also tracks which card is shown enlarged, and opening another
 * zoom first puts the earlier one back. Other managers and the presentation are reached through
 * singletons and hooks, several of which are tested for null so that the board can work without
 * them.
 */
#include "src/match/MatchRecording.h"
#include "src/match/CardManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "src/match/CardHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchLesson.h"

using kyx::Debug;
using kyx::Vector3;

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Reports whether the item was there, which callers use to choose the next step, such as trying
// the other neutral half or placing a card taken from the afterlife.
template <class T>
bool EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

template <class T>
void EraseAll(std::vector<T*>& list, const T* item) {
    std::erase(list, item);
}

int ClampRow(int row, int maxRow) {
    return std::clamp(row, 0, maxRow);
}

// An unset list of colours or values accepts any card, while a list that is set but empty accepts
// none.
bool Matches(const CommunityCard* card, const CardManager::Colors& colors,
             const CardManager::Values& values) {
    if (colors && std::find(colors->begin(), colors->end(), card->properties.cardColor) == colors->end())
        return false;
    if (values && std::find(values->begin(), values->end(), card->properties.value) == values->end())
        return false;
    return true;
}

// Keeps the order of the source and takes a card once, even if the source holds its pointer twice.
std::vector<CommunityCard*> Filter(const std::vector<CommunityCard*>& source,
                                   const CardManager::Colors& colors, const CardManager::Values& values) {
    std::vector<CommunityCard*> result;
    for (CommunityCard* card : source)
        if (Matches(card, colors, values) && !Contains(result, card)) result.push_back(card);
    return result;
}

bool LocalTurnNow() {
    return GameManager::LocalTurnNow();
}

// Off its row (a neutral card off its half too), the plateau and both pick lists; a card killed
// from the plateau must not stay there as well as in the afterlife.
void TakeOffBoard(CardManager& board, const CommunityCard* card) {
    // A card is expected in one row at most, so the search ends at the first hit. For row 3 the
    // half must be cleared as well, because AlignAllCards lays that row out from the halves and
    // would go on placing the card.
    for (int r = 0; r < 7; ++r) {
        if (EraseFirst(board.cardsOnBoard[r], card)) {
            if (r == 3 && !EraseFirst(board.commLeftCards, card)) EraseFirst(board.commRightCards, card);
            break;
        }
    }
    EraseAll(board.plateauCards, card);
    if (GameManager::instance) EraseAll(GameManager::instance->possiblePicks, card);
    if (FactionManager::instance) EraseAll(FactionManager::instance->possiblePicks, card);
}

}  // namespace

CardManager::CardManager() {
    instance = this;
}

CardManager::~CardManager() {
    // Clears the pointer only if it still names this object, so destroying an old manager after a
    // new one was made leaves the new one in place.
    if (instance == this) instance = nullptr;
}

// ---- Start of match ----

CommunityCard* CardManager::CreateCommunityCard(const CommunityCardValues& values, const std::string& matchID,
                                                Vector3 at) {
    kyx::GameObject* object = kyx::GameObject::Create("CommunityCard " + matchID, &gameObject());
    object->transform().SetPosition(at);
    auto* card = object->AddComponent<CommunityCard>();
    CommunityCardValues source = values;
    card->SetProperties(CommunityCardValues::CopyOf(source));
    card->cardID = matchID;
    // Comes after the properties and the identifier are set, because the hook builds the face from
    // them.
    CardHooks::Get().DressCommunityCard(*card);
    return card;
}

// Works in two passes: the first resolves the identifiers to their values, the second makes the
// cards in the same order, with the front of deckCards as the top. An empty identifier list gives
// an empty deck and still returns true.
bool CardManager::FillCommunityDeck() {
    MatchHub* hub = MatchHub::Get();
    if (!hub) {
        Debug::LogError("CardManager: no player data to build the community deck from.");
        return false;
    }
    const std::vector<std::string>& ids = hub->CommunityDeck();
    std::vector<CommunityCardValues>& catalogue = hub->CommunityCards();

    // Every identifier must name a catalogue entry (identifier minus its copy digit) before any
    // card is made, so a deck that does not match the catalogue deals nothing at all.
    std::vector<const CommunityCardValues*> entries;
    entries.reserve(ids.size());
    const MatchLesson& lesson = MatchLesson::Get();
    for (const std::string& id : ids) {
        // A lesson's fixed cards carry lesson identifiers that name no catalogue entry.
        const CommunityCardValues* entry = lesson.Playing() ? lesson.DeckCard(id) : nullptr;
        if (entry) {
            entries.push_back(entry);
            continue;
        }
        // The last character is the copy number, one decimal digit.
        if (id.size() >= 2 && id.back() >= '0' && id.back() <= '9') {
            // Cuts off the copy digit: "ab12" is copy 2 of catalogue entry "ab1".
            std::string catalogueID = id.substr(0, id.size() - 1);
            for (const auto& candidate : catalogue)
                if (candidate.cardID == catalogueID) {
                    // Points into the hub's catalogue, so that vector must not change before the
                    // second pass has copied the values into the cards.
                    entry = &candidate;
                    break;
                }
        }
        if (!entry) {
            Debug::LogError("<color=red>Community deck refused: identifier \"" + id +
                            "\" has no catalogue entry.</color>");
            return false;
        }
        entries.push_back(entry);
    }

    const auto n = static_cast<float>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        // Staggers the objects in z: with 60 cards, the top card (i = 0) lies 60 separations below
        // the deck's z and the last card one separation below it.
        Vector3 at{deckPosition.x, deckPosition.y,
                   deckPosition.z - deckCardsSeparation * n + deckCardsSeparation * static_cast<float>(i)};
        CommunityCard* card = CreateCommunityCard(*entries[i], ids[i], at);
        card->transform().localEulerAngles = {0, 180, 90};
        // The target is the same deck position for all the cards; only the objects are staggered.
        card->position = deckPosition;
        card->isInDeck = true;
        deckCards.push_back(card);
    }
    MatchHooks::Get().RecorderSetCommunityDeck(deckCards);
    return true;
}

// Does something only while a lesson is playing; in other matches the rows are left as they are.
void CardManager::FillRows() {
    const MatchLesson& lesson = MatchLesson::Get();
    if (!lesson.Playing()) return;
    for (size_t row = 0; row < cardsOnBoard.size(); ++row) {
        const std::vector<CommunityCardValues>* cards = lesson.StartingRow(static_cast<int>(row));
        if (!cards) continue;
        for (const CommunityCardValues& values : *cards) {
            Vector3 at{xPositions[row], maxLimits[0], zPositions[row]};
            CommunityCard* card = CreateCommunityCard(values, values.cardID, at);
            // Target and object start at the same place, so a card has nowhere to glide until the
            // alignment below gives it its place in the row.
            card->position = at;
            card->RefreshCard();
            cardsOnBoard[row].push_back(card);
        }
    }
    AlignAllCards();
    UpdateScoreUI();
}

// ---- Queries ----

CommunityCard* CardManager::GetCommunityCardFromID(const std::string& id) const {
    // Looks through the rows and then the plateau, not the deck or the afterlife. A card lying
    // there is logged as not found and gives null.
    for (const auto& row : cardsOnBoard)
        for (CommunityCard* card : row)
            if (card->cardID == id) return card;
    for (CommunityCard* card : plateauCards)
        if (card->cardID == id) return card;
    Debug::LogError("Community Card: " + id + " not found.");
    return nullptr;
}

// The plateau is asked first and gives kPlateau; -1 means the card is neither there nor in a row,
// as for a deck or afterlife card.
int CardManager::FindCurrentPosition(const CommunityCard* card) const {
    if (Contains(plateauCards, card)) return kPlateau;
    for (int r = 0; r < 7; ++r)
        if (Contains(cardsOnBoard[r], card)) return r;
    return -1;
}

int CardManager::GetCurrentPosition(const CommunityCard* card) const {
    if (Contains(plateauCards, card)) return kPlateau;
    // Searches from row 6 down, where FindCurrentPosition goes up; the two would differ only for a
    // card listed in more than one row.
    for (int r = 6; r >= 0; --r)
        if (Contains(cardsOnBoard[r], card)) return r;
    return -1;
}

// Knows the inner rows 1 to 5 alone. Row 0, row 6, the plateau and a card found nowhere all give
// 0, so a 0 does not prove that the card is in row 0.
int CardManager::GetCardPosition(const CommunityCard* card) const {
    for (int r = 5; r >= 1; --r)
        if (Contains(cardsOnBoard[r], card)) return r;
    return 0;
}

std::vector<CommunityCard*> CardManager::GetDeckCards(const Colors& colors, const Values& values) const {
    return Filter(deckCards, colors, values);
}

std::vector<CommunityCard*> CardManager::GetAfterlifeCards(const Colors& colors, const Values& values) const {
    return Filter(afterlifeCards, colors, values);
}

// Returns cards in row order, then in their order within the row. Protected and frozen cards are
// left out unless the caller asks for them.
std::vector<CommunityCard*> CardManager::GetBoardCards(const Colors& colors, const Values& values,
                                                       const Rows& rows, bool includeProtected,
                                                       bool includeFrozen) const {
    std::vector<CommunityCard*> result;
    for (int r = 0; r < 7; ++r) {
        // Unset rows mean the whole board; a set but empty list means no row at all.
        if (rows && std::find(rows->begin(), rows->end(), r) == rows->end()) continue;
        for (CommunityCard* card : cardsOnBoard[r]) {
            if (!Matches(card, colors, values) || Contains(result, card)) continue;
            if (card->statusManager.allyProtected && !includeProtected) continue;
            if (card->statusManager.frozen && !includeFrozen) continue;
            result.push_back(card);
        }
    }
    return result;
}

std::vector<CommunityCard*> CardManager::GetPlateauCards(const Colors& colors, const Values& values,
                                                         bool includeProtected, bool includeFrozen) const {
    std::vector<CommunityCard*> result;
    for (CommunityCard* card : plateauCards) {
        if (!Matches(card, colors, values) || Contains(result, card)) continue;
        if (card->statusManager.allyProtected && !includeProtected) continue;
        if (card->statusManager.frozen && !includeFrozen) continue;
        result.push_back(card);
    }
    return result;
}

std::vector<CommunityCard*> CardManager::AfterlifeCards() {
    // Returns a copy, so the caller may kill or revive cards while walking it. CurrentAfterlife
    // gives the live list instead.
    return instance ? instance->afterlifeCards : std::vector<CommunityCard*>{};
}

// Covers all seven rows and leaves out protected cards, but keeps frozen ones.
std::vector<CommunityCard*> CardManager::GetCardsFromColor(CardColors color) const {
    std::vector<CommunityCard*> result;
    for (const auto& row : cardsOnBoard)
        for (CommunityCard* card : row)
            if (card->properties.cardColor == color && !card->statusManager.allyProtected)
                result.push_back(card);
    return result;
}

// Narrower than the overload without an exception: it looks at rows 1 to 5 only and drops frozen
// cards as well as protected ones.
std::vector<CommunityCard*> CardManager::GetCardsFromColor(CardColors color,
                                                           const CommunityCard* except) const {
    std::vector<CommunityCard*> result;
    for (int r = 1; r <= 5; ++r)
        for (CommunityCard* card : cardsOnBoard[r])
            if (card != except && card->properties.cardColor == color && !card->statusManager.frozen &&
                !card->statusManager.allyProtected)
                result.push_back(card);
    return result;
}

std::vector<CommunityCard*> CardManager::GetCardsFromColorInRange(int minRow, int maxRow,
                                                                  CardColors color) const {
    std::vector<CommunityCard*> result;
    if (maxRow < minRow) return result;
    // Limits the range to real rows, so -1 to 8 scans rows 0 to 6.
    for (int r = std::max(minRow, 0); r <= std::min(maxRow, 6); ++r)
        for (CommunityCard* card : cardsOnBoard[r])
            if (card->properties.cardColor == color && !card->statusManager.allyProtected)
                result.push_back(card);
    return result;
}

std::vector<CommunityCard*> CardManager::GetCardsInRange(int minRow, int maxRow) const {
    std::vector<CommunityCard*> result;
    if (maxRow < minRow) return result;
    for (int r = std::max(minRow, 0); r <= std::min(maxRow, 6); ++r)
        for (CommunityCard* card : cardsOnBoard[r])
            if (!card->statusManager.allyProtected) result.push_back(card);
    return result;
}

CardColors CardManager::GetCardColors(int n) {
    // Numbers outside 0 to 7 fall back to black instead of being cast to a colour.
    return n >= 0 && n <= 7 ? static_cast<CardColors>(n) : CardColors::black;
}

// Adds up the values in rows 0 to 2, protected and frozen cards included. Row 3 counts for neither
// player.
int CardManager::Player1Score() const {
    int sum = 0;
    for (int r = 0; r <= 2; ++r)
        for (CommunityCard* card : cardsOnBoard[r]) sum += card->properties.value;
    return sum;
}

int CardManager::Player2Score() const {
    int sum = 0;
    for (int r = 4; r <= 6; ++r)
        for (CommunityCard* card : cardsOnBoard[r]) sum += card->properties.value;
    return sum;
}

void CardManager::UpdateScoreUI() const {
    MatchHooks::Get().UpdateScoreUI(Player1Score(), Player2Score());
    MatchRecording::Get().SetPlayerScores(Player1Score(), Player2Score());
}

// ---- Operations ----

void CardManager::JoinNeutralHalf(CommunityCard* card) {
    // The right half gets the card only when it is shorter, so ties go left: three cards entering
    // an empty row go left, right, left. The card must not be in a half already, which is why
    // MoveCard clears both first.
    if (commRightCards.size() < commLeftCards.size())
        commRightCards.push_back(card);
    else
        commLeftCards.push_back(card);
}

void CardManager::ProtectOnEntry(CommunityCard* card) {
    card->statusManager.Add<ProtectedStatus>(nullptr);
    card->statusManager.UpdateStatus();
}

CommunityCard* CardManager::DrawForLeader() {
    // Set before the deck is checked, so a draw that finds the deck empty also counts as done.
    if (GameManager::instance) GameManager::instance->alreadyDrawn = true;
    if (deckCards.empty()) {
        Debug::LogError("CardManager: leader draw from an empty community deck.");
        return nullptr;
    }
    CommunityCard* card = deckCards.front();
    // The card now belongs to no list of the board; the caller holds the returned pointer and has
    // to place it.
    deckCards.erase(deckCards.begin());
    card->isInDeck = false;
    card->displaySize = DisplaySize::big;
    card->displayRotation = DisplayRotation::straight;
    card->displayFace = DisplayFace::front;
    card->UpdateArtWork();
    return card;
}

CommunityCard* CardManager::DrawCommunity(bool plateau, int rowToAdd, const std::string& cardID,
                                          bool updateArtWork) {
    // The text "null" asks for the top card, and any other identifier is searched for in the deck.
    // On an empty deck begin equals end, so both cases end in the error branch below.
    auto it = deckCards.begin();
    if (cardID != "null")
        it = std::find_if(deckCards.begin(), deckCards.end(),
                          [&](const CommunityCard* c) { return c->cardID == cardID; });
    if (it == deckCards.end()) {
        // Nothing to draw: an empty deck, or the identifier is not among the deck cards.
        Debug::LogError(deckCards.empty() ? std::string("CardManager: draw from an empty community deck.")
                                          : "CardManager: card " + cardID + " is not in the community deck.");
        return nullptr;
    }
    // The pointer is read out first, because erasing from the vector makes the iterator invalid.
    CommunityCard* card = *it;
    if (updateArtWork) card->UpdateArtWork();
    card->facePartOn = true;
    deckCards.erase(it);
    card->isInDeck = false;
    if (plateau) {
        plateauCards.push_back(card);
    } else {
        cardsOnBoard[ClampRow(rowToAdd, 6)].push_back(card);
        if (rowToAdd == 0 || rowToAdd == 6) ProtectOnEntry(card);
        if (rowToAdd == 3) JoinNeutralHalf(card);
    }
    AlignAllCards();
    return card;
}

// Draws the top card without putting it in a row or on the plateau, so AlignAllCards leaves the
// target set here alone. MoveCard can take it from there, as it accepts a card that is in no list.
CommunityCard* CardManager::DrawCommunityInRowEffect(int row) {
    if (deckCards.empty()) {
        Debug::LogError("CardManager: lasting-effect draw from an empty community deck.");
        return nullptr;
    }
    CommunityCard* card = deckCards.front();
    card->UpdateArtWork();
    card->facePartOn = true;
    deckCards.erase(deckCards.begin());
    card->isInDeck = false;
    card->position = {xPositions[ClampRow(row, 6)], rowEffectDrawnY, -4.48f};
    return card;
}

void CardManager::RemoveTopDeckCard() {
    if (deckCards.empty()) return;
    // The top card goes to the bottom and stays in the deck: A, B, C becomes B, C, A. The objects
    // are then laid out again to match the new order.
    std::rotate(deckCards.begin(), deckCards.begin() + 1, deckCards.end());
    AlignDeckCards();
}

void CardManager::AlignDeckCards() {
    MatchHub* hub = MatchHub::Get();
    // Uses the full size of the deck, not the number of cards left, so the top card keeps its
    // height as the deck shrinks: with 60 dealt and 40 left it still lies 60 separations below the
    // deck's z, and the last lies 21 below.
    auto n = static_cast<float>(hub ? hub->CommunityDeck().size() : deckCards.size());
    for (size_t i = 0; i < deckCards.size(); ++i) {
        Vector3 at{deckPosition.x, deckPosition.y,
                   deckPosition.z - deckCardsSeparation * n + deckCardsSeparation * static_cast<float>(i)};
        deckCards[i]->transform().SetPosition(at);
    }
}

// Takes the card off the rows, the plateau and both halves, adds it at the end of its new place,
// and then settles what a change of row brings. A null card is ignored, and the row is clamped to
// 0 to 7.
void CardManager::MoveCard(CommunityCard* card, int newRow) {
    if (!card) return;
    newRow = ClampRow(newRow, 7);
    // Stays -1 for a card coming from the plateau or from no list, so such a move counts as a
    // change of row below.
    int oldRow = -1;
    for (int r = 0; r < 7; ++r) {
        if (Contains(cardsOnBoard[r], card)) oldRow = r;
        EraseAll(cardsOnBoard[r], card);
    }
    EraseAll(plateauCards, card);
    EraseAll(commLeftCards, card);
    EraseAll(commRightCards, card);

    if (newRow == kPlateau) {
        plateauCards.push_back(card);
    } else {
        cardsOnBoard[newRow].push_back(card);
        if (newRow == 0 || newRow == 6) ProtectOnEntry(card);
        if (newRow == 3) JoinNeutralHalf(card);
    }

    // A move within the same row puts the card at the end of that row but leaves its draws, skin
    // and lasting-effect status alone.
    if (newRow != oldRow) {
        CommCardStatusManager& statuses = card->statusManager;
        if (statuses.activeDraws) {
            // The draws end with the first change of row. They are added to the counter in a
            // replay or on the local or AI turn; in other cases the status is removed without
            // being counted here.
            statuses.RemoveActiveDrawsStatus();
            MatchHub* hub = MatchHub::Get();
            bool replay = hub && hub->ReplayingRecord();
            GameManager* gm = GameManager::instance;
            if (replay || (gm && (gm->IsLocalTurn() || gm->IsAITurn()))) card->AddDrawsToCounter();
        }
        // A skin owner already set is kept. Otherwise rows 0 to 2 give the local player's name,
        // the neutral row gives none, and the remaining places give the opponent's.
        if (statuses.activeSkinOwner.empty()) {
            MatchHub* hub = MatchHub::Get();
            if (hub && newRow != 3)
                statuses.UpdateCommunityCardSkin(newRow <= 2 ? hub->LocalPlayerName() : hub->OpponentName());
        }
        statuses.UpdateStatus();
        card->RemoveLastingEffectStatus();
    }
    AlignAllCards();
    UpdateScoreUI();
}

const std::vector<CommunityCard*>& CardManager::CurrentAfterlife() {
    // Lets the method return a reference even when no manager exists. With a manager the reference
    // is to the live list, so killing or reviving a card while walking it would break the walk.
    static const std::vector<CommunityCard*> none;
    return instance ? instance->afterlifeCards : none;
}

// Resets the display state, takes the card off the board and puts it at the end of the afterlife.
// The card must not be dead already, since the afterlife list is not searched and would then hold
// it twice.
void CardManager::KillCard(CommunityCard* card) {
    if (!card) return;
    card->displayRotation = DisplayRotation::turned;
    card->displayFace = DisplayFace::front;
    card->displaySize = DisplaySize::normal;
    card->isInRow = false;
    card->factionRelated = nullptr;
    card->cardParticleState = CardParticleState::none;

    TakeOffBoard(*this, card);

    afterlifeCards.push_back(card);
    // The size already includes this card: the first one lies 0.05 below the afterlife's z and the
    // tenth 0.5 below, so the stack is spread in depth.
    card->position = {afterlifePosition.x, afterlifePosition.y,
                      afterlifePosition.z - 0.05f * static_cast<float>(afterlifeCards.size())};
    card->statusManager.Kill();

    // Closes the gap the card left, since the places of the others depend on how many cards share
    // their row.
    AlignAllCards();
    MatchHooks::Get().UpdateAfterlifeCount(static_cast<int>(afterlifeCards.size()));
    card->RechargeDust(30);
    if (InGameEvents::instance) InGameEvents::instance->KillCommCard(LocalTurnNow(), card);
}

void CardManager::ReviveCard(CommunityCard* card, int newRow) {
    newRow = ClampRow(newRow, 7);
    // Only a card found in the afterlife is placed. For null or a card that is elsewhere, the
    // lists stay as they are and just the count is reported again.
    if (card && EraseFirst(afterlifeCards, card)) {
        if (newRow == kPlateau)
            plateauCards.push_back(card);
        else
            cardsOnBoard[newRow].push_back(card);
        card->displayRotation = DisplayRotation::straight;
        if (newRow == 3) JoinNeutralHalf(card);
        AlignAllCards();
    }
    MatchHooks::Get().UpdateAfterlifeCount(static_cast<int>(afterlifeCards.size()));
}

// Clears the rows, neutral halves, plateau and pick lists; the deck and the afterlife are not
// touched.
void CardManager::RemoveCardFromAllLists(CommunityCard* card) {
    if (!card) return;
    card->RemoveLastingEffectStatus();
    TakeOffBoard(*this, card);
}

void CardManager::RemoveFactionCardFromAllLists(FactionCard* card) {
    FactionManager* fm = FactionManager::instance;
    if (!fm || !card) return;
    EraseAll(fm->P1Hand, card);
    EraseAll(fm->P2Hand, card);
    if (card->IsLastingEffectCard()) EraseAll(fm->rowEffects, card);
    // The slot is emptied and not erased, so the other slots keep their index.
    for (auto& slot : fm->rowEffectsCards)
        if (slot == card) slot = nullptr;
}

// Gives the card the same face update as DrawCommunity, but leaves the lists and the layout alone.
void CardManager::RefreshCardNoDraw(CommunityCard* card) {
    if (!card) return;
    card->UpdateArtWork();
    card->facePartOn = true;
}

// Must run after a change to the plateau, a row or a neutral half, because places depend on the
// number of cards. It sets target positions only. Row 3 is laid out as two columns from its
// halves, not from its own list.
void CardManager::AlignAllCards() {
    AlignPlateauCards();
    for (int r = 0; r < 7; ++r) {
        if (r == 3) {
            AlignCards(commLeftCards, 3, -1);
            AlignCards(commRightCards, 3, 1);
        } else {
            AlignCards(cardsOnBoard[r], r);
        }
    }
}

void CardManager::AlignCards(std::vector<CommunityCard*>& cards, int rowNumber, int half) {
    if (rowNumber < 0 || rowNumber > 6) return;
    // The limits are indexed by distance from the centre: 0 for row 3, up to 3 for the allies rows
    // 0 and 6.
    const int d = std::abs(rowNumber - 3);
    float x = xPositions[rowNumber] + static_cast<float>(half) * commSeparation;
    const int capacity = (rowNumber == 0 || rowNumber == 6) ? 10 : 5;
    const int n = static_cast<int>(cards.size());
    // A single card in an over-full layout would divide by zero; it stands at the row's end.
    const int spacing = n < capacity ? capacity - 1 : std::max(n - 1, 1);
    // Below capacity the cards keep a fixed step; from there on they are squeezed to fit. In an
    // inner row, three cards stand at 0, 1/4 and 2/4 of the length, while seven are spaced by 1/6
    // and the last stands at the lower limit.
    const float length = maxLimits[d] - minLimits[d];
    for (int i = 0; i < n; ++i) {
        float y = maxLimits[d] - length * static_cast<float>(i) / static_cast<float>(spacing);
        // The small step in z gives overlapping cards different depths.
        cards[i]->position = {x, y, zPositions[rowNumber] - 0.1f * static_cast<float>(i)};
    }
}

void CardManager::AlignPlateauCards() {
    // Entry n - 1 holds the places for n cards, in steps from the plateau's centre. Up to four
    // cards form one line; from five on there are two, such as three above and two below.
    static constexpr std::array<std::array<std::array<int, 2>, 8>, 8> kLayouts = {{
        {{{0, 0}}},
        {{{-1, 0}, {1, 0}}},
        {{{-2, 0}, {0, 0}, {2, 0}}},
        {{{-3, 0}, {-1, 0}, {1, 0}, {3, 0}}},
        {{{-2, 1}, {0, 1}, {2, 1}, {-1, -1}, {1, -1}}},
        {{{-2, 1}, {0, 1}, {2, 1}, {-2, -1}, {0, -1}, {2, -1}}},
        {{{-3, 1}, {-1, 1}, {1, 1}, {3, 1}, {-2, -1}, {0, -1}, {2, -1}}},
        {{{-3, 1}, {-1, 1}, {1, 1}, {3, 1}, {-3, -1}, {-1, -1}, {1, -1}, {3, -1}}},
    }};
    const size_t n = plateauCards.size();
    // Beyond eight cards there is no layout, so the cards keep the targets they had.
    if (n == 0 || n > 8) return;
    const float h = 0.85f * commSeparation;
    const float v = 1.4f * commSeparation;
    for (size_t i = 0; i < n; ++i) {
        const auto& ab = kLayouts[n - 1][i];
        // With two cards the steps -1 and 1 put them 0.85 of commSeparation to either side of the
        // centre.
        plateauCards[i]->position =
            plateauPosition + Vector3{static_cast<float>(ab[0]) * h, static_cast<float>(ab[1]) * v, 0};
    }
}

namespace {
// The board also works without a running engine (tests that lay cards by hand).
int64_t FrameNow() {
    return kyx::Engine::Current() ? kyx::Time::frameCount() : -1;
}
}  // namespace

void CardManager::Update() {
    // The frame that opened the zoom is skipped, because the press that opened it still reads as
    // down and would close it at once.
    if (!ShowsACard() || zoomFrame_ == FrameNow()) return;
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events) return;
    bool press =
        events->GetMouseButtonDown(0) || events->GetMouseButtonDown(1) || events->touchBeganThisFrame();
    bool overUI = KYX_InputManager::instance && KYX_InputManager::instance->IsPointerOverUI();
    // A press over the UI leaves the card up, so buttons can be used during a zoom. Escape is not
    // bound to the pointer's place, but works only while escapePutsCardBack is set.
    if ((press && !overUI) || (escapePutsCardBack && events->GetKeyDown(kyx::Keys::Escape)))
        StopShowingCard();
}

void CardManager::ShowCard(Card* card) {
    // Runs before the checks, so a call that is then refused, or one with null, still puts the
    // earlier card back.
    StopShowingCard();
    if (!card || MatchHooks::Get().IsAnyMenuOpen() || !canShowCard) return;
    zoomFrame_ = FrameNow();
    if (auto* community = dynamic_cast<CommunityCard*>(card)) {
        cardShowing = community;
        community->displaySize = DisplaySize::show;
        community->UpdateArtWork();
        return;
    }
    auto* faction = dynamic_cast<FactionCard*>(card);
    if (!faction) return;
    cardShowing = faction;
    MatchHub* hub = MatchHub::Get();
    bool replay = hub && hub->ReplayingRecord();
    // A lasting-effect card is noted as showing, but its size and rotation stay as they are,
    // except in a replay when it has no drawn card.
    if (!faction->IsLastingEffectCard() || (replay && !faction->HasDrawnCard())) {
        faction->displaySize = DisplaySize::show;
        faction->displayRotation = DisplayRotation::straight;
    }
}

void CardManager::ShowRowCard(FactionCard* card) {
    StopShowingCard();
    if (!card || MatchHooks::Get().IsAnyMenuOpen()) return;
    MatchHooks::Get().PlayCardUpSound();
    zoomFrame_ = FrameNow();
    // Both pointers name the same card: cardShowing marks the zoom as open, and factRowShowing
    // tells StopShowingCard to return the card to its row size.
    factRowShowing = card;
    cardShowing = card;
    card->displaySize = DisplaySize::show;
}

// Shows a pair, the community card on top and the faction card below. Both must be given, or
// nothing is shown after the earlier zoom has closed.
void CardManager::ShowRowCard(CommunityCard* card, FactionCard* factionCard) {
    StopShowingCard();
    if (!card || !factionCard || MatchHooks::Get().IsAnyMenuOpen()) return;
    MatchHooks::Get().PlayCardUpSound();
    zoomFrame_ = FrameNow();
    cardShowing = factionCard;
    cardRowShowing = card;
    card->displaySize = DisplaySize::showTop;
    factionCard->displaySize = DisplaySize::showBot;
}

// Puts back whatever is enlarged and clears the three pointers; with nothing shown it does
// nothing. The row branches come last on purpose, since they replace the normal size that the
// first branch gives a faction card.
void CardManager::StopShowingCard() {
    // Kept aside because cardShowing is cleared before the row branch needs the faction card of
    // the pair.
    Card* shown = cardShowing;
    if (cardShowing) {
        if (auto* community = dynamic_cast<CommunityCard*>(cardShowing)) {
            GameManager* gm = GameManager::instance;
            bool inPicks = gm && Contains(gm->possiblePicks, community);
            // The card must carry the flag and also be among the current picks. It then goes back
            // to the iaDrag size instead of normal, so it stays on offer.
            bool selectable = community->possibleSelect && inPicks;
            if (!selectable) {
                // While a community drag is the next pending action, a card among the picks gets
                // its highlight back: white without faction draws, yellow with them.
                if (gm && !gm->pendingActions.empty() && gm->pendingActions.front()->IsCommDrag() && inPicks)
                    community->cardParticleState = community->properties.factionDraws == 0
                                                       ? CardParticleState::white
                                                       : CardParticleState::yellow;
                // Only the show size is undone, so a size set by something else during the zoom is
                // kept.
                if (community->displaySize == DisplaySize::show) community->displaySize = DisplaySize::normal;
            } else if (community->displaySize == DisplaySize::show) {
                community->displaySize = DisplaySize::iaDrag;
            }
        } else if (auto* faction = dynamic_cast<FactionCard*>(cardShowing)) {
            faction->displaySize = DisplaySize::normal;
            FactionManager* fm = FactionManager::instance;
            // A card in the P1Hand list turns back to the hand rotation; other faction cards keep
            // the one they have.
            if (fm && Contains(fm->P1Hand, faction)) faction->displayRotation = DisplayRotation::hand;
        }
        cardShowing = nullptr;
    }
    if (cardRowShowing) {
        cardRowShowing->displaySize = DisplaySize::smallSlow;
        if (shown) shown->displaySize = DisplaySize::smallSlow;
        cardRowShowing = nullptr;
    }
    if (factRowShowing) {
        factRowShowing->displaySize = DisplaySize::smallCommRow;
        factRowShowing = nullptr;
    }
}

void CardManager::DisableAllCardParticles() {
    for (auto& row : cardsOnBoard) {
        for (CommunityCard* card : row) {
            // The selected card keeps its size and its selectable flag and loses only its
            // particles. Plateau cards are not reached by this loop.
            if (card != selectedCard) {
                card->possibleSelect = false;
                // A card in the droppedInRow state keeps that size, so the state is not cut short
                // here.
                if (card->displaySize != DisplaySize::droppedInRow) card->displaySize = DisplaySize::normal;
            }
            card->cardParticleState = CardParticleState::none;
        }
    }
}
