/*
 * Builds the login screen in code: a camera, a 1280 by 720 canvas and one card that holds the
 * title, two shared fields and five panels laid over the same place. Small helpers create the
 * widgets with empty text and bind them to localization keys. The work is done by a
 * DataBaseManager on an object of its own: it receives the fields and labels by name and the
 * panels by pointer, and the button and submit listeners call it. Of the panels, the login panel
 * alone stays active at the end.
 */
#include "src/account/LoginScene.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/DataBaseManager.h"
#include "src/account/DebugTools.h"
#include "src/services/ClientVersion.h"
#include "src/services/EscapeCloses.h"
#include "src/services/content/BundleWaiters.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Marks the guest, open-register, open-recover and back buttons apart from the blue that ButtonTo
// uses by default.
const Color kSecondary{0.28f, 0.3f, 0.36f, 1};

// A placement in the card's column: top-anchored, centred, at y below the card's top edge.
Placement At(float y, float height = 44, float width = 360) {
    // Callers count y downwards while the canvas counts upwards, hence the minus: At(100) gives
    // the offset -100 and the size 360 by 44.
    return {{0.5f, 1}, {0, -y}, {width, height}, {0.5f, 1}};
}

// The panels share top 208 and height 420, so they end at 628 inside the 640 high card. Their
// children use At again, now counted from the panel's top edge.
GameObject* Panel(GameObject* card, const std::string& name, float top, float height) {
    return &UIFactory::CreateRect(card, name, {{0.5f, 1}, {0, -top}, {420, height}, {0.5f, 1}})->gameObject();
}

// The caption starts empty and is filled through the key, so it follows the language. The button
// is returned so that callers can add a component to its object or hand it to EscapeCloses.
template <class F>
Button* ButtonTo(GameObject* parent, const std::string& name, const std::string& key, float y, F action,
                 Color color = {0.24f, 0.45f, 0.78f, 1}) {
    Button* b = UIFactory::CreateButton(parent, name, "", At(y, 44), color);
    BindKey(b->gameObject().GetComponentInChildren<Text>(), key);
    b->gameObject().AddComponent<ButtonClickSound>();
    b->onClick.AddListener(action);
    return b;
}

InputField* Field(GameObject* parent, const std::string& name, const std::string& key, float y,
                  InputField::ContentType type = InputField::ContentType::Standard) {
    InputField* field = UIFactory::CreateInputField(parent, name, "", At(y), type);
    // The key goes to the placeholder, not to the field's own text, which stays empty for the
    // player. The cast gets the Text that BindKey works on.
    BindKey(dynamic_cast<Text*>(field->placeholder), key);
    return field;
}

Text* Line(GameObject* parent, const std::string& name, const std::string& key, float size, Placement at,
           Color color = UIFactory::kMutedText) {
    Text* t = UIFactory::CreateText(parent, name, "", size, at, color);
    BindKey(t, key);
    return t;
}

}  // namespace

void BuildLoginScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.07f, 0.08f, 0.12f, 1};
    Canvas* canvas = UIFactory::CreateCanvas("LoginCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();
    // Created before the widgets because their listeners capture this pointer by value; the screen
    // therefore has to live as long as they do.
    auto* screen = GameObject::Create("LoginScreen")->AddComponent<DataBaseManager>();

    // Anchored to the middle of the left edge, 60 in from it. At the reference height of 720 the
    // 640 high card leaves 40 above and 40 below.
    Image* cardImage = UIFactory::CreateImage(root, "LoginCard", {0.12f, 0.13f, 0.18f, 0.94f},
                                              {{0, 0.5f}, {60, 0}, {420, 640}, {0, 0.5f}});
    GameObject* card = &cardImage->gameObject();
    Text* title = UIFactory::CreateText(card, "Title", "", 44, At(24, 56));
    // The name stays; the words after it follow the language.
    BindComposed(
        title, "loc_tit_login_subtitle",
        [](const std::string& words) { return "<color=#F2C14E>KYX</color> <size=70%>" + words + "</size>"; },
        true);

    // The shared fields of the login, registration, recovery and user-name panels.
    InputField* username = Field(card, "Username", "loc_txt_login_username", 100);
    // Taken from the DataBaseManager, so the field and the login logic share one limit.
    username->characterLimit = DataBaseManager::kLongestUserName;
    InputField* password =
        Field(card, "Password", "loc_txt_login_password", 154, InputField::ContentType::Password);
    // The fields hang on the card and outlive a change of panel, so a submit cannot stand for one
    // fixed action; the screen picks it from the panel shown.
    for (InputField* field : {username, password})
        field->onSubmit.AddListener([screen](const std::string&) { screen->SubmitShownPanel(); });
    screen->BindInputField("Username", username);
    screen->BindInputField("Password", password);

    // The password field ends at 154 + 44 = 198, so the panels begin 10 below it.
    GameObject* login = Panel(card, "LoginPanel", 208, 420);
    Text* error = UIFactory::CreateText(login, "ErrorMessage", "", 18, At(0, 28), {1, 0.4f, 0.4f, 1});
    // A long line (the next try's countdown, a refusal) shrinks to stay clear of the button below.
    error->enableAutoSizing = true;
    // The label is 28 high and the login button starts at 34, so the size may fall from 18 to 11
    // before text is too long for it.
    error->fontSizeMin = 11;
    error->fontSizeMax = 18;
    screen->BindLabel("ErrorMessage", error);
    // Logging in waits for the content bundles.
    ButtonTo(login, "LoginButton", "loc_but_login_login", 34, [screen] { screen->Login(); })
        ->gameObject()
        .AddComponent<WaitForAssetBundlesButton>();
    ButtonTo(
        login, "GuestButton", "loc_but_login_guest", 88, [screen] { screen->GuestLogin(); }, kSecondary)
        ->gameObject()
        .AddComponent<WaitForAssetBundlesButton>();
    ButtonTo(
        login, "OpenRegisterButton", "loc_but_login_createaccount", 142, [screen] { screen->OpenRegister(); },
        kSecondary);
    // The recover panel does not exist yet at this point. The listener reads canvasRecover at the
    // click, when the assignment further down has long been made.
    ButtonTo(
        login, "OpenRecoverButton", "loc_but_login_forgot", 196,
        [screen] { screen->OpenPanel(screen->canvasRecover); }, kSecondary);

    GameObject* reg = Panel(card, "RegisterPanel", 208, 420);
    // These two belong to the panel and hide with it: in card coordinates they lie at 208 and 262,
    // under the shared user name and password.
    InputField* confirm =
        Field(reg, "PasswordConfirm", "loc_txt_login_repeatpassword", 0, InputField::ContentType::Password);
    InputField* email = Field(reg, "Email", "loc_txt_login_email", 54, InputField::ContentType::EmailAddress);
    screen->BindInputField("PasswordConfirm", confirm);
    screen->BindInputField("Email", email);
    for (InputField* field : {confirm, email})
        field->onSubmit.AddListener([screen](const std::string&) { screen->SubmitShownPanel(); });
    ButtonTo(reg, "RegisterButton", "loc_but_login_register", 116, [screen] { screen->PreRegister(); });
    // Escape goes back as the register and recover panels' own buttons do.
    EscapeCloses::PressOnEscape(ButtonTo(
        reg, "RegisterBackButton", "loc_but_back", 170, [screen] { screen->CloseLoadingScreen(); },
        kSecondary));

    GameObject* recover = Panel(card, "RecoverPanel", 208, 420);
    Line(recover, "RecoverHint", "loc_txt_recover_hint", 16, At(0, 28));
    ButtonTo(recover, "RecoverButton", "loc_but_recover_send", 34, [screen] { screen->Recover(); });
    EscapeCloses::PressOnEscape(ButtonTo(
        recover, "RecoverBackButton", "loc_but_back", 88, [screen] { screen->CloseLoadingScreen(); },
        kSecondary));

    GameObject* loading = Panel(card, "LoadingPanel", 208, 420);
    Line(loading, "LoadingText", "loc_txt_login_connecting", 24, At(60, 40));

    // Built on the same card as the others, so its accept button works together with the shared
    // user-name field above it.
    GameObject* name = Panel(card, "UsernamePanel", 208, 420);
    Text* nameLabel = Line(name, "UsernameLbl", "loc_txt_login_chooseusername", 18, At(0, 50));
    screen->BindLabel("UsernameLbl", nameLabel);
    ButtonTo(name, "AcceptUsernameButton", "loc_but_accept", 60, [screen] { screen->PreAcceptUsername(); });

    screen->canvasLogin = login;
    screen->canvasRegister = reg;
    screen->canvasRecover = recover;
    screen->canvasLoading = loading;
    screen->canvasUsername = name;
    // The login panel is left out of this list and is what the player sees first.
    for (GameObject* hidden : {reg, recover, loading, name}) hidden->SetActive(false);

    // Comes after the fields, labels and panels are bound, so the tools receive a fully connected
    // screen.
    AddLoginDebugTools(root, screen);
    // The same words and number as the settings show.
    Text* version = UIFactory::CreateText(root, "Version", "", 14, {{1, 1}, {-20, -16}, {160, 20}, {1, 1}},
                                          {0.5f, 0.52f, 0.58f, 1}, TextAnchor::UpperRight);
    BindComposed(version, "loc_txt_settings_version",
                 [](const std::string& words) { return words + " " + kClientVersion; });
}

}  // namespace kyx
