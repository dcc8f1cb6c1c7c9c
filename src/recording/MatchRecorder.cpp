/*
 * Writes finished matches to disk, uploads them to the backend and plays records back as matches.
 * SaveRecordToDB writes the file first and then uploads it; a file is deleted once the server has
 * accepted it, and CheckRecordsToSave sends those left in the player's folder again. Records also
 * come from the server through RequestRoutine, which hands the text to a callback. PlayRecord
 * keeps a copy of the record and puts its players into PlayerData, so a replay must end through
 * LeaveReplay or ForgetReplay before the hub speaks of the real player again. Slow work runs in
 * sequences, with replayRun_ telling a waiting one that its replay is over.
 */
#include "src/recording/MatchRecorder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "engine/core/Time.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/ReplayDriver.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace fs = std::filesystem;

namespace {

void DeleteRecordFile(const fs::path& path, const std::string& name) {
    std::error_code error;
    // remove returns false without an error when the file was not there, so both results are
    // checked and reported apart.
    if (!fs::remove(path, error) || error)
        Debug::LogError("Error while trying to delete record " + name + ", " +
                        (error ? error.message() : std::string("no such file")));
}

// A refused or failed upload is the server's answer, not a fault of this client: the file stays
// and goes again after the next login.
void LogUploadFailure(const WebRequest& request) {
    Debug::LogWarning(std::to_string(request.responseCode()) + " - " + request.error());
}

}  // namespace

std::string MatchRecorder::RecordsRoot() const {
    return persistentFolder.empty() ? Engine::CurrentDataFolder() : persistentFolder;
}

void MatchRecorder::EnableLoadingScreen(const std::string& key) {
    if (LoadingUI* overlay = LoadingUI::instance) overlay->OpenLoadingUI(Localized(key));
}

void MatchRecorder::DisableLoadingScreen() {
    if (LoadingUI* overlay = LoadingUI::instance) overlay->CloseLoadingUI();
}

void MatchRecorder::CheckRecordsToSave() {
    // A login makes the account the local player: nothing set aside for a replay belongs to it.
    ForgetReplay();
    PlayerData* hub = PlayerData::instance;
    // Each player has a folder of their own, and SafeName turns the player's name into the
    // folder's name.
    recordsPath = RecordsRoot() + "/records/" + SafeName(hub ? hub->localPlayer.playerName : "player");
    std::error_code error;
    if (!fs::is_directory(recordsPath, error)) {
        fs::create_directories(recordsPath, error);
        Debug::Log("Directory does not exist, creating directory");
        // A folder just made holds no records, so there is nothing to send.
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(recordsPath, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".replay")
            names.push_back(entry.path().filename().string());
    // The directory is listed in no fixed order; sorting makes the upload order repeatable. The
    // names are gathered before the sequence starts because Upload deletes files from this same
    // folder.
    std::sort(names.begin(), names.end());
    if (!names.empty()) StartSequence(LoadRecordAndSaveToDB(std::move(names)));
}

void MatchRecorder::SaveRecordToDB(RecordDataContainer record) {
    ++*savesRunning_;  // counted from the hand-over, so a wait started right after sees it
    // From the hand-over on the flag speaks of this save: the next end panel waits for it.
    recordSaved_ = false;
    // The file is on disk before anything waits: a client closed right after the match keeps it.
    StartSequence(SaveRecordToDBRoutine(WriteRecordFile(record)));
}

// Gives nothing only when there is no PlayerData. If the body fails, the error is logged and
// shown, and the result carries FailedBodyUploadText in place of the body, so the upload still
// goes ahead.
std::optional<MatchRecorder::WrittenRecord> MatchRecorder::WriteRecordFile(
    const RecordDataContainer& record) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return std::nullopt;
    // The path is still empty if CheckRecordsToSave has not run before the first save.
    if (recordsPath.empty())
        recordsPath = RecordsRoot() + "/records/" + SafeName(hub->localPlayer.playerName);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    WrittenRecord written;
    written.fileName = RecordFileName(hub->localPlayer.playerName, hub->oponentPlayer.playerName, local);
    written.path = fs::path(recordsPath) / written.fileName;
    written.metadata = RecordMetadata::Of(record);
    std::error_code ignored;
    fs::create_directories(recordsPath, ignored);
    std::ofstream file(written.path, std::ios::binary | std::ios::trunc);
    // The header goes in front of the body, so LoadRecordAndSaveToDB can judge a file's version
    // and metadata before it reads the record.
    file << RecordFileHeader(written.metadata);
    try {
        std::string body = WriteRecordBody(record);
        file << body;
        // Pushes the buffered bytes out now, so that a write failure such as a full disk shows in
        // the stream's state on the next line. The stream itself does not throw, hence the
        // explicit check.
        file.flush();
        if (!file) throw RecordFormatError("the record file could not be written");
        written.uploadText = UploadText(body);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("Something went worng in the serialization process: ") + error.what());
        KyxAlertManager::CreateErrorAlert(std::string("Something went wrong while saving record\nError: ") +
                                          error.what());
        written.uploadText = FailedBodyUploadText();
    }
    return written;
}

