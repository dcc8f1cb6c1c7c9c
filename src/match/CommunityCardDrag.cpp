// The local player's drag and drop of a community card: the turn's starting-card pick and the
// movement consequences. An accepted drop moves the card here at once and sends the move; a
// refused one sends nothing, and the card glides back while the action keeps waiting.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/MatchHub.h"

using kyx::Vector2;
using kyx::Vector3;

// ---- drop rules

namespace DropRules {

bool StrictlyInside(float x, float low, float high) {
    return low < x && x < high;
}

// Row i lies between d[i] and d[i + 1], so the seven rows 0 to 6 need eight boundaries. Both ends
// are excluded: a card exactly on a boundary is in neither row. A row outside the range, such as
// the -1 of StartingRow, or a shorter span gives false instead of reading past the end.
bool InsideRow(std::span<const float> d, int row, float x) {
    return row >= 0 && row <= 6 && d.size() >= 8 && StrictlyInside(x, d[row], d[row + 1]);
}

// Unlike InsideRow, the upper boundary belongs to the row: x equal to d[3] yields row 2. Anything
// at or left of d[0], beyond d[7] or judged with too few boundaries yields -1.
int RowAt(std::span<const float> d, float x) {
    if (d.size() < 8) return -1;
    int row = -1;
    for (int i = 0; i <= 6; ++i)
        if (d[i] < x && x <= d[i + 1]) row = i;
    return row;
}

int StartingRow(StartingPosition position) {
    switch (position) {
        case StartingPosition::recruits:
            return 2;
        case StartingPosition::loyalists:
            return 1;
        case StartingPosition::allies:
            return 0;
    }
    return -1;
}

// The sign of m gives the direction: positive moves towards row 0, negative towards row 6. With c
// = 4 and m = 2 the open span is d[2] to d[4], so rows 2 and 3 accept the card, and a drop in row
// 3 returns target 3 with 1 spent. Under oneCardOnly just the farthest row, 2, accepts it and all
// of m is spent.
Drop Plain(std::span<const float> d, int c, int m, bool oneCardOnly, float x) {
    if (m == 0 || c < 0 || c > 7 || d.size() < 8) return {};
    float low = 0, high = 0;
    if (m >= 1) {
        int o = std::clamp(c - m, 0, 7);
        low = d[o];
        high = oneCardOnly ? d[o + 1 > 7 ? 7 : o + 1] : d[c];
    } else {
        if (c + 1 > 7) return {};  // the span would start beyond the last boundary
        // With c = 2 and m = -2, o is 5 and the span runs from d[3] to d[5], rows 3 and 4; a drop
        // in row 4 spends 2 - 4 = -2, keeping the sign of m. Since m is at most -1 here, o is at
        // least 2 and d[o - 1] stays in range.
        int o = std::clamp(c + 1 - m, 0, 7);
        low = oneCardOnly ? d[o - 1] : d[c + 1];
        high = d[o];
    }
    if (!StrictlyInside(x, low, high)) return {};
    int target = RowAt(d, x);
    if (target < 0 || target == c) return {};
    return {target, oneCardOnly ? m : c - target};
}

// Accepts at most two rows, m steps away on either side, and charges the whole of m for either.
// From c = 3 with m = 2 these are rows 1 and 5.
Drop Ambivalent(std::span<const float> d, int c, int m, float x) {
    if (m == 0 || c < 0 || c > 7 || d.size() < 8) return {};
    int lower = std::clamp(c - m, 0, 7);
    int a = std::clamp(c + m + 1, 0, 7);
    // The two ends differ: the lower row is clamped, so c = 1 with m = 3 still reaches row 0,
    // while the upper one must exist, so c + m above 6 offers nothing on that side.
    bool counts = InsideRow(d, lower, x) || (a >= 1 && c + m <= 6 && StrictlyInside(x, d[a - 1], d[a]));
    if (!counts) return {};
    int target = RowAt(d, x);
    if (target < 0 || target == c) return {};
    return {target, m};
}

int ToGivenRows(std::span<const float> d, const std::vector<int>& rows, float x) {
    int target = -1;
    for (int row : rows)
        if (InsideRow(d, row, x)) target = row;
    return target;
}

}  // namespace DropRules

