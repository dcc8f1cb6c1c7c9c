/*
 * Drives the login, guest, registration, recovery and guest-name panels from typed text to an open
 * game connection. A step reads the fields, switches the panels and starts a sequence that sends
 * the request, waits for the answer and either opens an alert or goes on. Both logins end in
 * OnAccountAnswer, which checks the answer, fills PlayerData and connects, or first asks a new
 * guest for a name. The steps share OnRegister, which picks the panel an alert returns to, the
 * retry wait, and the static instance, which the dialog callbacks compare with this before they
 * act.
 */
#include "src/account/DataBaseManager.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <locale>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/OutsideJson.h"
#include "engine/core/Strings.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "src/account/AccountRecords.h"
#include "src/account/AnalyticsLog.h"
#include "src/account/BackendRequests.h"
#include "src/account/GuestCredential.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/JsonHelper.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

constexpr const char* kErrorTitle = "loc_tit_store_error";
// The whole answer must equal this text, which is no JSON, so it is tested before the answer is
// parsed.
constexpr const char* kWrongCredentials = "wrong email or password";

// The message of an "error" answer: the third piece at ":" and all after it, without the last
// character. Empty when the answer has no message part.
std::string ErrorMessageOf(const std::string& answer) {
    // For "error:5:bad:name}" the pieces from the third on are joined again to "bad:name}", and
    // the last character is dropped: "bad:name".
    std::vector<std::string> pieces = SplitText(answer, ':');
    if (pieces.size() < 3) return {};
    std::string message = pieces[2];
    for (size_t i = 3; i < pieces.size(); ++i) message += ":" + pieces[i];
    if (!message.empty()) message.pop_back();
    return message;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

InputField* FindField(std::string_view name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<InputField>() : nullptr;
}

Text* FindLabel(std::string_view name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<Text>() : nullptr;
}

}  // namespace

// The dialog callbacks compare this pointer before they touch a member, so a dialog that outlives
// the screen does nothing.
void DataBaseManager::Awake() {
    instance = this;
}

void DataBaseManager::Start() {
    KeyValueStore* store = Engine::CurrentStore();
    // The saved name is only a suggestion: a field that already holds text is left alone.
    if (store && store->HasKey("Username") && InputFieldText("Username").empty())
        SetInputFieldText("Username", store->GetString("Username"));
}

void DataBaseManager::OnDestroy() {
    // A newer screen may have registered itself already; its pointer must not be cleared.
    if (instance == this) instance = nullptr;
}

// ---- Fields, labels and panels

InputField* DataBaseManager::FieldNamed(std::string_view name) const {
    // A bound field wins over the search by name, even if it is bound to null.
    auto it = boundFields_.find(name);
    return it != boundFields_.end() ? it->second : FindField(name);
}

Text* DataBaseManager::LabelNamed(std::string_view name) const {
    auto it = boundLabels_.find(name);
    return it != boundLabels_.end() ? it->second : FindLabel(name);
}

// Without an input field the text goes into values_, where InputFieldText looks in the same case,
// so the flows also work without the panels.
void DataBaseManager::SetInputFieldText(std::string_view field, std::string_view text) {
    if (InputField* input = FieldNamed(field))
        input->SetText(std::string(text));
    else
        values_[std::string(field)] = std::string(text);
}

std::string DataBaseManager::InputFieldText(std::string_view field) const {
    if (InputField* input = FieldNamed(field)) return input->text();
    auto it = values_.find(field);
    return it != values_.end() ? it->second : std::string();
}

void DataBaseManager::SetLabel(std::string_view label, const std::string& text, bool red) {
    // The prefix keeps a label apart from a field of the same name. The text is kept even when a
    // widget shows it, as LabelText reads only this copy.
    values_["label:" + std::string(label)] = text;
    if (Text* t = LabelNamed(label)) {
        t->SetPlainText(text);
        if (red) t->color = Color(1, 0.25f, 0.25f);
    }
}

std::string DataBaseManager::LabelText(std::string_view label) const {
    auto it = values_.find("label:" + std::string(label));
    return it != values_.end() ? it->second : std::string();
}