Sequence MatchRecorder::SaveRecordToDBRoutine(std::optional<WrittenRecord> written) {
    // The destructor lowers the count on each way out: an early return, the normal end, or the
    // destruction of the suspended sequence. It shares ownership of the counter, so the recorder
    // may already be gone by then.
    struct Settle {
        std::shared_ptr<int> running;
        ~Settle() { --*running; }
    } settle{savesRunning_};
    EnableLoadingScreen("loc_txt_recordmanagment_preparing");
    co_await WaitForSeconds(0.3);
    // Empty means WriteRecordFile found no PlayerData, so no file was written either.
    if (!written) {
        DisableLoadingScreen();
        Debug::LogError("Player Data is NULL!");
        co_return;
    }
    EnableLoadingScreen("loc_txt_recordmanagment_saving");
    co_await NextFrame();
    bool uploaded = false;
    // The flag is passed by reference into another sequence; that holds because this one stays
    // suspended, with its locals alive, until Upload ends.
    co_await Upload(written->path, written->fileName,
                    UploadForm(RecordStem(written->fileName), written->metadata, written->uploadText),
                    uploaded);
    // A failed upload leaves the flag false, as SaveRecordToDB set it at the hand-over.
    if (uploaded) recordSaved_ = true;
    DisableLoadingScreen();
}

// Takes the path, name and form by value because they must last across the wait for the server.
// The file is deleted only after success, so a refused upload leaves it for CheckRecordsToSave; a
// failed deletion is logged and does not change uploaded.
Sequence MatchRecorder::Upload(fs::path path, std::string fileName,
                               std::vector<std::pair<std::string, std::string>> form, bool& uploaded) {
    uploaded = false;
    auto request = WebRequest::PostForm(BackendRequests::Url("gamesrecords/add"), std::move(form));
    co_await request->Send();
    if (!request->succeeded()) {
        LogUploadFailure(*request);
        co_return;
    }
    Debug::Log(std::to_string(request->responseCode()) + " - Record Uploaded to DataBase!");
    uploaded = true;
    DeleteRecordFile(path, fileName);
}

// Sends the files one after another, waiting for each answer before the next. A file that can't be
// read or sent is skipped, and the rest still go.
Sequence MatchRecorder::LoadRecordAndSaveToDB(std::vector<std::string> recordsNames) {
    for (const std::string& name : recordsNames) {
        co_await NextFrame();
        const fs::path path = fs::path(recordsPath) / name;
        auto file = ReadWholeFile(path);
        if (!file) continue;
        RecordFileHeaderInfo header = ReadRecordFileHeader(*file);
        if (!header.isCorrectVersion || header.headerLength <= 0) continue;  // another version: kept
        // The upload form is built from the metadata, so a file of the right version without any
        // can't be sent and is removed.
        if (!header.metadata) {
            DeleteRecordFile(path, name);
            continue;
        }
        std::optional<RecordDataContainer> record = LoadRecord(name);
        if (!record) continue;  // reported by LoadRecord; kept
        // The body is written anew from the parsed record, so only a record that could be read
        // back is uploaded.
        std::string uploadText = UploadText(WriteRecordBody(*record));
        co_await NextFrame();
        bool uploaded = false;
        // The result is not looked at: Upload has already deleted the file or left it in place.
        co_await Upload(path, name, UploadForm(RecordStem(name), *header.metadata, uploadText), uploaded);
    }
}

// An empty name loads the recent record. Nothing comes back for a bad name, a missing file or a
// body that can't be read; each is logged, but only the last raises an alert. The last two also
// close the loading screen a caller may have opened.
std::optional<RecordDataContainer> MatchRecorder::LoadRecord(const std::string& recordName) {
    const std::optional<fs::path> path = RecordFile(recordName);
    if (!path) return std::nullopt;
    const std::string name = path->filename().string();
    auto file = ReadWholeFile(*path);
    if (!file) {
        DisableLoadingScreen();
        Debug::LogError("Record: " + name + " Doesn't Exist");
        return std::nullopt;
    }
    try {
        RecordDataContainer record = ReadRecordFile(*file);
        Debug::Log("Record " + name + " loaded");
        return record;
    } catch (const std::exception& failure) {
        DisableLoadingScreen();
        Debug::LogError(std::string("Record Load Error: ") + failure.what());
        KyxAlertManager::CreateErrorAlert(Localized("loc_txt_recordmanagment_loaderror") + ": " +
                                          failure.what());
        return std::nullopt;
    }
}

