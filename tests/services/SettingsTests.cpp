// Settings: first-start defaults per platform, the mute toggles, the text forms, the panel.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"

using namespace kyx;

namespace {

// The localization manager exists from SetUp on, because starting the settings also loads the
// stored language. The settings manager is made later by Start, which lets a test fill the store
// beforehand.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    }
    void TearDown() override { Resources::SetRoot(""); }
    // Platform fields are set between AddComponent and the first frame because the settings are
    // read in that frame; set later, they would no longer affect the defaults.
    SettingsManager* Start(bool mobile, const std::string& platform = "linux") {
        GameObject* o = GameObject::Create("Settings");
        settings = o->AddComponent<SettingsManager>();
        settings->mobile = mobile;
        settings->platformName = platform;
        engine.RunFrames(1);
        return settings;
    }
    Engine engine;
    SettingsManager* settings = nullptr;
};

TEST_F(SettingsTest, FirstStartOnAPhoneStoresTheDefaults) {
    engine.store().SetInt("Language", 2);  // as the device language would give
    Start(true, "android");
    KeyValueStore& store = engine.store();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    for (const char* key : {"EcoMode", "ZoomOptions", "CommunityColors"})
        EXPECT_EQ(store.GetInt(key, -1), 0) << key;
    EXPECT_EQ(store.GetInt("RecorderVelocity"), 1);
    for (const char* key : {"GeneralVolume", "MusicVolume", "SFXVolume", "VoiceoverVolume"})
        EXPECT_EQ(store.GetFloat(key), 1.f) << key;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(store.HasKey("CustomColor" + std::to_string(i)));
    for (const char* untouched :
         {"CommCardTooltips", "FactCardTooltips", "Fullscreen", "Resolution", "Antialiasing"})
        EXPECT_FALSE(store.HasKey(untouched)) << untouched << " is not kept on phones";
    // The members still hold usable values on a phone even though their keys are not stored.
    EXPECT_FALSE(settings->commCardTooltips || settings->factCardTooltips || settings->antialiasing ||
                 settings->postProcessing);
    EXPECT_TRUE(settings->fullscreen);
    // Language 2 is Russian, so the Russian text proves that the stored language was loaded at the
    // start.
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("loc_but_back"), "Назад");
    EXPECT_EQ(engine.targetFrameRate(), 30);
    settings->ChangedEcoMode(true);
    EXPECT_EQ(engine.targetFrameRate(), 15);
}

TEST_F(SettingsTest, FirstStartOnAComputerAndStoredValues) {
    engine.store().SetInt("Fullscreen", 7);  // anything but 1 reads as off
    engine.store().SetString("Resolution", "1280x720 75Hz");
    Start(false);
    EXPECT_FALSE(settings->fullscreen);
    // The stored text is split into width, height and refresh rate. Text that doesn't fit the form
    // gives a default ScreenMode, as the garbage case below shows.
    EXPECT_EQ(settings->resolution, (ScreenMode{1280, 720, 75}));
    EXPECT_TRUE(settings->factCardTooltips);
    EXPECT_EQ(engine.store().GetInt("EcoMode", -1), 0) << "stored off on computers";
    EXPECT_EQ(SettingsManager::StringToRes("garbage"), ScreenMode{});
    EXPECT_EQ(SettingsManager::ResToString({1920, 1080, 60}), "1920x1080 60Hz");
}

// The video settings show the screen as it is: full screen only where the window became one.
TEST_F(SettingsTest, FullScreenIsReportedAsTheWindowHasIt) {
    for (bool screenTakesIt : {true, false}) {
        SCOPED_TRACE(screenTakesIt);
        GameObject* o = GameObject::Create("Settings");
        settings = o->AddComponent<SettingsManager>();
        settings->mobile = false;
        std::vector<bool> asked;
        // The hook returns whether the window really is full screen, and the manager must keep
        // that answer rather than what it asked for. When the screen refuses, asked holds true
        // while fullscreen stays false.
        settings->setScreenMode = [&](ScreenMode, bool fullscreen) {
            asked.push_back(fullscreen);
            return fullscreen && screenTakesIt;
        };
        engine.RunFrames(1);  // a first start asks for full screen
        EXPECT_EQ(asked, std::vector<bool>{true});
        EXPECT_EQ(settings->fullscreen, screenTakesIt);
        settings->ChangedFullscreen(true);
        EXPECT_EQ(settings->fullscreen, screenTakesIt);
        // The settings object goes before the pass ends, because its hook refers to asked, a local
        // of this pass.
        GameObject::Destroy(o);
        engine.RunFrames(1);
        // Without an empty store the second pass would find the values of the first and would not
        // be a first start.
        engine.store().DeleteAll();
    }
}

