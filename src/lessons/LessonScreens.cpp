/*
 * Builds the lesson map, the lesson window and the faction choice on one canvas and keeps them in
 * step with two logic components. OpenLessonScreen creates the objects and hands their pointers to
 * LessonScreenView, whose Update copies the state of TutorialMenuScreen and TutorialWindow onto
 * them. Input goes the other way: button listeners call methods on those components, and the
 * result shows at a later Update. The root stays inactive until the view is filled, because Update
 * uses most pointers without testing them.
 */
#include "src/lessons/LessonScreens.h"
#include "src/menus/KyXButton.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/lessons/TutorialMenuScreen.h"
#include "src/lessons/TutorialWindow.h"
#include "src/services/EscapeCloses.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kPanel{0.12f, 0.13f, 0.18f, 0.97f};
const Color kGrey{0.28f, 0.3f, 0.36f, 1};

// The outline is the image on root itself and the face is the image of the button inside it. The
// face is 142 x 102 within 150 x 110, which leaves a border of 4 units on each side.
struct LessonButtonParts {
    GameObject* root = nullptr;
    Image* outline = nullptr;
    Image* face = nullptr;
    GameObject* passedMark = nullptr;
};

// Shows the screen's and the window's state; the components hold the logic.
class LessonScreenView : public Component {
  public:
    // These pointers refer to objects and components under the view's own root; the view owns none
    // of them.
    TutorialMenuScreen* screen = nullptr;
    TutorialWindow* factions = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<LessonButtonParts> lessons;  // lesson k at index k - 1
    GameObject *intro = nullptr, *skip = nullptr, *close = nullptr, *trainingWindow = nullptr;
    GameObject *start = nullptr, *locked = nullptr, *skipLesson = nullptr, *loading = nullptr;
    GameObject *factionWindow = nullptr, *factionChoose = nullptr, *factionButtons = nullptr;
    Text *header = nullptr, *description = nullptr;

    void Update() override {
        // Only screen is tested. Once it is set, the group, the faction window and the built
        // objects must be set too.
        if (!screen) return;
        // The group sits on the canvas root, so one value fades the map and both windows together.
        group->alpha = screen->opacity;
        // Read once per update, so that all lesson buttons are judged by the same progress.
        const LessonProgressState progress = screen->Progress();
        for (size_t i = 0; i < lessons.size(); ++i) {
            // Index 0 stands for lesson 1, since lesson 0 has no button on the map.
            const LessonButtonLook look = LessonMap::ButtonLook(int(i) + 1, progress);
            LessonButtonParts& b = lessons[i];
            // Locking changes only colours here. The click listener stays in place, and the lesson
            // window then shows either its start button or the locked text.
            b.face->color = look.locked ? Color{0.25f, 0.25f, 0.25f, 1} : Color{0.05f, 0.06f, 0.08f, 1};
            b.outline->color = look.locked ? Color{0.5f, 0.5f, 0.5f, 1} : Color::White();
            // Scaling the root takes the outline, face, label and passed mark along, as the others
            // are its children.
            b.root->transform().localScale = {look.scale, look.scale, 1};
            b.passedMark->SetActive(look.passed);
        }
        intro->SetActive(screen->screen.introShown);
        skip->SetActive(screen->screen.skipShown);
        close->SetActive(screen->screen.closeShown);
        trainingWindow->SetActive(screen->trainingWindowShown);
        header->SetPlainText(screen->trainingWindowHeader);
        description->text = screen->trainingWindowDescription;
        // The start button and the locked text occupy the same rectangle, so exactly one of them
        // is active.
        start->SetActive(screen->window.startShown);
        locked->SetActive(!screen->window.startShown);
        skipLesson->SetActive(screen->window.skipLessonShown);
        // One label serves both components, whichever of them is waiting.
        loading->SetActive(screen->loading || factions->loading);
        factionWindow->SetActive(factions->shown);
        // The faction window has two steps on one panel: a single button first, then the four
        // factions once screenFactionSelect is set.
        factionChoose->SetActive(!factions->screenFactionSelect);
        factionButtons->SetActive(factions->screenFactionSelect);
    }
};