std::optional<fs::path> MatchRecorder::RecordFile(const std::string& recordName) {
    std::error_code error;
    // recordsPath stays empty until CheckRecordsToSave or the first save has set it.
    if (recordsPath.empty() || !fs::is_directory(recordsPath, error)) {
        Debug::LogError("Records Directory doesn't exist!");
        return std::nullopt;
    }
    const std::string name = recordName.empty() ? GetRecentRecord() : recordName;
    // Only a name inside the folder: a name with a separator or ".." is not a record of it.
    if (name.empty() || SafeName(RecordStem(name)) != RecordStem(name)) {
        Debug::LogError("Record: " + recordName + " Doesn't Exist");
        return std::nullopt;
    }
    // Whether the file exists is not checked here; LoadRecord finds out when it reads it.
    return fs::path(recordsPath) / name;
}

void MatchRecorder::RequestRecordMetaData(const std::string& userName, int recordsToLoad,
                                          std::function<void(std::string)> callBackOnFinish, int olderThan) {
    std::string url =
        BackendRequests::Url("gamesrecords/get_records/", userName) + "/" + std::to_string(recordsToLoad);
    // Zero or less asks without a limit. With recordsToLoad 20 and olderThan 500 the address ends
    // in "/20?before=500".
    if (olderThan > 0) url += "?before=" + std::to_string(olderThan);
    // The reader passes the answer on untouched, so here only a failed request counts as a
    // failure.
    StartSequence(RequestRoutine(
        std::move(url), std::move(callBackOnFinish),
        [](std::string answer) { return std::optional<std::string>(std::move(answer)); },
        "loc_txt_recordmanagment_listerror"));
}

// After success the loading screen is still open and the caller has to close it; after a failure
// it is already closed and the callback gets empty text.
void MatchRecorder::RequestRecordData(int recordID, std::function<void(std::string)> callBackOnFinish) {
    std::string url = BackendRequests::Url("gamesrecords/gamemovements/" + std::to_string(recordID));
    // The overlay stays for the caller, who reads the record next.
    StartSequence(RequestRoutine(
        std::move(url), std::move(callBackOnFinish),
        [](const std::string& answer) {
            auto moves = MovesFromAnswer(answer);
            // An empty body is no record either: empty text is what a failure hands on.
            if (moves && moves->empty()) moves.reset();
            if (!moves) Debug::LogError("The record's moves answer holds no record");
            return moves;
        },
        "loc_txt_recordmanagment_downloaderror", false));
}

// Fetches url, lets read turn the answer into the wanted text and hands that to done. If set, done
// is called once on either path, with empty text for a failure, so callers need no separate error
// callback. The parameters are held by value across the waits; failedKey is a bare pointer and
// must outlast them, as a string literal does.
Sequence MatchRecorder::RequestRoutine(std::string url, std::function<void(std::string)> done,
                                       std::function<std::optional<std::string>(std::string)> read,
                                       const char* failedKey, bool hideAfterAnswer) {
    EnableLoadingScreen("loc_txt_recordmanagment_connecting");
    co_await NextFrame();
    auto request = WebRequest::Get(url);
    co_await request->Send();
    // Shared by both failures. The loading screen closes before the alert is raised, and the
    // callback comes last.
    auto told = [&] {
        DisableLoadingScreen();
        KyxAlertManager::CreateErrorAlert(
            BackendRequests::CouldNotLoad(failedKey, BackendRequests::FaultOf(*request)));
        if (done) done({});
    };
    if (!request->succeeded()) {
        Debug::LogError(request->error());
        told();
        co_return;
    }
    EnableLoadingScreen("loc_txt_recordmanagment_gatheringdata");
    co_await NextFrame();
    // An answer that holds no record fails as a failed request does.
    std::optional<std::string> answer = read(request->TakeText());
    if (!answer) {
        told();
        co_return;
    }
    // The callback runs before the loading screen is closed, so its work is still covered.
    if (done) done(std::move(*answer));
    if (hideAfterAnswer) DisableLoadingScreen();
}

// Puts the recorded player in the real one's place in PlayerData. LeaveReplay brings the real one
// back from localPlayerData.
void MatchRecorder::EnterReplay(const KyxPlayer& recordedPlayer, Factions recordedFaction) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    // A restart of the replay keeps the real player set aside at its first start.
    if (!replaying_) localPlayerData = hub->localPlayer;
    replaying_ = true;
    hub->localPlayer = recordedPlayer;
    hub->recordedLocalFaction = recordedFaction;
}

