// The content services: the version file, the bundle manager's start without a host, the waiting
// components, the art and voice names, and web pictures that fail.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/content/AssetBundleVersions.h"
#include "src/services/content/BundleWaiters.h"
#include "src/services/content/LoadImageFromWeb.h"
#include "src/services/settings/SettingsManager.h"
#include "tests/engine/resources/ZipMaker.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// The file's keys stand in a different order from the result, which is fixed as community cards,
// faction cards, sounds, profile backgrounds, loading screens. The faction value is the largest a
// uint32_t can hold and must still pass.
TEST(AssetBundleVersions, ReadsFiveUnsignedDecimalsInBundleOrder) {
    auto v = AssetBundleVersions::Parse(
        R"({"LoadingScreens":"5","Sounds":"3","CommunityCardsArt":"1","FactionCardsArt":"4294967295","ProfileBackgrounds":"0"})");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (std::array<uint32_t, 5>{1, 4294967295u, 3, 0, 5}));
    // Each text breaks one rule: keys missing, an array instead of an object, no JSON at all, a
    // bare number where a string is due, a value one past the 32-bit range, a sign, and a leading
    // space. One bad field refuses the whole file.
    for (
        const char* bad :
        {R"({"CommunityCardsArt":"1"})", "[]", "not json", R"(
            {"CommunityCardsArt":1,"FactionCardsArt":"1","Sounds":"1","ProfileBackgrounds":"1","LoadingScreens":"1"})",
         R"({"CommunityCardsArt":"4294967296","FactionCardsArt":"1","Sounds":"1","ProfileBackgrounds":"1","LoadingScreens":"1"})",
         R"({"CommunityCardsArt":"-1","FactionCardsArt":"1","Sounds":"1","ProfileBackgrounds":"1","LoadingScreens":"1"})",
         R"({"CommunityCardsArt":" 1","FactionCardsArt":"1","Sounds":"1","ProfileBackgrounds":"1","LoadingScreens":"1"})"})
        EXPECT_FALSE(AssetBundleVersions::Parse(bad)) << bad;
}

TEST(AssetBundleManagerFigures, ProgressTextAndTruncation) {
    EXPECT_EQ(AssetBundleManager::ProgressText(0, 0), "<Color=#FFA700>0.0MB</Color> / 0.0MB");
    // 1.25 is shown as 1.2, not 1.3.
    EXPECT_EQ(AssetBundleManager::ProgressText(1.25f, 12.3f), "<Color=#FFA700>1.2MB</Color> / 12.3MB");
    EXPECT_FLOAT_EQ(AssetBundleManager::Truncate(AssetBundleManager::ConvertBytesToMegabytes(1'999'999), 1),
                    1.9f);
    // Truncation goes towards zero: -2.77 gives -2.7, where rounding or taking the floor would
    // give -2.8.
    EXPECT_FLOAT_EQ(AssetBundleManager::Truncate(-2.77f, 1), -2.7f);
}

