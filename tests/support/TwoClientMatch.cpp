/*
 * Runs a host and a guest client in one engine and relays each string that either sends to both,
 * as a server would. The first part builds match configurations from the host's side; GuestOf
 * mirrors one for the guest. A single client is active at a time, and Tick gives each its turn to
 * run and to handle its inbox. The scripted players move only when both clients are at rest, and
 * their boards, printed in the host's numbering, are compared before each move. Recorders and
 * callbacks can be attached until the first run or SetBoard starts the match.
 */
#include "tests/support/TwoClientMatch.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchSteps.h"
#include "tests/support/BoardText.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

namespace {

// Swaps what belongs to a side: the host flag, names, faction decks and factions. The rest, such
// as the seed, catalogue and community deck, stays equal, so both clients deal from the same
// cards.
MatchConfig GuestOf(const MatchConfig& host) {
    MatchConfig guest = host;
    guest.host = !host.host;
    guest.localName = host.opponentName;
    guest.opponentName = host.localName;
    std::swap(guest.localFactionDeck, guest.opponentFactionDeck);
    std::swap(guest.localFaction, guest.opponentFaction);
    return guest;
}

// The card a board text names ("3", "3.1" or a deck id).
CommunityCard* Find(CardManager& board, const std::string& card) {
    // "3" becomes "05-1-0030" and "3.1" becomes "05-1-0031"; text with a dash is taken as a deck
    // id as it stands. Other text makes std::stoi throw.
    std::string id = card;
    if (card.find('-') == std::string::npos) {
        size_t dot = card.find('.');
        id = CardId(std::stoi(card.substr(0, dot)),
                    dot == std::string::npos ? 0 : std::stoi(card.substr(dot + 1)));
    }
    return board.GetCommunityCardFromID(id);
}

}  // namespace

MatchConfig WholeMatchConfig() {
    MatchConfig config;
    config.steps = MatchStepsKind::Turn;
    config.turnGraphs = true;
    return config;
}

// The leaders on top of the deck keep the only uneven values of the catalogue; the other cards are
// worth 5.
MatchConfig LevelMatchConfig() {
    MatchConfig config = WholeMatchConfig();
    config.catalogue = LevelCatalogue();
    config.communityDeck = HostLeadsDeck();
    return config;
}

MatchConfig FactionMatchConfig() {
    MatchConfig config = WholeMatchConfig();
    config.catalogue = DefaultCatalogue();
    // Replaces the catalogue's pattern of every fifth card, so that each community card grants a
    // faction draw.
    for (auto& card : config.catalogue) card.factionDraws = 1;
    config.communityDeck = HostLeadsDeck();
    config.factionCards = TestFactionCards();
    // The guest's cycle starts one card later, so the decks differ at each position: the host's
    // begins with 015, 016, 019 and the guest's with 016, 019, 015.
    const char* cycle[] = {"02-1-015", "02-1-016", "02-1-019"};
    for (int i = 0; i < 20; ++i) {
        config.localFactionDeck.push_back(cycle[i % 3]);
        config.opponentFactionDeck.push_back(cycle[(i + 1) % 3]);
    }
    return config;
}

namespace {

FactionCardData CatalogueCard(std::string id, std::string className, Factions faction,
                              std::string settings = "{}", Rarities rarity = Rarities::action,
                              FactionCardKind kind = FactionCardKind::faction) {
    FactionCardData d;
    d.cardID = std::move(id);
    // Copied before className is moved on the next line; the other order would leave the name
    // unspecified.
    d.cardName = className;
    d.className = std::move(className);
    d.faction = faction;
    d.settings = std::move(settings);
    d.rarity = rarity;
    d.kind = kind;
    return d;
}

// FactionMatchConfig whose host deck cycles through the cards of the host's faction and whose
// guest deck through the guest's, twenty cards each.
MatchConfig DecksOfFactionCards(Factions host, Factions guest, std::vector<FactionCardData> cards) {
    // The movement tests' settings are kept, while the faction cards, factions and faction decks
    // are replaced below.
    MatchConfig config = FactionMatchConfig();
    config.factionCards = std::move(cards);
    config.localFaction = host;
    config.opponentFaction = guest;
    std::vector<std::string> hostCards, guestCards;
    // A card that is not of the host's faction goes to the guest, whatever its own faction is. The
    // cards must hold at least one for each side, or the modulo below would divide by zero.
    for (const FactionCardData& card : config.factionCards)
        (card.faction == host ? hostCards : guestCards).push_back(card.cardID);
    config.localFactionDeck.clear();
    config.opponentFactionDeck.clear();
    // A short list wraps around: with six cards, position 6 takes the first card again.
    for (size_t i = 0; i < 20; ++i) {
        config.localFactionDeck.push_back(hostCards[i % hostCards.size()]);
        config.opponentFactionDeck.push_back(guestCards[i % guestCards.size()]);
    }
    return config;
}

}  // namespace

