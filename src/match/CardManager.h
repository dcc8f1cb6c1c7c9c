#pragma once
// The community board of one match: rows 0 to 6, the plateau (row 7), the community deck and the
// afterlife, with the lookups and the operations that move cards between them.
//
// Rows: 0..2 the local side (0 farthest), 3 neutral (two halves), 4..6 the opponent's side, 7 the
// plateau. Row r here is row 6 - r on the other client.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

struct CommunityCardValues;
class Card;
class CommunityCard;
class FactionCard;

class CardManager : public kyx::Component {
  public:
    static inline CardManager* instance = nullptr;
    static constexpr int kPlateau = 7;

    CardManager();
    ~CardManager() override;

    // Zoom and selection
    Card* cardShowing = nullptr;
    CommunityCard* cardRowShowing = nullptr;
    FactionCard* factRowShowing = nullptr;
    Card* selectedCard = nullptr;
    bool cardButtonOn = false;
    std::string cardButtonText;
    Card* CardShowing() const { return cardShowing; }
    bool ShowsACard() const { return cardShowing || cardRowShowing || factRowShowing; }
    // The match screen turns this off and puts the zoomed card among its panels that Escape closes,
    // so that one press puts back only what was opened last.
    bool escapePutsCardBack = true;

    // Lists
    std::vector<CommunityCard*> deckCards;  // element 0 is the top
    std::array<std::vector<CommunityCard*>, 7> cardsOnBoard;
    std::vector<CommunityCard*> afterlifeCards;
    std::vector<CommunityCard*> commLeftCards;
    std::vector<CommunityCard*> commRightCards;
    std::vector<CommunityCard*> plateauCards;
    // The afterlife of the board of the moment; empty without a board.
    static const std::vector<CommunityCard*>& CurrentAfterlife();

    // Scene values (consistent defaults so a headless match lays out sensibly)
    kyx::Vector3 deckPosition{-60, 0, 0};
    kyx::Vector3 frontPosition{0, 0, -10};
    kyx::Vector3 showPosition{0, 0, -12};
    kyx::Vector3 showRightPosition{20, 0, -12};
    kyx::Vector3 P1Draw{-10, -15, -5};
    kyx::Vector3 P2Draw{10, 15, -5};
    kyx::Vector3 afterlifePosition{60, 0, 0};
    kyx::Vector3 plateauPosition{0, 30, -2};
    // The y span of a row's cards by distance from the neutral row: every card stays inside its band.
    std::array<float, 4> minLimits{-20, -20.5f, -20.5f, -20.5f};
    std::array<float, 4> maxLimits{20, 20.5f, 20.5f, 20.5f};
    std::array<float, 7> xPositions{-45, -30, -15, 0, 15, 30, 45};
    std::array<float, 7> zPositions{-1, -1, -1, -1, -1, -1, -1};
    float commSeparation = 5;
    // The lasting-effect slots lie at the foot of rows 1, 2, 4 and 5: the slot's card (one step
    // lower when a card lies under it) and the card drawn under it, peeking out above.
    float rowEffectCardY = -18.5f;
    float rowEffectDrawnY = -15.5f;
    std::vector<float> xDivisions{-52.5f, -37.5f, -22.5f, -7.5f, 7.5f, 22.5f, 37.5f, 52.5f};
    bool canShowCard = true;
    CommunityCard* commForLeader1 = nullptr;
    CommunityCard* commForLeader2 = nullptr;
    CommunityCard* cardToHandle = nullptr;
    CommunityCard* drawnCard = nullptr;
    float deckCardsSeparation = 0.03f;

    // Start of match. False (with an error logged, nothing dealt) when an identifier has no
    // catalogue entry: a deck that does not match the catalogue must not start a match.
    bool FillCommunityDeck();
    // A lesson's starting cards, on their rows only (a neutral one joins neither half).
    void FillRows();

    // Queries
    CommunityCard* GetCommunityCardFromID(const std::string& id) const;
    int FindCurrentPosition(const CommunityCard* card) const;
    int GetCurrentPosition(const CommunityCard* card) const;
    int GetCardPosition(const CommunityCard* card) const;
    using Colors = std::optional<std::vector<CardColors>>;
    using Values = std::optional<std::vector<int>>;
    using Rows = std::optional<std::vector<int>>;
    std::vector<CommunityCard*> GetDeckCards(const Colors& colors = {}, const Values& values = {}) const;
    std::vector<CommunityCard*> GetAfterlifeCards(const Colors& colors = {}, const Values& values = {}) const;
    std::vector<CommunityCard*> GetBoardCards(const Colors& colors, const Values& values, const Rows& rows,
                                              bool includeProtected, bool includeFrozen) const;
    std::vector<CommunityCard*> GetPlateauCards(const Colors& colors, const Values& values,
                                                bool includeProtected, bool includeFrozen) const;
    static std::vector<CommunityCard*> AfterlifeCards();
    std::vector<CommunityCard*> GetCardsFromColor(CardColors color) const;
    std::vector<CommunityCard*> GetCardsFromColor(CardColors color, const CommunityCard* except) const;
    std::vector<CommunityCard*> GetCardsFromColorInRange(int minRow, int maxRow, CardColors color) const;
    std::vector<CommunityCard*> GetCardsInRange(int minRow, int maxRow) const;
    static CardColors GetCardColors(int n);
    int Player1Score() const;
    int Player2Score() const;
    void UpdateScoreUI() const;

    // Operations
    CommunityCard* DrawForLeader();
    CommunityCard* DrawCommunity(bool plateau, int rowToAdd, const std::string& cardID, bool updateArtWork);
    CommunityCard* DrawCommunityInRowEffect(int row);
    void RemoveTopDeckCard();
    void AlignDeckCards();
    void MoveCard(CommunityCard* card, int newRow);
    void KillCard(CommunityCard* card);
    void ReviveCard(CommunityCard* card, int newRow);
    void RemoveCardFromAllLists(CommunityCard* card);
    void RemoveFactionCardFromAllLists(FactionCard* card);
    void RefreshCardNoDraw(CommunityCard* card);
    void AlignAllCards();
    void AlignCards(std::vector<CommunityCard*>& cards, int rowNumber, int half = 0);
    void AlignPlateauCards();
    void ShowCard(Card* card);
    void ShowRowCard(FactionCard* card);
    void ShowRowCard(CommunityCard* card, FactionCard* factionCard);
    void StopShowingCard();
    // A press anywhere but on the interface, a right-click or Escape puts a zoomed card back.
    void Update() override;
    void DisableAllCardParticles();

    // Creates one community card object holding a copy of values (used by the deck fill and the
    // duplication of a card).
    CommunityCard* CreateCommunityCard(const CommunityCardValues& values, const std::string& matchID,
                                       kyx::Vector3 at);

  private:
    void JoinNeutralHalf(CommunityCard* card);
    void ProtectOnEntry(CommunityCard* card);

    int64_t zoomFrame_ = -1;  // a click shorter than a frame zooms in the frame of its press
};
