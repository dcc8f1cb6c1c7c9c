/*
 * Builds the login screen: one card with two shared input fields and, below them, five panels that
 * occupy the same place, of which the login panel starts visible. The widgets hold no logic. Their
 * listeners call the DataBaseManager component created here, which in turn receives the inputs and
 * labels by name and the panels by pointer. That component has to exist before the widgets,
 * because the listeners capture its pointer.
 */
#include "app/LoginScene.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/DataBaseManager.h"
#include "src/services/content/BundleWaiters.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kMuted{0.75f, 0.77f, 0.82f, 1};
const Color kSecondary{0.28f, 0.3f, 0.36f, 1};

// A placement in the card's column: top-anchored, centred, at y below the card's top edge.
Placement At(float y, float height = 44, float width = 360) {
    // The y offset is negated because the anchor is the card's top edge and positive y points up:
    // At(100) puts a field's top 100 units below that edge.
    return {{0.5f, 1}, {0, -y}, {width, height}, {0.5f, 1}};
}

// The panel's children are placed relative to its own top, so a button at y 34 in a panel at 208
// sits 242 below the card's edge.
GameObject* Panel(GameObject* card, const std::string& name, float top, float height) {
    return &UIFactory::CreateRect(card, name, {{0.5f, 1}, {0, -top}, {420, height}, {0.5f, 1}})->gameObject();
}

// Returns the button so that the caller can add more components to it, as the two buttons that
// wait for the bundles do.
template <class F>
Button* ButtonTo(GameObject* parent, const std::string& name, const std::string& label, float y, F action,
                 Color color = {0.24f, 0.45f, 0.78f, 1}) {
    Button* b = UIFactory::CreateButton(parent, name, label, At(y, 44), color);
    b->onClick.AddListener(action);
    return b;
}

}  // namespace

void BuildLoginScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.07f, 0.08f, 0.12f, 1};
    Canvas* canvas = UIFactory::CreateCanvas("LoginCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();
    auto* screen = GameObject::Create("LoginScreen")->AddComponent<DataBaseManager>();

    Image* cardImage = UIFactory::CreateImage(root, "LoginCard", {0.12f, 0.13f, 0.18f, 0.94f},
                                              {{0, 0.5f}, {60, 0}, {420, 640}, {0, 0.5f}});
    GameObject* card = &cardImage->gameObject();
    Text* title = UIFactory::CreateText(
        card, "Title", "<color=#F2C14E>KYX</color> <size=70%>card game</size>", 44, At(24, 56));
    title->fontStyle = FontStyle::Bold;

    // The shared fields of the login, registration, recovery and user-name panels.
    InputField* username = UIFactory::CreateInputField(card, "Username", "User name", At(100));
    username->characterLimit = DataBaseManager::kLongestUserName;
    InputField* password =
        UIFactory::CreateInputField(card, "Password", "Password", At(154), InputField::ContentType::Password);
    // Submitting from either field takes the same route, so the player need not be in the password
    // field to log in.
    for (InputField* field : {username, password})
        field->onSubmit.AddListener([screen](const std::string&) { screen->SubmitLogin(); });
    // The strings are the keys under which the screen is given its fields; they match the object
    // names used above.
    screen->BindInputField("Username", username);
    screen->BindInputField("Password", password);

    GameObject* login = Panel(card, "LoginPanel", 208, 420);
    // The error line takes the panel's top 28 units, which is why the first button starts at 34.
    Text* error = UIFactory::CreateText(login, "ErrorMessage", "", 18, At(0, 28), {1, 0.4f, 0.4f, 1});
    screen->BindLabel("ErrorMessage", error);
    // Logging in waits for the content bundles.
    ButtonTo(login, "LoginButton", "Log in", 34, [screen] { screen->Login(); })
        ->gameObject()
        .AddComponent<WaitForAssetBundlesButton>();
    ButtonTo(
        login, "GuestButton", "Play as guest", 88, [screen] { screen->GuestLogin(); }, kSecondary)
        ->gameObject()
        .AddComponent<WaitForAssetBundlesButton>();
    ButtonTo(
        login, "OpenRegisterButton", "Create an account", 142, [screen] { screen->OpenRegister(); },
        kSecondary);
    // The panel pointer is read when the button is pressed, not now, so it does not matter that
    // canvasRecover is assigned further down.
    ButtonTo(
        login, "OpenRecoverButton", "Forgot your password?", 196,
        [screen] { screen->OpenPanel(screen->canvasRecover); }, kSecondary);

    // Holds just the two extra fields of a registration; the user name and password come from the
    // shared fields above, which end at 198, ten units before this panel starts.
    GameObject* reg = Panel(card, "RegisterPanel", 208, 420);
    InputField* confirm = UIFactory::CreateInputField(reg, "PasswordConfirm", "Repeat the password", At(0),
                                                      InputField::ContentType::Password);
    InputField* email =
        UIFactory::CreateInputField(reg, "Email", "E-mail", At(54), InputField::ContentType::EmailAddress);
    screen->BindInputField("PasswordConfirm", confirm);
    screen->BindInputField("Email", email);
    ButtonTo(reg, "RegisterButton", "Register", 116, [screen] { screen->PreRegister(); });
    ButtonTo(
        reg, "RegisterBackButton", "Back", 170, [screen] { screen->CloseLoadingScreen(); }, kSecondary);

    GameObject* recover = Panel(card, "RecoverPanel", 208, 420);
    UIFactory::CreateText(recover, "RecoverHint", "We send a new password to the account's e-mail.", 16,
                          At(0, 28), kMuted);
    ButtonTo(recover, "RecoverButton", "Send the e-mail", 34, [screen] { screen->Recover(); });
    ButtonTo(
        recover, "RecoverBackButton", "Back", 88, [screen] { screen->CloseLoadingScreen(); }, kSecondary);

    // Has no button, so the player cannot leave it from within; the screen's own code has to
    // switch away.
    GameObject* loading = Panel(card, "LoadingPanel", 208, 420);
    UIFactory::CreateText(loading, "LoadingText", "Connecting...", 24, At(60, 40), kMuted);

    // Has no input of its own: the name is typed in the shared user name field at the top of the
    // card.
    GameObject* name = Panel(card, "UsernamePanel", 208, 420);
    Text* nameLabel =
        UIFactory::CreateText(name, "UsernameLbl", "Choose your user name", 18, At(0, 50), kMuted);
    screen->BindLabel("UsernameLbl", nameLabel);
    ButtonTo(name, "AcceptUsernameButton", "Accept", 60, [screen] { screen->PreAcceptUsername(); });

    screen->canvasLogin = login;
    screen->canvasRegister = reg;
    screen->canvasRecover = recover;
    screen->canvasLoading = loading;
    screen->canvasUsername = name;
    // The five panels overlap, so four are switched off once their children are built and login
    // alone stays visible.
    for (GameObject* hidden : {reg, recover, loading, name}) hidden->SetActive(false);

    UIFactory::CreateText(root, "Version", "v0.1", 14, {{1, 1}, {-20, -16}, {120, 20}, {1, 1}},
                          {0.5f, 0.52f, 0.58f, 1}, TextAnchor::UpperRight);
}

}  // namespace kyx
