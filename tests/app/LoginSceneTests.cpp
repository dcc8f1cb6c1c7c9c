// The client's "Login" scene as a player meets it: the saved name in its field, Return to log in.
#include <gtest/gtest.h>

#include <string>

#include "app/LoginScene.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "src/account/DataBaseManager.h"

namespace {

using kyx::GameObject;

// The longest name the stand-in server makes for a guest: "guest-", 20 characters, "-", 5 digits.
const std::string kLongGuestName = "guest-0123456789abcdef0123-98765";

kyx::InputField* Field(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<kyx::InputField>() : nullptr;
}

// The screen opened again without a start-up login, as after a lost connection or a log-out.
TEST(LoginScene, TheSavedNameStandsWholeInItsFieldAndReturnLogsIn) {
    ASSERT_EQ(static_cast<int>(kLongGuestName.size()), kyx::DataBaseManager::kLongestUserName);
    kyx::Engine engine;
    kyx::EventSystem events;
    engine.AddSystem(&events);
    engine.store().SetString("Username", kLongGuestName);
    engine.RegisterScene("Login", kyx::BuildLoginScene);
    engine.LoadScene("Login");
    engine.RunFrames(1);
    kyx::InputField* username = Field("Username");
    kyx::InputField* password = Field("Password");
    ASSERT_TRUE(username && password);
    EXPECT_EQ(username->text(), kLongGuestName) << "the whole saved name";
    // A name typed by hand is not cut either.
    username->SetText(kLongGuestName);
    EXPECT_EQ(username->text(), kLongGuestName);

    events.SetSelectedGameObject(&password->gameObject());
    events.InjectText("secret");
    events.InjectKeyDown(kyx::Keys::Return);
    events.InjectKeyUp(kyx::Keys::Return);
    engine.RunFrames(1);
    kyx::DataBaseManager* screen = kyx::DataBaseManager::instance;
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->canvasLogin->activeSelf()) << "Return sent the login";
    EXPECT_EQ(engine.store().GetString("Username"), kLongGuestName)
        << "the login went out with the whole name";
    engine.RemoveSystem(&events);
}

}  // namespace