TEST(AssetBundleManagerStart, WithoutAHostTheDialogComesOnceAndTheFileIsAskedForLessOftenThenNoMore) {
    Engine engine;  // no network system: every request fails at once
    kyx::test::LogCapture log;
    // Counts requests by the error line each failed one leaves. As they fail within the call that
    // sends them, the count is up to date right after it.
    auto attempts = [&] { return log.CountContaining("www has an error"); };
    auto* manager = GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    // Adding the component already sends the first request, which has failed by the time
    // AddComponent returns.
    EXPECT_EQ(attempts(), 1u);
    EXPECT_FALSE(manager->gettingBundles);
    ASSERT_NE(manager->internetAlertInst, nullptr);
    // Kept as a string of its own, to be compared with the dialog after the automatic retries.
    const std::string firstText = manager->internetAlertInst->DescriptionShown();
    EXPECT_NE(firstText.find("Error code: 0"), std::string::npos);
    // The waits double from 100 ticks up to 3000, and after 8 retries the host is left alone.
    const int waits[] = {100, 200, 400, 800, 1600, 3000, 3000, 3000};
    // Stopping one tick short and then running one more pins each wait to the exact tick. The
    // sixth would double to 3200 and is capped at 3000.
    for (int wait : waits) {
        const size_t before = attempts();
        engine.RunTicks(wait - 1);
        EXPECT_EQ(attempts(), before) << wait;
        engine.RunTicks(1);
        EXPECT_EQ(attempts(), before + 1) << wait;
    }
    // This is far longer than the longest wait, so a ninth retry would show. The total stays at
    // the first request plus eight retries.
    engine.RunTicks(20000);
    EXPECT_EQ(attempts(), 9u);
    ASSERT_NE(manager->internetAlertInst, nullptr);
    EXPECT_EQ(manager->internetAlertInst->DescriptionShown(), firstText);
    // Confirming the dialog asks again at once (and shows it again on the failure).
    manager->internetAlertInst->Confirm();
    // The confirmed request also fails within the call, so the tenth attempt is there before a
    // tick has run.
    EXPECT_EQ(attempts(), 10u);
    engine.RunFrames(1);
    EXPECT_NE(manager->internetAlertInst, nullptr);
    EXPECT_FALSE(manager->alreadyStartedDownload);
    // The wait is back at 100 ticks instead of 3000, so confirming also renews the automatic
    // retries that had run out.
    engine.RunTicks(100);
    EXPECT_EQ(attempts(), 11u) << "the player's retry starts the spacing again";
}

// The bundle is packed in memory and put straight into slot 0, so no download is needed. One
// picture under two names gives two cache entries whose lifetimes can be told apart.
TEST(AssetBundleManagerTextures, AReleaseLetsGoOfThePicturesNothingHoldsAndKeepsTheHeldOnes) {
    Engine engine;
    auto* manager = GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    std::ifstream in(std::string(KYX_SOURCE_DIR) + "/assets/FactionCardsArt/neutral_thesentinel.png",
                     std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened would read as an empty string; stopping here keeps that from
    // looking like a decoding error.
    ASSERT_FALSE(png.empty());
    manager->bundles[0].bundle =
        AssetBundle::LoadFromMemory(MakeZip({{"Held.png", png}, {"Shown.png", png}}), "art");
    ASSERT_NE(manager->bundles[0].bundle, nullptr);

    std::shared_ptr<Texture> held = manager->LoadTexture(0, "Held");
    // A weak pointer does not keep the texture alive, so from here on only the cache can hold
    // "Shown", while "Held" has an owner outside it.
    std::weak_ptr<Texture> shownOnce = manager->LoadTexture(0, "Shown");
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(shownOnce.expired()) << "the cache keeps a picture between uses";
    EXPECT_EQ(manager->LoadTexture(0, "Held"), held);

    // The release drops pictures that have no owner besides the cache. The bundle itself stays
    // loaded, which is why "Shown" can be decoded anew below.
    manager->ReleaseUnusedTextures();
    EXPECT_TRUE(shownOnce.expired());
    EXPECT_EQ(manager->LoadTexture(0, "Held"), held) << "a picture in use is not decoded twice";
    EXPECT_NE(manager->LoadTexture(0, "Shown"), nullptr) << "a released picture is decoded again";
}

TEST(BundleWaiters, TheButtonWaitsForTheBundlesAndTheLabelCycles) {
    Engine engine;
    auto* manager = GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    // Raised only after the manager was added, because its own failed start leaves the flag down.
    manager->gettingBundles = true;
    GameObject* buttonObject = GameObject::Create("Login");
    auto* button = buttonObject->AddComponent<Button>();
    // The button is locked while the component is being added, so there is no frame in which it
    // could be pressed too early.
    buttonObject->AddComponent<WaitForAssetBundlesButton>();
    EXPECT_FALSE(button->interactable);
    engine.RunFrames(3);
    EXPECT_FALSE(button->interactable);
    manager->gettingBundles = false;
    // The waiting component sees the lowered flag on its next frame; nothing has to notify it.
    engine.RunFrames(1);
    EXPECT_TRUE(button->interactable);
    // Shown again after the download: interactable in the same call.
    buttonObject->SetActive(false);
    buttonObject->SetActive(true);
    EXPECT_TRUE(button->interactable);

    auto* label = GameObject::Create("Waiting")->AddComponent<Text>();
    label->gameObject().AddComponent<WaitingForDownloadTxt>();
    engine.RunFrames(1);
    EXPECT_EQ(label->text, "WAITING FOR DOWNLOAD.");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Each run of 21 ticks moves the label on by exactly one state: two dots, three, none,
        // then one again, which closes the cycle at the text it started with.
        engine.RunTicks(21);
        seen.push_back(label->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"WAITING FOR DOWNLOAD..", "WAITING FOR DOWNLOAD...",
                                              "WAITING FOR DOWNLOAD", "WAITING FOR DOWNLOAD."}));
}

