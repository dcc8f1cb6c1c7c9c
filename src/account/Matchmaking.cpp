/*
 * Takes a player from the search for an opponent to the loaded match scene. JoinRoom opens the
 * waiting panel, a joined room starts its short countdown, and StartMatch then lets the host
 * shuffle and send the decks before the scene changes; a computer match skips the countdown.
 * Install routes the server's match events into OnEvent, whose handlers check the arguments before
 * they touch PlayerData, the state shared by both paths. The scene is activated only when both
 * players count as loaded, and EndStart can break off a start until the match's GameManager
 * exists.
 */
#include "src/account/Matchmaking.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/AnalyticsLog.h"
#include "src/account/LessonDecks.h"
#include "src/account/LinkArgs.h"
#include "src/account/MainMenuLoader.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/match/RandomBoard.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/scenes/SceneLoader.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

using Json = nlohmann::ordered_json;

// The same cards, in any order.
bool SameCards(std::vector<std::string> a, std::vector<std::string> b) {
    // The parameters are copies, so sorting leaves the callers' decks in their order. Duplicates
    // count: two of a card do not equal one.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}  // namespace

// ---------------------------------------------------------------- the waiting panel

std::string MatchmakingUI::ClockOf(int ticks) {
    // Fifty ticks make a second and 3000 a minute. For 4550 ticks the minutes are 1 and the
    // seconds 91 - 60 = 31, which gives "01:31". At 29999 the clock reads "09:59", and from 30000
    // on the minutes need no leading zero.
    int minutes = ticks / 3000;
    int seconds = ticks / 50 - minutes * 60;
    std::string m = (ticks <= 29999 ? "0" : "") + std::to_string(minutes);
    std::string s = (seconds <= 9 ? "0" : "") + std::to_string(seconds);
    return m + ":" + s;
}

void MatchmakingUI::MatchFound() {
    // Fifty fixed steps, one second by the count that ClockOf uses. From here on matchReady also
    // makes the cancel button do nothing.
    timerWhenReady = 50;
    lookingForRoom = false;
    matchReady = true;
    panelText = Localized("loc_txt_matchmaking_start") + "...";
    clockText.clear();
    if (NetworkManager::instance) NetworkManager::instance->isInMatchmaking = false;
}

void MatchmakingUI::FixedUpdate() {
    if (lookingForRoom) {
        ++timerTicks;
        clockText = Localized("loc_txt_matchmaking_time") + ": " + ClockOf(timerTicks);
    }
    // The test for more than zero comes before the decrement, so a timer already at 0 cannot fire.
    // Starting at 50, the fiftieth step reaches 0 and starts the match once.
    if (matchReady && timerWhenReady > 0 && --timerWhenReady == 0) {
        matchReady = false;
        if (Matchmaking::instance) Matchmaking::instance->StartMatch();
    }
}

// Creates the object or its component where missing, so callers get a panel in every case.
// PanelInScene is the lookup that creates nothing.
MatchmakingUI& MatchmakingUI::InScene() {
    GameObject* object = GameObject::Find("Matchmaking UI");
    if (!object) object = GameObject::Create("Matchmaking UI");
    auto* ui = object->GetComponent<MatchmakingUI>();
    return ui ? *ui : *object->AddComponent<MatchmakingUI>();
}

// ---------------------------------------------------------------- the match start

Matchmaking& Matchmaking::Install(NetworkManager& link) {
    // A repeated call reuses the component on the link's object.
    auto* mm = link.gameObject().GetComponent<Matchmaking>();
    if (!mm) mm = link.gameObject().AddComponent<Matchmaking>();
    mm->link_ = &link;
    link.hooks.loadMainMenu = [&link] { MainMenuLoader::Start(link); };
    // Copied before the hook is replaced, so events that are not listed below still reach the
    // handler installed earlier. After a second Install the newest handler takes the listed events
    // and returns, so they are not handled twice.
    auto earlier = link.hooks.laterEvent;
    link.hooks.laterEvent = [mm, earlier](const std::string& event, const Json& args) {
        // These names have to match the branches of OnEvent: one missing here goes to the earlier
        // handler, and one missing there is dropped without a word.
        static const char* const mine[] = {"joined room",
                                           "other joined room",
                                           "joined ai room",
                                           "received cards",
                                           "Opponent has loaded",
                                           "Opponent is ready",
                                           "Already selected starting player",
                                           "random board generated",
                                           "matchmaking canceled"};
        for (const char* e : mine)
            if (event == e) return mm->OnEvent(event, args);
        if (earlier)
            earlier(event, args);
        else
            Debug::Log("Event \"" + event + "\" for a later feature");
    };
    return *mm;
}

void Matchmaking::Awake() {
    instance = this;
#if defined(KYX_DEVELOPMENT_BUILD)
    if (fixedSeed != 0) random.Reseed(fixedSeed);
#endif
    // Logged after any reseeding, so the line shows the seed that the shuffles really use.
    Debug::Log("Matchmaking random seed " + std::to_string(random.seed()));
}

void Matchmaking::OnDestroy() {
    // If another instance has taken over in the meantime, its pointer is left alone.
    if (instance == this) instance = nullptr;
}

const std::vector<std::string>& Matchmaking::MachineDeck() {
    // Built once and handed out by const reference. StartAIMatch copies it before shuffling, so
    // this order stays as written.
    static const std::vector<std::string> deck = {"02-3-004", "02-3-005", "02-2-005", "02-2-006", "02-2-008",
                                                  "02-2-009", "02-2-012", "02-4-001", "02-4-007", "02-4-009",
                                                  "02-4-019", "02-4-022", "02-1-002", "02-1-003", "02-1-004",
                                                  "02-1-005", "02-1-006", "02-1-010", "02-1-011", "02-1-017"};
    return deck;
}

void Matchmaking::Emit(const std::string& event, const Json& args) {
    // Nothing is queued: without a connection the event is logged and lost.
    if (link_ && link_->manager)
        link_->manager->Emit(event, args);
    else
        Debug::LogError("No connection for \"" + event + "\"");
}

// Sends one object with the friends' names and the status. Without player data the list of friends
// is empty, but the status still goes out.
void Matchmaking::EmitPlayerStatus(const char* status) {
    Json friends = Json::array();
    if (PlayerData* hub = PlayerData::instance)
        for (const Friend& f : hub->friendList) friends.push_back(f.username);
    Json data = Json::object();
    data["friends"] = std::move(friends);
    data["status"] = status;
    Emit("set player status", Json::array({data}));
}

void Matchmaking::JoinRoom(const std::vector<std::string>& cards, const std::string& roomType) {
    if (!link_ || cards.empty()) {
        Debug::LogError("JoinRoom: no link or a deck without cards");
        return;
    }
    // Lesson, test and computer-only cards stall or split a match between two people; a lesson
    // plays them against the computer alone.
    PlayerData* hub = PlayerData::instance;
    // Needs both the room type "ai" and a match type and number that LessonDecks accepts.
    // StartLesson therefore sets the last two before it calls JoinRoom.
    const bool lesson =
        hub && roomType == "ai" && LessonDecks::Playing(hub->currentMatch.type, hub->tutorialNumber);
    if (hub && !lesson) {
        // An empty answer means that the deck holds no such card; otherwise it is the id of the
        // first one, for the log.
        std::string refused = hub->FirstCardNotForPlayers(cards);
        if (!refused.empty()) {
            Debug::LogError("JoinRoom: deck refused, it holds " + refused +
                            ", which only the computer or a lesson plays");
            return;
        }
    }
    link_->JoinRoom(cards, roomType);
    MatchmakingUI& ui = MatchmakingUI::InScene();
    // The object's first child is the visible part of the panel. EndStart and
    // OnMatchMakingCanceled hide the same child.
    if (!ui.gameObject().children().empty()) ui.gameObject().children().front()->SetActive(true);
    // The panel may be left over from an earlier search: the clock begins again at zero, and a
    // countdown that was still pending must not start this match.
    ui.timerTicks = 0;
    ui.matchReady = false;
    ui.SetLookingForRoom(true);
    link_->isInMatchmaking = true;
}

bool Matchmaking::StartLesson(int lesson) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return false;
    // Checked before anything is written, so an unknown lesson leaves the player data unchanged.
    if (!LessonDecks::Playing(TypeOfMatch::AI, lesson)) {
        Debug::LogError("StartLesson: there is no lesson " + std::to_string(lesson));
        return false;
    }
    hub->tutorialNumber = lesson;
    hub->currentMatch.type = TypeOfMatch::AI;
    const FactionDeckOverride* deck = hub->GetFactionDeckOverride(1);
    std::vector<std::string> cards;
    // Blank entries in the override are skipped. If no card remains, or there is no override, the
    // player's own deck is used.
    if (deck)
        for (const std::string& id : deck->factionDeck)
            if (!id.empty()) cards.push_back(id);
    JoinRoom(cards.empty() ? hub->localPlayer.cards : cards, "ai");
    // Tells that the lesson exists and the join was attempted; JoinRoom logs its own refusals.
    return true;
}

