#pragma once
// A new guest's client against the real stand-in server (new accounts start before the lessons):
// the login screen, the real main menu with its lesson screens, the link with its emits recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/resources/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/account/CatalogueLoader.h"
#include "src/account/DataBaseManager.h"
#include "src/lessons/LessonProgress.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/lessons/TutorialMenuScreen.h"
#include "src/lessons/TutorialWindow.h"
#include "src/lessons/LessonMap.h"
#include "src/lessons/TutorialData.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/RealClient.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {

using Json = nlohmann::ordered_json;

class LessonFlow : public test::RealClient {
  protected:
    void SetUp() override {
        longestWait = kFrameWait;
        DevServerOptions options;
        options.pastLessons = PastLessons();
        StartServer(options);
        if (HasFatalFailure()) return;
        if (ClientInSetUp()) BuildClient();
    }

    // The scenes, the texts and the app-wide objects, then the login screen.
    void BuildClient() {
        engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        engine.RegisterScene("EmptyScene", [](Scene&) {});
        engine.RegisterScene("OnlineMatch", [this](Scene&) {
            ++matchScenes;
            if (onMatchScene) onMatchScene();
        });
        engine.RegisterScene("Login", [this](Scene&) { screen = BuildTestLoginScreen(credentials); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        MakeFolder("lesson-flow");
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(Languages::english);
        engine.LoadScene("Login");
        StartClient();
    }

    // New accounts start before lesson 0 unless a flow needs them past the lessons.
    virtual bool PastLessons() const { return false; }
    // A flow of two processes builds each client after it has forked.
    virtual bool ClientInSetUp() const { return true; }

    // The app-wide objects, as at the start of a run; nothing saved, so the start logs in as a guest.
    void StartClient() {
        CreateHub();
        GameObject* lessonsObject = GameObject::Create("TutorialData");
        GameObject::DontDestroyOnLoad(lessonsObject);
        lessons = lessonsObject->AddComponent<TutorialData>();
        ASSERT_TRUE(lessons->LoadFromFile(PlayerData::dataFolder + "/" + CatalogueLoader::lessonsFile,
                                          hub->communityCards));
        Matchmaking::Install(*CreateLink());
    }

    // As if the app ended and started again with the same settings and credentials.
    void RestartClient() {
        if (link->manager) link->manager->Close();
        for (GameObject* o : {&hub->gameObject(), &link->gameObject(), &lessons->gameObject()})
            GameObject::Destroy(o);
        engine.RunFrames(1);
        net.SetSessionToken("");
        engine.LoadScene("Login");
        engine.RunFrames(1);
        emitted.clear();
        StartClient();
    }

    // A new guest's first start: the guest login, then the name it chooses.
    void ChooseGuestName(const std::string& name = "Gus") {
        ASSERT_TRUE(Until([&] { return screen && screen->canvasUsername->activeSelf(); }));
        screen->SetInputFieldText("Username", name);
        screen->AcceptUsername();
    }

    TutorialMenuScreen* LessonScreen() { return engine.FindObjectOfType<TutorialMenuScreen>(); }
    bool InMenu() { return engine.activeSceneName() == "MainMenuNew"; }

    // The room requests sent, each as its "cards" and "roomType".
    std::vector<std::pair<std::string, std::string>> RoomRequests() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& e : emitted)
            if (e.event == "player requestRoom")
                out.emplace_back(e.args[0].value("cards", ""), e.args[0].value("roomType", ""));
        return out;
    }

    KyxAlert* Dialog(const std::string& title) {
        for (KyxAlert* a : KyxAlertManager::Shown())
            if (a->TitleShown() == title) return a;
        return nullptr;
    }
    // The open card list of the deck confirmation with that title.
    CardListShow* DeckDialog(const std::string& title) {
        GameObject* root = GameObject::Find("ConfirmDeckAlert");
        auto* list = root ? root->GetComponent<CardListShow>() : nullptr;
        return list && list->open && list->titleText == title ? list : nullptr;
    }
    bool AcceptDeck(const std::string& title) {
        if (!Until([&] { return DeckDialog(title) != nullptr; })) return false;
        DeckDialog(title)->Accept();
        engine.RunFrames(1);
        return true;
    }
    // Confirms the dialog of that title once it is there.
    bool Confirm(const std::string& title) {
        if (!Until([&] { return Dialog(title) != nullptr; })) return false;
        Dialog(title)->Confirm();
        engine.RunFrames(1);
        return true;
    }

    // The account's record as the server answers a login now.
    Json ServerRecord() {
        auto r = WebRequest::PostForm(server->apiBase() + "login_guest",
                                      {{"id_guest", credentials->Load("Guest_ID").value_or("")}});
        r->Send();
        if (!Until([&] { return r->isDone(); }) || !r->succeeded()) return Json();
        Json j = Json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : Json();
    }

    DataBaseManager* screen = nullptr;
    TutorialData* lessons = nullptr;
    int matchScenes = 0;
    std::function<void()> onMatchScene;  // what a test builds in the match scene
};

// The ids as a room request carries them (empty deck slots left out).
inline std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids)
        if (!id.empty()) out += (out.empty() ? "" : "/") + id;
    return out;
}

}  // namespace kyx::test
