/*
 * Works out where content is fetched from, builds the overlays that outlive scene changes, and
 * builds the scene that downloads content and plays the intro. Each builder creates its canvas and
 * widgets first and then hands raw pointers to the component that drives them, so those objects
 * must live as long as that component. The overlays and the download screen are therefore kept
 * across scene loads, while the intro's objects belong to their scene. The bundle manager is
 * reached through a global instance, which decides whether it still has to be made.
 */
#include "app/StartupScene.h"

#include "app/AppOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/net/Url.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "engine/video/VideoPlayer.h"
#include "src/services/LoadingUI.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/content/BundleWaiters.h"
#include "src/services/localization/LocalizedText.h"
#include "src/menus/KyXButton.h"
#include "src/services/scenes/SceneLoader.h"
#include "src/services/scenes/TrailerController.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kGold{0.95f, 0.76f, 0.31f, 1};

// Shows the video player's current picture on a raw image.
class VideoView : public Component {
  public:
    VideoView(VideoPlayer* video, RawImage* image) : video_(video), image_(image) {}
    // Fetched anew each frame, so the image follows whatever texture the player holds at that
    // moment. Both pointers are borrowed from components on the same object as this view.
    void LateUpdate() override { image_->texture = video_->texture(); }

  private:
    VideoPlayer* video_;
    RawImage* image_;
};

// The whole 1280 by 720 reference area, centred. Layers that must also cover screens of another
// shape enlarge it afterwards.
Placement Full() {
    return {{0.5f, 0.5f}, {}, {1280, 720}};
}

void BuildDownloadScreen(AssetBundleManager& manager) {
    Canvas* canvas = UIFactory::CreateCanvas("DownloadCanvas", {1280, 720}, 50);
    GameObject* root = &canvas->gameObject();
    // The manager stays across scenes and keeps pointers to this canvas and its loading text, so
    // they must not go with the scene.
    GameObject::DontDestroyOnLoad(root);
    UIFactory::CreateImage(root, "DownloadBackdrop", {0.05f, 0.06f, 0.1f, 0.92f},
                           {{0.5f, 0}, {0, 0}, {1280, 150}, {0.5f, 0}});
    Text* waiting =
        UIFactory::CreateText(root, "WaitingForDownload", "", 26, {{0.5f, 0}, {0, 90}, {700, 40}}, kGold);
    waiting->gameObject().AddComponent<WaitingForDownloadTxt>()->label = waiting;
    manager.loadingTxt = UIFactory::CreateText(root, "LoadingTxt", "", 22, {{0.5f, 0}, {0, 45}, {700, 36}});
    manager.canvas = root;
}

}  // namespace

// An explicit content URL wins and is returned as given. Otherwise only scheme, host and port of
// the REST URL are used and its path is dropped: port 8443 adds ":8443", port 0 adds nothing. A
// REST URL that cannot be parsed falls through to the manager's own base URL, just as an empty one
// does.
std::string ContentBaseUrl(const AppOptions& options) {
    if (!options.contentUrl.empty()) return options.contentUrl;
    if (!options.restUrl.empty())
        if (auto url = ParseUrl(options.restUrl))
            return url->scheme + "://" + url->host + (url->port ? ":" + std::to_string(url->port) : "") +
                   "/content/";
    return AssetBundleManager::contentBaseUrl();
}

