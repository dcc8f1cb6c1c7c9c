/*
 * Builds and runs a match's side window that shows one of three card piles behind tabs. Create
 * lays it out and wires its buttons. From then on two values drive it: winMode, whether it is
 * closed, minimised or showing, and mode, the pile shown. The open, close and tab methods set them
 * and raise events, Update slides the window to the position for winMode, and FixedUpdate
 * refreshes list, buttons, title and counters from both. While the game's current action is a
 * choice from the afterlife, the close button's path minimises the window instead of closing it.
 */
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/SelectionActions.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/presentation/viewers/AfterlifeViewer.h"
#include "src/presentation/viewers/DiscardViewer.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/services/EscapeCloses.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
using kyx::GameObject;
using kyx::Vector2;
namespace ui = kyx::UIFactory;

namespace {

// kTabTop is negative because it is measured downwards from the window's top edge.
constexpr float kWidth = 360, kHeight = 540, kTabTop = -40, kTabHeight = 40;
constexpr Color kBack{0.08f, 0.09f, 0.13f, 0.96f};
constexpr Color kBorder{1, 0.8f, 0.3f, 0.9f};
constexpr Color kShownTab{1, 1, 1, 1}, kPointedTab{0.75f, 0.75f, 0.75f, 1}, kOtherTab{0.45f, 0.45f, 0.45f, 1};
// The order is tied to Mode's values: StringToMode casts an index of this array to Mode, and
// FixedUpdate picks the title from kTabKeys by mode. Reorder them only together.
const char* const kTabNames[] = {"afterlife", "discard1", "discard2"};
const char* const kTabKeys[] = {"loc_txt_match_afterlife", "loc_txt_match_discardown",
                                "loc_txt_match_discardopp"};

AfterlifeDiscardViewer::Mode TabOf(const std::string& tab) {
    using Mode = AfterlifeDiscardViewer::Mode;
    // The match is exact and case-sensitive, and any other text quietly means the afterlife.
    return tab == "discard1" ? Mode::Discard1 : tab == "discard2" ? Mode::Discard2 : Mode::Afterlife;
}

void Count(kyx::Text* text, size_t count) {
    // This runs on every fixed tick, so the text is touched only when the number has changed.
    const std::string shown = std::to_string(count);
    if (text && text->text != shown) text->SetPlainText(shown);
}

void Visible(kyx::Image* image, bool visible) {
    if (image && image->gameObject().activeSelf() != visible) image->gameObject().SetActive(visible);
}

}  // namespace