// Names are lower case with all spaces removed, so the double space in "Hostile  Takeover" leaves
// no gap. A neutral card drops its faction. The mini name drops the rarity, except for neutral
// cards, where that word stands in for the faction.
TEST(ArtLoaderNames, FollowTheRarityAndLessonRules) {
    struct Case {
        const char* faction;
        const char* rarity;
        const char* card;
        const char* name;
        const char* mini;
    } cases[] = {
        {"alphaguard", "neutral", "Field Medic", "neutral_fieldmedic", "mini_neutral_fieldmedic"},
        {"razorcorp", "epic", "Hostile  Takeover", "razorcorp_epic_hostiletakeover",
         "mini_razorcorp_hostiletakeover"},
        {"dawnlight", "legendary", "SUN King", "dawnlight_legendary_sunking", "mini_dawnlight_sunking"},
        {"shadowcell", "action", "Cut", "shadowcell_action_cut", "mini_shadowcell_cut"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtLoaderManager::FactionCardArtName(c.faction, c.rarity, c.card), c.name) << c.card;
        EXPECT_EQ(ArtLoaderManager::MiniCardArtName(c.faction, c.rarity, c.card), c.mini) << c.card;
    }
    EXPECT_EQ(ArtLoaderManager::TutorialVoiceoverName(1, 0), "001-001");
    EXPECT_EQ(ArtLoaderManager::TutorialVoiceoverName(12, 9), "012-010");
    EXPECT_EQ(ArtLoaderManager::TutorialVoiceoverName(3, 120), "003-121");
}

TEST(ArtLoader, FindsThePackedFactionArtPreloadedOrOnDemand) {
    Engine engine;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    // On a phone each lookup loads its file.
    GameObject* object = GameObject::Create("Art");
    // The object stays inactive until the platform is set, because the component reads it when it
    // starts.
    object->SetActive(false);
    object->AddComponent<ArtLoaderManager>()->platform = "android";
    object->SetActive(true);
    ASSERT_FALSE(ArtLoaderManager::instance->dataLoaded);
    auto onDemand = ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "Field Medic");
    ASSERT_NE(onDemand, nullptr);
    {
        kyx::test::LogCapture log;
        // The second lookup of the same missing card must stay silent, or a card drawn again and
        // again would flood the log.
        EXPECT_EQ(ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "No Such Card"), nullptr);
        EXPECT_EQ(ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "No Such Card"), nullptr);
        EXPECT_EQ(log.CountContaining("art alphaguard_action_nosuchcard is missing"), 1u) << "said once";
    }
    // On a desktop the whole folder is preloaded and scanned by name.
    ArtLoaderManager::instance->LoadFactionCardsArt();
    // With the flag up, lookups search the preloaded list instead of loading a file.
    ArtLoaderManager::instance->dataLoaded = true;
    EXPECT_GT(ArtLoaderManager::instance->factionCardsArt.size(), 100u);
    // The same sprite object comes back on both ways, not a second copy of the picture.
    EXPECT_EQ(ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "Field Medic"), onDemand);
    EXPECT_EQ(ArtLoaderManager::GetTutorialVoiceover(1, 0), nullptr);
}

