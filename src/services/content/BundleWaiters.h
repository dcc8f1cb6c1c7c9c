#pragma once
// Screens that wait on the content download: a button that stays disabled while bundles are being
// fetched, and the download screen's animated "waiting" label.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class Selectable;
class Text;

class WaitForAssetBundlesButton : public Component {
  public:
    Selectable* button = nullptr;  // its own button when not set
    void OnEnable() override;

  private:
    Sequence WaitForBundles();
};

class WaitingForDownloadTxt : public Component {
  public:
    static constexpr const char* kTexts[4] = {"WAITING FOR DOWNLOAD.", "WAITING FOR DOWNLOAD..",
                                              "WAITING FOR DOWNLOAD...", "WAITING FOR DOWNLOAD"};
    Text* label = nullptr;  // its own text when not set
    void Start() override;
    void FixedUpdate() override;
    int textIndex() const { return index_; }

  private:
    int counter_ = 0;
    int index_ = 0;
};

}  // namespace kyx
