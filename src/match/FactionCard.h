#pragma once
// The faction card base: the card object that lies in a deck, a hand or a discard and, once
// played, the script the match steps while it is the first pending faction card. Scripts derive
// from it (src/cards); the match engine only relies on what is declared here.

#include <string>

#include "src/match/Card.h"
#include "src/match/FactionCardData.h"
#include "src/match/KyXAction.h"
#include "src/match/RoundEffectMode.h"

class CommunityCard;
class LastingEffectBase;

// How a drop over the board plays the card.
enum class Place : int { board = 0, row = 1, half = 2 };

class FactionCard : public Card {
  public:
    // Template values, copied from the catalogue record when the card object is made
    // (CopyTemplateValues).
    Factions faction = Factions::alphaguard;
    std::string cardName;
    Rarities rarity = Rarities::action;
    FactionCardKind kind = FactionCardKind::faction;
    std::string rule;
    Place place = Place::board;
    std::vector<FactionPower> factionPowers;
    // The catalogue class has a script; a card without one shows but cannot be played.
    bool hasScript = true;

    bool isCopy = false;
    std::string owner;         // whose deck the card came from
    std::string currentOwner;  // who played it; the script acts for this player
    ActionList actions;
    bool inProcess = false;
    bool skippedAction = false;
    float angleOnHand = 0;  // the tilt the hand layout gives it, degrees
    // Faces in the local hand are drawn larger than the board's cards so that their rule reads.
    static constexpr float kHandFaceScale = 1.4f;

    // ---- Operations scripts override (defaults: playable, worth 0, nothing to do).
    virtual bool CanPlayRightNow() const { return hasScript; }
    virtual float AIValue() const { return 0; }
    // Once when the card enters play, on both clients, before its script runs.
    virtual void CardStart() {}
    virtual void StopTimer() {}
    virtual void StopFakeTimer() {}
    // Asks for the card to be played: its play request goes on the match queue.
    virtual void AddFactionToPending();
    // One step of the card's script while it is the first pending faction card.
    virtual void CustomUpdate() {}
    // One step of the computer's version of the script. The base, for a card with no computer
    // version, ends the play at once (bubble hidden, discard recorded, out of the pending cards),
    // so the match never waits on it.
    virtual void CustomAIUpdate();
    // The base computer step's record: the bubble hidden and the discard recorded.
    void RecordComputerDiscard();
    // Reads the card's own editor settings (a JSON object); bad settings are logged.
    virtual void ApplySettings(const std::string& /*settingsJson*/) {}
    // Id, name, faction, rarity, kind and rule of the catalogue record.
    void CopyTemplateValues(const FactionCardData& data);

    // Closes the play: the move-triggered lasting effects run on the match queue afterwards, and
    // the removal request on the card's own list takes the card out of play on both clients.
    void FinishAllCardActions();
    // The player dropped the card over the board during the faction-play step.
    void PlayFactionCard();
    // The action being resolved is the faction-play step.
    static bool CurrentActionIsFactPlay();
    // "Razorcorp Legendary Faction Card": faction, rarity and kind.
    std::string Subtitle() const;
    // Drawn with its front up and clear: in the local hand and the step lets it be played now.
    bool ShowsPlayable() const;

    // ---- Round-effect and lasting-effect seams the match loop uses.
    // One tick while the round-effect manager serves a moment this card stands in.
    virtual void RECUpdate() {}
    // The card's own action list for a round-effect moment and round; none for other cards.
    virtual ActionList* ActionListFor(RoundEffectMode, int /*round*/) { return nullptr; }
    // The player skipped a step of that list; later steps of the list may ask.
    virtual void MarkListSkipped(RoundEffectMode, int /*round*/) {}
    virtual bool IsLastingEffectCard() const { return false; }
    virtual LastingEffectBase* AsLastingEffect() { return nullptr; }
    virtual bool IsRoundEffectCard() const { return false; }
    // A placed lasting-effect card that reacts to community moves.
    virtual bool ReactsToMoves() const { return false; }
    // A lasting-effect card that has drawn its community card.
    virtual bool HasDrawnCard() const { return false; }
    // The inactive placeholder of the opponent's turn.
    // The card ends by playing a card of the other player's hand for its player.
    virtual bool PlaysFromOpponentHand() const { return false; }
    virtual bool IsEmptyFactionCard() const { return false; }
    virtual bool PlaceholderActive() const { return false; }
    virtual void SetPlaceholderActive(bool) {}
    // The computer's side of a lasting effect: what a card in its row is worth with it (given the
    // worth so far), and its placement by the computer.
    virtual float ModifyContextValueOfCard(CommunityCard& /*card*/, float valueSoFar) { return valueSoFar; }
    virtual void IAPlaceCard(int /*row*/) {}
    // A round-effect card played face down.
    virtual bool PlayedFaceDown() const { return false; }
    // The face a round-effect card lies with on the table; a reveal turns it up.
    Face facePlayed = Face::up;
    // Once, when the round-effect manager lays the card on the table.
    virtual void OnPlayedAction() {}
    // The round-effect manager's call on every card on the table when a moment is entered.
    virtual void OnMomentHook(RoundEffectHook) {}
    // A round-effect card on the table: a kill took that card off the board.
    virtual void OnCommunityCardKilled(CommunityCard&) {}
    // Once, when the card is destroyed off the table.
    virtual void RemoveSpecialEffects() {}
    // A community card the opponent moved, offered to the local table's cards in order; true when
    // this card keeps it.
    virtual bool NoteMovedByOpponent(CommunityCard&) { return false; }
    // A revealed round-effect card shows in the faction bubble and starts the bubble's clock.
    virtual void ActivateTimerBubble() {}
    // The card's own switch of that clock: when off, it neither starts nor stops it.
    virtual bool BubbleTimerDisabled() const { return false; }

    // ---- In the hand: pick up, drag, reorder, drop over the board to play, zoom.
    void Awake() override;
    bool ShouldBeVisible() const override;
    void TryStartDrag() override;
    void OnDrag() override;
    void OnReleaseDrag() override;
    void OnClick() override;
    void OnSecondaryClick() override;
    virtual void TryZoomIntoCard();
    bool IsOverBoard() const;
    bool IsOverHands() const;
    bool InLocalHand() const;

    void CustomUpdateAsync() override;

  private:
    // Moves the dragged card to the place in the local hand its x points at.
    void ReorderInHand();
};
