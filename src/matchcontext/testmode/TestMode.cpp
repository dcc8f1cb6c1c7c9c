/*
 * Plays computer matches unattended and turns logged errors into failures. The log sink only
 * queues an error; Update takes the queue and either posts a limited report or, in the test mode,
 * saves the failure and surrenders the match. Scene loads drive the rounds: a menu starts a join,
 * the match scene resets the turn log, and the end of a match leads back to the menu when looping.
 * A match that stands still logs an error itself, which takes the same path.
 */
#include "src/matchcontext/testmode/TestMode.h"

#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Camera.h"

namespace kyx {

namespace {

constexpr const char* kMatchScene = "OnlineMatch";
constexpr size_t kFolderActionChars = 80;  // folder names stay well within the file system's limit

// Twelve digits and the closing zero fit the 16 bytes. The stamp stops at minutes, so two failures
// with the same action text within a minute get the same folder name.
std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
    return text;
}

bool IsMenuScene(const std::string& scene) {
    return scene == "MainMenu" || scene == "MainMenuNew";
}

}  // namespace

std::string TurnLogJson(const std::vector<KYX_TEST_TURN>& turns) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const KYX_TEST_TURN& t : turns)
        list.push_back({{"STARTING_CARD", t.STARTING_CARD},
                        {"DRAG_CONSEQUENCES", t.DRAG_CONSEQUENCES},
                        {"FACTION_CARD", t.FACTION_CARD},
                        {"FACTION_ACTIONS", t.FACTION_ACTIONS}});
    // Invalid UTF-8 in a name is replaced; the default handler would throw and lose the whole log.
    return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FailureText(const KYX_TEST_FAIL& failure) {
    return failure.ERROR + "\nUser: " + failure.USERNAME +
           "\nTurns played: " + std::to_string(failure.TURNS.size()) + "\n";
}

std::string FailureFolder(const std::string& dataFolder, const std::string& actionText,
                          const std::string& stamp) {
    // Cut before cleaning, and counted in bytes. An empty text leaves a folder name that starts
    // with "-".
    std::string action =
        actionText.empty() ? std::string() : SafeFileName(actionText.substr(0, kFolderActionChars));
    return dataFolder + "/ErrorLogs/" + action + "-" + stamp;
}

ErrorReport MakeErrorReport(const std::string& restBase, std::string text,
                            const std::vector<std::string>& secrets) {
    // Secrets are masked before the text is shortened; a cut through the middle of one would leave
    // a piece that no longer matches.
    for (const std::string& secret : secrets) {
        if (secret.size() < 4) continue;  // too short to tell apart from ordinary text
        // The search resumes at the stars just written. It still ends, because a secret has at
        // least four characters and each replacement makes the text shorter.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "***");
    }
    if (text.size() > TestMode::kReportedChars) text.resize(TestMode::kReportedChars);
    const std::string encoded = PercentEncodePathSegment(text);
    return {restBase + "errorlog/" + encoded, encoded};
}

// Lets each text through once, up to kMaxDistinct texts in all and kPerWindow within
// kWindowSeconds. The times are appended in order, so dropping old ones from the front is enough.
bool ErrorReportGate::Admit(const std::string& text, double now) {
    if (seen_.count(text) || seen_.size() >= kMaxDistinct) return false;
    while (!recent_.empty() && recent_.front() <= now - kWindowSeconds) recent_.pop_front();
    // A text refused here is not remembered, so the same error can still be admitted once the
    // window has moved on.
    if (static_cast<int>(recent_.size()) >= kPerWindow) return false;
    recent_.push_back(now);
    seen_.insert(text);
    ++admitted_;
    return true;
}

void TestMode::Awake() {
    SingletonAwake();
}

// An id below zero means not registered, which keeps a repeated call from registering twice. Both
// callbacks capture this, so OnDisable has to remove them before the object goes.
void TestMode::OnEnable() {
    if (sinkId_ < 0)
        sinkId_ =
            Debug::AddSink([this](LogLevel level, std::string_view message) { CheckError(level, message); });
    if (Engine* engine = Engine::Current(); engine && sceneListener_ < 0)
        sceneListener_ =
            engine->AddSceneLoadedListener([this](const std::string& scene) { OnSceneLoaded(scene); });
}

void TestMode::OnDisable() {
    if (sinkId_ >= 0) Debug::RemoveSink(sinkId_);
    sinkId_ = -1;
    if (Engine* engine = Engine::Current(); engine && sceneListener_ >= 0)
        engine->RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = -1;
}

