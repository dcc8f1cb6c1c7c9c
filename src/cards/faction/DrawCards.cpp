// The cards that draw community cards into rows and then move the cards that match the drawn
// ones. What a draw will bring is read from the top of the community deck when the card starts
// (the card's own draws then bring those cards in order); past the end of the deck there is no
// card: nothing is drawn and nothing depends on it.
#include "src/cards/faction/DrawCards.h"

#include <algorithm>
#include <typeinfo>

#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/StatusActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"

namespace {

using Cards = std::vector<CommunityCard*>;

CardColors ColourOf(const CommunityCard* card) {
    return card ? card->properties.cardColor : CardColors::none;
}

// 01-2-003 Neighbourhood Watch: Draw two cards into your row 2; neutral cards of their colour follow.
// The top two cards into row 2; when they share a colour the movable neutral cards of it follow,
// else the player picks the colour of one of them.
class CommunityGuardian : public CardScript {
  public:
    int stuffLeft = 3;
    CommunityCard* drawnCard1 = nullptr;
    CommunityCard* drawnCard2 = nullptr;
    CardColors color1 = CardColors::none, color2 = CardColors::none, chosenColor = CardColors::none;
    Cards possibleMoves;

  protected:
    void StartTick() override {
        drawnCard1 = DeckCard(0);
        drawnCard2 = DeckCard(1);
        color1 = ColourOf(drawnCard1);
        color2 = ColourOf(drawnCard2);
        possibleMoves.clear();
    }
    void Follow(CardColors colour) {
        chosenColor = colour;
        possibleMoves = Candidates(CardFilter().InRows({BoardRows::neutral}).Movable().Colour(colour));
    }
    void NextStep() override {
        if (stuffLeft >= 2) {
            --stuffLeft;
            DrawTopCard(2);
            return;
        }
        if (stuffLeft == 1) {
            stuffLeft = 0;
            if (drawnCard1 && drawnCard2 && color1 == color2) {
                Follow(color1);
            } else {
                Cards drawn;
                for (CommunityCard* card : {drawnCard1, drawnCard2})
                    if (card) drawn.push_back(card);
                bool neutralOfEither = false;
                for (CommunityCard* card : Candidates(CardFilter().InRows({BoardRows::neutral})))
                    for (CommunityCard* d : drawn)
                        neutralOfEither |= card->properties.cardColor == ColourOf(d);
                if (neutralOfEither)
                    PickCard(drawn, "PICK COMMUNITY", false, [this](CommunityCard& card) {
                        Follow(card.properties.cardColor);
                        ClearHighlights();
                    });
                return;
            }
        }
        if (possibleMoves.empty()) {
            CardHooks::Get().SetSelectingCardBackground(false);
            return Finish();
        }
        KeepOnlyIn(possibleMoves, BoardRows::neutral);
        if (!possibleMoves.empty()) DragToRows(possibleMoves, {2}, false);
    }
};

// 02-2-008 Street Raider: Draw a card into the neutral row; drag every movable card of its colour in rows 1,
// 3, 4 and 5 into your row 2.
// The top card into the neutral row, then every movable card of its colour in rows 1, 3, 4
// and 5 into the own row 2, one per step.
class CommunityMarauder : public CardScript {
  public:
    CommunityCard* drawnCard = nullptr;
    CardColors drawnColor = CardColors::none;
    bool alreadyDrawn = false;
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

    void StartTick() override {
        drawnCard = DeckCard(0);
        drawnColor = ColourOf(drawnCard);
    }
    void NextStep() override {
        if (!alreadyDrawn) {
            alreadyDrawn = true;
            DrawTopCard(BoardRows::neutral);
            return;
        }
        if (!drawnCard) return Finish();
        Cards candidates =
            Candidates(CardFilter().InRows({1, 3, 4, 5}).Movable().Colour(drawnColor).Except(drawnCard));
        if (candidates.empty()) return Finish();
        DragToRows(candidates, {2}, false);
    }
};

// 02-2-009 The Lure: Draw five cards: those giving faction draws go to your row 1, the others to the neutral
// row.
// Five draws: a card that gives faction draws into row 1, any other into the neutral row.
class TheEnticer : public CardScript {
  public:
    TheEnticer() { stepCounter = 5; }
    int cardsLeft = 5;
    float AIValue() const override { return 10; }
    // Leaves through the finish and the server's removal, like the player's version.
    void CustomAIUpdate() override;

