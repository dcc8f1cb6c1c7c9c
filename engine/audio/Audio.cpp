/*
 * Plays clips through SDL_mixer, or only keeps their time when no device is open. A source asks
 * its clip for samples at its pitch, and the current AudioSystem puts them on a mixer channel. The
 * source remembers both channel and chunk, because the mixer hands a finished channel to later
 * sounds. Clips decode on demand and enter themselves in the system's decoded_ list, so that Close
 * can free their samples before the mixer goes. Open makes a system current, even without a
 * device.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"

namespace kyx {
namespace {
AudioSystem* g_current = nullptr;
constexpr size_t kPlayLogLimit = 64;

// SDL closes the stream itself (the 1), so callers pass a fresh one and let go of it. For 16-bit
// stereo a frame is 16 / 8 * 2 = 4 bytes, so 176,400 bytes at 44,100 Hz last 1 second.
double WavLength(SDL_RWops* rw) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return 0;
    SDL_FreeWAV(buffer);
    int bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return bytes > 0 && spec.freq > 0 ? static_cast<double>(length) / bytes / spec.freq : 0;
}

// The caller checks the range. Without the unsigned char cast, bytes from 0x80 up would be
// sign-extended and overwrite the higher ones. Example: 44 AC 00 00 gives 0x44 + 0xAC * 256 =
// 44,100.
uint64_t LittleEndian(std::string_view bytes, size_t at, size_t count) {
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// A chunk carries no format of its own: the mixer converted it to the device's on loading, so the
// length is worked out from that.
double ChunkLength(Mix_Chunk* c) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!c || !Mix_QuerySpec(&freq, &format, &channels)) return 0;
    int bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return bytes > 0 && freq > 0 ? static_cast<double>(c->alen) / bytes / freq : 0;
}
}  // namespace

double OggVorbisLength(std::string_view bytes) {
    // The identification header gives the sample rate, the last page's granule position the
    // number of samples.
    size_t id = bytes.find("\x01vorbis");
    // From the signature, 7 bytes of name, 4 of version and 1 of channel count lead to the rate at
    // offset 12, which ends at 16.
    if (bytes.substr(0, 4) != "OggS" || id == std::string_view::npos || id + 16 > bytes.size()) return 0;
    auto rate = static_cast<double>(LittleEndian(bytes, id + 12, 4));
    size_t last = bytes.rfind("OggS");
    if (rate <= 0 || last == std::string_view::npos || last + 14 > bytes.size()) return 0;
    uint64_t granule = LittleEndian(bytes, last + 6, 8);
    // All bits set means that no packet ends on this page, so it gives no position. Otherwise
    // 88,200 samples at 44,100 Hz make 2 seconds.
    if (granule == ~uint64_t{0}) return 0;
    return static_cast<double>(granule) / rate;
}

// ---- clip

AudioClip::~AudioClip() {
    if (!chunk_) return;
    FreeChunks();
    // Close walks decoded_ and would otherwise call into a destroyed clip.
    if (AudioSystem* a = AudioSystem::Current()) std::erase(a->decoded_, this);
}

// The pitched copies were put together by hand in chunkAtPitch and are released the same way; only
// the base chunk came from the mixer. With chunk_ null again, chunk() can decode anew after a
// device is reopened.
void AudioClip::FreeChunks() {
    for (auto& [k, c] : pitched_) {
        SDL_free(c->abuf);
        delete c;
    }
    pitched_.clear();
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

Mix_Chunk* AudioClip::chunkAtPitch(float pitch) {
    Mix_Chunk* base = chunk();
    // Pitch becomes a whole number of twentieths from 5 to 80, the cache key: 1.52 gives 30,
    // played as 1.5. If resampling fails, the sound plays at its normal pitch.
    int step = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 20));
    if (!base || step == 20) return base;
    if (auto it = pitched_.find(step); it != pitched_.end()) return it->second;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return base;
    // Played at the device rate, samples taken as if recorded faster sound higher.
    SDL_AudioCVT cvt;
    // At step 30 and 44,100 Hz the source counts as 66,150 Hz; converting it down leaves two
    // thirds of the samples, so it sounds shorter and higher.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq * step / 20, format,
                          static_cast<Uint8>(channels), freq) < 0)
        return base;
    cvt.len = static_cast<int>(base->alen);
    // The conversion works in place and may need more room than its input on the way, hence
    // len_mult; len_cvt holds the final size.
    cvt.buf = static_cast<Uint8*>(
        SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(1, cvt.len_mult))));
    if (!cvt.buf) return base;
    SDL_memcpy(cvt.buf, base->abuf, base->alen);
    if (SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return base;
    }
    // The 0 tells the mixer that it does not own the buffer.
    auto* c = new Mix_Chunk{0, cvt.buf, static_cast<Uint32>(cvt.len_cvt), base->volume};
    pitched_[step] = c;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& fullPath, const std::string& name) {
    std::string shortName =
        name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    double length = 0;
    if (fullPath.ends_with(".wav")) {
        length = WavLength(SDL_RWFromFile(fullPath.c_str(), "rb"));
    } else if (std::string bytes; fullPath.ends_with(".ogg") && ReadFile(fullPath, bytes)) {
        length = OggVorbisLength(bytes);
    }
    auto clip = std::make_shared<AudioClip>(fullPath, shortName, length);
    // With a real device the file is decoded at once and the decoded length replaces the one from
    // the headers. An .mp3 has length 0 until then.
    if (AudioSystem* a = AudioSystem::Current(); a && !a->isNull() && clip->chunk())
        clip->length_ = ChunkLength(clip->chunk_);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, const std::string& name) {
    auto clip = std::make_shared<AudioClip>(std::string(), name, 0.0);
    // Moved in before any reading, because SDL_RWFromConstMem reads the caller's memory without
    // copying it. With no file extension to go by, the first bytes choose the format.
    clip->bytes_ = std::move(bytes);
    if (clip->bytes_.starts_with("RIFF"))
        clip->length_ =
            WavLength(SDL_RWFromConstMem(clip->bytes_.data(), static_cast<int>(clip->bytes_.size())));
    else if (clip->bytes_.starts_with("OggS"))
        clip->length_ = OggVorbisLength(clip->bytes_);
    if (AudioSystem* a = AudioSystem::Current(); a && !a->isNull()) clip->chunk();
    return clip;
}

Mix_Chunk* AudioClip::chunk() {
    // A failed decode is remembered, so it is tried and logged once. A missing device does not
    // count as a failure, and a later call may still decode.
    if (chunk_ || failed_) return chunk_;
    AudioSystem* a = AudioSystem::Current();
    if (!a || a->isNull()) return nullptr;
    if (path_.empty()) {
        // Closed here: the mixer does not free the stream on every failure path.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        chunk_ = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        chunk_ = Mix_LoadWAV(path_.c_str());
    }
    if (!chunk_) {
        failed_ = true;
        Debug::LogError("Audio: cannot decode " + (path_.empty() ? name_ : path_) + ": " + Mix_GetError());
    } else {
        a->decoded_.push_back(this);
        if (length_ <= 0) length_ = ChunkLength(chunk_);
    }
    return chunk_;
}

// ---- system

AudioSystem::~AudioSystem() {
    Close();
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

bool AudioSystem::Open(bool nullDevice) {
    Close();
    // Set before the device is tried, so that sources still find group volumes and the play log
    // when opening fails. The result is true either way; isNull() tells the difference.
    g_current = this;
    if (nullDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
        return true;
    }
    // Kept apart from deviceOpen_, so that Close still shuts SDL audio down when only the mixer
    // failed to open.
    subsystemOpen_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogError(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); sound is off");
        return true;
    }
    Mix_AllocateChannels(32);
    deviceOpen_ = true;
    return true;
}

void AudioSystem::Close() {
    if (deviceOpen_) {
        // Playback stops before the samples are freed, and they are freed while the mixer is still
        // open.
        Mix_HaltChannel(-1);
        for (AudioClip* clip : decoded_) clip->FreeChunks();
        decoded_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    deviceOpen_ = false;
    if (subsystemOpen_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL keeps some device state until it is shut down as a whole.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    subsystemOpen_ = false;
    // Another system may have become current since, and must stay so.
    if (g_current == this) g_current = nullptr;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[group] = Clamp01(volume);
}

float AudioSystem::GroupVolume(AudioGroup group) const {
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 1.f : it->second;
}

void AudioSystem::NotePlayed(const std::string& clipName) {
    if (playLog_.size() >= kPlayLogLimit) playLog_.erase(playLog_.begin());
    playLog_.push_back(clipName);
}

int AudioSystem::PlayChunk(Mix_Chunk* chunk, bool loop, float volume) {
    if (!deviceOpen_ || !chunk) return -1;
    // Takes the first free channel. The volume can only be set once the channel is known, and must
    // be, since a channel keeps the volume of its previous sound: 0.5 becomes 64 of 128.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
    return channel;
}

// ---- source

AudioGroup AudioSource::group() const {
    // Other tags, "SFX" and no tag included, count as effects.
    if (tag == "Music") return AudioGroup::Music;
    if (tag == "Voiceover") return AudioGroup::Voice;
    return AudioGroup::Effects;
}

float AudioSource::EffectiveVolume(float scale) const {
    AudioSystem* a = AudioSystem::Current();
    if (mute || !a) return 0;
    // Volume and scale are clamped as a product: 0.5 with scale 3 gives 1, which the group and
    // master volumes then lower.
    return Clamp01(volume * scale) * a->GroupVolume(group()) * Clamp01(a->masterVolume);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    // The clock state is set even if no channel is found, because isPlaying falls back on it. The
    // pitch is stored so that a later change does not alter the running sound's length.
    playing_ = true;
    paused_ = false;
    startedAt_ = Time::unscaledTime();
    playingPitch_ = std::clamp(pitch, 0.25f, 4.f);
    if (AudioSystem* a = AudioSystem::Current()) {
        a->NotePlayed(clip->name());
        playingChunk_ = clip->chunkAtPitch(pitch);
        channel_ = a->PlayChunk(playingChunk_, loop, EffectiveVolume());
    }
}

void AudioSource::Stop() {
    if (channel_ >= 0 && AudioSystem::Current() && !AudioSystem::Current()->isNull()) {
        // Once the sound has ended, its channel may be playing something else, which must not be
        // cut off.
        if (playingChunk_ && Mix_GetChunk(channel_) == playingChunk_) Mix_HaltChannel(channel_);
    }
    channel_ = -1;
    playingChunk_ = nullptr;
    playing_ = paused_ = false;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Time::unscaledTime();
    if (channel_ >= 0 && AudioSystem::Current() && !AudioSystem::Current()->isNull()) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 20,
    // it becomes 18, so 2 seconds have still passed.
    startedAt_ += Time::unscaledTime() - pausedAt_;
    if (channel_ >= 0 && AudioSystem::Current() && !AudioSystem::Current()->isNull()) Mix_Resume(channel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioSystem* a = AudioSystem::Current();
    if (!a) return;
    a->NotePlayed(oneShot->name());
    // The channel is not kept, so Stop, Pause and later volume changes do not reach a one-shot.
    a->PlayChunk(oneShot->chunkAtPitch(pitch), false, EffectiveVolume(volumeScale));
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    AudioSystem* a = AudioSystem::Current();
    if (a && !a->isNull() && channel_ >= 0)
        return Mix_Playing(channel_) && Mix_GetChunk(channel_) == playingChunk_;
    // Without a channel a loop runs until stopped, while a 3-second clip at pitch 1.5 ends after 2
    // seconds.
    if (loop) return true;
    // Null device (or no free channel): the clip's length at its pitch on the unscaled clock.
    return clip && Time::unscaledTime() - startedAt_ < clip->length() / playingPitch_;
}

double AudioSource::time() const {
    if (!playing_) return 0;
    double t = (paused_ ? pausedAt_ : Time::unscaledTime()) - startedAt_;
    if (clip && clip->length() > 0 && loop) t = std::fmod(t, clip->length());
    return t;
}

void AudioSource::Update() {
    // Carries volume, mute and group changes over to the running sound; isPlaying() keeps it from
    // touching a channel that has passed to another.
    if (channel_ >= 0 && AudioSystem::Current() && !AudioSystem::Current()->isNull() && isPlaying())
        Mix_Volume(channel_, static_cast<int>(std::lround(EffectiveVolume() * MIX_MAX_VOLUME)));
}

void AudioSource::OnDisable() {
    Stop();
}

std::vector<AudioSource*> AudioSource::FindAllWithTag(const std::string& tag) {
    std::vector<AudioSource*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    // The lambda receives itself as an argument in order to recurse. Sources come out parent
    // before child, the active scene before the persistent one.
    auto visit = [&](auto&& self, GameObject& o) -> void {
        for (auto& c : o.components())
            if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && !o.destroyed() && s->tag == tag)
                out.push_back(s);
        for (auto& child : o.children()) self(self, *child);
    };
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (auto& root : scene->roots()) visit(visit, *root);
    return out;
}

}  // namespace kyx
