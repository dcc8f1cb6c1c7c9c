#pragma once
// The app-wide link to the match server: the one socket.io connection, the handler of every socket
// event, every emit of the client, the connection state with reconnection and the loss of
// connection, the move relay, surrender and the end of a match, logout and user-state cleaning.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "src/account/EventTable.h"
#include "src/account/ServerSocket.h"
#include "src/match/MatchTypes.h"
#include "src/services/ClientVersion.h"

namespace kyx {

class WebRequest;

class CredentialStore;
class PlayerData;

// What the link calls in services that other parts of the client provide. Each is optional; an
// unset one is logged or has the small default its comment names.
struct NetworkHooks {
    // The move dispatcher; every relayed move string goes here.
    std::function<void(const std::string&)> actionHandler;
    // The main-menu loader, started by a "play" answer with the right version.
    std::function<void()> loadMainMenu;
    // The in-match UI manager's end of match. Default: the host reports the result word.
    std::function<void(GameResults)> endOfMatch;
    // The surrender bubble of the local player (true) or the opponent. Default: 3 seconds, then
    // the match ends as a surrender defeat or victory.
    std::function<void(bool local)> surrenderBubble;
    // Writes and uploads the running match's record.
    std::function<void()> saveRecord;
    // The record of the last match has been saved, or its save has ended without. Default: true.
    std::function<bool()> recordSaved;
    // Sends the record files an earlier upload left behind; called after each login.
    std::function<void()> checkRecordsToSave;
    // Shows the end-of-match panel. Default: an object "EndGameScreen" in the active scene.
    std::function<void()> showEndPanel;
    // Friend panels: close all (lost link), remove all (logout), reload the list (reconnection).
    std::function<void()> closeFriendPanels;
    std::function<void()> removeFriendPanels;
    std::function<void()> reloadFriendList;
    // Clears the achievements at logout.
    std::function<void()> clearAchievements;
    // The achievements: loads the player's progress (the main-menu loader), counts a trigger.
    std::function<void()> loadAchievements;
    std::function<void(const std::string& trigger, int amount)> updateAchievement;
    // Loads the player's assigned missions (the main-menu loader).
    std::function<void()> loadMissions;
    // The login screen returns to its login panel.
    std::function<void()> closeLoadingScreen;
    // Events whose features come later: name and arguments.
    std::function<void(const std::string&, const nlohmann::ordered_json&)> laterEvent;
};

class NetworkManager : public Singleton<NetworkManager> {
  public:
    using Json = nlohmann::ordered_json;
    using SocketFactory = std::function<std::unique_ptr<ServerSocket>(const std::string& url)>;

    NetworkManager();
    ~NetworkManager() override;

    // ---- Settings and state
    std::string liveServerIP = "https://match.kyx.invalid/socket.io/";
    std::string testServerIP = "https://match-test.kyx.invalid/socket.io/";
    std::string serverIP;
    std::string databaseURL = "https://api.kyx.invalid/apikyx/public/api/";
    int reconnect_attempt = 0;
    std::unique_ptr<ServerSocket> manager;
    bool isConnected = false;
    std::string localVersion = kClientVersion;
    bool errorLoading = false;
    bool isInMatchmaking = false;
    bool recordSaved = false;

    NetworkHooks hooks;
    // Builds the connection for a URL; the engine's socket.io client unless a test replaces it.
    SocketFactory socketFactory;
    // Holds the saved password removed at logout; the owner-only store of the config folder by default.
    std::shared_ptr<CredentialStore> credentials;
    // The server's "logout" of the session ended by the last LogOut, sent with its token.
    std::shared_ptr<WebRequest> logoutRequest;

    // ---- Life
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // ---- Connection
    void BuildConnection();
    void ConnectToServer();
    void SendPlayerDataToServer();
    void Disconnect();
    static std::string CleanErrorString(const std::string& text);

    // ---- Matchmaking (the room requests; the match start comes with its own feature)
    void JoinRoom(const std::vector<std::string>& cards, const std::string& roomType);
    void RequestAIMatch();
    // Leaves the queue; the waiting panel stays until the server answers.
    void CancelMatchMaking();

    // ---- Move relay, surrender and the end of a match
    void SendAction(const std::string& action);
    void ReceivedAction();
    void Surrender();
    void EndGame(const std::string& result);
    void TryToSaveRecord(GameResults result = GameResults::SurrenderDefeat);
    // GameManager.FinishGame, then the UI manager's end of match.
    void EndMatchHere(GameResults result);
    void OtherPlayerDisconnect();
    void CleanUser();
    void LogOut();
    // A load the main menu waits for could not be done while the login screen is shown: the
    // dialog says what failed (shownText, localised) and the login ends, as after the watchdog.
    void EndLoginWith(const std::string& shownText);

    // ---- Incoming events (public so that the handler table and tests reach them)
    void OnPlay(const Json& args);
    void OnGetClient(const Json& args);
    void OnAccountIsConnected(const Json& args);
    void OnError(const SocketIOError& error);
    void OnReconnect(const Json& args);
    void OnReconnecting(const Json& args);
    void OnReconnectAttempt(const Json& args);
    void OnTryReconnect(const Json& args);
    void OnConnect(const Json& args);
    void OnDisconnect(const Json& args);
    void OnRealDisconnect(const Json& args);
    void OnReconnectFailed(const Json& args);
    void OnJoinAIRoom(const Json& args);
    void OnJoinRoom(const Json& args);
    void OnOtherJoinedRoom(const Json& args);
    void OnOtherPlayerDisconnect(const Json& args);
    void OnOpponentSentAction(const Json& args);
    void OnSurrender(const Json& args);
    void OnEndGame(const Json& args);
    void OnLevelReward(const Json& args);

    // The events in registration order, the error event excluded.
    static const std::vector<std::string>& IncomingEvents();

  private:
    // The incoming events; a null handler marks an event of a later feature, passed to
    // hooks.laterEvent.
    static const EventTable<NetworkManager>& Table();

    void RegisterHandlers();
    // The hub's moves go out through this link.
    void ConnectHub();
    void Emit(const std::string& event, const Json& args);
    void EmitPlayerStatus(const char* status);
    void LaterEvent(const std::string& event, const Json& args);
    void LoadMainMenu();
    void RoomComplete(const Json& args, bool host);
    Sequence TimeOut();
    Sequence WaitForRecordToSave();
    Sequence SurrenderBubble(GameResults result);
    static PlayerData* Hub();

    bool handlersRegistered_ = false;  // per manager
    bool builtOnce_ = false;
};

}  // namespace kyx
