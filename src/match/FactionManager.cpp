/*
 * Keeps both players' faction cards and moves them by passing pointers between lists: a deck is
 * filled from the hub or a recording, DrawFaction takes its front card into a hand, and
 * AddToDiscard appends it to a pile. The pools keep the cards of both decks wherever they lie,
 * which is what lookups by id fall back on. Player names choose the list through IsLocal. The
 * decks must be filled before anything is drawn or looked up, and CustomUpdate steps only the
 * first pending card.
 */
#include "src/match/FactionManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"

using kyx::Debug;
using kyx::Vector3;

namespace {

// Side 1 is the local player; a name on any other side is served from the opponent's lists.
bool IsLocal(const std::string& player) {
    return SideOfPlayer(player) == 1;
}

// Catalogue order of the automated test mode's search for a local card.
constexpr Factions kTestSearchOrder[] = {Factions::alphaguard, Factions::razorcorp, Factions::dawnlight,
                                         Factions::shadowcell};

}  // namespace

// Clears the pointer only if it still names this manager, so one that has since taken its place is
// kept.
FactionManager::~FactionManager() {
    if (instance == this) instance = nullptr;
}

// Tables are cleared first, so running this again does not double the entries. The cards come from
// the hub; without one the tables stay empty.
void FactionManager::Start() {
    for (int f = 0; f < 4; ++f) {
        copiesTables[static_cast<size_t>(f)].clear();
        for (const FactionCardData* card : GetCardsArray(static_cast<Factions>(f)))
            if (card) copiesTables[static_cast<size_t>(f)].emplace_back(card->cardID);
    }
}

void FactionManager::CustomUpdate() {
    FactionCard* first = FirstPending();
    if (!first) return;
    GameManager* gm = GameManager::instance;
    // The computer's step is chosen by whose turn it is, not by who played the card. Without a
    // game manager the ordinary step runs.
    if (HubOpponentIsAI() && gm && gm->turn == 2)
        first->CustomAIUpdate();
    else
        first->CustomUpdate();
}

// Looks only at the head of the first pending card's list; a head of another kind is left to run
// its course.
void FactionManager::RemoveGMAction() {
    FactionCard* first = FirstPending();
    if (!first || first->actions.empty()) return;
    KyXAction& head = *first->actions.front();
    if (head.IsGMAction()) head.FinishHandBack();
}

// Reads the digits before the first dash: "02-1-015" gives 2, and "9-1-015" is clamped to 4. An
// empty prefix, a number too large for an int or trailing letters as in "2a" give 0, which callers
// take as no faction.
int FactionManager::FactionNumberOfID(const std::string& id) {
    const std::string prefix = id.substr(0, id.find('-'));
    int number = 0;
    auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), number);
    if (prefix.empty() || error != std::errc() || end != prefix.data() + prefix.size()) return 0;
    return std::clamp(number, 1, 4);
}

// The range test lets callers cast a number to a faction freely: a bad one gives an empty list and
// does not reach the hub.
std::vector<const FactionCardData*> FactionManager::GetCardsArray(Factions faction) {
    MatchHub* hub = MatchHub::Get();
    if (!hub || static_cast<int>(faction) < 0 || static_cast<int>(faction) > 3) return {};
    return hub->FactionCatalogue(faction);
}

std::vector<FactionManager::FactionCardAndCopies>* FactionManager::GetCopiesArray(int faction) {
    if (faction < 0 || faction > 3) return nullptr;
    return &copiesTables[static_cast<size_t>(faction)];
}

// The common root is made with the first card. Each card starts hidden, back up and marked as in
// the deck; DrawFaction undoes all of this.
FactionCard* FactionManager::MakeCard(const FactionCardData& data) {
    if (!cardsRoot_) cardsRoot_ = kyx::GameObject::Create("FactionCards", &gameObject());
    FactionCard* card = FactionCardScripts::Create(data, cardsRoot_);
    card->displayFace = DisplayFace::back;
    card->displayRotation = DisplayRotation::turned;
    card->isInDeck = true;
    card->MakeVisible(false);
    return card;
}