AfterlifeDiscardViewer* AfterlifeDiscardViewer::Create(kyx::Canvas& canvas) {
    GameObject* parent = &canvas.gameObject();
    // Update indexes these by winMode, so they follow WindowMode's order. At -360 the window is
    // just off the left edge, with its 32-wide arrow still in view; the first position lies 60
    // further out, so the arrow is hidden too.
    const std::array<Vector2, 3> positions{Vector2{-kWidth - 60, 0}, Vector2{-kWidth, 0}, Vector2{12, 0}};
    kyx::RectTransform* rect = ui::CreateRect(parent, "AfterlifeDiscardViewer",
                                              {{0, 0.5f}, positions[0], {kWidth, kHeight}, {0, 0.5f}});
    GameObject* root = &rect->gameObject();
    // 8 larger than the window and created before the back, so a rim of 4 shows on each side.
    kyx::Image* border =
        ui::CreateImage(root, "MinimizeBorder", kBorder, {{0.5f, 0.5f}, {}, {kWidth + 8, kHeight + 8}});
    border->raycastTarget = false;
    ui::CreateImage(root, "Back", kBack, {{0.5f, 0.5f}, {}, {kWidth, kHeight}});
    kyx::Text* title =
        ui::CreateText(root, "Title", "", 20, {{0.5f, 1}, {-16, -6}, {kWidth - 60, 30}, {0.5f, 1}},
                       {0.95f, 0.85f, 0.45f, 1});

    kyx::Button* close = ui::CreateButton(root, "CloseButton", "X", {{1, 1}, {-6, -6}, {30, 28}, {1, 1}},
                                          {0.45f, 0.3f, 0.3f, 1});
    close->gameObject().AddComponent<CloseAfterlifeViewButton>();
    kyx::Button* arrow =
        ui::CreateButton(root, "MinimizeArrow", "<", {{1, 0.5f}, {16, 0}, {32, 64}, {0.5f, 0.5f}}, kBack);

    // The three tabs, each with its pile's counter.
    std::array<kyx::Image*, 3> tabs{};
    std::array<kyx::Text*, 3> counts{};
    std::array<kyx::Image*, 3> bubbles{};
    // 8 is kept free at each side: (360 - 16) / 3 is about 114.7 per tab, of which 4 is the gap to
    // the next.
    const float tabWidth = (kWidth - 16) / 3;
    for (size_t i = 0; i < 3; ++i) {
        tabs[i] = ui::CreateImage(
            root, std::string(kTabNames[i]) + "Button", kOtherTab,
            {{0, 1}, {8 + tabWidth * static_cast<float>(i), kTabTop}, {tabWidth - 4, kTabHeight}, {0, 1}});
        tabs[i]->gameObject().AddComponent<kyx::UIMouseOverCheck>();
        kyx::Text* label = ui::CreateText(&tabs[i]->gameObject(), "Label", kyx::Localized(kTabKeys[i]), 13,
                                          {{0, 0.5f}, {4, 0}, {tabWidth - 40, kTabHeight}, {0, 0.5f}},
                                          {0.1f, 0.1f, 0.12f, 1}, kyx::TextAnchor::MiddleLeft);
        // Label, bubble and count ignore the pointer, so hovering and clicks reach the tab itself.
        label->raycastTarget = false;
        bubbles[i] = ui::CreateImage(&tabs[i]->gameObject(), "CountBack", {0.25f, 0.25f, 0.3f, 1},
                                     {{1, 0.5f}, {-3, 0}, {30, 26}, {1, 0.5f}});
        bubbles[i]->raycastTarget = false;
        counts[i] = ui::CreateText(&bubbles[i]->gameObject(), "Count", "0", 15, {{0.5f, 0.5f}, {}, {30, 26}});
        counts[i]->raycastTarget = false;
    }

    // The list starts 88 below the top and is 444 high, which leaves 8 at the bottom of the 540.
    // All three viewers get the same place, as only one is active at a time.
    const ui::Placement listAt{
        {0, 1}, {8, kTabTop - kTabHeight - 8}, {kWidth - 16, kHeight + kTabTop - kTabHeight - 16}, {0, 1}};
    // The preview stands outside the window, 48 past its right edge, which clears the arrow's 32.
    const ui::Placement previewAt{{1, 0.5f}, {48, 0}, {240, 340}, {0, 0.5f}};
    AfterlifeViewer* afterlife = AfterlifeViewer::Create(root, listAt, previewAt);
    DiscardViewer* discard1 =
        DiscardViewer::Create(root, DiscardViewer::Discard::Discard1, listAt, previewAt);
    DiscardViewer* discard2 =
        DiscardViewer::Create(root, DiscardViewer::Discard::Discard2, listAt, previewAt);

    // The pile buttons lie over the HUD's three pile counters at the bottom left.
    GameObject* opener =
        &ui::CreateRect(parent, "AfterDiscardButton", {{0, 0}, {}, {170, 40}, {0, 0}})->gameObject();
    // The order differs from the tabs' own, so the zones open their piles by name and not by
    // index.
    const char* const openerTabs[] = {"discard1", "discard2", "afterlife"};

    auto* viewer = root->AddComponent<AfterlifeDiscardViewer>();
    viewer->positions = positions;
    viewer->rect = rect;
    viewer->afterlife = afterlife;
    viewer->discard1 = discard1;
    viewer->discard2 = discard2;
    afterlife->window = viewer;
    viewer->afterButton = tabs[0];
    viewer->d1Button = tabs[1];
    viewer->d2Button = tabs[2];
    for (size_t i = 0; i < 3; ++i)
        viewer->buttons[i] = tabs[i]->gameObject().GetComponent<kyx::UIMouseOverCheck>();
    viewer->afterlifeCount = counts[0];
    viewer->discardCount1 = counts[1];
    viewer->discardCount2 = counts[2];
    viewer->discardCountBack1 = bubbles[1];
    viewer->discardCountBack2 = bubbles[2];
    viewer->closeButton = close->gameObject().GetComponent<kyx::Image>();
    viewer->minimizeBorder = border;
    viewer->minimizeArrow = kyx::RectTransform::Of(&arrow->gameObject());
    viewer->minimizeArrowLabel = arrow->gameObject().GetComponentInChildren<kyx::Text>();
    viewer->afterDiscardButton = opener;
    viewer->choiceText = title;
    viewer->ticksLeft = viewer->ticksBetweenUpdates;
    for (size_t i = 0; i < 3; ++i) {
        auto* pressed = tabs[i]->gameObject().AddComponent<kyx::Button>();
        pressed->onClick.AddListener([viewer, i] { viewer->ChangeMode(kTabNames[i]); });
        // The image is clear and serves only as a click area. The zones start at 16, 68 and 120,
        // so the last ends at 164, inside the opener's 170.
        kyx::Image* zone =
            ui::CreateImage(opener, std::string("Open") + openerTabs[i], Color::Clear(),
                            {{0, 0}, {16 + 52.f * static_cast<float>(i), 6}, {44, 28}, {0, 0}});
        zone->gameObject().AddComponent<kyx::Button>()->onClick.AddListener(
            [viewer, tab = std::string(openerTabs[i])] { viewer->OpenPanel(tab); });
    }
    close->onClick.AddListener([viewer] { viewer->CloseOrMinimizePanel(); });
    // Escape does what the close button does: it closes the window, or minimises it while a choice
    // waits on it.
    auto* escape = root->AddComponent<kyx::EscapeCloses>();
    // Only a showing window counts as open for Escape, so a minimised one is neither closed nor
    // brought back by it.
    escape->isOpen = [viewer] { return viewer->winMode == WindowMode::Showing; };
    escape->close = [viewer] { viewer->CloseOrMinimizePanel(); };
    arrow->onClick.AddListener([viewer] { viewer->ToggleMinimize(); });
    border->gameObject().SetActive(false);
    instance = viewer;
    return viewer;
}