void DataBaseManager::Show(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

void DataBaseManager::OpenRegister() {
    // A retry still counting down would later put the loading screen over this panel.
    StopTrying();
    Show(canvasRegister, true);
    Show(canvasRecover, false);
    Show(canvasLoading, false);
    Show(canvasLogin, false);
    for (const char* field : {"Password", "PasswordConfirm", "Username", "Email"})
        SetInputFieldText(field, "");
}

void DataBaseManager::OpenPanel(GameObject* panel) {
    StopTrying();
    Show(canvasLogin, false);
    Show(panel, true);
}

// Leaves the login panel as the only visible one of the four; ShowAlert returns here unless the
// alert was opened during registration.
void DataBaseManager::CloseLoadingScreen() {
    Show(canvasRegister, false);
    Show(canvasRecover, false);
    Show(canvasLoading, false);
    Show(canvasLogin, true);
}

void DataBaseManager::ReturnToRegister() {
    Show(canvasRegister, true);
    Show(canvasRecover, false);
    Show(canvasLoading, false);
    Show(canvasLogin, false);
}

// Each dialog's callback opens the next with the texts left. Of A, B and C, A carries B and C, B
// carries C, and C goes through ShowAlert, so only the last one changes the panel.
void DataBaseManager::ShowAlertsInTurn(const std::string& title, std::vector<std::string> texts) {
    if (texts.empty()) return;
    if (texts.size() == 1) {
        ShowAlert(title, texts.front());
        return;
    }
    std::string first = std::move(texts.front());
    texts.erase(texts.begin());
    KyxAlertManager::CreateAlert(title, first, [this, title, rest = std::move(texts)] {
        if (instance == this) ShowAlertsInTurn(title, rest);
    });
}

KyxAlert* DataBaseManager::ShowAlert(std::string_view title, std::string_view text) {
    // Copied now, as OnRegister may have changed by the time the dialog is closed.
    bool toRegister = OnRegister;
    return KyxAlertManager::CreateAlert(title, text, [this, toRegister] {
        if (instance != this) return;  // the screen has gone
        if (toRegister)
            ReturnToRegister();
        else
            CloseLoadingScreen();
    });
}

void DataBaseManager::OpenAnswerProblemAlert(AnswerFault fault) {
    ShowAlert(Localized(kErrorTitle), BackendRequests::FaultText(fault));
}

void DataBaseManager::OpenDifferentVersionAlert() {
    ShowAlert(Localized(kErrorTitle), Localized("loc_txt_serverconnection_update"));
}

// True for anything but letters and the digits 0 to 9, so a space or an underscore counts as
// special; an empty text gives false, and its length must be checked apart.
bool DataBaseManager::HasSpecialChars(std::string_view text) {
    // Built once. The named locale is not installed on every system and its constructor then
    // throws; the classic locale takes its place.
    static const std::locale unicode = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(unicode);
    for (char32_t c : Utf8::Decode(text)) {
        if (c < 0x80) {
            if (!std::isalnum(static_cast<unsigned char>(c))) return true;
            continue;
        }
        // Outside ASCII only letters count; digits other than 0-9 are not decimal digits here.
        if (c == 0xFFFD || !ctype.is(std::ctype_base::alpha, static_cast<wchar_t>(c))) return true;
    }
    return false;
}

// Looser than HasSpecialChars, as it tests names the server sends: spaces and punctuation other
// than "/" pass. A UTF-8 character has at most four bytes, so more than 4 * 32 = 128 bytes cannot
// be a name of 32 characters.
bool DataBaseManager::IsPlayerName(std::string_view name) {
    constexpr size_t kLongest = 32;
    // Bytes first: a long answer is not decoded at all.
    if (name.empty() || name.size() > 4 * kLongest || Utf8::Length(name) > kLongest) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || u < 0x20 || u == 0x7F;
    });
}

// Fetched once and then kept, so the guest login and the later name change send the same id.
std::string DataBaseManager::DeviceId() {
    if (deviceIdentifier.empty())
        deviceIdentifier = GuestCredential::Get(Credentials(), Engine::CurrentStore(), LegacyDeviceIdFile());
    return deviceIdentifier;
}