// ---- the two drag steps

bool CommDragBase::IsDragAndCanDrag(const CommunityCard* card) const {
    return std::find(possibleDrags.begin(), possibleDrags.end(), card) != possibleDrags.end();
}

// DropSpread erases a card from possibleDrags once it reaches row 0 or 6; from then on this is
// false and TryStartDrag no longer picks that card up for the step.
bool CommDragConsequenceBase::IsDragAndCanDrag(const CommunityCard* card) const {
    return std::find(possibleDrags.begin(), possibleDrags.end(), card) != possibleDrags.end();
}

namespace {

// "ID at X,Y to row R at RX,RY": where a card lies and the middle of the row it may go to.
std::string OfferText(const CommunityCard& card, int row) {
    CardManager* board = CardManager::instance;
    char text[160];
    std::snprintf(text, sizeof text, "%s at %.1f,%.1f to row %d at %.1f,%.1f", card.cardID.c_str(),
                  card.position.x, card.position.y, row,
                  board && row >= 0 && row < 7 ? board->xPositions[static_cast<size_t>(row)] : 0.f, 0.f);
    return text;
}

void LogOfferOf(const char* what, const std::vector<std::string>& offers) {
    if (offers.empty() || !GameManager::instance || GameManager::instance->turn != 1) return;
    std::string line = what;
    for (size_t i = 0; i < offers.size(); ++i) line += (i ? "; " : " ") + offers[i];
    kyx::Debug::Log(line);
}

}  // namespace

void CommDragBase::LogOffer() const {
    std::vector<std::string> offers;
    for (const CommunityCard* card : possibleDrags)
        if (card)
            offers.push_back(OfferText(*card, DropRules::StartingRow(card->properties.startingPosition)));
    LogOfferOf("Pick on offer:", offers);
}

void CommDragConsequenceBase::ShowPossibleMoves() {
    std::vector<std::string> offers;
    CardManager* board = CardManager::instance;
    for (CommunityCard* card : possibleDrags) {
        card->possibleSelect = true;
        card->SetDisplSize(DisplaySize::iaDrag);
        int c = board ? board->FindCurrentPosition(card) : -1;
        int m = remainingMovements;
        // Only one row per card goes into the log: the last given position, or the farthest row
        // the count reaches. With c = 4 and m = -3 that is min(7, 6) = 6; with c = 1 and m = 3 it
        // is max(-2, 0) = 0.
        int target = assymmetrical ? (possiblePositions.empty() ? -1 : possiblePositions.back())
                     : m > 0       ? std::max(c - m, 0)
                                   : std::min(c - m, 6);
        if (c >= 0 && c <= 7 && m != 0 && target >= 0 && target <= 6)
            offers.push_back(OfferText(*card, target));
    }
    LogOfferOf("Movement on offer:", offers);
}

// ---- the card's side