void AfterlifeDiscardViewer::OnDestroy() {
    // The check keeps an older window's destruction from clearing the pointer to a newer one.
    if (instance == this) instance = nullptr;
}

void AfterlifeDiscardViewer::Start() {
    const MatchHub* hub = MatchHub::Get();
    if (!hub) return;
    const auto& opponentDeck = hub->OpponentFactionDeck();
    // Faction numbers count from 1 and the enum from 0, so number 3 becomes value 2. An empty deck
    // is taken as faction 1, and the clamp keeps an unexpected number within the four factions.
    const int opponent = opponentDeck.empty() ? 1 : FactionManager::FactionNumberOfID(opponentDeck.front());
    ColorizeCountBubbles(hub->LocalDeckFaction(), static_cast<Factions>(std::clamp(opponent - 1, 0, 3)));
}

AfterlifeDiscardViewer::Mode AfterlifeDiscardViewer::StringToMode(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (int i = 0; i < 3; ++i)
        if (lower == kTabNames[i]) return static_cast<Mode>(i);
    kyx::Debug::Log("Mode does not exist: " + text);
    return Mode::Afterlife;
}

bool AfterlifeDiscardViewer::Closeable() const {
    GameManager* game = GameManager::instance;
    // With no game or no current action the cast gives null, so the window may be closed.
    return !(game && dynamic_cast<CommSelectAfterlife*>(game->GetCurrentAction()));
}

bool AfterlifeDiscardViewer::IsOpen() const {
    // Being on screen isn't enough: the result also needs a highlighted card in the shown pile. A
    // minimised window passes this first test.
    if (winMode == WindowMode::Closed) return false;
    switch (mode) {
        case Mode::Afterlife:
            return afterlife->HighlightedCard() != nullptr;
        case Mode::Discard1:
            return discard1->HighlightedCard() != nullptr;
        case Mode::Discard2:
            return discard2->HighlightedCard() != nullptr;
    }
    return false;
}

bool AfterlifeDiscardViewer::AnyPreview() const {
    return afterlife->CardToShow() || discard1->CardToShow() || discard2->CardToShow();
}

void AfterlifeDiscardViewer::ClearPins() {
    // Called before a tab change, a close or a minimise, so that no pinned card outlives the view
    // it was pinned in.
    afterlife->UnselectCard();
    discard1->UnselectCard();
    discard2->UnselectCard();
}

