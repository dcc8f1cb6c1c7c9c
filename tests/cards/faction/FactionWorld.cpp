#include "tests/cards/faction/FactionWorld.h"

#include "src/actions/ActionFactories.h"
#include "src/actions/MoveDispatcher.h"
#include "src/cards/faction/CardScripts.h"
#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"

namespace faction_testing {

std::vector<const FactionCardData*> WorldHub::FactionCatalogue(Factions faction) const {
    std::vector<const FactionCardData*> cards;
    for (const FactionCardData& card : factionCards)
        if (card.faction == faction) cards.push_back(&card);
    return cards;
}

std::vector<FactionCardData> TestFactionCards() {
    auto card = [](std::string id, std::string className, Factions faction, std::string settings = "{}") {
        FactionCardData d;
        d.cardID = std::move(id);
        d.className = std::move(className);
        d.cardName = d.className;
        d.faction = faction;
        d.settings = std::move(settings);
        return d;
    };
    return {
        card("01-1-017", "MoveToAllies", Factions::alphaguard, R"({"color": "blue"})"),
        card("02-1-011", "UselessAICard", Factions::razorcorp),
        card("02-1-015", "MoveCards", Factions::razorcorp,
             R"({"cardMovements": [{"movementColor": "gray", "ambivalent": true, "indivisible": true,
                 "movementSize": 1, "assymmetrical": false, "possiblePositions": []}]})"),
        card("02-1-016", "MoveCommCard", Factions::razorcorp, R"({"commDraws": 2})"),
        card("02-1-019", "KyxConvert", Factions::razorcorp),
        card("02-1-050", "NotScriptedYet", Factions::razorcorp),
        card("03-1-027", "MoveToAllies", Factions::shadowcell, R"({"color": "black"})"),
    };
}

CommunityCardValues Comm(const std::string& id, int value, CardColors color, StartingPosition home) {
    CommunityCardValues v;
    v.cardID = id;
    v.cardName = id;
    v.value = v.startingValue = value;
    v.cardColor = v.startingCardColor = color;
    v.startingPosition = home;
    return v;
}

FactionWorld::FactionWorld() {
    engine_ = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
    MatchHub::Set(&hub);
    hub.factionCards = TestFactionCards();
    RegisterActionFactories();
    RegisterCardScripts();
    kyx::GameObject::Create("InGameEvents")->AddComponent<InGameEvents>();
    kyx::GameObject* match = kyx::GameObject::Create("Match");
    board = match->AddComponent<CardManager>();
    factions = match->AddComponent<FactionManager>();
    match->AddComponent<RoundEffectManager>();
    match->AddComponent<LocalTimerManager>();
    game = match->AddComponent<GameManager>();
    game->emptyCardPF = [match] { return EmptyFactionCard::Create(match); };
    engine_->RunFrames(1);  // the managers start (the copies tables are built)
}

FactionWorld::~FactionWorld() {
    engine_.reset();
    MatchHub::Set(nullptr);
}

void FactionWorld::FillDecks() {
    factions->FillFactionDecks();
}

void FactionWorld::BeginLocalTurn() {
    game->round = 1;
    game->turn = game->prevTurn = 1;
    game->phase = 1;  // no turn graph: the turn step does nothing
}

CommunityCard* FactionWorld::Place(const CommunityCardValues& values, int row) {
    CommunityCard* card = board->CreateCommunityCard(values, values.cardID, {});
    board->MoveCard(card, row);
    return card;
}

FactionCard* FactionWorld::GiveHand(const std::string& cardID, const std::string& player) {
    for (const FactionCardData& data : hub.factionCards)
        if (data.cardID == cardID) {
            FactionCard* card = factions->MakeCard(data);
            card->owner = player;
            factions->PoolOf(player).push_back(card);
            factions->DeckOf(player).insert(factions->DeckOf(player).begin(), card);
            factions->DrawFaction(player, player);
            return card;
        }
    return nullptr;
}

void FactionWorld::Tick() {
    engine_->RunTicks(1);
    while (!hub.relay.empty()) {
        std::string wire = hub.relay.front();
        hub.relay.pop_front();
        MoveDispatcher::handleActions(wire);
    }
}

void FactionWorld::RunTicks(int ticks) {
    for (int i = 0; i < ticks; ++i) Tick();
}

bool FactionWorld::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

void FactionWorld::FeedOpponent(const std::string& wire) {
    hub.relay.push_back(wire);
}

std::string FactionWorld::Rows() const {
    std::string text;
    for (int r = 0; r < 7; ++r) {
        text += (r ? " | r" : "r") + std::to_string(r) + ":";
        for (CommunityCard* card : board->cardsOnBoard[static_cast<size_t>(r)]) text += " " + card->cardID;
    }
    text += " | afterlife:";
    for (CommunityCard* card : board->afterlifeCards) text += " " + card->cardID;
    return text;
}

}  // namespace faction_testing