void Matchmaking::CancelMatchMakingButton() {
    MatchmakingUI& ui = MatchmakingUI::InScene();
    Debug::Log(std::string("Match Ready: ") + (ui.matchReady ? "True" : "False"));
    // Once a match is found the countdown can no longer be cancelled here. Otherwise the link asks
    // for the cancellation, and the panel closes when "matchmaking canceled" arrives.
    if (ui.matchReady || !link_) return;
    link_->CancelMatchMaking();
}

MatchmakingUI* Matchmaking::PanelInScene() {
    GameObject* object = GameObject::Find("Matchmaking UI");
    return object ? object->GetComponent<MatchmakingUI>() : nullptr;
}

// A start has three possible signs: the panel's countdown, the app's scene loader on its way to
// the match, or this class's own scene change. An existing GameManager means the match itself has
// begun.
bool Matchmaking::StartUnderWay() const {
    if (GameManager::instance) return false;
    MatchmakingUI* ui = PanelInScene();
    SceneLoader* loader = SceneLoader::instance;
    bool loadingMatch = loader && loader->loadingMatch && loader->scene == "OnlineMatch";
    return changingScene_ || loadingMatch || (ui && ui->matchReady);
}

void Matchmaking::EndStart(std::string_view dialogKey) {
    if (!StartUnderWay()) return;
    Debug::Log("The match start ends without a match");
    if (MatchmakingUI* ui = PanelInScene()) {
        // Both values are cleared so that the next fixed step cannot call StartMatch after the
        // start has ended.
        ui->matchReady = false;
        ui->timerWhenReady = 0;
        if (!ui->gameObject().children().empty()) ui->gameObject().children().front()->SetActive(false);
    }
    // The scene change stops; its held background load is never activated.
    if (SceneLoader* loader = SceneLoader::instance) loader->CancelLoad();
    // Stops LoadMatchScene wherever it is waiting. It then no longer reaches its own last lines,
    // so the flag is reset and the loading screen closed here.
    StopAllSequences();
    changingScene_ = false;
    if (link_) link_->isInMatchmaking = false;
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
    // The alert's callback captures this local copy of the pointer and so does not depend on this
    // component.
    NetworkManager* link = link_;
    KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized(dialogKey), [link] {
        if (link) link->OtherPlayerDisconnect();
    });
}

