/*
 * Runs two match clients in one process by swapping the shared instance pointers and switching
 * game objects on and off, so code that reads those globals sees one client at a time. A string
 * sent through either hub lands in both inboxes, and each tick runs a client and then hands its
 * inbox to the dispatcher. Start creates both clients and has to come before Activate or With,
 * which use the objects of both.
 */
#include "tests/match/support/MatchPair.h"

#include "engine/core/Engine.h"
#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchSteps.h"
#include "src/match/RoundEffectManager.h"

namespace match_testing {

namespace {

MatchConfig GuestOf(const MatchConfig& host) {
    MatchConfig guest = host;
    guest.host = !host.host;
    guest.localName = host.opponentName;
    guest.opponentName = host.localName;
    // An empty deck is built once here and the constructor copies it back to the host, so both
    // sides hold the same list. With the default catalogue, sixteen cards in two copies give 32
    // identifiers.
    guest.communityDeck =
        host.communityDeck.empty()
            ? BuildCommunityDeck(host.catalogue.empty() ? DefaultCatalogue() : host.catalogue, host.seed)
            : host.communityDeck;
    return guest;
}

}  // namespace

MatchPair::MatchPair(MatchConfig hostConfig) {
    engine_ = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
    MatchConfig guestConfig = GuestOf(hostConfig);
    hostConfig.communityDeck = guestConfig.communityDeck;
    host_ = std::make_unique<Client>(hostConfig);
    guest_ = std::make_unique<Client>(guestConfig);
    for (Client* c : {host_.get(), guest_.get()}) {
        c->hub.onSend = [this](const std::string& wire) {
            // The server relays every string to both players of the room.
            host_->inbox.push_back(wire);
            guest_->inbox.push_back(wire);
        };
    }
}

// The explicit reset destroys the engine while the hubs, hooks and steps still exist; by member
// order the clients, declared after it, would go first.
MatchPair::~MatchPair() {
    // Each client's objects go with the engine; the singletons must not outlive them.
    engine_.reset();
    MatchHub::Set(nullptr);
    MatchHooks::Set(nullptr);
}

void MatchPair::Create(Client& c) {
    MatchHub::Set(&c.hub);
    MatchHooks::Set(&c.hooks);
    InGameEvents::instance = nullptr;
    c.eventsObject = kyx::GameObject::Create("InGameEvents");
    c.events = c.eventsObject->AddComponent<InGameEvents>();
    c.matchObject = kyx::GameObject::Create("Match");
    c.board = c.matchObject->AddComponent<CardManager>();
    c.factions = c.matchObject->AddComponent<FactionManager>();
    c.roundEffects = c.matchObject->AddComponent<RoundEffectManager>();
    c.timers = c.matchObject->AddComponent<LocalTimerManager>();
    c.game = c.matchObject->AddComponent<GameManager>();
    c.game->SetSeed(c.config.seed);
    c.game->initialCommunityCardsToDraw = c.config.initialCommunityCardsToDraw;
    kyx::GameObject* match = c.matchObject;
    c.game->emptyCardPF = [match] { return EmptyFactionCard::Create(match); };
    // Comes after the pointers above are set, so the factory can use them. The client owns the
    // steps and the game holds a raw pointer.
    if (makeSteps) {
        c.steps = makeSteps(c);
        c.game->steps = c.steps.get();
    }
    active_ = &c;
}

void MatchPair::Start() {
    if (started_) return;
    started_ = true;
    Create(*host_);
    Create(*guest_);
    Activate(*host_);
}

void MatchPair::Activate(Client& c) {
    Client& other = &c == host_.get() ? *guest_ : *host_;
    // The other client goes off first and the pointers change before this one goes on, so code
    // that runs on activation finds its own client's instances.
    other.matchObject->SetActive(false);
    other.eventsObject->SetActive(false);
    MatchHub::Set(&c.hub);
    MatchHooks::Set(&c.hooks);
    GameManager::instance = c.game;
    CardManager::instance = c.board;
    FactionManager::instance = c.factions;
    RoundEffectManager::instance = c.roundEffects;
    LocalTimerManager::instance = c.timers;
    InGameEvents::instance = c.events;
    c.matchObject->SetActive(true);
    c.eventsObject->SetActive(true);
    active_ = &c;
    if (c.onActivate) c.onActivate();
}

void MatchPair::With(Client& c, const std::function<void()>& f) {
    Client* before = active_;
    Activate(c);
    f();
    if (before && before != &c) Activate(*before);
}

void MatchPair::Deliver(Client& c) {
    while (!c.inbox.empty()) {
        // Taken off the queue before dispatching, because the dispatcher may send and so append to
        // this inbox; such strings are delivered in the same call.
        std::string wire = std::move(c.inbox.front());
        c.inbox.pop_front();
        c.delivered.push_back(wire);
        if (dispatcher) dispatcher(wire);
    }
}

void MatchPair::Tick() {
    if (!started_) Start();
    // A string the host sends reaches the guest within this call, but one the guest sends reaches
    // the host in the next, since the host's inbox was emptied before the guest ran.
    for (Client* c : {host_.get(), guest_.get()}) {
        Activate(*c);
        engine_->RunTicks(1);
        Deliver(*c);
    }
    ++ticks_;
}

bool MatchPair::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    if (!started_) Start();
    // The condition is tested before each tick and once after the last, so a maxTicks of 3 allows
    // four tests, and a condition that already holds costs no tick.
    for (int i = 0; i < maxTicks; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

std::string MatchPair::BoardSnapshot(Client& c) {
    std::string out;
    With(c, [&] {
        CardManager& b = *c.board;
        auto list = [](const std::vector<CommunityCard*>& cards) {
            std::string s;
            // A card 05-1-0010 with value 5 adds " 05-1-0010:5", so a changed value shows in the
            // text as well as a moved card.
            for (auto* card : cards) s += " " + card->cardID + ":" + std::to_string(card->properties.value);
            return s;
        };
        for (int r = 0; r < 7; ++r)
            out += std::to_string(r) + ":" + list(b.cardsOnBoard[static_cast<size_t>(r)]) + " | ";
        out += "deck:" + list(b.deckCards) + " | afterlife:" + list(b.afterlifeCards);
    });
    return out;
}

}  // namespace match_testing
