/*
 * Gives development builds shortcuts on the login screen: a panel that points the client at other
 * servers, and key combinations that log in with stored accounts. AddLoginDebugTools is the entry
 * point; it places a transparent button whose presses lead to the panel, and a component that
 * watches the keyboard each frame. The panel's fields write to the shared NetworkManager, while
 * the keyboard path types into the login controller's own fields and calls its normal login.
 * PlayerData::developmentBuild is tested again at the point of use, so setting up the tools is not
 * the only gate.
 */
#include "src/account/DebugTools.h"

#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/net/Url.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/LoginScreenController.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"

namespace kyx {

namespace {

// True means the caller must stop; the log entry names the tool that was asked for.
bool Refused(const char* tool) {
    if (PlayerData::developmentBuild) return false;
    Debug::LogWarning(std::string(tool) + " is not part of this build");
    return true;
}

// The port or path is cut off first, so "localhost:3000/x" is compared as "localhost". The
// bracketed IPv6 form is matched by its prefix, because cutting "[::1]:3000" at its first colon
// would leave only "[".
bool LoopbackHost(std::string_view hostAndPort) {
    std::string host(hostAndPort.substr(0, hostAndPort.find_first_of(":/")));
    if (hostAndPort.starts_with("[::1]")) return true;
    return host == "127.0.0.1" || host == "localhost";
}

// Slashes are not accepted, so a typed scheme or path fails here; SetServerIP adds both itself.
// Empty text needs its own test, since the loop would let it through.
bool PlainHostText(const std::string& text) {
    if (text.empty() || text.size() > 253) return false;
    // unsigned char matters: std::isalnum is undefined for the negative values a plain char can
    // hold with non-ASCII text.
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    return true;
}

}  // namespace

void DebugModeEnabler::PressButton() {
    if (Refused("The debug switch")) return;
    // The first four presses only count. From the fifth on, each press asks PlayerData for a panel
    // object, and a null answer builds nothing.
    if (++timePressed < 5 || !PlayerData::instance) return;
    if (GameObject* panel = PlayerData::instance->EnableDebugMode()) AlertDebugMode::Create(panel);
}

void DebugObject::Start() {
    PlayerData* hub = PlayerData::instance;
    // Without a PlayerData instance the object hides too, as it does outside debug mode or for
    // other accounts.
    const bool shown =
        hub && hub->DebugMode() && PlayerData::IsTestObjectAccount(hub->localPlayer.playerName);
    if (!shown) gameObject().SetActive(false);
}

AlertDebugMode* AlertDebugMode::Create(GameObject* object) {
    auto* panel = object->AddComponent<AlertDebugMode>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = 80;
    object->AddComponent<GraphicRaycaster>();
    Image* back =
        UIFactory::CreateImage(object, "Panel", {0.1f, 0.1f, 0.14f, 0.96f}, {{0.5f, 0.5f}, {}, {460, 220}});
    GameObject* p = &back->gameObject();
    // Rows are 40 high and measured down from the panel's top edge, so the last one, at 164, ends
    // at 204 within the height of 220.
    auto at = [](float y) { return UIFactory::Placement{{0.5f, 1}, {0, -y}, {400, 40}, {0.5f, 1}}; };
    UIFactory::CreateText(p, "Title", "Debug", 22, at(12));
    panel->serverIP = UIFactory::CreateInputField(p, "ServerIP", "Socket server: host:port", at(60));
    panel->databaseURL = UIFactory::CreateInputField(p, "DatabaseURL", "REST base URL: https://...", at(110));
    panel->serverIP->onEndEdit.AddListener([panel](const std::string& text) { panel->SetServerIP(text); });
    panel->databaseURL->onEndEdit.AddListener(
        [panel](const std::string& text) { panel->SetDatabaseURL(text); });
    Button* close = UIFactory::CreateButton(p, "CloseButton", "Close", at(164), {0.28f, 0.3f, 0.36f, 1});
    // Destroys the whole object handed to Create, canvas and fields included, not just the visible
    // box.
    close->onClick.AddListener([object] { GameObject::Destroy(object); });
    return panel;
}

bool AlertDebugMode::SetServerIP(const std::string& text) {
    if (Refused("The server panel")) return false;
    NetworkManager* link = NetworkManager::instance;
    if (!link || !PlainHostText(text)) {
        Debug::LogWarning("The server address must be a host name or address with an optional port");
        return false;
    }
    // Only loopback may go without TLS.
    const std::string address = (LoopbackHost(text) ? "http://" : "https://") + text + "/socket.io/";
    Debug::Log("NewIP: " + address);
    // The old connection is closed before the address changes, and BuildConnection comes last
    // because it has to find the new serverIP in place.
    if (link->manager) link->manager->Close();
    link->serverIP = address;
    link->BuildConnection();
    return true;
}

bool AlertDebugMode::SetDatabaseURL(const std::string& text) {
    if (Refused("The server panel")) return false;
    NetworkManager* link = NetworkManager::instance;
    const bool secure = text.starts_with("https://");
    const bool loopback = text.starts_with("http://") && LoopbackHost(std::string_view(text).substr(7));
    if (!link || !(secure || loopback)) {
        Debug::LogWarning("The REST address must use https:// (plain http only to this machine)");
        return false;
    }
    // Only the stored address changes; unlike the socket address, nothing is reconnected here.
    link->databaseURL = text;
    return true;
}

std::string DebugAccountsFile() {
    return DefaultConfigPath() + "/debug-accounts.json";
}

// Any failure leaves slots empty instead of raising an error. A missing file is silent, as having
// no accounts is normal.
std::array<std::optional<DebugAccount>, 3> LoadDebugAccounts(const std::string& file) {
    std::array<std::optional<DebugAccount>, 3> accounts;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return accounts;
    using std::filesystem::perms;
    // One permission bit for group or others is enough to reject the file: 0640 leaves 040 after
    // the mask, 0600 leaves nothing.
    if ((status.permissions() & (perms::group_all | perms::others_all)) != perms::none) {
        Debug::LogWarning("The fast-login accounts are readable by others; not used (make the file 0600)");
        return accounts;
    }
    std::string text;
    if (!ReadFile(file, text)) return accounts;
    std::string why;
    const nlohmann::json parsed = ParseOutsideJson(text, why);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Debug::LogWarning("The fast-login accounts file is not a JSON object; not used");
        return accounts;
    }
    // The order here fixes the slots: "J" fills 0, "1" fills 1, "2" fills 2.
    // NetworkDebugger::Update lists its keys in the same order, so change both together.
    const char* keys[] = {"J", "1", "2"};
    for (size_t i = 0; i < 3; ++i) {
        const auto it = parsed.find(keys[i]);
        if (it == parsed.end() || !it->is_object()) continue;
        const auto name = it->find("username"), password = it->find("password");
        // Both values must be strings; an incomplete entry leaves its own slot empty while the
        // others still load.
        if (name != it->end() && name->is_string() && password != it->end() && password->is_string())
            accounts[i] = DebugAccount{name->get<std::string>(), password->get<std::string>()};
    }
    return accounts;
}

