/*
 * Gathers the records the action families declare and serves them by wire type. Declared joins the
 * family tables in call order, All sorts them once into an array indexed by the enum value, and Of
 * is the checked lookup into it.
 */
#include <array>

#include "src/actions/FactionFlowActions.h"
#include "src/actions/InterruptionActions.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/actions/TimerOrderActions.h"
#include "src/actions/TurnFactories.h"

namespace MoveTypes {

namespace {
constexpr size_t kCount = static_cast<size_t>(WireType::Count);
}

std::vector<MoveType> Declared() {
    // The braced list deduces one element type, so a new family function must return the same type
    // as the others.
    std::vector<MoveType> all;
    // Each family adds its records here, one line each.
    for (auto family : {DispatcherMoveTypes(), TurnMoveTypes(), MoveAndDrawMoveTypes(), StatusMoveTypes(),
                        KillReviveMoveTypes(), ShuffleSwapDupeMoveTypes(), FactionFlowMoveTypes(),
                        RoundEffectMoveTypes(), InterruptionMoveTypes(), TimerOrderMoveTypes()})
        all.insert(all.end(), family.begin(), family.end());
    return all;
}

std::span<const MoveType> All() {
    // Built on the first call and never changed afterwards, so references and spans into it stay
    // valid.
    static const std::array<MoveType, kCount> byType = [] {
        std::array<MoveType, kCount> out{};
        // A type declared twice keeps the later record; a type not declared keeps an empty name
        // and a minimum of 0.
        for (const MoveType& record : Declared())
            if (record.type < WireType::Count) out[static_cast<size_t>(record.type)] = record;
        return out;
    }();
    return byType;
}

const MoveType& Of(WireType type) {
    static const MoveType none{};
    auto i = static_cast<size_t>(type);
    // WireType::Count and any value outside the enum get the empty record instead of an index past
    // the array.
    return i < kCount ? All()[i] : none;
}

}  // namespace MoveTypes
