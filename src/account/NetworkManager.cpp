/*
 * Keeps the client's connection to the game server and turns the server's events into changes of
 * the shared PlayerData hub, scene loads and dialogs. A connection is built once from serverIP,
 * then ConnectToServer opens it, attaches the event table and sends "play"; the answer leads to
 * the main menu. From there JoinRoom asks for a room, RoomComplete stores the opponent, and moves
 * travel through SendAction and OnOpponentSentAction until "End Game" books the gains. Events
 * without a handler in the table go to hooks.laterEvent, where other features pick them up.
 * CleanUser clears the state of one match, LogOut that of the whole account, and Disconnect leaves
 * the match but logs in again.
 */
#include "src/account/NetworkManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "src/account/DataBaseManager.h"
#include "src/account/EndGameRecords.h"
#include "src/account/LinkArgs.h"
#include "src/account/LevelingSystem.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

constexpr const char* kErrorTitle = "loc_tit_store_error";
// The host's end panel waits this long at most for the record's upload.
constexpr double kRecordSaveWaitSeconds = 15;

// Takes a localization key, not shown text. The callback runs on the dialog's confirmation;
// callers that must leave the scene pass Disconnect here, so the player sees the reason before the
// scene changes.
void Alert(std::string_view key, KyxCallback callback = {}) {
    KyxAlertManager::CreateAlert(Localized(kErrorTitle), Localized(key), std::move(callback));
}

// The login screen's dialogs bring it back to its login panel once confirmed.
void LoginAlert(std::string_view key) {
    if (DataBaseManager::instance)
        DataBaseManager::instance->ShowAlert(Localized(kErrorTitle), Localized(key));
    else
        Alert(key);
}

// Empty when no engine runs, so a test against "Login" then counts as being outside the login
// screen.
std::string ActiveScene() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeSceneName() : std::string();
}

void LoadScene(const std::string& name) {
    if (Engine* engine = Engine::Current()) engine->LoadScene(name);
}

// The text that "resync" sends as matchType. A value outside the enumeration falls through the
// switch and is reported as "casual".
std::string MatchTypeName(TypeOfMatch type) {
    switch (type) {
        case TypeOfMatch::casual:
            return "casual";
        case TypeOfMatch::ranked:
            return "ranked";
        case TypeOfMatch::friendMatch:
            return "friendMatch";
        case TypeOfMatch::AI:
            return "AI";
        case TypeOfMatch::record:
            return "record";
    }
    return "casual";
}

}  // namespace

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

// Read afresh at each use instead of being kept, and it may be null; callers test it before
// touching the account.
PlayerData* NetworkManager::Hub() {
    return PlayerData::instance;
}

// ---- Life

void NetworkManager::Awake() {
    // A second copy stops here. Otherwise it would point the hub's actionSender at itself and take
    // the moves away from the registered instance.
    if (!SingletonAwake()) return;
    ConnectHub();
    if (!AssetBundleManager::instance) {
        Engine* engine = Engine::Current();
        if (engine && engine->HasScene("AssetBundlesLoadScene")) engine->LoadScene("AssetBundlesLoadScene");
    }
}

void NetworkManager::OnEnable() {
    // Enabling the object again must not replace a connection already in use, so the build happens
    // on the first enable of the registered instance. With an empty serverIP that first enable is
    // spent too, and BuildConnection has to be called separately.
    if (instance != this || builtOnce_) return;
    builtOnce_ = true;
    if (!serverIP.empty()) BuildConnection();
}

void NetworkManager::OnDestroy() {
    // A duplicate that is destroyed must leave the hub alone: the actionSender there belongs to
    // the surviving instance.
    if (instance != this) return;
    if (manager) manager->Close();
    // The sender holds a bare pointer to this object, so it has to be cleared before the object
    // goes.
    if (PlayerData* hub = Hub()) hub->actionSender = nullptr;
}

void NetworkManager::ConnectHub() {
    // Run again by ConnectToServer, because the hub may not have existed yet at Awake. Setting the
    // sender twice does no harm: it is replaced, not added.
    if (PlayerData* hub = Hub()) hub->actionSender = [this](const std::string& wire) { SendAction(wire); };
}

// ---- Connection

void NetworkManager::BuildConnection() {
    // The old socket is closed before its pointer is overwritten, so two connections do not run
    // side by side.
    if (manager) manager->Close();
    // A factory set beforehand is kept, which lets a caller supply another kind of socket; the
    // Socket.IO one is the fallback.
    if (!socketFactory) {
        socketFactory = [](const std::string& url) {
            ServerSocketOptions options;  // no automatic connection, reconnection on, 2 attempts
            return MakeSocketIOServerSocket(url, options);
        };
    }
    manager = socketFactory(serverIP);
    // A new socket carries no handlers yet, so the next RegisterHandlers must not return early.
    handlersRegistered_ = false;
}

