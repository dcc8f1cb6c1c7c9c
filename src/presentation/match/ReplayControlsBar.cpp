/*
 * Puts a replay's control strip on screen and loops back what the match sends while the replay
 * plays. Create builds the widgets, and their clicks look the driver up through Driver() at that
 * moment, so the bar can stand before a driver exists. Update notices a new driver and has Attach
 * give it the marker, the messages and the way back. From Create to OnDestroy the hub's
 * actionSender fills outbox, which FixedUpdate empties into MoveDispatcher.
 */
#include "src/presentation/match/ReplayControlsBar.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/actions/MoveDispatcher.h"
#include "src/community/MessageManager.h"
#include "src/match/GameManager.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/ReplayDriver.h"
#include "src/services/localization/LocalizationManager.h"

using namespace kyx;

namespace {

constexpr float kButtonWidth = 44;
constexpr float kRoundStep = 40;
constexpr float kRoundsLeft = -150;

Button* BarButton(GameObject* parent, const std::string& name, const std::string& label, float x,
                  float width = kButtonWidth) {
    return UIFactory::CreateButton(parent, name, label, {{0.5f, 0}, {x, 28}, {width, 36}, {0.5f, 0.5f}},
                                   {0.2f, 0.22f, 0.28f, 0.92f});
}

void SetLabel(Button* button, const std::string& text) {
    if (Text* label = button ? button->gameObject().GetComponentInChildren<Text>() : nullptr)
        label->text = text;
}

// Gives a round's x before the shift of 40 that the button and the marker both add: round 1 comes
// to -150 + 40 = -110, round 8 to 130 + 40 = 170. Without the shift round 1 would lie over the
// faster button, which spans -176 to -132.
float RoundX(int round) {
    return kRoundsLeft + kRoundStep * static_cast<float>(round - 1);
}

}  // namespace

ReplayControlsBar* ReplayControlsBar::Create(MatchRecorderManager& recorder,
                                             std::function<void(int)> restartAtRound,
                                             std::function<void()> returnToMenu) {
    Canvas* canvas = UIFactory::CreateCanvas("ReplayControls", {1280, 720}, 30);
    auto* bar = canvas->gameObject().AddComponent<ReplayControlsBar>();
    instance = bar;
    bar->recorder_ = &recorder;
    bar->restartAtRound_ = std::move(restartAtRound);
    bar->returnToMenu_ = std::move(returnToMenu);
    GameObject* root = &canvas->gameObject();
    UIFactory::CreateImage(root, "ReplayBarBack", {0.06f, 0.07f, 0.1f, 0.8f},
                           {{0.5f, 0}, {0, 28}, {760, 48}, {0.5f, 0.5f}});
    bar->menuButton = BarButton(root, "ReplayMenu", Localized("loc_but_match_backtomenu"), -325, 90);
    bar->slowerButton = BarButton(root, "ReplaySlower", "-", -250);
    bar->pauseButton = BarButton(root, "ReplayPause", "||", -202);
    bar->fasterButton = BarButton(root, "ReplayFaster", "+", -154);
    for (int round = 1; round <= kRounds; ++round) {
        Button* b = BarButton(root, "ReplayRound" + std::to_string(round), std::to_string(round),
                              RoundX(round) + 40, 36);
        // Captures the round by value, as the loop variable is gone by the time of a click.
        b->onClick.AddListener([bar, round] {
            if (ReplayDriver* driver = bar->Driver()) driver->PlayRound(round);
        });
        bar->roundButtons[static_cast<size_t>(round - 1)] = b;
    }
    bar->speedLabel =
        UIFactory::CreateText(root, "ReplaySpeedLabel", "", 16,
                              {{0.5f, 0}, {300, 28}, {150, 36}, {0.5f, 0.5f}}, UIFactory::kMutedText);
    // One line: a longer speed text shrinks instead of wrapping.
    bar->speedLabel->enableWordWrapping = false;
    bar->speedLabel->enableAutoSizing = true;
    bar->speedLabel->fontSizeMin = 10;
    bar->speedLabel->fontSizeMax = 16;
    bar->roundMarker = &UIFactory::CreateImage(root, "ReplayRoundMarker", {1, 0.85f, 0.35f, 1},
                                               {{0.5f, 0}, {0, 56}, {30, 6}, {0.5f, 0.5f}})
                            ->gameObject();
    bar->roundMarker->SetActive(false);
    bar->pauseButton->onClick.AddListener([bar] {
        if (ReplayDriver* driver = bar->Driver()) driver->TogglePause();
    });
    bar->slowerButton->onClick.AddListener([bar] {
        if (ReplayDriver* driver = bar->Driver()) driver->DecreaseVelocity();
    });
    bar->fasterButton->onClick.AddListener([bar] {
        if (ReplayDriver* driver = bar->Driver()) driver->IncreaseVelocity();
    });
    bar->menuButton->onClick.AddListener([bar] {
        if (bar->returnToMenu_) bar->returnToMenu_();
    });
    // No socket in a replay: what the match sends comes back through the dispatcher.
    if (PlayerData* hub = PlayerData::instance) {
        // Kept for OnDestroy to put back: the replacement captures this bar and must not stay in
        // the hub after it.
        bar->savedSender_ = hub->actionSender;
        hub->actionSender = [bar](const std::string& wire) { bar->outbox.push_back(wire); };
    }
    return bar;
}