void Matchmaking::OnMatchMakingCanceled() {
    Debug::Log("Queue Canceled");
    if (GameObject* object = GameObject::Find("Matchmaking UI")) {
        if (auto* ui = object->GetComponent<MatchmakingUI>()) {
            ui->timerTicks = 0;
            ui->SetLookingForRoom(true);
        }
        if (link_) link_->isInMatchmaking = false;
        if (!object->children().empty()) object->children().front()->SetActive(false);
        Debug::Log("Salio de queue canceled");
    }
}

void Matchmaking::ShuffleDeck(std::vector<std::string>& cards) {
    // With fewer than two cards there is nothing to swap.
    if (cards.size() < 2) return;
    const int n = static_cast<int>(cards.size());
    // Each pass swaps position j with one from j to the end, so cards change places but none is
    // lost or added. That is what lets the receiver compare a shuffled deck with its own through
    // SameCards.
    for (int pass = 0; pass < 100; ++pass)
        for (int j = 0; j < n; ++j)
            std::swap(cards[static_cast<size_t>(j)], cards[static_cast<size_t>(random.Range(j, n))]);
}

std::vector<std::string> Matchmaking::BuildCommunityDeck(PlayerData& hub) {
    std::vector<std::string> deck;
    if (const CommunityDeckOverride* override = hub.GetCommunityDeckOverride())
        for (const CommunityCardValues& card : override->communityDeck) deck.push_back(card.cardID);
    // Each copy gets its number behind the id, so a card "07" with two copies becomes "070" and
    // "071".
    for (const CommunityCardValues& card : hub.communityCards)
        for (int copy = 0; copy < card.numberOfCopies; ++copy)
            deck.push_back(card.cardID + std::to_string(copy));
    return deck;
}

