/*
 * Turns the JSON text of a match record into a RecordDataContainer, or throws RecordFormatError at
 * the first fault found. ReadRecordJson parses the text and wraps the root object in a Members;
 * PlayerOf, StepOf, CardOf and FactionOf then fill one struct each by asking such a wrapper for
 * fields by key, with the bounds they allow. Nested objects get their own Members with a longer
 * path, so an error names the exact place. Members only refers into the parsed tree, which
 * therefore has to stay alive until the last field is read. Keys that are not asked for are
 * ignored.
 */
#include "src/recording/RecordJson.h"

#include <limits>

#include "engine/core/OutsideJson.h"
#include "src/recording/RecordBinary.h"

namespace kyx {

namespace {

using Json = nlohmann::json;

// The widths of the binary body.
constexpr int kU8 = 255, kS8Low = -128, kS8High = 127, kI16Low = -32768, kI16High = 32767;
// 32767, the highest signed 16-bit number: RecordDataContainer::Serialize writes the step count as
// I16 and has the same limit. List applies it to the other lists too.
constexpr size_t kMostSteps = 0x7FFF;

// The members of one JSON object, each checked against what its field can hold.
class Members {
  public:
    Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) Fail(where_, "is not an object");
    }

    // A missing key gives the fallback, but an explicit null is refused, since Find returns it and
    // it is no integer. 3.0 is refused too, as the library holds it as a floating-point number.
    int Int(const char* key, int low, int high, int fallback = 0) const {
        const Json* value = Find(key);
        if (!value) return fallback;
        if (!value->is_number_integer()) Fail(key, "is not a whole number");
        // Read wide and narrowed only after the range check: 4294967301 cut to 32 bits would be 5
        // and pass as a byte.
        const auto number = value->get<long long>();
        if (number < low || number > high) Fail(key, "is out of range");
        return static_cast<int>(number);
    }
    // The cast itself checks nothing, so the caller's bounds must enclose only real values of the
    // enumeration, without gaps.
    template <typename Enum>
    Enum EnumOf(const char* key, int low, int high, Enum fallback) const {
        return static_cast<Enum>(Int(key, low, high, static_cast<int>(fallback)));
    }
    // Takes no fallback because the flags read through it all default to false in the model.
    bool Bool(const char* key) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_boolean()) Fail(key, "is not true or false");
        return value->get<bool>();
    }
    std::string Text(const char* key, std::string fallback = {}) const {
        const Json* value = Find(key);
        if (!value) return fallback;
        if (!value->is_string()) Fail(key, "is not a text");
        return value->get<std::string>();
    }
    // Missing or null gives no list, while [] gives an empty one; the model's equality and its
    // JSON keep the two apart.
    std::optional<std::vector<std::string>> Texts(const char* key) const {
        const Json* list = List(key);
        if (!list) return std::nullopt;
        std::vector<std::string> out;
        for (const Json& item : *list) {
            if (!item.is_string()) Fail(key, "holds an item that is not a text");
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    // Items are bytes in the body.
    std::optional<std::vector<int>> Bytes(const char* key) const {
        const Json* list = List(key);
        if (!list) return std::nullopt;
        std::vector<int> out;
        for (const Json& item : *list) {
            // The kind is tested first: get on a text would throw the library's own exception
            // instead of RecordFormatError.
            if (!item.is_number_integer() || item.get<long long>() < 0 || item.get<long long>() > kU8)
                Fail(key, "holds an item that is not a byte");
            out.push_back(item.get<int>());
        }
        return out;
    }
    // Null or missing: none.
    const Json* Object(const char* key) const {
        // The kind is not checked here: a Members built on the result refuses anything but an
        // object, and List anything but an array.
        const Json* value = Find(key);
        return value && !value->is_null() ? value : nullptr;
    }
    const Json* List(const char* key) const {
        const Json* value = Object(key);
        if (!value) return nullptr;
        if (!value->is_array()) Fail(key, "is not a list");
        if (value->size() > kMostSteps) Fail(key, "is too long");
        return value;
    }
    const std::string& where() const { return where_; }

  private:
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // The constructor passes the path itself as the key, so it is printed once: "Record JSON
    // LocalPlayerData is not an object". A field gives "Record JSON matchActions[3].cardData.score
    // is out of range".
    [[noreturn]] void Fail(const std::string& key, const char* why) const {
        throw RecordFormatError("Record JSON " + where_ + (key == where_ ? "" : "." + key) + " " + why);
    }
    const Json& object_;
    std::string where_;
};

// The bounds follow the widths in RecordCardData::Serialize (S8 or U8) and the last enumeration
// values in its Deserialize. A change to either has to be made here as well.
RecordCardData CardOf(const Members& m) {
    RecordCardData c;
    c.cardID = m.Text("cardID");
    c.fatherID = m.Text("fatherID");
    c.fatherOwner = m.Text("fatherOwner");
    c.score = m.Int("score", kS8Low, kS8High);
    // -1 is let in for this enumeration alone; the binary reader has the same exception, where
    // byte 0xFF stands for it.
    c.color = m.EnumOf("color", -1, static_cast<int>(CardColors::purple), c.color);
    c.killMode = m.EnumOf("killMode", 0, static_cast<int>(KillMode::Chained), c.killMode);
    c.position = m.Int("position", kS8Low, kS8High);
    c.swapPosition = m.Int("swapPosition", kS8Low, kS8High, c.swapPosition);
    c.drawToPlateau = m.Bool("drawToPlateau");
    c.plateauVisibility = m.Bool("plateauVisibility");
    c.showPointAction = m.Bool("showPointAction");
    c.swapWithAfterlife = m.Bool("swapWithAfterlife");
    c.isLECAction = m.Bool("isLECAction");
    c.lecActionPosition = m.Int("lecActionPosition", 0, kU8);
    return c;
}

RecordFactionCardData FactionOf(const Members& m) {
    RecordFactionCardData f;
    f.cardID = m.Text("cardID");
    f.cardOwner = m.Text("cardOwner");
    f.originalOwner = m.Text("originalOwner");
    f.face = m.EnumOf("face", 0, static_cast<int>(Face::down), f.face);
    f.reModeList = m.Text("reModeList");
    f.reRound = m.Int("reRound", 0, kU8);
    f.lecRow = m.Int("lecRow", 0, kU8);
    f.insertFromOpponent = m.Bool("insertFromOpponent");
    f.cardToGetRarity =
        m.EnumOf("cardToGetRarity", 0, static_cast<int>(Rarities::legendary), f.cardToGetRarity);
    f.getCardFromOppHand = m.Bool("getCardFromOppHand");
    return f;
}

RecordMatchAction StepOf(const Members& m) {
    RecordMatchAction a;
    // The same 0 to 2 that RecordMatchAction::Deserialize accepts.
    a.playerTurn = m.Int("playerTurn", 0, 2);
    a.action = m.EnumOf("action", 0, static_cast<int>(RecordActionType::UIMessage), a.action);
    if (const Json* card = m.Object("cardData")) a.cardData = CardOf(Members(*card, m.where() + ".cardData"));
    if (const Json* faction = m.Object("factionCardData"))
        a.factionCardData = FactionOf(Members(*faction, m.where() + ".factionCardData"));
    a.round = m.Int("round", 0, kU8);
    a.timeToWait = m.Int("timeToWait", 0, kU8);
    a.shuffleID = m.Texts("shuffleID");
    a.shuffleRow = m.Bytes("shuffleRow");
    a.timerOrder = m.EnumOf("timerOrder", 0, static_cast<int>(LocalTimerOrder::SetTimers), a.timerOrder);
    // The default is a single space, not an empty text, so it has to be passed as the fallback.
    a.timerData = m.Text("timerData", a.timerData);
    a.timerSenderName = m.Text("timerSenderName", a.timerSenderName);
    a.phase = m.Int("phase", 0, kU8);
    a.draws = m.Bytes("draws");
    return a;
}

RecordPlayerData PlayerOf(const Members& m) {
    RecordPlayerData p;
    p.playerName = m.Text("playerName");
    p.playerFactionName =
        m.EnumOf("playerFactionName", 0, static_cast<int>(Factions::dawnlight), p.playerFactionName);
    p.level = m.Int("level", kI16Low, kI16High);
    p.mmr = m.Int("mmr", kI16Low, kI16High);
    // Stored as I32, so the whole int range is allowed; level, mmr and totalScore are I16.
    p.experience = m.Int("experience", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    p.factionDeck = m.Texts("factionDeck");
    p.communitySkins = m.Texts("communitySkins");
    p.profileIcon = m.Int("profileIcon", 0, kU8);
    p.winner = m.Bool("winner");
    p.isPicker = m.Bool("isPicker");
    p.isFirst = m.Bool("isFirst");
    p.matchStats = m.Bytes("matchStats");
    p.scorePerRound = m.Bytes("scorePerRound");
    p.totalScore = m.Int("totalScore", kI16Low, kI16High);
    return p;
}

}  // namespace

RecordDataContainer ReadRecordJson(std::string_view text) {
    std::string why;
    const Json json = ParseOutsideJson(text, why);
    if (json.is_discarded()) throw RecordFormatError("Record JSON is not readable: " + why);
    const Members root(json, "record");
    RecordDataContainer record;
    if (const Json* local = root.Object("LocalPlayerData"))
        record.LocalPlayerData = PlayerOf(Members(*local, "LocalPlayerData"));
    if (const Json* opponent = root.Object("OpponentPlayerData"))
        record.OpponentPlayerData = PlayerOf(Members(*opponent, "OpponentPlayerData"));
    record.matchTime = root.Int("matchTime", kI16Low, kI16High);
    record.endReason =
        root.EnumOf("endReason", 0, static_cast<int>(GameResults::SurrenderDefeat), record.endReason);
    record.communityDeck = root.Texts("communityDeck");
    record.matchType = root.EnumOf("matchType", 0, static_cast<int>(TypeOfMatch::record), record.matchType);
    record.randomBoard = root.Int("randomBoard", 0, kU8);
    // Without this list matchActions stays unset and Serialize refuses the record; an empty list
    // gives a closed record with no steps.
    if (const Json* steps = root.List("matchActions")) {
        std::vector<RecordMatchAction> out;
        out.reserve(steps->size());
        for (size_t i = 0; i < steps->size(); ++i)
            out.push_back(StepOf(Members((*steps)[i], "matchActions[" + std::to_string(i) + "]")));
        record.matchActions = std::move(out);
    }
    return record;
}

}  // namespace kyx
