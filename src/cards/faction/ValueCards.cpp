// The cards that change the values or colours of community cards or add copies of them to a row.
#include "src/cards/faction/ValueCards.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

bool Holds(const Cards& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

Cards Without(Cards cards, const Cards& excluded) {
    std::erase_if(cards, [&](CommunityCard* c) { return Holds(excluded, c); });
    return cards;
}

Cards RowCards(int row) {
    return CardFilter().InRows({row}).OnBoard();
}

// 02-4-006 Bonus Round: Up to three of your cards each gain a random 1 to 18.
// Up to three different own cards each gain their own random 1 to 18; a skip ends the offers.
class Whitestreak : public CardScript {
  public:
    Whitestreak() { stepCounter = 3; }
    Cards modifiedCards;

  protected:
    void StartTick() override { modifiedCards.clear(); }
    bool Step(int) override {
        if (skippedAction) return true;
        OfferPick(Without(UnprotectedIn({1, 2}), modifiedCards), "INCREASE", true,
                  [this](CommunityCard& card) {
                      Append(std::make_shared<CommValueAddRequest>(&card, this,
                                                                   BoardActions::MatchRandom().Range(1, 19)));
                      modifiedCards.push_back(&card);
                  });
        return true;
    }
};

// 03-1-009 Ghost Cipher: Make a card's value negative.
// An own card and an opponent card exchange their values; then a random unprotected card of
// row 4 (a difference below 10) or of the own row 2 is killed.
class TheGhostCipher : public CardScript {
  public:
    TheGhostCipher() {
        form = StepForm::Stages;
        stepCounter = 6;
    }
    int value1 = 0, value2 = 0;
    CommunityCard* card1 = nullptr;
    CommunityCard* card2 = nullptr;
    Cards shuffledCards;

    bool CanPlayRightNow() const override {
        return !UnprotectedIn({1, 2}).empty() && !UnprotectedIn({4, 5}).empty();
    }

  protected:
    void StartTick() override { shuffledCards.clear(); }
    bool Step(int stage) override {
        if (stage == 6 || stage == 5) {
            Cards candidates = Without(
                UnprotectedIn(stage == 6 ? std::vector<int>{1, 2} : std::vector<int>{4, 5}), {card1, card2});
            PickCard(std::move(candidates), "SWAP VALUE", false, [this](CommunityCard& card) {
                (card1 ? card2 : card1) = &card;
                (card2 ? value2 : value1) = card.properties.value;
            });
        } else if (stage == 4) {
            if (card2) Append(std::make_shared<CommValueChangeRequest>(card2, this, value1));
        } else if (stage == 3) {
            if (card1) Append(std::make_shared<CommValueChangeRequest>(card1, this, value2));
        } else if (stage == 2) {
            const int row = std::abs(value1 - value2) < 10 ? 4 : 2;
            Cards candidates = UnprotectedIn({row});
            if (candidates.size() >= 2) {
                ShufflePick(candidates, row, [this](const Cards& shuffled) { shuffledCards = shuffled; });
            } else {
                stepCounter = 1;
                if (candidates.size() == 1)
                    Append(std::make_shared<CardKillRequest>(candidates.front()->cardID, KillMode::Normal));
            }
        } else if (stage == 1) {
            if (!shuffledCards.empty())
                Append(std::make_shared<CardKillRequest>(shuffledCards.front()->cardID, KillMode::Normal));
        }
        return stage > 0;
    }
};

// 01-1-006 Absorb: Add the values of one or two opponent cards to one of your cards.
// The values of one or two opponent cards are added to one own card.
class Absorption : public CardScript {
  public:
    Absorption() {
        form = StepForm::Stages;
        stepCounter = 6;
    }
    int value1 = 0, value2 = 0;
    CommunityCard* oppCard1 = nullptr;
    CommunityCard* oppCard2 = nullptr;
    CommunityCard* selfCard = nullptr;
    bool skipSecondSelection = false;

    bool CanPlayRightNow() const override {
        return !Candidates(CardFilter().InRows({1, 2})).empty() &&
               !Candidates(CardFilter().InRows({4, 5})).empty();
    }

  protected:
    void StartTick() override { value2 = 0; }
    bool Step(int stage) override {
        auto harvest = [this](CommunityCard& card) {
            if (!oppCard1) {
                oppCard1 = &card;
                value1 = card.properties.value;
                kyx::Debug::Log("Added card 1: " + std::to_string(value1));
            } else if (oppCard2 || skipSecondSelection) {
                selfCard = &card;
            } else {
                oppCard2 = &card;
                value2 = card.properties.value;
                kyx::Debug::Log("Added card 2: " + std::to_string(value2));
            }
        };
        if (stage >= 5) {
            Cards candidates = Without(UnprotectedIn({4, 5}), {oppCard1, oppCard2});
            if (candidates.empty())
                skipSecondSelection = true;
            else
                PickCard(std::move(candidates), "ABSORB", false, harvest);
        } else if (stage == 4) {
            PickCard(UnprotectedIn({1, 2}), "INCREASE VALUE", false, harvest);
        } else if (stage == 1) {
            if (selfCard) Append(std::make_shared<CommValueAddRequest>(selfCard, this, value1 + value2));
        }
        return stage > 0;
    }
};

// 04-1-010 Forgetting: Set a card's value to 0, then change another.
// A card set to 0 and a card set to 10; after a skipped first offer the second pick is set to 10.
class Amnesia : public CardScript {
  public:
    Amnesia() { stepCounter = 2; }
    Cards selectedCards;

  protected:
    void StartTick() override { selectedCards.clear(); }
    bool Step(int counter) override {
        OfferPick(UnprotectedIn(BoardRows::inner), counter == 1 ? "VALUE = 0" : "VALUE = 10", true,
                  [this](CommunityCard& card) {
                      const int value = !selectedCards.empty() || skippedAction ? 10 : 0;
                      Append(std::make_shared<CommValueChangeRequest>(&card, this, value));
                      selectedCards.push_back(&card);
                  });
        return true;
    }
};

// 01-1-007 Oath of Mending: The first pick gains 8 and a second card gains 7.
// A random card of row 2 or 4 is copied twice into its row, and the copies turn blue.
class OathOfMending : public CardScript {
  public:
    OathOfMending() {
        form = StepForm::Stages;
        stepCounter = 7;
    }
    int selectedRow = -1;
    CommunityCard* cardToDupe = nullptr;
    Cards shuffledCards;
    Cards currentCardsInRow;

  protected:
    bool Step(int stage) override {
        if (stage == 7) {
            std::vector<int> rows;
            for (int row : {2, 4})
                if (!RowCards(row).empty()) rows.push_back(row);
            if (rows.empty()) return false;
            PickRow(rows, [this](int row) { selectedRow = row; });
        } else if (stage == 6) {
            if (selectedRow == -1) return false;  // the row choice never came
            currentCardsInRow = RowCards(selectedRow);
            Cards candidates = UnprotectedIn({selectedRow});
            // A row of protected cards alone gives nothing to copy: the play ends unchanged.
            if (candidates.empty()) return false;
            ShufflePick(candidates, selectedRow, [this](const Cards& shuffled) { shuffledCards = shuffled; });
        } else if (stage == 5 || stage == 4) {
            if (stage == 5 && !shuffledCards.empty()) cardToDupe = shuffledCards.front();
            if (!cardToDupe) return false;  // the shuffle never came back
            Append(std::make_shared<DupeCommCardRequest>(cardToDupe, selectedRow));
        } else if (stage == 3 || stage == 2) {
            for (CommunityCard* card : RowCards(selectedRow))
                if (!Holds(currentCardsInRow, card) && card->properties.cardColor != CardColors::blue) {
                    Append(std::make_shared<ChangeColorRequest>(CardColors::blue, card, this));
                    break;
                }
        }
        return stage > 1;
    }
};

// 03-4-006 Sleeper: Copy a random unprotected card of the chosen row twice into that row.
// A card gains 8 and a second, different card gains 7, on either side.
class SleeperCell : public CardScript {
  public:
    SleeperCell() { stepCounter = 2; }
    Cards modifiedCards;

  protected:
    void StartTick() override { modifiedCards.clear(); }
    bool Step(int counter) override {
        const int amount = counter > 0 ? 8 : 7;
        OfferPick(Without(UnprotectedIn(BoardRows::inner), modifiedCards), "ADD " + std::to_string(amount),
                  false, [this, amount](CommunityCard& card) {
                      Append(std::make_shared<CommValueAddRequest>(&card, this, amount));
                      modifiedCards.push_back(&card);
                  });
        return true;
    }
};

// 04-1-011 Sermon: Change the values of the cards you name.
// Up to three different cards of the opponent's row 4 lose 5 each; a skip ends the offers.
class SpokenWord : public CardScript {
  public:
    SpokenWord() { stepCounter = 3; }
    Cards modifiedCards;

  protected:
    void StartTick() override { modifiedCards.clear(); }
    bool Step(int) override {
        if (skippedAction) return true;
        OfferPick(Without(UnprotectedIn({4}), modifiedCards), "REDUCE", true, [this](CommunityCard& card) {
            Append(std::make_shared<CommValueAddRequest>(&card, this, -5));
            modifiedCards.push_back(&card);
        });
        return true;
    }
};

// A picked card, then a change it depends on; without the pick the change is lost.
class PickThenChange : public CardScript {
  public:
    PickThenChange() { stepCounter = 2; }
    CommunityCard* selectedCard = nullptr;

  protected:
    virtual Cards PickCandidates() const = 0;
    virtual const char* Prompt() const = 0;
    virtual int NewValue(const CommunityCard& card) const = 0;
    bool Step(int counter) override {
        if (counter == 1)
            OfferPick(PickCandidates(), Prompt(), false,
                      [this](CommunityCard& card) { selectedCard = &card; });
        else if (selectedCard)
            Append(std::make_shared<CommValueChangeRequest>(selectedCard, this, NewValue(*selectedCard)));
        return true;
    }
};

// 03-1-010 The Mole: Up to three cards of the opponent's row 4 lose 5 each.
// A card worth 1 to 9 is made negative.
class Mole : public PickThenChange {
  protected:
    Cards PickCandidates() const override {
        Cards candidates =
            Candidates(CardFilter().InnerRows().Unprotected().Value(Compare::GreaterOrEqual, 1));
        std::erase_if(candidates, [](CommunityCard* card) { return card->properties.value > 9; });
        return candidates;
    }
    const char* Prompt() const override { return "MAKE NEGATIVE"; }
    int NewValue(const CommunityCard& card) const override { return -card.properties.value; }
};

// 02-4-008 Restructure: Set a card back to its starting value.
// A card changed by a faction effect other than a lasting effect is set back to its starting value.
class Reformer : public PickThenChange {
  protected:
    Cards PickCandidates() const override {
        Cards candidates = UnprotectedIn(BoardRows::inner);
        std::erase_if(candidates, [](CommunityCard* card) {
            const auto& statuses = card->statusManager.statusList;
            const bool changedByFaction = std::any_of(statuses.begin(), statuses.end(), [](const auto& s) {
                return s->IsValueStatus() && !s->IsLastingEffectStatus();
            });
            return !changedByFaction || card->statusManager.GetNoLECValue() == card->properties.startingValue;
        });
        return candidates;
    }
    const char* Prompt() const override { return "RESET VALUE"; }
    int NewValue(const CommunityCard& card) const override { return card.properties.startingValue; }
};

// 04-4-008 Reinforcements: Copy cards into a row.
// A random unprotected card of the chosen row, own or opponent, is copied twice into that row.
class Reinforcements : public CardScript {
  public:
    Reinforcements() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    int rowSelected = -1;
    CommunityCard* cardToDupe = nullptr;

  protected:
    bool Step(int stage) override {
        if (stage == 4) {
            std::vector<int> rows;
            for (int row : BoardRows::slotted)
                if (!UnprotectedIn({row}).empty()) rows.push_back(row);
            if (rows.empty()) return false;
            PickRow(rows, [this](int row) { rowSelected = row; });
        } else if (stage == 3) {
            if (rowSelected == -1) return false;  // the row choice never came
            Cards candidates = UnprotectedIn({rowSelected});
            if (candidates.empty()) return false;
            if (candidates.size() == 1)
                cardToDupe = candidates.front();
            else
                ShufflePick(candidates, rowSelected,
                            [this](const Cards& shuffled) { cardToDupe = shuffled.front(); });
        } else if (stage > 0) {
            if (!cardToDupe) return false;  // the shuffle never came back
            Append(std::make_shared<DupeCommCardRequest>(cardToDupe, rowSelected));
        }
        return stage > 0;
    }
};

// 03-1-011 Deep Cover: Copy up to two cards of your row 2 into row 2.
// Up to two different unprotected cards of row 2 (at random beyond two) are each copied once.
class DeepCover : public CardScript {
  public:
    int stuffLeft = 2;
    Cards cardsToDupe;

  protected:
    void StartTick() override { cardsToDupe.clear(); }
    void NextStep() override {
        if (stuffLeft == 2) {
            Cards candidates = UnprotectedIn({2});
            stuffLeft = candidates.empty() ? 0 : 1;
            if (candidates.size() > 2)
                ShufflePick(candidates, 2, [this](const Cards& shuffled) {
                    cardsToDupe.assign(shuffled.begin(),
                                       shuffled.begin() + std::min<size_t>(2, shuffled.size()));
                });
            else
                cardsToDupe = candidates;
        } else if (stuffLeft == 1 && !cardsToDupe.empty()) {
            CommunityCard* card = cardsToDupe.front();
            cardsToDupe.erase(cardsToDupe.begin());
            Append(std::make_shared<DupeCommCardRequest>(card, 2));
        } else {
            Finish();
        }
    }
};

// 04-4-009 Pledge of Fortune: Copy a card's value onto another.
// Every unprotected card of row 2 gains 1, then every one of row 1 gains 2.
class PledgeofFortune : public CardScript {
  public:
    PledgeofFortune() { stepCounter = 2; }

  protected:
    bool Step(int counter) override {
        Cards cards = UnprotectedIn({counter == 1 ? 2 : 1});
        if (!cards.empty())
            Append(std::make_shared<AddPointsToListRequest>(cards, counter == 1 ? 1 : 2, this));
        return true;
    }
};

// 02-3-002 Hostile Bid: Copy a card's value onto one of your cards.
// An opponent card loses the value of a chosen card and is dragged to the opponent's row 6.
class HostileTakeover : public CardScript {
  public:
    HostileTakeover() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    CommunityCard* firstCard = nullptr;
    CommunityCard* oppCard = nullptr;

  protected:
    bool Step(int stage) override {
        auto harvest = [this](CommunityCard& card) { (firstCard ? oppCard : firstCard) = &card; };
        if (stage == 4) {
            OfferPick(Candidates(CardFilter().InnerRows().Unprotected().Value(Compare::LessOrEqual, 15)),
                      "CHOOSE VALUE", false, harvest);
        } else if (stage == 3) {
            OfferPick(Without(UnprotectedIn({4, 5}), {firstCard}), "REDUCE VALUE", false, harvest);
        } else if (stage == 2) {
            if (oppCard && firstCard)
                Append(std::make_shared<CommValueAddRequest>(oppCard, this,
                                                             -std::abs(firstCard->properties.value)));
        } else if (stage == 1) {
            if (oppCard && IsMovable(*oppCard)) DragToRows({oppCard}, {6}, false);
        }
        return stage > 0;
    }
};

}  // namespace

void RegisterValueCards() {
    FactionCardScripts::Register<Whitestreak>("Whitestreak");
    FactionCardScripts::Register<TheGhostCipher>("TheGhostCipher");
    FactionCardScripts::Register<Absorption>("Absorption");
    FactionCardScripts::Register<Amnesia>("Amnesia");
    FactionCardScripts::Register<OathOfMending>("OathOfMending");
    FactionCardScripts::Register<SleeperCell>("SleeperCell");
    FactionCardScripts::Register<SpokenWord>("SpokenWord");
    FactionCardScripts::Register<Mole>("Mole");
    FactionCardScripts::Register<Reformer>("Reformer");
    FactionCardScripts::Register<Reinforcements>("Reinforcements");
    FactionCardScripts::Register<DeepCover>("DeepCover");
    FactionCardScripts::Register<PledgeofFortune>("PledgeofFortune");
    FactionCardScripts::Register<HostileTakeover>("HostileTakeover");
}
