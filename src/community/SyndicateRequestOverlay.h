#pragma once
// The loading overlay of a syndicate request: shown while the request runs, it goes when the request
// has been handled, whatever the outcome.
#include "engine/core/Object.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

struct SyndicateRequestOverlay {
    GameObject* dialog = KyxAlertManager::CreateDisplayAlert(Localized("loc_txt_loading"), "");
    SyndicateRequestOverlay() = default;
    SyndicateRequestOverlay(const SyndicateRequestOverlay&) = delete;
    SyndicateRequestOverlay& operator=(const SyndicateRequestOverlay&) = delete;
    ~SyndicateRequestOverlay() {
        if (dialog) GameObject::Destroy(dialog);
    }
};

}  // namespace kyx