// Six cards a side fill twenty places, so the first two of each side come four times and the
// others three times.
MatchConfig KillCardsMatchConfig() {
    return DecksOfFactionCards(
        Factions::razorcorp, Factions::shadowcell,
        {
            CatalogueCard("02-1-002", "KillCard", Factions::razorcorp, R"({"colorsToKill": ["red"]})"),
            CatalogueCard("02-1-003", "KillCard", Factions::razorcorp,
                          R"({"colorsToKill": ["blue", "green"]})"),
            CatalogueCard("02-4-019", "LowHangingFruit", Factions::razorcorp),
            CatalogueCard("02-4-022", "KillAndRestore", Factions::razorcorp),
            CatalogueCard("02-4-003", "KillingField", Factions::razorcorp),
            CatalogueCard("02-1-020", "InShortSupply", Factions::razorcorp),
            CatalogueCard("03-1-004", "Brainwash", Factions::shadowcell),
            CatalogueCard("03-4-001", "Cobalt", Factions::shadowcell),
            CatalogueCard("03-4-002", "KillingSpree", Factions::shadowcell),
            CatalogueCard("03-4-009", "Vengeance", Factions::shadowcell),
            CatalogueCard("03-2-003", "HeadOfTheSnake", Factions::shadowcell),
            CatalogueCard("03-2-002", "SilentWave", Factions::shadowcell),
        });
}

// Seven cards a side give three copies each, except for the last of each side, OathOfMending and
// Amnesia, which come twice.
MatchConfig MoveSwapCardsMatchConfig() {
    return DecksOfFactionCards(Factions::alphaguard, Factions::dawnlight,
                               {
                                   CatalogueCard("01-1-001", "Promotion", Factions::alphaguard),
                                   CatalogueCard("01-1-003", "WickedSoul", Factions::alphaguard),
                                   CatalogueCard("01-4-003", "TheLoyalGentleman", Factions::alphaguard),
                                   CatalogueCard("01-1-004", "TheCantor", Factions::alphaguard),
                                   CatalogueCard("01-1-005", "Rayven", Factions::alphaguard),
                                   CatalogueCard("01-1-006", "Absorption", Factions::alphaguard),
                                   CatalogueCard("01-1-007", "OathOfMending", Factions::alphaguard),
                                   CatalogueCard("04-2-005", "Quattro", Factions::dawnlight),
                                   CatalogueCard("04-1-004", "Flyx", Factions::dawnlight),
                                   CatalogueCard("04-2-006", "PhantomMoon", Factions::dawnlight),
                                   CatalogueCard("04-4-006", "Utopious", Factions::dawnlight),
                                   CatalogueCard("04-1-008", "TheHeretic", Factions::dawnlight),
                                   CatalogueCard("04-4-007", "Presha", Factions::dawnlight),
                                   CatalogueCard("04-1-010", "Amnesia", Factions::dawnlight),
                               });
}