void AfterlifeDiscardViewer::ShowOnly(Mode shown) {
    afterlife->gameObject().SetActive(shown == Mode::Afterlife);
    discard1->gameObject().SetActive(shown == Mode::Discard1);
    discard2->gameObject().SetActive(shown == Mode::Discard2);
}

void AfterlifeDiscardViewer::OpenPanel(const std::string& tab) {
    if (MatchViewers::instance) MatchViewers::instance->CloseRoundEffectViewers();
    // Through the afterlife, so that it is always freshly shown with every pin cleared.
    ChangeMode("discard1");
    // The step through discard1 gets past ChangeMode's early return, which would skip the refresh
    // if the afterlife were already shown.
    ChangeMode("afterlife");
    if (TabOf(tab) != Mode::Afterlife) ChangeMode(tab);
    // Set before the event, so listeners already find the window showing. It also brings back a
    // minimised window.
    winMode = WindowMode::Showing;
    OnOpenedEvent.Invoke();
}

void AfterlifeDiscardViewer::OpenForChoice(const std::string& prompt) {
    OpenPanel("afterlife");
    // Set after OpenPanel. The prompt lasts only while Closeable is false: once the window may be
    // closed, FixedUpdate puts the pile's name back, so the choice must be the current action by
    // the next fixed tick.
    if (choiceText) choiceText->SetPlainText(prompt);
}

void AfterlifeDiscardViewer::ClosePanel() {
    ClearPins();
    // Nothing is hidden here; Update slides the window out over the following frames.
    winMode = WindowMode::Closed;
    OnClosedEvent.Invoke();
}

void AfterlifeDiscardViewer::ToggleMinimize() {
    // A closed window matches neither branch, so the arrow can't open it.
    if (winMode == WindowMode::Showing) {
        ClearPins();
        winMode = WindowMode::Minimized;
        OnMinimizedEvent.Invoke();
    } else if (winMode == WindowMode::Minimized) {
        winMode = WindowMode::Showing;
        if (MatchViewers::instance) MatchViewers::instance->CloseRoundEffectViewers();
        OnMaximizedEvent.Invoke();
    }
}

void AfterlifeDiscardViewer::CloseOrMinimizePanel() {
    if (winMode != WindowMode::Showing) return;
    if (Closeable())
        ClosePanel();
    else
        ToggleMinimize();
}

void AfterlifeDiscardViewer::ChangeMode(const std::string& tab) {
    const Mode next = TabOf(tab);
    // The active check is needed as well, because mode may already name a pile whose list isn't
    // being shown; returning then would leave the wrong list up.
    if (next == mode && (next == Mode::Afterlife  ? afterlife->gameObject()
                         : next == Mode::Discard1 ? discard1->gameObject()
                                                  : discard2->gameObject())
                            .activeSelf())
        return;
    // Pins go first, while the old list is still active, and the new list is activated before it
    // is filled. UpdateList gets the pile as an argument because mode changes only afterwards.
    ClearPins();
    ShowOnly(next);
    UpdateList(next);
    mode = next;
}

void AfterlifeDiscardViewer::UpdateList(Mode shown) {
    switch (shown) {
        case Mode::Afterlife:
            afterlife->UpdateList();
            break;
        case Mode::Discard1:
            discard1->UpdateList();
            break;
        case Mode::Discard2:
            discard2->UpdateList();
            break;
    }
}

void AfterlifeDiscardViewer::ColorizeCountBubbles(Factions own, Factions opponent) {
    if (discardCountBack1) discardCountBack1->color = FactionCardDesigner::FactionColor(own);
    if (discardCountBack2) discardCountBack2->color = FactionCardDesigner::FactionColor(opponent);
}