std::string DataBaseManager::LegacyDeviceIdFile() {
    Engine* engine = Engine::Current();
    return engine && !engine->persistentDataPath().empty() ? engine->persistentDataPath() + "/device_id"
                                                           : std::string();
}

CredentialStore& DataBaseManager::Credentials() {
    if (!credentials) credentials = std::make_shared<CredentialStore>(DefaultConfigPath());
    return *credentials;
}

// Without a link there is nothing to choose; otherwise the choice is made anew at each login, so a
// test account does not leave its server to the next player.
void DataBaseManager::ChooseSocketServer(bool testServer) {
    NetworkManager* link = NetworkManager::instance;
    if (!link) return;
    link->serverIP = testServer ? link->testServerIP : link->liveServerIP;
    link->BuildConnection();
}

// ---- Login

void DataBaseManager::Login() {
    // Read and reset in one step: the wish to keep trying holds for this login only, and the next
    // one by hand does not inherit it.
    const bool keepTrying = std::exchange(keepTryingNext_, false);
    StopTrying();
    OnRegister = false;
    SetLabel("ErrorMessage", "");
    std::string username = InputFieldText("Username");
    std::string password = InputFieldText("Password");
    SetInputFieldText("Password", "");
    Show(canvasLogin, false);
    Show(canvasLoading, true);
    StartSequence(LoginRequest(std::move(username), std::move(password), keepTrying));
}

void DataBaseManager::StopTrying() {
    // Returning early keeps other messages, such as the one for wrong credentials, in the label
    // they share with the countdown.
    if (!retryWait_.Running()) return;
    retryWait_.Stop();
    SetLabel("ErrorMessage", "");
}

// True means that a new attempt is planned and the caller must not open an alert; false leaves the
// fault to the caller.
bool DataBaseManager::TryAgainLater(AnswerFault fault, bool keepTrying, bool guest,
                                    const std::string& username, const std::string& password) {
    // Only silence is waited out: an answer, even a refusal, is the server's word.
    if (!keepTrying || (fault != AnswerFault::unreachable && fault != AnswerFault::timedOut)) return false;
    const double wait = nextRetryWait_;
    // Doubles for the next time, up to the limit: a wait of 4 s is followed by 8 s if
    // kLongestRetryWait allows.
    nextRetryWait_ = std::min(2 * nextRetryWait_, kLongestRetryWait);
    Debug::Log("Login: the server did not answer; trying again in " + std::to_string(static_cast<int>(wait)) +
               " s");
    retryWait_ = StartSequence(RetryAfterWait(wait, guest, username, password));
    return true;
}

// The texts are taken by value because the sequence outlives the call; references to the caller's
// strings could dangle over a co_await.
Sequence DataBaseManager::RetryAfterWait(double seconds, bool guest, std::string username,
                                         std::string password) {
    CloseLoadingScreen();
    // The login panel stays usable: the player may log in otherwise meanwhile.
    for (auto left = static_cast<int>(std::ceil(seconds)); left > 0; --left) {
        // A wait of 2.5 s is rounded up and shows 3, 2, 1. The text is looked up anew each second,
        // and one without "{0}" is shown as it is.
        std::string line = Localized("loc_txt_login_retrying");
        if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(left));
        SetLabel("ErrorMessage", line);
        co_await WaitForSeconds(1);
    }
    SetLabel("ErrorMessage", "");
    Show(canvasLogin, false);
    Show(canvasLoading, true);
    // The flag stays true, so a server that is still silent leads to another wait.
    if (guest)
        StartSequence(GuestLoginRequest(true));
    else
        StartSequence(LoginRequest(std::move(username), std::move(password), true));
}

void DataBaseManager::SubmitShownPanel() {
    // Tests activeInHierarchy, so a panel under a hidden parent does not count; the first shown
    // panel in the order below gets the submit.
    auto shown = [](GameObject* panel) { return panel && panel->activeInHierarchy(); };
    if (shown(canvasLogin))
        Login();
    else if (shown(canvasRegister))
        PreRegister();
    else if (shown(canvasRecover))
        Recover();
    else if (shown(canvasUsername))
        PreAcceptUsername();
}

