#pragma once
// One record per move type: how its string travels (name, fields at least), where the dispatcher
// puts what it builds, and which action it builds. Each action family declares the records of its
// moves beside the actions; MoveTypes lists them all for the wire, the dispatcher and the fuzz
// target, so a new move type is written once.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "src/actions/MoveWire.h"
#include "src/match/KyXAction.h"

class MoveReader;

// Which waiting flags a move clears: none, the sender's own request (at once, or after the move is
// handled) or that and the wait for the other player.
enum class MoveEcho { None, Server, Both, ServerAfter };
// G: the match's list, F: the first pending faction card's, R: the round-effect card's named in a
// field, T: the timers', OwnREC: the named round-effect card's own list for the named round.
enum class MoveList { None, G, F, R, T, OwnREC };
enum class MovePlace { Back, Front, AfterHead };

struct MoveRoute {
    ActionOrigins origin = ActionOrigins::other;
    MoveList list = MoveList::None;
    int reField = 0;  // for R: the field holding the list name
    MovePlace place = MovePlace::Back;
};

// Route shorthands for the records: the origin a move names and the list its action goes on.
constexpr MoveRoute ToMatch(ActionOrigins from = ActionOrigins::gameManager, MovePlace at = MovePlace::Back) {
    return {from, MoveList::G, 0, at};
}
constexpr MoveRoute ToFactionCard(MovePlace at = MovePlace::Back) {
    return {ActionOrigins::faction, MoveList::F, 0, at};
}
constexpr MoveRoute ToRoundEffect(int listField) {
    return {ActionOrigins::roundEffect, MoveList::R, listField};
}
constexpr MoveRoute ToOwnRoundEffect() {
    return {ActionOrigins::roundEffect, MoveList::OwnREC};
}

// How the dispatcher routes a type without a rule of its own.
struct MoveRule {
    MoveEcho echo = MoveEcho::Server;
    int originField = -1;  // -1: the type has no origin field and takes its first route
    std::array<MoveRoute, 3> routes{};
    std::optional<MatchStats> stat{};
    // Counted also for a well-formed move whose origin no route takes.
    bool statAlways = false;

    std::span<const MoveRoute> Routes() const {
        size_t n = 0;
        while (n < routes.size() && routes[n].list != MoveList::None) ++n;
        return {routes.data(), n};
    }
};

// Builds the action of one move; nullptr builds nothing.
using MoveFactory = ActionPtr (*)(MoveReader&);

struct MoveType {
    WireType type = WireType::Count;
    std::string_view name;      // exactly as it travels
    uint8_t minimumFields = 0;  // sender and type included
    MoveRule rule{};
    // None: the dispatcher handles the type itself, or a layer above supplies the constructor.
    MoveFactory factory = nullptr;
};

namespace MoveTypes {

// Every record as the families declare them.
std::vector<MoveType> Declared();
// The record of a type; a type nobody declares has an empty one (no name).
const MoveType& Of(WireType type);
// The records in WireType order.
std::span<const MoveType> All();

}  // namespace MoveTypes
