// Pictures from the web on a UI image, from the stand-in server's content host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/NetSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/ui/Graphic.h"
#include "src/services/content/LoadImageFromWeb.h"
#include "tests/integration/support/DevServer.h"

namespace kyx::test {
namespace {

namespace fs = std::filesystem;

// Serves three files from a temporary folder through a DevServer: two real pictures and one that
// is only text. SetUp builds an inactive object holding an Image and a LoadImageFromWeb; each test
// activates it and then pumps frames with Until until the download has ended.
class WebImage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("web-image-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // A wide picture (a loading screen of the build's bundles) and a tall one (faction art).
        auto screens =
            AssetBundle::LoadFromFile(std::string(KYX_BINARY_DIR) + "/content/Android/loadingscreens");
        ASSERT_NE(screens, nullptr);
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before the server starts.
        std::ofstream(folder / "wide.png", std::ios::binary) << *screens->LoadAsset("LoadingScreen_1");
        fs::copy_file(
            std::string(KYX_SOURCE_DIR) + "/assets/FactionCardsArt/alphaguard_action_fieldmedic.png",
            folder / "tall.png", fs::copy_options::overwrite_existing);
        std::ofstream(folder / "broken.png") << "no picture";
        DevServerOptions options;
        options.contentDir = folder.string();
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start()) << server->error();
        engine.AddSystem(&net);
        GameObject* object = GameObject::Create("News");
        // Inactive before the components are added, so a test can still set url and loadOnPlay
        // before the object is first shown.
        object->SetActive(false);
        image = object->AddComponent<Image>();
        web = object->AddComponent<LoadImageFromWeb>();
    }
    void TearDown() override {
        // The engine was given the address of net, and net is destroyed before engine because it
        // is declared after it.
        engine.RemoveSystem(&net);
        fs::remove_all(folder);
    }
    // The bound is only a safety limit: a loaded machine may take seconds to serve and decode.
    bool Until(const std::function<bool()>& done) { return PumpUntil(engine, net, done); }

    fs::path folder;
    std::unique_ptr<DevServer> server;
    Engine engine;
    NetSystem net;
    Image* image = nullptr;
    LoadImageFromWeb* web = nullptr;
};

TEST_F(WebImage, TheNewestUrlFillsTheImageAndFadesIn) {
    web->gameObject().SetActive(true);
    web->LoadImg(server->contentUrl() + "wide.png");
    web->LoadImg(server->contentUrl() + "tall.png");  // stops the first
    ASSERT_TRUE(Until([&] { return web->imageLoaded; }));
    ASSERT_NE(image->sprite, nullptr);
    // A width of 160 tells the tall picture from the wide one.
    EXPECT_EQ(image->sprite->texture->width(), 160);
    // The picture is already set while alpha is still below 1; 0.6 seconds later the fade must be
    // complete.
    EXPECT_LT(image->color.a, 1.0f);
    engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    engine.RunFor(1);
    EXPECT_EQ(image->sprite->texture->width(), 160) << "the stopped download never lands";
}

TEST_F(WebImage, LoadsWhenShownOnceAndNotAgainWhenItHasAPicture) {
    web->url = server->contentUrl() + "wide.png";
    web->loadOnPlay = true;
    web->gameObject().SetActive(true);
    ASSERT_TRUE(Until([&] { return web->imageLoaded; }));
    auto first = image->sprite;
    web->gameObject().SetActive(false);
    // A different address, so a second load would bring another sprite than the one kept in first.
    web->url = server->contentUrl() + "tall.png";
    web->gameObject().SetActive(true);
    EXPECT_FALSE(web->Downloading()) << "shown again with a picture, it starts no download";
    engine.RunFrames(1);
    EXPECT_EQ(image->sprite, first);
}

TEST_F(WebImage, ABrokenOrMissingPictureLeavesTheImageEmpty) {
    int failures = 0;
    // A failed load leaves imageLoaded false, so the log message is what the test can wait for.
    int sink = Debug::AddSink([&](LogLevel, std::string_view text) {
        if (text.find("LoadImageFromWeb: no picture") != std::string_view::npos) ++failures;
    });
    web->gameObject().SetActive(true);
    int expected = 0;
    for (const char* name : {"broken.png", "missing.png"}) {
        web->LoadImg(server->contentUrl() + name);
        ++expected;
        // EXPECT, not ASSERT: an early return would skip RemoveSink and leave a sink that refers
        // to the dead local failures. The count must be 1 after broken.png and 2 after
        // missing.png.
        EXPECT_TRUE(Until([&] { return failures == expected; })) << name;
        EXPECT_EQ(image->sprite, nullptr) << name;
        EXPECT_FALSE(web->imageLoaded) << name;
    }
    Debug::RemoveSink(sink);
}

}  // namespace
}  // namespace kyx::test