Sequence DataBaseManager::LoginRequest(std::string username, std::string password, bool keepTrying) {
    ChooseSocketServer(PlayerData::IsTestServerAccount(username));
    if (PlayerData::IsTestObjectAccount(username) && !GameObject::Find("DebugConsole"))
        GameObject::DontDestroyOnLoad(GameObject::Create("DebugConsole"));
    auto request =
        WebRequest::PostForm(BackendRequests::Url("login"), {{"username", username}, {"password", password}});
    // The name is saved as the request goes out; the password only once the login has succeeded,
    // so a mistyped one never becomes the start-up login's.
    if (KeyValueStore* store = Engine::CurrentStore()) store->SetString("Username", username);
    co_await request->Send();
    // Failed covers transport and HTTP faults only; wrong credentials can arrive as a normal
    // answer and are left to OnAccountAnswer.
    if (BackendRequests::Failed(*request, "Login")) {
        const AnswerFault fault = BackendRequests::FaultOf(*request);
        if (!TryAgainLater(fault, keepTrying, false, username, password)) OpenAnswerProblemAlert(fault);
        co_return;
    }
    // The order of the operands matters: Store runs only if the account was accepted, so a banned
    // account or an unreadable answer keeps nothing.
    if (OnAccountAnswer(request->text(), false) && !Credentials().Store("Password", password))
        Debug::LogWarning("The password could not be kept");
}

void DataBaseManager::GuestLogin() {
    const bool keepTrying = std::exchange(keepTryingNext_, false);
    StopTrying();
    OnRegister = false;
    Show(canvasNewOrReturning, false);
    Show(canvasLogin, false);
    Show(canvasLoading, true);
    StartSequence(GuestLoginRequest(keepTrying));
}

Sequence DataBaseManager::GuestLoginRequest(bool keepTrying) {
    ChooseSocketServer(false);
    const std::string device = DeviceId();
    auto request = WebRequest::PostForm(BackendRequests::Url("login_guest"), {{"id_guest", device}});
    if (KeyValueStore* store = Engine::CurrentStore()) {
        if (store->HasKey("Username")) {
            store->DeleteKey("Username");
            Credentials().Remove("Password");
        }
    }
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Guest login")) {
        const AnswerFault fault = BackendRequests::FaultOf(*request);
        if (!TryAgainLater(fault, keepTrying, true, {}, {})) OpenAnswerProblemAlert(fault);
        co_return;
    }
    OnAccountAnswer(request->text(), true);
}

