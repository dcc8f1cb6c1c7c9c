#pragma once
// The login screen's controller: normal login, guest login tied to the device, registration,
// password recovery and a new guest's choice of user name. Each flow is one REST request whose
// answer decides what the screen shows; a successful login hands over to the server link.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "src/account/LoginScreenController.h"

namespace kyx {

class CredentialStore;
class InputField;
class Text;
class KyxDefaultAlert;
using KyxAlert = KyxDefaultAlert;
struct KyxAccount;
enum class AnswerFault;

class DataBaseManager : public LoginScreenController {
  public:
    static inline DataBaseManager* instance = nullptr;
    // The longest user name the server hands out (its generated guest names included): the user
    // name field takes at least this many characters.
    static constexpr int kLongestUserName = 32;
    // One password rule for registration and for keeping a guest account (the stand-in server's too).
    static constexpr size_t kShortestPassword = 6;

    // Panels of the screen (scene objects); any may be missing.
    GameObject* canvasNewOrReturning = nullptr;
    GameObject* canvasLogin = nullptr;
    GameObject* canvasRegister = nullptr;
    GameObject* canvasRecover = nullptr;
    GameObject* canvasLoading = nullptr;
    GameObject* canvasUsername = nullptr;
    bool OnRegister = false;

    // The device identifier of the guest login; by default the install's secret in the credential
    // store (GuestCredential).
    std::string deviceIdentifier;
    // Holds the saved password; the owner-only store of the config folder by default.
    std::shared_ptr<CredentialStore> credentials;

    void Awake() override;
    // The saved user name stands in its field whenever the screen opens (after a lost connection
    // or a log-out too), so a returning player only types the password.
    void Start() override;
    void OnDestroy() override;

    // ---- Fields and labels, found by name ("Username", "Password", "PasswordConfirm", "Email";
    // "ErrorMessage", "UsernameLbl"). Without the scene's widgets the values live here.
    void BindInputField(const std::string& name, InputField* field) { boundFields_[name] = field; }
    void BindLabel(const std::string& name, Text* label) { boundLabels_[name] = label; }
    void SetInputFieldText(std::string_view field, std::string_view text) override;
    std::string InputFieldText(std::string_view field) const;
    std::string LabelText(std::string_view label) const;

    // ---- Buttons
    void Login() override;
    void KeepTryingUntilAnswered() override { keepTryingNext_ = true; }
    // A login the server did not answer waits to be tried again.
    bool WaitingToTryAgain() const { return retryWait_.Running(); }
    // The waits between the tries: from the first, doubled each time, up to the longest.
    static constexpr double kFirstRetryWait = 2;
    static constexpr double kLongestRetryWait = 30;
    // Return in a field does what the shown panel's main button does: log in, register, send the
    // recovery, accept the guest's name.
    void SubmitShownPanel();
    void GuestLogin() override;
    void PreRegister();
    void Register();
    void Recover();
    void PreAcceptUsername();
    void AcceptUsername();
    void OpenRegister();
    void OpenPanel(GameObject* panel);
    void CloseLoadingScreen();
    void ReturnToRegister();
    KyxAlert* ShowAlert(std::string_view title, std::string_view text);
    // The dialog that says what went wrong with an answer (late, refused, unreadable, none).
    void OpenAnswerProblemAlert(AnswerFault fault);
    void OpenDifferentVersionAlert();

    // True when a character is neither a letter nor a decimal digit (Unicode classification).
    static bool HasSpecialChars(std::string_view text);
    // Whether a name from the backend can be a player's: 1 to 32 characters, without "/" or
    // control characters (what registration and the wire allow; a longer one could not even go
    // out in the socket's "play").
    static bool IsPlayerName(std::string_view name);
    // The device identifier, made on first use.
    std::string DeviceId();
    // Where earlier versions kept the identifier in the clear; moved into the store on first use.
    static std::string LegacyDeviceIdFile();

  private:
    // Each text in its own dialog, the next once the last is confirmed.
    void ShowAlertsInTurn(const std::string& title, std::vector<std::string> texts);
    void SetLabel(std::string_view label, const std::string& text, bool red = false);
    void Show(GameObject* panel, bool on);
    void ChooseSocketServer(bool testServer);
    CredentialStore& Credentials();
    // The account answer of the normal (guest false) and the guest login; true when logged in.
    bool OnAccountAnswer(const std::string& text, bool guest);
    Sequence LoginRequest(std::string username, std::string password, bool keepTrying);
    Sequence GuestLoginRequest(bool keepTrying);
    // A login that got no answer: true when it is to be tried again later, which is then set up.
    bool TryAgainLater(AnswerFault fault, bool keepTrying, bool guest, const std::string& username,
                       const std::string& password);
    // The login panel counts down the wait, then the same login goes out again.
    Sequence RetryAfterWait(double seconds, bool guest, std::string username, std::string password);
    // The player took the screen over: a waiting retry is dropped.
    void StopTrying();
    Sequence RegisterRequest(std::string username, std::string mail, std::string password);
    Sequence RecoverRequest(std::string username);
    Sequence UsernameRequest(std::string username);
    // The automated test mode answers the name step as a player would: a name typed and accepted,
    // the terms confirmed; a refused name is replaced by another.
    bool AnswerNameStepInTestMode();
    Sequence TestModeGuestName();

    InputField* FieldNamed(std::string_view name) const;
    Text* LabelNamed(std::string_view name) const;

    bool keepTryingNext_ = false;
    double nextRetryWait_ = kFirstRetryWait;
    SequenceHandle retryWait_;
    std::map<std::string, std::string, std::less<>> values_;
    RandomSource testModeNames_{RandomSource::SeedFromClock()};
    std::map<std::string, InputField*, std::less<>> boundFields_;
    std::map<std::string, Text*, std::less<>> boundLabels_;
};

}  // namespace kyx
