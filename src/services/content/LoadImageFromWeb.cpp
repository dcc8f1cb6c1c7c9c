/*
 * Downloads a picture, repacks its bytes into a texture and fades the sprite in over kFadeSeconds.
 * OnEnable and LoadImg both go through Restart, which keeps at most one download running per
 * component.
 */
#include "src/services/content/LoadImageFromWeb.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace kyx {

void LoadImageFromWeb::OnEnable() {
    if (!image) image = gameObject().GetComponent<Image>();
    if (image && !image->sprite && loadOnPlay && !url.empty()) Restart();
}

void LoadImageFromWeb::LoadImg(const std::string& newUrl) {
    url = newUrl;
    Restart();
}

void LoadImageFromWeb::Restart() {
    // Without this stop, an older and slower download could finish last and overwrite the newer
    // picture.
    loadingRut_.Stop();
    loadingRut_ = StartSequence(Download(url));
}

// The URL is taken by value: the sequence outlives the call, and url may change while it waits.
Sequence LoadImageFromWeb::Download(std::string pictureUrl) {
    auto request = WebRequest::GetImage(pictureUrl);
    request->SetMaxBodyBytes(kMaxPictureBytes);
    co_await request->Send();
    const DownloadedImage* picture = request->image();
    if (!request->succeeded() || !picture || picture->width <= 0 || picture->height <= 0) {
        Debug::LogWarning("LoadImageFromWeb: no picture from " + pictureUrl +
                          (request->error().empty() ? std::string() : ": " + request->error()));
        co_return;
    }
    if (!image) co_return;
    std::vector<uint32_t> rgba(static_cast<size_t>(picture->width) * picture->height);
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint8_t* p = &picture->rgba[i * 4];
        // Red goes into the top byte and alpha into the lowest: bytes 255, 128, 0, 255 become
        // 0xFF8000FF.
        rgba[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }
    auto texture = Texture::FromPixels(picture->width, picture->height, rgba, pictureUrl);
    if (!texture) co_return;
    image->sprite = Sprite::Create(
        texture, Rect{0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)},
        Vector2{0, 0});
    // Transparent before it is enabled, so the picture does not flash at full strength.
    image->color = Color{1, 1, 1, 0};
    image->SetEnabled(true);
    imageLoaded = true;
    double elapsed = 0;
    while (elapsed < kFadeSeconds) {
        image->color.a = Lerp(0.0f, 1.0f, static_cast<float>(elapsed / kFadeSeconds));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop's last step is still below full alpha, so the end value is set here.
    image->color.a = 1;
}

}  // namespace kyx