// Returns true once the account has been taken over, also when a new guest still has to choose a
// name. All checks that can refuse the answer come before the first change to the player, so a
// refusal leaves the previous data as they were.
bool DataBaseManager::OnAccountAnswer(const std::string& text, bool guest) {
    if (text == kWrongCredentials) {
        CloseLoadingScreen();
        SetLabel("ErrorMessage", Localized("loc_txt_login_error_badmailpass"));
        return false;
    }
    if (text.empty()) {
        Debug::LogError("The account answer is empty");
        OpenAnswerProblemAlert(AnswerFault::unreadable);
        return false;
    }
    auto account = JsonHelper::getSingleRecord<KyxAccount>(text, JsonHelper::Quote::Withheld);
    if (!account) {
        Debug::LogError("The account answer is not an account record");
        OpenAnswerProblemAlert(AnswerFault::unreadable);
        return false;
    }
    // No player can have such a name: nothing of the account is taken, no socket is opened.
    if (!IsPlayerName(account->username)) {
        Debug::LogError("The account answer's user name (" + std::to_string(account->username.size()) +
                        " bytes) is not a player's name");
        OpenAnswerProblemAlert(AnswerFault::unreadable);
        return false;
    }
    Debug::Log(BackendRequests::ForLog(text));
    // Comes before the session token is used, so a banned account starts no session here.
    if (account->banned) {
        ShowAlert(Localized("loc_tit_store_alerttitle"),
                  Localized("loc_txt_login_error_accountban") + ": " + account->banned_reason);
        return false;
    }
    PlayerData* hub = PlayerData::instance;
    NetworkManager* link = NetworkManager::instance;
    if (!hub) {
        Debug::LogError("Login: no player data");
        return false;
    }
    // Must precede the requests started further down, such as the syndicate load, which are to
    // carry the new token.
    BackendRequests::UseSessionToken(BackendRequests::SessionTokenOf(text));
    KyxPlayer& p = hub->localPlayer;
    p.ID = account->id;
    p.playerName = account->username;
    p.playerAvatar = account->selected_avatar;
    p.mmr = account->mmr;
    p.level = account->level;
    p.experience = account->experience;
    p.common_currency = account->common_currency;
    p.premium_currency = account->premium_currency;
    p.packages = account->packages;
    p.first_deck = SplitText(account->first_deck, ',');
    // Cleared here because the loop below only appends; decks of an earlier login would stay
    // otherwise.
    p.unlocked_decks.clear();
    p.tutorial_completed = account->tutorial_completed == 1;
    p.next_tutorial = account->next_tutorial;
    // 0 stands for no syndicate. Just the id is filled in at once, and a sequence of its own is
    // started with it.
    if (account->syndicate_id != 0) {
        SyndicateInfo syndicate;
        syndicate.syn_id = account->syndicate_id;
        p.currentSyndicate = syndicate;
        StartSequence(SocialLink::LoadOwnSyndicate(account->syndicate_id));
    }
    if (!account->unlocked_decks.empty())
        for (std::string& piece : SplitText(account->unlocked_decks, ','))
            p.unlocked_decks.push_back(std::move(piece));
    hub->hasCompletedBasicTutorial = account->basic_tutorial_completed == 1;
    hub->hasCompletedAdvancedTutorial = account->advanced_tutorial_completed == 1;
    // Records an earlier upload left behind go up for this player now.
    if (link && link->hooks.checkRecordsToSave) link->hooks.checkRecordsToSave();

    if (!guest) {
        AnalyticsLog::Record("UserLogin", {{"secondsSinceStart", Engine::CurrentRealtime()},
                                           {"signupMethod", std::string("register")}});
        hub->guestAccount = false;
        if (link) link->ConnectToServer();
        return true;
    }
    AnalyticsLog::SignUp(Engine::CurrentRealtime(), "guest");
    hub->guestAccount = true;
    // 1 means the guest has chosen a name before. Otherwise the connection waits: UsernameRequest
    // opens it after the name is accepted.
    if (account->defined_username == 1) {
        AnalyticsLog::Record("UserLogin", {{"secondsSinceStart", Engine::CurrentRealtime()},
                                           {"signupMethod", std::string("guest")}});
        if (link) link->ConnectToServer();
        return true;
    }
    Show(canvasLogin, false);
    Show(canvasLoading, false);
    Show(canvasUsername, true);
    AnswerNameStepInTestMode();
    return true;
}

// ---- Registration

void DataBaseManager::PreRegister() {
    KyxAlertManager::CreateAlert(Localized("loc_tit_termsofuse"), Localized("loc_txt_termsofuse"), [this] {
        if (instance == this) Register();
    });
}

void DataBaseManager::Register() {
    // Makes each alert opened from now on return to the registration form; a successful
    // registration and both logins reset it.
    OnRegister = true;
    SetLabel("ErrorMessage", "");
    std::string username = InputFieldText("Username");
    std::string mail = InputFieldText("Email");
    std::string password = InputFieldText("Password");
    std::string confirmation = InputFieldText("PasswordConfirm");
    // One dialog at a time, and the form keeps what was typed so only the fault needs mending.
    std::vector<std::string> faults;
    if (confirmation != password) faults.push_back(Localized("loc_lnk_createaccount_passerror1"));
    if (Utf8::Length(password) < kShortestPassword)
        faults.push_back(Localized("loc_lnk_createaccount_passerror2"));
    // Counted in characters, not bytes: "Zoë" has 4 bytes but 3 characters and is long enough.
    if (Utf8::Length(username) < 3) faults.push_back(Localized("loc_lnk_createaccount_nameerror1"));
    // "Machine" names the computer opponent on the wire; no player may take it.
    if (HasSpecialChars(username) || username == "Machine")
        faults.push_back(Localized("loc_lnk_createaccount_nameerror2"));
    if (!faults.empty()) {
        ShowAlertsInTurn(Localized(kErrorTitle), std::move(faults));
        return;
    }
    SetInputFieldText("Password", "");
    SetInputFieldText("PasswordConfirm", "");
    Show(canvasRegister, false);
    Show(canvasLoading, true);
    StartSequence(RegisterRequest(std::move(username), std::move(mail), std::move(password)));
}

