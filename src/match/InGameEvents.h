/*
 * Raises one static event per kind of board change through a singleton object, handing the
 * arguments on unchanged and in the order given. The events are static, so handlers are attached
 * to the class and are not tied to the life of a hub object. That is why OnDestroy runs a
 * callback: destroying the hub does not by itself detach anyone. A new report needs both halves,
 * the event and the method that raises it.
 */
#pragma once
// The match reports board changes to listeners outside the match engine (the missions service).
// The hub itself changes nothing. localTurn is GameManager::IsLocalTurn() when raised.

#include <string>

#include "engine/core/Object.h"
#include "src/match/MatchEvent.h"
#include "src/match/MatchTypes.h"

// Cards pass through here as pointers and are not read, so forward declarations are enough; a
// listener that looks inside a card includes the card's header itself.
class CommunityCard;
class FactionCard;

class InGameEvents : public kyx::Singleton<InGameEvents> {
  public:
    static inline MatchEvent<TypeOfMatch> _StartMatch;
    static inline MatchEvent<TypeOfMatch, GameResults> _EndMatch;
    static inline MatchEvent<bool, CommunityCard*, int> _ReviveCard;
    static inline MatchEvent<bool, CommunityCard*> _KillCommCard;
    static inline MatchEvent<bool> _ChangeCardValue;
    // The two ints follow the order of the cards: position1 goes with the first card, position2
    // with the second.
    static inline MatchEvent<bool, CommunityCard*, CommunityCard*, int, int> _SwapCommCard;
    static inline MatchEvent<bool, CommunityCard*, FactionCard*, std::string> _FreezeCommCard;
    static inline MatchEvent<bool, CommunityCard*, FactionCard*, std::string> _ProtectCommCard;
    static inline MatchEvent<bool, FactionCard*> _RemoveSpecialCard;
    // The old row comes before the new one: a move from row 1 to row 4 arrives as (localTurn,
    // card, 1, 4).
    static inline MatchEvent<bool, CommunityCard*, int, int> _MoveCard;
    static inline MatchEvent<bool, FactionCard*> _PlaceRoundEffectCard;
    static inline MatchEvent<bool, FactionCard*> _PlaceLastingEffectCard;
    // Carries no turn flag, like the start and end events; the other events put localTurn first.
    static inline MatchEvent<FactionCard*> _CopyEffectCard;

    // Called whenever a hub object goes away (also a refused copy): the missions service drops its
    // handlers then; the match controller subscribes it again when it first runs.
    static inline std::function<void()> onHubDestroyed;

    void Awake() override { SingletonAwake(true); }
    void OnDestroy() override {
        // Calling an empty std::function throws, and the hub may go away before a callback has
        // been set.
        if (onHubDestroyed) onHubDestroyed();
    }

    void StartMatch(TypeOfMatch matchType) { _StartMatch.Raise(matchType); }
    void EndMatch(TypeOfMatch matchType, GameResults result) { _EndMatch.Raise(matchType, result); }
    void ReviveCard(bool localTurn, CommunityCard* card, int newRow) {
        _ReviveCard.Raise(localTurn, card, newRow);
    }
    void KillCommCard(bool localTurn, CommunityCard* card) { _KillCommCard.Raise(localTurn, card); }
    void ChangeCardValue(bool localTurn) { _ChangeCardValue.Raise(localTurn); }
    void SwapCommCard(bool localTurn, CommunityCard* card1, CommunityCard* card2, int position1,
                      int position2) {
        _SwapCommCard.Raise(localTurn, card1, card2, position1, position2);
    }
    void FreezeCard(bool localTurn, CommunityCard* card, FactionCard* father,
                    const std::string& fatherOwner) {
        _FreezeCommCard.Raise(localTurn, card, father, fatherOwner);
    }
    void ProtectCommCard(bool localTurn, CommunityCard* card, FactionCard* father,
                         const std::string& fatherOwner) {
        _ProtectCommCard.Raise(localTurn, card, father, fatherOwner);
    }
    void RemoveSpecialCard(bool localTurn, FactionCard* card) { _RemoveSpecialCard.Raise(localTurn, card); }
    void MoveCard(bool localTurn, CommunityCard* card, int oldRow, int newRow) {
        _MoveCard.Raise(localTurn, card, oldRow, newRow);
    }
    void PlaceRoundEffectCard(bool localTurn, FactionCard* card) {
        _PlaceRoundEffectCard.Raise(localTurn, card);
    }
    void PlacelastingEffectCard(bool localTurn, FactionCard* card) {
        _PlaceLastingEffectCard.Raise(localTurn, card);
    }
    void CopyEffectCard(FactionCard* card) { _CopyEffectCard.Raise(card); }
};
