#pragma once
// The faction-hand cards: they act on faction cards rather than on the board. They draw from
// either faction deck, spawn fresh copies of catalogue cards, take a card from the opponent's hand,
// discard from a hand, and most of them end by letting the player play one card now. A card played
// now is not run inside the playing card: its play request waits on the match queue and runs once
// the playing card is out. Hands and decks that are short make the steps that need them lost, so
// the card ends instead of waiting for a pick that cannot come.

#include <memory>
#include <string>
#include <vector>

#include "src/cards/faction/CardScript.h"
#include "src/match/MatchHub.h"

class LastingEffectBase;
class SelectFromHand;

// The play-now procedure: a hand offer whose pick is played at once for this card's player; a
// lasting-effect card is placed instead, into the row the player picks among its free slots. With
// a discard confirmation, a pick that cannot be played now opens the confirmation dialog instead;
// confirming discards it, declining leaves the offer open for another pick.
class PlayNowScript : public CardScript {
  public:
    std::string cardToDiscardID;
    std::shared_ptr<SelectFromHand> actionToFinish;  // the offer whose discard is being confirmed
    LastingEffectBase* selectedLEC = nullptr;
    int selectedRow = -1;

    // The confirmation dialog's callback.
    void DiscardCard();

  protected:
    // With the counter at 2 or more it is lowered and the early step runs (draws, spawns); at 1
    // the offer; at 0 the card finishes.
    void NextStep() override;
    virtual void EarlyStep(int /*left*/) {}
    virtual void Offer() = 0;
    // With the discard confirmation; without it the pick is played whatever it says.
    bool confirmsDiscard = true;
    // The offered hand is the opponent's: the pick is played (or discarded) from there.
    bool fromOpponentHand = false;

    // Offers the ids the hand holds now; with none of them there the step is lost.
    void OfferPlayNow(std::vector<std::string> ids);
    // The offer of a spawned copy, played whatever its confirmation would say; a copy that cannot
    // be played now is not offered and the step is lost.
    void OfferSpawnedCopy(const std::string& id);
    // The step with the counter spent: a chosen lasting-effect card is placed (the card finishes at
    // its next step), else the card finishes.
    void PlacementStep();
    // Just before the pick is played or placed.
    virtual void BeforePlay(FactionCard& /*pick*/) {}
    const std::string& HandOwner() const;

  private:
    bool Picked(FactionCard& pick);
    void ChooseSlot(LastingEffectBase& pick);
    void AskToDiscard(FactionCard& pick);
    void PlayNow(FactionCard& pick);
};

// 03-1-013 Blue Burn: Play a card from the opponent's hand for yourself.
// Plays a card of the opponent's hand for this card's player.
class Blueburn : public PlayNowScript {
  public:
    Blueburn() {
        stepCounter = 1;
        fromOpponentHand = true;
    }
    bool PlaysFromOpponentHand() const override { return true; }

  protected:
    void Offer() override;
    void BeforePlay(FactionCard& pick) override;
};

// Draws the top cards of a faction deck into the own hand and offers them to play now.
class DrawAndPlayScript : public PlayNowScript {
  public:
    std::string card1, card2;  // the ids the draws will bring, read at the start

  protected:
    DrawAndPlayScript(size_t draws, bool fromOpponentDeck)
        : draws_(draws), fromOpponentDeck_(fromOpponentDeck) {
        stepCounter = static_cast<int>(draws) + 1;
    }
    void StartTick() override;
    void EarlyStep(int left) override;
    void Offer() override;

  private:
    const std::string& DeckOwner() const { return fromOpponentDeck_ ? HubOpponentName() : HubLocalName(); }
    size_t draws_;
    bool fromOpponentDeck_;
};

// 04-1-012 Conversion: Draw your top faction card and play it now, or discard it when it cannot be played.
// Draws the top card of the own faction deck and plays it now.
class Proselytize : public DrawAndPlayScript {
  public:
    Proselytize() : DrawAndPlayScript(1, false) {}
};

