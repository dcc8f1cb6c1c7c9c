// The cards of a short, fixed series of drags that hang on the board: a play condition, a step
// that picks the highest or lowest card of a row, or a late step that reads what moved.
#include "src/cards/faction/ConditionalMoveCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/StatusActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

// 01-4-003 The Gentleman: Take two cards from the opponent's row 4 into row 1, then hand the highest neutral
// card to the opponent's row 6.
// Two opponent recruits into the own row 1, then the highest neutral card to row 6.
class TheLoyalGentleman : public CardScript {
  public:
    TheLoyalGentleman() { stepCounter = 3; }

  protected:
    bool Step(int counter) override {
        if (counter >= 1)
            OfferDrag(MovableIn({4}), {1}, false);
        else
            OfferDrag(CardFilter().InRows({3}).Movable().Value(Compare::GreaterOrEqual, -1250).AllHighest(),
                      {6}, false);
        return true;
    }
};

// 01-4-004 The Sentinel: Drag black cards into your rows, then send the highest neutral card to row 4.
// Up to three black cards into the own row 0 (a skip ends these offers), then the highest
// neutral card to row 4.
class TheWatcher : public CardScript {
  public:
    TheWatcher() { stepCounter = 4; }

  protected:
    bool Step(int counter) override {
        if (counter >= 1) {
            if (!skippedAction)
                OfferDrag(Candidates(CardFilter().InnerRows().Movable().Colour(CardColors::black)), {0},
                          true);
        } else {
            OfferDrag(CardFilter().InRows({3}).Movable().Value(Compare::GreaterOrEqual, -15000).AllHighest(),
                      {4}, false);
        }
        return true;
    }
};

// 04-4-005 Blade Dancer: Drag cards in a fixed series; the last step depends on what moved.
// Three neutral cards to a loyalists row; when the cards that left the neutral row are worth 20
// or more, the highest neutral card goes to row 5.
class Kiytana : public CardScript {
  public:
    Kiytana() { stepCounter = 4; }
    std::vector<CommunityCard*> movedCards;

    bool CanPlayRightNow() const override { return MovableIn({3}).size() > 3; }

  protected:
    void StartTick() override { movedCards = Candidates(CardFilter().InRows({3})); }
    bool Step(int counter) override {
        if (counter >= 1) {
            OfferDrag(MovableIn({3}), {1, 5}, false);
            return true;
        }
        std::erase_if(movedCards, [](CommunityCard* card) { return RowOf(card) == 3; });
        int sum = 0;
        for (const CommunityCard* card : movedCards) sum += card->properties.value;
        if (sum >= 20)
            OfferDrag(CardFilter().InRows({3}).Movable().Value(Compare::GreaterOrEqual, -15000).AllHighest(),
                      {5}, false);
        return true;
    }
};

// 04-2-006 Phantom Moon: Playable when row 1 holds a card: move cards under the phantom moon.
// The highest card of row 1 to the neutral row, then two opponent recruits into row 0, every
// move drawn as a blink arrow on both clients.
class PhantomMoon : public CardScript {
  public:
    PhantomMoon() { stepCounter = 3; }

    bool CanPlayRightNow() const override { return !Candidates(CardFilter().InRows({1})).empty(); }

  protected:
    void StartTick() override { CardHooks::Get().SetEffectMode(EffectMode::PhantomEffect); }
    void NextStep() override {
        if (stepCounter > 0) return CardScript::NextStep();
        Finish();
        CardHooks::Get().SetEffectMode(EffectMode::Normal);
    }
    bool Step(int counter) override {
        if (counter >= 2)
            OfferDrag(CardFilter().InRows({1}).Movable().Value(Compare::GreaterOrEqual, -1000).AllHighest(),
                      {3}, false);
        else
            OfferDrag(MovableIn({4}), {0}, false);
        return true;
    }
};

// 04-4-006 Utopia: Drag cards in a fixed series toward your side.
// Own recruits forward, opponent loyalists back, a card that moved into row 0 and a draw into
// row 4.
class Utopious : public CardScript {
  public:
    Utopious() {
        form = StepForm::Stages;
        stepCounter = 6;
    }
    std::vector<CardAndPosition> origPositions;

    bool CanPlayRightNow() const override { return MovableIn({5}).size() > 1; }

