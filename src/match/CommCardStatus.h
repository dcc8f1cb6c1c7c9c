#pragma once
// Statuses of a community card. Value, colour, protection, freezing, draw icons and skin owner
// are derived from the ordered list; each status remembers the faction card that caused it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/match/MatchTypes.h"

class CommunityCard;
class FactionCard;

enum class StatusKind {
    Protected,
    Frozen,
    ColorChange,
    AlreadyDidLECEffect,
    ActiveDrawIcons,
    ActiveSkin,
    ChangeValue,
    AddToValue,
    MultiplyValue,
};

class CommCardStatus {
  public:
    explicit CommCardStatus(FactionCard* father) : fatherCard(father) {}
    virtual ~CommCardStatus() = default;

    FactionCard* fatherCard;

    virtual StatusKind Kind() const = 0;
    virtual std::unique_ptr<CommCardStatus> Duplicate() const = 0;
    virtual std::string GetDebugLines() const;
    bool IsValueStatus() const;
    // Caused by a card that stays on a row.
    bool IsLastingEffectStatus() const;
};

template <StatusKind K, const char* Name>
class SimpleStatus : public CommCardStatus {
  public:
    using CommCardStatus::CommCardStatus;
    StatusKind Kind() const override { return K; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<SimpleStatus>(fatherCard);
    }
    std::string GetDebugLines() const override { return Name; }
};

inline constexpr char kProtectedStatusName[] = "ProtectedStatus";
inline constexpr char kFrozenStatusName[] = "FrozenStatus";
inline constexpr char kAlreadyDidName[] = "AlreadyDidLECEffectStatus";
using ProtectedStatus = SimpleStatus<StatusKind::Protected, kProtectedStatusName>;
using FrozenStatus = SimpleStatus<StatusKind::Frozen, kFrozenStatusName>;
using AlreadyDidLECEffectStatus = SimpleStatus<StatusKind::AlreadyDidLECEffect, kAlreadyDidName>;

class ActiveDrawIconsStatus : public CommCardStatus {
  public:
    ActiveDrawIconsStatus() : CommCardStatus(nullptr) {}
    StatusKind Kind() const override { return StatusKind::ActiveDrawIcons; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<ActiveDrawIconsStatus>();
    }
    std::string GetDebugLines() const override { return "ActiveDrawIconsStatus"; }
};

class ActiveSkinStatus : public CommCardStatus {
  public:
    explicit ActiveSkinStatus(std::string owner) : CommCardStatus(nullptr), ownerPlayer(std::move(owner)) {}
    const std::string ownerPlayer;
    StatusKind Kind() const override { return StatusKind::ActiveSkin; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<ActiveSkinStatus>(ownerPlayer);
    }
    std::string GetDebugLines() const override { return "ActiveSkinStatus"; }
};

// A status's settings are fixed when it is made: a change is a status taken away and another added,
// which the derived state follows.
class ColorChangeStatus : public CommCardStatus {
  public:
    ColorChangeStatus(FactionCard* father, CardColors color) : CommCardStatus(father), newCardColor(color) {}
    const CardColors newCardColor;
    StatusKind Kind() const override { return StatusKind::ColorChange; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<ColorChangeStatus>(fatherCard, newCardColor);
    }
    std::string GetDebugLines() const override;
};

class ValueChangeStatus : public CommCardStatus {
  public:
    ValueChangeStatus(FactionCard* father, float n) : CommCardStatus(father), number(n) {}
    const float number;
};

class ChangeValueStatus : public ValueChangeStatus {
  public:
    using ValueChangeStatus::ValueChangeStatus;
    StatusKind Kind() const override { return StatusKind::ChangeValue; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<ChangeValueStatus>(fatherCard, number);
    }
    std::string GetDebugLines() const override { return "ChangeValueStatus"; }
};

// Creating one (also by duplication) raises the value-change match event.
class AddToValueStatus : public ValueChangeStatus {
  public:
    AddToValueStatus(FactionCard* father, float n);
    StatusKind Kind() const override { return StatusKind::AddToValue; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<AddToValueStatus>(fatherCard, number);
    }
    std::string GetDebugLines() const override { return "AddToValueStatus"; }
};

class MultiplyValueStatus : public ValueChangeStatus {
  public:
    using ValueChangeStatus::ValueChangeStatus;
    StatusKind Kind() const override { return StatusKind::MultiplyValue; }
    std::unique_ptr<CommCardStatus> Duplicate() const override {
        return std::make_unique<MultiplyValueStatus>(fatherCard, number);
    }
    std::string GetDebugLines() const override { return "MultiplyValueStatus"; }
};

class CommCardStatusManager {
  public:
    explicit CommCardStatusManager(CommunityCard& card) : communityCard(card) {}

    CommunityCard& communityCard;
    // The statuses in order, to read: they change through Add and RemoveIf only, so that the
    // derived state knows when to follow.
    const std::vector<std::unique_ptr<CommCardStatus>>& statusList = list_;
    bool frozen = false;
    bool allyProtected = false;
    bool activeDraws = false;
    std::string activeSkinOwner;
    int32_t modifiedValue = 0;
    float modifiedValueF = 0;

    // Appends a status; the derived state follows at the next recomputation.
    CommCardStatus& Add(std::unique_ptr<CommCardStatus> status);
    template <class T, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    void UpdateStatus();
    void ModifyCardValue();
    // Both of the above, each only when what it reads changed since it last ran (the list, the
    // starting value or colour) or what it writes was written over since: the card's frame.
    void Refresh();
    // Asked twice per card and frame, mostly of cards with fewer than two statuses: inline.
    void MoveLastingEffectsLast() {
        if (statusList.size() >= 2) PartitionLastingEffectsLast();
    }
    void UpdateCommunityCardSkin(const std::string& playerName);
    void Kill();
    void PartitionLastingEffectsLast();
    void RemoveRECStatus(const FactionCard* roundEffectCard);
    void RemoveActiveDrawsStatus();
    void RemoveValueChangeLECStatus();
    void RemoveLastingEffectStatus();
    void RestartCardValue();
    int32_t GetNoLECValue();
    CardColors GetNoLECColor();
    // Removes every status that matches; used by the removal operations and the actions.
    template <class Pred>
    size_t RemoveIf(Pred pred) {
        const size_t removed =
            std::erase_if(list_, [&](const std::unique_ptr<CommCardStatus>& s) { return pred(*s); });
        if (removed) ++revision_;
        return removed;
    }
    size_t CountOf(StatusKind kind) const;

  private:
    // What a computation read and wrote, to tell whether running it again would change anything.
    struct ValueState {
        uint64_t revision = ~uint64_t{0};
        int32_t startingValue = 0, value = 0, modifiedValue = 0;
        uint32_t modifiedValueBits = 0;  // of modifiedValueF: a zero's sign and a NaN count too
    };
    struct FlagState {
        uint64_t revision = ~uint64_t{0};
        CardColors startingColor = CardColors::none, color = CardColors::none;
        bool frozen = false, allyProtected = false, activeDraws = false;
        std::string skinOwner;
    };
    ValueState CurrentValueState() const;
    FlagState CurrentFlagState() const;
    bool ValueStale() const;
    bool FlagsStale() const;
    std::unique_ptr<CommCardStatus> TakeLast();
    void PutBack(std::unique_ptr<CommCardStatus> status);

    std::vector<std::unique_ptr<CommCardStatus>> list_;
    uint64_t revision_ = 0;  // counts the changes of the list
    ValueState valueRan_;
    FlagState flagsRan_;
};
