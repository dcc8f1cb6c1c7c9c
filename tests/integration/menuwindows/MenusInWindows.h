#pragma once
// The fixture of the menu tests: a fresh stand-in server per test, seeding through its test hooks,
// and the shown counters and dialogs as a player reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/integration/menuwindows/MenuWindow.h"

namespace kyx::test {

class MenusInWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("menus-in-windows-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    bool Seed(MenuWindow& c, const std::string& path, const std::string& json) {
        auto r = WebRequest::PostRaw(server.apiBase() + path, json, "application/json");
        r->Send();
        return c.Until([&] { return r->isDone(); }) && r->succeeded();
    }
    // A new account on the server (password "pw1234"): its session token, empty when refused.
    std::string NewPlayer(MenuWindow& c, const std::string& name) {
        auto r =
            WebRequest::PostForm(server.apiBase() + "register",
                                 {{"name", ""}, {"username", name}, {"mail", ""}, {"password", "pw1234"}});
        r->Send();
        if (!c.Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        if (j.is_array() && !j.empty()) j = j[0];
        return j.is_object() ? j.value("token", "") : "";
    }
    // The server's record of the account, as a fresh login reads it.
    nlohmann::json Account(MenuWindow& c, const std::string& name) {
        auto r =
            WebRequest::PostForm(server.apiBase() + "login", {{"username", name}, {"password", "pw1234"}});
        r->Send();
        if (!c.Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json{};
    }
    DevServer server;
    std::filesystem::path folder;
};

inline std::string Shown(const char* counter) {
    GameObject* o = GameObject::Find(counter);
    return o ? o->GetComponent<Text>()->text : "no " + std::string(counter);
}

// A language picked from Settings' list with the mouse (item as the list names it, "Item 1: Español"),
// waited for until key reads text; Settings stay open.
inline bool PickLanguageInSettings(MenuWindow& c, const std::string& item, const char* key,
                                   const std::string& text) {
    SettingsPanel* settings = SettingsPanel::instance;
    return c.ClickWhenReachable(GameObject::Find("SettingsButton")) &&
           c.Until([&] { return settings->isOpen; }) &&
           c.ClickWhenReachable(&settings->controls.language->gameObject()) &&
           c.ClickWhenReachable(GameObject::Find(item)) && c.Until([&] { return Localized(key) == text; });
}

// The shown dialog's confirming button: the one its keys keep the focus on.
inline GameObject* ConfirmButtonOf(KyxDefaultAlert* dialog) {
    auto* keys = dialog->gameObject().GetComponent<DialogKeys>();
    return keys && keys->firstButton ? &keys->firstButton->gameObject() : nullptr;
}

// The dialog of that title, open, not closing and laid out (a click lands where it is drawn).
inline KyxDefaultAlert* OpenDialog(const std::string& title) {
    for (KyxDefaultAlert* d : KyxAlertManager::Shown()) {
        if (d->TitleShown() != title || d->closing() || !d->alert || d->alert->step() != 1) continue;
        GameObject* button = ConfirmButtonOf(d);
        if (button && RectTransform::Of(button)->CanvasRect().width > 0) return d;
    }
    return nullptr;
}

}  // namespace kyx::test
