#pragma once
// The faction side of one match: both players' faction decks, hands and discards, the pool of
// every faction card object in the match, the copies tables that number spawned copies, the
// lasting-effect slots, and the pending faction cards whose first element holds the tick.
// Side 1 is the local player on each client; a name that is not the local player's is side 2.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

class CommunityCard;
class FactionCard;
class MatchHub;
struct FactionCardData;

class FactionManager : public kyx::Component {
  public:
    static inline FactionManager* instance = nullptr;

    // How many copies of one catalogue card were spawned in this match (both players together).
    struct FactionCardAndCopies {
        explicit FactionCardAndCopies(std::string id) : cardID(std::move(id)) {}
        std::string cardID;
        int copies = 0;
    };

    std::array<std::vector<FactionCardAndCopies>, 4> copiesTables;  // by Factions value
    std::vector<FactionCard*> p1factioncards, p2factioncards;       // the pools
    std::vector<FactionCard*> P1FactionDeck, P2FactionDeck;         // element 0 is the top
    std::vector<FactionCard*> P1Hand, P2Hand;                       // left to right
    std::vector<FactionCard*> p1Discard, p2Discard;
    std::vector<FactionCard*> rowEffects;           // the placed lasting effects, in order of placement
    std::array<FactionCard*, 4> rowEffectsCards{};  // slots of rows 1, 2, 4, 5
    std::vector<FactionCard*> rowEffectsPlaying;    // what the running check still has to run, head first
    bool playingRowEffects = false;
    FactionCard* lastFactionPlayed = nullptr;
    std::vector<FactionCard*> pendingFactionCards;
    std::vector<CommunityCard*> possiblePicks;
    // The current step's tick budget, copied when a card's action takes its origin.
    int counter = 0;
    // The player whose card has just ended by granting one play of a card of the other player's
    // hand (the play waits on the match queue until the card is out); empty when none.
    std::string otherHandPlayGrant;

    // Scene values: they fit the drawn board (rows at x -52.5..52.5, y -25..25).
    kyx::Vector3 hand1Position{-20, -29, -6}, hand2Position{40, 36, -6};
    kyx::Vector3 deck1Position{-62, -32, -2}, deck2Position{62, 32, -2};
    kyx::Vector2 boardMinBounds{-52.5f, -26}, boardMaxBounds{52.5f, 26};
    std::array<kyx::Vector3, 2> factionDiscardPositions{kyx::Vector3{-62, -18, -2}, kyx::Vector3{62, 18, -2}};

    FactionManager() { instance = this; }
    ~FactionManager() override;

    void Start() override;

    // Runs the first pending faction card's script for one tick (the computer's version on the
    // computer's turn).
    void CustomUpdate();
    // Releases a hand-back step waiting at the head of the first pending card.
    void RemoveGMAction();
    // Builds both faction decks of a live match from the players' identifier lists.
    virtual void FillFactionDecks();
    // Both faction decks of a replay from the recorded identifier lists and factions.
    void SetFactionDecks(const std::vector<std::string>& localDeck, Factions localFaction,
                         const std::vector<std::string>& opponentDeck, Factions opponentFaction);
    // The first faction cards of the local deck refresh their art (at most count).
    virtual void RefreshFirstDeckArt(int /*count*/) {}
    // The top card of deckOwner's deck into handOwner's hand; none (logged) from an empty deck.
    virtual FactionCard* DrawFaction(const std::string& deckOwner, const std::string& handOwner);
    // The opening redraw of the local deck: of its first three cards the marked ones go back to a
    // random place from index 4 on, the kept ones to their own slot. Answers the three places
    // "p0-p1-p2" the other client repeats; the deck stays as it is when it is too small.
    std::string RedrawLocalDeck(const std::array<bool, 3>& marked);
    // Lays both hands out: targets and tilts the cards glide to.
    void AlignHands();
    void AddToDiscard(FactionCard* card, const std::string& discardOwnerName);
    void KillCard(FactionCard* card);
    // The card added last to the owner's pool with exactly that id; none (logged) when missing.
    FactionCard* GetFactionCardByID(const std::string& owner, const std::string& cardID) const;
    // The copy of a card that is being played, so both clients reach the same one when a deck
    // holds several copies of one id: the playing client holds it pending, the other one put it
    // on the owner's discard when it showed the play. Else the pool's.
    FactionCard* PlayedCopy(const std::string& owner, const std::string& cardID) const;
    // The placed lasting-effect copy of a card (the last placed when several are), else the pool's.
    FactionCard* PlacedCopy(const std::string& owner, const std::string& cardID) const;
    // The faction's catalogue cards, in catalogue order.
    static std::vector<const FactionCardData*> GetCardsArray(Factions faction);
    std::vector<FactionCardAndCopies>* GetCopiesArray(int faction);
    // A new card object made from the catalogue record, in no list yet.
    FactionCard* MakeCard(const FactionCardData& data);
    // The card of the named hand with that id (the last one when several match), or none.
    FactionCard* FindInHand(const std::string& handOwner, const std::string& cardID) const;

    std::vector<FactionCard*>& HandOf(const std::string& player);
    std::vector<FactionCard*>& DeckOf(const std::string& player);
    std::vector<FactionCard*>& DiscardOf(const std::string& player);
    std::vector<FactionCard*>& PoolOf(const std::string& player);

    FactionCard* FirstPending() const {
        return pendingFactionCards.empty() ? nullptr : pendingFactionCards.front();
    }

    // The faction number a card identifier names (its text before the first "-", clamped to
    // 1..4), or 0 when that text is not a number.
    static int FactionNumberOfID(const std::string& id);

  private:
    // Owners, places and pools of the filled decks; the faction colours of the HUD.
    void PlaceDecks(const MatchHub& hub, int localFaction, int opponentFaction);
    void AlignHand(std::vector<FactionCard*>& hand, kyx::Vector3 anchor, bool mirrored);
    kyx::GameObject* cardsRoot_ = nullptr;
};
