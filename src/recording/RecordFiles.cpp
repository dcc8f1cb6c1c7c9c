/*
 * Converts a record between memory and its outside forms: a file of three header lines and a body,
 * a file name, a one-line JSON summary and a Base64 text for upload. Saving goes from
 * RecordMetadata::Of through ToJson into RecordFileHeader, with the body appended after it.
 * Loading reads the header first, refuses a version other than the current one, then takes the
 * body by byte length for a release file or by line for a debug file. The parsing helpers report
 * bad input as an empty optional or false, while the two file readers throw RecordFormatError.
 */
#include "src/recording/RecordFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/text/Utf8.h"

#include "src/recording/RecordBinary.h"
#include "src/recording/RecordJson.h"

namespace kyx {

namespace {

using Json = nlohmann::ordered_json;

// A character's index here is its six-bit value; encoding indexes the string and decoding searches
// it, so the order must not change.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    // One or two bytes remain: they are padded with zero bits, and "=" fills the group to four
    // characters. The single byte 0xFF gives the values 63 and 48, so "/w==".
    if (size_t left = bytes.size() - i) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (left == 2) n |= uint8_t(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(left == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Strict decoding: the length must be a multiple of four and blanks or line breaks are refused. An
// empty text is valid and gives an empty body, which differs from none.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only as the third or fourth character of the last group. The shift
            // still happens, so the real bits stay in place: "QQ==" gives n = 0x410000 and one
            // byte, 0x41.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            size_t v = kAlphabet.find(c);
            // The pad test refuses a group such as "QQ=Q", where data follows the padding.
            if (v == std::string_view::npos || pad) return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        out.push_back(static_cast<char>((n >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
    }
    return out;
}

// The whole text must be one number that fits an int. Leading zeros pass, which the padded length
// line and the two-digit time fields rely on; a leading blank, a plus sign or trailing characters
// do not.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The next line (without its line feed) from pos; pos moves past the line feed.
std::string_view NextLine(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return {};
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Without a final line feed this leaves pos one past the size, so callers must compare with
    // pos < size, as the check at the top does.
    pos = end + 1;
    // Drops one carriage return, so header lines ending in CR LF parse like those ending in LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// A missing key is a success that leaves the default in out; a value of the wrong kind or outside
// 0 to last fails. The caller passes the highest enumerator number as last, so it must grow with
// the enum.
template <typename Enum>
bool EnumIn(const Json& json, const char* key, int last, Enum& out) {
    if (!json.contains(key)) return true;
    const Json& value = json[key];
    if (!value.is_number_integer()) return false;
    int number = value.get<int>();
    if (number < 0 || number > last) return false;
    out = static_cast<Enum>(number);
    return true;
}

// The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of turning
// into a negative int.
bool IntIn(const Json& json, const char* key, int& out) {
    if (!json.contains(key)) return true;
    const Json& value = json[key];
    if (!value.is_number_integer()) return false;
    auto number = value.get<int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) return false;
    out = static_cast<int>(number);
    return true;
}

// Absence keeps the default here too, but a JSON null is present and not a string, so it fails.
bool TextIn(const Json& json, const char* key, std::string& out) {
    if (!json.contains(key)) return true;
    if (!json[key].is_string()) return false;
    out = json[key].get<std::string>();
    return true;
}

}  // namespace

// The first player is the local one and the second the opponent, so winner is 1 only when the
// local player won. An absent player leaves its fields at their defaults. The id and record_name
// are not filled in here.
RecordMetadata RecordMetadata::Of(const RecordDataContainer& record) {
    RecordMetadata meta;
    if (const auto& local = record.LocalPlayerData) {
        meta.first_player = local->playerName;
        meta.faction_number_fp = local->playerFactionName;
        meta.winner = local->winner ? 1 : 0;
        meta.points_fp = local->totalScore;
    }
    if (const auto& opponent = record.OpponentPlayerData) {
        meta.second_player = opponent->playerName;
        meta.faction_number_sp = opponent->playerFactionName;
        meta.points_sp = opponent->totalScore;
    }
    meta.game_type_number = record.matchType;
    meta.game_number = record.endReason;
    meta.game_time = record.matchTime;
    return meta;
}

std::string RecordMetadata::ToJson() const {
    Json json{{"id", id},
              {"record_name", record_name},
              {"first_player", first_player},
              {"second_player", second_player},
              {"faction_number_fp", static_cast<int>(faction_number_fp)},
              {"faction_number_sp", static_cast<int>(faction_number_sp)},
              {"winner", winner},
              {"points_fp", points_fp},
              {"points_sp", points_sp},
              {"game_number", static_cast<int>(game_number)},
              {"game_type_number", static_cast<int>(game_type_number)},
              {"game_time", game_time},
              {"record_version", record_version}};
    // Indent -1 keeps everything on one line, which the line-based header needs; line feeds inside
    // a name are escaped. Bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RecordMetadata> RecordMetadata::FromJson(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value, which the object test below
    // turns into none.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    RecordMetadata meta;
    // The first bad member ends the chain and the whole summary is dropped, so no half-filled one
    // is returned. Unknown keys are ignored, and record_version is read but not compared with the
    // current version.
    bool ok = IntIn(json, "id", meta.id) && TextIn(json, "record_name", meta.record_name) &&
              TextIn(json, "first_player", meta.first_player) &&
              TextIn(json, "second_player", meta.second_player) &&
              EnumIn(json, "faction_number_fp", 3, meta.faction_number_fp) &&
              EnumIn(json, "faction_number_sp", 3, meta.faction_number_sp) &&
              IntIn(json, "winner", meta.winner) && IntIn(json, "points_fp", meta.points_fp) &&
              IntIn(json, "points_sp", meta.points_sp) && EnumIn(json, "game_number", 6, meta.game_number) &&
              EnumIn(json, "game_type_number", 4, meta.game_type_number) &&
              IntIn(json, "game_time", meta.game_time) && IntIn(json, "record_version", meta.record_version);
    if (!ok) return std::nullopt;
    return meta;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Binary mode keeps line endings untranslated, since the header length counts bytes. An empty
    // file gives an empty text, not none.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The match is case-sensitive and removes one extension at most; a bare ".replay" becomes an empty
// text.
std::string RecordStem(std::string_view fileName) {
    constexpr std::string_view kExtension = ".replay";
    if (fileName.size() >= kExtension.size() &&
        fileName.substr(fileName.size() - kExtension.size()) == kExtension)
        fileName.remove_suffix(kExtension.size());
    return std::string(fileName);
}

// Works byte by byte: "a/b.c" becomes "a-b-c". Bytes from 0x80 up pass unchanged, so UTF-8 letters
// stay whole. An empty text becomes "player", so the result is never empty.
std::string SafeName(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        bool unsafe = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '.';
        out.push_back(unsafe ? '-' : static_cast<char>(c));
    }
    return out.empty() ? std::string("player") : out;
}

namespace {

// Outside ASCII: spaces, controls and the invisible format characters (joiners, direction marks,
// byte-order mark, specials) are no part of a name; every other code point is.
bool NamePoint(char32_t c) {
    // ASCII is decided by a list of what is allowed, everything above it by a list of what is not.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    // Both ends of a range are included. The last one covers U+FFFD, so undecodable bytes end up
    // as "-" in a name.
    constexpr std::pair<char32_t, char32_t> kNot[] = {{0x80, 0xA0},     {0xAD, 0xAD},     {0xD800, 0xDFFF},
                                                      {0x61C, 0x61C},   {0x1680, 0x1680}, {0x180E, 0x180E},
                                                      {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},
                                                      {0x3000, 0x3000}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFF}};
    for (auto [low, high] : kNot)
        if (c >= low && c <= high) return false;
    return c <= 0x10FFFF;
}

}  // namespace

// Works on code points, not bytes, so a multi-byte character is kept whole or replaced by a single
// "-": "A b.é" becomes "A-b-é".
std::string RecordNamePart(std::string_view name) {
    std::string out;
    for (char32_t c : Utf8::Decode(name)) {  // a byte that is no UTF-8 decodes as U+FFFD
        if (NamePoint(c))
            Utf8::Append(out, c);
        else
            out.push_back('-');
    }
    return out.empty() ? std::string("player") : out;
}

std::string RecordFileName(const std::string& localName, const std::string& opponentName, const std::tm& t) {
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and + 1900. Underscores separate
    // the six numbers in the order that Parse reads back.
    std::snprintf(stamp, sizeof stamp, "_%d_%d_%d_%02d_%02d_%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return RecordNamePart(localName) + "vs" + RecordNamePart(opponentName) + stamp + ".replay";
}

std::optional<RecordFileNameData> RecordFileNameData::Parse(std::string_view name) {
    // Each suffix is tried once, in this order, so ".replay" must come first to uncover a tool
    // suffix before it. A name that is nothing but a suffix is left alone.
    for (std::string_view suffix : {".replay", " - Converted", " - Encoded", " - Decoded"})
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    // From the end: the players' part may hold "_" itself.
    std::array<int, 6> numbers{};
    // Takes the seconds first and the month last. "A_BvsC_1_2_30_04_05_06" gives up six numbers
    // and leaves "A_BvsC" as the players. Fewer than six numeric parts gives none.
    for (int i = 5; i >= 0; --i) {
        const size_t cut = name.rfind('_');
        if (cut == std::string_view::npos) return std::nullopt;
        auto value = WholeNumber(name.substr(cut + 1));
        if (!value) return std::nullopt;
        numbers[static_cast<size_t>(i)] = *value;
        name = name.substr(0, cut);
    }
    RecordFileNameData parts;
    parts.players = std::string(name);
    parts.month = numbers[0];
    parts.day = numbers[1];
    parts.year = numbers[2];
    parts.hour = numbers[3];
    parts.minute = numbers[4];
    parts.second = numbers[5];
    return parts;
}

std::string RecordFileHeader(const RecordMetadata& metadata, bool debug) {
    const std::string rest =
        std::to_string(kRecordVersion) + (debug ? "-Debug" : "-Release") + "\n" + metadata.ToJson() + "\n";
    // The length line counts itself: grow its digits until the number fits.
    for (size_t digits = 4;; ++digits) {
        // The count covers the digits, their line feed and the rest. With 300 bytes of rest, 4 + 1
        // + 300 = 305 is written as "0305"; with 9995, the sum 10000 needs a fifth digit, and the
        // next pass writes "10001".
        size_t length = digits + 1 + rest.size();
        std::string number = std::to_string(length);
        if (number.size() <= digits) return std::string(digits - number.size(), '0') + number + "\n" + rest;
    }
}

std::string ReleaseRecordFile(const RecordMetadata& metadata, const std::string& body) {
    return RecordFileHeader(metadata) + body;
}

// The length line still counts just the three header lines, as in a release file.
std::string DebugRecordFile(const RecordMetadata& metadata, const RecordDataContainer& record) {
    return RecordFileHeader(metadata, true) + record.ToJson() + "\n";
}

// Gathers what it can without judging it: a bad version line leaves both flags false, and a bad
// summary leaves metadata empty. Neither file reader looks at metadata, so a damaged summary alone
// does not block loading.
RecordFileHeaderInfo ReadRecordFileHeader(std::string_view file) {
    RecordFileHeaderInfo info;
    size_t pos = 0;
    auto length = WholeNumber(NextLine(file, pos));
    if (!length) return info;
    info.headerLength = *length;
    std::string_view version = NextLine(file, pos);
    // "100-Debug" splits into the version and the form. Anything other than exactly "Debug" after
    // the dash counts as not debug.
    if (size_t dash = version.find('-'); dash != std::string_view::npos) {
        info.isCorrectVersion = version.substr(0, dash) == std::to_string(kRecordVersion);
        info.isDebugFile = version.substr(dash + 1) == "Debug";
    }
    info.metadata = RecordMetadata::FromJson(NextLine(file, pos));
    return info;
}

RecordDataContainer ReadReleaseRecordFile(std::string_view file) {
    RecordFileHeaderInfo header = ReadRecordFileHeader(file);
    if (!header.isCorrectVersion) throw RecordFormatError("OutDated record Version");
    if (header.isDebugFile) throw RecordFormatError("Not a release record file");
    // Tested before substr, which throws a different exception when the start lies past the end. A
    // length equal to the file size passes and hands on an empty body.
    if (header.headerLength <= 0 || static_cast<size_t>(header.headerLength) > file.size())
        throw RecordFormatError("Record header length is out of the file");
    // The body starts at the stated byte offset, not after a search for line feeds, because binary
    // data may contain any byte.
    return ReadRecordBody(file.substr(static_cast<size_t>(header.headerLength)));
}

RecordDataContainer ReadRecordFile(std::string_view file) {
    RecordFileHeaderInfo header = ReadRecordFileHeader(file);
    if (!header.isCorrectVersion) throw RecordFormatError("OutDated record Version");
    // The release reader parses the header again and makes its own checks, so it also works when
    // called directly.
    if (!header.isDebugFile) return ReadReleaseRecordFile(file);
    size_t pos = 0;
    // The debug form is found by skipping three lines, so a header length that no longer fits
    // after hand editing does no harm.
    for (int line = 0; line < 3; ++line) NextLine(file, pos);
    std::string json;
    while (pos < file.size()) json += NextLine(file, pos);
    return ReadRecordJson(json);
}

// "#" is not in the Base64 alphabet, so the swap can be undone without ambiguity.
std::string UploadText(std::string_view body) {
    std::string text = Base64(body);
    std::replace(text.begin(), text.end(), '/', '#');
    return text;
}

// A text that still holds "/" decodes as well, so the result of MovesFromAnswer can be passed in
// directly.
std::optional<std::string> BodyFromUploadText(std::string_view text) {
    std::string base64(text);
    std::replace(base64.begin(), base64.end(), '#', '/');
    return FromBase64(base64);
}

// The result is "#w==", the Base64 "/w==" after the swap.
std::string FailedBodyUploadText() {
    return UploadText(std::string(1, '\xFF'));
}

// The name comes from recordName and the version from kRecordVersion, not from the summary's own
// members; the id is not sent.
std::vector<std::pair<std::string, std::string>> UploadForm(const std::string& recordName,
                                                            const RecordMetadata& m,
                                                            const std::string& uploadText) {
    return {{"record_name", recordName},
            {"first_player", m.first_player},
            {"second_player", m.second_player},
            {"faction_number_fp", std::to_string(static_cast<int>(m.faction_number_fp))},
            {"faction_number_sp", std::to_string(static_cast<int>(m.faction_number_sp))},
            {"winner", std::to_string(m.winner)},
            {"points_fp", std::to_string(m.points_fp)},
            {"points_sp", std::to_string(m.points_sp)},
            {"game_number", std::to_string(static_cast<int>(m.game_number))},
            {"game_type_number", std::to_string(static_cast<int>(m.game_type_number))},
            {"game_time", std::to_string(m.game_time)},
            {"record_version", std::to_string(kRecordVersion)},
            {"game_movements", uploadText}};
}

std::optional<std::string> MovesFromAnswer(std::string_view answer) {
    constexpr std::string_view kOpen = "[{\"game_movements\":\"";
    constexpr std::string_view kClose = "\"}]";
    // The size test comes first so the opening and closing frames cannot overlap. The match is
    // exact: an extra blank, field or second element gives none.
    if (answer.size() < kOpen.size() + kClose.size() || answer.substr(0, kOpen.size()) != kOpen ||
        answer.substr(answer.size() - kClose.size()) != kClose)
        return std::nullopt;
    // The text between the frames is returned still encoded: an answer holding "#w==" yields
    // "/w==".
    std::string text(answer.substr(kOpen.size(), answer.size() - kOpen.size() - kClose.size()));
    std::replace(text.begin(), text.end(), '#', '/');
    return text;
}

}  // namespace kyx
