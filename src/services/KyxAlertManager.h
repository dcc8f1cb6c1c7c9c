#pragma once
// The dialog service: every factory makes one dialog from a named template, puts the caller's
// (already localised) texts into it, attaches the answer and returns at once. Nothing blocks or
// queues; several dialogs may be open. The text of an input or dropdown dialog is left in
// storedString when it closes, for the callback to read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/services/KyxDefaultAlert.h"

namespace kyx {

class GameObject;

// The dialog templates by name: each builder makes a dialog's whole tree on the given root object
// (the root carries the dialog component). The service brings plain templates for every name; the
// menus replace the ones they draw themselves.
class DialogTemplates {
  public:
    using Builder = std::function<void(GameObject& root)>;
    static void Set(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // A new top-level object of the current scene, named after the template; an unknown name logs
    // and gives the plain "Alert".
    static GameObject* Instantiate(const std::string& name);
};

// One recent timed round effect, for the desynchronisation dialog.
struct TimedRoundEffectNote {
    std::string cardName;
    std::string owner;
    int seconds = 0;  // time in the match
};

enum class TimerErrorType { None = 0, OverTime = 1, RoundTimer = 2, Bank = 3, ForcedBank = 4 };

// What the timer-error dialog shows of the match's clocks.
struct TimerErrorReport {
    std::string lastFactionCard;
    float secondsLeft = 0;
    float ownBankLeft = 0;
    float opponentBankLeft = 0;
    int turn = 1;  // 1 the local player's turn
    bool counting = false, countingBank = false, forcedBank = false, inOvertime = false;
};

class KyxAlertManager {
  public:
    // The answer of the last closed input or dropdown dialog; empty until the first.
    static inline std::optional<std::string> storedString;

    // The shown dialogs do not belong to the caller; the pointers are for the callers that close
    // one from code.
    static KyxDefaultAlert* CreateAlert(std::string_view title, std::string_view description,
                                        KyxCallback callBack = {});
    static KyxDefaultAlert* CreateErrorAlert(std::string_view description);
    static void CreateInputFieldAlert(std::string_view title, std::string_view description,
                                      KyxCallback callBack,
                                      InputField::ContentType type = InputField::ContentType::Alphanumeric);
    static void CreateDropdownAlert(std::string_view title, std::string_view description,
                                    KyxCallback callBack, const std::vector<std::string>& options);
    // The one dialog the caller owns: it has no buttons and goes when the caller destroys it.
    static GameObject* CreateDisplayAlert(std::string_view title, std::string_view description);
    static void CreateAnnouncementAlert(std::string_view title, std::string_view description);
    static void CreateEulaAlert(KyxCallback confirmationCallBack);
    static KyxDefaultAlert* CreateConfirmationAlert(std::string_view title, std::string_view description,
                                                    KyxCallback confirmationCallBack);
    static void CreateStoryAlert(std::string_view title, std::string_view description, int index,
                                 KyxCallback callback);
    static void CreateTutorialReward(int index);
    static CardListShow* CreateConfirmDeckAlert(std::string_view title,
                                                const std::vector<std::string>& cardsId,
                                                KyxCallback confirmationCallBack);
    static void CreateCardListShowAlert(std::string_view title, const std::vector<std::string>& cardsId);
    static void CreateTimerErrorAlert(const TimerErrorReport& report, TimerErrorType error);
    static void CreateTimerDesyncErrorAlert(std::string_view error,
                                            const std::vector<TimedRoundEffectNote>& recentTimedRoundEffects);
    static void CreateRegisterGuestAlert();

    // Whether the logged-in account is a guest's (the reward dialog then asks to register); set by
    // the player data.
    static void SetGuestAccountCheck(std::function<bool()> check);
    // The name the card lists show for a card identifier (the identifier itself when unset).
    static void SetCardNameLookup(std::function<std::string(const std::string&)> lookup);
    static std::string CardName(const std::string& id);

    // The texts of the two timer dialogs.
    static std::string TimerErrorText(const TimerErrorReport& report, TimerErrorType error);
    static std::string TimerDesyncText(std::string_view error,
                                       const std::vector<TimedRoundEffectNote>& notes);
    // The upper-case faction names of the reward title, by faction number.
    static std::string FactionNameUpper(int faction);

    // The dialogs of the active scene that are open (not closing), oldest first.
    static std::vector<KyxDefaultAlert*> Shown();

  private:
    static void CreatePleaseRegisterAlert();
};

}  // namespace kyx
