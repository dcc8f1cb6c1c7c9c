/*
 * Serves one bundle from the cache or, on a miss, from a web transfer whose body goes through the
 * cache's Store. Send comes first, then isDone has to be polled: that call takes over a finished
 * transfer and sets the bundle or the error. Until it has seen the end, bundle() and error() stay
 * empty.
 */
#include "src/services/content/CachedBundleRequest.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/BundleCache.h"

namespace kyx {

CachedBundleRequest::CachedBundleRequest(BundleCache& cache, std::string url, std::string bundleName,
                                         uint32_t version, BundleLimits limits)
    : cache_(cache),
      url_(std::move(url)),
      bundleName_(std::move(bundleName)),
      version_(version),
      limits_(limits) {}

CachedBundleRequest::~CachedBundleRequest() {
    if (web_ && !web_->isDone()) web_->Abort();
}

void CachedBundleRequest::Send() {
    if (sent_) return;
    sent_ = true;
    if (auto cached = cache_.Open(bundleName_, version_, limits_)) {
        bundle_ = std::move(cached);
        fromCache_ = true;
        done_ = true;
        return;
    }
    web_ = WebRequest::Get(url_);
    web_->SetMaxBodyBytes(limits_.maxArchiveBytes);
    web_->SetTimeoutSeconds(300);  // archives are far larger than any REST answer
    web_->Send();
    // Picks up a transfer that has already ended, without waiting for the caller's next poll.
    isDone();
}

bool CachedBundleRequest::isDone() {
    if (done_) return true;
    if (!web_ || !web_->isDone()) return false;
    // Set before the body is taken, so TakeText and Store run once however often this is polled.
    done_ = true;
    if (!web_->succeeded()) {
        error_ = web_->error();
        return true;
    }
    bundle_ = cache_.Store(bundleName_, version_, web_->TakeText(), limits_);
    if (!bundle_) error_ = "the downloaded bundle is not readable";
    return true;
}

long CachedBundleRequest::responseCode() const {
    return web_ ? web_->responseCode() : 0;
}

float CachedBundleRequest::downloadProgress() const {
    if (done_) return 1.0f;
    return web_ ? web_->downloadProgress() : 0.0f;
}

std::string CachedBundleRequest::GetResponseHeader(const std::string& name) const {
    return web_ ? web_->GetResponseHeader(name) : std::string();
}

}  // namespace kyx