MatchConfig HandCardsMatchConfig() {
    const Rarities neutral = Rarities::neutral, epic = Rarities::epic, legendary = Rarities::legendary;
    // The decks are built before the two extra cards are added. Passed in here, both would go into
    // the guest's deck, since neither is of the host's faction.
    MatchConfig config = DecksOfFactionCards(
        Factions::razorcorp, Factions::shadowcell,
        {
            CatalogueCard("02-4-004", "StolenDesigns", Factions::razorcorp, "{}", neutral),
            CatalogueCard("02-3-001", "TheChairman", Factions::razorcorp, "{}", legendary),
            CatalogueCard("02-4-005", "SleightOfHand", Factions::razorcorp, "{}", neutral),
            CatalogueCard("02-1-019", "KyxConvert", Factions::razorcorp),
            CatalogueCard("03-1-013", "Blueburn", Factions::shadowcell),
            CatalogueCard("03-1-012", "MindSwipe", Factions::shadowcell),
            CatalogueCard("03-2-007", "TheCraftyButcher", Factions::shadowcell, "{}", epic),
            CatalogueCard("03-1-019", "KyxConvert", Factions::shadowcell),
            CatalogueCard("03-3-001", "BlackShade", Factions::shadowcell, "{}", legendary),
            CatalogueCard("03-2-006", "Manipulator", Factions::shadowcell, "{}", epic),
        });
    // In no deck: the Chairman's only legendary, whose copy plays a card of its own, and the
    // lasting effect that BlackShade places.
    config.factionCards.push_back(
        CatalogueCard("01-3-002", "HeroesAnthem", Factions::alphaguard, "{}", legendary));
    config.factionCards.push_back(
        CatalogueCard("03-4-007", "BlackMirror", Factions::shadowcell, R"({"requiresDraw": true})", neutral));
    // Changes the BlackMirror card just added, so it must stay directly after that push_back.
    config.factionCards.back().kind = FactionCardKind::lastingEffect;
    return config;
}

MatchConfig ReviveDrawCardsMatchConfig() {
    // A deck holds the cards of one faction: each class gets an id of its side's faction.
    std::vector<FactionCardData> cards;
    // Numbering from 101 keeps the ids at three digits: the host's run from "04-9-101" to
    // "04-9-118". The position of a class in its list therefore decides its id, and inserting one
    // renumbers those behind it.
    auto side = [&cards](const char* prefix, Factions faction, const std::vector<std::string>& classes) {
        for (size_t i = 0; i < classes.size(); ++i)
            cards.push_back(CatalogueCard(prefix + std::to_string(101 + i), classes[i], faction));
    };
    // Each side's deck runs through the families in turn: revive, draw, place-and-kill,
    // random-pick kill, staging-area draw, exchange.
    side("04-9-", Factions::dawnlight,
         {"TheProvocateur", "CommunityGuardian", "Caedos", "AfterStrike", "Acquisition", "Pseudocide",
          "LastRites", "TheEnticer", "TheDarkAngel", "FinalJudgement", "AnonymousAlly", "Replacement",
          "Doppleganger", "MaxShelling", "Chained", "Number198", "Mobilize", "Pseudocide_WRONG"});
    side("03-9-", Factions::shadowcell,
         {"ThirdEye", "CommunityMarauder", "DoubleAgent", "Divinity", "EpicFlood", "GiveAndTake",
          "NetworkPenetration", "Trenchcoat", "NeutralStrike", "DisputeResolution", "Defector",
          "GiveAndTake_NEW", "SafeHouse", "MysticImager", "PopulationSurge"});
    // The eighteen host classes and fifteen guest classes each fit into twenty places, so each
    // class is dealt at least once; the first two of the host's and the first five of the guest's
    // come twice.
    return DecksOfFactionCards(Factions::dawnlight, Factions::shadowcell, std::move(cards));
}

MatchConfig RoundEffectsMatchConfig() {
    // Every card of a deck has an id of its own, so each play is told apart in the relayed moves.
    const char* host[] = {"Gabriel", "HardFreeze", "Counterpart", "Salvation"};
    const char* guest[] = {"Phobia", "Poison"};
    std::vector<FactionCardData> cards;
    // Twenty cards a side match the deck length, so the dealing in DecksOfFactionCards does not
    // wrap and no id comes twice. Each host class gets five cards and each guest class ten.
    for (int i = 0; i < 20; ++i) {
        // The shorter prefix for two-digit numbers keeps the length equal: 3 gives "-1-203" and 12
        // gives "-1-212".
        const std::string number = (i < 10 ? "-1-20" : "-1-2") + std::to_string(i);
        cards.push_back(CatalogueCard("01" + number, host[i % 4], Factions::alphaguard, "{}",
                                      Rarities::action, FactionCardKind::roundEffect));
        cards.push_back(CatalogueCard("03" + number, guest[i % 2], Factions::shadowcell, "{}",
                                      Rarities::action, FactionCardKind::roundEffect));
    }
    return DecksOfFactionCards(Factions::alphaguard, Factions::shadowcell, std::move(cards));
}

