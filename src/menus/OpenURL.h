#pragma once
// A control that opens a web address in the browser, by default only after the player's yes in a
// confirmation dialog. Only http and https addresses with a host are opened; anything else (file:,
// javascript:, app schemes, an empty address) is refused with a log line before any question.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class OpenURL : public Component {
  public:
    bool askConfirmation = true;
    std::string UrlToOpen;
    // What opens a checked address; by default the desktop's opener, started without a shell.
    static inline std::function<void(const std::string&)> opener;

    static bool IsWebAddress(std::string_view text);
    // For a button: asks first (askConfirmation) or opens at once; false when the address was refused.
    bool OpenUrl() const;
    // The confirmed opening; false when the address was refused.
    bool RealOpenUrl() const { return OpenAddress(UrlToOpen); }

  private:
    static bool OpenAddress(const std::string& url);
};

}  // namespace kyx
