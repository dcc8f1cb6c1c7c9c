/*
 * Plays a clip by decoding its pictures straight into a texture's surface. Play opens or rewinds
 * the clip and shows the first picture; Update then advances the clock and decodes until the
 * picture on show is the one due. Stop halts the updates and leaves the last picture in the
 * texture.
 */
#include "engine/video/VideoPlayer.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace kyx {

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

bool VideoPlayer::OpenClip() {
    if (decoder_.isOpen()) return decoder_.Rewind();
    std::string file = Resources::Resolve(clip, {".webm", ".mp4", ".mkv", ".ogv"});
    if (file.empty()) {
        Debug::LogError("VideoPlayer: no clip " + clip);
        return false;
    }
    if (!decoder_.Open(file)) return false;
    texture_ = Texture::Solid(decoder_.width(), decoder_.height(), Color{0, 0, 0, 1});
    return texture_ != nullptr;
}

void VideoPlayer::Play() {
    if (playing_) return;
    time_ = 0;
    framesShown_ = 0;
    if (!OpenClip()) return;
    playing_ = true;
    ShowNextFrame();
}

void VideoPlayer::Stop() {
    playing_ = false;
}

bool VideoPlayer::ShowNextFrame() {
    SDL_Surface* surface = texture_->surface();
    // SDL requires the lock before the pixels of some surfaces may be touched.
    SDL_LockSurface(surface);
    bool got = decoder_.DecodeNextFrame(static_cast<uint8_t*>(surface->pixels), surface->pitch);
    SDL_UnlockSurface(surface);
    if (got) {
        texture_->MarkPixelsChanged();
        ++framesShown_;
    }
    return got;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    // Catch up to the frame due now; a slow frame skips pictures rather than slowing the clip.
    double frameLength = 1.0 / decoder_.frameRate();
    // At 25 frames a second, with the picture of 0.04 on show and the clock at 0.13, this decodes
    // those of 0.08 and 0.12 and stops, as 0.16 is still ahead.
    while (decoder_.frameTime() + frameLength <= time_) {
        if (!ShowNextFrame()) {
            // Cleared before the handlers run, so one of them may call Play again. They run from a
            // copy, so they may also add or remove handlers.
            playing_ = false;
            auto handlers = endHandlers_;
            for (auto& [id, handler] : handlers) handler(*this);
            return;
        }
    }
}

int VideoPlayer::AddEndHandler(EndHandler handler) {
    endHandlers_.emplace_back(nextHandlerId_, std::move(handler));
    return nextHandlerId_++;
}

void VideoPlayer::RemoveEndHandler(int id) {
    std::erase_if(endHandlers_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace kyx
