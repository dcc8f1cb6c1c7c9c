/*
 * Checks loading of sounds and texts by path, and playback both without a device and through the
 * mixer. Each test gets its own temporary folder with a one-second sound, which Resources takes as
 * its root, and a log sink that collects the errors. Playback tests open an AudioSystem, add an
 * AudioSource to a game object and then play. With the null device, running the engine moves the
 * playing time on. Tests that need a real mixer skip themselves if none could be opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace kyx;
namespace fs = std::filesystem;

namespace {

// One second of 8 kHz mono 16-bit silence.
void WriteWav(const fs::path& path, int samples = 8000) {
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, which suits the little-endian WAV format on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(samples * 2);
    out << "RIFF";
    // The size field counts what follows it: 4 bytes for WAVE, 24 for the format block, 8 for the
    // data header, then the samples. For 8000 samples that is 36 + 16000 = 16036.
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes on one channel. With 16000 bytes of data the clip
    // lasts exactly 1.0 second, which the length and timing checks rely on.
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < samples; ++i) u16(0);
}

// Gives each test a fresh resource folder and engine. The cache and the root are static and
// outlive a test, so the cache is cleared at both ends and the root is reset; otherwise a clip
// from a deleted folder could turn up in the next test.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before a test opens a device. SDL's dummy driver lets the mixer run on
        // machines without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running at the same time from deleting each other's
        // folder.
        root = fs::temp_directory_path() / ("kyx_audio_" + std::to_string(::getpid()));
        fs::create_directories(root / "sounds");
        fs::create_directories(root / "data");
        WriteWav(root / "sounds" / "click.wav");
        std::ofstream(root / "data" / "hello.json") << "{\"a\":1}";
        Resources::SetRoot(root.string());
        Resources::ClearCache();
        sink = Debug::AddSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's pointer, so it has to go before the fixture does.
        Debug::RemoveSink(sink);
        Resources::ClearCache();
        Resources::SetRoot("");
        fs::remove_all(root);
    }
    fs::path root;
    int sink = 0;
    std::vector<std::string> errors;
    Engine engine;
};

TEST_F(AudioTest, ResourcesLoadByPathAndReportWhatIsMissing) {
    EXPECT_EQ(Resources::LoadText("data/hello"), std::optional<std::string>("{\"a\":1}"));
    auto clip = Resources::Load<AudioClip>("sounds/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, Resources::Load<AudioClip>("sounds/click"));  // cached
    EXPECT_EQ(clip->name(), "click");
    EXPECT_NEAR(clip->length(), 1.0, 1e-6);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/none"), nullptr);
    EXPECT_FALSE(Resources::LoadText("../escape").has_value());
    // A folder's resources by extension, in name order; a refused or missing folder lists none.
    std::ofstream(root / "sounds" / "alarm.wav") << "";
    std::ofstream(root / "sounds" / "notes.txt") << "";
    // The names come back without their extension, in the form that Load takes, and notes.txt is
    // filtered out. The empty alarm.wav is listed too, so being listed doesn't mean that a file
    // can be played.
    EXPECT_EQ(Resources::List("sounds", {".wav"}),
              (std::vector<std::string>{"sounds/alarm", "sounds/click"}));
    EXPECT_TRUE(Resources::List("../sounds", {".wav"}).empty());
    EXPECT_TRUE(Resources::List("nowhere", {".wav"}).empty());
    // Four requests in this test come to nothing, but just two are logged as errors. The first of
    // them names the missing clip.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("sounds/none"), std::string::npos);
}

TEST_F(AudioTest, NullDeviceKeepsTimeAndGroupVolumes) {
    AudioSystem audio;
    audio.Open(/*nullDevice=*/true);
    EXPECT_TRUE(audio.isNull());
    GameObject* o = GameObject::Create("Music");
    auto* source = o->AddComponent<AudioSource>();
    source->tag = "Music";
    source->clip = Resources::Load<AudioClip>("sounds/click");
    source->Play();
    engine.RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 0.05);
    // 0.5 + 0.6 = 1.1 seconds is past the clip's end, so the source has stopped without a call to
    // Stop().
    engine.RunFor(0.6);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    engine.RunFor(3);
    EXPECT_TRUE(source->isPlaying());
    source->loop = false;
    source->pitch = 2;  // twice as fast: half a second
    source->Play();
    engine.RunFor(0.6);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(source->clip, 0.5f);
    EXPECT_EQ(audio.playLog().back(), "click");
    EXPECT_EQ(source->group(), AudioGroup::Music);
    EXPECT_EQ(AudioSource::FindAllWithTag("Music").size(), 1u);
    audio.SetGroupVolume(AudioGroup::Music, 2);
    // The volume asked for was 2; the group keeps 1, the upper bound.
    EXPECT_EQ(audio.GroupVolume(AudioGroup::Music), 1);
}

TEST_F(AudioTest, ClipsFromBundleBytes) {
    std::ifstream in(root / "sounds" / "click.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is known before any audio system is open. The chunk is asked for only after
    // Open() has found a working mixer.
    auto clip = AudioClip::FromBytes(bytes, "click");
    EXPECT_NEAR(clip->length(), 1.0, 1e-6);
    AudioSystem audio;
    audio.Open(/*nullDevice=*/false);
    if (audio.isNull()) GTEST_SKIP() << "no audio driver";
    EXPECT_NE(clip->chunk(), nullptr);
    // Unreadable bytes still give a clip object, not null. Its chunk is null and an error is
    // logged, so a caller has to check the chunk.
    auto broken = AudioClip::FromBytes("not a sound", "broken");
    EXPECT_EQ(broken->chunk(), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(AudioTest, DummyDevicePlaysThroughTheMixer) {
    AudioSystem audio;
    audio.Open(/*nullDevice=*/false);
    if (audio.isNull()) GTEST_SKIP() << "no audio driver";
    GameObject* o = GameObject::Create("Sfx");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("sounds/click");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->pitch = 1.3f;  // resampled copy
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The sound that is playing was made for pitch 1.3, and the field now says 1. Stopping must
    // therefore not look the sound up by the current pitch.
    source->pitch = 1;
    o->SetActive(false);  // stops with its object, whatever the pitch is now
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
