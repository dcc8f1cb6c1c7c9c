// The profile screen against the stand-in server: another player's public profile, its name
// percent-encoded in the path, fills the screen's binders; an unknown name keeps what was shown.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/community/GetDataToUI.h"
#include "src/community/ProfileSection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/integration/net/NetTestSupport.h"

namespace kyx::test {
namespace {

// Registers two accounts, acts as Bob, and sends one ProfileSection through a load that succeeds
// and then one that fails. Loads finish asynchronously, so after each the test pumps engine and
// network until Settled(), then runs one more frame before reading results. Both loads are
// measured against one dialog count taken beforehand: equal after the success, one higher after
// the failure.
TEST(ProfileThroughServer, AnotherPlayersProfileFillsTheScreenAndAnUnknownNameKeepsIt) {
    DevServer server;
    ASSERT_TRUE(server.Start()) << server.error();
    NetHarness h;
    ASSERT_FALSE(h.Register(server, "Zoë Ray").empty());
    const std::string bob = h.Register(server, "Bob");
    ASSERT_FALSE(bob.empty());
    BackendRequests::UseSessionToken(bob);
    auto* link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    link->databaseURL = server.apiBase();
    PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";  // the catalogue
    auto* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    // The local player matches the session's account, so "Zoë Ray" is somebody else's profile.
    hub->localPlayer.playerName = "Bob";

    GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    auto* section = canvas->AddComponent<ProfileSection>();
    Text* name = UIFactory::CreateText(canvas, "Name", "", 14, {});
    name->gameObject().AddComponent<GetDataToUI>()->dataToGet = "ProfileName";
    Text* level = UIFactory::CreateText(canvas, "Level", "", 14, {});
    level->gameObject().AddComponent<GetDataToUI>()->dataToGet = "ProfileLevel";
    section->achievementsButton = GameObject::Create("Achievements");
    // After this frame the section must hold both GetDataToUI texts; the achievements button
    // carries no binder and is not counted.
    h.engine.RunFrames(1);
    ASSERT_EQ(section->UiElements.size(), 2u);

    // A baseline rather than zero, so dialogs already open do not affect the checks.
    const size_t dialogs = KyxAlertManager::Shown().size();
    section->LoadProfile("Zoë Ray");
    // Checked before any pumping: LoadProfile itself must hide the button, without waiting for the
    // answer.
    EXPECT_FALSE(section->achievementsButton->activeSelf()) << "another player's profile";
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return section->Settled(); }));
    h.engine.RunFrames(1);
    // ASSERT, because the next line dereferences loadedProfile.
    ASSERT_TRUE(section->loadedProfile);
    EXPECT_EQ(section->loadedProfile->username, "Zoë Ray");
    EXPECT_EQ(ProfileSection::loadedProfileUserName, "Zoë Ray");
    EXPECT_EQ(name->text, "Zoë Ray");
    EXPECT_EQ(level->text, "1");
    EXPECT_EQ(KyxAlertManager::Shown().size(), dialogs);

    // Only "Zoë Ray" and "Bob" were registered, so this load has no account to find.
    section->LoadProfile("Nobody");
    ASSERT_TRUE(PumpUntil(h.engine, h.net, [&] { return section->Settled(); }));
    h.engine.RunFrames(1);
    EXPECT_EQ(KyxAlertManager::Shown().size(), dialogs + 1) << "the failed load's dialog";
    ASSERT_TRUE(section->loadedProfile);
    EXPECT_EQ(section->loadedProfile->username, "Zoë Ray") << "a server error keeps the profile shown";
    EXPECT_EQ(ProfileSection::loadedProfileUserName, "Zoë Ray");
    // The token is set through a static call and would otherwise outlast this test.
    BackendRequests::UseSessionToken("");
}

}  // namespace
}  // namespace kyx::test