// The one list of incoming events. A row with nullptr is still registered with the socket, but its
// event goes to LaterEvent under its own name. An event without a row here gets no handler at all,
// so a new server event needs a row even when another feature treats it.
const EventTable<NetworkManager>& NetworkManager::Table() {
    static const EventTable<NetworkManager> table = {
        {"play", &NetworkManager::OnPlay},
        {"get client", &NetworkManager::OnGetClient},
        {"account is connected", &NetworkManager::OnAccountIsConnected},
        {"reconnect", &NetworkManager::OnReconnect},
        {"reconnecting", &NetworkManager::OnReconnecting},
        {"reconnect_attempt", &NetworkManager::OnReconnectAttempt},
        {"try reconnect", &NetworkManager::OnTryReconnect},
        {"connect", &NetworkManager::OnConnect},
        {"disconnect", &NetworkManager::OnDisconnect},
        {"real disconnect", &NetworkManager::OnRealDisconnect},
        {"joined ai room", &NetworkManager::OnJoinAIRoom},
        {"joined room", &NetworkManager::OnJoinRoom},
        {"other joined room", &NetworkManager::OnOtherJoinedRoom},
        {"received cards", nullptr},
        {"Opponent has loaded", nullptr},
        {"other player disconnected", &NetworkManager::OnOtherPlayerDisconnect},
        {"Opponent is ready", nullptr},
        {"Already selected starting player", nullptr},
        {"Opponent sent action", &NetworkManager::OnOpponentSentAction},
        {"Surrender", &NetworkManager::OnSurrender},
        {"End Game", &NetworkManager::OnEndGame},
        {"Level Rewards", &NetworkManager::OnLevelReward},
        {"buy accepted", nullptr},
        {"friend challenge request", nullptr},
        {"friend cant receive challenges", nullptr},
        {"friend challenge accepted", nullptr},
        {"set friend ready", nullptr},
        {"start friend match", nullptr},
        {"decline friend challenge", nullptr},
        {"cancel friend challenge", nullptr},
        {"timeOut", nullptr},
        {"timeStart", nullptr},
        {"timeBankOut", nullptr},
        {"remainingTime", nullptr},
        {"remainingBankTime", nullptr},
        {"get all friends status", nullptr},
        {"get activity meter", nullptr},
        {"set other player status", nullptr},
        {"set other player avatar", nullptr},
        {"new friendship", nullptr},
        {"other player deleted you", nullptr},
        {"other player added you", nullptr},
        {"receive chat message", nullptr},
        {"matchmaking canceled", nullptr},
        {"receive syndicate message", nullptr},
        {"random board generated", nullptr},
        {"syndicate changed", nullptr},
        // The socket library's give-up after its own reconnection attempts.
        {"reconnect_failed", &NetworkManager::OnReconnectFailed},
    };
    return table;
}

const std::vector<std::string>& NetworkManager::IncomingEvents() {
    // Derived from the table once, in table order, so the names cannot drift from what
    // RegisterHandlers attaches.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& r : Table()) out.emplace_back(r.event);
        return out;
    }();
    return names;
}

void NetworkManager::RegisterHandlers() {
    // The socket keeps its handlers across reconnections; registering twice would double every event.
    if (handlersRegistered_) return;
    handlersRegistered_ = true;
    bool errorRegistered = false;
    for (const EventEntry<NetworkManager>& r : Table()) {
        // The error handler is attached just before the "reconnect" row, and once. It depends on
        // that row: take "reconnect" out of the table and socket errors would reach nobody.
        if (!errorRegistered && std::string_view(r.event) == "reconnect") {
            manager->OnError([this](const SocketIOError& e) { OnError(e); });
            errorRegistered = true;
        }
        std::string event = r.event;
        auto handler = r.handler;
        // Name and member pointer are captured by value, so the handler does not depend on the
        // loop's variables. A null pointer selects the route to LaterEvent.
        manager->On(event, [this, event, handler](const Json& args) {
            if (handler)
                (this->*handler)(args);
            else
                LaterEvent(event, args);
        });
    }
}

// Needs BuildConnection to have run. The order is hub, socket, handlers, then the "play" request
// with the player's data; TimeOut starts last and watches whether the login gets its data in time.
void NetworkManager::ConnectToServer() {
    if (!manager) {
        Debug::LogError("ConnectToServer: no connection has been built");
        return;
    }
    ConnectHub();
    manager->Open();
    RegisterHandlers();
    SendPlayerDataToServer();
    if (PlayerData* hub = Hub()) hub->roundSelected = 8;
    StartSequence(TimeOut());
}

