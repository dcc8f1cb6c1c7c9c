/*
 * Assembles a match in a fixed order: old factories and services are dropped, the action families
 * register again, the seams go in, and only then are the managers added to one "Match" object. The
 * context owns the turn graphs and the steps, and the game manager borrows them as raw pointers.
 * Activate points the global instances back at this match, and OnDestroy clears the seams that
 * still belong to it.
 */
#include "src/matchcontext/MatchContext.h"

#include "engine/core/Log.h"
#include "src/actions/ActionFactories.h"
#include "src/actions/ActionRecording.h"
#include "src/actions/InterruptionActions.h"
#include "src/actions/BoardActionHooks.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActionHooks.h"
#include "src/actions/TurnFactories.h"
#include "src/cards/effects/EffectCards.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/faction/FactionCards.h"
#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/matchcontext/testmode/TestModePlayer.h"
#include "src/matchcontext/testmode/TestMode.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchSteps.h"
#include "src/match/RandomColorGenerator.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"
#include "src/match/TurnGraphServices.h"
#include "src/computer/AIMoveActions.h"
#include "src/computer/AIPlayerNew.h"
#include "src/lessons/LessonActions.h"
#include "src/lessons/TutorialManagerNew.h"

// Defaulted here because the header only forward-declares MatchSteps, and the unique_ptr member
// needs the full type wherever it may have to delete it.
MatchContextSettings::MatchContextSettings() = default;
MatchContextSettings::~MatchContextSettings() = default;
MatchContextSettings::MatchContextSettings(MatchContextSettings&&) noexcept = default;
MatchContextSettings& MatchContextSettings::operator=(MatchContextSettings&&) noexcept = default;

// Here for the same reason: the graphs and steps are held by unique_ptr to types the header does
// not define.
MatchContext::MatchContext() = default;
MatchContext::~MatchContext() = default;

namespace {

// FNV-1a: stable across builds and platforms, unlike std::hash.
void Mix(uint64_t& h, const std::string& text) {
    // Reading bytes as unsigned keeps characters above 127 from being sign-extended, which would
    // make the hash depend on the platform's char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff;  // separator, so "ab"+"c" differs from "a"+"bc"
    h *= 1099511628211ull;
}

// Returns null for a refused graph. Every refusal is logged, but error keeps only the first, so
// with both graphs bad graphError names standard_turn.json.
std::unique_ptr<TurnGraph> Load(const std::string& path, TurnGraphKind kind, std::string& error) {
    TurnGraphLoad load = LoadTurnGraphFile(path, kind);
    if (!load.graph) {
        kyx::Debug::LogError("Turn graph " + path + " refused: " + load.error);
        if (error.empty()) error = path + ": " + load.error;
    }
    return std::move(load.graph);
}

}  // namespace

// The deck is mixed in its given order, so two clients agree only if their hubs list the same ids
// in the same order.
uint64_t MatchSeed(const MatchHub& hub) {
    uint64_t h = 14695981039346656037ull;
    for (const auto& id : hub.CommunityDeck()) Mix(h, id);
    // Each client sees the names the other way round: order them.
    const std::string& a = hub.LocalPlayerName();
    const std::string& b = hub.OpponentName();
    // With players "Ann" and "Bob", one client has a = "Ann" and the other a = "Bob"; both mix
    // "Ann" first and reach the same seed.
    Mix(h, a < b ? a : b);
    Mix(h, a < b ? b : a);
    return h;
}

