/*
 * Moves a host and a guest client through round-effect moments and reads the results back, mostly
 * from the host's view. Opening a moment queues a mode change on one client; MomentOffered then
 * runs the match until a choice waits for the host or the moment is over. Answer builds on that:
 * it waits for the choice, applies the caller's reply and runs on to the next choice or the end,
 * so picks and drops can follow one another. Setters write straight into both clients, which must
 * get matching changes.
 */
#include "tests/cards/effects/RoundEffectScenario.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/RoundEffectActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/ScriptedPlayer.h"

namespace kyx::test {

using namespace kyx::test;

Cards RoundEffectScenario::Table(bool own) {
    Cards ids;
    match.With(host(), [&] {
        RoundEffectManager& table = host().roundEffects();
        // Both lists are the host's, so own = false gives the guest's cards as the host holds
        // them.
        for (const FactionCard* card : own ? table.roundEffects1 : table.roundEffects2)
            ids.push_back(card->cardID);
    });
    return ids;
}

void RoundEffectScenario::SetRound(int round) {
    for (auto* client : {&host(), &guest()}) match.With(*client, [&] { client->game().round = round; });
}

void RoundEffectScenario::NextRound() {
    int round = 0;
    match.With(host(), [&] { round = host().game().round; });
    SetRound(round + 1);
}

void RoundEffectScenario::Enter(RoundEffectMode mode) {
    match.Queue(host(), std::make_shared<ChangeRoundEffectModeRequest>(mode));
    Agree("after the moment " + std::string(RoundEffectModeName(mode)));
}

void RoundEffectScenario::Enter(kyx::test::MatchClient& opener, RoundEffectMode mode) {
    match.Queue(opener, std::make_shared<ChangeRoundEffectModeRequest>(mode));
    // Lets the opener's queue drain before looking for a choice; a moment that stalls later is
    // reported by MomentOffered.
    match.RunUntil([&] { return opener.game().pendingActions.empty(); }, 400);
    MomentOffered();
}

void RoundEffectScenario::PassTurn(bool toGuest) {
    // Each client counts turns from its own side: 1 is its own turn, 2 the opponent's, so the two
    // always get opposite numbers.
    match.With(host(), [&] { host().game().turn = toGuest ? 2 : 1; });
    match.With(guest(), [&] { guest().game().turn = toGuest ? 1 : 2; });
    match.Tick();  // the frame that gives the client off turn its placeholder
    Agree(toGuest ? "after the turn passed to the guest" : "after the turn passed to the host");
}

bool RoundEffectScenario::MomentOver() {
    // The modes alone do not settle it: queued actions or traffic between the clients can outlast
    // them.
    return host().roundEffects().mode == RoundEffectMode::None &&
           guest().roundEffects().mode == RoundEffectMode::None && host().game().pendingActions.empty() &&
           guest().game().pendingActions.empty() && match.AtRest();
}

Cards RoundEffectScenario::MomentOffered() {
    Cards offered;
    auto waiting = [&] {
        // This runs on every poll, so ids gathered by an earlier poll must not pile up.
        offered.clear();
        if (MomentOver()) return true;
        // The host has no mode but the moment is not over, for example while the guest still works
        // through its queue: keep running.
        if (host().roundEffects().mode == RoundEffectMode::None) return false;
        KyXAction* head = nullptr;
        match.With(host(), [&] { head = host().game().GetCurrentAction(); });
        return ChoiceWaits(head, offered);
    };
    if (!match.RunUntil(waiting, 6000)) ADD_FAILURE() << "the moment neither waits for a choice nor ends";
    Agree("while the moment waits");
    return offered;
}

void RoundEffectScenario::Answer(const std::function<void()>& answer) {
    MomentOffered();
    // Kept just to compare addresses below; it is not dereferenced, so it does not matter if the
    // action is gone by then.
    const KyXAction* choice = nullptr;
    match.With(host(), [&] { choice = host().game().GetCurrentAction(); });
    match.With(host(), answer);
    // The reply has been taken once another action, or none, heads the host's queue. A reply that
    // changes nothing runs to the limit.
    match.RunUntil(
        [&] {
            const KyXAction* head = nullptr;
            match.With(host(), [&] { head = host().game().GetCurrentAction(); });
            return head != choice;
        },
        400);
    Agree("after the answer");
    MomentOffered();
}

void RoundEffectScenario::PickInMoment(const std::string& card) {
    Answer([&] {
        if (CommunityCard* found = Card(card)) found->OnClick();  // a click presses its button
    });
}

void RoundEffectScenario::DropInMoment(const std::string& card, int row) {
    // The drag must be waiting before its arrow is aimed, and the arrow must point at the row
    // before Answer makes the drop.
    MomentOffered();
    match.With(host(), [&] {
        if (CommunityCard* found = Card(card)) kyx::test::AimBlinkArrow(*found, row);
    });
    Answer([&] { match.Drop(host(), card, row); });
}

void RoundEffectScenario::PickFromHandInMoment(const std::string& cardID) {
    Answer([&] {
        // With any other action at the head, nothing is selected.
        if (auto* offer = dynamic_cast<SelectFromHand*>(host().game().GetCurrentAction()))
            offer->SelectCard(cardID);
    });
}

namespace {

// Runs f on the card on both clients.
template <class F>
void OnBoth(RoundEffectScenario& s, const std::string& card, F f) {
    // Each client has its own card object, so the card is named once through the host's view and
    // then looked up by id on each board. The card must exist here.
    const std::string id = s.Card(card)->cardID;
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            if (CommunityCard* found = client->board().GetCommunityCardFromID(id)) f(*found);
        });
}

}  // namespace