// Moment TurnEnd and turn Self give {"facePlayed": "down", "moment": "TurnEnd", "turn": "Self",
// "endOfGame": false}. Both texts go in without escaping, so they must not contain quotes or
// backslashes.
std::string InterruptionSettings(const std::string& moment, const std::string& turn, bool endOfGame) {
    return R"({"facePlayed": "down", "moment": ")" + moment + R"(", "turn": ")" + turn +
           R"(", "endOfGame": )" + (endOfGame ? "true" : "false") + "}";
}

namespace {

// An interruption card of each class, with the moment and turn it is offered at.
FactionCardData InterruptionCard(std::string id, size_t classIndex, Factions faction) {
    struct Class {
        const char* className;
        const char* moment;
        const char* turn;
    };
    static constexpr Class classes[] = {
        {"Assembler", "MovePhaseEnd", "Self"},      {"Breakout", "TurnStart", "Self"},
        {"TheAccountant", "TurnEnd", "Self"},       {"TheImitator", "MovePhaseEnd", "Both"},
        {"TimeBomb", "FactionPhaseStart", "Self"},  {"Mechanize", "StartingCard", "Opponent"},
        {"SteelMoonfall", "TurnStart", "Opponent"},
    };
    // An index past the seven classes wraps around: 9 gives entry 2, TheAccountant.
    const Class& c = classes[classIndex % std::size(classes)];
    return CatalogueCard(std::move(id), c.className, faction, InterruptionSettings(c.moment, c.turn),
                         Rarities::action, FactionCardKind::interruption);
}

// 7 gives "07" and 12 gives "12", so ids built from it have equal length up to 99.
std::string TwoDigits(size_t i) {
    return (i < 10 ? "0" : "") + std::to_string(i);
}

}  // namespace

MatchConfig InterruptionMatchConfig() {
    MatchConfig config = FactionMatchConfig();
    config.factionCards = TestFactionCards();
    // The decks are filled by hand, because both sides hold cards of one faction and
    // DecksOfFactionCards tells the sides apart by faction.
    config.localFactionDeck.clear();
    config.opponentFactionDeck.clear();
    for (size_t i = 0; i < 20; ++i) {
        // The hundreds digit separates the sides: the host's ids run from "02-8-100" to
        // "02-8-119", the guest's from "02-8-200" to "02-8-219".
        config.factionCards.push_back(InterruptionCard("02-8-1" + TwoDigits(i), i, Factions::razorcorp));
        config.localFactionDeck.push_back(config.factionCards.back().cardID);
        // The guest's classes run three ahead in the table: where the host has Assembler, the
        // guest has TheImitator.
        config.factionCards.push_back(InterruptionCard("02-8-2" + TwoDigits(i), i + 3, Factions::razorcorp));
        config.opponentFactionDeck.push_back(config.factionCards.back().cardID);
    }
    return config;
}

MatchConfig RoundEffectsAndInterruptionsMatchConfig() {
    const char* host[] = {"Gabriel", "HardFreeze", "Counterpart", "Salvation"};
    const char* guest[] = {"Phobia", "Poison"};
    const auto roundEffect = [](std::string id, const char* className, Factions faction) {
        return CatalogueCard(std::move(id), className, faction, "{}", Rarities::action,
                             FactionCardKind::roundEffect);
    };
    std::vector<FactionCardData> cards;
    // Each pass adds two cards a side, so ten passes fill the twenty places without repeating an
    // id, and each deck alternates between round effects and interruptions.
    for (size_t i = 0; i < 10; ++i) {
        cards.push_back(roundEffect("01-1-2" + TwoDigits(i), host[i % 4], Factions::alphaguard));
        cards.push_back(InterruptionCard("01-8-2" + TwoDigits(i), i, Factions::alphaguard));
        cards.push_back(roundEffect("03-1-2" + TwoDigits(i), guest[i % 2], Factions::shadowcell));
        // The guest's classes run three behind the host's, as in the interruption decks.
        cards.push_back(InterruptionCard("03-8-2" + TwoDigits(i), i + 3, Factions::shadowcell));
    }
    return DecksOfFactionCards(Factions::alphaguard, Factions::shadowcell, std::move(cards));
}