void TestMode::Start() {
    if (autoSwitchTestServer && links.switchServer) links.switchServer(testServerIP);
}

void TestMode::Update() {
    HandlePendingFailures();
}

// Counts the ticks since the turn log last changed its length. Reaching the limit only logs an
// error; the sink queues it, and the next Update saves the failure and surrenders.
void TestMode::FixedUpdate() {
    if (!active) return;
    // Only a running match can be stuck on an action: the login, the menus and a finished match
    // waiting at its end panel are not.
    if (!links.matchRunning || !links.matchRunning()) {
        framesSinceLastTurnAdded = 0;
        return;
    }
    ++framesSinceLastTurnAdded;
    if (static_cast<int>(turn.size()) != previousTurnCount) {
        framesSinceLastTurnAdded = 0;
        previousTurnCount = static_cast<int>(turn.size());
    } else if (framesSinceLastTurnAdded > kStuckTicks) {
        // Starting over means a match that stays stuck reports again after the same number of
        // ticks, not on every one.
        framesSinceLastTurnAdded = 0;
        Debug::LogError("Stuck on action: " + (links.pendingActionsText ? links.pendingActionsText() : ""));
    }
}

// Runs inside the logging call, so it only stores the failure under the lock and leaves all other
// work to Update.
void TestMode::CheckError(LogLevel level, std::string_view message, std::string_view stackTrace) {
    if (level != LogLevel::Error) return;
    KYX_TEST_FAIL failure;
    // The "[TEST MODE]" mark is added when the failure is handled, only in the test mode.
    failure.ERROR = "ERROR: " + std::string(message) + " | " + std::string(stackTrace);
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(std::move(failure));
}

void TestMode::HandlePendingFailures() {
    std::vector<KYX_TEST_FAIL> failures;
    {
        std::lock_guard lock(pendingMutex_);
        // The queue is swapped out so that handling runs without the lock: an error logged
        // meanwhile comes back through CheckError, which needs the same lock. It then waits for
        // the next Update.
        failures.swap(pending_);
    }
    for (KYX_TEST_FAIL& failure : failures) Handle(std::move(failure));
}

void TestMode::Handle(KYX_TEST_FAIL failure) {
    if (!active) {
        // No user name travels with a report.
        if (reports.Admit(failure.ERROR, Time::unscaledTime()))
            StartSequence(SendErrorLog(std::move(failure)));
        return;
    }
    failure.ERROR = "[TEST MODE] " + failure.ERROR;
    failure.TURNS = turn;
    failure.USERNAME = links.localPlayerName ? links.localPlayerName() : std::string();
    // Compared after the mark is added, since stored failures carry it too. A known error is not
    // saved again but still ends the match.
    for (const KYX_TEST_FAIL& earlier : failedTests)
        if (earlier.ERROR == failure.ERROR) {
            EndMatch();
            return;
        }
    failedTests.push_back(failure);
    // Saved before the match is ended, while the link can still name the action being resolved.
    SaveErrorData(failure);
    EndMatch();
}

std::string TestMode::DataFolder() const {
    if (!dataFolder.empty()) return dataFolder;
    return Engine::CurrentDataFolder();
}

void TestMode::SaveErrorData(const KYX_TEST_FAIL& failure) {
    std::string action = links.actionBeingResolved ? links.actionBeingResolved() : "";
    // Outside a match (nothing being resolved) the error itself names the folder.
    if (action.empty()) {
        const size_t text = failure.ERROR.find("ERROR: ");
        // Skips the 7 characters of "ERROR: ", so "[TEST MODE] ERROR: Bad card" yields "Bad card".
        action = failure.ERROR.substr(text == std::string::npos ? 0 : text + 7);
    }
    const std::string folder = FailureFolder(DataFolder(), action, LocalStamp());
    Debug::Log("Test mode failure saved in " + folder);
    std::error_code ec;
    // The result is not looked at here: if the folder is missing, the writes below fail and are
    // reported. That report is a warning because an error would come back through the sink as a
    // new failure.
    std::filesystem::create_directories(folder, ec);
    if (!WriteFileAtomically(folder + "/JSON.txt", TurnLogJson(failure.TURNS)) ||
        !WriteFileAtomically(folder + "/ERROR.txt", FailureText(failure)))
        Debug::LogWarning("Test mode: the failure file in " + folder + " could not be written");
}

// Errors can also arise in the menus, where there is nothing to surrender.
void TestMode::EndMatch() {
    if (!links.matchRunning || !links.matchRunning()) return;
    Debug::Log("Test mode: surrendering the failed match");
    if (links.stopMatch) links.stopMatch();
    if (links.surrender) links.surrender();
    ++matchPlayed;
}

