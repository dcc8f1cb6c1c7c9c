#pragma once
// The dialog service, reduced to the plain, error and confirmation dialogs: each dialog is an
// object named after its template, holding its texts. Nothing blocks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

using KyxCallback = std::function<void()>;

// The shown dialog; Confirm runs the callback once and closes it. A confirmation dialog can also be
// declined: Decline closes it without the callback.
class KyxAlert : public Component {
  public:
    std::string title;
    std::string description;
    KyxCallback onConfirm;
    bool declinable = false;
    void Confirm();
    void Decline();
};

class KyxAlertManager {
  public:
    static KyxAlert* CreateAlert(std::string_view title, std::string_view description,
                                 KyxCallback callback = {});
    static KyxAlert* CreateErrorAlert(std::string_view description);
    static KyxAlert* CreateConfirmationAlert(std::string_view title, std::string_view description,
                                             KyxCallback callback);
    // The dialogs of the active scene that are still shown, oldest first.
    static std::vector<KyxAlert*> Shown();
};

}  // namespace kyx
