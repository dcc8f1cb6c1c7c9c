// The program's own login screen against the real stand-in server, through clicks and keys: a new
// account is registered with Return in the form's last field, and after the welcome the login
// panel holds the password already, so Return logs in; a guest who keeps the account sees the user
// name it keeps and registers with Return.
#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "src/account/DataBaseManager.h"
#include "src/account/LoginScene.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Callers pass GameObject::Find straight into ClickWhenReachable, and that argument is evaluated
// once, before the waiting starts. A button that does not exist yet would be a null that no amount
// of waiting makes reachable, so the screen has to be built by the time this returns.
void ShowLoginScreen(MenuWindow& c) {
    c.engine.RegisterScene("Login", BuildLoginScene);
    c.engine.LoadScene("Login");
    c.engine.RunFrames(2);
}

TEST_F(MenusInWindows, RegisteringTakesReturnInTheLastFieldAndTheWelcomeLeavesThePasswordToLogIn) {
    MenuWindow ann(server, folder / "ann");
    ShowLoginScreen(ann);
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("OpenRegisterButton")));
    // Each click moves the focus and Type writes to whatever holds it. Email comes last on
    // purpose: the Return below goes to that field.
    for (auto [field, typed] : {std::pair{"Username", "Newcomer"},
                                {"Password", "pw1234"},
                                {"PasswordConfirm", "pw1234"},
                                {"Email", "newcomer@example.com"}}) {
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find(field))) << field;
        ann.Type(typed);
    }
    ann.Key(Keys::Return);
    KyxDefaultAlert* dialog = nullptr;
    // The predicate stores the dialog as it finds it, so the click below uses the same pointer.
    // OpenDialog gives null until the dialog has finished opening and its button has a width.
    ASSERT_TRUE(ann.Until([&] { return (dialog = OpenDialog(Localized("loc_tit_termsofuse"))) != nullptr; }))
        << "Return in the last field did not register";
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(dialog)));
    // Titles are compared exactly, so the empty string matches only a dialog shown without a
    // title.
    ASSERT_TRUE(ann.Until([&] { return (dialog = OpenDialog("")) != nullptr; })) << "no welcome";
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(dialog)));

    DataBaseManager* screen = DataBaseManager::instance;
    ASSERT_TRUE(ann.Until([&] { return screen->canvasLogin->activeInHierarchy(); }));
    EXPECT_EQ(screen->InputFieldText("Username"), "Newcomer");
    EXPECT_EQ(screen->InputFieldText("Password"), "pw1234") << "the player would type the password again";
    EXPECT_TRUE(screen->InputFieldText("PasswordConfirm").empty());
    // The password may wait in the login field only; this checks that nothing was stored under
    // that key in the client's settings.
    EXPECT_TRUE(ann.engine.store().GetString("Password").empty()) << "a password in the settings";

    // No click: the caret waits in the password field.
    ann.Key(Keys::Return);
    ASSERT_TRUE(ann.Until([&] { return ann.engine.activeSceneName() == "MainMenuNew"; }));
    EXPECT_EQ(ann.hub->localPlayer.playerName, "Newcomer");
}

TEST_F(MenusInWindows, KeepingAGuestAccountNamesItsUserNameAndTakesReturnInTheLastField) {
    MenuWindow gus(server, folder / "gus");
    ShowLoginScreen(gus);
    ASSERT_TRUE(gus.ClickWhenReachable(GameObject::Find("GuestButton")));
    // The step must be active before the lookup below, which runs once and by a name the register
    // form's field also goes by.
    ASSERT_TRUE(gus.Until([&] { return DataBaseManager::instance->canvasUsername->activeInHierarchy(); }))
        << "no name step";
    ASSERT_TRUE(gus.ClickWhenReachable(GameObject::Find("Username")));
    gus.Type("Gus");
    ASSERT_TRUE(gus.ClickWhenReachable(GameObject::Find("AcceptUsernameButton")));
    KyxDefaultAlert* dialog = nullptr;
    ASSERT_TRUE(gus.Until([&] { return (dialog = OpenDialog(Localized("loc_tit_termsofuse"))) != nullptr; }));
    ASSERT_TRUE(gus.ClickWhenReachable(ConfirmButtonOf(dialog)));
    ASSERT_TRUE(gus.Until([&] { return gus.engine.activeSceneName() == "MainMenuNew"; }));

    ASSERT_TRUE(gus.ClickWhenReachable(GameObject::Find("GuestAccountButton")));
    GameObject* form = nullptr;
    ASSERT_TRUE(gus.Until([&] { return (form = GameObject::Find("AlertRegisterGuest")) != nullptr; }));
    // Looked up from the form down, not by a global Find, so that a like-named object elsewhere
    // cannot be picked.
    GameObject* name = form->FindChild("Panel")->FindChild("UserName");
    ASSERT_NE(name, nullptr);
    gus.engine.RunFrames(1);
    EXPECT_EQ(name->GetComponent<Text>()->text, "User name: Gus") << "the dialog keeps the name unsaid";
    // In this form PasswordConfirm is the last field, not Email as in registration, so it is
    // filled last and holds the focus for Return.
    for (auto [field, typed] :
         {std::pair{"Email", "gus@example.com"}, {"Password", "pw1234"}, {"PasswordConfirm", "pw1234"}}) {
        ASSERT_TRUE(gus.ClickWhenReachable(form->FindChild("Panel")->FindChild(field))) << field;
        gus.Type(typed);
    }
    gus.Key(Keys::Return);
    ASSERT_TRUE(gus.Until([&] { return (dialog = OpenDialog("")) != nullptr; }))
        << "Return in the last field did not register";
    // Only the name is searched for, so the rest of the wording may change freely; on failure the
    // whole description is printed.
    EXPECT_NE(dialog->DescriptionShown().find("Gus"), std::string::npos) << dialog->DescriptionShown();
    EXPECT_FALSE(gus.hub->guestAccount);
}

}  // namespace
}  // namespace kyx::test