namespace {

bool Contains(const std::vector<CommunityCard*>& list, const CommunityCard* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// In these modes the card stays where it lies while an arrow runs to the pointer, so
// DragConsequence moves the arrow's end instead of the card.
bool IsArrowMode(EffectMode mode) {
    return mode == EffectMode::QuattroEffect || mode == EffectMode::VSorrowEffect ||
           mode == EffectMode::PhantomEffect;
}

bool LocalTurn() {
    return GameManager::instance && GameManager::instance->turn == 1;
}

Vector2 PointerWorld() {
    return KYX_InputManager::instance ? KYX_InputManager::instance->PointerWorldPosition() : Vector2{};
}

// The span points into the board's own vector, so it must not be kept past a change of xDivisions;
// callers fetch it afresh. The fallback is static so that its span stays valid after the return.
std::span<const float> BoardDivisions() {
    static const std::vector<float> fallback(Card::customXDivision.begin(), Card::customXDivision.end());
    CardManager* board = CardManager::instance;
    return board && board->xDivisions.size() >= 8 ? std::span<const float>(board->xDivisions)
                                                  : std::span<const float>(fallback);
}

std::span<const float> CustomDivisions() {
    return {Card::customXDivision.data(), Card::customXDivision.size()};
}

// The x and z components of the rotation quaternion of Euler angles (degrees).
Vector3 QuaternionXZ(Vector3 e) {
    // Halving the degrees and converting to radians is one factor, pi / 360. The products below
    // follow a rotation about z, then x, then y: angles of (0, 0, 90) give x = 0 and z = sin 45
    // degrees, about 0.71.
    constexpr float kHalfRad = 3.14159265358979f / 360.f;
    float cx = std::cos(e.x * kHalfRad), sx = std::sin(e.x * kHalfRad);
    float cy = std::cos(e.y * kHalfRad), sy = std::sin(e.y * kHalfRad);
    float cz = std::cos(e.z * kHalfRad), sz = std::sin(e.z * kHalfRad);
    float qx = cy * sx * cz + sy * cx * sz;
    float qz = cy * cx * sz - sy * sx * cz;
    return {qx, 0, qz};
}

}  // namespace

// Hands out the manager's live list, not a copy, so clearing the result empties the match's or
// faction's own picks. It depends on action.origin, which is why OnDrag and OnReleaseDrag call
// AssignOrigin first. Other origins give nullptr, and callers have to check for it.
std::vector<CommunityCard*>* CommunityCard::Picks(const KyXAction& action) const {
    if (action.origin == ActionOrigins::gameManager && GameManager::instance)
        return &GameManager::instance->possiblePicks;
    if (action.origin == ActionOrigins::faction && FactionManager::instance)
        return &FactionManager::instance->possiblePicks;
    return nullptr;
}

// This only marks the card as held; OnDrag moves it and OnReleaseDrag judges the drop. An action
// that is not one of the two drag steps, or does not list this card, leaves the input manager
// untouched.
void CommunityCard::TryStartDrag() {
    GameManager* gm = GameManager::instance;
    KYX_InputManager* input = KYX_InputManager::instance;
    KyXAction* action = gm ? gm->GetCurrentAction() : nullptr;
    if (!action || !input) return;
    bool canDrag = (dynamic_cast<CommDragBase*>(action) || dynamic_cast<CommDragConsequenceBase*>(action)) &&
                   action->IsDragAndCanDrag(this);
    if (!canDrag) return;
    input->cardBeingDragged = this;
    if (IsArrowMode(CardHooks::Get().CurrentEffectMode())) {
        CardHooks::Get().ShowBlinkArrow();
        CardHooks::Get().SetBlinkArrowStartPos(transform().position());
    }
}

CommunityCard::RowBounds CommunityCard::GetRowBounds(int row, std::span<const float> d) const {
    RowBounds b;
    if (row < 0 || row > 6 || d.size() < 8) return b;
    b.xHigh = d[row + 1];
    b.xLow = d[row];
    if (row == 0 || row == 6) {
        b.shift = -4.5f;
        b.yLow = 11.5f;
    }
    if (row == 3) {
        CardManager* board = CardManager::instance;
        // The middle row is split at x = 0 and only one half is returned: the right half when the
        // right side holds fewer cards, the left half otherwise, ties included. With 1 card right
        // and 2 left the bounds are 0 to d[4].
        if (board && board->commRightCards.size() < board->commLeftCards.size()) {
            b.xHigh = d[4];
            b.xLow = 0;
        } else {
            b.xHigh = 0;
            b.xLow = d[3];
        }
    }
    return b;
}

void CommunityCard::CheckArrowPos(Vector3 p, std::span<const float> d) {
    CardManager* board = CardManager::instance;
    auto& hooks = CardHooks::Get();
    int r = board ? board->FindCurrentPosition(this) : -1;
    if (r < 1 || r > 5 || d.size() < 8) return;
    RowBounds up = GetRowBounds(r + 1, d), down = GetRowBounds(r - 1, d);
    Vector3 upPoint = up.Target(p.z);
    Vector3 downPoint{(down.xHigh + down.xLow) / 2 - down.shift, (down.yHigh + down.yLow) / 2, p.z};
    // Arrow, row highlight and the two fields have to agree: the drop later reads arrowOnGoodPos
    // and arrowNewPos and moves the card to the row the player saw marked.
    auto good = [&](Vector3 end, int row) {
        hooks.SetBlinkArrowEndPos(end);
        hooks.ShowAreaHover(row);
        hooks.SetBlinkArrowGood(true);
        arrowOnGoodPos = true;
        arrowNewPos = row;
    };
    // GetRowBounds returns only half of row 3, so from rows 2 and 4 its full width is tested here
    // first. The pointer may be anywhere in the middle row while the arrow still ends in the
    // chosen half.
    if ((r == 2 || r == 4) && d[3] <= p.x && p.x <= d[4]) {
        good(r == 2 ? upPoint : downPoint, 3);
    } else if (up.xLow <= p.x && p.x <= up.xHigh) {
        good(upPoint, r + 1);
    } else if (down.xLow <= p.x && p.x <= down.xHigh) {
        good(downPoint, r - 1);
    } else {
        // Off every target no row may stay marked from an earlier frame: a drop here moves nothing.
        hooks.ShowAreaHover(-1);
        hooks.SetBlinkArrowGood(false);
        arrowNewPos = -1;
        arrowOnGoodPos = false;
    }
}

void CommunityCard::CheckArrowPos(Vector3 p, std::span<const float> d, const std::vector<int>& positions) {
    auto& hooks = CardHooks::Get();
    for (int row : positions) {
        if (row < 0 || row > 6) continue;
        RowBounds b = GetRowBounds(row, d);
        if (row == 0) b.shift = -b.shift;
        // The end rows get fixed catch areas in place of the board's boundaries: x from 33.5 to 40
        // for row 6 and from -40 to -33.5 for row 0.
        if (row == 6) b.xHigh = 40, b.xLow = 33.5f;
        if (row == 0) b.xHigh = -33.5f, b.xLow = -40;
        bool inside = (row == 3 && d[3] <= p.x && p.x <= d[4]) || (b.xLow <= p.x && p.x <= b.xHigh);
        if (inside) {
            hooks.SetBlinkArrowEndPos(b.Target(p.z));
            hooks.ShowAreaHover(row);
            hooks.SetBlinkArrowGood(true);
            arrowOnGoodPos = true;
            arrowNewPos = row;
            return;
        }
        // Reset after each row that misses. A later hit overwrites this and returns at once, so
        // the off-target state outlasts the loop only when no listed row contains the pointer.
        hooks.ShowAreaHover(-1);
        hooks.SetBlinkArrowGood(false);
        arrowOnGoodPos = false;
        arrowNewPos = -1;
    }
}

void CommunityCard::OnDrag() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->round == 0 || CardHooks::Get().IsAnyMenuOpen()) return;
    KyXAction* action = gm->GetCurrentAction();
    if (!action) return;
    action->AssignOrigin();
    const float x = transform().position().x;
    Vector2 p = PointerWorld();
    // The match camera is orthographic: the pointer's world point is where the player sees it.
    Vector3 point{p.x, p.y, -10.f};
    if (auto* drag = dynamic_cast<CommDragBase*>(action)) {
        if (drag->inProcess) DragStartingCard(*drag, x, point);
        return;
    }
    if (auto* consequence = dynamic_cast<CommDragConsequenceBase*>(action);
        consequence && consequence->IsDragAndCanDrag(this))
        DragConsequence(*consequence, x, point);
}

