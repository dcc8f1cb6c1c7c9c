/*
 * Takes a link from a control to the browser. The same address test guards both routes: OpenUrl
 * runs it before raising the dialog, and OpenAddress runs it again just before the opener is
 * called, so a direct open is held to it too. A set opener replaces the desktop command
 * altogether.
 */
#include "src/menus/OpenURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

extern char** environ;

namespace kyx {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

void DesktopOpen(const std::string& url) {
    // The address is one argument of the opener: no shell reads it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number directly, and success means only that the program
    // started, not that a page appeared.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        Debug::LogWarning("OpenURL: no opener for " + url);
}

}  // namespace

bool OpenURL::IsWebAddress(std::string_view text) {
    if (text.size() > 2048) return false;
    size_t rest = 0;
    if (StartsWithNoCase(text, "http://"))
        rest = 7;
    else if (StartsWithNoCase(text, "https://"))
        rest = 8;
    else
        return false;
    const std::string_view afterScheme = text.substr(rest);
    const std::string_view host = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (host.empty() || host.front() == '@' || host.front() == ':') return false;
    // Spaces, control characters and DEL are refused anywhere in the address. Bytes above 0x7f
    // pass, and taking them as unsigned keeps them from counting as negative.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool OpenURL::OpenUrl() const {
    if (!askConfirmation) return RealOpenUrl();
    if (!IsWebAddress(UrlToOpen)) return OpenAddress(UrlToOpen);  // refused and logged, nothing asked
    // The yes opens the address asked about, even if the control changed or went meanwhile.
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_txt_recoveraccount_confirmation"),
                                             Localized("loc_des_recoveraccount_openbrowser"),
                                             [url = UrlToOpen] { OpenAddress(url); });
    return true;
}

bool OpenURL::OpenAddress(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("OpenURL: refused to open a link that is not a web address");
        return false;
    }
    if (opener)
        opener(url);
    else
        DesktopOpen(url);
    return true;
}

}  // namespace kyx
