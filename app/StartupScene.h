#pragma once
// The start of a run: the content host's address, the app-wide overlays and the scene that
// downloads the content bundles and plays the intro.
#include <string>

namespace kyx {

class Scene;
struct AppOptions;

// The content host's base URL of a run: --content-url, else /content/ of the REST server.
std::string ContentBaseUrl(const AppOptions& options);
// The app-wide overlays: the scene loader's loading screen and the waiting layer.
void CreateLoadingOverlays();
// "AssetBundlesLoadScene": the bundle manager with its download screen (made once, kept across
// scenes) and the intro video with its skip button.
void BuildAssetBundlesLoadScene(Scene& scene);

}  // namespace kyx