MatchConfig TrapsMatchConfig() {
    // Every card of a deck has an id of its own: the moves name round-effect cards by id.
    const char* host[] = {"PopulationControl", "RebexaRose", "HoneyTrap", "Prisma",
                          "Resurrection",      "Reviver"};
    const char* guest[] = {"HellionsTouch", "ManyEyedOne", "EscapePlan", "Resurrection", "RebexaRose"};
    const auto settings = [](const char* className) {
        // The string_view makes this a comparison of text; two const char pointers would be
        // compared by address. RebexaRose, Resurrection and ManyEyedOne are not in the list and
        // get empty settings.
        for (const char* down :
             {"PopulationControl", "HoneyTrap", "HellionsTouch", "Reviver", "EscapePlan", "Prisma"})
            if (std::string_view(className) == down) return R"({"facePlayed": "down"})";
        return "{}";
    };
    std::vector<FactionCardData> cards;
    // The lists have six and five classes, so they drift apart: both sides start at entry 0, but
    // at position 5 the host has Reviver and the guest HellionsTouch again.
    for (size_t i = 0; i < 20; ++i) {
        const std::string number = "-1-3" + TwoDigits(i);
        const char* own = host[i % std::size(host)];
        const char* other = guest[i % std::size(guest)];
        cards.push_back(CatalogueCard("01" + number, own, Factions::alphaguard, settings(own),
                                      Rarities::action, FactionCardKind::roundEffect));
        cards.push_back(CatalogueCard("03" + number, other, Factions::shadowcell, settings(other),
                                      Rarities::action, FactionCardKind::roundEffect));
    }
    return DecksOfFactionCards(Factions::alphaguard, Factions::shadowcell, std::move(cards));
}

MatchConfig LastingEffectsMatchConfig() {
    auto lasting = [](std::string id, std::string className, Factions faction, std::string settings) {
        FactionCardData card =
            CatalogueCard(std::move(id), std::move(className), faction, std::move(settings));
        card.kind = FactionCardKind::lastingEffect;
        return card;
    };
    // The movement cards of the test family, as each faction's own.
    auto movement = [](const char* id, Factions faction, const char* prefix) {
        // The loop variable is a copy, so the id and faction can be changed before it is returned.
        for (FactionCardData card : TestFactionCards())
            if (card.cardID == id) {
                // Cuts off the two-digit faction number: "02-1-015" with prefix "03" becomes
                // "03-1-015".
                card.cardID = prefix + card.cardID.substr(2);
                card.faction = faction;
                return card;
            }
        // An id that TestFactionCards lacks ends here with a default card, which
        // DecksOfFactionCards would still deal.
        return FactionCardData{};
    };
    const std::string draws = R"({"requiresDraw": true})";
    const std::string drawReacting = R"({"requiresDraw": true, "trigger": "commDraw"})";
    const Factions r = Factions::razorcorp, s = Factions::shadowcell;
    // Five cards a side give four copies of each, with lasting effects and movement cards
    // alternating inside each pass.
    return DecksOfFactionCards(r, s,
                               {
                                   lasting("02-4-010", "Bladestorm", r, draws),
                                   movement("02-1-015", r, "02"),
                                   lasting("02-1-001", "Inventor", r, drawReacting),
                                   movement("02-1-016", r, "02"),
                                   lasting("02-1-006", "MouseTrap", r, draws),
                                   lasting("03-1-018", "Scrambler", s, "{}"),
                                   movement("02-1-015", s, "03"),
                                   lasting("03-4-011", "Architect", s, drawReacting),
                                   movement("02-1-016", s, "03"),
                                   lasting("03-2-005", "Negotiator", s, draws),
                               });
}