void BuildLessonMap(GameObject* root, LessonScreenView* view, TutorialMenuScreen* screen) {
    Text* title =
        UIFactory::CreateText(root, "LessonsTitle", "", 40, {{0.5f, 1}, {0, -40}, {800, 50}, {0.5f, 1}});
    BindKey(title, "loc_tit_tutorial_lessons", true);
    view->intro = &UIFactory::CreateText(root, "IntroText", "", 20,
                                         {{0.5f, 1}, {0, -96}, {900, 60}, {0.5f, 1}}, {0.85f, 0.87f, 0.9f, 1})
                       ->gameObject();
    BindKey(view->intro->GetComponent<Text>(), "loc_txt_tutorial_intro");
    // The count includes lesson 0, so the loop makes count - 1 buttons, numbered from 1.
    const int count = TutorialMenuScreen::LessonCount();
    const float spacing = 190;
    for (int k = 1; k < count; ++k) {
        // Centres the row around x = 0: with a count of 6, k runs from 1 to 5 and x is -380, -190,
        // 0, 190 and 380.
        const float x = (k - 1 - (count - 2) / 2.0f) * spacing;
        // Alternating heights, so the lessons read as a path across the map.
        const float y = (k % 2 == 0) ? 60.f : -20.f;
        LessonButtonParts parts;
        parts.outline = UIFactory::CreateImage(root, "Lesson" + std::to_string(k), Color::White(),
                                               {{0.5f, 0.5f}, {x, y}, {150, 110}});
        parts.root = &parts.outline->gameObject();
        Button* button = UIFactory::CreateButton(parts.root, "LessonButton", "",
                                                 {{0.5f, 0.5f}, {}, {142, 102}}, {0.05f, 0.06f, 0.08f, 1});
        button->gameObject().AddComponent<ButtonClickSound>();
        parts.face = button->gameObject().GetComponent<Image>();
        Text* label = button->gameObject().GetComponentInChildren<Text>();
        label->fontSize = 18;
        // Lesson 3 reads "3. " followed by its title. Without a localization manager the label
        // stays blank.
        if (LocalizationManager* texts = LocalizationManager::instance)
            label->SetPlainText(std::to_string(k) + ". " + texts->GetTutorialLessonTitle(k));
        // The lesson number is captured by value, because the loop variable no longer exists when
        // the click comes.
        button->onClick.AddListener([screen, k] { screen->SetUpTrainingWindow(k); });
        parts.passedMark = &UIFactory::CreateImage(parts.root, "PassedMark", {0.77f, 0.87f, 0.27f, 1},
                                                   {{1, 1}, {-6, -6}, {22, 22}, {1, 1}})
                                ->gameObject();
        // Update finds a lesson by its position, so the buttons must be pushed in lesson order
        // with none left out.
        view->lessons.push_back(parts);
    }
    // Shares its place with the close button below; Update shows each by its own flag.
    view->skip = &KeyButton(root, "SkipTutorialButton", "loc_but_tutorial_skip",
                            {{0.5f, 0}, {0, 40}, {300, 48}, {0.5f, 0}}, kGrey)
                      ->gameObject();
    view->skip->GetComponent<Button>()->onClick.AddListener([screen] { screen->PressedSkip(); });
    view->close = &KeyButton(root, "CloseLessonsButton", "loc_but_close",
                             {{0.5f, 0}, {0, 40}, {300, 48}, {0.5f, 0}}, kGrey)
                       ->gameObject();
    view->close->GetComponent<Button>()->onClick.AddListener([screen] { screen->Close(); });
    // Escape acts through the button, so it ends in the same Close as a click.
    EscapeCloses::PressOnEscape(view->close->GetComponent<Button>());
}

void BuildTrainingWindow(GameObject* root, LessonScreenView* view, TutorialMenuScreen* screen) {
    Image* panel =
        UIFactory::CreateImage(root, "TrainingWindow", kPanel, {{0.5f, 0.5f}, {0, -10}, {620, 420}});
    GameObject* p = &panel->gameObject();
    view->trainingWindow = p;
    view->header = UIFactory::CreateText(p, "Header", "", 30, {{0.5f, 1}, {0, -24}, {560, 40}, {0.5f, 1}});
    view->description =
        UIFactory::CreateText(p, "Description", "", 20, {{0.5f, 1}, {0, -76}, {560, 190}, {0.5f, 1}},
                              {0.85f, 0.87f, 0.9f, 1}, TextAnchor::UpperCenter);
    view->start = &KeyButton(p, "StartTrainingButton", "loc_but_tutorial_start",
                             {{0.5f, 0}, {-150, 30}, {260, 48}, {0.5f, 0}})
                       ->gameObject();
    view->start->GetComponent<Button>()->onClick.AddListener([screen] { screen->PressedStartTraining(); });
    Text* locked = UIFactory::CreateText(
        p, "TrainingLocked", "", 20, {{0.5f, 0}, {-150, 30}, {260, 48}, {0.5f, 0}}, {0.85f, 0.35f, 0.3f, 1});
    BindKey(locked, "loc_txt_tutorial_locked");
    // Kept as an object rather than a text, since Update only switches it on and off.
    view->locked = &locked->gameObject();
    view->skipLesson = &KeyButton(p, "SkipLessonButton", "loc_but_tutorial_skiplesson",
                                  {{0.5f, 0}, {150, 30}, {260, 48}, {0.5f, 0}}, kGrey)
                            ->gameObject();
    view->skipLesson->GetComponent<Button>()->onClick.AddListener([screen] { screen->PressedSkipLesson(); });
    Button* closeWindow =
        KeyButton(p, "CloseTrainingWindow", "loc_but_close", {{1, 1}, {-12, -12}, {110, 36}, {1, 1}}, kGrey);
    closeWindow->onClick.AddListener([screen] { screen->CloseTrainingWindow(); });
    // On the screen's root: the window's own object is inactive while closed.
    auto* escape = root->AddComponent<EscapeCloses>();
    // Both callbacks ask the logic component, so Escape follows its state even before Update has
    // shown or hidden the panel.
    escape->isOpen = [screen] { return screen->trainingWindowShown; };
    escape->close = [screen] { screen->CloseTrainingWindow(); };
    // Starts hidden; Update switches it on from trainingWindowShown.
    p->SetActive(false);
}

