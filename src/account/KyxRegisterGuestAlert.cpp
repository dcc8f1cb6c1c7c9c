/*
 * Upgrades a guest account through the backend and hides the menu button once that is done.
 * Register checks the two passwords locally, opens the loading screen and starts UpgradeRequest,
 * which posts the form together with the guest identifier and sorts the answer by its text. Input
 * errors go to the dialog's label and leave it open for another try; a failed connection raises an
 * alert instead. Success updates the shared PlayerData, the settings and the credential store,
 * then destroys the dialog.
 */
#include "src/account/KyxRegisterGuestAlert.h"

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/WebRequest.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "src/account/AnalyticsLog.h"
#include "src/account/BackendRequests.h"
#include "src/account/DataBaseManager.h"
#include "src/account/GuestCredential.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// Splits the answer at each ":", drops the first two pieces, joins the rest again with their
// colons and cuts the last character. "a:b:c:d}" gives "c:d"; an answer with fewer than three
// pieces gives empty text.
std::string ErrorMessageOf(const std::string& answer) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = answer.find(':', start);
        pieces.push_back(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (pieces.size() < 3) return {};
    std::string message = pieces[2];
    for (size_t i = 3; i < pieces.size(); ++i) message += ":" + pieces[i];
    if (!message.empty()) message.pop_back();
    return message;
}

}  // namespace

void KyxRegisterGuestAlert::SetErrorMessage(const std::string& text) {
    errorMessage = text;
    errorShown = true;
}

void KyxRegisterGuestAlert::Close() {
    GameObject::Destroy(&gameObject());
}

void KyxRegisterGuestAlert::Register() {
    errorShown = false;
    std::string mail = email;
    std::string password = password1;
    std::string confirmation = password2;
    // The inputs are emptied before any check, so after every refusal the passwords must be typed
    // again; only the local copies go on.
    password1.clear();
    password2.clear();
    if (confirmation != password) {
        SetErrorMessage(Localized("loc_lnk_createaccount_passerror1"));
        return;
    }
    // Size in bytes would not do here: one accented letter takes two or more bytes in UTF-8.
    if (Utf8::Length(password) < DataBaseManager::kShortestPassword) {
        SetErrorMessage(Localized("loc_lnk_createaccount_passerror2"));
        return;
    }
    if (LoadingUI::instance)
        LoadingUI::instance->OpenLoadingUI(Localized("loc_txt_registerguest_registering"));
    // UpgradeRequest takes its texts by value, so they stay valid while the sequence is suspended
    // on the request.
    StartSequence(UpgradeRequest(std::move(mail), std::move(password)));
}

Sequence KyxRegisterGuestAlert::UpgradeRequest(std::string mail, std::string password) {
    PlayerData* hub = PlayerData::instance;
    Engine* engine = Engine::Current();
    if (!credentials) credentials = std::make_shared<CredentialStore>(DefaultConfigPath());
    const std::string device = GuestCredential::Get(*credentials, engine ? &engine->store() : nullptr,
                                                    DataBaseManager::LegacyDeviceIdFile());
    auto request =
        WebRequest::PostForm(BackendRequests::Url("create_account_from_guest"),
                             {{"name", ""}, {"mail", mail}, {"password", password}, {"guest_id", device}});
    co_await request->Send();
    // Closed before the answer is examined, so that none of the exits below leaves the loading
    // screen up.
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
    const std::string& text = request->text();
    // An empty answer upgraded nothing: it is reported like a lost connection.
    if (BackendRequests::Failed(*request, "Guest upgrade") || text.empty()) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_serverconnection_error"));
        co_return;
    }
    // Tested before the general "error" search, which would otherwise catch a duplicate answer
    // that also contains that word and show its raw text.
    if (text.find("Duplicate entry") != std::string::npos) {
        if (text.find("for key 'email'") != std::string::npos)
            SetErrorMessage(Localized("loc_lnk_createaccount_emailerror"));
        co_return;
    }
    if (text.find("error") != std::string::npos) {
        SetErrorMessage("ERROR: " + ErrorMessageOf(text));
        co_return;
    }
    const std::string name = hub ? hub->localPlayer.playerName : std::string();
    // The name friends find the player by, shown as it is spelt.
    const std::string shownName = RichText::Escape(name);
    std::string success = Localized("loc_not_registerguest_success");
    // The search resumes behind the inserted name, so a "*" within the name is not replaced again.
    // With "Hi *!" and the name "A*B", the match at 3 gives "Hi A*B!" and the next search starts
    // at 6.
    for (size_t at = success.find('*'); at != std::string::npos;
         at = success.find('*', at + shownName.size()))
        success.replace(at, 1, shownName);
    KyxAlertManager::CreateAlert("", success);
    double seconds = engine ? engine->realtimeSinceStartup() : 0.0;
    AnalyticsLog::Record("guest_user_registered",
                         {{"secondsSinceStart", seconds}, {"signupMethod", std::string("guest")}});
    // A button enabled for the first time after this reads the flag and hides itself; the existing
    // one is hidden directly, as its own check runs only once.
    if (hub) hub->guestAccount = false;
    if (CheckGuestAccountButton::instance) CheckGuestAccountButton::instance->HideButton();
    if (engine) engine->store().SetString("Username", name);
    // No longer a guest: the next guest login is a new guest's.
    credentials->Remove(GuestCredential::kKey);
    if (!credentials->Store("Password", password)) Debug::LogWarning("The password could not be kept");
    // Comes last because it destroys the object this component belongs to, and the credentials
    // member is used until here.
    Close();
}

// Only the first enable looks at the account. A missing PlayerData counts as not being a guest, so
// the button hides.
void CheckGuestAccountButton::OnEnable() {
    if (checked_) return;
    checked_ = true;
    PlayerData* hub = PlayerData::instance;
    if (!hub || !hub->guestAccount) HideButton();
}

KyxRegisterGuestAlert* CheckGuestAccountButton::OnClick() {
    // The template carries the dialog; without one the dialog still exists to register through.
    GameObject* dialog = DialogTemplates::Instantiate("AlertRegisterGuest");
    auto* alert = dialog->GetComponent<KyxRegisterGuestAlert>();
    return alert ? alert : dialog->AddComponent<KyxRegisterGuestAlert>();
}

}  // namespace kyx
