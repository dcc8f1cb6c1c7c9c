// The cards built on exchanging the rows of two community cards.
#include "src/cards/faction/SwapCards.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

Cards Without(Cards cards, const Cards& excluded) {
    std::erase_if(cards, [&](CommunityCard* c) {
        return std::find(excluded.begin(), excluded.end(), c) != excluded.end();
    });
    return cards;
}

Cards Concat(Cards a, const Cards& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every choice of this family carries the prompt "SWAP"; the answers fill the first pick, then
// the second. An exchange is made whole or not at all: without both picks no swap is sent.
class SwapCard : public CardScript {
  public:
    CommunityCard* cardSelected1 = nullptr;
    CommunityCard* cardSelected2 = nullptr;

  protected:
    void OfferSwapPick(Cards candidates, bool skippable = false,
                       std::function<void(CommunityCard&)> also = {}) {
        OfferPick(std::move(candidates), "SWAP", skippable,
                  [this, also = std::move(also)](CommunityCard& card) {
                      (cardSelected1 ? cardSelected2 : cardSelected1) = &card;
                      if (also) also(card);
                  });
    }
    // Swaps the two picks when both are held; both slots are cleared.
    bool SwapPicks() {
        const bool whole = cardSelected1 && cardSelected2;
        if (whole) Append(std::make_shared<SwapCommCardsRequest>(cardSelected1, cardSelected2));
        cardSelected1 = cardSelected2 = nullptr;
        return whole;
    }
    // One exchange in three stages on its own counter (3: first pick, 2: second pick, 1: swap);
    // false once the counter is spent. The candidate lists are read at their own stage.
    struct Exchange {
        std::function<Cards()> first;
        std::function<bool()> offerFirst;
        std::function<Cards()> second;
        std::function<void(CommunityCard*, CommunityCard*)> swapped;
    };
    bool RunExchange(int& left, const Exchange& exchange) {
        if (left <= 0) return false;
        if (left == 3) {
            Cards first = exchange.first();
            if (!exchange.offerFirst || exchange.offerFirst()) OfferSwapPick(std::move(first));
        } else if (left == 2) {
            if (cardSelected1) OfferSwapPick(exchange.second());
        } else {
            CommunityCard* a = cardSelected1;
            CommunityCard* b = cardSelected2;
            if (SwapPicks() && exchange.swapped) exchange.swapped(a, b);
        }
        --left;
        return true;
    }
};

// 01-1-004 The Herald: Draw two cards into your row 2 and swap one of them with an opponent card of rows 4
// and 5.
// Two cards drawn into the own row 2, and one of them may be exchanged with an opponent card of
// rows 4 and 5.
class TheCantor : public SwapCard {
  public:
    TheCantor() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    Cards drawnCards, opponentCards;

  protected:
    void StartTick() override {
        const auto& deck = CardManager::instance->deckCards;
        drawnCards.assign(deck.begin(), deck.begin() + std::min<size_t>(2, deck.size()));
        opponentCards.clear();
    }
    bool Step(int stage) override {
        if (stage > 2) {
            Append(std::make_shared<CommDrawRequestAction>(2, "null"));
        } else if (stage == 2) {
            opponentCards = MovableIn({4, 5});
            if (opponentCards.empty())
                stepCounter = 1;
            else
                OfferSwapPick(drawnCards, true);
        } else if (stage == 1) {
            if (!skippedAction && cardSelected1)
                OfferSwapPick(opponentCards, false, [this](CommunityCard&) { SwapPicks(); });
        }
        return stage > 0;
    }
};

// 04-1-008 The Heretic: Up to three times, swap one of your brown cards with a card of rows 3 to 5.
// Up to three times an own brown card of rows 1 and 2 is exchanged with a card of rows 3 to 5; a
// skip or running out of candidates ends all further exchanges.
class TheHeretic : public SwapCard {
  public:
    int swapsLeft = 3, stepsLeft = 3;
    Cards possibleBrowns, possibleSwaps;

  protected:
    void StartTick() override {
        possibleBrowns = Candidates(CardFilter().InRows({1, 2}).Movable().Colour(CardColors::brown));
        possibleSwaps = MovableIn({3, 4, 5});
    }
    void NextStep() override {
        if (swapsLeft <= 0) return Finish();
        if (stepsLeft == 3) {
            std::erase_if(possibleBrowns, [](CommunityCard* c) { return RowOf(c) > 2; });
            std::erase_if(possibleSwaps, [](CommunityCard* c) { return RowOf(c) <= 2; });
            if (possibleBrowns.empty() || possibleSwaps.empty() || skippedAction)
                skippedAction = true;
            else
                OfferSwapPick(possibleBrowns, true);
        } else if (stepsLeft == 2) {
            if (!skippedAction) OfferSwapPick(possibleSwaps);
        } else if (stepsLeft == 1) {
            if (!skippedAction) SwapPicks();
        } else {
            --swapsLeft;
            stepsLeft = 4;
        }
        --stepsLeft;
    }
};

// 01-2-004 Transfer Order: Swap two of your recruits with two opponent loyalists, then draw a card into the
// opponent's row 4.
// Two own recruits exchanged with two different opponent loyalists, then a draw into row 4.
class Transference : public SwapCard {
  public:
    int stuffLeftSwap1 = 3, stuffLeftSwap2 = 3, stuffLeftDraw = 1;
    Cards alreadySwappedCards;

    bool CanPlayRightNow() const override {
        return UnprotectedIn({2}).size() >= 2 && UnprotectedIn({5}).size() >= 2;
    }

  protected:
    void StartTick() override { alreadySwappedCards.clear(); }
    void NextStep() override {
        auto remember = [this](CommunityCard* a, CommunityCard* b) {
            alreadySwappedCards.push_back(a);
            alreadySwappedCards.push_back(b);
        };
        auto rowFiveHasOne = [] { return !MovableIn({5}).empty(); };
        if (RunExchange(stuffLeftSwap1, {[] { return MovableIn({2}); }, rowFiveHasOne,
                                         [] { return MovableIn({5}); }, remember}))
            return;
        auto fresh = [this](std::vector<int> rows) {
            return Without(MovableIn(std::move(rows)), alreadySwappedCards);
        };
        if (RunExchange(stuffLeftSwap2,
                        {[=] { return fresh({2}); }, rowFiveHasOne, [=] { return fresh({5}); }, remember}))
            return;
        if (stuffLeftDraw-- > 0) return Append(std::make_shared<CommDrawRequestAction>(4, "null"));
        Finish();
    }
};

// 01-1-005 Crow Watch: Swap a recruit with an opponent loyalist and a loyalist with an opponent recruit; draw
// into the opponent's row 4.
// An own recruit exchanged with an opponent loyalist, an own loyalist with an opponent recruit,
// then a draw into row 4.
class Rayven : public SwapCard {
  public:
    int stuffLeftSwap1 = 3, stuffLeftSwap2 = 3, drawsLeft = 1;

    bool CanPlayRightNow() const override {
        auto any = [](int row) { return !Candidates(CardFilter().InRows({row})).empty(); };
        return (any(1) && any(4)) || (any(2) && any(5));
    }

  protected:
    void NextStep() override {
        if (RunExchange(stuffLeftSwap1, {[] { return MovableIn({2}); },
                                         [] { return !MovableIn({5}).empty(); },
                                         [] { return MovableIn({5}); },
                                         {}}))
            return;
        if (RunExchange(stuffLeftSwap2, {[] { return MovableIn({1}); },
                                         [] { return !MovableIn({4}).empty(); },
                                         [] { return MovableIn({4}); },
                                         {}}))
            return;
        if (drawsLeft-- > 0) return Append(std::make_shared<CommDrawRequestAction>(4, "null"));
        Finish();
    }
};

// 04-1-009 Right Hand: Swap the opponent's second-best card with one of yours; the weakest neutral goes to
// row 2 or 4.
// The opponent's second-best recruit or loyalist exchanged with an own card of the matching row,
// then the weakest neutral card to the own row 2 or the opponent's row 4.
class RightHandMan : public SwapCard {
  public:
    RightHandMan() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    bool haveRecs = false, haveLoyals = false;

  protected:
    void StartTick() override {
        haveLoyals = !MovableIn({1}).empty();
        haveRecs = !MovableIn({2}).empty();
    }
    bool Step(int stage) override {
        if (stage == 4) {
            Cards candidates =
                Concat(haveRecs ? MovableIn({4}) : Cards{}, haveLoyals ? MovableIn({5}) : Cards{});
            if (candidates.size() < 2) {
                stepCounter = 2;  // straight to the final drag
                return true;
            }
            int highest = -1000, second = -1500;
            for (const CommunityCard* card : candidates) {
                const int value = card->properties.value;
                if (value > highest) {
                    second = highest;
                    highest = value;
                } else if (value > second && value < highest) {
                    second = value;
                }
            }
            // All of one value: no second-best exists, no pick comes and the exchange is lost.
            Cards secondBest;
            for (CommunityCard* card : candidates)
                if (card->properties.value == second) secondBest.push_back(card);
            OfferSwapPick(secondBest);
        } else if (stage == 3) {
            if (cardSelected1) OfferSwapPick(UnprotectedIn({6 - RowOf(cardSelected1)}));
        } else if (stage == 2) {
            SwapPicks();
        } else if (stage == 1) {
            OfferDrag(CardFilter().InRows({3}).Unprotected().Value(Compare::LessOrEqual, 1000).AllLowest(),
                      {2, 4}, false);
        }
        return stage > 0;
    }
};

// 03-1-008 Exile: Draw two cards into the neutral row and swap each with a card of one side.
// Two cards drawn into the neutral row; one is exchanged with a card of either side, the other
// with a card of the other side.
class Banishment : public SwapCard {
  public:
    int drawsLeft = 2, stuffLeftSwap1 = 3, stuffLeftSwap2 = 3;
    Cards drawnCards;
    bool swappedWithOpponent = false;

    bool CanPlayRightNow() const override { return !MovableIn({1, 2}).empty() && !MovableIn({4, 5}).empty(); }

  protected:
    void StartTick() override {
        const auto& deck = CardManager::instance->deckCards;
        drawnCards.assign(deck.begin(), deck.begin() + std::min<size_t>(2, deck.size()));
    }
    void NextStep() override {
        if (drawsLeft > 0) {
            --drawsLeft;
            return Append(std::make_shared<CommDrawRequestAction>(3, "null"));
        }
        if (stuffLeftSwap1 > 0) return ExchangeStage(stuffLeftSwap1, MovableIn(BoardRows::slotted));
        if (stuffLeftSwap2 > 0) {
            if (stuffLeftSwap2 == 2) {
                kyx::Debug::Log("Two things left to do");
                if (swappedWithOpponent) kyx::Debug::Log("Previous movement was on the opponent");
                if (cardSelected1) kyx::Debug::Log("Add action");
            }
            return ExchangeStage(stuffLeftSwap2, swappedWithOpponent ? MovableIn({1, 2}) : MovableIn({4, 5}));
        }
        Finish();
    }

  private:
    void ExchangeStage(int& left, Cards partners) {
        if (left == 3) {
            OfferSwapPick(drawnCards, false, [this](CommunityCard& card) { std::erase(drawnCards, &card); });
        } else if (left == 2) {
            if (cardSelected1)
                OfferSwapPick(std::move(partners), false, [this](CommunityCard& card) {
                    if (RowOf(&card) > 3) swappedWithOpponent = true;
                });
        } else {
            SwapPicks();
        }
        --left;
    }
};

// 03-4-005 Extraction: Swap an opponent loyalist with one of your cards of its colour; a weak one also
// revives a card.
// An opponent loyalist exchanged with an own card of rows 1 and 2 of the same colour; an opponent
// card worth 9 or less also brings a random afterlife card back into the own row 2.
class Exfiltration : public SwapCard {
  public:
    Exfiltration() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    std::vector<CardColors> possibleColors;
    Cards selfCards;
    bool reviveCard = false;

    bool CanPlayRightNow() const override {
        if (!CardManager::instance->afterlifeCards.empty()) return true;
        for (const CommunityCard* own : MovableIn({1, 2}))
            if (!Candidates(CardFilter().InRows({5}).Movable().Colour(own->properties.cardColor)).empty())
                return true;
        return false;
    }

  protected:
    void StartTick() override {
        selfCards = MovableIn({1, 2});
        possibleColors.clear();
        for (const CommunityCard* card : selfCards) possibleColors.push_back(card->properties.cardColor);
    }
    bool Step(int stage) override {
        if (stage == 4) {
            Cards candidates = MovableIn({5});
            std::erase_if(candidates, [this](CommunityCard* c) {
                return std::find(possibleColors.begin(), possibleColors.end(), c->properties.cardColor) ==
                       possibleColors.end();
            });
            if (candidates.empty()) {
                stepCounter = 2;  // straight to the revive stage
                return true;
            }
            OfferSwapPick(candidates, false, [this](CommunityCard& card) {
                if (card.properties.value <= 9) reviveCard = true;
            });
        } else if (stage == 3) {
            if (!cardSelected1) return true;
            Cards sameColour = selfCards;
            const CardColors colour = cardSelected1->properties.cardColor;
            std::erase_if(sameColour,
                          [colour](CommunityCard* c) { return c->properties.cardColor != colour; });
            OfferSwapPick(sameColour);
        } else if (stage == 2) {
            SwapPicks();
        } else if (stage == 1) {
            const auto& afterlife = CardManager::instance->afterlifeCards;
            if (reviveCard && !afterlife.empty()) {
                CommunityCard* card = afterlife[static_cast<size_t>(
                    BoardActions::MatchRandom().Range(0, static_cast<int>(afterlife.size())))];
                Append(std::make_shared<CardReviveRequest>(card, 2));
            }
            reviveCard = false;
        }
        return stage > 0;
    }
};

// 04-4-007 Devotion: Swap two of your cards with neutrals and one with an opponent card; drag the won card to
// row 0.
// Two own cards exchanged with two different neutral cards, a third with an opponent card, and
// the card won from the opponent dragged into the own row 0.
class Presha : public SwapCard {
  public:
    int stuffLeftSwap1 = 3, stuffLeftSwap2 = 3, stuffLeftSwap3 = 3, dragsLeft = 1;
    Cards alreadySwappedCards;
    CommunityCard* wonCard = nullptr;

    bool CanPlayRightNow() const override {
        return !MovableIn({4, 5}).empty() && MovableIn({3}).size() >= 2 && MovableIn({1, 2}).size() >= 3;
    }

  protected:
    void StartTick() override { alreadySwappedCards.clear(); }
    void NextStep() override {
        auto fresh = [this](std::vector<int> rows) {
            return Without(MovableIn(std::move(rows)), alreadySwappedCards);
        };
        auto remember = [this](CommunityCard* a, CommunityCard* b) {
            alreadySwappedCards.push_back(a);
            alreadySwappedCards.push_back(b);
        };
        if (RunExchange(stuffLeftSwap1, {[=] {
                                             return fresh({1, 2});
                                         },
                                         {},
                                         [=] { return fresh({3}); },
                                         remember}))
            return;
        if (RunExchange(stuffLeftSwap2, {[=] {
                                             return fresh({1, 2});
                                         },
                                         {},
                                         [=] { return fresh({3}); },
                                         remember}))
            return;
        if (RunExchange(stuffLeftSwap3, {[=] {
                                             return fresh({1, 2});
                                         },
                                         {},
                                         [=] {
                                             return fresh({4, 5});
                                         },
                                         [=](CommunityCard* a, CommunityCard* b) {
                                             remember(a, b);
                                             wonCard = b;
                                         }}))
            return;
        // Without the third exchange there is no won card: the drag is lost.
        if (dragsLeft-- > 0) {
            if (wonCard) DragToRows({wonCard}, {0}, false);
            return;
        }
        Finish();
    }
};

}  // namespace

void RegisterSwapCards() {
    FactionCardScripts::Register<TheCantor>("TheCantor");
    FactionCardScripts::Register<TheHeretic>("TheHeretic");
    FactionCardScripts::Register<Transference>("Transference");
    FactionCardScripts::Register<Rayven>("Rayven");
    FactionCardScripts::Register<RightHandMan>("RightHandMan");
    FactionCardScripts::Register<Banishment>("Banishment");
    FactionCardScripts::Register<Exfiltration>("Exfiltration");
    FactionCardScripts::Register<Presha>("Presha");
}