// The array holds the event's arguments: Json::array({data}) sends one object, Json::array() sends
// the bare event. Without a connection the message is logged and dropped, not queued.
void NetworkManager::Emit(const std::string& event, const Json& args) {
    if (!manager) {
        Debug::LogError("No connection for \"" + event + "\"");
        return;
    }
    manager->Emit(event, args);
}

// The avatar travels as text while mmr, level and experience travel as numbers; JoinRoom and
// OnReconnect use the same form.
void NetworkManager::SendPlayerDataToServer() {
    PlayerData* hub = Hub();
    if (!hub) return;
    const KyxPlayer& p = hub->localPlayer;
    Json data = Json::object();
    data["name"] = p.playerName;
    data["avatar"] = std::to_string(p.playerAvatar);
    data["mmr"] = p.mmr;
    data["level"] = p.level;
    data["experience"] = p.experience;
    Emit("play", Json::array({data}));
}

// Leaves the server after a lost connection, yet keeps the account: unlike LogOut it neither
// removes the stored password nor resets decks and statistics, since LogInAgain follows at the
// end.
void NetworkManager::Disconnect() {
    // Without this the next connection would start with the old count and could pass the limit in
    // OnReconnectAttempt at its first attempt.
    reconnect_attempt = 0;
    isConnected = false;
    CleanUser();
    if (manager) manager->Close();
    if (hooks.closeFriendPanels) hooks.closeFriendPanels();
    LoadScene("Login");
    if (PlayerData* hub = Hub()) {
        hub->hasCompletedAdvancedTutorial = false;
        hub->hasCompletedBasicTutorial = false;
        hub->goBackToMenuAfterTutorial = false;
        hub->localPlayer.currentSyndicate = SyndicateInfo{};
        // The account was not left on purpose: it logs in again once the server answers.
        hub->LogInAgain();
    }
}

