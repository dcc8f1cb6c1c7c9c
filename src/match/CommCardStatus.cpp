/*
 * Turns the ordered statuses of a community card into its value, colour and flags. Adding or
 * removing a status raises a revision number; ModifyCardValue and UpdateStatus replay the list
 * from the starting value or colour, write the results to the card's properties and to this
 * manager, and note what they read and wrote. Refresh compares those notes with the present state
 * and replays just the half that differs. Both replays first move lasting effects to the back of
 * the list, so GetNoLECValue and GetNoLECColor need to look at the final status only.
 */
#include "src/match/CommCardStatus.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"

std::string CommCardStatus::GetDebugLines() const {
    return "CommCardStatus";
}

bool CommCardStatus::IsValueStatus() const {
    StatusKind k = Kind();
    return k == StatusKind::ChangeValue || k == StatusKind::AddToValue || k == StatusKind::MultiplyValue;
}

// A status without a father card, such as draw icons or a skin, never counts as lasting. The
// father is followed through a raw pointer at each call, so that card must still exist while its
// status is in a list.
bool CommCardStatus::IsLastingEffectStatus() const {
    return fatherCard && fatherCard->IsLastingEffectCard();
}

std::string ColorChangeStatus::GetDebugLines() const {
    return "ColorChangeStatus\n---" + std::string(CardColorName(newCardColor));
}

AddToValueStatus::AddToValueStatus(FactionCard* father, float n) : ValueChangeStatus(father, n) {
    if (InGameEvents::instance) InGameEvents::instance->ChangeCardValue(GameManager::LocalTurnNow());
}

// The list owns the status on the heap, so the returned reference survives later growth of the
// vector and ends when the status is removed.
CommCardStatus& CommCardStatusManager::Add(std::unique_ptr<CommCardStatus> status) {
    list_.push_back(std::move(status));
    ++revision_;
    return *list_.back();
}

// The list must not be empty; both callers check this first.
std::unique_ptr<CommCardStatus> CommCardStatusManager::TakeLast() {
    auto taken = std::move(list_.back());
    list_.pop_back();
    ++revision_;
    return taken;
}

// Puts the status back at the end, where TakeLast found it. The revision goes on instead of back,
// from 7 to 9 over the pair, so a note made before or in between counts as stale.
void CommCardStatusManager::PutBack(std::unique_ptr<CommCardStatus> status) {
    list_.push_back(std::move(status));
    ++revision_;
}

CommCardStatusManager::ValueState CommCardStatusManager::CurrentValueState() const {
    const CommunityCardValues& p = communityCard.properties;
    return {revision_, p.startingValue, p.value, modifiedValue, std::bit_cast<uint32_t>(modifiedValueF)};
}

CommCardStatusManager::FlagState CommCardStatusManager::CurrentFlagState() const {
    const CommunityCardValues& p = communityCard.properties;
    return {revision_, p.startingCardColor, p.cardColor, frozen, allyProtected, activeDraws, activeSkinOwner};
}

// What the replay wrote is compared too. With a starting value of 3 and one +2 the value is 5; if
// other code sets it to 9, the next Refresh brings it back to 5. Comparing the float by its bits
// lets a NaN equal itself, which would otherwise look stale on every call.
bool CommCardStatusManager::ValueStale() const {
    const CommunityCardValues& p = communityCard.properties;
    const ValueState& ran = valueRan_;
    return ran.revision != revision_ || ran.startingValue != p.startingValue || ran.value != p.value ||
           ran.modifiedValue != modifiedValue ||
           ran.modifiedValueBits != std::bit_cast<uint32_t>(modifiedValueF);
}

// Compares in place, without the copy of the owner's name that CurrentFlagState makes.
bool CommCardStatusManager::FlagsStale() const {
    const CommunityCardValues& p = communityCard.properties;
    const FlagState& ran = flagsRan_;
    return ran.revision != revision_ || ran.startingColor != p.startingCardColor ||
           ran.color != p.cardColor || ran.frozen != frozen || ran.allyProtected != allyProtected ||
           ran.activeDraws != activeDraws || ran.skinOwner != activeSkinOwner;
}

