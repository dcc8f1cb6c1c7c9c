// The record store's developer tools: files of the records folder listed, printed, replayed and
// turned into the other form, and a stored record fetched into the folder; and their panel.
#include "src/recording/RecordTools.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"
#include "src/services/LoadingUI.h"

namespace kyx {

namespace fs = std::filesystem;

namespace {

// Does nothing when no overlay exists, so the tools can call it without checking first.
void ShowOverlay(const std::string& text) {
    if (LoadingUI* overlay = LoadingUI::instance) overlay->OpenLoadingUI(text);
}

// Replaces an existing file of that name. A file that can't be opened and a write that fails both
// leave the stream in a failed state, so the single test at the end covers both.
bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushed before the test, because buffered bytes could otherwise fail only when the stream
    // closes, after success had been reported.
    out.flush();
    if (out) return true;
    Debug::LogError("The record file " + path.filename().string() + " could not be written");
    return false;
}

// A missing list and an empty one both give an empty string; the ids "a" and "b" give "a b".
std::string Joined(const std::optional<std::vector<std::string>>& ids) {
    std::string out;
    for (const std::string& id : ids ? *ids : std::vector<std::string>{})
        out += (out.empty() ? "" : " ") + id;
    return out;
}

// A readable dump of a record, one line per step.
std::string Dump(const RecordDataContainer& record) {
    std::string out = "///// BEGIN RECORD //////\n";
    // Walks over pointers to the two optionals, so a record that lacks a player is still dumped,
    // without that player's line.
    for (const auto* player : {&record.LocalPlayerData, &record.OpponentPlayerData}) {
        if (!*player) continue;
        const RecordPlayerData& p = **player;
        out += p.playerName + ": faction " + std::to_string(static_cast<int>(p.playerFactionName)) +
               ", deck " + Joined(p.factionDeck) + ", score " + std::to_string(p.totalScore) +
               (p.winner ? ", winner" : "") + "\n";
    }
    out += "Result " + std::to_string(static_cast<int>(record.endReason)) + ", match time " +
           std::to_string(record.matchTime) + " s\n";
    // When matchActions is set it wins, even if it is empty; matchActionsList is read only when it
    // is not set.
    for (const RecordMatchAction& step :
         record.matchActions ? *record.matchActions : record.matchActionsList) {
        out += "round " + std::to_string(step.round) + " turn " + std::to_string(step.playerTurn) + " at " +
               std::to_string(step.timeToWait) + " s: " + RecordActionName(step.action);
        // Both card parts are optional and independent, so a step's line can carry neither, one or
        // both.
        if (step.cardData)
            out += " " + step.cardData->cardID + " row " + std::to_string(step.cardData->position);
        if (step.factionCardData)
            out += " " + step.factionCardData->cardID + " of " + step.factionCardData->cardOwner;
        out += "\n";
    }
    return out + "/////  END RECORD  //////";
}

}  // namespace

// The file is loaded by WithRecordFile, which then hands the record to the overload that takes a
// container.
void MatchRecorder::PlayRecord(const std::string& recordName) {
    StartSequence(WithRecordFile(recordName, "Loading record", "Record is NULL",
                                 [this](const RecordDataContainer& record) { PlayRecord(record); }));
}

void MatchRecorder::PrintRecord(const std::string& recordName) {
    StartSequence(WithRecordFile(recordName, "Loading Record", "Record is NULL!",
                                 [](const RecordDataContainer& record) { Debug::Log(Dump(record)); }));
}

// The strings and the callback are taken by value because the coroutine outlives the caller's
// temporaries: references would dangle after the first wait. The record is a local of the
// coroutine, so a callback that needs it after returning has to copy it.
Sequence MatchRecorder::WithRecordFile(std::string recordName, std::string overlayText, std::string noRecord,
                                       std::function<void(const RecordDataContainer&)> use) {
    ShowOverlay(overlayText);
    // The load below has no suspension point, so this wait is the chance for frames to show the
    // overlay before it starts.
    co_await WaitForSeconds(0.3);
    std::optional<RecordDataContainer> record = LoadRecord(recordName);
    // Taken down before the result is looked at, so that a failed load also removes the overlay.
    DisableLoadingScreen();
    if (record)
        use(*record);
    else
        Debug::LogError(noRecord);
}