// Drops the lines that name the socket library, in any letter case, and ends each kept line with a
// newline. For example "Timeout\r\nat SocketIO.Open\nretry" becomes "Timeout\nretry\n". Used for
// the detail text of the error dialog.
std::string NetworkManager::CleanErrorString(const std::string& text) {
    std::string out;
    size_t start = 0;
    // The test includes start equal to the size, so that a text ending in a newline still gets its
    // last, empty piece and leaves through the break below. substr allows that position.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string lower;
        // The cast to unsigned char is needed: tolower is undefined for the negative values that
        // bytes above 127 have where char is signed.
        for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool namesLibrary =
            lower.find("socketio") != std::string::npos || lower.find("socket.io") != std::string::npos;
        // An empty line inside the text is kept, but the empty piece after the last newline is
        // not: "a\n" stays "a\n" instead of growing to "a\n\n".
        if (!namesLibrary && !(line.empty() && end == std::string::npos)) out += line + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// ---- Connection events

void NetworkManager::OnPlay(const Json& args) {
    // The version is the second argument and is compared as exact text. An answer with fewer than
    // two arguments has none to compare and goes straight to the main menu.
    if (args.is_array() && args.size() > 1) {
        auto version = TextOf(args[1]);
        if (!version) {
            Debug::LogError("\"play\" answer without a readable version; ignored");
            return;
        }
        Debug::Log(*version);
        // On a different version the menu stays closed and the login screen shows the update
        // notice; the connection itself is left open.
        if (*version != localVersion) {
            LoginAlert("loc_txt_serverconnection_update");
            return;
        }
    }
    LoadMainMenu();
}

void NetworkManager::LoadMainMenu() {
    Debug::Log("LoadMainMenu");
    if (hooks.loadMainMenu) hooks.loadMainMenu();
}

// The login's deadline, started by ConnectToServer. After 30 seconds it acts only if some of the
// four loads is still open and the login scene is still showing; otherwise it ends without effect.
Sequence NetworkManager::TimeOut() {
    co_await WaitForSeconds(30);
    PlayerData* hub = Hub();
    // The statistics and decks count too: without them the main menu never opens either.
    if (!hub || (hub->hasLoadedFriendList && hub->hasLoadedFriendRequests && hub->hasLoadedStats &&
                 hub->hasLoadedDecks))
        co_return;
    if (ActiveScene() != "Login") co_return;
    EndLoginWith(Localized("loc_txt_serverconnection_timeout"));
}

// Expects text that is already localized, unlike LoginAlert, which takes a key. The dialog is
// raised first, then the loading screen closes and the whole session is dropped through LogOut.
void NetworkManager::EndLoginWith(const std::string& shownText) {
    if (DataBaseManager::instance)
        DataBaseManager::instance->ShowAlert(Localized(kErrorTitle), shownText);
    else
        KyxAlertManager::CreateAlert(Localized(kErrorTitle), shownText);
    if (hooks.closeLoadingScreen) hooks.closeLoadingScreen();
    if (PlayerData* hub = Hub()) hub->hasLoadedFriendList = hub->hasLoadedFriendRequests = false;
    LogOut();
}

void NetworkManager::OnGetClient(const Json& args) {
    Debug::Log("OnGetClient");
    Debug::Log("Nombre: " + ArgText(args, 0).value_or(""));
}

// The account is in use elsewhere. Stopping the sequences also ends the pending TimeOut, which
// would otherwise put a second dialog over this one after its 30 seconds.
void NetworkManager::OnAccountIsConnected(const Json&) {
    LoginAlert("loc_txt_login_error_accountonline");
    StopAllSequences();
    if (manager) manager->Close();
    if (hooks.closeLoadingScreen) hooks.closeLoadingScreen();
}

void NetworkManager::OnError(const SocketIOError& error) {
    // errorLoading holds repeated errors on the login screen to one dialog; the log still gets an
    // entry for each.
    if (ActiveScene() == "Login" && !errorLoading) {
        errorLoading = true;
        LoginAlert("loc_txt_serverconnection_error");
    }
    switch (error.kind) {
        case SocketIOErrorKind::Internal:
            Debug::LogError("Internal error!");
            break;
        case SocketIOErrorKind::User:
            Debug::LogError("Exception in an event handler!");
            break;
        default:
            Debug::LogError("Server error!");
            break;
    }
    isConnected = false;
    // Outside the login screen two dialogs are raised: the readable one, whose confirmation runs
    // Disconnect, and one with the library's own message after CleanErrorString.
    if (ActiveScene() != "Login") {
        std::string text = Localized("loc_txt_serverconnection_lost") + " " +
                           Localized("loc_txt_serverconnection_errorcode") + ": " +
                           SocketIOErrorKindName(error.kind);
        KyxAlertManager::CreateAlert(Localized(kErrorTitle), text, [this] { Disconnect(); });
        KyxAlertManager::CreateErrorAlert(CleanErrorString(error.message));
    }
}

// After a reconnection the server is told again who this client is, which room it is in and
// whether it was queueing. The room is empty when CleanUser has run since the last match, so no
// old room is named. During a recorded match nothing is sent.
void NetworkManager::OnReconnect(const Json&) {
    if (PlayerData::OnRecordMatch()) return;
    PlayerData* hub = Hub();
    if (hub) {
        const KyxPlayer& p = hub->localPlayer;
        Json data = Json::object();
        data["name"] = p.playerName;
        data["avatar"] = std::to_string(p.playerAvatar);
        data["mmr"] = p.mmr;
        data["room"] = p.room;
        data["cards"] = JoinList(hub->selectedDeck.factionCardsID, '/');
        data["level"] = p.level;
        data["experience"] = p.experience;
        data["friends"] = FriendNames(*hub);
        data["inMatchMaking"] = isInMatchmaking;
        data["matchType"] = MatchTypeName(hub->currentMatch.type);
        // A player without a syndicate sends an empty chat name and the id 0, so the fields are
        // present in either case.
        data["syndicateChat"] = p.currentSyndicate ? p.currentSyndicate->syn_name : std::string();
        data["syndicateID"] = p.currentSyndicate ? p.currentSyndicate->syn_id : 0;
        Emit("resync", Json::array({data}));
    }
    if (hooks.reloadFriendList) hooks.reloadFriendList();
    isConnected = true;
}

void NetworkManager::OnReconnecting(const Json&) {
    Debug::Log("ON RECONNECTING");
}

void NetworkManager::OnReconnectAttempt(const Json&) {
    ++reconnect_attempt;
    // Attempts 1 to 4 are just counted and logged; from the fifth on the connection counts as
    // lost. OnConnect and Disconnect set the count back to 0, so the attempts of one outage add
    // up.
    if (reconnect_attempt > 4) {
        Debug::Log("DESCONECTADO POR RECONNECT ATTEMP");
        // Comes before the dialog because Disconnect runs CleanUser, which clears isHost;
        // EndMatchHere reads that flag to decide whether this client reports the result.
        TryToSaveRecord();
        isConnected = false;
        if (ActiveScene() != "Login") Alert("loc_txt_serverconnection_reconnect", [this] { Disconnect(); });
    }
    Debug::Log("ON RECONNECT ATTEMPT");
}

void NetworkManager::OnTryReconnect(const Json&) {
    Debug::Log("TRY RECONNECT");
}

void NetworkManager::OnConnect(const Json&) {
    reconnect_attempt = 0;
    isConnected = true;
}

void NetworkManager::OnDisconnect(const Json& args) {
    Debug::Log("Disconnected from the server (" + ArgText(args, 0).value_or("no reason given") + ")");
    isConnected = false;
    if (ActiveScene() != "MainMenu") return;
    isInMatchmaking = false;
    GameObject* ui = GameObject::Find("Matchmaking UI");
    if (!ui) return;
    if (auto* panel = ui->GetComponent<MatchmakingUI>()) {
        panel->timerTicks = 0;
        panel->SetLookingForRoom(true);
    }
    if (!ui->children().empty()) ui->children().front()->SetActive(false);
}

void NetworkManager::OnRealDisconnect(const Json&) {
    Debug::Log("ON REAL DISCONNECT");
    TryToSaveRecord();
    isConnected = false;
    if (ActiveScene() == "Login") return;
    PlayerData* player = Hub();
    // An automated run has nobody to confirm a dialog, so it disconnects at once.
    if (player && player->AutomatedTestMode())
        Disconnect();
    else
        Alert("loc_txt_serverconnection_lost", [this] { Disconnect(); });
}

void NetworkManager::OnReconnectFailed(const Json& args) {
    // The socket library stopped trying: nothing will bring this connection back by itself.
    Debug::Log("RECONNECTION GIVEN UP");
    OnRealDisconnect(args);
}

// ---- Matchmaking

void NetworkManager::JoinRoom(const std::vector<std::string>& cards, const std::string& roomType) {
    PlayerData* hub = Hub();
    if (!hub) return;
    // The first card is read below for the log and for the faction, so an empty deck has to stop
    // here.
    if (cards.empty()) {
        Debug::LogError("JoinRoom: the deck has no cards");
        return;
    }
    // -1 means no lesson. A lesson number left over from earlier would make TryToSaveRecord skip
    // this match; an "ai" room keeps the number because lessons are played there.
    if (roomType != "ai") hub->tutorialNumber = -1;
    Debug::Log("_cards is " + std::to_string(cards.size()) + " long.");
    Debug::Log("_cards[0] is " + cards[0]);
    // Counted before anything is sent, so the count stands whatever the request meets.
    if (hooks.updateAchievement) hooks.updateAchievement("Search Match", 1);
    // Clears the last opponent, room and host flag before the request. RoomComplete relies on it:
    // it sets isHost for the host but does not clear it for the guest.
    CleanUser();
    const KyxPlayer& p = hub->localPlayer;
    Json data = Json::object();
    data["name"] = p.playerName;
    data["roomType"] = roomType;
    data["avatar"] = std::to_string(p.playerAvatar);
    data["mmr"] = p.mmr;
    data["cards"] = JoinList(cards, '/');
    // The faction is taken from the first card alone, so the order of the deck matters here.
    data["faction"] = std::string(FactionWireText(FactionOfFirstCard(cards)));
    data["communitySkins"] = JoinList(p.communitySkins, '/');
    data["syndicateChat"] = p.currentSyndicate ? p.currentSyndicate->syn_name : std::string();
    data["syndicateID"] = p.currentSyndicate ? p.currentSyndicate->syn_id : 0;
    data["syndicateTag"] = p.currentSyndicate ? p.currentSyndicate->syn_tag : std::string();
    Emit("player requestRoom", Json::array({data}));
    isInMatchmaking = true;
}

void NetworkManager::RequestAIMatch() {
    Emit("request ai room", Json::array());
}

void NetworkManager::CancelMatchMaking() {
    isInMatchmaking = false;
    Emit("cancel queue", Json::array());
}

// Stores neither opponent nor room, unlike RoomComplete; the listener behind LaterEvent handles
// the computer match.
void NetworkManager::OnJoinAIRoom(const Json& args) {
    LaterEvent("joined ai room", args);
}

void NetworkManager::OnJoinRoom(const Json& args) {
    RoomComplete(args, false);
}

// The client that is told of another player's arrival becomes the host; the one that gets "joined
// room" is the guest.
void NetworkManager::OnOtherJoinedRoom(const Json& args) {
    RoomComplete(args, true);
}

// Expects the other player as an object in args[0] and the room in args[1]. If either is unusable
// the hub stays as it was and the client remains in matchmaking.
void NetworkManager::RoomComplete(const Json& args, bool host) {
    PlayerData* hub = Hub();
    auto room = ArgText(args, 1);
    if (!hub || !args.is_array() || args.empty() || !args[0].is_object() || !room) {
        Debug::LogError("Room event without the other player and the room; ignored");
        return;
    }
    const Json& other = args[0];
    // An absent or unreadable field becomes an empty text, and 0 in the numeric helper below, so
    // one bad field does not cost the whole match.
    auto text = [&](const char* key) {
        auto it = other.find(key);
        return it != other.end() ? TextOf(*it).value_or("") : std::string();
    };
    auto number = [&](const char* key) {
        auto it = other.find(key);
        return it != other.end() ? IntOf(*it).value_or(0) : 0;
    };
    Debug::Log(text("syndicateTag"));
    KyxPlayer opponent;
    opponent.playerName = text("name");
    opponent.playerAvatar = number("avatar");
    opponent.mmr = number("mmr");
    opponent.level = number("level");
    opponent.cards = SplitList(text("cards"), '/');
    opponent.communitySkins = SplitList(text("communitySkins"), '/');
    SyndicateInfo syndicate;
    syndicate.syn_tag = text("syndicateTag");
    opponent.currentSyndicate = syndicate;
    // The opponent is built completely and then replaces the old one, so nothing of an earlier
    // opponent remains.
    hub->oponentPlayer = std::move(opponent);
    hub->localPlayer.room = *room;
    if (host) hub->isHost = true;
    isInMatchmaking = false;
    // Passed on last: whoever listens can already read opponent, room and host flag from the hub.
    LaterEvent(host ? "other joined room" : "joined room", args);
}

// The way out for events that other features treat. With no listener set the event is logged and
// lost; it is not kept for later.
void NetworkManager::LaterEvent(const std::string& event, const Json& args) {
    if (hooks.laterEvent)
        hooks.laterEvent(event, args);
    else
        Debug::Log("Event \"" + event + "\" for a later feature");
}

// ---- Move relay, surrender and the end of a match

void NetworkManager::SendAction(const std::string& action) {
    // While a record plays, a move goes straight to the local dispatcher and nothing reaches the
    // server.
    if (PlayerData::OnRecordMatch()) {
        if (hooks.actionHandler) hooks.actionHandler(action);
        return;
    }
    Emit("send action", Json::array({action}));
}

void NetworkManager::ReceivedAction() {
    Emit("received action", Json::array());
}

void NetworkManager::Surrender() {
    Emit("surrender", Json::array());
}

void NetworkManager::EmitPlayerStatus(const char* status) {
    PlayerData* hub = Hub();
    Json data = Json::object();
    data["friends"] = hub ? FriendNames(*hub) : Json::array();
    data["status"] = status;
    Emit("set player status", Json::array({data}));
}

void NetworkManager::EndGame(const std::string& result) {
    Emit("end game", Json::array({result}));
    EmitPlayerStatus("MatchEnded");
}

void NetworkManager::OnOpponentSentAction(const Json& args) {
    // Acknowledged before the dispatcher runs, so the server sees it even when the move fails.
    ReceivedAction();
    auto wire = args.is_array() && !args.empty() && args[0].is_string()
                    ? std::optional(args[0].get<std::string>())
                    : std::nullopt;
    if (!wire) {
        Debug::LogError("\"Opponent sent action\" without a move string; dropped");
        return;
    }
    if (!hooks.actionHandler) {
        Debug::LogError("No move dispatcher for: " + *wire);
        return;
    }
    Debug::Log("Relayed move: " + *wire);
    hooks.actionHandler(*wire);
}

// The event names the player who gave up. If that is the local player the result is
// SurrenderDefeat, if it is the opponent SurrenderVictory, and another name is ignored.
void NetworkManager::OnSurrender(const Json& args) {
    PlayerData* hub = Hub();
    auto name = ArgText(args, 0);
    if (!hub || !name) return;
    bool local = *name == hub->localPlayer.playerName;
    if (!local && *name != hub->oponentPlayer.playerName) {
        Debug::Log("\"Surrender\" of a player of neither side; ignored");
        return;
    }
    // The other player gave up the start before the match scene was up.
    if (!local && Matchmaking::instance && Matchmaking::instance->StartUnderWay())
        return Matchmaking::instance->EndStart("loc_txt_match_oppdisconnect");
    // The hook takes over the whole ending of the match; without it the match ends after the three
    // seconds of SurrenderBubble.
    if (hooks.surrenderBubble)
        hooks.surrenderBubble(local);
    else
        StartSequence(SurrenderBubble(local ? GameResults::SurrenderDefeat : GameResults::SurrenderVictory));
}

Sequence NetworkManager::SurrenderBubble(GameResults result) {
    co_await WaitForSeconds(3);
    EndMatchHere(result);
}

// Finishes the match locally first, then reports it. A set endOfMatch hook replaces the report
// below; otherwise the host alone sends it, so the two clients do not both report one match.
void NetworkManager::EndMatchHere(GameResults result) {
    if (GameManager::instance) GameManager::instance->FinishGame(result);
    if (hooks.endOfMatch) {
        hooks.endOfMatch(result);
        return;
    }
    PlayerData* hub = Hub();
    if (hub && hub->isHost && !PlayerData::OnRecordMatch()) EndGame(std::string(ResultWord(result)));
}

void NetworkManager::OnEndGame(const Json& args) {
    PlayerData* hub = Hub();
    auto text = args.is_array() && !args.empty() && args[0].is_string()
                    ? std::optional(args[0].get<std::string>())
                    : std::nullopt;
    if (!text) {
        Debug::LogError("\"End Game\" without its result text; dropped");
        return;
    }
    auto result = EndGameResult::FromJSON(*text);
    // Nothing is booked from a text that cannot be parsed, and the end panel is not started from
    // here either.
    if (!hub || !result) return;
    Debug::Log("The server recorded the match: " + result->result + " (" + result->matchType + ")");
    hub->currentMatch.currencyGained = result->common_currency;
    hub->currentMatch.experienceGained = result->experience;
    hub->currentMatch.mmrGained = result->mmr;
    // The server has booked these on the account: the menus show them from now on, not only after
    // the next login.
    KyxPlayer& player = hub->localPlayer;
    // Taken before the loop below raises the level, so the old and the new level can both be known
    // afterwards.
    hub->currentMatch.levelBefore = player.level;
    player.common_currency += result->common_currency;
    player.mmr += result->mmr;
    player.experience += result->experience;
    // Experience is not reduced on a level-up, so the thresholds are compared with the running
    // total. If level 4 needed 500 and level 5 needed 900, a player of level 4 with 950 would pass
    // both and stop at 6, given a higher threshold there. Level 100 is the cap.
    while (player.level < 100 && player.experience >= LevelingSystem::GetExperienceToNextLevel(player.level))
        ++player.level;
    StartSequence(WaitForRecordToSave());
}

Sequence NetworkManager::WaitForRecordToSave() {
    // Bounded: an upload that never answers must not keep the end panel away.
    const double giveUpAt = Time::unscaledTime() + kRecordSaveWaitSeconds;
    // Ends at once for a guest, or when no recordSaved hook is set; a host waits until the record
    // is saved or 15 seconds have passed. Unscaled time keeps the limit real even if the game's
    // time is slowed or paused. The hub is read again on each check because it may be gone by
    // then.
    co_await WaitUntil([this, giveUpAt] {
        PlayerData* hub = Hub();
        return !hub || !hub->isHost || !hooks.recordSaved || hooks.recordSaved() ||
               Time::unscaledTime() >= giveUpAt;
    });
    if (hooks.showEndPanel)
        hooks.showEndPanel();
    else
        GameObject::Create("EndGameScreen");
}

// Keeps the rewards with the current match; the player's own totals are not changed here.
void NetworkManager::OnLevelReward(const Json& args) {
    PlayerData* hub = Hub();
    auto text = args.is_array() && !args.empty() && args[0].is_string()
                    ? std::optional(args[0].get<std::string>())
                    : std::nullopt;
    if (!text) {
        Debug::LogError("\"Level Rewards\" without its text; dropped");
        return;
    }
    Debug::Log(*text);
    auto rewards = LevelRewards::FromJSON(*text);
    if (!hub || !rewards) return;
    hub->currentMatch.levelCurrencyReward = rewards->credits;
    hub->currentMatch.levelDnaReward = rewards->dna;
    hub->currentMatch.levelPacksReward = rewards->packs;
}

// Ends a running match with the given result and then has its record saved. Recorded matches,
// lessons and finished matches return before anything is ended. With a round limit of 8, for
// example, round 9 still counts as running and round 10 as finished.
void NetworkManager::TryToSaveRecord(GameResults result) {
    if (PlayerData::OnRecordMatch()) return;
    GameManager* match = GameManager::instance;
    // Outside a running match there is nothing to end; a match already finished is not ended twice.
    if (!match || match->round > match->RoundLimit() + 1) return;
    PlayerData* hub = Hub();
    if (hub && hub->tutorialNumber >= 0) return;  // lessons are not recorded
    // Asked before EndMatchHere, so the answer describes the match while it was still running and
    // does not depend on what finishing it does to the recorder.
    bool recording = MatchHooks::Get().RecorderIsRecording();
    EndMatchHere(result);
    if (!recording) return;
    if (hooks.saveRecord)
        hooks.saveRecord();
    else
        Debug::LogWarning("No match recorder to save the record");
}

void NetworkManager::OnOtherPlayerDisconnect(const Json&) {
    // Before the match scene is up there is no match to end: the start ends instead of waiting
    // for a client that is gone.
    if (Matchmaking::instance && Matchmaking::instance->StartUnderWay())
        return Matchmaking::instance->EndStart("loc_txt_match_oppdisconnect");
    // The player who stays wins by surrender: the other side left the match.
    TryToSaveRecord(GameResults::SurrenderVictory);
    Alert("loc_txt_match_oppdisconnect");
}

void NetworkManager::OtherPlayerDisconnect() {
    CleanUser();
    EmitPlayerStatus("MatchEnded");
    // The menu scene of this client; there is no scene "MainMenu".
    LoadScene("MainMenuNew");
}

// Resets what belongs to one match and leaves the account's decks, statistics and progress alone.
// It runs before a new room request as well as on leaving, so it must stay harmless when there is
// no match.
void NetworkManager::CleanUser() {
    PlayerData* hub = Hub();
    if (!hub) return;
    hub->isWaitingForPlayer = false;
    hub->isHost = false;
    hub->localPlayer.hasLoaded = false;
    hub->localPlayer.isReady = false;
    hub->localPlayer.room.clear();  // a later "resync" must not name a room this client has left
    hub->oponentPlayer = KyxPlayer{};
    hub->serverEchoes.Clear();  // nothing of ours waits for an echo any more
}

// Ends the session for good, in a fixed order: server request, match state, socket, panels, scene,
// stored password and finally the account's fields in the hub.
void NetworkManager::LogOut() {
    // The session ends on the server too, not only here; the request carries the token it ends.
    if (NetSystem* net = NetSystem::Current(); net && !net->sessionToken().empty()) {
        // Kept in a member so that the request outlives this function. The token is cleared only
        // after Send, since the request has to carry it.
        logoutRequest = WebRequest::Post(BackendRequests::Url("logout"));
        logoutRequest->Send();
        BackendRequests::UseSessionToken("");
    }
    CleanUser();
    if (manager) manager->Close();
    if (hooks.removeFriendPanels) hooks.removeFriendPanels();
    if (hooks.closeFriendPanels) hooks.closeFriendPanels();
    // The login screen is not loaded again when it is already showing, as after the timeout, so
    // the dialog just raised there is not lost to a reload.
    if (ActiveScene() != "Login") LoadScene("Login");
    if (!credentials) credentials = std::make_shared<CredentialStore>(DefaultConfigPath());
    // Removes the password entry alone; this code leaves other stored entries in place.
    credentials->Remove("Password");
    if (PlayerData* hub = Hub()) {
        // Every field that belongs to the account returns to its value at the hub's creation.
        const PlayerData fresh;
        // The values come from a newly built PlayerData, so a changed default there is followed
        // here. The fields are listed by hand, though: a new field that belongs to the account
        // must be added, or it carries over to the next login.
        hub->tutorialNumber = fresh.tutorialNumber;
        hub->guestAccount = fresh.guestAccount;
        hub->hasLoadedFriendList = fresh.hasLoadedFriendList;
        hub->hasLoadedFriendRequests = fresh.hasLoadedFriendRequests;
        hub->hasLoadedStats = fresh.hasLoadedStats;
        hub->hasLoadedDecks = fresh.hasLoadedDecks;
        hub->hasCompletedBasicTutorial = fresh.hasCompletedBasicTutorial;
        hub->hasCompletedAdvancedTutorial = fresh.hasCompletedAdvancedTutorial;
        hub->goBackToMenuAfterTutorial = fresh.goBackToMenuAfterTutorial;
        hub->isGettingDecks = fresh.isGettingDecks;
        hub->friendList.clear();
        hub->turnActions.clear();
        hub->difScorePreFaction = fresh.difScorePreFaction;
        hub->factionPlays.clear();
        hub->currentFactionPlay.reset();
        hub->communityDeck.clear();
        hub->currentMatch = MatchType{};
        hub->localPlayer = KyxPlayer{};
        // The new player gets an empty syndicate object, so the requests that read
        // currentSyndicate find its default values.
        hub->localPlayer.currentSyndicate = SyndicateInfo{};
        hub->oponentPlayer = KyxPlayer{};
        hub->isHost = fresh.isHost;
        hub->isWaitingForPlayer = fresh.isWaitingForPlayer;
        hub->KyxDecks.clear();
        hub->unlockedCards.clear();
        hub->profileBackgrounds.clear();
        hub->selectedDeck = KyxDeck{};
        hub->roundSelected = fresh.roundSelected;
        hub->stats = Stats{};
        hub->pendingPacks.clear();
    }
    isInMatchmaking = false;
    // Ends what was started for the old session, such as a pending login deadline or a wait for
    // the end panel, before it can act on the cleared account.
    StopAllSequences();
    if (hooks.clearAchievements) hooks.clearAchievements();
    if (GameObject* console = GameObject::Find("DebugConsole")) GameObject::Destroy(console);
}

}  // namespace kyx