Sequence DataBaseManager::RegisterRequest(std::string username, std::string mail, std::string password) {
    auto request =
        WebRequest::PostForm(BackendRequests::Url("register"),
                             {{"name", ""}, {"username", username}, {"mail", mail}, {"password", password}});
    co_await request->Send();
    const std::string title = Localized(kErrorTitle);
    const std::string& text = request->text();
    // An empty answer created nothing: it is a failure, of an answer that cannot be read.
    if (BackendRequests::Failed(*request, "Registration") || text.empty()) {
        // For an empty body with status 200, FaultOf gives unreadable, since the request itself
        // succeeded.
        OpenAnswerProblemAlert(BackendRequests::FaultOf(*request));
        co_return;
    }
    // Tested before the general "error" below, so that a taken mail address or name gets its own
    // text and not the server's.
    if (Contains(text, "Duplicate entry")) {
        if (Contains(text, "for key 'email'"))
            ShowAlert(title, Localized("loc_lnk_createaccount_emailerror"));
        else if (Contains(text, "for key 'username'"))
            ShowAlert(title, Localized("loc_lnk_createaccount_nameerror3"));
        else
            ShowAlert(title, Localized("loc_txt_serverconnection_error"));
        co_return;
    }
    // An answer with this word anywhere in it counts as a failure; only one with at least three
    // pieces at ":" supplies its own message.
    if (Contains(text, "error")) {
        std::string message = ErrorMessageOf(text);
        ShowAlert(title, message.empty() ? Localized("loc_txt_serverconnection_error") : message);
        co_return;
    }
    // Reset before the dialog, so that later alerts return to the login panel.
    OnRegister = false;
    // The welcome returns to the login panel with the new password typed in its masked field, so
    // the player logs in without typing it again; until then only this dialog holds it.
    KyxAlertManager::CreateAlert("", Localized("loc_lnk_createaccount_success"), [this, password] {
        if (instance != this) return;
        // The login panel is shown first; the password and the caret then go to its field.
        CloseLoadingScreen();
        SetInputFieldText("Password", password);
        // The caret waits in the password field, so Return logs in.
        if (InputField* field = FieldNamed("Password")) {
            if (EventSystem* events = EventSystem::current())
                events->SetSelectedGameObject(&field->gameObject());
            field->ActivateInputField();
        }
    });
    AnalyticsLog::SignUp(Engine::CurrentRealtime(), "register");
}

// ---- Recovery

void DataBaseManager::Recover() {
    SetLabel("ErrorMessage", "");
    std::string username = InputFieldText("Username");
    Show(canvasRecover, false);
    Show(canvasLoading, true);
    StartSequence(RecoverRequest(std::move(username)));
}

Sequence DataBaseManager::RecoverRequest(std::string username) {
    // The endpoint ends in "/" as Url adds none, and the name is percent-encoded: a name with "/"
    // in it stays one path segment.
    auto request = WebRequest::Get(BackendRequests::Url("forgotpasswordweb/", username));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Recovery") || request->text().empty()) {
        OpenAnswerProblemAlert(BackendRequests::FaultOf(*request));
        co_return;
    }
    // Only this exact sentence means an unknown user; any other answer that is not empty counts as
    // a mail sent.
    if (request->text() == "The user entered does not exist.")
        ShowAlert(Localized(kErrorTitle), Localized("loc_but_recoveraccount_usererror"));
    else
        ShowAlert("", Localized("loc_but_recoveraccount_email"));
}

// ---- A new guest's user name