// 03-2-007 The Butcher: Steal the two top cards of the opponent's deck, play one and discard the other.
// Steals the two top cards of the opponent's faction deck, plays one and discards the other.
class TheCraftyButcher : public DrawAndPlayScript {
  public:
    TheCraftyButcher() : DrawAndPlayScript(2, true) {}

  protected:
    void BeforePlay(FactionCard& pick) override;
};

// 03-1-012 Mind Swipe: Draw two faction cards and play one now.
// Draws two own faction cards and plays one of them now.
class MindSwipe : public DrawAndPlayScript {
  public:
    MindSwipe() : DrawAndPlayScript(2, false) {}
};

// Spawns a card for this card's player and offers the copy to play now, whatever its
// confirmation would say.
class SpawnAndPlayScript : public PlayNowScript {
  public:
    std::string card1;  // the copy's id

  protected:
    SpawnAndPlayScript() {
        stepCounter = 2;
        confirmsDiscard = false;
    }
    void SpawnForPlayer(const std::string& cardID);
    void Offer() override { OfferSpawnedCopy(card1); }
};

// 02-3-001 The Board Chair: Create a random legendary card of another faction and play it now.
// Spawns a random legendary card of another faction and plays it now.
class TheChairman : public SpawnAndPlayScript {
  protected:
    void EarlyStep(int left) override;
};

// 01-2-005 Second Take: Play a fresh copy of a random playable non-legendary card from either discard pile.
// Spawns a copy of a random playable card of either discard pile and plays it now.
class Refaction : public SpawnAndPlayScript {
  protected:
    void EarlyStep(int left) override;
};

// 01-3-002 Anthem of the Brave: Draw a faction card and play it now; an action card also draws a community
// card into your row 2.
// Draws the top own faction card, a community card by its rarity, and plays the faction card now.
class HeroesAnthem : public PlayNowScript {
  public:
    HeroesAnthem() { stepCounter = 3; }
    FactionCard* cardDrawn = nullptr;
    std::string cardDrawnID;

  protected:
    void StartTick() override;
    void EarlyStep(int left) override;
    void Offer() override;
};

// 03-3-001 Shade Protocol: Clear the opponent's rows 4 and 5 of lasting effects, or place a Dark Glass there.
// Clears the lasting effects of the opponent's rows 4 and 5; a row whose slot was empty gets a
// fresh Dark Glass of the player's instead.
class BlackShade : public CardScript {
  public:
    BlackShade() {
        form = StepForm::Stages;
        stepCounter = 6;
    }
    bool placeBlackMirror = true;
    LastingEffectBase* blackMirror = nullptr;

  protected:
    bool Step(int stage) override;
};

// 03-2-006 Handler: Remove a lasting effect from its row and place a fresh copy of it for you.
// Removes a lasting effect of either player from its row and places a fresh copy of it, the
// player's, in a row of the player's choice; a removed Balance Scales is not replaced.
class Manipulator : public CardScript {
  public:
    Manipulator() {
        form = StepForm::Stages;
        stepCounter = 5;
    }
    std::vector<int> rowsSelected;
    LastingEffectBase* LECselected = nullptr;
    std::string cardKilled;
    bool killedPlus5Minus5 = false;

    // Some slot holds a lasting-effect card.
    bool CanPlayRightNow() const override;

  protected:
    bool Step(int stage) override;
};

// 02-4-005 Shell Game: Draw two of your faction cards and one of the opponent's; keep one, discard the
// others.
// Draws two own faction cards and one of the opponent's; one is kept, the other two discarded.
class SleightOfHand : public CardScript {
  public:
    SleightOfHand() {
        form = StepForm::Stages;
        stepCounter = 6;
    }
    std::vector<FactionCard*> drawnCards;
    FactionCard* selectedCard = nullptr;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 02-4-004 Copied Blueprints: Draw faction cards from the opponent's deck into your hand.
// Draws a faction card from the opponent's deck into the own hand.
class StolenDesigns : public CardScript {
  public:
    StolenDesigns() { stepCounter = 1; }

  protected:
    bool Step(int counter) override;
};

void RegisterHandCards();
