#pragma once
// The automated test mode and the production error reporter. With active set, the client plays
// computer matches by itself (the match side answers its choices at random), keeps a log of every
// local turn, saves a failure file per distinct error under the data folder's ErrorLogs, ends the
// failed match, notices a match that no longer moves, and with loop plays the next one. With
// active off, every logged error is posted to the backend's "errorlog/" path.
//
// It knows nothing of the account or the match: what it needs of them comes through Links, which
// TestModeSetup fills.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

struct KYX_TEST_TURN {
    std::string STARTING_CARD;
    std::vector<std::string> DRAG_CONSEQUENCES;
    std::string FACTION_CARD;
    std::vector<std::string> FACTION_ACTIONS;
};

struct KYX_TEST_FAIL {
    std::vector<KYX_TEST_TURN> TURNS;
    std::string ERROR;
    std::string USERNAME;
};

// The failure file's text: the turns as a pretty-printed JSON array, fields in record order.
std::string TurnLogJson(const std::vector<KYX_TEST_TURN>& turns);
// ErrorLogs/<action text>-<yyyyMMddHHmm> below dataFolder; the action text made a safe name. Without
// an action being resolved the error's text names the folder instead.
std::string FailureFolder(const std::string& dataFolder, const std::string& actionText,
                          const std::string& stamp);
// The failure's own file beside the turn log: what failed, and for whom.
std::string FailureText(const KYX_TEST_FAIL& failure);

// One production error report: the error text (secrets blanked, bounded) as one percent-encoded
// path segment after "errorlog/", and the same text form-encoded as the body.
struct ErrorReport {
    std::string url;
    std::string body;
};
ErrorReport MakeErrorReport(const std::string& restBase, std::string text,
                            const std::vector<std::string>& secrets);

// Which logged errors become reports: each distinct text once per session, and at most
// kPerWindow reports in any kWindowSeconds (a hostile peer or a full disk can log thousands).
// An error refused for the rate alone may be reported when it comes again later.
class ErrorReportGate {
  public:
    static constexpr int kPerWindow = 10;
    static constexpr double kWindowSeconds = 60;
    static constexpr size_t kMaxDistinct = 1000;
    bool Admit(const std::string& text, double now);
    int admitted() const { return admitted_; }
    bool Seen(const std::string& text) const { return seen_.count(text) > 0; }

  private:
    std::unordered_set<std::string> seen_;
    std::deque<double> recent_;
    int admitted_ = 0;
};

class TestMode : public Singleton<TestMode> {
  public:
    static constexpr int kStuckTicks = 10000;
    // How long the menu may take to make the account ready for a computer match (game seconds).
    static constexpr double kReadyWaitSeconds = 120;
    static constexpr size_t kReportedChars = 2000;  // keeps the report's URL within servers' limits

    struct Links {
        std::function<std::string()> localPlayerName;
        std::function<std::string()> actionBeingResolved;  // its text form; empty when none
        std::function<std::string()> pendingActionsText;   // the pending-actions panel's text
        std::function<std::string()> restBaseUrl;
        std::function<std::vector<std::string>()> secrets;  // texts never to send (token, password)
        std::function<bool()> matchRunning;
        std::function<void()> stopMatch;  // the match engine's active flag off
        std::function<void()> surrender;
        // Chooses the deck (the given card list, or a saved deck at random) and asks for a computer
        // match.
        std::function<void(const std::optional<std::vector<std::string>>& prebuiltDeck)> joinComputerMatch;
        std::function<void(const std::string& socketUrl)> switchServer;
        // Empty when the account can play a computer match (lessons done or skipped, a deck owned
        // and loaded); otherwise what it still waits for.
        std::function<std::string()> notReadyForMatch;
    };

    // Settings
    bool active = false;
    bool loop = false;
    bool disableCameras = false;
    bool prioritizeFactionCards = false;
    int delayBetweenActions = 10;  // ticks between two automatic choices
    bool autoSwitchTestServer = false;
    std::string testServerIP = "http://192.168.1.10:8080/socket.io/";
    std::optional<std::vector<std::string>> UsePrebuildDeck;

    // State
    int matchPlayed = 0;     // matches ended by the test mode
    int matchesEnded = 0;    // every match that reached its end while active
    int matchesStarted = 0;  // computer matches asked for
    std::vector<KYX_TEST_TURN> turn;
    std::vector<KYX_TEST_FAIL> failedTests;
    int framesSinceLastTurnAdded = 0;
    int previousTurnCount = 0;

    Links links;
    ErrorReportGate reports;  // outside the test mode
    std::string dataFolder;   // the persistent data folder (the engine's when empty)

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // The log's handler: errors become failures (kept until the next frame, since the log may be
    // written from any thread).
    void CheckError(LogLevel level, std::string_view message, std::string_view stackTrace = {});
    void SaveErrorData(const KYX_TEST_FAIL& failure);
    void EndMatch();
    Sequence SendErrorLog(KYX_TEST_FAIL failure);
    // At the end of a match while active and loop: the main menu after 2 seconds.
    void LoadMainMenu();
    void OnSceneLoaded(const std::string& scene);

    // The turn log, written by the automatic choices and the match's actions.
    void AddTurn(const std::string& startingCard);
    void NoteDragConsequence(const std::string& cardName);
    void NoteFactionCard(const std::string& cardName);
    void NoteFactionAction(const std::string& text);
    // A match reached its end (any result) while active.
    void MatchEnded();

    // Handles the failures logged since the last frame.
    void HandlePendingFailures();

  private:
    void Handle(KYX_TEST_FAIL failure);
    Sequence JoinRoomDelay();
    Sequence DisableCameras();
    Sequence LoadMainMenuDelay();
    std::string DataFolder() const;

    int sinkId_ = -1;
    int sceneListener_ = -1;
    std::mutex pendingMutex_;
    std::vector<KYX_TEST_FAIL> pending_;
    bool joinAsked_ = false;
};

}  // namespace kyx