void DataBaseManager::PreAcceptUsername() {
    std::string username = InputFieldText("Username");
    const std::string title = Localized(kErrorTitle);
    // Same rules as in Register, but only the first fault is shown. An empty name has no special
    // characters and so falls to the length test.
    if (HasSpecialChars(username) || username == "Machine") {
        ShowAlert(title, Localized("loc_lnk_createaccount_nameerror2"));
    } else if (Utf8::Length(username) > 2) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_termsofuse"), Localized("loc_txt_termsofuse"),
                                     [this] {
                                         if (instance == this) AcceptUsername();
                                     });
    } else {
        ShowAlert(title, Localized("loc_lnk_createaccount_nameerror1"));
    }
}

// Does nothing for a real player. It is called again after a refused name, so a test run picks
// another number and goes on.
bool DataBaseManager::AnswerNameStepInTestMode() {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !hub->automatedTestMode) return false;
    StartSequence(TestModeGuestName());
    return true;
}

Sequence DataBaseManager::TestModeGuestName() {
    co_await NextFrame();  // the name step is on screen
    // The name holds only letters and digits, so it passes PreAcceptUsername, and the dialog that
    // opens is then closed here in the player's place.
    const std::string name = "Tester" + std::to_string(testModeNames_.Range(100000, 1000000));
    Debug::Log("Test mode: guest name " + name);
    SetInputFieldText("Username", name);
    PreAcceptUsername();
    const std::string terms = Localized("loc_tit_termsofuse");
    for (KyxDefaultAlert* dialog : KyxAlertManager::Shown())
        if (dialog->TitleShown() == terms) dialog->Close(true);
}

void DataBaseManager::AcceptUsername() {
    std::string username = InputFieldText("Username");
    // canvasUsername is not hidden, so after a refusal it is enough to take the loading screen
    // away.
    Show(canvasLoading, true);
    StartSequence(UsernameRequest(std::move(username)));
}

Sequence DataBaseManager::UsernameRequest(std::string username) {
    ChooseSocketServer(false);
    auto request = WebRequest::PostForm(BackendRequests::Url("change_username_guest_account"),
                                        {{"username", username}, {"guest_id", DeviceId()}});
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Guest user name")) {
        OpenAnswerProblemAlert(BackendRequests::FaultOf(*request));
        co_return;
    }
    const std::string& text = request->text();
    if (text == kWrongCredentials) {
        CloseLoadingScreen();
        SetLabel("ErrorMessage", Localized("loc_txt_login_error_badmailpass"));
        co_return;
    }
    if (text.empty()) {
        OpenAnswerProblemAlert(AnswerFault::unreadable);
        co_return;
    }
    std::string refused;
    auto answer = ParseOutsideJson(text, refused);
    // A missing code, a number instead of text or an answer that is no JSON all give an empty
    // code, which matches none of the prefixes.
    std::string code = answer.is_object() && answer.contains("code") && answer["code"].is_string()
                           ? answer["code"].get<std::string>()
                           : std::string();
    // Only the start counts: "200" and "201" are both success, "0..." is a name in use and "1..."
    // another error.
    if (code.starts_with("20")) {
        // The answer of the login gave the old name, so the local player is changed by hand before
        // connecting.
        if (PlayerData* hub = PlayerData::instance) hub->localPlayer.playerName = username;
        Show(canvasUsername, false);
        Show(canvasLoading, true);
        AnalyticsLog::Record("UserLogin", {{"secondsSinceStart", Engine::CurrentRealtime()},
                                           {"signupMethod", std::string("guest")}});
        if (NetworkManager* link = NetworkManager::instance) link->ConnectToServer();
    } else if (code.starts_with("0")) {
        Debug::LogError("Username Already Exists");
        SetLabel("UsernameLbl", "Sorry, that name is already in use.\nPlease select another!", true);
        SetInputFieldText("Username", "");
        Show(canvasLoading, false);
        AnswerNameStepInTestMode();
    } else if (code.starts_with("1")) {
        Debug::LogError("Unexpected error");
        SetLabel("UsernameLbl", "Sorry, we encountered an unexpected error.\nPlease try again!", true);
        Show(canvasLoading, false);
        AnswerNameStepInTestMode();
    } else {
        Debug::LogError("The user-name answer has no known code");
    }
}

}  // namespace kyx