void Matchmaking::StartMatch() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    AnalyticsLog::Record("StartedPVPMatch", {{"secondsSinceStart", Engine::CurrentRealtime()}});
    EmitPlayerStatus("InMatch");
    // Only the host shuffles and sends. The guest gets its order from "received cards", so both
    // sides play the same one.
    if (hub->isHost) {
        hub->communityDeck = BuildCommunityDeck(*hub);
        ShuffleDeck(hub->localPlayer.cards);
        ShuffleDeck(hub->oponentPlayer.cards);
        // An overridden community deck keeps its given order.
        if (!hub->GetCommunityDeckOverride()) ShuffleDeck(hub->communityDeck);
        // The lists are named from the host's point of view: localCards is the host's deck, which
        // the receiver has to store as its opponent's.
        Json cards = Json::object();
        cards["localCards"] = JoinList(hub->localPlayer.cards, '/');
        cards["opponentCards"] = JoinList(hub->oponentPlayer.cards, '/');
        cards["community"] = JoinList(hub->communityDeck, '/');
        Emit("send cards", Json::array({cards}));
    }
    hub->currentMatch.currentFaction = hub->selectedDeck.factions;
    ChangeToMatchScene();
    if (link_) link_->isInMatchmaking = false;
}

void Matchmaking::StartAIMatch() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    // Without a deck (the player's decks never loaded) no match can start: say so instead of a
    // match scene that waits for ever. The room never starts, so the server has nothing to record.
    if (hub->localPlayer.cards.empty() && !hub->GetFactionDeckOverride(1)) {
        Debug::LogError("A computer match without the player's faction deck cannot start");
        if (link_) link_->isInMatchmaking = false;
        KyxAlertManager::CreateErrorAlert(Localized("loc_txt_match_setuprefused"));
        return;
    }
    AnalyticsLog::Record("StartedAIMatch", {{"secondsSinceStart", Engine::CurrentRealtime()}});
    // There is no second client, so this one takes the host's part.
    hub->isHost = true;
    EmitPlayerStatus("InMatch");
    hub->communityDeck = BuildCommunityDeck(*hub);
    KyxPlayer machine;
    machine.playerName = "Machine";
    machine.faction = "razorcorp";
    // The machine counts as loaded and ready from the start, so BothPlayersLoaded waits for the
    // local player alone.
    machine.hasLoaded = machine.isReady = machine.isAI = true;
    hub->oponentPlayer = std::move(machine);

    // Override 1 is the player's deck and override 2 the machine's. An overridden deck keeps its
    // order; the others are shuffled below.
    const FactionDeckOverride* playerOverride = hub->GetFactionDeckOverride(1);
    const FactionDeckOverride* machineOverride = hub->GetFactionDeckOverride(2);
    if (playerOverride) hub->localPlayer.cards = playerOverride->factionDeck;
    hub->oponentPlayer.cards = machineOverride ? machineOverride->factionDeck : MachineDeck();
    if (!playerOverride) ShuffleDeck(hub->localPlayer.cards);
    if (!machineOverride) ShuffleDeck(hub->oponentPlayer.cards);
    if (!hub->GetCommunityDeckOverride()) ShuffleDeck(hub->communityDeck);

    if (playerOverride) {
        // Holds one id at most, the first that is not blank: from {"", "02-3-004"} it becomes
        // {"02-3-004"}.
        std::vector<std::string> first;
        for (const std::string& id : playerOverride->factionDeck)
            if (!id.empty()) {
                first.push_back(id);
                break;
            }
        hub->currentMatch.currentFaction = FactionOfFirstCard(first);
    } else {
        hub->currentMatch.currentFaction = hub->selectedDeck.factions;
    }
    hub->localPlayer.room = hub->localPlayer.playerName + "machine";
    ChangeToMatchScene();
    if (link_) link_->isInMatchmaking = false;
}

void Matchmaking::PlayerHasLoaded() {
    Emit("send hasLoaded", Json::array());
}

void Matchmaking::PlayerIsReady(const std::string& cardPositions) {
    Debug::Log("Send Ready!");
    Emit("send ready", Json::array({cardPositions}));
}