// A match without a hub must bring its own seed in the settings, because MatchSeed reads the hub.
MatchContext* MatchContext::Create(const MatchSeams& seams, MatchContextSettings settings) {
    // The constructors and makers of the action families, fresh for every match, so a maker a
    // test replaced does not outlive its match.
    MoveDispatcher::ClearFactories();
    TurnGraphServices::Get() = TurnGraphServices{};
    // The recorder is looked up at each call, so the action goes to whichever one is installed
    // then, also after another match has been activated.
    TurnGraphServices::Get().recordPhaseAction = [](int code, int turn) {
        MatchRecording::Get().RecordPhaseAction(code, turn);
    };
    InterruptionServices::Get() = InterruptionServices{};
    MatchLesson::Set(nullptr);  // a lesson's manager installs itself again
    // Registration has to follow the resets above; the other way round they would wipe what was
    // just registered.
    RegisterActionFactories();
    RegisterComputerPlayer();
    RegisterFactionCards();
    RegisterEffectCards();
    kyx::RegisterLessonSteps();

    // An existing event hub is shared unless the settings ask for an own one. In that case the
    // global is cleared first, so it no longer names the other client's hub while the new one is
    // being made.
    InGameEvents* events = settings.ownEvents ? nullptr : InGameEvents::instance;
    if (!events) {
        InGameEvents::instance = nullptr;
        events = kyx::GameObject::Create("InGameEvents")->AddComponent<InGameEvents>();
    }
    kyx::GameObject* match = kyx::GameObject::Create("Match");
    auto* context = match->AddComponent<MatchContext>();
    context->seams = seams;
    // Installed before any manager is added, so whatever a manager calls from then on reaches this
    // match's hooks.
    context->InstallSeams();
    context->events = events;
    if (!settings.graphFolder.empty()) {
        context->turnGraph =
            Load(settings.graphFolder + "/standard_turn.json", TurnGraphKind::Turn, context->graphError);
        context->gameEndGraph =
            Load(settings.graphFolder + "/game_end.json", TurnGraphKind::GameEnd, context->graphError);
    }
    // The settings are taken by value, so the caller's steps move into the context, which keeps
    // them for the length of the match.
    context->steps = settings.steps ? std::move(settings.steps) : std::make_unique<TurnMatchSteps>();
    context->board = match->AddComponent<CardManager>();
    context->factions = match->AddComponent<FactionManager>();
    context->roundEffects = match->AddComponent<RoundEffectManager>();
    context->interruptionMenu = match->AddComponent<InterruptionMenu>();
    context->timers = match->AddComponent<LocalTimerManager>();
    context->colors = match->AddComponent<RandomColorGenerator>();
    // Before the flow manager, so the lesson's overrides hold from the first tick.
    context->lesson = kyx::TutorialManagerNew::CreateForMatch(*match);
    context->game = match->AddComponent<GameManager>();
    if (seams.hub && seams.hub->OpponentIsAI()) {
        context->computer = match->AddComponent<AIPlayerNew>();
        if (!settings.computerProfileFile.empty())
            context->computer->aiData = kyx::LoadComputerProfile(settings.computerProfileFile);
    }
    context->game->SetSeed(settings.seed ? *settings.seed : MatchSeed(*seams.hub));
    // Borrowed pointers: the context keeps ownership. A graph that was refused or not asked for is
    // passed on as null.
    context->game->steps = context->steps.get();
    context->game->turnGraph = context->turnGraph.get();
    context->game->gameEndTurnGraph = context->gameEndGraph.get();
    // The maker holds the bare match pointer, so it must not be called once the match object is
    // gone.
    context->game->emptyCardPF = [match] { return EmptyFactionCard::Create(match); };
    if (seams.hub && seams.hub->AutomatedTestMode()) {
        context->testPlayer = match->AddComponent<TestModePlayer>();
        context->testPlayer->context = context;
        // Needs the seed set above. The salt gives the test player a random stream of its own: its
        // choices repeat with the match seed, yet draw nothing from the match's own source.
        context->testPlayer->random.Reseed(context->game->random.seed() ^ TestModePlayer::kStreamSalt);
        if (const kyx::TestMode* mode = kyx::TestMode::instance) {
            context->testPlayer->delayBetweenActions = mode->delayBetweenActions;
            context->testPlayer->prioritizeFactionCards = mode->prioritizeFactionCards;
        }
    }
    return context;
}

void MatchContext::InstallSeams() {
    MatchHub::Set(seams.hub);
    MatchHooks::Set(seams.match);
    CardHooks::Set(seams.cards);
    TurnActionHooks::Set(seams.turns);
    MoveDispatcher::SetHooks(seams.dispatcher);
    BoardActionHooks::Set(seams.boardActions);
    FactionHooks::Set(seams.factions);
    // One recorder serves both registrations; OnDestroy checks one of them and clears the two
    // together.
    MatchRecording::Set(seams.recorder);
    ActionRecording::Set(seams.recorder);
}

// Restores seams and instances only. Factories and turn graph services are left as they are,
// shared by the matches in this engine. A match without a lesson sets the lesson to null, which
// also takes away the other match's.
void MatchContext::Activate() {
    InstallSeams();
    InGameEvents::instance = events;
    GameManager::instance = game;
    CardManager::instance = board;
    FactionManager::instance = factions;
    RoundEffectManager::instance = roundEffects;
    InterruptionMenu::instance = interruptionMenu;
    LocalTimerManager::instance = timers;
    RandomColorGenerator::instance = colors;
    MatchLesson::Set(lesson);
    kyx::TutorialManagerNew::instance = lesson;
}

void MatchContext::OnDestroy() {
    // Only what is still this match's: a later match may have installed its own meanwhile.
    if (MatchHub::Get() == seams.hub) MatchHub::Set(nullptr);
    // Get returns a reference here, so the seam is tested for null first and its address is
    // compared after that. The hub's Get gives a pointer and needs no such test.
    if (seams.match && &MatchHooks::Get() == seams.match) MatchHooks::Set(nullptr);
    if (seams.cards && &CardHooks::Get() == seams.cards) CardHooks::Set(nullptr);
    if (seams.turns && &TurnActionHooks::Get() == seams.turns) TurnActionHooks::Set(nullptr);
    if (seams.dispatcher && &MoveDispatcher::Hooks() == seams.dispatcher) MoveDispatcher::SetHooks(nullptr);
    if (seams.boardActions && &BoardActionHooks::Get() == seams.boardActions) BoardActionHooks::Set(nullptr);
    if (seams.factions && &FactionHooks::Get() == seams.factions) FactionHooks::Set(nullptr);
    if (seams.recorder && &ActionRecording::Get() == seams.recorder) {
        ActionRecording::Set(nullptr);
        MatchRecording::Set(nullptr);
    }
}
