// The program's own login screen against the real stand-in server, through clicks and keys: a new
// account is registered with Return in the form's last field, and after the welcome the login
// panel holds the password already, so Return logs in.
#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "src/account/DataBaseManager.h"
#include "src/account/LoginScene.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

TEST_F(MenusInWindows, RegisteringTakesReturnInTheLastFieldAndTheWelcomeLeavesThePasswordToLogIn) {
    MenuWindow ann(server, folder / "ann");
    ann.engine.RegisterScene("Login", BuildLoginScene);
    ann.engine.LoadScene("Login");
    ann.engine.RunFrames(2);
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("OpenRegisterButton")));
    for (auto [field, typed] : {std::pair{"Username", "Newcomer"},
                                {"Password", "pw1234"},
                                {"PasswordConfirm", "pw1234"},
                                {"Email", "newcomer@example.com"}}) {
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find(field))) << field;
        ann.Type(typed);
    }
    ann.Key(Keys::Return);
    KyxDefaultAlert* dialog = nullptr;
    ASSERT_TRUE(ann.Until([&] { return (dialog = OpenDialog(Localized("loc_tit_termsofuse"))) != nullptr; }))
        << "Return in the last field did not register";
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(dialog)));
    ASSERT_TRUE(ann.Until([&] { return (dialog = OpenDialog("")) != nullptr; })) << "no welcome";
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(dialog)));

    DataBaseManager* screen = DataBaseManager::instance;
    ASSERT_TRUE(ann.Until([&] { return screen->canvasLogin->activeInHierarchy(); }));
    EXPECT_EQ(screen->InputFieldText("Username"), "Newcomer");
    EXPECT_EQ(screen->InputFieldText("Password"), "pw1234") << "the player would type the password again";
    EXPECT_TRUE(screen->InputFieldText("PasswordConfirm").empty());
    EXPECT_TRUE(ann.engine.store().GetString("Password").empty()) << "a password in the settings";

    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("Password")));
    ann.Key(Keys::Return);
    ASSERT_TRUE(ann.Until([&] { return ann.engine.activeSceneName() == "MainMenuNew"; }));
    EXPECT_EQ(ann.hub->localPlayer.playerName, "Newcomer");
}

}  // namespace
}  // namespace kyx::test