void Matchmaking::MarkLocalPlayerLoaded() {
    // The local flag is set in either case. Only the message to the server is left out for a match
    // on record.
    if (PlayerData* hub = PlayerData::instance) hub->localPlayer.hasLoaded = true;
    if (!PlayerData::OnRecordMatch()) PlayerHasLoaded();
}

bool Matchmaking::BothPlayersLoaded() {
    PlayerData* hub = PlayerData::instance;
    // Without player data this is false, so a waiting sequence goes on waiting. The opponent's
    // flag comes from "Opponent has loaded" or from StartAIMatch.
    return hub && hub->localPlayer.hasLoaded && hub->oponentPlayer.hasLoaded;
}

void Matchmaking::ChangeToMatchScene() {
    // The app's scene loader takes the match in behind its loading screen.
    if (SceneLoader* loader = SceneLoader::instance) {
        loader->scene = "OnlineMatch";
        // The hooks are set before ChangeScene so that the loader has them from its first step.
        // They play the part that LoadMatchScene plays when there is no loader.
        loader->hooks.markLocalPlayerLoaded = [this] { MarkLocalPlayerLoaded(); };
        loader->hooks.bothPlayersLoaded = &Matchmaking::BothPlayersLoaded;
        loader->ChangeScene();
        return;
    }
    // A change already under way wins; a second one is ignored.
    if (changingScene_) return;
    changingScene_ = true;
    StartSequence(LoadMatchScene());
}

Sequence Matchmaking::LoadMatchScene() {
    Engine* engine = Engine::Current();
    PlayerData* hub = PlayerData::instance;
    if (!engine || !hub) {
        changingScene_ = false;
        co_return;
    }
    if (LoadingUI::instance) LoadingUI::instance->OpenLoadingUI("");
    engine->LoadScene("EmptyScene");
    co_await NextFrame();
    auto load = engine->LoadSceneAsync("OnlineMatch");
    // Activation is held back so that neither player enters the match before the other has loaded.
    // The loop below therefore waits for a progress of 0.9 and not for isDone.
    load->allowSceneActivation = false;
    while (load->progress < 0.9f) co_await NextFrame();
    // Reported only now, with the scene loaded up to its activation, because the opponent's client
    // may be waiting for this message.
    MarkLocalPlayerLoaded();
    while (!BothPlayersLoaded()) co_await NextFrame();
    load->allowSceneActivation = true;
    while (!load->isDone) co_await NextFrame();
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
    changingScene_ = false;
}

// ---------------------------------------------------------------- events

bool Matchmaking::ParsePositions(const std::string& text, int out[3]) {
    // Reads exactly three numbers: "0-3-7" gives 0, 3 and 7. On false, out may already hold the
    // fields read before the bad one.
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last field runs to the end of the text, so "1-2-3-4" leaves "3-4" for it and fails
        // the test for unread characters. An empty field, as in "0--7", fails at once.
        size_t end = i < 2 ? text.find('-', start) : text.size();
        if (end == std::string::npos || end == start) return false;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, out[i]);
        // The sign test matters for the last field, where "1-2--3" would otherwise read as -3. An
        // upper limit is left to redrawOpponentDeck.
        if (ec != std::errc() || ptr != text.data() + end || out[i] < 0) return false;
        start = end + 1;
    }
    return true;
}

void Matchmaking::OnEvent(const std::string& event, const Json& args) {
    PlayerData* hub = PlayerData::instance;
    if (event == "joined room" || event == "other joined room") {
        // Either player's arrival starts the same countdown, and StartMatch later tells host from
        // guest.
        MatchmakingUI::InScene().MatchFound();
    } else if (event == "joined ai room") {
        StartAIMatch();
    } else if (event == "received cards") {
        OnReceivedCards(args);
    } else if (event == "Opponent has loaded") {
        if (hub) hub->oponentPlayer.hasLoaded = true;
    } else if (event == "Opponent is ready") {
        OnOpponentIsReady(args);
    } else if (event == "Already selected starting player") {
        OnAlreadySelectedStartingPlayer(args);
    } else if (event == "random board generated") {
        OnGeneratedRandomBoard(args);
    } else if (event == "matchmaking canceled") {
        OnMatchMakingCanceled();
    }
}