  protected:
    bool Step(int) override {
        if (CommunityCard* top = DeckCard(0))
            Draw(top->properties.factionDraws != 0 ? 1 : BoardRows::neutral);
        return true;
    }
};

// 03-1-005 Long Coat: Draw into your row 1, recolour the opponent's rows 4 and 5, then drag cards of the
// drawn colour into your row 2.
// A draw into row 1; the opponent's rows 4 and 5 get new random colours, then their cards of the
// drawn colour come into row 2 (or, with none, a highest neutral card into row 0).
class Trenchcoat : public CardScript {
  public:
    int stuffLeft = 3;
    CardColors drawnColor = CardColors::none;
    Cards alteredCards;
    bool movedSomething = false;

  protected:
    void StartTick() override {
        drawnColor = ColourOf(DeckCard(0));
        alteredCards.clear();
    }
    void NextStep() override {
        CardHooks::Get().SetSelectingCardBackground(false);
        if (stuffLeft <= 0) return Finish();
        if (stuffLeft == 3) {
            DrawTopCard(1);
            stuffLeft = 2;
            return;
        }
        if (stuffLeft == 2) {
            for (CommunityCard* card : UnprotectedIn({4, 5})) {
                if (std::find(alteredCards.begin(), alteredCards.end(), card) != alteredCards.end()) continue;
                Append(std::make_shared<ChangeColorRequest>(NewColourFor(*card), card, this));
                alteredCards.push_back(card);
                return;
            }
            stuffLeft = 1;
            return;
        }
        Cards ofTheColour = Candidates(CardFilter().InRows({4, 5}).Colour(drawnColor));
        if (!ofTheColour.empty()) {
            DragToRows(ofTheColour, {2}, false);
            movedSomething = true;
            return;
        }
        if (!movedSomething)
            OfferDrag(CardFilter()
                          .InRows({BoardRows::neutral})
                          .Unprotected()
                          .Value(Compare::GreaterOrEqual, -1000)
                          .AllHighest(),
                      {0}, false);
        stuffLeft = 0;
    }

  private:
    // Any of the eight colours but the card's own, from the match's seeded source.
    static CardColors NewColourFor(const CommunityCard& card) {
        GameManager* gm = GameManager::instance;
        CardColors colour;
        do {
            colour = static_cast<CardColors>(gm ? gm->random.Range(0, 8) : 0);
        } while (colour == card.properties.cardColor && gm);
        if (colour == card.properties.cardColor) colour = static_cast<CardColors>((int(colour) + 1) % 8);
        return colour;
    }
};

// 02-2-003 Full Barrage: Draw three cards, each into your row of its starting position.
// Three draws, each straight into the own row of the card's starting position.
class MaxShelling : public CardScript {
  public:
    MaxShelling() { stepCounter = 3; }

  protected:
    bool Step(int) override {
        CommunityCard* top = DeckCard(0);
        if (!top) return true;
        const int position = static_cast<int>(top->properties.startingPosition);
        Draw(position >= 1 && position <= 3 ? HomeRow(*top, BoardSide::Own) : BoardRows::neutral);
        return true;
    }
};

// 04-1-001 Seer: Draw four cards into your row 1; cards of their colours in row 2 go to row 0.
// Four draws into row 1; the row-2 cards that shared a colour with them when the card was played
// go into row 0.
class MysticImager : public CardScript {
  public:
    int drawsLeft = 4;
    Cards possibleMoves;