namespace {

// Adds a new card object for each matching record, so an id listed twice in a deck gives two
// separate cards. An id not in the catalogue adds nothing and reports nothing; callers compare the
// deck size if they need to know.
void CopyInto(FactionManager& fm, std::vector<FactionCard*>& deck, Factions faction, const std::string& id) {
    for (const FactionCardData* data : FactionManager::GetCardsArray(faction))
        if (data && data->cardID == id) deck.push_back(fm.MakeCard(*data));
}

}  // namespace

void FactionManager::FillFactionDecks() {
    Debug::Log("Fill faction deck");
    MatchHub* hub = MatchHub::Get();
    if (!hub) return;
    for (const std::string& id : hub->LocalFactionDeck()) {
        // In test mode the local deck may mix factions, so each id is searched in all four
        // catalogues.
        if (hub->AutomatedTestMode()) {
            for (Factions f : kTestSearchOrder) CopyInto(*this, P1FactionDeck, f, id);
        } else {
            CopyInto(*this, P1FactionDeck, hub->LocalDeckFaction(), id);
        }
    }
    for (const std::string& id : hub->OpponentFactionDeck()) {
        const int number = FactionNumberOfID(id);
        if (number == 0) {
            // Clamping an unreadable prefix would pick a faction at random; it names no card.
            Debug::LogError("Opponent's faction card " + id + " has no faction number; left out");
            continue;
        }
        // Ids count factions from 1 and the enum from 0, so "02" becomes the faction with value 1.
        CopyInto(*this, P2FactionDeck, static_cast<Factions>(number - 1), id);
    }
    // The opponent's faction is that of its deck's first card.
    const int opponent =
        hub->OpponentFactionDeck().empty() ? 0 : FactionNumberOfID(hub->OpponentFactionDeck()[0]);
    // The opponent's number is -1 here when its deck is empty or its first id has no readable
    // prefix.
    PlaceDecks(*hub, static_cast<int>(hub->LocalDeckFaction()), opponent - 1);
}

void FactionManager::SetFactionDecks(const std::vector<std::string>& localDeck, Factions localFaction,
                                     const std::vector<std::string>& opponentDeck, Factions opponentFaction) {
    MatchHub* hub = MatchHub::Get();
    if (!hub) return;
    // A recorded card is looked for in its player's faction, then in the faction its id names.
    auto fill = [this](std::vector<FactionCard*>& deck, const std::vector<std::string>& ids,
                       Factions faction) {
        for (const std::string& id : ids) {
            const size_t before = deck.size();
            CopyInto(*this, deck, faction, id);
            const int number = FactionNumberOfID(id);
            // An unchanged size means the first search found nothing; only then is the second
            // made, so a card is not added twice.
            if (deck.size() == before && number != 0)
                CopyInto(*this, deck, static_cast<Factions>(number - 1), id);
            if (deck.size() == before)
                Debug::LogError("Recorded faction card " + id + " is in no catalogue; left out");
        }
    };
    fill(P1FactionDeck, localDeck, localFaction);
    fill(P2FactionDeck, opponentDeck, opponentFaction);
    PlaceDecks(*hub, static_cast<int>(localFaction), static_cast<int>(opponentFaction));
}

// Walks the whole of both decks, so it runs once, after both are filled. The owner set here is
// what PlayedCopy, PlacedCopy and KillCard later go by.
void FactionManager::PlaceDecks(const MatchHub& hub, int localFaction, int opponentFaction) {
    for (FactionCard* card : P1FactionDeck) {
        card->owner = hub.LocalPlayerName();
        card->position = deck1Position;
        p1factioncards.push_back(card);
    }
    for (FactionCard* card : P2FactionDeck) {
        card->owner = hub.OpponentName();
        card->position = deck2Position;
        p2factioncards.push_back(card);
    }
    if (LocalTimerManager::instance)
        LocalTimerManager::instance->ColorizeTimeBanks(localFaction, opponentFaction);
    MatchHooks::Get().ColorizeUI(opponentFaction);
}