// Takes in every regular file, whatever its extension, and leaves out subfolders. The names are
// both logged and returned.
std::vector<std::string> MatchRecorder::ListRecords() {
    std::vector<std::string> names;
    std::error_code error;
    if (recordsPath.empty() || !fs::is_directory(recordsPath, error)) {
        Debug::LogError("Records Directory doesn't exist!");
        return names;
    }
    // With an error code the iterator starts at its end when the folder can't be opened, which
    // gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(recordsPath, error))
        if (entry.is_regular_file(error)) names.push_back(RecordStem(entry.path().filename().string()));
    // Directory iteration has no defined order, so the names are sorted to keep the listing
    // stable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) Debug::Log(name);
    return names;
}

// Judges age by the time written in the file name, not by the file system's time, so copying a
// file does not make it newer. Returns an empty string when no name qualifies.
std::string MatchRecorder::GetRecentRecord() {
    std::error_code error;
    if (recordsPath.empty() || !fs::is_directory(recordsPath, error)) {
        Debug::LogError("Records Directory doesn't exist!");
        return {};
    }
    std::string newest;
    std::tuple<int, int, int, int, int, int> newestAt{};
    for (const auto& entry : fs::directory_iterator(recordsPath, error)) {
        const std::string name = entry.path().filename().string();
        // Only the part before the first underscore is searched for "vs"; a name without an
        // underscore is searched whole.
        if (name.substr(0, name.find('_')).find("vs") == std::string::npos) continue;
        const auto parts = RecordFileNameData::Parse(name);
        if (!parts) continue;
        // Tuples compare from the left, so the year must come first and the second last: January
        // 31 at 23:00 is older than February 1 at 01:00 of the same year.
        const auto at =
            std::tuple(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second);
        // The first match is taken through the empty check. Equal times fall back to the greater
        // name, so the result does not depend on the directory's order.
        if (newest.empty() || at > newestAt || (at == newestAt && name > newest)) {
            newest = name;
            newestAt = at;
        }
    }
    return newest;
}

void MatchRecorder::GetReleaseRecord(const std::string& recordName) {
    ConvertRecord(recordName, false);
}

void MatchRecorder::GetDebugRecord(const std::string& recordName) {
    ConvertRecord(recordName, true);
}

// Here debug names the wanted form, not the present one. The header is read first, so a file
// already in that form is left alone before the whole record is loaded.
void MatchRecorder::ConvertRecord(const std::string& recordName, bool debug) {
    const std::optional<fs::path> path = RecordFile(recordName);
    if (!path) return;
    const auto file = ReadWholeFile(*path);
    if (!file) return Debug::LogError("Record: " + path->filename().string() + " Doesn't Exist");
    const RecordFileHeaderInfo header = ReadRecordFileHeader(*file);
    if (header.isDebugFile == debug)
        return Debug::Log(debug ? "Record is already on Debug Mode" : "Record is already on Release mode");
    std::optional<RecordDataContainer> record = LoadRecord(path->filename().string());
    if (!record) return;
    // The file's own metadata is kept when its header has it; otherwise it is derived from the
    // record.
    const RecordMetadata metadata = header.metadata ? *header.metadata : RecordMetadata::Of(*record);
    try {
        // The debug form is built from the record itself, the release form from its serialized
        // body. Conversion finishes before the output file is opened, so a format error leaves an
        // earlier converted file as it was.
        const std::string converted = debug ? DebugRecordFile(metadata, *record)
                                            : ReleaseRecordFile(metadata, WriteRecordBody(*record));
        const fs::path to =
            fs::path(recordsPath) / (RecordStem(path->filename().string()) + " - Converted.replay");
        if (WriteFile(to, converted)) Debug::Log("Record written to " + to.filename().string());
    } catch (const RecordFormatError& error) {
        Debug::LogError(std::string("Record Load Error: ") + error.what());
    }
}