void CommunityCard::DragStartingCard(CommDragBase& drag, float x, Vector3 point) {
    std::vector<CommunityCard*>* picks = Picks(drag);
    if (!picks || !Contains(*picks, this) || !LocalTurn()) return;
    auto& hooks = CardHooks::Get();
    hooks.SetSelectingCardBackground(false);
    for (CommunityCard* card : *picks)
        if (card != this) card->possibleSelect = false;
    displaySize = DisplaySize::drag;
    int row = DropRules::StartingRow(properties.startingPosition);
    if (row >= 0) {
        hooks.ShowAreaParticles(row);
        hooks.ShowAreaHover(DropRules::InsideRow(BoardDivisions(), row, x) ? row : -1);
    }
    transform().SetPosition(point);
}

void CommunityCard::DragConsequence(CommDragConsequenceBase& drag, float x, Vector3 point) {
    auto& hooks = CardHooks::Get();
    CardManager* board = CardManager::instance;
    GameManager* gm = GameManager::instance;
    std::span<const float> d = BoardDivisions();
    if (!drag.assymmetrical && board) {
        int c = board->FindCurrentPosition(this);
        int m = drag.remainingMovements;
        if (c >= 0 && c <= 6 && m != 0) {
            auto light = [&](int row) {
                if (row < 0 || row > 6) return false;
                hooks.ShowAreaParticles(row);
                return DropRules::InsideRow(d, row, x);
            };
            if (drag.ambivalentMovement) {
                int lower = std::clamp(c - m, 0, 6);
                if (light(lower)) hooks.ShowAreaHover(lower);
                if (c + m <= 6 && light(c + m)) hooks.ShowAreaHover(c + m);
            } else {
                // With c = 4 and m = 2 this gives rows 2 to 3, with c = 2 and m = -2 rows 3 to 4,
                // the same rows Plain accepts for those values. Under oneCardOnly the range
                // shrinks to one row.
                int first = m > 0 ? c - m : c + 1;
                int last = m > 0 ? c - 1 : c - m;
                if (drag.oneCardOnly) first = last = m > 0 ? std::clamp(c - m, 0, 6) : c - m;
                int hover = -1;
                for (int row = std::max(first, 0); row <= std::min(last, 6); ++row)
                    if (light(row)) hover = row;
                hooks.ShowAreaHover(hover);
            }
        }
    }
    hooks.SetSelectingCardBackground(false);
    if (gm)
        for (CommunityCard* card : gm->possiblePicks)
            if (card != this) card->possibleSelect = false;
    displaySize = DisplaySize::drag;
    if (board) {
        // This runs on every drag call, so the cards are realigned before the push; without that
        // they would sink another 50 each time.
        board->AlignPlateauCards();
        for (CommunityCard* card : board->plateauCards)
            if (card != this) card->position.y -= 50;  // out of the way; the next alignment restores it
    }
    EffectMode mode = hooks.CurrentEffectMode();
    if (mode == EffectMode::QuattroEffect || mode == EffectMode::VSorrowEffect) {
        // The arrow follows the pointer first, because CheckArrowPos may then snap its end to a
        // row.
        hooks.SetBlinkArrowEndPos(point);
        CheckArrowPos(point, d);
    } else if (mode == EffectMode::PhantomEffect) {
        hooks.SetBlinkArrowEndPos(point);
        CheckArrowPos(point, d, drag.possiblePositions);
    } else {
        transform().SetPosition(point);
    }
    if (drag.assymmetrical) {
        hooks.ShowAreaHover(-1);
        for (int row : drag.possiblePositions) {
            int r = std::clamp(row, 0, 6);
            hooks.ShowAreaParticles(r);
            if (DropRules::InsideRow(d, r, x)) hooks.ShowAreaHover(r);
        }
    }
}