// The two names may differ, as when a card is drawn from the other player's deck. The card's owner
// is not changed by that, so KillCard still sends it to the pile of the deck it came from.
FactionCard* FactionManager::DrawFaction(const std::string& deckOwner, const std::string& handOwner) {
    std::vector<FactionCard*>& deck = DeckOf(deckOwner);
    if (deck.empty()) {
        Debug::Log("DrawFaction: the faction deck of " + deckOwner + " is empty; nothing is drawn");
        return nullptr;
    }
    FactionCard* card = deck.front();
    deck.erase(deck.begin());
    HandOf(handOwner).push_back(card);
    card->MakeVisible(true);
    // A replay shows both hands open; otherwise only the local hand is face up.
    const bool faceUp = IsLocal(handOwner) || HubReplaying();
    card->displayFace = faceUp ? DisplayFace::front : DisplayFace::back;
    // Set directly so that the card faces front at once.
    if (faceUp) card->transform().localEulerAngles = {0, 0, 0};
    card->isInDeck = false;
    card->displaySize = DisplaySize::normal;
    card->displayRotation = DisplayRotation::hand;
    // Spacing and tilt depend on the number of cards, so both hands are laid out again after the
    // card is added.
    AlignHands();
    return card;
}

// Takes the first three cards out and puts them back one by one: an unmarked card at its old
// index, a marked one further down. With a to h and only a marked, a drawn place of 4 gives d e f
// g a h, then b goes in at 1 and c at 2, so the deck starts d b c and the result is "4-1-2".
std::string FactionManager::RedrawLocalDeck(const std::array<bool, 3>& marked) {
    auto& deck = P1FactionDeck;
    GameManager* gm = GameManager::instance;
    // A marked card needs a place from index 4 on; a deck that small keeps its order.
    if (deck.size() < 7 || !gm) return "0-1-2";
    std::vector<FactionCard*> first(deck.begin(), deck.begin() + 3);
    deck.erase(deck.begin(), deck.begin() + 3);
    std::string places;
    for (int i = 0; i < 3; ++i) {
        const int at =
            marked[static_cast<size_t>(i)] ? gm->random.Range(4, static_cast<int>(deck.size())) : i;
        deck.insert(deck.begin() + at, first[static_cast<size_t>(i)]);
        // These are the insertion places in order, not final positions: later insertions push
        // earlier cards back. To repeat the result, remove the three cards first and insert them
        // in the same order.
        places += (i ? "-" : "") + std::to_string(at);
    }
    return places;
}

// Fans the hand around the anchor with whole-number division. Five cards give a step of 3, so x
// runs from -6 to 6 about the anchor, y goes 0, 0.7, 1.4, 0.7, 0, and the tilt falls by 7 each
// from 20 to -8. A single card sits on the anchor with a tilt of 20.
void FactionManager::AlignHand(std::vector<FactionCard*>& hand, Vector3 anchor, bool mirrored) {
    const int n = static_cast<int>(hand.size());
    // Also guards the divisions by n below.
    if (n == 0) return;
    const float step = static_cast<float>(std::max(20 / n - 1, 3));
    const int half = n / 2;
    const float tilt = static_cast<float>(40 / n - 1);
    Vector3 base{anchor.x - step * static_cast<float>(half), anchor.y, anchor.z};
    float y = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) y += i <= half ? 0.7f : -0.7f;
        FactionCard* card = hand[static_cast<size_t>(i)];
        // The small z step gives overlapping cards distinct depths and so a fixed order.
        card->position = {base.x + step * static_cast<float>(i), base.y + y,
                          base.z - 0.03f * static_cast<float>(i)};
        const float angle = 20 - tilt * static_cast<float>(i);
        card->angleOnHand = mirrored ? -angle : angle;
    }
}

void FactionManager::AlignHands() {
    AlignHand(P1Hand, hand1Position, false);
    // The opponent's tilts are negated in a live match; a replay lays out both hands alike.
    AlignHand(P2Hand, hand2Position, !HubReplaying());
}