void CreateLoadingOverlays() {
    // The scene loader's overlay: picture, tip and the black layer of the final fade.
    GameObject* loaderObject = GameObject::Create("SceneLoader");
    GameObject::DontDestroyOnLoad(loaderObject);
    Canvas* overlay = UIFactory::CreateCanvas("LoadingOverlay", {1280, 720}, 90);
    GameObject* child = &overlay->gameObject();
    // Hung under the kept loader object, so the overlay stays with the loader that points into it.
    child->SetParent(loaderObject);
    child->AddComponent<CanvasGroup>();
    // 1400 by 788 is the reference size enlarged by about 9 percent at nearly the same ratio, so
    // the picture reaches past the edges.
    Image* picture = UIFactory::CreateImage(child, "LoadingImage", {0.08f, 0.09f, 0.14f, 1},
                                            {{0.5f, 0.5f}, {}, {1400, 788}});
    picture->preserveAspect = false;
    Image* tipBack = UIFactory::CreateImage(child, "TipPanel", {0, 0, 0, 0.6f},
                                            {{0.5f, 0}, {0, 30}, {900, 110}, {0.5f, 0}});
    Text* tipTitle = UIFactory::CreateText(&tipBack->gameObject(), "TipTitle", "", 24,
                                           {{0.5f, 1}, {0, -8}, {860, 32}, {0.5f, 1}}, kGold);
    Text* tipText = UIFactory::CreateText(&tipBack->gameObject(), "TipDescription", "", 19,
                                          {{0.5f, 1}, {0, -44}, {860, 60}, {0.5f, 1}});
    Image* black = UIFactory::CreateImage(child, "LoadingImageBlack", {0, 0, 0, 0}, Full());
    // Far larger than the reference area, so the black reaches the edges at other aspect ratios
    // too. It starts transparent and inactive.
    black->rectTransform()->sizeDelta = {4000, 4000};
    black->gameObject().SetActive(false);
    auto* loader = loaderObject->AddComponent<SceneLoader>();
    loader->loadingImage = picture;
    loader->loadingImageBlack = black;
    // Once a match starts loading, the scene-object buttons stay dead for the rest of the run.
    loader->hooks.blockLegacyButtons = [] { KyXButton::canClick = false; };
    loader->tipTitle = tipTitle;
    loader->tipDescription = tipText;
    // Makes the keys tip_txt1 to tip_txt6. Odd numbers (1, 3, 5) become game tips and even ones
    // (2, 4, 6) "did you know" tips; the two literal texts stay empty.
    for (int i = 1; i <= 6; ++i)
        loader->loadingTips.push_back({"", "", "tip_txt" + std::to_string(i),
                                       i % 2 ? KYX_LoadingTipType::GameTip : KYX_LoadingTipType::DidYouKnow});

    // The waiting layer.
    GameObject* waitObject = GameObject::Create("LoadingUI");
    GameObject::DontDestroyOnLoad(waitObject);
    Canvas* waitCanvas = UIFactory::CreateCanvas("LoadingUICanvas", {1280, 720}, 95);
    waitCanvas->gameObject().SetParent(waitObject);
    UIFactory::CreateImage(&waitCanvas->gameObject(), "WaitBackdrop", {0, 0, 0, 0.6f},
                           {{0.5f, 0.5f}, {}, {4000, 4000}});
    Text* message = UIFactory::CreateText(&waitCanvas->gameObject(), "WaitMessage", "", 26,
                                          {{0.5f, 0.5f}, {}, {900, 60}});
    // The component sits on the outer object and only the canvas below it is hidden, so the
    // component's own object stays active while the layer is not shown.
    auto* waiting = waitObject->AddComponent<LoadingUI>();
    waiting->textMessage = message;
    waiting->ui = &waitCanvas->gameObject();
    waiting->ui->SetActive(false);
}

void BuildAssetBundlesLoadScene(Scene&) {
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};

    // When this scene is built again the existing manager is reused, and no second download screen
    // is made; the intro below is built each time.
    if (!AssetBundleManager::instance) {
        // Fields first, then the manager wakes (and starts the download) when its object is shown.
        GameObject* managerObject = GameObject::Create("AssetBundleManager");
        managerObject->SetActive(false);
        auto* manager = managerObject->AddComponent<AssetBundleManager>();
        BuildDownloadScreen(*manager);
        managerObject->SetActive(true);
    }

    Canvas* canvas = UIFactory::CreateCanvas("TrailerCanvas", {1280, 720}, 10);
    GameObject* root = &canvas->gameObject();
    auto* screen = UIFactory::CreateRect(root, "TrailerScreen", Full());
    auto* picture = screen->gameObject().AddComponent<RawImage>();
    picture->color = Color::White();
    auto* video = screen->gameObject().AddComponent<VideoPlayer>();
    video->clip = "video/intro";
    // Joins the two components above: the player decodes and the raw image draws, and neither
    // knows of the other.
    screen->gameObject().AddComponent<VideoView>(video, picture);
    auto* sound = screen->gameObject().AddComponent<AudioSource>();
    sound->clip = Resources::Load<AudioClip>("sounds/intro");
    sound->tag = "Music";

    Text* hint = UIFactory::CreateText(root, "TxtPressAgain", "", 24, {{0.5f, 0}, {0, 60}, {600, 40}},
                                       {1, 1, 1, 0.85f});
    BindKey(hint, "loc_txt_intro_tapagain");
    // Hidden at first; the trailer controller receives the object below so that it can show it.
    hint->gameObject().SetActive(false);
    // A fully transparent button stretched well past the reference area, so a press anywhere on
    // the screen reaches the trailer controller.
    Button* skip = UIFactory::CreateButton(root, "SkipTrailerButton", "", Full(), {0, 0, 0, 0});
    RectTransform::Of(&skip->gameObject())->sizeDelta = {4000, 4000};

    auto* trailer = root->AddComponent<TrailerController>();
    trailer->video = video;
    trailer->source = sound;
    trailer->txtPressAgain = &hint->gameObject();
    // The captured pointer stays valid for the button's life, since the controller sits on the
    // canvas that is the button's parent.
    skip->onClick.AddListener([trailer] { trailer->ButtonPressed(); });
}

}  // namespace kyx