void BuildFactionWindow(GameObject* root, LessonScreenView* view, TutorialWindow* window) {
    Image* panel =
        UIFactory::CreateImage(root, "FactionWindow", kPanel, {{0.5f, 0.5f}, {0, -10}, {900, 460}});
    GameObject* p = &panel->gameObject();
    view->factionWindow = p;
    BindKey(UIFactory::CreateText(p, "FactionTitle", "", 30, {{0.5f, 1}, {0, -28}, {820, 40}, {0.5f, 1}}),
            "loc_tit_tutorial_choosefaction", true);
    view->factionChoose = &KeyButton(p, "OpenFactionSelect", "loc_but_tutorial_choosefaction",
                                     {{0.5f, 0.5f}, {0, -20}, {320, 56}})
                               ->gameObject();
    view->factionChoose->GetComponent<Button>()->onClick.AddListener(
        [window] { window->OpenFactionSelect(); });
    view->factionButtons =
        &UIFactory::CreateRect(p, "FactionSelect", {{0.5f, 0.5f}, {0, -20}, {860, 300}})->gameObject();
    // The index is also the faction number passed to OpenFactionIntroduction and the index into
    // factionColors, so this order must match both.
    static constexpr const char* kFactionKeys[4] = {"loc_txt_faction_veravudare", "loc_txt_faction_razorcorp",
                                                    "loc_txt_faction_shadowcell",
                                                    "loc_txt_faction_dawnlight"};
    for (int i = 0; i < 4; ++i) {
        // The centres are at -315, -105, 105 and 315; with a width of 190 that leaves gaps of 20.
        // Without player data the buttons are grey.
        Button* b = KeyButton(view->factionButtons, "Faction" + std::to_string(i), kFactionKeys[i],
                              {{0.5f, 0.5f}, {(i - 1.5f) * 210, 0}, {190, 200}},
                              PlayerData::instance ? PlayerData::instance->factionColors[size_t(i)]
                                                   : Color{0.3f, 0.3f, 0.3f, 1});
        b->gameObject().GetComponentInChildren<Text>()->fontSize = 26;
        b->onClick.AddListener([window, i] { window->OpenFactionIntroduction(i); });
    }
    p->SetActive(false);
}

}  // namespace

// Builds a new canvas on each call without looking for an open one; that check belongs to the
// caller. The returned component lives on the canvas root.
TutorialMenuScreen* OpenLessonScreen(bool fastOpen) {
    Canvas* canvas = UIFactory::CreateCanvas("TutorialMenuScreen", {1280, 720}, 40);
    GameObject* root = &canvas->gameObject();
    auto* group = root->AddComponent<CanvasGroup>();
    // Much larger than the 1280 x 720 layout, so that other screen shapes are covered to the
    // edges.
    UIFactory::CreateImage(root, "Backdrop", {0.04f, 0.06f, 0.09f, 1}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    auto* window = root->AddComponent<TutorialWindow>();
    // The screen opens (and may start lesson 0) when it is added, so the window comes first.
    root->SetActive(false);
    auto* screen = root->AddComponent<TutorialMenuScreen>();
    screen->selectFactionWindow = window;
    // Unlocking a faction closes the whole screen, not just the faction window. The raw pointer
    // works because both components share one root.
    window->onUnlocked = [screen] { screen->Close(); };
    auto* view = root->AddComponent<LessonScreenView>();
    view->screen = screen;
    view->factions = window;
    view->group = group;
    BuildLessonMap(root, view, screen);
    BuildTrainingWindow(root, view, screen);
    BuildFactionWindow(root, view, window);
    Text* loading =
        UIFactory::CreateText(root, "AlertLoading", "", 26, {{0.5f, 0}, {0, 110}, {600, 40}, {0.5f, 0}});
    BindKey(loading, "loc_txt_loading");
    view->loading = &loading->gameObject();
    // Activated only now that the faction window, the unlock callback and all of the view's
    // pointers are in place.
    root->SetActive(true);
    // Comes after the activation, so it acts on a screen that is already active.
    if (fastOpen) screen->ForceFastOpen();
    return screen;
}

}  // namespace kyx