  protected:
    void StartTick() override {
        std::vector<CardColors> colours;
        for (CommunityCard* card : LookAhead(static_cast<size_t>(drawsLeft)))
            colours.push_back(card->properties.cardColor);
        for (CommunityCard* card : MovableIn({2}))
            if (std::find(colours.begin(), colours.end(), card->properties.cardColor) != colours.end())
                possibleMoves.push_back(card);
    }
    void NextStep() override {
        if (drawsLeft > 0) {
            --drawsLeft;
            DrawTopCard(1);
            return;
        }
        KeepOnlyIn(possibleMoves, 2);
        if (possibleMoves.empty()) return Finish();
        DragToRows(possibleMoves, {0}, false);
    }
};

// 04-1-002 Vapour: Draw five cards into the neutral row and drag five of the shuffled neutrals into your row
// 2.
// Five draws into the neutral row; the movable neutral cards are shuffled, and the first five in
// that order are the only ones the player may drag into row 2, one per drag.
class Vapor : public CardScript {
  public:
    int stuffLeft = 11;
    Cards shuffledCards, cardsToDrag;

  protected:
    void StartTick() override { shuffledCards.clear(); }
    void NextStep() override {
        if (stuffLeft > 6) {
            --stuffLeft;
            DrawTopCard(BoardRows::neutral);
            return;
        }
        if (stuffLeft == 6) {
            stuffLeft = 5;
            Cards neutrals = MovableIn({BoardRows::neutral});
            if (!neutrals.empty())
                ShufflePick(neutrals, BoardRows::neutral,
                            [this](const Cards& shuffled) { shuffledCards = shuffled; });
            return;
        }
        if (stuffLeft == 5) {
            stuffLeft = 4;
            const size_t n = std::min<size_t>(5, shuffledCards.size());
            cardsToDrag.assign(shuffledCards.begin(), shuffledCards.begin() + static_cast<long>(n));
            shuffledCards.erase(shuffledCards.begin(), shuffledCards.begin() + static_cast<long>(n));
            OfferDrag(cardsToDrag, {2}, false);
            return;
        }
        if (stuffLeft >= 1) {
            --stuffLeft;
            KeepOnlyIn(cardsToDrag, BoardRows::neutral);
            OfferDrag(cardsToDrag, {2}, false);
            return;
        }
        Finish();
    }
};

// 04-1-003 Echo: Draw three cards into the neutral row and place one of them as a starting card.
// Three draws into the neutral row and the turn's starting-card pick among them, run in the
// card's own list (one step each, so every draw has landed before the pick opens); the card then
// takes the turn's pending faction-play steps off and finishes.
class EchoStrike : public CardScript {
  public:
    bool addedAIMove = false;
    Cards candidates;

  protected:
    void StartTick() override { candidates = LookAhead(3); }
    void NextStep() override {
        if (drawsMade_ < candidates.size()) {
            ++drawsMade_;
            Draw(BoardRows::neutral);
            return;
        }
        if (!pickOffered_) {
            pickOffered_ = true;
            KeepOnlyIn(candidates, BoardRows::neutral);
            if (!candidates.empty()) Append(std::make_shared<CommDrag>(candidates));
            return;
        }
        if (!addedAIMove) {
            addedAIMove = true;
            return;
        }
        DropFactionPlaySteps();
        Finish();
    }

  private:
    static bool IsFactPlay(const ActionPtr& action) {
        return action && typeid(*action) == typeid(FactPlayAction);
    }
    static void DropFactionPlaySteps() {
        GameManager* gm = GameManager::instance;
        if (!gm) return;
        ActionList& list = gm->pendingActions;
        if (list.size() >= 2 && IsFactPlay(list[1])) {
            list.erase(list.begin() + 1);
        } else if (!list.empty() && IsFactPlay(list[0])) {
            list.erase(list.begin());
            if (list.size() >= 3 && IsFactPlay(list[2])) list.erase(list.begin() + 2);
        }
    }
    size_t drawsMade_ = 0;
    bool pickOffered_ = false;
};

// 04-4-001 Living Elements: Draw a card into your row 2 and four into the neutral row; those sharing its
// colour or value follow.
// The top card into row 2 and the next four into the neutral row; those of the four that share
// its colour or its value follow into row 2.
class ElementalLife : public CardScript {
  public:
    int drawsLeft = 5;
    CardColors colorDrawn = CardColors::none;
    int valueDrawn = 0;
    Cards cardsToDrag;

