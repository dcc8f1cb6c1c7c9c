/*
 * Turns social events into toasts. The component listens on SocialLink while it is enabled, and
 * both handlers end in Toast, which drops the text when there is no NotificationManager.
 */
#include "src/community/SocialToasts.h"

#include "engine/text/RichText.h"
#include "src/account/SocialLink.h"
#include "src/community/NotificationManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {
void Toast(const std::string& text) {
    if (NotificationManager::instance) NotificationManager::instance->CreateMessage(text);
}
}  // namespace

void SocialToasts::OnEnable() {
    if (SocialLink::instance) SocialLink::instance->Listen(this);
}

void SocialToasts::OnDisable() {
    if (SocialLink::instance) SocialLink::instance->Unlisten(this);
}

void SocialToasts::Notify(const std::string& shownText) {
    Toast(shownText);
}

void SocialToasts::SetFriendOnline(const std::string& name, bool online) {
    if (!online) return;
    std::string text = Localized("loc_not_notifyarea_isnowonline");
    const std::string shownName = RichText::Escape(name);
    // Each '*' becomes the escaped name. The search resumes behind the inserted text, so a '*'
    // within a name is not replaced again.
    for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + shownName.size()))
        text.replace(at, 1, shownName);
    Toast(text);
}

}  // namespace kyx
