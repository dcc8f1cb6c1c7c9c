// Every skin the stand-in server lists has its own picture in the build's community-card bundle,
// under the name the client looks it up by, so a bought or unpacked skin never shows blank.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/AssetBundle.h"
#include "src/account/PlayerData.h"
#include "src/services/content/AssetBundleVersions.h"
#include "tests/integration/support/DevServer.h"

namespace kyx::test {
namespace {

TEST(SkinArt, EverySkinOfTheServerHasItsOwnPictureInTheContentBundle) {
    DevServer server;
    ASSERT_TRUE(server.Start()) << server.error();
    Engine engine;
    NetSystem net;
    engine.AddSystem(&net);
    PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
    PlayerData* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    auto answer = [&](std::shared_ptr<WebRequest> r) {
        r->Send();
        return PumpUntil(engine, net, [&] { return r->isDone(); }) && r->succeeded() ? r->text()
                                                                                     : std::string();
    };
    auto account =
        nlohmann::json::parse(answer(WebRequest::PostForm(
                                  server.apiBase() + "register",
                                  {{"name", ""}, {"username", "Ann"}, {"mail", ""}, {"password", "pw1234"}})),
                              nullptr, false);
    ASSERT_TRUE(account.contains("token"));
    auto list = WebRequest::Get(server.apiBase() + "skins");
    list->SetHeader("Authorization", "Bearer " + account["token"].get<std::string>());
    auto skins = nlohmann::json::parse(answer(list), nullptr, false);
    ASSERT_TRUE(skins.is_array() && !skins.empty());

    auto bundle =
        AssetBundle::LoadFromFile(std::string(KYX_BINARY_DIR) + "/content/Android/communitycardsart");
    ASSERT_NE(bundle, nullptr);
    int extra = 0;
    for (const auto& skin : skins) {
        const CommunityCardValues* card = hub->GetCommunityCardValuesFromID(skin.value("card_code", ""));
        ASSERT_NE(card, nullptr) << skin.dump();
        const std::string name = PlayerData::CommunityArtName(card->cardColor, skin.value("name", ""));
        const auto picture = bundle->LoadAsset(name);
        EXPECT_TRUE(picture) << "no picture " << name;
        if (skin.value("skin_default", 1) != 0) continue;
        ++extra;
        EXPECT_NE(picture, bundle->LoadAsset(PlayerData::CommunityArtName(card->cardColor, card->cardName)))
            << name << " looks like its card";
    }
    EXPECT_GT(extra, 0);
    engine.RemoveSystem(&net);
}

// The build's version file is one the client reads, and each archive has its own version, so a
// changed picture reaches a client that cached the archive before.
TEST(ContentVersions, TheClientReadsThemAndEachArchiveHasItsOwn) {
    std::ifstream file(std::string(KYX_BINARY_DIR) + "/content/myVersion.txt");
    std::stringstream body;
    body << file.rdbuf();
    std::string why;
    const auto versions = AssetBundleVersions::Parse(body.str(), &why);
    ASSERT_TRUE(versions) << why;
    EXPECT_EQ(std::set<uint32_t>(versions->begin(), versions->end()).size(), versions->size());
}

}  // namespace
}  // namespace kyx::test
