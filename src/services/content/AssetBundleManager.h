#pragma once
// The content bundles: at start-up the version file is read from the content host and the five
// bundles are fetched through the version-keyed cache, side by side, with a download screen that
// shows the progress. Other screens poll gettingBundles / alreadyStartedDownload and read the
// loaded bundles by index.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleCache.h"
#include <map>

namespace kyx {

class KyxDefaultAlert;
using KyxAlert = KyxDefaultAlert;
class Text;
class Texture;

struct KyxAssetBundle {
    std::string bundleName;
    std::shared_ptr<AssetBundle> bundle;
    float percentage = 0;  // 0 to 100
    float fileSize = 0;    // megabytes of 1,000,000 bytes, one decimal; 0 until known
    bool loaded = false;
    bool loadingAsset = false;  // still in progress at its second check: really downloading
    bool loadedFileSize = false;
    // The transfer failed (right after the request or part-way): nothing was kept, and the
    // manager requests it again.
    bool failed = false;
    uint32_t version = 0;

    // One bundle's download, resumed once per rendered frame.
    Sequence GetBundle(BundleCache& cache, std::string serverURL, uint32_t bundleVersion,
                       BundleLimits limits);
};

class AssetBundleManager : public Singleton<AssetBundleManager> {
  public:
    static constexpr int bundleCount = 5;
    // A failed version file or bundle is asked for again after kRetryTicks, then after twice as
    // long each time up to kMaxRetryTicks, at most kMaxRetries times; the dialog's button asks again.
    static constexpr int kRetryTicks = 100;
    static constexpr int kMaxRetryTicks = 3000;
    static constexpr int kMaxRetries = 8;

    AssetBundleManager();

    // Where the content host keeps the version file and the "Android/" bundle folder; set before
    // the manager is created (a trailing "/" is added when missing).
    static void SetContentBaseUrl(std::string baseUrl);
    static const std::string& contentBaseUrl();

    std::string versionNumberURL;
    std::string serverURL;
    std::array<KyxAssetBundle, bundleCount> bundles;
    Text* loadingTxt = nullptr;
    GameObject* canvas = nullptr;  // the download screen
    KyxAlert* internetAlertInst = nullptr;
    KyxAlert* bundleAlertInst = nullptr;
    bool gettingBundles = false;
    bool alreadyStartedDownload = false;
    int counter = 0;
    int retries = 0;
    int retryTicks = kRetryTicks;
    BundleLimits limits;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void GetBundles();
    void CreateInternetAlert(const std::string& errorCode);
    void CreateBundleAlert(long responseCode);
    static float Truncate(float value, int digits);
    static float ConvertBytesToMegabytes(int64_t bytes) {
        return static_cast<float>(bytes / 1000.0 / 1000.0);
    }
    static std::string GetDeviceName() { return "Android"; }
    static std::string ProgressText(float downloadedMegabytes, float totalMegabytes);

    // The named picture of a loaded bundle, or null (not loaded, missing, or not a picture).
    std::shared_ptr<Texture> LoadTexture(int bundle, std::string_view assetName) const;
    // Lets go of the decoded pictures nothing else holds (a scene change's work): a loading screen
    // or a finished match's art would otherwise stay decoded, with its copies, for good.
    void ReleaseUnusedTextures();
    const AssetBundle* GetBundle(int bundle) const;

  private:
    Sequence GetVersionNumber();
    Sequence WatchProgress();
    void StartBundle(int index);
    void ShowDownloadScreen(bool on);

    BundleCache cache_;
    mutable std::map<std::pair<int, std::string>, std::shared_ptr<Texture>, std::less<>> textures_;
    bool versionsRead_ = false;
};

}  // namespace kyx
