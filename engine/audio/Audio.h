#pragma once
// Sound: clips loaded from the assets, sources on objects (clip, volume, pitch, loop, one-shots),
// and the groups music, effects and voice with their own volumes. With the null device (headless
// runs) nothing is heard but sources keep time, so game code behaves the same.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace kyx {

enum class AudioGroup { Music, Effects, Voice };

// Seconds of an Ogg Vorbis file from its headers and last page; 0 when they cannot be read.
double OggVorbisLength(std::string_view bytes);

class AudioClip {
  public:
    AudioClip(std::string path, std::string name, double length)
        : path_(std::move(path)), name_(std::move(name)), length_(length) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::vector<std::string> Extensions() { return {".ogg", ".wav", ".mp3"}; }
    static std::shared_ptr<AudioClip> LoadFile(const std::string& fullPath, const std::string& name);
    // A clip whose encoded file is held in memory (sound bundles); decoded on first play.
    static std::shared_ptr<AudioClip> FromBytes(std::string bytes, const std::string& name);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    // The decoded samples, made on first play with a real device.
    Mix_Chunk* chunk();
    // The samples resampled to sound at a pitch (1: the clip itself); steps of 0.05, cached.
    Mix_Chunk* chunkAtPitch(float pitch);

  private:
    friend class AudioSystem;
    std::string path_, name_;
    std::string bytes_;  // the encoded file, for clips made from memory
    double length_;
    void FreeChunks();
    Mix_Chunk* chunk_ = nullptr;
    std::map<int, Mix_Chunk*> pitched_;
    bool failed_ = false;
};

class AudioSystem : public EngineSystem {
  public:
    AudioSystem() = default;
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A real device unless nullDevice; a device that cannot open falls back to null with a log line.
    bool Open(bool nullDevice);
    void Close();
    static AudioSystem* Current();
    bool isNull() const { return !deviceOpen_; }

    float masterVolume = 1;
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const;

    // What was started, most recent last (bounded): for tests and the debug overlay.
    const std::vector<std::string>& playLog() const { return playLog_; }
    void NotePlayed(const std::string& clipName);
    // A free mixer channel was taken; returns -1 when none.
    int PlayChunk(Mix_Chunk* chunk, bool loop, float volume);

  private:
    friend class AudioClip;
    // Clips holding decoded samples: freed when the mixer closes, since samples belong to it.
    std::vector<AudioClip*> decoded_;
    bool deviceOpen_ = false;
    bool subsystemOpen_ = false;
    std::map<AudioGroup, float> groupVolumes_;
    std::vector<std::string> playLog_;
};

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;  // resampled: above 1 higher and shorter
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string tag;  // "Music", "SFX" or "Voiceover"; sets the group
    AudioGroup group() const;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    bool isPlaying() const;
    double time() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }

    // The sources in the loaded scenes with this tag.
    static std::vector<AudioSource*> FindAllWithTag(const std::string& tag);

  private:
    float EffectiveVolume(float scale = 1) const;
    int channel_ = -1;
    Mix_Chunk* playingChunk_ = nullptr;
    float playingPitch_ = 1;
    bool playing_ = false, paused_ = false;
    double startedAt_ = 0, pausedAt_ = 0;
};

}  // namespace kyx
