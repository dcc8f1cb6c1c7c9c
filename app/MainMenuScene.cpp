#include "app/MainMenuScene.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kMuted{0.75f, 0.77f, 0.82f, 1};

// Shows the waiting panel's texts.
class MatchmakingView : public Component {
  public:
    MatchmakingUI* ui = nullptr;
    Text* text = nullptr;
    Text* clock = nullptr;
    void Update() override {
        if (!ui) return;
        text->text = ui->matchReady ? ui->panelText : std::string("Looking for an opponent");
        clock->text = ui->clockText;
    }
};

// Shows the guest-upgrade dialog's error label.
class GuestUpgradeView : public Component {
  public:
    KyxRegisterGuestAlert* alert = nullptr;
    Text* error = nullptr;
    void Update() override {
        error->gameObject().SetActive(alert->errorShown);
        error->SetPlainText(alert->errorMessage);
    }
};

// The guest-upgrade dialog's pictures on the dialog's own object, so they close with it.
void BuildGuestUpgradeDialog(KyxRegisterGuestAlert* alert) {
    GameObject* root = &alert->gameObject();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 50;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<GraphicRaycaster>();
    UIFactory::CreateImage(root, "Backdrop", {0, 0, 0, 0.55f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* panel =
        UIFactory::CreateImage(root, "Panel", {0.14f, 0.15f, 0.21f, 0.98f}, {{0.5f, 0.5f}, {}, {480, 400}});
    GameObject* p = &panel->gameObject();
    auto at = [](float y, float h = 44) { return Placement{{0.5f, 1}, {0, -y}, {400, h}, {0.5f, 1}}; };
    UIFactory::CreateText(p, "Title", "Keep this account", 26, at(20, 36))->fontStyle = FontStyle::Bold;
    InputField* email =
        UIFactory::CreateInputField(p, "Email", "E-mail", at(70), InputField::ContentType::EmailAddress);
    InputField* pass1 =
        UIFactory::CreateInputField(p, "Password", "Password", at(124), InputField::ContentType::Password);
    InputField* pass2 = UIFactory::CreateInputField(p, "PasswordConfirm", "Repeat the password", at(178),
                                                    InputField::ContentType::Password);
    email->onValueChanged.AddListener([alert](const std::string& v) { alert->email = v; });
    pass1->onValueChanged.AddListener([alert](const std::string& v) { alert->password1 = v; });
    pass2->onValueChanged.AddListener([alert](const std::string& v) { alert->password2 = v; });
    auto* view = p->AddComponent<GuestUpgradeView>();
    view->alert = alert;
    view->error = UIFactory::CreateText(p, "ErrorMessage", "", 16, at(228, 24), {1, 0.4f, 0.4f, 1});
    Button* reg = UIFactory::CreateButton(p, "RegisterButton", "Register", at(262));
    reg->onClick.AddListener([alert, pass1, pass2] {
        alert->Register();
        pass1->SetTextWithoutNotify("");
        pass2->SetTextWithoutNotify("");
    });
    Button* close = UIFactory::CreateButton(p, "CloseButton", "Close", at(316), {0.28f, 0.3f, 0.36f, 1});
    close->onClick.AddListener([alert] { alert->Close(); });
}

void Play(const std::string& roomType) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !Matchmaking::instance) return;
    if (hub->localPlayer.cards.empty()) {
        Debug::LogWarning("No deck to play with");
        return;
    }
    hub->currentMatch.type = roomType == "ranked" ? TypeOfMatch::ranked
                             : roomType == "ai"   ? TypeOfMatch::AI
                                                  : TypeOfMatch::casual;
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, roomType);
}

}  // namespace

void BuildMainMenuScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.06f, 0.09f, 0.13f, 1};
    Canvas* canvas = UIFactory::CreateCanvas("MainMenuCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();
    PlayerData* hub = PlayerData::instance;
    if (hub && hub->selectedDeck.factionCardsID.empty() && !hub->KyxDecks.empty()) hub->selectDeck(0);

    Image* bar = UIFactory::CreateImage(root, "PlayerBar", {0.12f, 0.13f, 0.18f, 0.94f},
                                        {{0.5f, 1}, {0, 0}, {1280, 90}, {0.5f, 1}});
    // Across the whole width, whatever the window's shape, so the name starts on screen.
    if (auto* rect = bar->gameObject().GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 90};
    }
    Text* name = UIFactory::CreateText(&bar->gameObject(), "PlayerName", "", 30,
                                       {{0, 0.5f}, {40, 10}, {600, 40}, {0, 0.5f}}, Color::White(),
                                       TextAnchor::MiddleLeft);
    // The player's own name: shown as typed.
    name->SetPlainText(hub ? hub->localPlayer.playerName : std::string());
    std::string details = hub ? "Level " + std::to_string(hub->localPlayer.level) + "   Rating " +
                                    std::to_string(hub->localPlayer.mmr) + "   Credits " +
                                    std::to_string(hub->localPlayer.common_currency)
                              : std::string();
    UIFactory::CreateText(&bar->gameObject(), "PlayerDetails", details, 18,
                          {{0, 0.5f}, {40, -22}, {600, 28}, {0, 0.5f}}, kMuted, TextAnchor::MiddleLeft);

    Image* cardImage = UIFactory::CreateImage(root, "PlayCard", {0.12f, 0.13f, 0.18f, 0.94f},
                                              {{0.5f, 0.5f}, {0, -30}, {460, 420}});
    GameObject* card = &cardImage->gameObject();
    Text* title =
        UIFactory::CreateText(card, "Title", "Play", 40, {{0.5f, 1}, {0, -24}, {400, 50}, {0.5f, 1}});
    title->fontStyle = FontStyle::Bold;
    Text* deck =
        UIFactory::CreateText(card, "Deck", "", 18, {{0.5f, 1}, {0, -80}, {400, 28}, {0.5f, 1}}, kMuted);
    deck->SetPlainText(hub && !hub->selectedDeck.deckName.empty()
                           ? "Deck: " + hub->selectedDeck.deckName + " (" +
                                 std::to_string(hub->selectedDeck.factionCardsID.size()) + " cards)"
                           : std::string("No deck yet"));
    auto button = [&](const std::string& objectName, const std::string& label, float y,
                      const std::string& roomType) {
        Button* b =
            UIFactory::CreateButton(card, objectName, label, {{0.5f, 1}, {0, -y}, {360, 48}, {0.5f, 1}});
        b->onClick.AddListener([roomType] { Play(roomType); });
    };
    button("CasualButton", "Casual match", 130, "casual");
    button("RankedButton", "Ranked match", 190, "ranked");
    button("AIButton", "Against the computer", 250, "ai");

    if (hub && hub->guestAccount) {
        Button* upgrade =
            UIFactory::CreateButton(card, "GuestAccountButton", "Keep this account",
                                    {{0.5f, 1}, {0, -330}, {360, 40}, {0.5f, 1}}, {0.28f, 0.3f, 0.36f, 1});
        auto* check = upgrade->gameObject().AddComponent<CheckGuestAccountButton>();
        upgrade->onClick.AddListener([check] { BuildGuestUpgradeDialog(check->OnClick()); });
    }

    // The waiting panel: "Matchmaking UI" with the panel as its first child.
    auto* mmRoot = UIFactory::CreateRect(root, "Matchmaking UI", {{1, 0}, {-40, 40}, {360, 140}, {1, 0}});
    auto* ui = mmRoot->gameObject().AddComponent<MatchmakingUI>();
    Image* panel = UIFactory::CreateImage(&mmRoot->gameObject(), "WaitingPanel", {0.16f, 0.2f, 0.28f, 0.96f},
                                          {{0.5f, 0.5f}, {}, {360, 140}});
    auto* view = panel->gameObject().AddComponent<MatchmakingView>();
    view->ui = ui;
    view->text = UIFactory::CreateText(&panel->gameObject(), "WaitingText", "", 20,
                                       {{0.5f, 1}, {0, -14}, {330, 30}, {0.5f, 1}});
    view->clock = UIFactory::CreateText(&panel->gameObject(), "Clock", "", 18,
                                        {{0.5f, 1}, {0, -48}, {330, 26}, {0.5f, 1}}, kMuted);
    Button* leave =
        UIFactory::CreateButton(&panel->gameObject(), "LeaveQueueButton", "Leave the queue",
                                {{0.5f, 0}, {0, 14}, {300, 40}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1});
    leave->onClick.AddListener([] {
        if (Matchmaking::instance) Matchmaking::instance->CancelMatchMakingButton();
    });
    panel->gameObject().SetActive(false);
}

}  // namespace kyx