// The first call runs both halves, because the notes begin with a revision of all one bits that
// the counter does not start from.
void CommCardStatusManager::Refresh() {
    if (ValueStale()) ModifyCardValue();
    if (FlagsStale()) UpdateStatus();
}

size_t CommCardStatusManager::CountOf(StatusKind kind) const {
    return static_cast<size_t>(std::count_if(statusList.begin(), statusList.end(),
                                             [kind](const auto& s) { return s->Kind() == kind; }));
}

// The order follows from the statuses alone, so it is no change of the list.
void CommCardStatusManager::PartitionLastingEffectsLast() {
    const auto notLasting = [](const auto& s) { return !s->IsLastingEffectStatus(); };
    // A list already in order is left alone, which spares the moves on repeated calls.
    if (std::is_partitioned(list_.begin(), list_.end(), notLasting)) return;
    // The order within each group must stay, since it decides the result: from 4, +2 then x3 gives
    // 18, but x3 then +2 gives 14.
    std::stable_partition(list_.begin(), list_.end(), notLasting);
}

// Lasting effects apply after all the others, even when they were added earlier. From 3, an
// ordinary +2 and a lasting x1.5 run to 7.5, which is stored as 8.
void CommCardStatusManager::ModifyCardValue() {
    MoveLastingEffectsLast();
    float running = static_cast<float>(communityCard.properties.startingValue);
    for (const auto& s : statusList) {
        switch (s->Kind()) {
            case StatusKind::ChangeValue:
                // Drops whatever ran up before it; later statuses still apply. From 3, +2, change
                // to 1, x4 ends at 4.
                running = static_cast<const ValueChangeStatus&>(*s).number;
                break;
            case StatusKind::AddToValue:
                running += static_cast<const ValueChangeStatus&>(*s).number;
                break;
            case StatusKind::MultiplyValue:
                running *= static_cast<const ValueChangeStatus&>(*s).number;
                break;
            default:
                break;
        }
    }
    modifiedValueF = running;
    // Rounded up once, after the whole run, so fractions carry from step to step: 7.5 becomes 8
    // and -1.5 becomes -1.
    modifiedValue = static_cast<int32_t>(std::ceil(running));
    communityCard.properties.value = modifiedValue;
    // Noted after the writes; noted earlier, it would hold the old results and the next Refresh
    // would run again.
    valueRan_ = CurrentValueState();
}

// The last colour change in the list wins, so a lasting one beats an ordinary one whatever their
// order of arrival. Freezes, protections and draw icons only need one status of their kind to be
// on.
void CommCardStatusManager::UpdateStatus() {
    MoveLastingEffectsLast();
    CardColors color = communityCard.properties.startingCardColor;
    int freezes = 0, protections = 0, draws = 0, skins = 0;
    for (const auto& s : statusList) {
        switch (s->Kind()) {
            case StatusKind::Frozen:
                ++freezes;
                break;
            case StatusKind::Protected:
                ++protections;
                break;
            case StatusKind::ColorChange:
                color = static_cast<const ColorChangeStatus&>(*s).newCardColor;
                break;
            case StatusKind::ActiveDrawIcons:
                ++draws;
                break;
            case StatusKind::ActiveSkin: {
                ++skins;
                const auto& owner = static_cast<const ActiveSkinStatus&>(*s).ownerPlayer;
                if (owner != activeSkinOwner) activeSkinOwner = owner;
                break;
            }
            default:
                break;
        }
    }
    if (color != communityCard.properties.cardColor) communityCard.properties.cardColor = color;
    // The loop only ever sets an owner, so the name of a removed skin has to be cleared here.
    if (skins == 0) activeSkinOwner.clear();
    frozen = freezes > 0;
    allyProtected = protections > 0;
    activeDraws = draws > 0;
    flagsRan_ = CurrentFlagState();
}

