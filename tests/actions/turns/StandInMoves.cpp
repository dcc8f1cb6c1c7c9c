/*
 * Makes the community card moves of a match without any user interface. InstallMoves fills empty
 * slots of the move dispatcher and the turn graph services: the services hand out the local
 * actions, which send wire strings, and the dispatcher turns arriving strings into Draw or
 * OtherMove. Rows run from 0 to 6 as seen from the local side, so the other player's move is
 * mirrored on its way in. Actions with their own CustomUpdate take themselves out of the queue
 * when they are done.
 */
#include "tests/actions/turns/StandInMoves.h"

#include <algorithm>

#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnControl.h"
#include "src/match/TurnGraphServices.h"

namespace stand_in {

namespace {

Chooser gChooser;

// The row a local starting pick goes to, below the middle row 3 for each position. The return
// after the switch covers a value outside the named ones.
int HomeRow(StartingPosition position) {
    switch (position) {
        case StartingPosition::allies: return 0;
        case StartingPosition::loyalists: return 1;
        case StartingPosition::recruits: return 2;
    }
    return 2;
}

// Draws at its first tick, then overwrites the counter of its phase instead of adding to it: phase
// 2 with 1 draw sets draws2 to 1. The default phase of -1 leaves the counters alone.
class Draw : public KyXAction {
public:
    explicit Draw(int phase = -1, int draws = 0) : phase_(phase), draws_(draws) {}
    void CustomUpdate() override {
        AssignOrigin();
        GameManager* gm = GameManager::instance;
        if (CardManager::instance) CardManager::instance->DrawCommunity(false, 3, "null", true);
        if (gm && phase_ >= 0 && phase_ <= 2) {
            int* counters[] = {&gm->turnControl->draws0, &gm->turnControl->draws1, &gm->turnControl->draws2};
            *counters[phase_] = draws_;
        }
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "StandInDraw"; }

private:
    int phase_, draws_;
};

class DrawRequest : public KyXRequest {
public:
    std::string TypeName() const override { return "StandInDrawRequest"; }

protected:
    std::string BuildWireString() override {
        TurnControl& tc = *GameManager::instance->turnControl;
        return MoveWire::CommDraw(MatchHub::Get()->LocalPlayerName(), 3, "null", origin, originREList, tc.drawPhase,
                                  tc.GetDrawsByPhase());
    }
};

// The other player's move by rows, made at once.
class OtherMove : public KyXAction {
public:
    OtherMove(std::string id, int movement) : id_(std::move(id)), movement_(movement) {}
    void CustomUpdate() override {
        AssignOrigin();
        CardManager* board = CardManager::instance;
        CommunityCard* card = board ? board->GetCommunityCardFromID(id_) : nullptr;
        if (card) {
            int from = board->GetCurrentPosition(card);
            // A card that leaves the middle row 3 by a gameManager move is the starting pick, so
            // it becomes the starting card here as it did for the sender.
            if (origin == ActionOrigins::gameManager && from == 3) GameManager::instance->turnControl->SetStartingCard(card);
            // Positive movement goes towards the sender's side, and the clamp keeps the row within
            // 0 to 6.
            board->MoveCard(card, std::clamp(from + movement_, 0, 6));
        }
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "StandInOtherMove"; }

private:
    std::string id_;
    int movement_;
};

class StartingPick : public KyXAction {
public:
    explicit StartingPick(std::vector<CommunityCard*> possible) : possible_(std::move(possible)) {}
    bool IsCommDrag() const override { return true; }
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            return;
        }
        CardManager* board = CardManager::instance;
        // With no card offered, or a chooser that returns null, nothing is moved or sent, yet the
        // action still ends.
        CommunityCard* card = possible_.empty() ? nullptr : (gChooser ? gChooser(possible_) : possible_.front());
        if (card && board) {
            int row = HomeRow(card->properties.startingPosition);
            board->MoveCard(card, row);
            MatchHub::Get()->SendAction(MoveWire::CommDrag(MatchHub::Get()->LocalPlayerName(), card->cardID, row,
                                                           GameManager::instance->turnControl->drawPhase));
            GameManager::instance->turnControl->SetStartingCard(card);
        }
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "StandInStartingPick"; }

private:
    std::vector<CommunityCard*> possible_;
};

