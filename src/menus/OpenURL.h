#pragma once
// A control that opens a web address in the browser. Only http and https addresses with a host
// are opened; anything else (file:, javascript:, app schemes) is refused with a log line.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class OpenURL : public Component {
  public:
    std::string UrlToOpen;
    // What opens a checked address; by default the desktop's opener, started without a shell.
    static inline std::function<void(const std::string&)> opener;

    static bool IsWebAddress(std::string_view text);
    // Opens UrlToOpen when it is a web address; false when it was refused.
    bool Open() const;
};

}  // namespace kyx