void MatchRecorder::LeaveReplay() {
    PlayerData* hub = PlayerData::instance;
    // Without a replay localPlayerData holds no player set aside, and restoring it would overwrite
    // the real one.
    if (!hub || !replaying_) return;
    replaying_ = false;
    // Tells a ReplayAndPlayRound still waiting that its replay has ended, even if a new one starts
    // before it looks.
    ++replayRun_;
    Time::SetTimeScale(1);  // the replay's speed or jump ends with it
    hub->localPlayer = localPlayerData;
    hub->recordedLocalFaction.reset();
    // The replay's match type and opponent are cleared too, so they don't linger after it.
    hub->currentMatch = MatchType{};
    hub->oponentPlayer = KyxPlayer{};
}

// Unlike LeaveReplay this leaves hub->localPlayer alone: putting back the player set aside would
// replace the account that has just logged in.
void MatchRecorder::ForgetReplay() {
    if (PlayerData* hub = PlayerData::instance) hub->recordedLocalFaction.reset();
    if (replaying_) ++replayRun_;
    replaying_ = false;
    localPlayerData = KyxPlayer{};
}

namespace {

// A deck or skins absent from the record leave the player's defaults in place.
KyxPlayer PlayerOfRecord(const RecordPlayerData& data) {
    KyxPlayer player;
    player.playerName = data.playerName;
    player.playerAvatar = data.profileIcon;
    player.level = data.level;
    player.mmr = data.mmr;
    player.experience = data.experience;
    if (data.factionDeck) player.cards = *data.factionDeck;
    if (data.communitySkins) player.communitySkins = *data.communitySkins;
    return player;
}

}  // namespace

void MatchRecorder::PlayRecord(const RecordDataContainer& record) {
    if (!record.LocalPlayerData || !record.OpponentPlayerData) return Debug::LogError("Record is NULL");
    // Kept as a copy, so that RestartRecordAndPlayRound can start the same record again without
    // its caller.
    currentPlayingRecord = record;
    StartRecordMatch();
}

void MatchRecorder::StartRecordMatch() {
    PlayerData* hub = PlayerData::instance;
    Engine* engine = Engine::Current();
    if (!hub || !engine || !currentPlayingRecord) return;
    // Both players can be dereferenced below because PlayRecord refuses a record that lacks
    // either.
    const RecordDataContainer& record = *currentPlayingRecord;
    EnterReplay(PlayerOfRecord(*record.LocalPlayerData), record.LocalPlayerData->playerFactionName);
    hub->oponentPlayer = PlayerOfRecord(*record.OpponentPlayerData);
    // Starting from a fresh MatchType drops whatever an earlier match left before the type is set.
    hub->currentMatch = MatchType{};
    hub->currentMatch.type = TypeOfMatch::record;
    // A record without a community deck empties the hub's deck, so one from an earlier match can't
    // slip into the replay.
    hub->communityDeck = record.communityDeck ? *record.communityDeck : std::vector<std::string>{};
    // The record is the host's view: the leader draw and its afterlife order are the host's.
    hub->isHost = true;
    Debug::Log("Playing record " + record.LocalPlayerData->playerName + " vs " +
               record.OpponentPlayerData->playerName);
    engine->LoadScene("OnlineMatch");
}

// Going to a round means starting the whole record again and jumping ahead once the new match is
// ready.
void MatchRecorder::RestartRecordAndPlayRound(int round) {
    StartRecordMatch();
    StartSequence(ReplayAndPlayRound(round));
}

Sequence MatchRecorder::ReplayAndPlayRound(int round) {
    // Ends when the player leaves the replay it restarted, whatever it waits for then.
    const int run = replayRun_;
    // The run number catches what replaying_ alone would miss: if run is 3 and the player leaves
    // and opens another replay, replaying_ is true again but replayRun_ is 4, so this sequence
    // still ends.
    auto left = [this, run] { return !replaying_ || replayRun_ != run; };
    co_await WaitForSeconds(2);
    // Waits in two stages, first for an active match and then for its replay driver, since JumpTo
    // needs both. Leaving the replay ends either loop.
    while (!left() && (!GameManager::instance || !GameManager::instance->active))
        co_await WaitForSeconds(0.5);
    while (!left() && (!MatchRecorderManager::INS || !MatchRecorderManager::INS->replay()))
        co_await NextFrame();
    // Asked again because the loops also end when the player has left, and INS or its replay may
    // then be null.
    if (!left()) MatchRecorderManager::INS->replay()->JumpTo(round, true);
}

void MatchRecorder::ReturnToMainMenu() {
    LeaveReplay();
    // LeaveReplay returns early when no replay is on, so the normal speed is set here for that
    // case as well.
    Time::SetTimeScale(1);
    if (Engine* engine = Engine::Current()) engine->LoadScene("MainMenuNew");
}

}  // namespace kyx