// The mode is checked before the request because it later serves as the file's extension. The
// callback copies the mode and the id, since it may run after this call's arguments are gone.
void MatchRecorder::LoadRecordFromDBAndSave(const std::string& recordMode, int recordID) {
    if (recordMode != "release" && recordMode != "debug") return Debug::LogError("Unknow Record Mode");
    RequestRecordData(recordID, [this, recordMode, recordID](std::string moves) {
        ShowOverlay("Converting Base64 String");
        const std::optional<std::string> body = BodyFromUploadText(moves);
        // Empty moves end quietly here; only text that is present but can't be decoded is logged.
        if (moves.empty() || !body) {
            DisableLoadingScreen();
            if (!moves.empty()) Debug::LogError("The record's moves are not Base64 text");
            return;
        }
        ShowOverlay("Deserializing binary data");
        try {
            // The body is parsed for the release form too, although its bytes are stored
            // unchanged: a body that does not parse throws here, before a file is written.
            const RecordDataContainer record = ReadRecordBody(*body);
            std::error_code ignored;
            // An error is ignored here because a folder that could not be made shows up as a
            // failed write below.
            fs::create_directories(recordsPath, ignored);
            // Id 7 in debug mode gives "Record ID 7.debug"; fetching it again replaces that file.
            const fs::path to =
                fs::path(recordsPath) / ("Record ID " + std::to_string(recordID) + "." + recordMode);
            if (WriteFile(to, recordMode == "release" ? *body : record.ToJson()))
                Debug::Log("Record written to " + to.filename().string());
        } catch (const RecordFormatError& error) {
            Debug::LogError(std::string("Record Load Error: ") + error.what());
        }
        // Reached after the catch as well, so the overlay goes whether or not the record was read.
        DisableLoadingScreen();
    });
}

void AddRecordTools(GameObject* parent, const UIFactory::Placement& area) {
    GameObject* box =
        &UIFactory::CreateImage(parent, "RecordTools", {0.1f, 0.1f, 0.14f, 0.96f}, area)->gameObject();
    const float width = area.size.x - 20;
    // y is the distance down from the box's top edge, hence the minus sign.
    auto row = [width](float y) { return UIFactory::Placement{{0.5f, 1}, {0, -y}, {width, 30}, {0.5f, 1}}; };
    UIFactory::CreateText(box, "RecordToolsTitle", "Records", 18, row(8));
    InputField* name =
        UIFactory::CreateInputField(box, "RecordName", "Record file (empty: the newest)", row(44));
    InputField* id = UIFactory::CreateInputField(box, "RecordId", "Record ID on the server", row(80));
    // The store is looked up at each click, not when the panel is built, so the buttons follow
    // whichever store exists then and do nothing without one.
    auto store = [] { return MatchRecorder::INS(); };
    auto named = [name] { return name->text(); };
    // A record id: the whole field as a positive number, else 0 (which names no record).
    auto recordId = [id] {
        int value = 0;
        const std::string& text = id->text();
        // Parsing must use up the whole text: "12" gives 12, while "12x", "-3", an empty field and
        // a number too large for an int all give 0.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
    };
    struct Tool {
        const char* object;
        const char* label;
        std::function<void()> run;
    };
    // The lambdas capture their helpers by value, since they run on clicks long after this
    // function's locals are gone.
    const Tool tools[] = {
        {"ListRecords", "List",
         [store] {
             if (store()) store()->ListRecords();
         }},
        {"PrintRecord", "Print",
         [store, named] {
             if (store()) store()->PrintRecord(named());
         }},
        {"PlayRecordFile", "Play",
         [store, named] {
             if (store()) store()->PlayRecord(named());
         }},
        {"ToReleaseForm", "To release",
         [store, named] {
             if (store()) store()->GetReleaseRecord(named());
         }},
        {"ToDebugForm", "To debug",
         [store, named] {
             if (store()) store()->GetDebugRecord(named());
         }},
        {"FetchRelease", "Fetch release",
         [store, recordId] {
             if (store()) store()->LoadRecordFromDBAndSave("release", recordId());
         }},
        {"FetchDebug", "Fetch debug",
         [store, recordId] {
             if (store()) store()->LoadRecordFromDBAndSave("debug", recordId());
         }},
    };
    // Rows are 30 high with a gap of 6. The seven buttons start at 118, 154 and so on to 334, so
    // the area needs a height of at least 364; another tool adds 36.
    float y = 118;
    for (const Tool& tool : tools) {
        Button* button =
            UIFactory::CreateButton(box, tool.object, tool.label, row(y), {0.28f, 0.3f, 0.36f, 1});
        button->onClick.AddListener(tool.run);
        y += 36;
    }
}

}  // namespace kyx
