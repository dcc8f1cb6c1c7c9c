#pragma once
// A whole client whose main menu is the program's own (the test builds the menu's sources in).
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "src/menus/mainmenu/MainMenuScene.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/SocialClient.h"

namespace kyx::test {

struct MenuClient : Client {
    MenuClient(const DevServer& server, const std::filesystem::path& folder) : Client(server, folder) {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(Languages::english);
    }
    // The account's credits, DNA and packs set by the server's test hook.
    bool Seed(const DevServer& server, const std::string& name, const std::string& json) {
        auto r =
            WebRequest::PostRaw(server.apiBase() + "test/seed/currency/" + name, json, "application/json");
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded();
    }
    std::string Get(const std::string& path) {
        auto r = WebRequest::Get(link->databaseURL + path);
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded() ? r->text() : "error " + r->error();
    }
    // The server's view of the account: its record at a fresh login.
    nlohmann::json Account(const std::string& name) {
        auto r =
            WebRequest::PostForm(link->databaseURL + "login", {{"username", name}, {"password", "pw1234"}});
        r->Send();
        if (!Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json{};
    }
    // The faction cards the server counts as the account's.
    std::set<std::string> ServerOwned(const std::string& name) {
        std::set<std::string> owned;
        auto rows = nlohmann::json::parse(Get("unlocked_cards/" + name), nullptr, false);
        if (!rows.is_array()) return owned;
        for (const auto& row : rows)
            for (const char* field : {"legendaries", "epics", "neutrals", "actions"})
                for (const std::string& id : SplitList(row.value(field, ""), ',')) owned.insert(id);
        return owned;
    }
};

}  // namespace kyx::test