void CommunityCard::OnReleaseDrag() {
    auto& hooks = CardHooks::Get();
    if (KYX_InputManager::instance && KYX_InputManager::instance->cardBeingDragged == this)
        KYX_InputManager::instance->cardBeingDragged = nullptr;
    GameManager* gm = GameManager::instance;
    KyXAction* action = gm ? gm->GetCurrentAction() : nullptr;
    transform().localEulerAngles = QuaternionXZ(transform().localEulerAngles);
    hooks.ShowAreaHover(-1);
    if (action) {
        action->AssignOrigin();
        if (auto* drag = dynamic_cast<CommDragBase*>(action)) {
            if (drag->inProcess) DropStartingCard(*drag);
        } else if (auto* consequence = dynamic_cast<CommDragConsequenceBase*>(action)) {
            // The pointer is passed along because in the arrow modes the drag left the card's own
            // x alone.
            if (consequence->inProcess) DropConsequence(*consequence, PointerWorld());
            if (IsArrowMode(hooks.CurrentEffectMode())) hooks.HideBlinkArrow();
        }
    }
    hooks.PlayCardSitSound();
    hooks.ClearAreaParticles();
}

void CommunityCard::DropStartingCard(CommDragBase& drag) {
    CardManager* board = CardManager::instance;
    if (!board || !LocalTurn()) return;
    int row = DropRules::StartingRow(properties.startingPosition);
    if (!DropRules::InsideRow(BoardDivisions(), row, transform().position().x)) return;
    board->MoveCard(this, row);
    // The pick action removes itself inside this call and may be gone afterwards, so drag must not
    // be used below.
    FinishPickGM(drag.PickString(*this, row));
    auto& hooks = CardHooks::Get();
    if (hooks.RecorderExists()) {
        hooks.RecordCommMove(cardID, row);
        hooks.IncrementMatchStat("CommMoves", true);
        if (row == 0) hooks.IncrementMatchStat("CommAllied", true);
    }
}

