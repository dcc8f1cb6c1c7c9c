/*
 * Reads and writes the slash-separated move strings. Writer appends fields behind the sender and
 * type name; Decode splits a string and checks its type, sender and length, leaving the single
 * values to the Parse functions. Type names and minimum lengths come from the MoveTypes records,
 * so both directions use the same table.
 */
#include "src/actions/MoveWire.h"

#include <array>
#include <charconv>

#include "src/actions/MoveType.h"

namespace MoveWire {

namespace {

// The index is the ActionOrigins value, used in both directions by ParseOrigin and OriginName, so
// this order must follow the enum.
constexpr std::array<std::string_view, 6> kOriginNames = {"faction",     "roundEffect", "lastingEffect",
                                                          "gameManager", "other",       "localtimer"};
}  // namespace

std::string_view TypeName(WireType type) {
    return MoveTypes::Of(type).name;
}

// Records without a name are skipped; otherwise an empty type field would match a type nobody
// declared.
std::optional<WireType> TypeFromName(std::string_view name) {
    for (const MoveType& record : MoveTypes::All())
        if (!record.name.empty() && record.name == name) return record.type;
    return std::nullopt;
}

size_t MinimumFields(WireType type) {
    return MoveTypes::Of(type).minimumFields;
}

// Gives one field more than there are slashes: "a//b" yields "a", "" and "b", and an empty text
// yields one empty field. The views point into text, which must outlive them.
void Split(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t slash = text.find(kSeparator, start);
        if (slash == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

std::optional<int> ParseInt(std::string_view field) {
    if (field.empty()) return std::nullopt;
    int value = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // Refuses trailing characters and numbers too large for int: "12a" stops before the end and
    // fails, "-3" passes.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view field) {
    if (field == "True") return true;
    if (field == "False") return false;
    return std::nullopt;
}

std::optional<ActionOrigins> ParseOrigin(std::string_view field) {
    for (size_t i = 0; i < kOriginNames.size(); ++i)
        if (kOriginNames[i] == field) return static_cast<ActionOrigins>(i);
    return std::nullopt;
}

std::optional<RoundEffectMode> ParseMode(std::string_view field) {
    return RoundEffectModeFromName(field);
}

std::optional<Face> ParseFace(std::string_view field) {
    if (field == "up") return Face::up;
    if (field == "down") return Face::down;
    return std::nullopt;
}

std::string_view OriginName(ActionOrigins origin) {
    auto i = static_cast<size_t>(origin);
    return i < kOriginNames.size() ? kOriginNames[i] : "other";
}

std::string_view FaceName(Face face) {
    return face == Face::down ? "down" : "up";
}
std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

// For an opponent's move "TurnSt1" becomes "TurnSt2" and the reverse; a name ending in neither
// digit comes back unchanged.
std::string ConvertListName(std::string_view listName, bool senderIsOpponent) {
    std::string out(listName);
    if (!senderIsOpponent || out.empty()) return out;
    if (out.back() == '1')
        out.back() = '2';
    else if (out.back() == '2')
        out.back() = '1';
    return out;
}

Writer::Writer(std::string_view sender, WireType type) {
    text_.reserve(64);
    text_.append(sender);
    text_ += kSeparator;
    text_.append(TypeName(type));
}

Writer& Writer::Add(std::string_view field) {
    text_ += kSeparator;
    text_.append(field);
    return *this;
}

Writer& Writer::Add(int value) {
    char buffer[16];
    // Sixteen characters hold the longest int, "-2147483648" with eleven. to_chars writes no
    // terminator, so the length comes from ptr.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Add(std::string_view(buffer, static_cast<size_t>(ptr - buffer)));
}

Writer& Writer::Add(bool value) {
    return Add(BoolText(value));
}

Writer& Writer::AddAll(const std::vector<std::string>& ids) {
    for (auto& id : ids) Add(std::string_view(id));
    return *this;
}

std::optional<DecodedMove> Decode(std::string_view text, std::string* why) {
    DecodedMove move;
    Split(text, move.fields);
    if (move.fields.size() < 2) {
        if (why) *why = "no type field";
        return std::nullopt;
    }
    auto type = TypeFromName(move.fields[1]);
    if (!type) {
        // An empty reason lets the caller tell an unknown type from a malformed string, which gets
        // a text.
        if (why) why->clear();
        return std::nullopt;
    }
    move.type = *type;
    if (move.fields[0].empty()) {
        if (why) *why = "empty sender";
        return std::nullopt;
    }
    // Only a lower bound, since moves ending in an id list vary in length.
    // "Ann/RemoveRECAction/c1/Bob" has 4 fields and is refused as "4 of 6".
    if (move.fields.size() < MinimumFields(*type)) {
        if (why)
            *why = "too few fields for " + std::string(move.fields[1]) + " (" +
                   std::to_string(move.fields.size()) + " of " + std::to_string(MinimumFields(*type)) + ")";
        return std::nullopt;
    }
    return move;
}

}  // namespace MoveWire
