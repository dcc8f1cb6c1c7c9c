#pragma once
// What the match reads of the lesson being played: its set-up overrides, its turn graphs, its
// faction-card gate and the lesson steps of the start of the match. The lesson manager (in the
// lessons' library) installs itself while a lesson is played; the defaults are those
// of an ordinary match, so nothing outside a lesson asks whether one runs.
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/KyXAction.h"

class FactionCard;
class TurnGraph;

class MatchLesson {
  public:
    enum class Starter { Machine = 0, Player = 1, PlayerDecides = 2, Random = 3 };

    virtual ~MatchLesson() = default;

    virtual bool Playing() const { return false; }
    virtual int Number() const { return -1; }
    virtual std::string Title() const { return {}; }

    // Null: the match's own graph.
    virtual TurnGraph* TurnGraphFor(bool /*localTurn*/, int /*round*/) const { return nullptr; }
    virtual TurnGraph* GameEndGraph() const { return nullptr; }
    virtual int RoundLimit(int standard) const { return standard; }
    virtual int InitialDraws(int standard) const { return standard; }
    virtual bool EvenRounds() const { return true; }
    virtual Starter WhoStarts() const { return Starter::Random; }
    virtual bool RedrawFactionCards() const { return true; }
    virtual bool UseFactionCards() const { return true; }
    virtual std::string ForcedArena() const { return {}; }

    // The lesson's own card of a fixed-deck identifier, or null.
    virtual const CommunityCardValues* DeckCard(const std::string& /*id*/) const { return nullptr; }
    // Cards laid on a row (0..6) at set-up; null for none.
    virtual const std::vector<CommunityCardValues>* StartingRow(int /*row*/) const { return nullptr; }

    virtual bool CanPlayNow(const FactionCard&) const { return true; }

    // The level starts in place of the opening redraw.
    virtual void StartLevel() {}
    // Lesson steps queued after the ready step, and once the leader is settled before the draws.
    virtual void QueueAfterReady(ActionList&) {}
    virtual void QueueBeforeInitialDraws(ActionList&) {}
    // A faction card leaves the hand to be played: the lesson bubble goes.
    virtual void HideText() {}
    // The step that shows a line of a lesson's text, for a card that speaks while it is played in
    // a lesson; null outside one.
    virtual ActionPtr TextLine(int /*lesson*/, int /*line*/) const { return nullptr; }

    static MatchLesson& Get() {
        static MatchLesson none;
        return current_ ? *current_ : none;
    }
    static void Set(MatchLesson* lesson) { current_ = lesson; }
    static bool IsCurrent(const MatchLesson* lesson) { return current_ == lesson; }

  private:
    static inline MatchLesson* current_ = nullptr;
};