void NetworkDebugger::Update() {
    if (!PlayerData::developmentBuild || !canDoFastLogin || !dbManager) return;
    Engine* engine = Engine::Current();
    if (!engine || engine->activeSceneName() != "Login" || !Input::GetKey(Keys::LeftShift)) return;
    const int keys[] = {Keys::J, Keys::Alpha1, Keys::Alpha2};
    for (size_t i = 0; i < 3; ++i) {
        // GetKeyDown picks out the frame of the press, whereas Shift only has to be held.
        if (!Input::GetKeyDown(keys[i])) continue;
        if (!accounts[i]) return;  // no account for that key
        dbManager->SetInputFieldText("Username", accounts[i]->username);
        dbManager->SetInputFieldText("Password", accounts[i]->password);
        // Cleared before the login starts, so further key presses on this component do nothing.
        // Login takes no arguments, which is why both fields are filled first.
        canDoFastLogin = false;
        dbManager->Login();
        return;
    }
}

void AddLoginDebugTools(GameObject* canvasRoot, LoginScreenController* screen) {
    if (!PlayerData::developmentBuild) return;
    Button* corner = UIFactory::CreateButton(canvasRoot, "DebugModeEnabler", "",
                                             {{0, 0}, {0, 0}, {60, 60}, {0, 0}}, {0, 0, 0, 0});
    auto* enabler = corner->gameObject().AddComponent<DebugModeEnabler>();
    corner->onClick.AddListener([enabler] { enabler->PressButton(); });
    // The debugger lives on an object of its own, outside canvasRoot, and keeps a plain pointer to
    // the screen.
    auto* debugger = GameObject::Create("NetworkDebugger")->AddComponent<NetworkDebugger>();
    debugger->dbManager = screen;
    // The accounts are read once, here; later edits to the file have no effect on this debugger.
    debugger->accounts = LoadDebugAccounts(DebugAccountsFile());
}

}  // namespace kyx