  protected:
    void StartTick() override { origPositions = PositionSnapshot(Candidates(CardFilter().InnerRows())); }
    void NextStep() override {
        CardHooks::Get().SetSelectingCardBackground(false);
        CardScript::NextStep();
    }
    bool Step(int stage) override {
        if (stage >= 5) {
            if (!skippedAction) OfferDrag(MovableIn({2}), {1}, true);
        } else if (stage >= 3) {
            OfferDrag(MovableIn({5}), {4}, false);
        } else if (stage == 2) {
            std::vector<CommunityCard*> moved;
            for (const CardAndPosition& p : origPositions)
                if (HasMoved(p) && RowOf(p.card) >= 0 && IsMovable(*p.card)) moved.push_back(p.card);
            OfferDrag(moved, {0}, false);
        } else if (stage == 1) {
            Append(std::make_shared<CommDrawRequestAction>(4, "null"));
        }
        return stage > 0;
    }
};

// 04-1-006 Dawn Choir: Drag cards in a fixed series; the lowest of a row moves on its own.
// Two cards above 10 into the own row 1, then every card that changed row and value since the
// play is set back to its starting value, one request per card at most: a value that the card's
// statuses keep changing would otherwise be reset for ever.
class Elaheem : public CardScript {
  public:
    int movesLeft = 2;
    bool hasCardsToReset = true;
    std::vector<CardAndPosition> positionsOnStart;
    std::vector<const CommunityCard*> resetCards;

  protected:
    void StartTick() override { positionsOnStart = PositionSnapshot(Candidates(CardFilter().InnerRows())); }
    void NextStep() override {
        if (movesLeft > 0) {
            --movesLeft;
            OfferDrag(Candidates(CardFilter().InRows({2, 3, 4, 5}).Movable().Value(Compare::Greater, 10)),
                      {1}, false);
        } else if (hasCardsToReset) {
            ResetStep();
        } else {
            Finish();
        }
    }

  private:
    void ResetStep() {
        kyx::Debug::Log("0.Has cards to reset");
        std::vector<CommunityCard*> toReset;
        for (const CardAndPosition& p : positionsOnStart) {
            CommunityCard* card = p.card;
            if (!HasMoved(p)) continue;
            kyx::Debug::Log("1.Found card to reset: " + card->properties.cardName);
            if (card->statusManager.allyProtected || card->properties.value == card->properties.startingValue)
                continue;
            if (std::find(resetCards.begin(), resetCards.end(), card) != resetCards.end()) continue;
            kyx::Debug::Log("2.Added card to reset list: " + card->properties.cardName);
            toReset.push_back(card);
        }
        if (toReset.empty()) {
            hasCardsToReset = false;
            return;
        }
        CommunityCard* card = toReset.front();
        kyx::Debug::Log("3.Added request to reset value of card " + card->properties.cardName);
        resetCards.push_back(card);
        Append(std::make_shared<CommValueChangeRequest>(card, nullptr, card->properties.startingValue));
    }
};

// 04-1-007 Charm: Drag an opponent card to your side, then another.
// Two neutral cards into the own row 2, then the lowest neutral card to row 4.
class IrresistibleCharm : public CardScript {
  public:
    IrresistibleCharm() {
        form = StepForm::Stages;
        stepCounter = 3;
    }

    bool CanPlayRightNow() const override { return MovableIn({3}).size() > 2; }

  protected:
    bool Step(int stage) override {
        if (stage >= 2) OfferDrag(MovableIn({3}), {2}, false);
        if (stage == 1)
            OfferDrag(CardFilter().InRows({3}).Movable().Value(Compare::LessOrEqual, 5000).AllLowest(), {4},
                      false);
        return stage > 0;
    }
};

}  // namespace

void RegisterConditionalMoveCards() {
    FactionCardScripts::Register<TheLoyalGentleman>("TheLoyalGentleman");
    FactionCardScripts::Register<TheWatcher>("TheWatcher");
    FactionCardScripts::Register<Kiytana>("Kiytana");
    FactionCardScripts::Register<PhantomMoon>("PhantomMoon");
    FactionCardScripts::Register<Utopious>("Utopious");
    FactionCardScripts::Register<Elaheem>("Elaheem");
    FactionCardScripts::Register<IrresistibleCharm>("IrresistibleCharm");
}