  protected:
    void StartTick() override {
        Cards ahead = LookAhead(5);
        if (ahead.empty()) return;
        colorDrawn = ahead.front()->properties.cardColor;
        valueDrawn = ahead.front()->properties.value;
        for (size_t i = 1; i < ahead.size(); ++i)
            if (ahead[i]->properties.cardColor == colorDrawn || ahead[i]->properties.value == valueDrawn)
                cardsToDrag.push_back(ahead[i]);
    }
    void NextStep() override {
        if (drawsLeft > 0) {
            DrawTopCard(drawsLeft == 5 ? 2 : BoardRows::neutral);
            --drawsLeft;
            return;
        }
        KeepOnlyIn(cardsToDrag, BoardRows::neutral);
        if (cardsToDrag.empty()) return Finish();
        DragToRows(cardsToDrag, {2}, false);
    }
};

// 04-4-002 Deliverance: Draw a card into row 1 (row 5 when negative); a brown one pulls an opponent card into
// your row 0.
// The top card into row 1, or the opponent's row 5 when negative; a brown one lets the player
// take a card of row 5 into row 0.
class Deliverance : public CardScript {
  public:
    int drawsLeft = 1;
    int movesLeft = 0;

  protected:
    void StartTick() override {
        if (ColourOf(DeckCard(0)) == CardColors::brown) movesLeft = 1;
    }
    void NextStep() override {
        if (drawsLeft > 0) {
            --drawsLeft;
            if (CommunityCard* top = DeckCard(0)) Draw(top->properties.value < 0 ? 5 : 1);
            return;
        }
        if (movesLeft <= 0) return Finish();
        --movesLeft;
        OfferDrag(MovableIn({5}), {0}, false);
    }
};

// 04-2-004 Great Awakening: Draw into row 2; move cards of its colour to the neutral row while their values
// stay at 18 or less.
// The top card into row 2; then cards of its colour from rows 1, 2, 4 and 5 may go into the
// neutral row while their values together stay at 18 or less; a skip ends the moves.
class GreatAwakening : public CardScript {
  public:
    int stuffLeft = 2;
    CardColors drawnColor = CardColors::none;
    int movedPoints = 0;
    Cards cardsOfTheColor;

  protected:
    void StartTick() override {
        CommunityCard* top = DeckCard(0);
        if (!top) return;
        drawnColor = top->properties.cardColor;
        cardsOfTheColor = Candidates(CardFilter().InRows(BoardRows::slotted).Movable().Colour(drawnColor));
    }
    void NextStep() override {
        if (stuffLeft == 2) {
            stuffLeft = 1;
            DrawTopCard(2);
            return;
        }
        if (stuffLeft != 1) return Finish();
        std::erase_if(cardsOfTheColor, [this](CommunityCard* card) {
            if (RowOf(card) != BoardRows::neutral) return false;
            movedPoints += card->properties.value;
            return true;
        });
        std::erase_if(cardsOfTheColor,
                      [this](CommunityCard* card) { return card->properties.value + movedPoints > 18; });
        if (cardsOfTheColor.empty() || skippedAction) {
            stuffLeft = 0;
            return;
        }
        DragToRows(cardsOfTheColor, {BoardRows::neutral}, true);
    }
};

// 04-4-003 Dread Lord: Draw six cards into the neutral row and send them to the outer and loyalists rows by
// colour.
// Six draws into the neutral row; the black and green ones are dragged into row 0 or 6, then the
// orange, gray and purple ones into row 1 or 5.
class Dreadmaster : public CardScript {
  public:
    int drawsLeft = 6;
    Cards drawnCards;