TEST_F(SettingsTest, MuteTogglesRememberTheLevel) {
    Start(false);
    // Muting stores 0 and remembers 0.8; unmuting brings the 0.8 back.
    settings->ChangedMusicVolume(0.8f);
    settings->ChangedMusicVolumeToggle(true);
    EXPECT_EQ(engine.store().GetFloat("MusicVolume"), 0.f);
    EXPECT_FLOAT_EQ(settings->lastKnownMusicVolume, 0.8f);
    settings->ChangedMusicVolumeToggle(false);
    EXPECT_FLOAT_EQ(settings->musicVolume, 0.8f);
    // Here the level is already 0 when the mute comes, so there is nothing to return to and
    // unmuting yields 0.02.
    settings->ChangedMusicVolume(0);
    settings->ChangedMusicVolumeToggle(true);
    settings->ChangedMusicVolumeToggle(false);
    EXPECT_FLOAT_EQ(settings->musicVolume, 0.02f) << "unmuting from nothing restores the minimum";

    // A level needn't be 0 to count as muted: 0.04 already does.
    settings->ChangedSFXVolume(0.04f);
    EXPECT_TRUE(settings->sfxMuted());
    settings->communityColors = CommunitySettings::Custom;
    // Choosing slot 3 and then accepting a colour writes the key CustomColor3. The colour is
    // stored as six hex digits, so its alpha is dropped.
    settings->StartChangeCommunityColor(3);
    settings->AcceptChangeCommunityColor({1, 0, 0, 1});
    EXPECT_EQ(engine.store().GetString("CustomColor3"), "FF0000");
}

TEST_F(SettingsTest, VolumesReachTheTaggedSourcesAfterASceneLoad) {
    // The source is created only when the scene loads, after both volumes were set, so its level
    // has to be applied on the load. The result is general times music, 0.5 * 0.5 = 0.25.
    engine.RegisterScene(
        "Next", [](Scene&) { GameObject::Create("Music")->AddComponent<AudioSource>()->tag = "Music"; });
    Start(false);
    settings->ChangedGeneralVolume(0.5f);
    settings->ChangedMusicVolume(0.5f);
    engine.LoadScene("Next");
    ASSERT_EQ(AudioSource::FindAllWithTag("Music").size(), 1u);
    EXPECT_FLOAT_EQ(AudioSource::FindAllWithTag("Music")[0]->volume, 0.25f);
}

TEST_F(SettingsTest, PanelOpensOnTheGeneralPageWithTheCurrentValues) {
    Start(false);
    SettingsPanel* panel = SettingsPanel::Create(*settings);
    panel->OpenPanel();
    // Leaves the general page, so that reopening the panel has something to reset.
    panel->SelectCategory(1);
    panel->controls.volumes[2]->SetValue(0.3f);
    EXPECT_FLOAT_EQ(settings->sfxVolume, 0.3f);
    panel->ClosePanel();
    // Changed while the panel is closed, so the slider can show 0.6 only if opening reads the
    // settings again.
    settings->ChangedSFXVolume(0.6f);
    panel->OpenPanel();
    EXPECT_EQ(panel->currentCategory(), 0) << "always the general page";
    EXPECT_FLOAT_EQ(panel->controls.volumes[2]->value(), 0.6f);

    bool surrendered = false, replayStopped = false, replaying = true;
    // The hooks are in place before Configure, which picks the button's label; the same button
    // stops a replay or gives up a match, depending on isReplaying.
    panel->isReplaying = [&] { return replaying; };
    panel->surrender = [&] { surrendered = true; };
    panel->stopReplay = [&] { replayStopped = true; };
    panel->Configure(true, false);
    Text* label = panel->controls.surrenderButton->gameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(label->text, Localized("loc_txt_settings_stoprecord"));
    panel->Surrender();
    EXPECT_TRUE(replayStopped);
    EXPECT_FALSE(surrendered) << "a replay ends locally, nothing goes to the server";
}

}  // namespace
