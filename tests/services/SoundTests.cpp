// Effects, their lifetimes and the music state machine on the null audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/resources/Resources.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/audio/MusicManager.h"
#include "src/services/settings/SettingsManager.h"

using namespace kyx;

namespace {

// Each test gets a fresh engine, null audio device, settings and sound manager. The asset root is
// set before the manager is created, and TearDown resets it because it is static state that would
// outlive the fixture. The component pointers are borrowed: the fixture never deletes them.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        audio.Open(/*nullDevice=*/true);
        settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
        sound = KyXSoundManager::Create(GameObject::Create("Sound"));
    }
    void TearDown() override { Resources::SetRoot(""); }
    int TempObjects() {
        int n = 0;
        for (auto& root : engine.activeScene().roots()) n += root->name == "temp audio" && !root->destroyed();
        return n;
    }
    Engine engine;
    AudioSystem audio;
    SettingsManager* settings = nullptr;
    KyXSoundManager* sound = nullptr;
};

TEST_F(SoundTest, CommittedClipsHaveTheirLengthsWithoutADevice) {
    std::string bytes;
    ASSERT_TRUE(ReadFile(std::string(KYX_SOURCE_DIR) + "/assets/sounds/nightport2.ogg", bytes));
    EXPECT_NEAR(OggVorbisLength(bytes), 8.0, 0.01);
    EXPECT_NEAR(sound->cardSit->length(), 0.25, 0.01);
    // Bytes that begin with the Ogg mark but hold no stream give length 0 instead of a failure.
    EXPECT_EQ(OggVorbisLength("OggS not really"), 0);
    for (auto& clip : {sound->cardDrawn, sound->victory, sound->yourTurn, sound->cardBlaster[2]}) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0) << clip->name();
    }
}

TEST_F(SoundTest, OneShotsPlayAtTheirOwnVolumeAndRemoveThemselves) {
    settings->sfxVolume = 0.5f;
    sound->PlayCardFreezeSound();
    ASSERT_EQ(TempObjects(), 1);
    AudioSource* source = engine.activeScene().roots().back()->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 0.15f) << "the effects level does not scale one-shots";
    EXPECT_GE(source->pitch, 0.95f);
    EXPECT_LE(source->pitch, 1.3f);

    // A 0.25 s clip's object goes 0.25 * 1.25 + 0.5 seconds after it starts.
    sound->PlayOneShot(sound->cardSit, 1, 1);
    // The clip's object is due to go at 0.3125 + 0.5 = 0.8125 s, so it is still counted at 0.75 s
    // and gone at 0.85 s.
    engine.RunFor(0.75);
    EXPECT_EQ(TempObjects(), 2);
    engine.RunFor(0.1);
    EXPECT_EQ(TempObjects(), 1) << "the freeze's longer clip still plays";

    // The freeze's object is still there, so a count of 1, not 0, shows that no new object was
    // made.
    settings->sfxVolume = 0.04f;
    sound->PlayCardDrawnSound();
    EXPECT_EQ(TempObjects(), 1) << "muted effects are dropped";
}

TEST_F(SoundTest, BlasterPlaysEveryVariant) {
    std::set<std::string> heard;
    // The variant differs from play to play, so many plays are needed: if the three are equally
    // likely, 60 plays miss one with a chance of about 3 * (2/3)^60, under one in a billion.
    for (int i = 0; i < 60; ++i) {
        sound->PlayBlasterSound();
        heard.insert(audio.playLog().back());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"cardBlaster1", "cardBlaster2", "cardBlaster3"}));
}

TEST_F(SoundTest, MusicStateMachine) {
    sound->LoadArena("nightport1", "nightport2", "nightport3");
    auto* music = GameObject::Create("Music")->AddComponent<MusicManager>();
    engine.RunTicks(1);
    EXPECT_TRUE(sound->AmbientSource->isPlaying());

    music->StartMediumMusic();
    // Both requests are made before any tick runs, so the checks below show that they take effect
    // in turn and not together.
    music->PlayVictory();
    engine.RunTicks(1);
    EXPECT_TRUE(sound->MusicSource->isPlaying()) << "the music starts first";
    EXPECT_FALSE(sound->EndGameSource->isPlaying());
    engine.RunTicks(1);
    EXPECT_TRUE(sound->EndGameSource->isPlaying()) << "the sting on a later tick";
    EXPECT_EQ(audio.playLog().back(), "victory");

    // High ambience: the others fade from 1 to 0.005 in 528 ticks, then stop.
    sound->AmbientSource->volume = 1;
    sound->AmbientSource->Play();
    music->StartHighAmbient();
    // The counts match a volume multiplied by 0.99 each tick: 0.99^527 is about 0.00501 and
    // 0.99^528 about 0.00496. The checks at 529 and 530 ticks leave room for the stop to follow
    // the fade.
    engine.RunTicks(527);
    EXPECT_GT(sound->AmbientSource->volume, 0.005f);
    engine.RunTicks(2);
    EXPECT_LE(sound->AmbientSource->volume, 0.005f);
    engine.RunTicks(1);
    EXPECT_FALSE(sound->AmbientSource->isPlaying());
    EXPECT_TRUE(sound->HighAmbientSource->isPlaying());
}

}  // namespace