  protected:
    void StartTick() override { drawnCards = LookAhead(static_cast<size_t>(drawsLeft)); }
    void NextStep() override {
        if (drawsLeft > 0) {
            --drawsLeft;
            DrawTopCard(BoardRows::neutral);
            return;
        }
        auto inNeutral = [this](std::initializer_list<CardColors> colours) {
            Cards found;
            for (CommunityCard* card : drawnCards)
                if (RowOf(card) == BoardRows::neutral &&
                    std::find(colours.begin(), colours.end(), card->properties.cardColor) != colours.end())
                    found.push_back(card);
            return found;
        };
        if (Cards outer = inNeutral({CardColors::black, CardColors::green}); !outer.empty())
            return DragToRows(outer, {0, 6}, false);
        if (Cards loyal = inNeutral({CardColors::orange, CardColors::gray, CardColors::purple});
            !loyal.empty())
            return DragToRows(loyal, {1, 5}, false);
        Finish();
    }
};

// 04-3-003 Sacred Landslide: Draw three cards: high ones to your side, low ones to the opponent's.
// Three draws by value: above 5 into the own row 1, exactly 5 into the neutral row, below 5 into
// the opponent's row 4.
class HolyAvalanche : public CardScript {
  public:
    HolyAvalanche() { stepCounter = 3; }

  protected:
    bool Step(int) override {
        CommunityCard* top = DeckCard(0);
        if (!top) return true;
        const int value = top->properties.value;
        Draw(value > 5 ? 1 : value == 5 ? BoardRows::neutral : 4);
        return true;
    }
};

// ---- The computer's versions (the computer's rows are 4 to 6 of this board)

float CommunityMarauder::AIValue() const {
    return 12;
}

void CommunityMarauder::DecideForComputer() {
    drawnCard = DeckCard(0);
    if (!drawnCard) return;
    drawnColor = drawnCard->properties.cardColor;
    // The cards on the board before the draw lands; row 4 is not searched.
    Cards followers = Candidates(CardFilter().InRows({1, 2, 3, 5}).Movable().Colour(drawnColor));
    DrawForComputer(BoardRows::neutral);
    for (CommunityCard* card : followers) MoveForComputer(card, card->properties.value, 4 - RowOf(card));
}

void TheEnticer::CustomAIUpdate() {
    if (!OwnWorkDue(inProcess, actions)) return;
    if (Finishing()) return;
    if (cardsLeft <= 0) {
        Finish();
        RecordComputerDiscard();
        return;
    }
    --cardsLeft;
    if (CommunityCard* top = DeckCard(0))
        DrawForComputer(top->properties.factionDraws != 0 ? 5 : BoardRows::neutral);
}

}  // namespace

void RegisterDrawCards() {
    FactionCardScripts::Register<CommunityGuardian>("CommunityGuardian");
    FactionCardScripts::Register<CommunityMarauder>("CommunityMarauder");
    FactionCardScripts::Register<TheEnticer>("TheEnticer");
    FactionCardScripts::Register<Trenchcoat>("Trenchcoat");
    FactionCardScripts::Register<MaxShelling>("MaxShelling");
    FactionCardScripts::Register<MysticImager>("MysticImager");
    FactionCardScripts::Register<Vapor>("Vapor");
    FactionCardScripts::Register<EchoStrike>("EchoStrike");
    FactionCardScripts::Register<ElementalLife>("ElementalLife");
    FactionCardScripts::Register<Deliverance>("Deliverance");
    FactionCardScripts::Register<GreatAwakening>("GreatAwakening");
    FactionCardScripts::Register<Dreadmaster>("Dreadmaster");
    FactionCardScripts::Register<HolyAvalanche>("HolyAvalanche");
}
