#include "src/actions/MoveWire.h"

#include <array>
#include <charconv>

namespace MoveWire {

namespace {

struct TypeInfo {
    std::string_view name;
    uint8_t minimumFields;
};

// In the order the dispatcher compares them; the index is the WireType value.
constexpr std::array<TypeInfo, static_cast<size_t>(WireType::Count)> kTypes = {{
    {"AINewCommMove", 6},
    {"InGameMessage", 3},
    {"EndMatchAction", 4},
    {"StartOvertimeAction", 4},
    {"CommDrag", 4},  // the draw phase is optional: the automated test mode leaves it out
    {"CommDragConsequence", 8},
    {"CommDrawAction", 6},
    {"EndTurnAction", 2},
    {"FactDrawAction", 5},
    {"InsertFactionCardAction", 4},
    {"RoundEffectRevealAction", 6},
    {"PlaceLastingEffectAction", 6},
    {"AddRoundEffectAction", 6},
    {"CheckForMoveTriggeredLEC", 3},
    {"CheckForDrawTriggeredLECAction", 5},
    {"CardKillAction", 6},
    {"CommPlaceOnTopDeck", 4},
    {"RemoveFactionCard", 4},
    {"CardReviveAction", 6},
    {"SwapWithAfterlifeAction", 6},
    {"SwapCommCardsAction", 8},
    {"CommValueChangeAction", 8},
    {"CommValueAddAction", 7},
    {"CommProtectAction", 7},
    {"CommFreezeAction", 7},
    {"ChangeColorAction", 8},
    {"CommDrawToPlateau", 7},
    {"RemoveCardFromHandAction", 6},
    {"CardShuffleAction", 5},
    {"EvenDealShuffleAction", 5},
    {"RemoveLECAction", 5},
    {"RemoveRECAction", 6},
    {"DestroyRECAction", 6},
    {"AddRECToListAction", 8},
    {"AddPointsToListAction", 7},
    {"ChangeValuesToListAction", 7},
    {"DupeCommCardAction", 5},
    {"SyncRandomColorGenerators", 4},
    {"SpawnFactionCardAction", 5},
    {"SelectedTurnOrderAction", 3},
    {"SelectEOGOrderAction", 5},
    {"SelectedEOGOrderAction", 5},
    {"EndMoveDetectAction", 4},
    {"AddActiveDrawsStatusAction", 4},
    {"RFXInterruptionAction", 6},
    {"ActivatedIRFXAction", 8},
    {"ChangeRoundEffectModeAction", 5},
    {"AIMovedCardAction", 6},
    {"PhaseStartUIAction", 3},
    {"HideFactionBubble", 4},
    {"BeginParticleEffects", 4},
    {"EndparticleEffects", 4},
    {"LocalTimerOrder", 4},
    {"FactCardOnTop", 4},
    {"GetNextActionFactionCardAction", 4},
}};

constexpr std::array<std::string_view, 6> kOriginNames = {"faction",     "roundEffect", "lastingEffect",
                                                          "gameManager", "other",       "localtimer"};
}  // namespace

std::string_view TypeName(WireType type) {
    auto i = static_cast<size_t>(type);
    return i < kTypes.size() ? kTypes[i].name : std::string_view{};
}

std::optional<WireType> TypeFromName(std::string_view name) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i].name == name) return static_cast<WireType>(i);
    return std::nullopt;
}

size_t MinimumFields(WireType type) {
    auto i = static_cast<size_t>(type);
    return i < kTypes.size() ? kTypes[i].minimumFields : 0;
}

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
        if (why) why->clear();
        return std::nullopt;
    }
    move.type = *type;
    if (move.fields[0].empty()) {
        if (why) *why = "empty sender";
        return std::nullopt;
    }
    if (move.fields.size() < MinimumFields(*type)) {
        if (why)
            *why = "too few fields for " + std::string(move.fields[1]) + " (" +
                   std::to_string(move.fields.size()) + " of " + std::to_string(MinimumFields(*type)) + ")";
        return std::nullopt;
    }
    return move;
}

}  // namespace MoveWire