// Only appends: the card is not taken out of the list it came from, which is left to the caller.
// Copies are dropped here and so do not count in the pile.
void FactionManager::AddToDiscard(FactionCard* card, const std::string& discardOwnerName) {
    if (!card || card->isCopy) return;
    DiscardOf(discardOwnerName).push_back(card);
    // A local card resolved on the other player's turn stops the bubble clock there as well.
    if (IsLocal(discardOwnerName) && !card->BubbleTimerDisabled() && !HubReplaying() &&
        LocalTimerManager::instance && !GameManager::LocalTurnNow())
        LocalTimerManager::SendOrder(LocalTimerOrder::StopBubbleTimer,
                                     card->cardID + "," + card->currentOwner);
    // Sent after the append, so the counts include this card.
    FactionHooks::Get().UpdateDiscardCounts(static_cast<int>(p1Discard.size()),
                                            static_cast<int>(p2Discard.size()));
}

// Goes to the pile of the player whose deck the card came from, even if the other player had
// played it.
void FactionManager::KillCard(FactionCard* card) {
    if (!card) return;
    card->displaySize = DisplaySize::normal;
    AddToDiscard(card, card->owner);
}

// Searches from the end, so of several cards with one id the last in deck order is returned,
// wherever it now lies. A miss is logged and gives null.
FactionCard* FactionManager::GetFactionCardByID(const std::string& owner, const std::string& cardID) const {
    const auto& pool = IsLocal(owner) ? p1factioncards : p2factioncards;
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if ((*it)->cardID == cardID) return *it;
    Debug::LogError("Card not found: " + cardID + " in owner: " + owner);
    return nullptr;
}

namespace {
// The owner is compared as well because the list given can hold cards of both players.
FactionCard* LastWith(const std::vector<FactionCard*>& cards, const std::string& owner,
                      const std::string& id) {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (*it && (*it)->cardID == id && (*it)->owner == owner) return *it;
    return nullptr;
}
}  // namespace

// With two copies of an id, one played and one still in hand, the pool alone could return the
// wrong one. So the pending cards are tried first, then the discard, and the pool only last.
FactionCard* FactionManager::PlayedCopy(const std::string& owner, const std::string& cardID) const {
    if (FactionCard* card = LastWith(pendingFactionCards, owner, cardID)) return card;
    if (FactionCard* card = LastWith(IsLocal(owner) ? p1Discard : p2Discard, owner, cardID)) return card;
    return GetFactionCardByID(owner, cardID);
}

// The same idea for lasting effects: a copy lying in a row comes before one that is merely in the
// pool.
FactionCard* FactionManager::PlacedCopy(const std::string& owner, const std::string& cardID) const {
    if (FactionCard* card = LastWith(rowEffects, owner, cardID)) return card;
    return GetFactionCardByID(owner, cardID);
}

// Not finding the card is an ordinary answer here and is not logged. Only the id is compared,
// since a hand may hold cards from the other deck.
FactionCard* FactionManager::FindInHand(const std::string& handOwner, const std::string& cardID) const {
    const auto& hand = IsLocal(handOwner) ? P1Hand : P2Hand;
    for (auto it = hand.rbegin(); it != hand.rend(); ++it)
        if ((*it)->cardID == cardID) return *it;
    return nullptr;
}

// This and the next three return the list itself by reference, so adding or erasing through the
// result changes the match.
std::vector<FactionCard*>& FactionManager::HandOf(const std::string& player) {
    return IsLocal(player) ? P1Hand : P2Hand;
}
std::vector<FactionCard*>& FactionManager::DeckOf(const std::string& player) {
    return IsLocal(player) ? P1FactionDeck : P2FactionDeck;
}
std::vector<FactionCard*>& FactionManager::DiscardOf(const std::string& player) {
    return IsLocal(player) ? p1Discard : p2Discard;
}
// Changing a pool affects lookups by id, not where a card lies.
std::vector<FactionCard*>& FactionManager::PoolOf(const std::string& player) {
    return IsLocal(player) ? p1factioncards : p2factioncards;
}