void AfterlifeDiscardViewer::Update() {
    const float dt = static_cast<float>(kyx::Time::deltaTime());
    const Vector2 target = positions[static_cast<size_t>(winMode)];
    // Covers a share of the remaining way each frame, so the slide slows as it arrives: with a
    // share of 0.1, the first step from -360 to 12 is 37.2. The clamp stops a long frame from
    // overshooting.
    rect->anchoredPosition =
        rect->anchoredPosition + (target - rect->anchoredPosition) * std::clamp(hideSpeed * dt, 0.f, 1.f);
    // The arrow points the way the window goes when pressed (the canvas draws no turned text).
    const char* glyph = winMode == WindowMode::Minimized ? ">" : "<";
    if (minimizeArrowLabel && minimizeArrowLabel->text != glyph) minimizeArrowLabel->SetPlainText(glyph);
    kyx::Vector3& scale = minimizeArrow->transform().localScale;
    // Lets the arrow shrink back after PulseArrow has enlarged it: at dt 0.02 a scale of 1.3 falls
    // to 1.24 in one frame.
    scale = scale + (kyx::Vector3{1, 1, 1} - scale) * std::clamp(10 * dt, 0.f, 1.f);
}

void AfterlifeDiscardViewer::PulseArrow() {
    // was is the count before this tick. The arrow jumps at 16 and again 15 ticks later at 1,
    // where the counter is reloaded, so a kArrowCycle above 16 gives a double beat and then a
    // rest.
    const int was = minimizeArrowAnimationTicks--;
    if (was == 16) minimizeArrow->transform().localScale = {1.3f, 1.3f, 1.3f};
    if (was == 1) {
        minimizeArrow->transform().localScale = {1.3f, 1.3f, 1.3f};
        minimizeArrowAnimationTicks = kArrowCycle;
    }
}

void AfterlifeDiscardViewer::FixedUpdate() {
    const bool closeable = Closeable();
    if (winMode != WindowMode::Closed) {
        // Runs while minimised too, so the list is up to date when the window comes back.
        if (--ticksLeft <= 0) {
            ticksLeft = ticksBetweenUpdates;
            UpdateList(mode);
        }
        afterDiscardButton->SetActive(false);
        if (closeable) {
            Visible(afterButton, true);
            Visible(d1Button, true);
            Visible(d2Button, true);
            Visible(closeButton, true);
            Visible(minimizeBorder, false);
            const std::string title = kyx::Localized(kTabKeys[static_cast<size_t>(mode)]);
            if (choiceText && choiceText->text != title) choiceText->SetPlainText(title);
        } else {
            // During a choice only the shown pile's tab remains, so the player can't switch to
            // another pile.
            Visible(afterButton, mode == Mode::Afterlife);
            Visible(d1Button, mode == Mode::Discard1);
            Visible(d2Button, mode == Mode::Discard2);
            if (winMode == WindowMode::Minimized) PulseArrow();
            // The close button goes, but the arrow can still minimise the window. The border marks
            // the waiting choice and gives way while a card is previewed.
            Visible(closeButton, false);
            Visible(minimizeBorder, !AnyPreview());
        }
    } else {
        Visible(minimizeBorder, false);
        const kyx::TutorialLevel* lesson = kyx::TutorialManagerNew::CurrentLevel();
        // Outside a lesson the pile buttons are there whenever the window is closed; within one,
        // the lesson decides.
        afterDiscardButton->SetActive(!lesson || lesson->ShowAfterlife());
    }
    const CardManager* board = CardManager::instance;
    const FactionManager* factions = FactionManager::instance;
    // The counters are kept current even when the window is closed, and show 0 while the managers
    // don't exist.
    Count(afterlifeCount, board ? board->afterlifeCards.size() : 0);
    Count(discardCount1, factions ? factions->p1Discard.size() : 0);
    Count(discardCount2, factions ? factions->p2Discard.size() : 0);
    // The tab colours fade by fixed ticks, so their pace doesn't depend on the frame rate; a tick
    // of 0.02 seconds covers 0.24 of the gap.
    const float step = std::clamp(12 * static_cast<float>(kyx::Time::fixedDeltaTime()), 0.f, 1.f);
    for (size_t i = 0; i < buttons.size(); ++i) {
        kyx::Image* tab = i == 0 ? afterButton : i == 1 ? d1Button : d2Button;
        // The shown tab is tested first, so pointing at it doesn't dim it.
        const Color to = i == static_cast<size_t>(mode)          ? kShownTab
                         : buttons[i] && buttons[i]->MouseOver() ? kPointedTab
                                                                 : kOtherTab;
        tab->color = Color::Lerp(tab->color, to, step);
    }
}