// The failure is taken by value because the sequence goes on after its caller has returned.
// Without a base address no report is sent.
Sequence TestMode::SendErrorLog(KYX_TEST_FAIL failure) {
    const std::string base = links.restBaseUrl ? links.restBaseUrl() : std::string();
    if (base.empty()) co_return;
    ErrorReport report =
        MakeErrorReport(base, failure.ERROR, links.secrets ? links.secrets() : std::vector<std::string>{});
    auto request = WebRequest::PostRaw(report.url, report.body, "application/x-www-form-urlencoded");
    request->Send();
    while (!request->isDone()) co_await NextFrame();
    // Either outcome is a plain log line; logging an error here would queue another report.
    if (request->succeeded())
        Debug::Log("Error sent!");
    else
        Debug::Log("Error report not sent: " + request->error());
}

void TestMode::LoadMainMenu() {
    StartSequence(LoadMainMenuDelay());
}

Sequence TestMode::LoadMainMenuDelay() {
    co_await WaitForSecondsRealtime(2);
    if (Engine* engine = Engine::Current()) engine->LoadScene("MainMenu");
}

void TestMode::OnSceneLoaded(const std::string& scene) {
    if (!active) return;
    // Without loop only the first match is joined. joinAsked_ blocks a second join while one is
    // under way, since matchesStarted goes up only after the wait; the match scene clears it.
    if (IsMenuScene(scene) && (loop || matchesStarted == 0) && !joinAsked_) {
        joinAsked_ = true;
        StartSequence(JoinRoomDelay());
    } else if (scene == kMatchScene) {
        joinAsked_ = false;
        turn.clear();
        previousTurnCount = 0;
        framesSinceLastTurnAdded = 0;
        // Game time runs half as fast again during the match, while the waits in these sequences
        // count real seconds.
        Time::SetTimeScale(1.5);
        if (disableCameras) StartSequence(DisableCameras());
    }
}

Sequence TestMode::JoinRoomDelay() {
    co_await WaitForSecondsRealtime(1);
    // A new account first leaves its lessons and gets its deck; a menu that never gets there is a
    // failure, not a wait for ever.
    for (double waited = 0; links.notReadyForMatch && !links.notReadyForMatch().empty(); waited += 1) {
        // The time is counted in waits of one second. The error logged here is handled like any
        // other failure, and no match is counted as started.
        if (waited >= kReadyWaitSeconds) {
            Debug::LogError("Test mode: no computer match can start: " + links.notReadyForMatch());
            co_return;
        }
        co_await WaitForSecondsRealtime(1);
    }
    ++matchesStarted;
    Debug::Log("Test mode: computer match " + std::to_string(matchesStarted));
    if (links.joinComputerMatch) links.joinComputerMatch(UsePrebuildDeck);
}

// The delay lets the scene put up its cameras first; one created later stays on.
Sequence TestMode::DisableCameras() {
    co_await WaitForSecondsRealtime(1);
    co_await NextFrame();
    if (Engine* engine = Engine::Current())
        for (Camera* camera : engine->FindObjectsOfType<Camera>()) camera->SetEnabled(false);
}

// Opens the entry that the Note methods fill until the next call. The longer list is also what
// resets the stuck counter.
void TestMode::AddTurn(const std::string& startingCard) {
    if (!active) return;
    turn.push_back({});
    turn.back().STARTING_CARD = startingCard;
}

// Dropped before the first turn of a match, when there is no entry to add to.
void TestMode::NoteDragConsequence(const std::string& cardName) {
    if (active && !turn.empty()) turn.back().DRAG_CONSEQUENCES.push_back(cardName);
}

// A turn holds one faction card, so a second note in the same turn replaces the first.
void TestMode::NoteFactionCard(const std::string& cardName) {
    if (active && !turn.empty()) turn.back().FACTION_CARD = cardName;
}

void TestMode::NoteFactionAction(const std::string& text) {
    if (active && !turn.empty()) turn.back().FACTION_ACTIONS.push_back(text);
}

void TestMode::MatchEnded() {
    if (!active) return;
    ++matchesEnded;
    Debug::Log("Test mode: match ended (" + std::to_string(matchesEnded) + " so far, " +
               std::to_string(failedTests.size()) + " failures)");
    // Loading the menu brings OnSceneLoaded round again, which joins the next match.
    if (loop) LoadMainMenu();
}

}  // namespace kyx
