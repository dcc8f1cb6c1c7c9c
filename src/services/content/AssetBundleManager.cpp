/*
 * Fetches the game's content bundles at start, shows their progress and hands out textures from
 * them. Awake starts a sequence that reads the version file, starts one request sequence per
 * bundle and then polls their fields each frame until all are loaded. The sequences communicate
 * only through the fields of bundles: GetBundle writes the state, WatchProgress reads it for the
 * screen, and FixedUpdate looks for failures to retry. gettingBundles keeps a second run from
 * starting beside the first, and the wait between automatic retries grows up to a limit.
 */
#include "src/services/content/AssetBundleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/content/AssetBundleVersions.h"
#include "src/services/content/CachedBundleRequest.h"

namespace kyx {

namespace {

// A function-local static exists from its first use, so the address can be set before there is a
// manager.
std::string& BaseUrlStorage() {
    static std::string url = "https://content.kyx.invalid/bundles/";
    return url;
}

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Clears the manager's pointer to a dialog when that dialog goes (confirmed or destroyed).
class ForgetOnDestroy : public Component {
  public:
    // The slot is the address of the manager's own pointer and is read when the dialog goes, so it
    // must outlive the dialog.
    ForgetOnDestroy(KyxAlert** slot, KyxAlert* alert) : slot_(slot), alert_(alert) {}
    void OnDestroy() override {
        // The slot may hold a newer dialog by now, and that one must stay remembered.
        if (*slot_ == alert_) *slot_ = nullptr;
    }