void Matchmaking::OnReceivedCards(const Json& args) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    // Points into args without copying; null stands for any other shape of message.
    const Json* cards = args.is_array() && !args.empty() && args[0].is_object() ? &args[0] : nullptr;
    auto text = [&](const char* key) -> const std::string* {
        auto it = cards->find(key);
        return it != cards->end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    const std::string *local = nullptr, *opponent = nullptr, *community = nullptr;
    // The lambda reads through cards, so it may be called only when that is not null.
    if (cards) local = text("localCards"), opponent = text("opponentCards"), community = text("community");
    if (!local || !opponent || !community) {
        Debug::LogError("\"received cards\" without its three lists; dropped");
        return;
    }
    // The sender's opponent is this client, so opponentCards is this client's own deck.
    std::vector<std::string> own = SplitList(*opponent, '/');
    std::vector<std::string> communityDeck = SplitList(*community, '/');
    // The host only shuffles: anything but this client's own deck and the catalogue's community
    // deck is not this match's.
    if (!SameCards(own, hub->localPlayer.cards) || !SameCards(communityDeck, BuildCommunityDeck(*hub))) {
        Debug::LogError("\"received cards\" with decks that are not this match's; the start ends");
        // The surrender goes out before EndStart takes the start apart. If no start is under way,
        // the message is only logged and dropped.
        if (StartUnderWay()) {
            Emit("surrender", Json::array());
            EndStart("loc_txt_serverconnection_error");
        }
        return;
    }
    // The lists are stored only after both checks, so a refused message leaves the decks as they
    // were. What is taken over is the host's order.
    hub->communityDeck = std::move(communityDeck);
    hub->localPlayer.cards = std::move(own);
    hub->oponentPlayer.cards = SplitList(*local, '/');
}

void Matchmaking::OnOpponentIsReady(const Json& args) {
    PlayerData* hub = PlayerData::instance;
    const Json* arg = args.is_array() && !args.empty() && args[0].is_string() ? &args[0] : nullptr;
    if (!hub || !arg) {
        Debug::LogError("\"Opponent is ready\" without the redraw positions; dropped");
        return;
    }
    const std::string& positions = arg->get_ref<const std::string&>();
    int p[3];
    if (!ParsePositions(positions, p)) {
        Debug::LogError("\"Opponent is ready\" with bad positions: " + positions);
        return;
    }
    Debug::Log(positions + " " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
               std::to_string(p[2]));
    // The opponent's faction deck lives with the faction manager of the match.
    if (redrawOpponentDeck && !redrawOpponentDeck(positions)) {
        Debug::LogError("\"Opponent is ready\": positions outside the opponent's deck: " + positions);
        return;
    }
    hub->oponentPlayer.isReady = true;
    Debug::Log("Oponent is ready... ");
    if (hub->isHost) {
        Debug::Log("... and it's host...");
        if (startColorSync) startColorSync();
    }
}

void Matchmaking::OnGeneratedRandomBoard(const Json& args) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || hub->isHost) return;  // the host chose its own
    const Json* arg = args.is_array() && !args.empty() && args[0].is_number_integer() ? &args[0] : nullptr;
    // The range is tested on the 64-bit value, before the cast to int could cut it down.
    if (!arg || !arg->is_number_integer() || arg->get<int64_t>() < 0 || arg->get<int64_t>() > 1000) {
        Debug::LogError("\"random board generated\" without an arena index; the guest chooses its own");
        return;
    }
    const int index = static_cast<int>(arg->get<int64_t>());
    // The message can come before the board exists; the index is then kept in announcedArena.
    if (RandomBoard::instance)
        RandomBoard::instance->InstantiateArena(index);
    else
        announcedArena = index;
}

void Matchmaking::OnAlreadySelectedStartingPlayer(const Json& args) {
    PlayerData* hub = PlayerData::instance;
    const Json* arg = args.is_array() && !args.empty() && args[0].is_string() ? &args[0] : nullptr;
    if (!hub || !arg) {
        Debug::LogError("\"Already selected starting player\" without its text; dropped");
        return;
    }
    std::vector<std::string> fields = SplitList(arg->get<std::string>(), '/');
    if (fields.size() < 2) {
        Debug::LogError("\"Already selected starting player\" with fewer than two fields; dropped");
        return;
    }
    if (GameManager::instance)
        GameManager::instance->inverseTurnOrder = fields[1] != hub->localPlayer.playerName;
    // Cleared even when no GameManager exists yet, since the answer itself has arrived.
    hub->isWaitingForPlayer = false;
}

}  // namespace kyx
