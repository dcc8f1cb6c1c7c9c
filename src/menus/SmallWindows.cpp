/*
 * Runs four small components that do not depend on each other. The credits window fades with one
 * coroutine used in both directions, and the rules window destroys itself on an event from its
 * mover. The beta sign-up checks the typed address every frame and appends an accepted one to a
 * text file, whose folder is settled in Awake before anything is written. The last is a cached
 * lookup of a scene object.
 */
#include "src/menus/SmallWindows.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

// ---- CreditsWindow

void CreditsWindow::Start() {
    // The content stays hidden until the fade-in ends; Fade switches it on. The handle is kept so
    // that closing early can stop it.
    if (container) container->SetActive(false);
    if (closeBtn) closeBtn->SetActive(false);
    opening_ = StartSequence(Fade(true));
}

void CreditsWindow::CloseWindow() {
    // A second press during the fade-out would start another one, so only the first counts.
    if (closing_) return;
    closing_ = true;
    // Without this, a fade-in still running would go on writing the alpha and then show the
    // content again.
    opening_.Stop();
    if (container) container->SetActive(false);
    if (closeBtn) closeBtn->SetActive(false);
    StartSequence(Fade(false));
}

Sequence CreditsWindow::Fade(bool in) {
    auto show = [this](float alpha) {
        if (background) background->color = {0, 0, 0, alpha};
    };
    // Once a frame: the elapsed time is taken before the frame's own time is added.
    for (double elapsed = 0; elapsed < kFadeSeconds; elapsed += Time::deltaTime()) {
        // After 0.05 of the 0.2 seconds part is 0.25, so the alpha is 0.25 on the way in and 0.75
        // on the way out.
        const float part = static_cast<float>(elapsed / kFadeSeconds);
        show(in ? part : 1 - part);
        co_await NextFrame();
    }
    // The loop ends without drawing the last value, so the exact end alpha is set here.
    show(in ? 1.f : 0.f);
    if (!in) {
        GameObject::Destroy(&gameObject());
        co_return;
    }
    if (container) container->SetActive(true);
    if (closeBtn) closeBtn->SetActive(true);
}

// ---- GameRulesWindow

void GameRulesWindow::Listen() {
    // Start and OnEnable both come here, and the mover may be set between them. A listener_ of 0
    // or more means already subscribed, so the window is never added twice.
    if (!objectMovement || listener_ >= 0) return;
    listener_ = objectMovement->AddListener([this](int step) {
        if (step == 1) GameObject::Destroy(&gameObject());
    });
}

void GameRulesWindow::OnDisable() {
    // The listener captures this window, so it is taken off while the window is disabled; the
    // reset to -1 lets the next OnEnable subscribe again.
    if (objectMovement && listener_ >= 0) objectMovement->RemoveListener(listener_);
    listener_ = -1;
}

// ---- joinBetaButtom

bool joinBetaButtom::emailIsValid(std::string_view text) {
    // The length limit comes before the regex and so bounds its work.
    if (text.empty() || text.size() > kMaxAddress) return false;
    static const std::regex address(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    const std::string whole(text);
    // Valid when it holds an address and nothing but addresses.
    return std::regex_search(whole, address) && std::regex_replace(whole, address, "").empty();
}

// An empty folder gives an empty path and not a bare "mails.txt", so nothing lands in the working
// directory; WriteMail tests for that.
std::string joinBetaButtom::AddressFile() {
    return pathFile.empty() ? std::string() : (std::filesystem::path(pathFile) / "mails.txt").string();
}

namespace {
// A folder set by hand wins over the engine's; with neither, the result is empty and sign-ups are
// not kept.
std::string DataFolder() {
    if (!joinBetaButtom::dataFolder.empty()) return joinBetaButtom::dataFolder;
    Engine* engine = Engine::Current();
    return engine ? engine->persistentDataPath() : std::string();
}
}  // namespace

void joinBetaButtom::Awake() {
    if (button && !disableButton2) disableButton2 = button->gameObject().GetComponent<Image>();
    const std::string folder = DataFolder();
    // Without a data folder (a session kept in memory) nothing is written anywhere.
    pathFile =
        folder.empty() ? std::string() : (std::filesystem::path(folder) / "Kyxmarch" / "mails").string();
    if (pathFile.empty()) {
        Debug::LogWarning("No data folder: beta sign-ups are not kept");
        return;
    }
    // The calls that take this error code report failure through it instead of throwing, so a bad
    // folder ends in a log line.
    std::error_code error;
    if (std::filesystem::is_directory(pathFile, error)) {
        Debug::Log("Path already exists");
    } else if (std::filesystem::create_directories(pathFile, error)) {
        Debug::Log("Path created");
    } else {
        Debug::LogWarning("The sign-up folder could not be made: " + error.message());
    }
    Debug::Log(pathFile);
    if (!std::filesystem::exists(AddressFile(), error)) {
        Debug::Log("File Created: mails.txt");
        std::ofstream(AddressFile(), std::ios::app);
    }
}

void joinBetaButtom::Update() {
    // A missing input field counts as invalid, which keeps the button locked.
    const bool valid = email && emailIsValid(email->text());
    if (button) button->interactable = valid;
    if (disableButton) disableButton->SetActive(!valid);
    if (disableButton2) disableButton2->color = valid ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
}

void joinBetaButtom::ButtonPressed() {
    // Checked again here, since this method can be called without going through the button's
    // interactable state.
    if (!email || !emailIsValid(email->text())) return;
    if (!WriteMail(email->text())) {
        // The panel stays with the typed address, to be sent again.
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized("loc_txt_beta_writeerror"));
        return;
    }
    if (thisPanel) thisPanel->SetActive(false);
    if (correct) correct->SetActive(true);
}

bool joinBetaButtom::WriteMail(const std::string& address) {
    Debug::Log(DataFolder());
    if (AddressFile().empty()) {
        Debug::LogError("No data folder: the sign-up address was not written");
        return false;
    }
    std::ofstream file(AddressFile(), std::ios::app);
    file << address << '\n';
    // Closing flushes the buffer, so a failed write shows in the stream's state before the test
    // below.
    file.close();
    if (!file) {
        Debug::LogError("The sign-up address could not be written to " + AddressFile());
        return false;
    }
    return true;
}

// ---- DebugManager

DebugManager* DebugManager::Instance() {
    // While none is found the pointer stays null, so later calls search again.
    if (!instance)
        if (Engine* engine = Engine::Current()) instance = engine->FindObjectOfType<DebugManager>();
    return instance;
}

// Its scene may go: a later look finds the next scene's one instead of a freed one.
void DebugManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace kyx