TwoClientMatch::TwoClientMatch(MatchConfig hostConfig) {
    // The engine comes first, before the clients that run in it.
    engine_ = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
    // An empty deck is filled here once, before the guest's configuration is copied, so that both
    // clients hold the same order. The ids come from the configured catalogue or, without one,
    // from the default.
    if (hostConfig.communityDeck.empty())
        hostConfig.communityDeck = BuildCommunityDeck(
            hostConfig.catalogue.empty() ? DefaultCatalogue() : hostConfig.catalogue, hostConfig.seed);
    // The stand-ins answer for a missing other client; here the other client is there.
    if (hostConfig.steps == MatchStepsKind::StandIn) hostConfig.steps = MatchStepsKind::Turn;
    host_ = std::make_unique<MatchClient>(hostConfig);
    guest_ = std::make_unique<MatchClient>(GuestOf(hostConfig));
    for (MatchClient* c : {host_.get(), guest_.get()}) {
        // The sender gets its own string back too, so a move reaches both clients through their
        // inboxes. The callback keeps this, so the match object must stay where it was built.
        c->hub.onSend = [this](const std::string& wire) {
            // The server relays every string to both players of the room.
            host_->inbox.push_back(wire);
            guest_->inbox.push_back(wire);
        };
    }
    // A test may replace the dispatcher; Deliver skips the call when it is empty but still logs
    // the strings.
    dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
}

TwoClientMatch::~TwoClientMatch() {
    // Each client's objects go with the engine, and with them the seams they installed.
    engine_.reset();
}

void TwoClientMatch::StartMatch() {
    // Later calls do nothing, so Tick, RunUntil and SetBoard can each call this without knowing
    // who came first.
    if (started_) return;
    started_ = true;
    host_->Build();
    guest_->Build();
    // Leaves the host active, so that With has a client to return to from then on.
    Activate(*host_);
}

void TwoClientMatch::Activate(MatchClient& c) {
    MatchClient& o = other(c);
    // The other client is stopped before the seams change hands, so it does not run with those of
    // c installed.
    o.SetRunning(false);
    Install(c);
    c.SetRunning(true);
    active_ = &c;
}

// Switches the seams alone: neither object tree is started or stopped, and active_ keeps its
// value. Activate builds on this for a full switch, Peek for a short look.
void TwoClientMatch::Install(MatchClient& c) {
    c.Activate();
    // The server's ready notice: the other client has sent its own.
    c.turnHooks.opponentReady = other(c).turnHooks.readySent;
}

// For reading only: f sees the client's seams, but the running object tree may still be the other
// one's. Use With for anything that changes the match.
void TwoClientMatch::Peek(MatchClient& c, const std::function<void()>& f) {
    Install(c);
    f();
    // Before the match has started there is no active client, and the seams of c stay installed.
    if (active_) Install(*active_);
}

// Calls may be nested, since each returns to the client that was active when it began. If c was
// already active, nothing is switched back.
void TwoClientMatch::With(MatchClient& c, const std::function<void()>& f) {
    MatchClient* before = active_;
    Activate(c);
    f();
    if (before && before != &c) Activate(*before);
}

void TwoClientMatch::Deliver(MatchClient& c) {
    while (!c.inbox.empty()) {
        // The string leaves the inbox before it is dispatched. Whatever a handler sends meanwhile
        // is appended and handled by the same loop, so the inbox is empty at the end. The client c
        // must be active, as Tick makes it.
        std::string wire = std::move(c.inbox.front());
        c.inbox.pop_front();
        c.delivered.push_back(wire);
        if (dispatcher) dispatcher(wire);
    }
}

void TwoClientMatch::Tick() {
    if (!started_) StartMatch();
    // The host runs first, so a string it sends is in the guest's inbox before the guest delivers
    // and arrives in the same tick. A string from the guest finds the host already done and waits
    // there until the next tick.
    for (MatchClient* c : {host_.get(), guest_.get()}) {
        Activate(*c);
        engine_->RunTicks(1);
        Deliver(*c);
    }
    ++ticks_;
    if (clickTurnOrder && !picked_)
        for (MatchClient* c : {host_.get(), guest_.get()}) {
            GameManager& gm = c->game();
            if (!gm.pendingActions.empty() && gm.pendingActions.front()->inProcess &&
                gm.pendingActions.front()->IsTurnOrderPickAction()) {
                // The player who won the leader draw starts.
                picked_ = true;
                // The loop above leaves the guest active, so the pick goes through With to reach
                // the client that is asked.
                With(*c, [&gm] { gm.PickTurnOrder(false); });
            }
        }
}

