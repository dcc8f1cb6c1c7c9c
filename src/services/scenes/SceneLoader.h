#pragma once
// Scene changes behind the loading overlay: a random loading picture and game tip fade in, the
// empty scene is passed through, the target scene loads in the background, this client reports
// "loaded" and the new scene is shown once both players have loaded.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"

namespace kyx {

class CanvasGroup;
class Image;
class Text;

enum class KYX_LoadingTipType { GameTip = 0, DidYouKnow = 1 };

struct KYX_LoadingTip {
    std::string title;
    std::string description;
    std::string id;  // localisation key of the tip's text
    KYX_LoadingTipType type = KYX_LoadingTipType::GameTip;
};

class SceneLoader : public Singleton<SceneLoader> {
  public:
    static constexpr double kFadeSeconds = 1.0;
    static constexpr int kLoadingScreensBundle = 4;

    std::string scene;
    bool loadingMatch = false;
    bool loadScene = false;
    bool blackFade = false;
    Image* loadingImage = nullptr;
    Image* loadingImageBlack = nullptr;
    Text* tipTitle = nullptr;
    Text* tipDescription = nullptr;
    std::vector<KYX_LoadingTip> loadingTips;
    GameObject* child = nullptr;
    CanvasGroup* group = nullptr;

    // What the server link provides: marking this client loaded (and telling the server), and
    // whether both players have loaded; the menus' block of the legacy buttons.
    struct Hooks {
        std::function<void()> markLocalPlayerLoaded;
        std::function<bool()> bothPlayersLoaded;
        std::function<void()> blockLegacyButtons;
    } hooks;

    void Awake() override;
    void Update() override;

    // Loads `scene` as above; ignored while a load is under way.
    void ChangeScene();
    // Stops a load under way that cannot finish (the other player left): the target scene is
    // never shown and the overlay goes.
    void CancelLoad();

  private:
    Sequence FadeIn();
    Sequence PreLoadScene();
    Sequence LoadNewScene();
    // The overlay goes and the loader is free again.
    void EndLoad();
    void SetOverlayAlpha(float alpha);
    void CatchInput(bool on);

    RandomSource random_;
};

}  // namespace kyx