  private:
    KyxAlert** slot_;
    KyxAlert* alert_;
};

void Forget(KyxAlert*& slot) {
    if (!slot) return;
    GameObject::Destroy(&slot->gameObject());
    slot = nullptr;
}

// Pass the manager's member itself as slot, not a local copy, because its address is kept. The
// alert must not be null.
KyxAlert* Remember(KyxAlert*& slot, KyxAlert* alert) {
    slot = alert;
    alert->gameObject().AddComponent<ForgetOnDestroy>(&slot, alert);
    return alert;
}

}  // namespace

// Call this before Awake, which copies the address into its own fields; a later change does not
// reach a manager already awake. The slash is added because file names are appended directly.
void AssetBundleManager::SetContentBaseUrl(std::string baseUrl) {
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl += '/';
    BaseUrlStorage() = std::move(baseUrl);
}

const std::string& AssetBundleManager::contentBaseUrl() {
    return BaseUrlStorage();
}

AssetBundleManager::AssetBundleManager() : cache_("") {
    // The position in this list is the bundle's index everywhere: GetBundle and LoadTexture take
    // it, and the version file's numbers are assigned by it. Reordering the names would pair
    // bundles with wrong versions.
    const char* names[bundleCount] = {"communitycardsart", "factioncardsart", "sounds", "profilebackgrounds",
                                      "loadingscreens"};
    for (int i = 0; i < bundleCount; ++i) bundles[i].bundleName = names[i];
}

void AssetBundleManager::Awake() {
    if (!SingletonAwake()) return;
    versionNumberURL = contentBaseUrl() + "myVersion.txt";
    serverURL = contentBaseUrl();
    Engine* engine = Engine::Current();
    std::string data = engine ? engine->persistentDataPath() : std::string();
    cache_ = BundleCache(data.empty() ? std::string() : (std::filesystem::path(data) / "bundles").string());
    ShowDownloadScreen(false);
    GetBundles();
}

// Only the active instance takes its dialogs down with it.
void AssetBundleManager::OnDestroy() {
    if (instance == this) {
        Forget(internetAlertInst);
        Forget(bundleAlertInst);
    }
}

void AssetBundleManager::ShowDownloadScreen(bool on) {
    if (canvas) canvas->SetActive(on);
}

void AssetBundleManager::GetBundles() {
    // The retry timer and the dialog's button can both ask during a run; the extra request is
    // dropped.
    if (gettingBundles) return;
    StartSequence(GetVersionNumber());
}

Sequence AssetBundleManager::GetVersionNumber() {
    // Stays set through WatchProgress until every bundle is loaded, or until the version file
    // fails.
    gettingBundles = true;
    auto request = WebRequest::Get(versionNumberURL);
    // The version file is a short text, so 65,536 bytes is ample and a wrong, huge reply is cut
    // short.
    request->SetMaxBodyBytes(64 * 1024);
    co_await request->Send();
    std::string why;
    std::optional<std::array<uint32_t, 5>> versions;
    if (request->succeeded()) {
        versions = AssetBundleVersions::Parse(request->text(), &why);
        if (!versions) Debug::LogError("The content version file is not readable: " + why);
    }
    // An error status or an unreadable body counts as a network error too: the dialog and its
    // retries, never a start that waits for ever.
    if (!versions) {
        // why is filled only when a reply arrived but could not be parsed; otherwise the request's
        // own error is logged.
        Debug::LogError("www has an error " + (request->error().empty() ? why : request->error()));
        CreateInternetAlert(std::to_string(request->responseCode()));
        // Must be cleared before leaving, or neither the timer nor the dialog could start another
        // run.
        gettingBundles = false;
        ShowDownloadScreen(true);
        co_return;
    }
    Forget(internetAlertInst);
    // From here on FixedUpdate repeats single failed bundles instead of the version file, with a
    // fresh set of retries.
    versionsRead_ = true;
    retries = 0;
    retryTicks = kRetryTicks;
    for (int i = 0; i < bundleCount; ++i) {
        Debug::Log("Version: " + std::to_string((*versions)[i]));
        bundles[i].version = (*versions)[i];
        StartBundle(i);
    }
    co_await WatchProgress();
}

void AssetBundleManager::StartBundle(int index) {
    KyxAssetBundle& b = bundles[index];
    // Cleared before the new attempt so that FixedUpdate does not count the old failure again.
    b.failed = false;
    StartSequence(b.GetBundle(cache_, serverURL, b.version, limits));
}

Sequence AssetBundleManager::WatchProgress() {
    co_await NextFrame();
    alreadyStartedDownload = true;
    int frames = 0;
    float total = 0;
    std::vector<int> updating;
    bool allLoadedBefore = false;
    while (true) {
        // Closing waits one pass after all bundles are loaded, so the last progress text stays up
        // for a frame.
        if (allLoadedBefore) {
            gettingBundles = false;
            alreadyStartedDownload = false;
            Forget(bundleAlertInst);
            ShowDownloadScreen(false);
            co_return;
        }
        bool allDownloading = true, allLoaded = true;
        for (int i = 0; i < bundleCount; ++i) {
            const KyxAssetBundle& b = bundles[i];
            // A failed bundle is neither loaded nor loading, so it alone keeps the screen from
            // being opened below.
            if (!b.loaded && !b.loadingAsset) allDownloading = false;
            // Collects each bundle once, when it is first seen in transfer. A bundle that finishes
            // before that, such as a quick cache hit, never enters the megabyte totals.
            if (!b.loaded && b.loadingAsset &&
                std::find(updating.begin(), updating.end(), i) == updating.end())
                updating.push_back(i);
            if (!b.loaded) allLoaded = false;
        }
        float downloaded = 0;
        for (int i : updating) {
            KyxAssetBundle& b = bundles[i];
            // The first pass with a known size adds it to the total, later passes add only the
            // finished share. A 12.5 MB bundle at 40 % contributes 5 MB, and a retry does not add
            // its size twice.
            if (b.loadedFileSize) {
                downloaded += b.percentage * b.fileSize / 100.0f;
            } else if (b.fileSize > 0) {
                total += b.fileSize;
                b.loadedFileSize = true;
            }
        }
        if (loadingTxt) loadingTxt->SetText(ProgressText(downloaded, total));
        if (allLoaded) allLoadedBefore = true;
        // frames is 0 on the first pass, so the screen opens on the third at the earliest and does
        // not flash up for content that loads at once.
        if (allDownloading && canvas && !canvas->activeSelf() && frames >= 2) ShowDownloadScreen(true);
        ++frames;
        co_await NextFrame();
    }
}

std::string AssetBundleManager::ProgressText(float downloadedMegabytes, float totalMegabytes) {
    return "<Color=#FFA700>" + OneDecimal(downloadedMegabytes) + "MB</Color> / " +
           OneDecimal(totalMegabytes) + "MB";
}

void AssetBundleManager::FixedUpdate() {
    if (instance != this) return;
    ++counter;
    // The counter also runs while nothing fails, so a failure after a quiet stretch is retried on
    // the next tick. The doubling wait applies between attempts that follow: once, twice, then
    // four times kRetryTicks, up to kMaxRetryTicks.
    if (counter < retryTicks || retries >= kMaxRetries) return;
    // Asked again while the version file has not been read, also once a scene change took the
    // dialog away: the start never waits for ever, and a host that keeps failing is not hammered.
    auto spaceNextRetry = [this] {
        counter = 0;
        ++retries;
        retryTicks = std::min(retryTicks * 2, kMaxRetryTicks);
        if (retries == kMaxRetries)
            Debug::LogWarning("Content: no more automatic retries; the dialog's button asks again");
    };
    // Bundles cannot be requested without their versions, so this comes first. While a request for
    // the file is still open, no retry is used up.
    if (!versionsRead_ && !gettingBundles) {
        spaceNextRetry();
        GetBundles();
        return;
    }
    bool anyFailed =
        std::any_of(bundles.begin(), bundles.end(), [](const KyxAssetBundle& b) { return b.failed; });
    // All failed bundles are asked for together, at the cost of one retry.
    if (anyFailed) {
        spaceNextRetry();
        for (int i = 0; i < bundleCount; ++i)
            if (bundles[i].failed) {
                Debug::Log("Requesting the bundle " + bundles[i].bundleName + " again");
                StartBundle(i);
            }
    }
}

void AssetBundleManager::CreateInternetAlert(const std::string& errorCode) {
    // Repeated failures keep the dialog already open instead of stacking new ones.
    if (internetAlertInst) return;
    Remember(internetAlertInst,
             KyxAlertManager::CreateAlert("ERROR",
                                          "Could not connect to the server... Please check your internet "
                                          "connection and restart the game.\n\n"
                                          "Error code: " +
                                              errorCode,
                                          [this] {
                                              // Confirming asks again at once instead of leaving the start
                                              // without a way on.
                                              internetAlertInst = nullptr;
                                              // Restores the full number of retries and the
                                              // shortest wait, also after the automatic ones have
                                              // run out. The pointer is already cleared, so
                                              // another failure can open a new dialog.
                                              counter = 0;
                                              retries = 0;
                                              retryTicks = kRetryTicks;
                                              GetBundles();
                                          }));
    Debug::Log("Error dialog: " + internetAlertInst->DescriptionShown());
}

// Several bundles may fail together; the first one's response code is shown. WatchProgress removes
// the dialog once everything is loaded.
void AssetBundleManager::CreateBundleAlert(long responseCode) {
    if (bundleAlertInst) return;
    std::string text = Localized("loc_txt_serverconnection_lost") + " " +
                       Localized("loc_txt_serverconnection_errorcode") + ": " + std::to_string(responseCode);
    Remember(bundleAlertInst, KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), text));
}