// The text "null" means no owner: the present skin goes and none is added.
void CommCardStatusManager::UpdateCommunityCardSkin(const std::string& playerName) {
    if (!activeSkinOwner.empty())
        RemoveIf([](const CommCardStatus& s) { return s.Kind() == StatusKind::ActiveSkin; });
    if (playerName != "null") Add<ActiveSkinStatus>(playerName);
    UpdateStatus();
}

// Ordinary protections, skins, colour and value changes stay. Both replays run because a removed
// lasting effect may have been of either sort.
void CommCardStatusManager::Kill() {
    RemoveIf([](const CommCardStatus& s) {
        return s.Kind() == StatusKind::Frozen || s.Kind() == StatusKind::ActiveDrawIcons ||
               s.IsLastingEffectStatus();
    });
    ModifyCardValue();
    UpdateStatus();
}

// Matches by pointer, so a null argument would also take away draw icons and skins, which have no
// father.
void CommCardStatusManager::RemoveRECStatus(const FactionCard* roundEffectCard) {
    RemoveIf([roundEffectCard](const CommCardStatus& s) { return s.fatherCard == roundEffectCard; });
    ModifyCardValue();
    UpdateStatus();
}

void CommCardStatusManager::RemoveActiveDrawsStatus() {
    RemoveIf([](const CommCardStatus& s) { return s.Kind() == StatusKind::ActiveDrawIcons; });
    UpdateStatus();
}

// Flags do not depend on value statuses, so only the value is replayed at once.
void CommCardStatusManager::RemoveValueChangeLECStatus() {
    RemoveIf([](const CommCardStatus& s) { return s.IsValueStatus() && s.IsLastingEffectStatus(); });
    ModifyCardValue();
}

void CommCardStatusManager::RemoveLastingEffectStatus() {
    RemoveIf([](const CommCardStatus& s) { return s.IsLastingEffectStatus(); });
    UpdateStatus();
    ModifyCardValue();
}

void CommCardStatusManager::RestartCardValue() {
    RemoveIf([](const CommCardStatus& s) { return s.IsValueStatus(); });
    UpdateStatus();
    ModifyCardValue();
}

// Undoes only the final status, and only if it is a lasting value change. The stored value must
// already reflect the present list, so a replay has to come between a change of the list and this
// call.
int32_t CommCardStatusManager::GetNoLECValue() {
    int32_t v = communityCard.properties.value;
    if (statusList.empty()) return v;
    const CommCardStatus& last = *statusList.back();
    if (!last.IsLastingEffectStatus() || !last.IsValueStatus()) return v;
    float number = static_cast<const ValueChangeStatus&>(last).number;
    switch (last.Kind()) {
        case StatusKind::AddToValue:
            // A value of 8 reached by a lasting +2 gives 6.
            return v - static_cast<int32_t>(number);
        case StatusKind::MultiplyValue: {
            auto divisor = static_cast<int32_t>(number);
            // A value of 12 under a lasting x3 gives 4; a factor that truncates to 0 gives 0
            // instead of a division by zero.
            return divisor == 0 ? 0 : v / divisor;
        }
        case StatusKind::ChangeValue: {
            // A fixed value has overwritten what came before, so arithmetic cannot undo it: the
            // list is replayed without the status, the result is noted, and a second replay
            // restores the card.
            auto taken = TakeLast();
            ModifyCardValue();
            int32_t noted = communityCard.properties.value;
            PutBack(std::move(taken));
            ModifyCardValue();
            return noted;
        }
        default:
            return v;
    }
}

// The card's colour changes for the length of the call and is restored by the second UpdateStatus,
// so the result must be noted before the status is put back.
CardColors CommCardStatusManager::GetNoLECColor() {
    CardColors c = communityCard.properties.cardColor;
    if (statusList.empty()) return c;
    const CommCardStatus& last = *statusList.back();
    if (last.Kind() != StatusKind::ColorChange || !last.IsLastingEffectStatus()) return c;
    auto taken = TakeLast();
    UpdateStatus();
    CardColors noted = communityCard.properties.cardColor;
    PutBack(std::move(taken));
    UpdateStatus();
    return noted;
}