// Spends every movement on the first card that can still move towards the local side.
class Movements : public KyXAction {
public:
    Movements(std::vector<CommunityCard*> possible, int movements) : possible_(std::move(possible)), left_(movements) {}
    void CustomUpdate() override {
        MatchHub* hub = MatchHub::Get();
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            return;
        }
        // At most one drag is sent per tick, and the next is held back while the hub waits for the
        // server.
        if (hub->IsWaitingForServer()) return;
        CardManager* board = CardManager::instance;
        // Row 0 is the local end, so a card there has nowhere left to go. The search starts over
        // on each tick, which passes leftover movements to the next card once the first has
        // arrived.
        auto it = std::find_if(possible_.begin(), possible_.end(),
                               [board](CommunityCard* c) { return board->FindCurrentPosition(c) > 0; });
        if (left_ <= 0 || it == possible_.end()) return RemoveActionFromList();
        CommunityCard* card = *it;
        int from = board->FindCurrentPosition(card);
        // With 3 movements and the card in row 2, it goes to row 0 and uses up 2; the 1 left over
        // is for a later tick.
        int to = std::max(0, from - left_);
        left_ -= from - to;
        std::string wire = MoveWire::CommDragConsequence(hub->LocalPlayerName(), card->cardID, from, to, origin,
                                                         originREList, EffectMode::Normal);
        // Announced before sending, so the entry is already there when the echo comes back.
        hub->Echoes().Expect(wire);
        hub->SendAction(wire);
        board->MoveCard(card, to);
    }
    std::string TypeName() const override { return "StandInMovements"; }

private:
    std::vector<CommunityCard*> possible_;
    int left_;
};

}  // namespace

ActionPtr InitialDraw() { return std::make_shared<Draw>(); }

void InstallMoves(Chooser chooser) {
    // The chooser is replaced on every call, even with an empty one, whereas the factories and
    // services below go only into empty slots.
    gChooser = std::move(chooser);
    using T = WireType;
    if (!MoveDispatcher::HasFactory(T::CommDrawAction))
        MoveDispatcher::RegisterFactory(T::CommDrawAction, [](MoveReader& r) -> ActionPtr {
            // The player's own draw, or a string without fields 7 and 8, still draws but leaves
            // the counters as they are.
            if (r.own() || r.size() < 9) return std::make_shared<Draw>();
            int phase = r.Int(7), draws = r.Int(8);
            return r.ok() ? std::make_shared<Draw>(phase, draws) : nullptr;
        });
    if (!MoveDispatcher::HasFactory(T::CommDrag))
        MoveDispatcher::RegisterFactory(T::CommDrag, [](MoveReader& r) -> ActionPtr {
            int row = r.Int(3);
            // The sender's row r is row 6 - r here, which from the middle row 3 is a movement of 3
            // - r: the sender's row 1 gives 2 and ends in row 5.
            return r.ok() ? std::make_shared<OtherMove>(r.Text(2), 3 - row) : nullptr;
        });
    if (!MoveDispatcher::HasFactory(T::CommDragConsequence))
        MoveDispatcher::RegisterFactory(T::CommDragConsequence, [](MoveReader& r) -> ActionPtr {
            int from = r.Int(3), to = r.Int(4);
            // Taking to from from mirrors the direction: 4 to 2 at the sender is a movement of 2
            // here, from row 2 to row 4.
            return r.ok() ? std::make_shared<OtherMove>(r.Text(2), from - to) : nullptr;
        });
    TurnGraphServices& s = TurnGraphServices::Get();
    if (!s.drawRequest) s.drawRequest = [] { return std::make_shared<DrawRequest>(); };
    if (!s.startingCardDrag) s.startingCardDrag = [](std::vector<CommunityCard*> p) { return std::make_shared<StartingPick>(std::move(p)); };
    if (!s.movementDrag)
        s.movementDrag = [](std::vector<CommunityCard*> p, int m) { return std::make_shared<Movements>(std::move(p), m); };
}

}  // namespace stand_in
