/*
 * Both components only poll: the button's sequence checks the manager once per frame, and the
 * label counts fixed updates.
 */
#include "src/services/content/BundleWaiters.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/services/content/AssetBundleManager.h"

namespace kyx {

void WaitForAssetBundlesButton::OnEnable() {
    if (!button) button = gameObject().GetComponent<Selectable>();
    if (!button) return;
    button->interactable = false;
    StartSequence(WaitForBundles());
}

// A missing manager counts as not fetching, so the button is then enabled without a wait.
Sequence WaitForAssetBundlesButton::WaitForBundles() {
    while (AssetBundleManager::instance && AssetBundleManager::instance->gettingBundles) co_await NextFrame();
    button->interactable = true;
}

void WaitingForDownloadTxt::Start() {
    if (!label) label = gameObject().GetComponent<Text>();
    if (label) label->SetText(kTexts[index_]);
}

void WaitingForDownloadTxt::FixedUpdate() {
    // Calls 1 to 20 return here; the 21st resets the count and changes the text.
    if (++counter_ <= 20) return;
    counter_ = 0;
    index_ = (index_ + 1) % 4;
    if (label) label->SetText(kTexts[index_]);
}

}  // namespace kyx