bool TwoClientMatch::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    // Started before the first test, so a condition may read the built games and boards.
    if (!started_) StartMatch();
    for (int i = 0; i < maxTicks; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

bool TwoClientMatch::RunUntil(MatchStep step, int maxTicks) {
    return RunUntil(
        [this, step] {
            // Both clients have to reach the step; one may get there ticks before the other.
            return Reached(host_->game(), host_->board(), step) &&
                   Reached(guest_->game(), guest_->board(), step);
        },
        maxTicks);
}

bool TwoClientMatch::AtRest() {
    return host_->AtRest() && guest_->AtRest();
}

bool TwoClientMatch::Settle(int maxTicks) {
    // Clients already at rest return true without a tick. False means that maxTicks ran out first.
    return RunUntil([this] { return AtRest(); }, maxTicks);
}

void TwoClientMatch::SetBoard(const std::string& hostView) {
    if (!started_) StartMatch();
    With(*host_, [&] { LayOutBoard(host_->board(), hostView); });
    // The guest lays out the same text with the mirrored flag set, so one description in the
    // host's numbering serves both.
    With(*guest_, [&] { LayOutBoard(guest_->board(), hostView, true); });
}

void TwoClientMatch::Queue(MatchClient& c, ActionPtr action) {
    // Nothing is relayed: the step is added to this client's list alone, and a test that needs it
    // on both sides must queue it twice.
    c.game().pendingActions.push_back(std::move(action));
}

void TwoClientMatch::Drop(MatchClient& c, const std::string& card, int row) {
    With(c, [&] {
        CommunityCard* found = Find(c.board(), card);
        if (!found) {
            ADD_FAILURE() << c.name() << " has no card " << card << " to drop";
            // Leaves only the lambda, so With still restores the client that was active.
            return;
        }
        DropOnRow(c.board(), *found, row);
    });
}

std::string TwoClientMatch::Board(MatchClient& c) {
    std::string out;
    With(c, [&] {
        // The flag is true for the guest, whose board is then printed in the host's numbering.
        // Without it, two equal boards would differ in text.
        out = PrintBoard(c.board(), &c != host_.get()) + "\n  " +
              PrintFactions(c.factions(), &c != host_.get());
    });
    return out;
}

::testing::AssertionResult TwoClientMatch::Agree() {
    // The comparison covers what the two printers write, and it is meaningful only at rest; in
    // mid-move one client may be ahead of the other.
    std::string a = Board(*host_), b = Board(*guest_);
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the clients disagree after " << ticks_ << " ticks\n  host:  " << a << "\n  guest: " << b;
}

bool TwoClientMatch::AssertAgree(const std::string& where) {
    ::testing::AssertionResult agree = Agree();
    // Uses EXPECT, so the test goes on after a mismatch; the result is returned for callers that
    // want to stop.
    EXPECT_TRUE(agree) << where;
    return agree;
}

bool TwoClientMatch::Finished() {
    return Reached(host_->game(), host_->board(), MatchStep::Finished) &&
           Reached(guest_->game(), guest_->board(), MatchStep::Finished);
}

// A move found while either client is still busy is dropped, not stored. The next tick asks again,
// so the move always fits the state it is made in.
void TwoClientMatch::Play(MatchClient& client) {
    ScriptedMove move;
    // Asked of both clients on every tick: switching the object trees is left to the move.
    Peek(client, [&] { move = NextScriptedMove(client); });
    // Every earlier move has reached both clients by now: they must agree before this one.
    if (!move || !AtRest()) return;
    // Counts the checks made before moves, not the one at the end, so a test can see that moves
    // were really compared.
    ++agreementChecks;
    AssertAgree("before " + client.name() + "'s " + move.Describe());
    // The check above switched clients to print both boards, so the mover is activated again here.
    With(client, [&] { MakeScriptedMove(client, move); });
}

bool TwoClientMatch::PlayUntil(const std::function<bool()>& done, int maxTicks) {
    return RunUntil(
        [this, &done] {
            // The callback and both players run inside the condition, that is before each tick and
            // once more after the last. The callback comes first and so sees the board before this
            // tick's moves, and done() is asked after them.
            if (eachTick) eachTick();
            Play(*host_);
            Play(*guest_);
            return done();
        },
        maxTicks);
}

bool TwoClientMatch::PlayUntilFinished(int maxTicks) {
    bool finished = PlayUntil([this] { return Finished(); }, maxTicks);
    // Checked only for a finished match, since one that ran out of ticks may have stopped in
    // mid-move.
    if (finished) AssertAgree("at the end of the match");
    return finished;
}

}  // namespace kyx::test
