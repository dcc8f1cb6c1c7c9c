/*
 * Builds and closes match records and converts them to JSON text and to and from the binary body.
 * For JSON, the helper functions build one tree that is dumped once at the end. For the body,
 * Serialize and Deserialize walk the same fields in the same order, as they write no field names
 * that could put a mismatch right. During recording, steps wait in matchActionsList and round
 * scores in a private list of each player; EndGame copies both into the stored fields. Serialize
 * refuses a record whose matchActions is unset. WriteRecordBody and ReadRecordBody handle a whole
 * body.
 */
#include "src/recording/RecordModel.h"

#include <iterator>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/recording/RecordBinary.h"

namespace kyx {

namespace {

using Json = nlohmann::ordered_json;

// An enumeration read as one byte must name one of its values.
template <typename Enum>
Enum ReadEnum(BinaryReader& reader, int last, const char* field, bool noneAllowed = false) {
    int value = reader.U8();
    // Has to come before the range check, which would refuse 0xFF. Only the card color is read
    // with noneAllowed.
    if (noneAllowed && value == 0xFF) return static_cast<Enum>(-1);
    if (value > last)
        throw RecordFormatError(std::string("Record value out of range: ") + field + " " +
                                std::to_string(value));
    return static_cast<Enum>(value);
}

// Keeps "no list" (null) apart from an empty list ([]). The parentheses matter: with braces, the
// library can take a single value as a one-item array.
template <typename T>
Json Optional(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An indent of 4 puts each member on its own line, and -1 gives one compact line. The false leaves
// non-ASCII characters as they are instead of escaping them.
std::string Dump(const Json& json, int indent) {
    // Texts read from outside may hold broken UTF-8: shown replaced, never thrown.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Returns a tree, not text, so that ActionJson can nest it and the outermost dump sets the
// indentation. The keys must match those in RecordJson.cpp letter for letter: the reader treats an
// unknown key as absent, so a renamed one would load as the default without an error.
Json CardJson(const RecordCardData& c) {
    return Json{{"cardID", c.cardID},
                {"fatherID", c.fatherID},
                {"fatherOwner", c.fatherOwner},
                {"score", c.score},
                {"color", static_cast<int>(c.color)},
                {"killMode", static_cast<int>(c.killMode)},
                {"position", c.position},
                {"swapPosition", c.swapPosition},
                {"drawToPlateau", c.drawToPlateau},
                {"plateauVisibility", c.plateauVisibility},
                {"showPointAction", c.showPointAction},
                {"swapWithAfterlife", c.swapWithAfterlife},
                {"isLECAction", c.isLECAction},
                {"lecActionPosition", c.lecActionPosition}};
}

// Enumerations go out as their numbers, which the JSON reader expects; a name in their place would
// be refused as not a whole number.
Json FactionJson(const RecordFactionCardData& f) {
    return Json{{"cardID", f.cardID},
                {"cardOwner", f.cardOwner},
                {"originalOwner", f.originalOwner},
                {"face", static_cast<int>(f.face)},
                {"reModeList", f.reModeList},
                {"reRound", f.reRound},
                {"lecRow", f.lecRow},
                {"insertFromOpponent", f.insertFromOpponent},
                {"cardToGetRarity", static_cast<int>(f.cardToGetRarity)},
                {"getCardFromOppHand", f.getCardFromOppHand}};
}

// turnTime is left out on purpose of its memory-only role, so it is lost in JSON as it is in the
// body.
Json ActionJson(const RecordMatchAction& a) {
    return Json{{"playerTurn", a.playerTurn},
                {"action", static_cast<int>(a.action)},
                {"cardData", a.cardData ? CardJson(*a.cardData) : Json(nullptr)},
                {"factionCardData", a.factionCardData ? FactionJson(*a.factionCardData) : Json(nullptr)},
                {"round", a.round},
                {"timeToWait", a.timeToWait},
                {"shuffleID", Optional(a.shuffleID)},
                {"shuffleRow", Optional(a.shuffleRow)},
                {"timerOrder", static_cast<int>(a.timerOrder)},
                {"timerData", a.timerData},
                {"timerSenderName", a.timerSenderName},
                {"phase", a.phase},
                {"draws", Optional(a.draws)}};
}

// Shows scorePerRound, not the private running list, so during recording the scores are null until
// SetScorePerRoundArray has run.
Json PlayerJson(const RecordPlayerData& p) {
    return Json{{"playerName", p.playerName},
                {"playerFactionName", static_cast<int>(p.playerFactionName)},
                {"level", p.level},
                {"mmr", p.mmr},
                {"experience", p.experience},
                {"factionDeck", Optional(p.factionDeck)},
                {"communitySkins", Optional(p.communitySkins)},
                {"profileIcon", p.profileIcon},
                {"winner", p.winner},
                {"isPicker", p.isPicker},
                {"isFirst", p.isFirst},
                {"matchStats", Optional(p.matchStats)},
                {"scorePerRound", Optional(p.scorePerRound)},
                {"totalScore", p.totalScore}};
}

// Writes either the record's own fields or the missing marker, with no "present" flag in front.
// The reader must therefore tell the two apart from what comes first.
template <typename Record>
void WriteOptional(BinaryWriter& writer, const std::optional<Record>& record) {
    if (record)
        record->Serialize(writer);
    else
        writer.Missing();
}

// Nothing else here skips the marker, so this relies on NextIsMissing to step over it when it is
// found and to leave a present record's bytes unread.
template <typename Record>
std::optional<Record> ReadOptional(BinaryReader& reader) {
    if (reader.NextIsMissing()) return std::nullopt;
    return Record(reader);
}

}  // namespace

const char* RecordActionName(RecordActionType action) {
    // Indexed by the enumeration's value, so the order must be that of RecordActionType: value 7
    // gives "CommMove".
    static constexpr const char* kNames[] = {"TurnStart",
                                             "TurnEnd",
                                             "TimerAction",
                                             "OvertimeStart",
                                             "MatchEnd",
                                             "ChangeRoundCheat",
                                             "CommDraw",
                                             "CommMove",
                                             "CommFreeze",
                                             "CommRevive",
                                             "CommKill",
                                             "CommProtect",
                                             "CommColor",
                                             "CommValueAdd",
                                             "CommValueChange",
                                             "CommShuffle",
                                             "CommShuffleEven",
                                             "CommSwap",
                                             "CommDupe",
                                             "FactDraw",
                                             "FactPlay",
                                             "FactDiscard",
                                             "FactRemoveFromHand",
                                             "FactSpawn",
                                             "FactOnTop",
                                             "REAdd",
                                             "REPlay",
                                             "RERemove",
                                             "REDestroy",
                                             "RENextCard",
                                             "LECPlay",
                                             "LECDiscard",
                                             "LECValue",
                                             "UIFactPlay",
                                             "UIUpdateRound",
                                             "UIStartPhase",
                                             "UIActivatePhase",
                                             "UIUpdateDraw",
                                             "UIMessage"};
    // Checks the number of names only (39, for values 0 to 38); two swapped names would still
    // compile.
    static_assert(std::size(kNames) == static_cast<size_t>(RecordActionType::UIMessage) + 1);
    // A negative value turns into a huge unsigned one here, so the single comparison below covers
    // both ends.
    const auto index = static_cast<size_t>(action);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

// Community-card data.

std::string RecordCardData::ToJson() const {
    return Dump(CardJson(*this), 4);
}

// The order and widths are the format: a field added, moved or widened here needs the same change
// in Deserialize, and bodies already stored would no longer read correctly.
void RecordCardData::Serialize(BinaryWriter& w) const {
    // This text stands first, at the spot where ReadOptional looks for the missing marker. It is
    // the only text of the record that goes through LeadingText.
    w.Text(LeadingText(cardID));
    w.Text(fatherID);
    w.Text(fatherOwner);
    w.S8(score);
    w.U8(static_cast<int>(color));
    w.U8(static_cast<int>(killMode));
    w.S8(position);
    w.S8(swapPosition);
    w.Bool(drawToPlateau);
    w.Bool(plateauVisibility);
    w.Bool(showPointAction);
    w.Bool(swapWithAfterlife);
    w.Bool(isLECAction);
    w.U8(lecActionPosition);
}

// Overwrites the fields one by one, so a throw halfway leaves an existing object partly changed.
// The reading constructor avoids that, since a throw there yields no object.
void RecordCardData::Deserialize(BinaryReader& r) {
    cardID = r.Text();
    fatherID = r.Text();
    fatherOwner = r.Text();
    score = r.S8();
    // The last argument lets a card have no color: 0xFF comes back as -1 instead of throwing.
    color = ReadEnum<CardColors>(r, static_cast<int>(CardColors::purple), "color", true);
    killMode = ReadEnum<KillMode>(r, static_cast<int>(KillMode::Chained), "killMode");
    position = r.S8();
    swapPosition = r.S8();
    drawToPlateau = r.Bool();
    plateauVisibility = r.Bool();
    showPointAction = r.Bool();
    swapWithAfterlife = r.Bool();
    isLECAction = r.Bool();
    lecActionPosition = r.U8();
}

// Faction-card data.

std::string RecordFactionCardData::ToJson() const {
    return Dump(FactionJson(*this), 4);
}

void RecordFactionCardData::Serialize(BinaryWriter& w) const {
    // First in the record as in RecordCardData, hence LeadingText here and plain Text for the ids
    // and names after it.
    w.Text(LeadingText(cardID));
    w.Text(cardOwner);
    w.Text(originalOwner);
    w.U8(static_cast<int>(face));
    w.Text(reModeList);
    w.U8(reRound);
    w.U8(lecRow);
    w.Bool(insertFromOpponent);
    w.U8(static_cast<int>(cardToGetRarity));
    w.Bool(getCardFromOppHand);
}

// face and cardToGetRarity are checked against their last value, while reRound and lecRow take
// whatever the byte holds.
void RecordFactionCardData::Deserialize(BinaryReader& r) {
    cardID = r.Text();
    cardOwner = r.Text();
    originalOwner = r.Text();
    face = ReadEnum<Face>(r, static_cast<int>(Face::down), "face");
    reModeList = r.Text();
    reRound = r.U8();
    lecRow = r.U8();
    insertFromOpponent = r.Bool();
    cardToGetRarity = ReadEnum<Rarities>(r, static_cast<int>(Rarities::legendary), "cardToGetRarity");
    getCardFromOppHand = r.Bool();
}

// Steps.

RecordMatchAction::RecordMatchAction(int round, int turn, RecordActionType action, int phase, int drawIndex,
                                     int drawNumber, int time)
    : playerTurn(turn), action(action), round(round), timeToWait(time), phase(phase) {
    // draws starts as {0, 0, 0}, so index 1 with number 4 gives {0, 4, 0}. An index outside 0 to
    // 2, such as -1, leaves the zeros, which suits a step that is about a phase and not a draw.
    if (drawIndex >= 0 && drawIndex < 3) (*draws)[drawIndex] = drawNumber;
}

// Both rows are kept in shuffleRow whichever kind is chosen: rows 0 and 2 give CommShuffleEven
// with {0, 2}.
RecordMatchAction::RecordMatchAction(int round, int turn, std::vector<std::string> ids, int shuffleRow1,
                                     int shuffleRow2, int time)
    : playerTurn(turn),
      action(shuffleRow2 == -1 ? RecordActionType::CommShuffle : RecordActionType::CommShuffleEven),
      round(round),
      timeToWait(time),
      shuffleID(std::move(ids)),
      shuffleRow(std::vector<int>{shuffleRow1, shuffleRow2}) {}

// RecordDataContainer::ToJson calls ActionJson directly, so the line break does not appear in a
// whole record.
std::string RecordMatchAction::ToJson() const {
    return "\n" + Dump(ActionJson(*this), -1);
}

// Thirteen fields, each at least one byte even when empty or missing: this is the 13 that
// RecordDataContainer::Deserialize divides by. If a field is removed, that number has to go down
// too, or valid short records would be refused.
void RecordMatchAction::Serialize(BinaryWriter& w) const {
    w.U8(playerTurn);
    w.U8(static_cast<int>(action));
    WriteOptional(w, cardData);
    WriteOptional(w, factionCardData);
    w.U8(round);
    w.U8(timeToWait);
    w.TextList(shuffleID);
    w.IntList(shuffleRow);
    w.U8(static_cast<int>(timerOrder));
    w.Text(timerData);
    w.Text(timerSenderName);
    w.U8(phase);
    w.IntList(draws);
}

void RecordMatchAction::Deserialize(BinaryReader& r) {
    playerTurn = r.U8();
    // playerTurn is a plain int with no enumeration behind it, so it gets its own check in place
    // of ReadEnum.
    if (playerTurn > 2)
        throw RecordFormatError("Record value out of range: playerTurn " + std::to_string(playerTurn));
    action = ReadEnum<RecordActionType>(r, static_cast<int>(RecordActionType::UIMessage), "action");
    // The two optional records are read back to back, each with its own marker, so a step may hold
    // either, both or neither.
    cardData = ReadOptional<RecordCardData>(r);
    factionCardData = ReadOptional<RecordFactionCardData>(r);
    round = r.U8();
    timeToWait = r.U8();
    shuffleID = r.TextList();
    shuffleRow = r.IntList();
    timerOrder = ReadEnum<LocalTimerOrder>(r, static_cast<int>(LocalTimerOrder::SetTimers), "timerOrder");
    timerData = r.Text();
    timerSenderName = r.Text();
    phase = r.U8();
    draws = r.IntList();
}

// Players.

RecordPlayerData::RecordPlayerData(std::string name, Factions faction, int icon, int level, int mmr,
                                   int experience, std::vector<std::string> skins)
    : playerName(std::move(name)),
      playerFactionName(faction),
      level(level),
      mmr(mmr),
      experience(experience),
      communitySkins(std::move(skins)),
      profileIcon(icon) {}

// Hands everything but the deck to the other constructor, which leaves factionDeck unset; the deck
// is filled in afterwards.
RecordPlayerData::RecordPlayerData(std::string name, Factions faction, std::vector<std::string> deck,
                                   int icon, int level, int mmr, int experience,
                                   std::vector<std::string> skins)
    : RecordPlayerData(std::move(name), faction, icon, level, mmr, experience, std::move(skins)) {
    factionDeck = std::move(deck);
}

// The list is created with the first score, so an unset list means that no round was scored.
// Stored fields do not change until SetScorePerRoundArray.
void RecordPlayerData::AddRoundScore(int score) {
    if (!scorePerRoundList) scorePerRoundList.emplace();
    scorePerRoundList->push_back(score);
}

void RecordPlayerData::SetScorePerRoundArray() {
    // Without recorded scores nothing is touched, so a player read from a file keeps its
    // scorePerRound and totalScore.
    if (!scorePerRoundList) return;
    scorePerRound = *scorePerRoundList;
    // The total is the last entry, not a sum: scores added as 12, then 20 give a total of 20. The
    // caller is thus expected to add running totals.
    totalScore = scorePerRoundList->empty() ? 0 : scorePerRoundList->back();
}

std::string RecordPlayerData::ToJson() const {
    return Dump(PlayerJson(*this), 4);
}

// level, mmr and totalScore get 16 bits and experience 32; ReadRecordJson uses the same limits.
// scorePerRoundList is not written, so SetScorePerRoundArray has to run first.
void RecordPlayerData::Serialize(BinaryWriter& w) const {
    w.Text(LeadingText(playerName));
    w.U8(static_cast<int>(playerFactionName));
    w.I16(level);
    w.I16(mmr);
    w.I32(experience);
    w.TextList(factionDeck);
    w.TextList(communitySkins);
    w.U8(profileIcon);
    w.Bool(winner);
    w.Bool(isPicker);
    w.Bool(isFirst);
    w.IntList(matchStats);
    w.IntList(scorePerRound);
    w.I16(totalScore);
}

// Leaves scorePerRoundList alone, as it is not part of the body.
void RecordPlayerData::Deserialize(BinaryReader& r) {
    playerName = r.Text();
    playerFactionName = ReadEnum<Factions>(r, static_cast<int>(Factions::dawnlight), "playerFactionName");
    level = r.I16();
    mmr = r.I16();
    experience = r.I32();
    factionDeck = r.TextList();
    communitySkins = r.TextList();
    profileIcon = r.U8();
    winner = r.Bool();
    isPicker = r.Bool();
    isFirst = r.Bool();
    matchStats = r.IntList();
    scorePerRound = r.IntList();
    totalScore = r.I16();
}

// The root.

RecordDataContainer::RecordDataContainer(RecordPlayerData local, RecordPlayerData opponent, TypeOfMatch type)
    : LocalPlayerData(std::move(local)), OpponentPlayerData(std::move(opponent)), matchType(type) {}

RecordDataContainer::RecordDataContainer(RecordPlayerData local, RecordPlayerData opponent, TypeOfMatch type,
                                         int time, GameResults result, int winner)
    : LocalPlayerData(std::move(local)),
      OpponentPlayerData(std::move(opponent)),
      matchTime(time),
      endReason(result),
      matchType(type) {
    // winner is 1 for the local player and 2 for the opponent; with any other number neither is
    // marked. The steps are still unset here, so the record cannot be serialized yet.
    LocalPlayerData->SetWinner(winner == 1);
    OpponentPlayerData->SetWinner(winner == 2);
}

void RecordDataContainer::EndGame(int time, GameResults result, const std::string& winnerName) {
    matchTime = time;
    endReason = result;
    // A copy, which also replaces steps already stored: steps recorded later are missing until the
    // next call, and after Deserialize, which clears the list, this would leave no steps.
    matchActions = matchActionsList;
    if (LocalPlayerData && winnerName == LocalPlayerData->playerName)
        LocalPlayerData->SetWinner(true);
    else if (OpponentPlayerData && winnerName == OpponentPlayerData->playerName)
        LocalPlayerData->SetWinner(false);
    else if (result == GameResults::Draw)
        Debug::LogWarning("Unknow Player Name");  // a draw names nobody: an expected end, not a fault
    else
        Debug::LogError("Unknow Player Name");
    // Comes after the winner is settled but does not depend on it; a missing player is skipped.
    if (LocalPlayerData) LocalPlayerData->SetScorePerRoundArray();
    if (OpponentPlayerData) OpponentPlayerData->SetScorePerRoundArray();
}

std::string RecordDataContainer::ToJson() const {
    // Stays null for a record that is not closed, while a closed one without steps gives [].
    // Unlike Serialize, this works for both, so a running record can be shown.
    Json steps = nullptr;
    if (matchActions) {
        steps = Json::array();
        for (const RecordMatchAction& step : *matchActions) steps.push_back(ActionJson(step));
    }
    Json json{{"LocalPlayerData", LocalPlayerData ? PlayerJson(*LocalPlayerData) : Json(nullptr)},
              {"OpponentPlayerData", OpponentPlayerData ? PlayerJson(*OpponentPlayerData) : Json(nullptr)},
              {"matchTime", matchTime},
              {"endReason", static_cast<int>(endReason)},
              {"communityDeck", Optional(communityDeck)},
              {"matchType", static_cast<int>(matchType)},
              {"randomBoard", randomBoard},
              {"matchActions", steps}};
    return Dump(json, 4);
}

void RecordDataContainer::Serialize(BinaryWriter& w) const {
    // Both checks come before the first write, so a refused record leaves nothing in the writer.
    if (!matchActions) throw RecordFormatError("The record is not closed: it has no steps to write");
    // The count goes out as I16, whose highest value is 32767; one step more would not fit.
    if (matchActions->size() > 0x7FFF) throw RecordFormatError("The record has too many steps to write");
    WriteOptional(w, LocalPlayerData);
    WriteOptional(w, OpponentPlayerData);
    w.I16(matchTime);
    w.U8(static_cast<int>(endReason));
    w.TextList(communityDeck);
    w.U8(static_cast<int>(matchType));
    w.U8(randomBoard);
    w.I16(static_cast<int>(matchActions->size()));
    for (const RecordMatchAction& step : *matchActions) step.Serialize(w);
}

// Assigns the fields as it goes, so after a throw an existing container holds a mixture of old and
// new values.
void RecordDataContainer::Deserialize(BinaryReader& r) {
    LocalPlayerData = ReadOptional<RecordPlayerData>(r);
    OpponentPlayerData = ReadOptional<RecordPlayerData>(r);
    matchTime = r.I16();
    endReason = ReadEnum<GameResults>(r, static_cast<int>(GameResults::SurrenderDefeat), "endReason");
    communityDeck = r.TextList();
    matchType = ReadEnum<TypeOfMatch>(r, static_cast<int>(TypeOfMatch::record), "matchType");
    randomBoard = r.U8();
    int count = r.I16();
    // Tested before the cast to size_t below, which would turn -1 into a huge count and report the
    // wrong error.
    if (count < 0) throw RecordFormatError("Record step count is negative");
    // Every step takes 13 bytes at least: a forged count cannot make the reader allocate more.
    if (static_cast<size_t>(count) > r.remaining() / 13)
        throw RecordFormatError("Unable to read beyond the end of the stream.");
    // Filled apart and moved in at the end, so matchActions never holds a half-read list. The
    // reserve comes after the size check: with 40 bytes left, 40 / 13 allows 3 steps and a count
    // of 4 has already thrown.
    std::vector<RecordMatchAction> steps;
    steps.reserve(count);
    for (int i = 0; i < count; ++i) steps.emplace_back(r);
    matchActions = std::move(steps);
    // Steps recorded earlier in this object do not belong to the record just read.
    matchActionsList.clear();
}

// Written out because a defaulted comparison would include turnTime, and a step read back from a
// body would then differ from the one written. A new stored field must be added on both sides, in
// the same place.
bool RecordMatchAction::operator==(const RecordMatchAction& o) const {
    return std::tie(playerTurn, action, cardData, factionCardData, round, timeToWait, shuffleID, shuffleRow,
                    timerOrder, timerData, timerSenderName, phase, draws) ==
           std::tie(o.playerTurn, o.action, o.cardData, o.factionCardData, o.round, o.timeToWait, o.shuffleID,
                    o.shuffleRow, o.timerOrder, o.timerData, o.timerSenderName, o.phase, o.draws);
}

// Leaves out scorePerRoundList for the same reason. An unset list and an empty one count as
// different.
bool RecordPlayerData::operator==(const RecordPlayerData& o) const {
    return std::tie(playerName, playerFactionName, level, mmr, experience, factionDeck, communitySkins,
                    profileIcon, winner, isPicker, isFirst, matchStats, scorePerRound, totalScore) ==
           std::tie(o.playerName, o.playerFactionName, o.level, o.mmr, o.experience, o.factionDeck,
                    o.communitySkins, o.profileIcon, o.winner, o.isPicker, o.isFirst, o.matchStats,
                    o.scorePerRound, o.totalScore);
}

// Ignores matchActionsList, so a closed record can equal its read-back copy, whose list is empty.
bool RecordDataContainer::operator==(const RecordDataContainer& o) const {
    return std::tie(LocalPlayerData, OpponentPlayerData, matchTime, endReason, communityDeck, matchType,
                    randomBoard, matchActions) == std::tie(o.LocalPlayerData, o.OpponentPlayerData,
                                                           o.matchTime, o.endReason, o.communityDeck,
                                                           o.matchType, o.randomBoard, o.matchActions);
}

// Throws like Serialize when the record is not closed or has too many steps.
std::string WriteRecordBody(const RecordDataContainer& record) {
    BinaryWriter writer;
    record.Serialize(writer);
    return writer.bytes();
}

RecordDataContainer ReadRecordBody(std::string_view body) {
    BinaryReader reader(body);
    RecordDataContainer record(reader);
    // Leftover bytes mean that the body and this field layout disagree, even if each value read
    // was in range, so the record is refused as a whole.
    if (reader.remaining() > 0)
        throw RecordFormatError("Record body holds " + std::to_string(reader.remaining()) +
                                " bytes after its end");
    return record;
}

}  // namespace kyx
