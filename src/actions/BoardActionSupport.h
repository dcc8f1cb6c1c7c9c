#pragma once
// What the board-changing actions share: the counted step of their timed scripts, the card they
// act on, the lookups that resolve the identifiers a move carries, and the field readers of their
// factories.

#include <string>
#include <vector>

#include "src/actions/BoardActionHooks.h"
#include "src/match/KyXAction.h"

namespace kyx {
class RandomSource;
}
class CommunityCard;
class FactionCard;
class MoveReader;

// A timed step counting its remaining time in processTicks. The first tick only sets it up
// (Begin; false when it has nothing to act on, and it then leaves without changing anything);
// every later tick lowers the counter by one and runs Step with the lowered value, or with the
// value before lowering where actsBeforeLowering is set. Step answers true once the action has
// left its list. Card scripts watch these counters.
class CountedBoardAction : public KyXAction {
  public:
    void CustomUpdate() override;

  protected:
    virtual bool Begin() = 0;
    virtual bool Step(int ticksLeft) = 0;
    bool actsBeforeLowering = false;
    bool Leave() {
        RemoveActionFromList();
        return true;
    }
};

// An action on one community card of the board.
class AffectCommunityCardAction : public CountedBoardAction {
  public:
    CommunityCard* cardAffected = nullptr;
};

namespace BoardActions {

BoardActionHooks& Hooks();
int Turn();
bool LocalTurn();
bool TestMode();  // the automated test mode
// The match's seeded source of every random choice.
kyx::RandomSource& MatchRandom();
// A card on the rows or the staging row; none (logged) when it is not there.
CommunityCard* BoardCard(const std::string& id);
// A card of the afterlife; none (logged) when it is not there.
CommunityCard* AfterlifeCard(const std::string& id);
// The faction card that caused a change; none for "null" and, logged, for a card not in play.
FactionCard* FatherCard(const std::string& owner, const std::string& id);
// The identifier of a father card and its owner for the wire: "null" twice without one.
std::string FatherID(const FactionCard* father);
std::string FatherOwner(const FactionCard* father);
void Record(BoardRecord record);
void SetSelectingBackground(bool on);
void RefreshScore();
// Kill dust and black smoke at the card, with a camera shake when shake > 0.
void Dust(CommunityCard* card, float shake = 10, float seconds = 0.5f);
// The ids of cards, in order.
std::vector<std::string> IdsOf(const std::vector<CommunityCard*>& cards);

// Field readers of the factories: a bad field marks the move bad, so it is dropped whole.
// A card identifier: present and not empty.
std::string CardId(MoveReader& r, size_t field);
// A father card's owner: one of the two players, or "null".
std::string FatherOwnerField(MoveReader& r, size_t field);
// A row of the board 0..6 (the staging row is refused), in this client's numbering.
int BoardRow(MoveReader& r, size_t field);
// The card ids from field on, each present and not empty.
std::vector<std::string> CardIds(MoveReader& r, size_t field);

}  // namespace BoardActions