ReplayDriver* ReplayControlsBar::Driver() const {
    return recorder_ ? recorder_->replay() : nullptr;
}

void ReplayControlsBar::Attach(ReplayDriver& driver) {
    attached_ = &driver;
    driver.screen.showRoundMarker = [this](int round) { ShowMarker(round); };
    driver.screen.hideRoundMarker = [this] { roundMarker->SetActive(false); };
    driver.screen.returnToMainMenu = returnToMenu_;
    // A stopped replay's controls go; the bar itself stays to carry what the match still sends.
    driver.screen.hideControls = [this] {
        for (const auto& child : gameObject().children()) child->SetActive(false);
    };
    driver.screen.showMessage = [](const std::string& text, bool local) {
        MessageManager* bubbles = MessageManager::instance;
        if (!bubbles) return;
        if (local)
            bubbles->SendLocalMessage(text, false);
        else
            bubbles->SendOpponentMessage(text);
    };
    // Copied, not moved, so the bar still holds it for a later driver.
    driver.restartAtRound = restartAtRound_;
    LimitRounds(driver.maxRound());
}

// A round outside 1 to kRounds leaves the marker as it was. Round 3 puts it at x -150 + 80 + 40 =
// -30; at height 56 its lower edge, 53, clears the strip's back, which ends at 52.
void ReplayControlsBar::ShowMarker(int round) {
    if (round < 1 || round > kRounds) return;
    RectTransform::Of(roundMarker)->anchoredPosition = {RoundX(round) + 40, 56};
    roundMarker->SetActive(true);
}

// With maxRound 5 the buttons of rounds 6, 7 and 8 go; with 8 or more none do. They are not built
// again for a later driver.
void ReplayControlsBar::LimitRounds(int maxRound) {
    for (int round = maxRound + 1; round <= kRounds; ++round)
        if (Button*& b = roundButtons[static_cast<size_t>(round - 1)]) {
            // b refers to the slot in roundButtons, so clearing it makes a second pass skip the
            // button instead of destroying it twice.
            GameObject::Destroy(&b->gameObject());
            b = nullptr;
        }
}

void ReplayControlsBar::FixedUpdate() {
    std::vector<std::string> sent;
    // Swapped out before dispatching: an action that sends again appends to the emptied outbox,
    // not to the list being walked, and its string waits for the next tick.
    sent.swap(outbox);
    for (const std::string& wire : sent) MoveDispatcher::handleActions(wire);
}

// Does nothing until there is a driver. With a round limit of 3, pause and the speed buttons go at
// round 5, since 4 is not above 3 + 1.
void ReplayControlsBar::Update() {
    ReplayDriver* driver = Driver();
    if (!driver) return;
    if (driver != attached_) Attach(*driver);
    SetLabel(pauseButton, driver->state() == RecorderState::stop ? ">" : "||");
    const std::string& label = driver->speed().label();
    speedLabel->text = label.empty() ? Localized("loc_txt_recordmatch_currentspeed") : label;
    // The match's end hides the controls but the way back.
    if (GameManager* gm = GameManager::instance; gm && gm->round > gm->RoundLimit() + 1)
        for (Button* b : {pauseButton, slowerButton, fasterButton}) b->gameObject().SetActive(false);
}

// Clears instance just when it still points here, as a later Create may have set it to another
// bar.
void ReplayControlsBar::OnDestroy() {
    if (PlayerData* hub = PlayerData::instance) hub->actionSender = savedSender_;
    if (instance == this) instance = nullptr;
}
