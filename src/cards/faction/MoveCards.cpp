// The cards whose whole effect is to move community cards between rows.
#include "src/cards/faction/MoveCards.h"

#include <algorithm>

#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/computer/AIPlayerNew.h"
#include "src/match/FactionCardScripts.h"

namespace {

bool Holds(const std::vector<CommunityCard*>& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// A card of the named rows taken into a row of the own side, then optionally an own card of
// rows 1 and 2 pushed over to the opponent's row 4.
class TakeThenOptionalPush : public CardScript {
  protected:
    TakeThenOptionalPush(std::vector<int> takeFrom, int takeTo)
        : takeFrom_(std::move(takeFrom)), takeTo_(takeTo) {
        stepCounter = 2;
    }
    bool Step(int counter) override {
        if (counter == 1) OfferDrag(MovableIn(takeFrom_), {takeTo_}, false);
        if (counter == 0) OfferDrag(MovableIn({1, 2}), {4}, true);
        return true;
    }

  private:
    std::vector<int> takeFrom_;
    int takeTo_;
};

// 01-1-003 Rough Recruit: Take a neutral card into your loyalists row; then you may push one of your cards to
// the opponent's row 4.
// A neutral card into the own loyalists row.
class WickedSoul : public TakeThenOptionalPush {
  public:
    WickedSoul() : TakeThenOptionalPush({3}, 1) {}
};

// 02-4-007 Night Shift: Move up to two opponent cards from row 5 to row 4, then up to two of yours from row 2
// to row 1.
// An opponent recruit into the own row 0.
class Nocturne : public TakeThenOptionalPush {
  public:
    Nocturne() : TakeThenOptionalPush({4}, 0) {}
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;
};

// 01-4-002 Safe Passage: Send one of your cards to an allies row; a random card of its row follows into your
// row 0.
// An own card goes to an allies row, and a random card of the row it left follows it to row 0.
class WitnessProtection : public CardScript {
  public:
    WitnessProtection() {
        form = StepForm::Stages;
        stepCounter = 3;
    }
    std::vector<CardAndPosition> positions;
    CommunityCard* randomCard = nullptr;

  protected:
    void StartTick() override { positions = PositionSnapshot(MovableIn({1, 2})); }
    bool Step(int stage) override {
        if (stage == 3) {
            std::vector<CommunityCard*> recorded;
            for (const CardAndPosition& p : positions) recorded.push_back(p.card);
            OfferDrag(recorded, {0, 6}, false);
        } else if (stage == 2) {
            int origin = 2;
            for (const CardAndPosition& p : positions)
                if (const int row = RowOf(p.card); row == 0 || row == 6) origin = p.position;
            auto candidates = MovableIn({origin});
            if (candidates.size() == 1) randomCard = candidates.front();
            if (candidates.size() > 1)
                ShufflePick(candidates, origin,
                            [this](const auto& shuffled) { randomCard = shuffled.front(); });
        } else if (stage == 1) {
            if (randomCard) DragToRows({randomCard}, {0}, false);
        }
        return stage > 0;
    }
};

// One movable inner card of its colour into the own allies row; offered only when one exists, since
// the move is its whole effect.
template <CardColors colour>
class ColourMove : public CardScript {
  public:
    ColourMove() { stepCounter = 1; }
    bool CanPlayRightNow() const override { return !Movable().empty(); }

  protected:
    bool Step(int) override {
        OfferDrag(Movable(), {0}, false);
        return true;
    }

  private:
    std::vector<CommunityCard*> Movable() const {
        return Candidates(CardFilter().InnerRows().Movable().Colour(colour));
    }
};

// 01-1-001 Field Promotion: Move a gray card of the inner rows.
class Promotion : public ColourMove<CardColors::gray> {};
// 01-1-002 Night Patrol: Move a black card of the inner rows.
class CloakAndDagger : public ColourMove<CardColors::black> {};
// 04-1-005 Ascension: Move a brown card of the inner rows.
class Ascension : public ColourMove<CardColors::brown> {};

// 01-4-020 Loyal Trooper: Take an opponent recruit into your row 0; then you may send one of your cards to
// the opponent's row 4.
// A card of the opponent's rows 4 and 5 into the own row 0; offered only when there is one to take.
class TheAlliedSoldier : public CardScript {
  public:
    TheAlliedSoldier() { stepCounter = 1; }
    bool CanPlayRightNow() const override { return !MovableIn({4, 5}).empty(); }

  protected:
    bool Step(int) override {
        OfferDrag(MovableIn({4, 5}), {0}, false);
        return true;
    }
};

// 01-4-001 The Courier: Move up to three opponent recruits to the neutral row, then take a neutral card into
// your row 0.
// Both sides' recruits pooled and dealt back alternately, the own row first.
class TheMessenger : public CardScript {
  public:
    TheMessenger() { stepCounter = 1; }

  protected:
    bool Step(int) override {
        auto pool = MovableIn({2, 4});
        if (!pool.empty()) Append(std::make_shared<EvenDealShuffleRequest>(pool, 2, 4));
        return true;
    }
};

// 02-2-001 Fire Sale: Send one of your cards of rows 1 and 2 to an allies row; a random card of its old row
// follows into your row 0.
// Every negative card to a loyalists row, then a random opponent recruit into the own row 2.
class Liquidation : public CardScript {
  public:
    Liquidation() {
        form = StepForm::Stages;
        stepCounter = 2;
    }
    std::vector<CommunityCard*> negativeCards, lastMovement;
    std::vector<int> positions{1, 5};

  protected:
    void StartTick() override {
        negativeCards = Candidates(CardFilter().InnerRows().Movable().Value(Compare::Less, 0));
        lastMovement.clear();
    }
    void NextStep() override {
        if (negativeCards.empty()) return CardScript::NextStep();
        CommunityCard* card = negativeCards.front();
        negativeCards.erase(negativeCards.begin());
        DragToRows({card}, positions, false);
    }
    bool Step(int stage) override {
        if (stage == 2) {
            auto candidates = MovableIn({4});
            if (candidates.size() == 1) lastMovement.push_back(candidates.front());
            if (candidates.size() > 1)
                ShufflePick(candidates, 4,
                            [this](const auto& shuffled) { lastMovement.push_back(shuffled.front()); });
        } else if (stage == 1) {
            if (!lastMovement.empty()) DragToRows(lastMovement, {2}, false);
        }
        return stage > 0;
    }
};

// 02-4-001 Forward March: Move every card of negative value to a loyalists row, then pull a random opponent
// recruit into your row 2.
// Up to two opponent cards from row 5 to row 4, then up to two own cards from row 2 to row 1; a
// skip ends the offers of its own phase only.
class AdvanceYourCause : public CardScript {
  public:
    int oppMovesLeft = 2, myMovesLeft = 2;
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

    void NextStep() override {
        if (oppMovesLeft > 0) {
            if (!skippedAction) OfferDrag(MovableIn({5}), {4}, true);
            --oppMovesLeft;
        } else if (myMovesLeft > 0) {
            if (myMovesLeft == 2) skippedAction = false;
            if (!skippedAction) OfferDrag(MovableIn({2}), {1}, true);
            --myMovesLeft;
        } else {
            Finish();
        }
    }
};

// 04-1-004 Flight: Give the neutral cards out in pairs while two are left.
// The neutral cards of the start given out in pairs: one to the own row 2, one to row 4.
class Flyx : public CardScript {
  public:
    std::vector<CommunityCard*> possibleMoves;
    bool movingOpponent = false;

  protected:
    void StartTick() override { possibleMoves = MovableIn({3}); }
    void NextStep() override {
        std::erase_if(possibleMoves,
                      [](CommunityCard* card) { return RowOf(card) != 3 || !IsMovable(*card); });
        if (!movingOpponent) {
            if (possibleMoves.size() < 2 || skippedAction) return Finish();
            movingOpponent = true;
            DragToRows(possibleMoves, {2}, true);
        } else {
            if (possibleMoves.empty() || skippedAction) return Finish();
            movingOpponent = false;
            DragToRows(possibleMoves, {4}, false);
        }
    }
};

// 04-4-004 Mute Grief: Bring two loyalists into your row 2, then hand the highest neutral card to the
// opponent's row 5.
// Up to three opponent recruits (at random beyond three) may go to the neutral row one by one;
// then a neutral card into the own row 0.
class VoicelessSorrow : public CardScript {
  public:
    int stuffLeft = 5;
    std::vector<CommunityCard*> shuffledCards;

  protected:
    void StartTick() override { shuffledCards.clear(); }
    void NextStep() override {
        if (stuffLeft > 4) {
            --stuffLeft;
            auto candidates = MovableIn({4});
            if (candidates.empty()) stuffLeft = 1;
            if (candidates.size() > 3)
                ShufflePick(candidates, 4, [this](const auto& shuffled) {
                    shuffledCards.assign(shuffled.begin(),
                                         shuffled.begin() + std::min<size_t>(3, shuffled.size()));
                });
            else
                shuffledCards = candidates;
        } else if (stuffLeft >= 2) {
            --stuffLeft;
            std::erase_if(shuffledCards, [](CommunityCard* card) { return RowOf(card) != 4; });
            if (!shuffledCards.empty() && !skippedAction) DragToRows(shuffledCards, {3}, true);
        } else if (stuffLeft == 1) {
            stuffLeft = 0;
            OfferDrag(MovableIn({3}), {0}, false);
        } else {
            Finish();
        }
    }
};

// 04-2-005 Quattro: Four different cards move one row each, up or down.
// Four different cards move one row each, drawn as blink arrows on both clients.
class Quattro : public CardScript {
  public:
    int movementsLeft = 4;
    std::vector<CommunityCard*> movableCards;
    std::vector<CardAndPosition> positions;

  protected:
    void StartTick() override {
        movableCards = MovableIn(BoardRows::inner);
        positions = PositionSnapshot(movableCards);
        CardHooks::Get().SetEffectMode(EffectMode::QuattroEffect);
    }
    void NextStep() override {
        if (movementsLeft <= 0 || movableCards.empty()) {
            CardHooks::Get().SetEffectMode(EffectMode::Normal);
            return Finish();
        }
        for (const CardAndPosition& p : positions) {
            if (!HasMoved(p) || !Holds(movableCards, p.card)) continue;
            std::erase(movableCards, p.card);
            CardHooks::Get().PlayBlinkParticles(p.card->transform().position());
        }
        if (movableCards.empty()) return;
        --movementsLeft;
        DragByRows(movableCards, 1, true, true, false);
    }
};

// 02-4-009 Double Down: Give the neutral cards out in pairs: one to your row 2, one to the opponent's row 4.
// One card two rows, then two other cards one row each.
class DeucesWild : public CardScript {
  public:
    int movementsLeft = 3;
    std::vector<CommunityCard*> movableCards;
    std::vector<CardAndPosition> positions;
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

  protected:
    void StartTick() override {
        movableCards = MovableIn(BoardRows::inner);
        positions = PositionSnapshot(movableCards);
    }
    void NextStep() override {
        if (movementsLeft <= 0) return Finish();
        for (const CardAndPosition& p : positions)
            if (HasMoved(p)) std::erase(movableCards, p.card);
        if (!movableCards.empty()) DragByRows(movableCards, movementsLeft == 3 ? 2 : 1, true, true, false);
        --movementsLeft;
    }
};

// 02-2-006 Pact Broker: Move cards between the rows by one step each, up to the pact's limit.
// Two loyalists of either side into the own row 2, then the highest neutral card to row 5.
class Diabolist : public CardScript {
  public:
    Diabolist() { stepCounter = 3; }
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

  protected:
    bool Step(int counter) override {
        if (counter >= 1)
            OfferDrag(MovableIn({1, 5}), {2}, false);
        else
            OfferDrag(CardFilter().InRows({3}).Movable().Value(Compare::GreaterOrEqual, -1250).AllHighest(),
                      {5}, false);
        return true;
    }
};

// 03-1-007 Infiltrate: Take one or two of your recruits into an allies row of either side.
// One or two own recruits into an allies row, the second optional.
class Infiltration : public CardScript {
  public:
    Infiltration() { stepCounter = 2; }
    std::vector<int> positionsToDrag{0, 6};

  protected:
    bool Step(int counter) override {
        OfferDrag(MovableIn({2}), positionsToDrag, counter == 0);
        return true;
    }
};

// 02-2-012 Payroll Leak: Take a random card of the chosen opponent row into your row of the same kind.
// A random card of the chosen opponent row (recruits or loyalists) into the own row of its kind.
class InsideJob : public CardScript {
  public:
    InsideJob() {
        form = StepForm::Stages;
        stepCounter = 3;
    }
    int rowSelected = -1;
    std::vector<CommunityCard*> shuffledCards, recs, loys;
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

  protected:
    void StartTick() override {
        shuffledCards.clear();
        recs = MovableIn({4});
        loys = MovableIn({5});
    }
    bool Step(int stage) override {
        if (stage == 3) {
            if (recs.empty() && loys.empty()) return false;
            if (recs.empty()) rowSelected = 5;
            if (loys.empty()) rowSelected = 4;
            if (rowSelected == -1) PickRow({4, 5}, [this](int row) { rowSelected = row; });
        } else if (stage == 2) {
            if (rowSelected != 4 && rowSelected != 5) return true;  // the row choice never came
            const auto& chosen = rowSelected == 5 ? loys : recs;
            if (chosen.size() == 1) shuffledCards = chosen;
            if (chosen.size() > 1)
                ShufflePick(chosen, rowSelected, [this](const auto& shuffled) { shuffledCards = shuffled; });
        } else if (stage == 1) {
            if (!shuffledCards.empty()) DragToRows({shuffledCards.front()}, {6 - rowSelected}, false);
        }
        return stage > 0;
    }
};

// ---- The computer's versions (the computer's rows are 4 to 6 of this board)

CardManager& Board() {
    return *CardManager::instance;
}

int ValueOf(const CommunityCard* card) {
    return card ? card->properties.value : 0;
}

// The computer's highest movable card of the rows, passing over the cards held out.
CommunityCard* HighestMovable(int minRow, int maxRow, const std::vector<CommunityCard*>& heldOut = {}) {
    return CardScript::RatedHighest(CardFilter().InRowRange(minRow, maxRow).Movable().Except(heldOut));
}

CommunityCard* LowestMovable(int minRow, int maxRow) {
    return CardScript::RatedLowest(CardFilter().InRowRange(minRow, maxRow).Movable());
}

float AdvanceYourCause::AIValue() const {
    if (!CardManager::instance) return 0;
    return static_cast<float>(2 * (ValueOf(HighestMovable(1, 1)) / 4) +
                              2 * (ValueOf(HighestMovable(4, 4)) / 4));
}

void AdvanceYourCause::DecideForComputer() {
    if (!CardManager::instance) return;
    std::vector<CommunityCard*> moved;
    for (int row : {1, 1, 4, 4})
        if (CommunityCard* card = HighestMovable(row, row, moved)) {
            MoveForComputer(card, ValueOf(card), 1);
            moved.push_back(card);
        }
}

float Nocturne::AIValue() const {
    if (!CardManager::instance) return 0;
    int value = 2 * ValueOf(HighestMovable(2, 2));
    const CommunityCard* lowest = LowestMovable(4, 5);
    if (lowest && lowest->properties.value < 0) value += -2 * lowest->properties.value;
    return static_cast<float>(value);
}

void Nocturne::DecideForComputer() {
    if (!CardManager::instance) return;
    if (CommunityCard* card = HighestMovable(2, 2)) MoveForComputer(card, ValueOf(card), 4);
    CommunityCard* lowest = LowestMovable(4, 5);
    if (lowest && lowest->properties.value < 0) MoveForComputer(lowest, ValueOf(lowest), 2 - RowOf(lowest));
}

int TwoRowsValue(const CommunityCard* card) {
    if (!card) return 0;
    const int row = Board().FindCurrentPosition(card);
    return AIPlayerNew::CalculateMoveDifferenceValue(row, row + 2, card->properties.value);
}

float DeucesWild::AIValue() const {
    if (!CardManager::instance) return 0;
    CommunityCard* first = HighestMovable(1, 2);
    if (!first) first = HighestMovable(1, 5);
    CommunityCard* next = HighestMovable(2, 3);
    if (!next) next = HighestMovable(1, 5);
    return static_cast<float>(TwoRowsValue(first) + 2 * TwoRowsValue(next));
}

void DeucesWild::DecideForComputer() {
    if (!CardManager::instance) return;
    std::vector<CommunityCard*> requested;
    auto request = [&](CommunityCard* card, int rows) {
        const int row = RowOf(card);
        RequestMoveForComputer(card, -1, std::min(row + rows, 6) - row);
        requested.push_back(card);
    };
    CommunityCard* first = HighestMovable(1, 2);
    if (!first || first->properties.value <= 0) first = HighestMovable(3, 3);
    if (!first) first = HighestMovable(4, 5);
    if (first) request(first, 2);
    for (int i = 0; i < 2; ++i) {
        CommunityCard* card = HighestMovable(2, 3, requested);
        if (!card || card->properties.value <= 0) card = HighestMovable(1, 5, requested);
        if (card) request(card, 1);
    }
}

// The highest movable card of row 1 and the next highest (looked up while the first is held out).
std::pair<CommunityCard*, CommunityCard*> TwoHighestOfRowOne() {
    CommunityCard* first = HighestMovable(1, 1);
    if (!first) return {nullptr, nullptr};
    return {first, HighestMovable(1, 1, {first})};
}

float Diabolist::AIValue() const {
    if (!CardManager::instance) return 0;
    auto [first, second] = TwoHighestOfRowOne();
    if (!first) return 0;
    return static_cast<float>(2 * ValueOf(first) + 2 * ValueOf(second) - ValueOf(HighestMovable(3, 3)));
}

void Diabolist::DecideForComputer() {
    if (!CardManager::instance) return;
    auto [first, second] = TwoHighestOfRowOne();
    RequestMoveForComputer(first, ValueOf(first), 3);
    RequestMoveForComputer(second, ValueOf(second), 3);
    CommunityCard* neutral = HighestMovable(3, 3);
    RequestMoveForComputer(neutral, ValueOf(neutral), -2);
}

// The player's row the computer takes from: row 1 when its best is strictly higher, else row 2.
int InsideJobRow() {
    const CommunityCard* one = HighestMovable(1, 1);
    const CommunityCard* two = HighestMovable(2, 2);
    if (!one && !two) return -1;
    return !two || (one && one->properties.value > two->properties.value) ? 1 : 2;
}

float InsideJob::AIValue() const {
    if (!CardManager::instance) return 0;
    const int row = InsideJobRow();
    if (row < 0) return 0;
    const int count = static_cast<int>(CardFilter().InRows({row}).Count());
    return static_cast<float>(ValueOf(HighestMovable(row, row)) / std::clamp(count / 2, 1, 999));
}

void InsideJob::DecideForComputer() {
    GameManager* gm = GameManager::instance;
    if (!CardManager::instance || !gm) return;
    const int row = InsideJobRow();
    if (row < 0) return;
    std::vector<CommunityCard*> movable = MovableIn({row});
    if (movable.empty()) return;
    CommunityCard* card = movable[static_cast<size_t>(gm->random.Range(0, static_cast<int>(movable.size())))];
    MoveForComputer(card, ValueOf(card), row == 2 ? 2 : 4);
}

}  // namespace

void RegisterMoveFamilyCards() {
    FactionCardScripts::Register<WickedSoul>("WickedSoul");
    FactionCardScripts::Register<WitnessProtection>("WitnessProtection");
    FactionCardScripts::Register<Promotion>("Promotion");
    FactionCardScripts::Register<TheAlliedSoldier>("TheAlliedSoldier");
    FactionCardScripts::Register<TheMessenger>("TheMessenger");
    FactionCardScripts::Register<CloakAndDagger>("CloakAndDagger");
    FactionCardScripts::Register<Liquidation>("Liquidation");
    FactionCardScripts::Register<AdvanceYourCause>("AdvanceYourCause");
    FactionCardScripts::Register<Nocturne>("Nocturne");
    FactionCardScripts::Register<Flyx>("Flyx");
    FactionCardScripts::Register<VoicelessSorrow>("VoicelessSorrow");
    FactionCardScripts::Register<Quattro>("Quattro");
    FactionCardScripts::Register<Ascension>("Ascension");
    FactionCardScripts::Register<DeucesWild>("DeucesWild");
    FactionCardScripts::Register<Diabolist>("Diabolist");
    FactionCardScripts::Register<Infiltration>("Infiltration");
    FactionCardScripts::Register<InsideJob>("InsideJob");
}