// On a desktop the start decodes no picture: each is decoded when first asked for, then kept.
TEST(ArtLoader, OnADesktopEachPictureIsDecodedOnFirstUse) {
    Engine engine;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    // Pictures loaded by earlier tests in this process could still be cached, and then the lookup
    // below would not be a first use.
    Resources::ClearCache();
    GameObject::Create("Art")->AddComponent<ArtLoaderManager>();
    ASSERT_TRUE(ArtLoaderManager::instance->dataLoaded);
    // The loader reports itself ready although its list is empty, so an empty list is no sign of a
    // failed start here.
    EXPECT_TRUE(ArtLoaderManager::instance->factionCardsArt.empty());
    auto first = ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "Field Medic");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->texture, nullptr);
    EXPECT_GT(first->texture->width(), 0);
    EXPECT_EQ(ArtLoaderManager::GetFactionCardArt("alphaguard", "action", "Field Medic"), first);
}

// The build renders a clip for every lesson line in each of the three languages, and a lesson
// line finds the clip of the settings' language.
TEST(ArtLoader, TheRenderedVoiceOverSpeaksEveryLessonLineInTheSettingsLanguage) {
    Engine engine;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    const std::string folder = KYX_VOICEOVER_DIR;
    for (const char* language : {"en", "sp", "ru"}) {
        std::string text;
        ASSERT_TRUE(ReadFile(
            std::string(KYX_SOURCE_DIR) + "/assets/localization/tutorialText_" + language + ".json", text));
        const auto items = nlohmann::json::parse(text)["items"];
        // An empty list would let the loop below pass without checking a clip.
        ASSERT_GT(items.size(), 20u);
        for (const auto& item : items) {
            std::string name = item["key"].get<std::string>();
            // The fourth character of a key separates lesson and line; the clip files have a dash
            // in that place. Keys must therefore be at least four characters long.
            name[3] = '-';
            std::string clip;
            EXPECT_TRUE(ReadFile(folder + "/" + language + "/" + name + ".ogg", clip))
                << language << " " << name;
            EXPECT_GT(OggVorbisLength(clip), 0.3) << language << " " << name;
        }
    }
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    GameObject* object = GameObject::Create("Art");
    object->SetActive(false);
    // The folder has to be set while the object is still inactive, before the loader starts.
    object->AddComponent<ArtLoaderManager>()->renderedVoiceover = folder;
    object->SetActive(true);
    std::string spanish, russian;
    ASSERT_TRUE(ReadFile(folder + "/sp/002-003.ogg", spanish));
    ASSERT_TRUE(ReadFile(folder + "/ru/002-003.ogg", russian));
    settings->language = Languages::spanish;
    auto clip = ArtLoaderManager::GetTutorialVoiceover(2, 2);
    ASSERT_NE(clip, nullptr);
    // The language is recognised by the clip's length alone, so the check tells them apart only
    // while the Spanish and Russian files differ in length.
    EXPECT_DOUBLE_EQ(clip->length(), OggVorbisLength(spanish));
    // The loader is not restarted: the language is read at each lookup, so a change in the
    // settings counts from the next line on.
    settings->language = Languages::russian;
    clip = ArtLoaderManager::GetTutorialVoiceover(2, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), OggVorbisLength(russian));
    EXPECT_EQ(ArtLoaderManager::GetTutorialVoiceover(2, 99), nullptr) << "no such line";
}

TEST(LoadImageFromWeb, AFailedPictureLeavesTheImageEmpty) {
    Engine engine;  // no network: the download fails
    GameObject* object = GameObject::Create("News");
    // Inactive while it is set up, so that the address and loadOnPlay are in place when the
    // component starts.
    object->SetActive(false);
    auto* image = object->AddComponent<Image>();
    auto* web = object->AddComponent<LoadImageFromWeb>();
    web->url = "http://127.0.0.1:9/news.png";
    web->loadOnPlay = true;
    object->SetActive(true);
    // A few frames let the failed request be noticed; without them the empty sprite would prove
    // nothing.
    engine.RunFrames(3);
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_FALSE(web->imageLoaded);
}

}  // namespace
}  // namespace kyx::test