void CommunityCard::DropConsequence(CommDragConsequenceBase& drag, Vector2 pointer) {
    auto& hooks = CardHooks::Get();
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    if (!gm || !board) return;
    if (!drag.assymmetrical) return DropSpread(drag, pointer);

    EffectMode mode = hooks.CurrentEffectMode();
    std::span<const float> d = BoardDivisions();
    float x = transform().position().x;
    // The mode decides which x is judged against which boundaries: PhantomEffect takes the pointer
    // and the fixed card boundaries, VSorrowEffect the pointer and the board's, other modes the
    // card itself. In those the arrow flag is lowered, so that a leftover arrow target cannot
    // decide the drop.
    if (mode == EffectMode::PhantomEffect) {
        d = CustomDivisions();
        x = pointer.x;
    } else if (mode == EffectMode::VSorrowEffect) {
        x = pointer.x;
    } else {
        arrowOnGoodPos = false;
    }
    hooks.SetSelectingCardBackground(true);
    // The offers are raised again before the drop is judged, so a refusal simply leaves them
    // standing.
    for (CommunityCard* card : gm->possiblePicks) {
        card->possibleSelect = true;
        card->SetDisplSize(DisplaySize::iaDrag);
    }
    int target = arrowOnGoodPos && arrowNewPos >= 0 ? arrowNewPos
                                                    : DropRules::ToGivenRows(d, drag.possiblePositions, x);
    if (target >= 0 && target <= 6) {
        cardParticleState = CardParticleState::none;
        // Lowered before the picks are emptied: for the match's own drags they are one list.
        for (CommunityCard* card : gm->possiblePicks) {
            card->possibleSelect = false;
            if (card != this) card->SetDisplSize(DisplaySize::normal);
        }
        // Picks knows no list for roundEffect, so the action's own possibleDrags is emptied in
        // that case.
        std::vector<CommunityCard*>* picks =
            drag.origin == ActionOrigins::roundEffect ? &drag.possibleDrags : Picks(drag);
        if (picks) picks->clear();
        drag.SendMovement(this, target);
        drag.moveFinished = true;
    }
    // Runs for a refusal as well, bringing back the plateau cards that DragConsequence pushed down
    // by 50.
    board->AlignPlateauCards();
}

