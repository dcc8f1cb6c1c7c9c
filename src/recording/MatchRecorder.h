#pragma once
// The app-wide record store: writes each finished match record into a ".replay" file in the
// player's records folder, uploads it and deletes the file once uploaded; files whose upload
// failed go up after the player's next login. It lists a player's records and downloads one's
// moves for the history, and holds the real local player aside during a replay.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/account/AccountRecords.h"
#include "src/recording/RecordFiles.h"
#include "src/recording/RecordModel.h"

namespace kyx {

class MatchRecorder : public Singleton<MatchRecorder> {
  public:
    static MatchRecorder* INS() { return instance; }
    void Awake() override { SingletonAwake(); }

    std::string recordsPath;       // the logged-in player's records folder
    std::string persistentFolder;  // where "records" lives; empty: the engine's persistent data folder
    KyxPlayer localPlayerData;     // the real local player while a recorded one stands in

    // False from the moment a save starts writing its file, true once its upload succeeded.
    bool RecordSaved() const { return recordSaved_; }
    // No save is writing or uploading: the last one has ended, whatever its upload did.
    bool SaveSettled() const { return *savesRunning_ == 0; }

    // After a login: makes the player's folder, or sends the files left in it.
    void CheckRecordsToSave();
    // Writes the file, uploads the record, deletes the file once uploaded.
    void SaveRecordToDB(RecordDataContainer record);

    // The backend's record list of a player, newest first (a JSON array text; empty on failure,
    // which a dialog has told); olderThan > 0: the page of records older than that id.
    void RequestRecordMetaData(const std::string& userName, int recordsToLoad,
                               std::function<void(std::string)> callBackOnFinish, int olderThan = 0);
    // A record's Base64 body text (empty on failure, which a dialog has told).
    void RequestRecordData(int recordID, std::function<void(std::string)> callBackOnFinish);

    // A current release file of the folder; none (logged and shown) otherwise.
    std::optional<RecordDataContainer> LoadRecord(const std::string& recordName);

    // The recorded player (of that faction) takes the local player's place for the replay.
    void EnterReplay(const KyxPlayer& recordedPlayer, Factions recordedFaction);
    // Puts the real local player back, with a fresh current match and an empty opponent. Every
    // way out of a replay ends here.
    void LeaveReplay();
    // A login: the account is the local player now, and nothing set aside is kept.
    void ForgetReplay();
    bool Replaying() const { return replaying_; }

    // The record being replayed, kept until the next one: a restart replays it.
    std::optional<RecordDataContainer> currentPlayingRecord;
    // Starts the replay of record: the recorded players stand in, the match scene loads; nothing
    // without both players.
    void PlayRecord(const RecordDataContainer& record);
    // The current replay again from its start, run to round and paused there.
    void RestartRecordAndPlayRound(int round);
    // Leaves the replay: the real local player back, the main menu.
    void ReturnToMainMenu();

    // The loading overlay with a localised text, and its end.
    void EnableLoadingScreen(const std::string& key);
    void DisableLoadingScreen();

    // The developer tools (RecordTools.cpp; the debug panel of development builds calls them). A
    // name is a file of the records folder, the newest when empty; results go to the log.
    void PlayRecord(const std::string& recordName);  // a file of either form
    void PrintRecord(const std::string& recordName);
    std::vector<std::string> ListRecords();  // the names without extension
    std::string GetRecentRecord();           // by the date and time in the names
    // "<name> - Converted.replay" in the other form.
    void GetReleaseRecord(const std::string& recordName);
    void GetDebugRecord(const std::string& recordName);
    // A stored record into the folder: mode "release" as "Record ID <id>.release" (the body alone),
    // "debug" as "Record ID <id>.debug" (its JSON form).
    void LoadRecordFromDBAndSave(const std::string& recordMode, int recordID);

  private:
    // A record's file as the save wrote it, and what goes up.
    struct WrittenRecord {
        std::filesystem::path path;
        std::string fileName;
        RecordMetadata metadata;
        std::string uploadText;
    };
    // None without the player data.
    std::optional<WrittenRecord> WriteRecordFile(const RecordDataContainer& record);
    Sequence SaveRecordToDBRoutine(std::optional<WrittenRecord> written);
    // Posts a record's form; once the backend took it, its file goes. uploaded tells which.
    Sequence Upload(std::filesystem::path path, std::string fileName,
                    std::vector<std::pair<std::string, std::string>> form, bool& uploaded);
    Sequence LoadRecordAndSaveToDB(std::vector<std::string> recordsNames);
    // A GET whose answer, read by read (none: no record), goes to done; empty text on a failure,
    // after a dialog with the text of failedKey and what went wrong.
    Sequence RequestRoutine(std::string url, std::function<void(std::string)> done,
                            std::function<std::optional<std::string>(std::string)> read,
                            const char* failedKey, bool hideAfterAnswer = true);
    std::string RecordsRoot() const;
    // The current record's players stand in and the match scene loads.
    void StartRecordMatch();
    // Once the restarted replay runs: to round, at time scale 20, ending paused.
    Sequence ReplayAndPlayRound(int round);
    // The tools' wait with the overlay, then the record of that file to use (else noRecord logged).
    Sequence WithRecordFile(std::string recordName, std::string overlayText, std::string noRecord,
                            std::function<void(const RecordDataContainer&)> use);
    // The file of that name (the newest when empty) in the folder; none, logged, otherwise.
    std::optional<std::filesystem::path> RecordFile(const std::string& recordName);
    // A file converted to the other form (debug: to the debug form).
    void ConvertRecord(const std::string& recordName, bool debug);

    bool replaying_ = false;
    int replayRun_ = 0;  // counts the replays left: a restart's wait ends with its replay
    bool recordSaved_ = false;
    // Shared with the save sequences: a sequence's frame may be destroyed after the recorder (at
    // the engine's end, or when the recorder's object goes first), and its count must stay valid.
    std::shared_ptr<int> savesRunning_ = std::make_shared<int>(0);
};

}  // namespace kyx
