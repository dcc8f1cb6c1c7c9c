/*
 * Builds two dialogs in code, the guest upgrade and the report form, and registers them by name as
 * templates. A builder gets an empty root, puts the component with the dialog's logic on it, and
 * lays out the controls on a panel over a dark backdrop. Control events then feed that component:
 * typed text is copied into it, and buttons, Return and Escape call its methods. Registration also
 * hands the alert manager two callbacks that read the player data at the moment they are called.
 */
#include "src/menus/MenuDialogTemplates.h"

#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/services/KyxAlertManager.h"
#include "engine/ui/Dropdown.h"
#include "src/menus/AlertReport.h"
#include "src/menus/KyXButton.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Returns the panel, not the root: callers parent their controls to the panel, while the logic and
// key components stay on the root.
GameObject* DialogRoot(GameObject& root, Vector2 size) {
    UIFactory::MakeCanvas(root);  // the dialog service orders it over the ones before
    UIFactory::CreateImage(&root, "Backdrop", {0, 0, 0, 0.55f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    return &UIFactory::CreateImage(&root, "Panel", {0.14f, 0.15f, 0.21f, 1}, {{0.5f, 0.5f}, {}, size})
                ->gameObject();
}

// Shows the guest-upgrade dialog's error label.
class GuestUpgradeView : public Component {
  public:
    // Both pointers must be set before the first Update, which uses them unchecked.
    KyxRegisterGuestAlert* alert = nullptr;
    Text* error = nullptr;
    void Update() override {
        // Polled each frame, so an error raised at any later moment appears without the alert
        // knowing this label. The view sits on the panel rather than on the label, so hiding the
        // label does not stop these updates.
        error->gameObject().SetActive(alert->errorShown);
        error->SetPlainText(alert->errorMessage);
    }
};

void GuestUpgradeDialog(GameObject& root) {
    auto* alert = root.AddComponent<KyxRegisterGuestAlert>();
    GameObject* p = DialogRoot(root, {480, 400});
    // y counts down from the panel's top edge to the control's top edge. The email field at 84
    // with height 44 ends at 128, which leaves 8 units before the password field at 136.
    auto at = [](float y, float h = 44) { return Placement{{0.5f, 1}, {0, -y}, {400, h}, {0.5f, 1}}; };
    BindKey(UIFactory::CreateText(p, "Title", "", 26, at(16, 36)), "loc_but_menu_keepaccount", true);
    // The account keeps the guest's name: the dialog says which one friends will find, on one line.
    Text* name = UIFactory::CreateText(p, "UserName", "", 16, at(54, 24), UIFactory::kMutedText);
    name->enableWordWrapping = false;
    // With wrapping off, a long name has to shrink to fit its line, from size 16 down to 10.
    name->enableAutoSizing = true;
    name->fontSizeMin = 10;
    name->fontSizeMax = 16;
    // The name is the player's own text, so it is escaped to keep markup characters in it from
    // being read as formatting. Without player data the line ends after the colon.
    BindComposed(name, "loc_txt_login_username", [](const std::string& words) {
        const PlayerData* hub = PlayerData::instance;
        return words + ": " + RichText::Escape(hub ? hub->localPlayer.playerName : std::string());
    });
    // Capturing by reference works here because the helper is used only while this function runs.
    // The handlers stored below outlive it and therefore capture their pointers by value.
    auto field = [&](const std::string& name, const std::string& key, float y, InputField::ContentType type) {
        InputField* f = UIFactory::CreateInputField(p, name, "", at(y), type);
        BindKey(dynamic_cast<Text*>(f->placeholder), key);
        return f;
    };
    InputField* email = field("Email", "loc_txt_login_email", 84, InputField::ContentType::EmailAddress);
    InputField* pass1 = field("Password", "loc_txt_login_password", 136, InputField::ContentType::Password);
    InputField* pass2 =
        field("PasswordConfirm", "loc_txt_login_repeatpassword", 188, InputField::ContentType::Password);
    // Register() takes no arguments, so these three listeners are how the typed values reach the
    // alert.
    email->onValueChanged.AddListener([alert](const std::string& v) { alert->email = v; });
    pass1->onValueChanged.AddListener([alert](const std::string& v) { alert->password1 = v; });
    pass2->onValueChanged.AddListener([alert](const std::string& v) { alert->password2 = v; });
    auto* view = p->AddComponent<GuestUpgradeView>();
    view->alert = alert;
    view->error = UIFactory::CreateText(p, "ErrorMessage", "", 16, at(234, 24), {1, 0.4f, 0.4f, 1});
    // The password fields are blanked without notifying, so the listeners above do not run and the
    // blanking does not overwrite password1 and password2 in the alert.
    auto registerNow = [alert, pass1, pass2] {
        alert->Register();
        pass1->SetTextWithoutNotify("");
        pass2->SetTextWithoutNotify("");
    };
    Button* registerButton = KeyButton(p, "RegisterButton", "loc_but_login_register", at(264));
    registerButton->onClick.AddListener(registerNow);
    // Return in any field registers, as the button does.
    for (InputField* f : {email, pass1, pass2})
        f->onSubmit.AddListener([registerNow](const std::string&) { registerNow(); });
    KeyButton(p, "CloseButton", "loc_but_close", at(318), {0.28f, 0.3f, 0.36f, 1})
        ->onClick.AddListener([alert] { alert->Close(); });
    auto* keys = root.AddComponent<DialogKeys>();
    keys->firstButton = registerButton;
    keys->onEscape = [alert] { alert->Close(); };
}

void ReportDialog(GameObject& root) {
    auto* report = root.AddComponent<AlertReport>();
    GameObject* p = DialogRoot(root, {480, 340});
    auto at = [](float y, float h = 44) { return Placement{{0.5f, 1}, {0, -y}, {400, h}, {0.5f, 1}}; };
    BindKey(UIFactory::CreateText(p, "Title", "", 26, at(20, 36)), "loc_tit_report", true);
    std::vector<std::string> reasons;
    // Filled in the order of kReasonKeys, so an option's index in the dropdown is also its key's
    // index. The texts are looked up once, while the dialog is built, unlike the bound title.
    for (const char* key : AlertReport::kReasonKeys) reasons.push_back(Localized(key));
    report->reason = UIFactory::CreateDropdown(p, "Reason", reasons, at(72));
    report->commentary = UIFactory::CreateInputField(p, "Commentary", "", at(128, 80));
    report->commentary->characterLimit = static_cast<int>(AlertReport::kMaxCommentary);
    // Return starts a new line in this field, so it cannot double as the send key as it does in
    // the guest dialog.
    report->commentary->lineType = InputField::LineType::MultiLineNewline;
    auto* hint = dynamic_cast<Text*>(report->commentary->placeholder);
    BindKey(hint, "loc_txt_report_commentary");
    hint->fontSize = report->commentary->textComponent->fontSize = 18;
    // Placed from the bottom edge: centres at -110 and 110 with width 200 leave a gap of 20
    // between the two buttons.
    Button* send =
        KeyButton(p, "SendReport", "loc_but_friends_send", {{0.5f, 0}, {-110, 24}, {200, 44}, {0.5f, 0}});
    send->onClick.AddListener([report] { report->SendReport(); });
    KeyButton(p, "CloseReport", "loc_but_close", {{0.5f, 0}, {110, 24}, {200, 44}, {0.5f, 0}},
              {0.28f, 0.3f, 0.36f, 1})
        ->onClick.AddListener([report] { report->Close(); });
    auto* keys = root.AddComponent<DialogKeys>();
    keys->firstButton = send;
    keys->onEscape = [report] { report->Close(); };
}

}  // namespace

void RegisterMenuDialogTemplates() {
    DialogTemplates::Set("AlertRegisterGuest", GuestUpgradeDialog);
    DialogTemplates::Set("AlertReport", ReportDialog);
    // An id without a card is returned unchanged, so the caller still has something to print. The
    // same happens while no player data exists.
    KyxAlertManager::SetCardNameLookup([](const std::string& id) {
        const FactionCardData* card =
            PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(id) : nullptr;
        return card ? card->cardName : id;
    });
    // Without player data the account does not count as a guest's.
    KyxAlertManager::SetGuestAccountCheck(
        [] { return PlayerData::instance && PlayerData::instance->guestAccount; });
}

}  // namespace kyx
