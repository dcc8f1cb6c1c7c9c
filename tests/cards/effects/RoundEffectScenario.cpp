#include "tests/cards/effects/RoundEffectScenario.h"

#include "src/actions/RoundEffectActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"

namespace faction_testing {

Cards RoundEffectScenario::Table(bool own) {
    Cards ids;
    match.With(host(), [&] {
        RoundEffectManager& table = host().roundEffects();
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

namespace {

// Runs f on the card on both clients.
template <class F>
void OnBoth(RoundEffectScenario& s, const std::string& card, F f) {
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
    OnBoth(*this, card, [value](CommunityCard& c) {
        c.statusManager.Add<ChangeValueStatus>(static_cast<FactionCard*>(nullptr), static_cast<float>(value));
        c.statusManager.ModifyCardValue();
    });
}

Cards RoundEffectScenario::DiscardTail(size_t count) {
    Cards ids;
    match.With(host(), [&] {
        const auto& discard = host().factions().p1Discard;
        for (size_t i = discard.size() > count ? discard.size() - count : 0; i < discard.size(); ++i)
            ids.push_back(discard[i]->cardID);
    });
    return ids;
}

size_t RoundEffectScenario::Pending(bool onHost, RoundEffectMode mode, int round) {
    size_t count = 0;
    auto& client = onHost ? host() : guest();
    match.With(client, [&] {
        if (auto* list = client.roundEffects().PendingList(mode, round)) count = list->size();
    });
    return count;
}

}  // namespace faction_testing