// Cuts toward zero instead of rounding: 12.37 with one digit becomes 12.3.
float AssetBundleManager::Truncate(float value, int digits) {
    double scale = std::pow(10.0, digits);
    return static_cast<float>(std::trunc(static_cast<double>(value) * scale) / scale);
}

// The address and limits are taken by value, so the sequence keeps its own copies across frames.
// The cache is a reference and must outlive the sequence.
Sequence KyxAssetBundle::GetBundle(BundleCache& cache, std::string serverURL, uint32_t bundleVersion,
                                   BundleLimits limits) {
    loaded = false;
    loadingAsset = false;
    percentage = 0;
    std::string url = serverURL + AssetBundleManager::GetDeviceName() + "/" + bundleName;
    CachedBundleRequest request(cache, url, bundleName, bundleVersion, limits);
    request.Send();
    int checks = 0;
    bool sizeKnown = false;
    // Raises the flag that FixedUpdate retries on and clears the progress. The manager may be gone
    // by now, hence the check before the dialog.
    auto fail = [&](const std::string& when) {
        Debug::LogError("Bundle " + bundleName + " failed " + when + ": " + request.error());
        failed = true;
        loadingAsset = false;
        percentage = 0;
        if (AssetBundleManager::instance)
            AssetBundleManager::instance->CreateBundleAlert(request.responseCode());
    };
    // Catches a request that fails without needing a frame. One that succeeds at once is handled
    // by the first pass of the loop.
    if (request.isDone() && !request.error().empty()) {
        fail("right after its request");
        co_return;
    }
    while (true) {
        if (request.isDone()) {
            if (!request.error().empty()) {
                fail("during its transfer");
                co_return;
            }
            percentage = 100;
            loaded = true;
            loadingAsset = false;
            bundle = request.bundle();
            Debug::Log("Bundle " + bundleName + " " + std::to_string(bundleVersion) +
                       (request.fromCache() ? " from the cache" : " downloaded"));
            co_return;
        }
        if (!sizeKnown) {
            // Asked again each frame until the header has arrived. The whole text must be a
            // number, so "12abc" is rejected; while no size is known, fileSize is left as it was.
            std::string length = request.GetResponseHeader("Content-Length");
            char* end = nullptr;
            long long bytes = length.empty() ? -1 : std::strtoll(length.c_str(), &end, 10);
            if (bytes >= 0 && end && *end == '\0') {
                fileSize =
                    AssetBundleManager::Truncate(AssetBundleManager::ConvertBytesToMegabytes(bytes), 1);
                sizeKnown = true;
            }
        }
        percentage = request.downloadProgress() * 100.0f;
        // Set from the second check on, so a request that is done within a frame goes straight to
        // loaded without counting as a download.
        if (++checks > 1) loadingAsset = true;
        co_await NextFrame();
    }
}

// Null for an index out of range and for a bundle not loaded yet. The entry keeps ownership, so
// the pointer is valid only as long as it holds that bundle.
const AssetBundle* AssetBundleManager::GetBundle(int bundle) const {
    if (bundle < 0 || bundle >= bundleCount) return nullptr;
    return bundles[bundle].bundle.get();
}

std::shared_ptr<Texture> AssetBundleManager::LoadTexture(int bundle, std::string_view assetName) const {
    const AssetBundle* b = GetBundle(bundle);
    if (!b) return nullptr;
    // The index is part of the key because two bundles may contain an asset of the same name.
    auto key = std::make_pair(bundle, std::string(assetName));
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    auto bytes = b->LoadAsset(assetName);
    std::shared_ptr<Texture> texture = bytes ? Texture::FromBytes(*bytes, key.second) : nullptr;
    // A failed decode is not stored, so the next call tries again.
    if (texture) textures_[key] = texture;
    return texture;
}

void AssetBundleManager::ReleaseUnusedTextures() {
    // A count of 1 means only this map still holds the texture. Those in use elsewhere stay, and a
    // dropped one is decoded again when next asked for.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace kyx
