#pragma once
// The move wire string: fields separated by "/", nothing escaped. Field 0 is the sender's name,
// field 1 the type, then the type's arguments. Rows are written in the sender's numbering.
// Decoding checks every field it reads; a bad string is refused with a reason, never half-read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/match/MatchTypes.h"
#include "src/match/RoundEffectMode.h"

// The move types. Each one's record (name, fields, route, action) is declared once, beside its
// action family (src/actions/MoveType.h).
enum class WireType : int {
    AINewCommMove,
    InGameMessage,
    EndMatchAction,
    StartOvertimeAction,
    CommDrag,
    CommDragConsequence,
    CommDrawAction,
    EndTurnAction,
    FactDrawAction,
    InsertFactionCardAction,
    RoundEffectRevealAction,
    PlaceLastingEffectAction,
    AddRoundEffectAction,
    CheckForMoveTriggeredLEC,
    CheckForDrawTriggeredLECAction,
    CardKillAction,
    CommPlaceOnTopDeck,
    RemoveFactionCard,
    CardReviveAction,
    SwapWithAfterlifeAction,
    SwapCommCardsAction,
    CommValueChangeAction,
    CommValueAddAction,
    CommProtectAction,
    CommFreezeAction,
    ChangeColorAction,
    CommDrawToPlateau,
    RemoveCardFromHandAction,
    CardShuffleAction,
    EvenDealShuffleAction,
    RemoveLECAction,
    RemoveRECAction,
    DestroyRECAction,
    AddRECToListAction,
    AddPointsToListAction,
    ChangeValuesToListAction,
    DupeCommCardAction,
    SyncRandomColorGenerators,
    SpawnFactionCardAction,
    SelectedTurnOrderAction,
    SelectEOGOrderAction,
    SelectedEOGOrderAction,
    EndMoveDetectAction,
    AddActiveDrawsStatusAction,
    RFXInterruptionAction,
    ActivatedIRFXAction,
    ChangeRoundEffectModeAction,
    AIMovedCardAction,
    PhaseStartUIAction,
    HideFactionBubble,
    BeginParticleEffects,
    EndparticleEffects,
    LocalTimerOrder,
    FactCardOnTop,
    GetNextActionFactionCardAction,
    Count
};

namespace MoveWire {

constexpr char kSeparator = '/';

// The type's name exactly as it travels.
std::string_view TypeName(WireType type);
std::optional<WireType> TypeFromName(std::string_view name);
// Fields a well-formed string of this type has at least (sender and type included).
size_t MinimumFields(WireType type);

// Splits on every "/", empty fields included.
void Split(std::string_view text, std::vector<std::string_view>& out);

// Strict value readers: the whole field must be the value.
std::optional<int> ParseInt(std::string_view field);
std::optional<bool> ParseBool(std::string_view field);  // "True" / "False"
std::optional<ActionOrigins> ParseOrigin(std::string_view field);
std::optional<RoundEffectMode> ParseMode(std::string_view field);
std::optional<Face> ParseFace(std::string_view field);  // "up" / "down"
std::string_view OriginName(ActionOrigins origin);
std::string_view FaceName(Face face);
std::string_view BoolText(bool value);

// A row of the other player in this client's numbering: 6 - row; the staging row 7 stays 7 only
// where keepStaging is set.
constexpr int MirrorRow(int row, bool keepStaging) {
    return keepStaging && row == 7 ? 7 : 6 - row;
}
// A list name from the sender's view in the receiver's: a trailing 1 and 2 swap when the sender is
// the opponent.
std::string ConvertListName(std::string_view listName, bool senderIsOpponent);

// Builds one move string field by field.
class Writer {
  public:
    Writer(std::string_view sender, WireType type);
    Writer& Add(std::string_view field);
    Writer& Add(int value);
    Writer& Add(bool value);
    Writer& Add(ActionOrigins origin) { return Add(OriginName(origin)); }
    Writer& Add(RoundEffectMode mode) { return Add(RoundEffectModeName(mode)); }
    Writer& Add(Face face) { return Add(FaceName(face)); }
    Writer& AddNumber(int enumValue) { return Add(enumValue); }
    Writer& AddAll(const std::vector<std::string>& ids);
    std::string str() && { return std::move(text_); }
    const std::string& str() const& { return text_; }

  private:
    std::string text_;
};

// A split, type-checked move. Field views point into the text it was decoded from.
struct DecodedMove {
    WireType type = WireType::Count;
    std::vector<std::string_view> fields;
    std::string_view sender() const { return fields[0]; }
    size_t size() const { return fields.size(); }
    std::string_view operator[](size_t i) const { return i < fields.size() ? fields[i] : std::string_view{}; }
};

// Splits and checks the type and field count. Unknown types answer no value with why := "".
std::optional<DecodedMove> Decode(std::string_view text, std::string* why = nullptr);

}  // namespace MoveWire
