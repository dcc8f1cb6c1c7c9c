#pragma once
// The dialog service, reduced to the plain and error dialogs: each dialog is an object named after
// its template, holding its texts. Nothing blocks.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

using KyxCallback = std::function<void()>;

// The shown dialog; Confirm runs the callback once and closes it.
class KyxAlert : public Component {
  public:
    std::string title;
    std::string description;
    KyxCallback onConfirm;
    void Confirm();
};

class KyxAlertManager {
  public:
    static KyxAlert* CreateAlert(std::string_view title, std::string_view description,
                                 KyxCallback callback = {});
    static KyxAlert* CreateErrorAlert(std::string_view description);
};

}  // namespace kyx