// Handles movement by a count of steps. The board is used without a check because DropConsequence
// returns before calling this when it is missing.
void CommunityCard::DropSpread(CommDragConsequenceBase& drag, Vector2 pointer) {
    auto& hooks = CardHooks::Get();
    CardManager* board = CardManager::instance;
    if (!LocalTurn()) return;
    if (drag.IsDragAndCanDrag(this)) {
        hooks.SetSelectingCardBackground(true);
        drag.ShowPossibleMoves();
    }
    const int m = drag.remainingMovements;
    if (m == 0) return;
    const int c = board->FindCurrentPosition(this);
    EffectMode mode = hooks.CurrentEffectMode();
    DropRules::Drop drop;
    if (drag.ambivalentMovement) {
        std::span<const float> d = BoardDivisions();
        float x = transform().position().x;
        if (mode == EffectMode::QuattroEffect) {
            d = CustomDivisions();
            x = pointer.x;
        } else {
            arrowOnGoodPos = false;
        }
        if (arrowOnGoodPos && arrowNewPos >= 0 && arrowNewPos != c)
            drop = {arrowNewPos, m};
        else
            drop = DropRules::Ambivalent(d, c, m, x);
    } else {
        drop = DropRules::Plain(BoardDivisions(), c, m, drag.oneCardOnly, transform().position().x);
    }
    if (drop.target < 0) return;  // refused: the card glides back, the action keeps waiting

    const int target = drop.target;
    if (target == 0 || target == 6) {
        cardParticleState = CardParticleState::none;
        std::erase(drag.possibleDrags, this);  // it cannot move again in this consequence
    }
    // oldRowPos remembers the row of the last QuattroEffect drop, so a drop into that same row
    // shows no new trail. It must be updated after this comparison.
    if (mode == EffectMode::QuattroEffect && target != oldRowPos) {
        ShowBlinkTrail();
        StartBlinkClone();
    }
    if (mode == EffectMode::QuattroEffect) oldRowPos = target;
    // The spent amount carries the sign of the count: 2 left and a one-row drop give 2 - 1 = 1,
    // while -2 left and a one-row drop the other way give -2 - (-1) = -1. Both counts change
    // together, before SendMovement runs.
    hooks.ChangeRemainingMovements(-drop.spent);
    drag.remainingMovements -= drop.spent;
    drag.SendMovement(this, target);
    board->AlignAllCards();
    if (target == 0 || target == 6) {
        possibleSelect = false;
        displaySize = DisplaySize::droppedInRow;
        if (drag.ambivalentMovement) cardParticleState = CardParticleState::none;
    }
    // Movements left over keep the action open, and any card still in possibleDrags may use them.
    // An ambivalent drop spends everything at once, so it always goes on to the closing steps.
    if (drag.remainingMovements != 0 && !drag.ambivalentMovement) {
        drag.ShowPossibleMoves();
        hooks.SetSelectingCardBackground(true);
        return;
    }
    hooks.SetSelectingCardBackground(false);
    if (std::vector<CommunityCard*>* picks = Picks(drag))
        for (CommunityCard* card : *picks) {
            card->possibleSelect = false;
            if (card != this) card->SetDisplSize(DisplaySize::normal);
        }
    displaySize = DisplaySize::droppedInRow;
    cardParticleState = CardParticleState::none;
    drag.moveFinished = true;
}

// Completes a starting pick once the board has moved the card: endPos goes out first, then the
// display is put in order, and last the pick action removes itself. Without a hub nothing is sent,
// but the local steps still run.
void CommunityCard::FinishPickGM(const std::string& endPos) {
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    if (MatchHub* hub = MatchHub::Get()) hub->SendAction(endPos);
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (!(current && current->IsShowAction())) displaySize = DisplaySize::droppedInRow;
    if (board) {
        board->DisableAllCardParticles();
        board->AlignAllCards();
    }
    cardParticleState = CardParticleState::none;
    // The pick of the turn graph heads the match's list; a card script's pick is the one being
    // resolved.
    // The list may hold the only reference to the pick, which removes itself below: keep it alive
    // until the call returns.
    ActionPtr keep;
    if (gm && !gm->pendingActions.empty()) keep = gm->pendingActions.front();
    auto* drag = dynamic_cast<CommDragBase*>(keep.get());
    if (!drag && current && FactionManager::instance) {
        // The current action is held here by a plain pointer, so the card's action list is
        // searched for the entry that owns it; keep then shares that ownership until
        // AddActionsAndRemove has returned.
        if (FactionCard* card = FactionManager::instance->FirstPending())
            for (const ActionPtr& a : card->actions)
                if (a.get() == current) keep = a;
        drag = dynamic_cast<CommDragBase*>(current);
    }
    if (drag) drag->AddActionsAndRemove(this);
}