void RoundEffectScenario::SetProtected(const std::string& card) {
    OnBoth(*this, card, [](CommunityCard& c) {
        c.statusManager.Add<ProtectedStatus>(static_cast<FactionCard*>(nullptr));
        c.statusManager.UpdateStatus();
    });
}

void RoundEffectScenario::SetValue(const std::string& card, int value) {
    // The change is added as a status, not written to properties.value, and ModifyCardValue
    // follows on each client.
    OnBoth(*this, card, [value](CommunityCard& c) {
        c.statusManager.Add<ChangeValueStatus>(static_cast<FactionCard*>(nullptr), static_cast<float>(value));
        c.statusManager.ModifyCardValue();
    });
}

Cards RoundEffectScenario::DiscardTail(size_t count) {
    Cards ids;
    match.With(host(), [&] {
        const auto& discard = host().factions().p1Discard;
        // The size test keeps the unsigned subtraction from wrapping: 5 cards and count 2 start at
        // index 3, while 1 card and count 2 start at 0 and give that one card.
        for (size_t i = discard.size() > count ? discard.size() - count : 0; i < discard.size(); ++i)
            ids.push_back(discard[i]->cardID);
    });
    return ids;
}

size_t RoundEffectScenario::Pending(bool onHost, RoundEffectMode mode, int round) {
    size_t count = 0;
    auto& client = onHost ? host() : guest();
    match.With(client, [&] {
        // A missing list counts as 0, like an empty one. The mode is in the asked client's own
        // view: a host trap sits under MovePhEnd2 on the host and MovePhEnd1 on the guest.
        if (auto* list = client.roundEffects().PendingList(mode, round)) count = list->size();
    });
    return count;
}

bool Protected(RoundEffectScenario& s, const std::string& card) {
    return s.Card(card)->statusManager.allyProtected;
}
bool Frozen(RoundEffectScenario& s, const std::string& card) {
    return s.Card(card)->statusManager.frozen;
}
int Value(RoundEffectScenario& s, const std::string& card) {
    return s.Card(card)->properties.value;
}

size_t HostSentWith(RoundEffectScenario& s, const std::string& text) {
    const Cards sent = s.HostSent();
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const std::string& wire) {
        // A string counts once however often it contains the text.
        return wire.find(text) != std::string::npos;
    }));
}

std::vector<int> RoundEffectScenario::MomentDragRows() {
    std::vector<int> rows;
    match.With(host(), [&] {
        // Does not run the match; the result is empty unless a drag is at the head now.
        if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(host().game().GetCurrentAction()))
            rows = drag->possiblePositions;
    });
    return rows;
}

void RoundEffectScenario::MoveOnBoth(const std::string& card, int row) {
    const std::string id = Card(card)->cardID;
    for (auto* client : {&host(), &guest()})
        match.With(*client, [&] {
            if (CommunityCard* found = client->board().GetCommunityCardFromID(id))
                client->board().MoveCard(found, client == &host() ? row : 6 - row);
        });
    Agree("after " + card + " was moved to row " + std::to_string(row));
}

CardColors Colour(RoundEffectScenario& s, const std::string& card) {
    return s.Card(card)->properties.cardColor;
}

Face RoundEffectScenario::TableFace(const std::string& cardID) {
    // Face up is also the answer when no card of that id is on the table.
    Face face = Face::up;
    match.With(host(), [&] {
        for (const FactionCard* card : host().roundEffects().roundEffects1)
            if (card->cardID == cardID) face = card->facePlayed;
    });
    return face;
}

}  // namespace kyx::test
