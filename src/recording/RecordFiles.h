#pragma once
// The forms a record takes outside memory: the ".replay" file (three header lines, then the
// body), its file name, the summary line, and the upload text of a body. Pure functions (and a
// file's whole text), so the record store and the tests share them.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/recording/RecordModel.h"

namespace kyx {

constexpr int kRecordVersion = 100;

// A record's summary: the element of the backend's record list and the third line of a file.
struct RecordMetadata {
    int id = 0;
    std::string record_name;
    std::string first_player;
    std::string second_player;
    Factions faction_number_fp = Factions::alphaguard;
    Factions faction_number_sp = Factions::alphaguard;
    int winner = 0;
    int points_fp = 0;
    int points_sp = 0;
    GameResults game_number = GameResults::Victory;
    TypeOfMatch game_type_number = TypeOfMatch::casual;
    int game_time = 0;
    int record_version = kRecordVersion;

    static RecordMetadata Of(const RecordDataContainer& record);
    // One line of JSON, the members in declaration order, no blanks.
    std::string ToJson() const;
    // None when the text is not such an object or a value is of the wrong kind or range.
    static std::optional<RecordMetadata> FromJson(std::string_view text);
};

// A file's bytes; none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The file name without ".replay".
std::string RecordStem(std::string_view fileName);

// A file or folder name made from outside text: no separators, no "..", no control characters.
std::string SafeName(std::string_view text);

// A player's name as a record file name holds it: letters and digits of every script stay, as do
// "_" and "-"; any other ASCII character, spaces, controls and invisible format characters become
// "-". The stand-in server takes exactly these names (tools/devserver/rest/gamesrecords.js).
std::string RecordNamePart(std::string_view name);

// "{local}vs{opponent}_{month}_{day}_{year}_{hh}_{mm}_{ss}.replay" from the local clock, each name
// as RecordNamePart makes it.
std::string RecordFileName(const std::string& localName, const std::string& opponentName,
                           const std::tm& localTime);

// The parts of a record's file name "{players}_{month}_{day}_{year}_{hh}_{mm}_{ss}.replay" (the
// developer tools' " - Converted", " - Encoded" and " - Decoded" after the seconds left out).
struct RecordFileNameData {
    std::string players;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    static std::optional<RecordFileNameData> Parse(std::string_view recordName);
};

// The three header lines of a release (or debug) file; the length line counts bytes.
std::string RecordFileHeader(const RecordMetadata& metadata, bool debug = false);
std::string ReleaseRecordFile(const RecordMetadata& metadata, const std::string& body);
// The debug form: the debug header, the record's JSON form and a line feed.
std::string DebugRecordFile(const RecordMetadata& metadata, const RecordDataContainer& record);

struct RecordFileHeaderInfo {
    int headerLength = 0;
    bool isCorrectVersion = false;
    bool isDebugFile = false;
    std::optional<RecordMetadata> metadata;
};
// Reads the header lines of a file's text: a first line that is not a whole number makes the file
// not current, not debug, with header length 0.
RecordFileHeaderInfo ReadRecordFileHeader(std::string_view file);
// The record of a current release file; throws RecordFormatError for anything else.
RecordDataContainer ReadReleaseRecordFile(std::string_view file);
// The record of a current file of either form (a debug file's lines from the fourth on, joined
// without separators, are its JSON form); throws RecordFormatError for anything else.
RecordDataContainer ReadRecordFile(std::string_view file);

// Base64 of the body with "/" replaced by "#", and back (none when it is not such a text).
std::string UploadText(std::string_view body);
std::optional<std::string> BodyFromUploadText(std::string_view text);
// The upload text of a body that could not be produced: the single byte 0xFF.
std::string FailedBodyUploadText();

// The upload form, fields in order.
std::vector<std::pair<std::string, std::string>> UploadForm(const std::string& recordName,
                                                            const RecordMetadata& metadata,
                                                            const std::string& uploadText);

// The Base64 body of a moves answer [{"game_movements":"..."}], "#" turned back into "/";
// none when the answer has no such frame.
std::optional<std::string> MovesFromAnswer(std::string_view answer);

}  // namespace kyx
