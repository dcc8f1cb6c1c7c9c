/*
 * Builds the achievement dialog in code and fills it with one row per family member. Open creates
 * the section inactive, sets its pointers and only then activates it, so OnEnable finds what it
 * needs to build the rows. The rows copy their values from the manager at that moment; later
 * progress shows once the section is enabled again. A pointer over a row selects it, fades its
 * outline through Update and passes its picture and texts through the section to the highlight
 * pane.
 */
#include "src/community/AchievementWindow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "src/community/AchievementManager.h"
#include "src/menus/KyXButton.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

// Mixes each channel linearly: 0.4 and 1 at t = 0.5 give 0.7. t is not limited here, so callers
// keep it between 0 and 1.
Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Old rows are hidden before they are destroyed, so they leave the view at once whenever the
// destruction itself takes effect. Without a manager or a pivot the list stays empty.
void AchievementsSection::OnEnable() {
    for (AchievementPanel* panel : panels) {
        panel->gameObject().SetActive(false);
        GameObject::Destroy(&panel->gameObject());
    }
    panels.clear();
    if (!manager || !panelPivot) return;
    // The walk goes by family and then by member, which sets the order of the rows. An achievement
    // whose family is not in the table gets no row.
    for (const AchievementFamily& family : manager->achievementsFamily)
        for (int index : family.achievementsRelated) {
            const Achievement& a = manager->achievements[static_cast<size_t>(index)];
            Image* back = UIFactory::CreateImage(panelPivot, "AchievementPanel", {0.16f, 0.18f, 0.24f, 1},
                                                 {{0.5f, 1}, {}, {560, 64}, {0.5f, 1}});
            GameObject* o = &back->gameObject();
            UIFactory::KeepHeight(o, 64);
            auto* panel = o->AddComponent<AchievementPanel>();
            panel->outline =
                UIFactory::CreateImage(o, "Outline", {1, 1, 1, 1}, {{0, 0}, {}, {560, 3}, {0, 0}});
            panel->icon =
                UIFactory::CreateImage(o, "Icon", Color::White(), {{0, 0.5f}, {8, 0}, {52, 52}, {0, 0.5f}});
            panel->icon->raycastTarget = false;
            panel->achievementName = UIFactory::CreateText(o, "AchievementName", "", 18,
                                                           {{0, 0.5f}, {70, 12}, {390, 26}, {0, 0.5f}},
                                                           Color::White(), TextAnchor::MiddleLeft);
            panel->progress = UIFactory::CreatePlainText(o, "AchievementProgress", 13,
                                                         {{0, 0.5f}, {70, -13}, {390, 22}, {0, 0.5f}},
                                                         UIFactory::kMutedText, TextAnchor::MiddleLeft);
            // Lets the line shrink from size 13 to 10 when the description and the count together
            // are too wide for it.
            panel->progress->enableAutoSizing = true;
            panel->progress->fontSizeMin = 10;
            panel->progress->fontSizeMax = 13;
            panel->scoreContainer = UIFactory::CreateImage(o, "ScoreContainer", Color::White(),
                                                           {{1, 0.5f}, {-10, 0}, {70, 36}, {1, 0.5f}});
            panel->score = UIFactory::CreateText(&panel->scoreContainer->gameObject(), "Score", "", 18,
                                                 {{0.5f, 0.5f}, {}, {70, 36}}, {0.1f, 0.1f, 0.12f, 1});
            panel->UpdatePanel(Resources::Load<Sprite>("Achievements/" + a.iconName), a.name, a.description,
                               a.unlocked, a.score, this);
            // Has to follow UpdatePanel, because ShowProgress puts the description stored there in
            // front of the count.
            panel->ShowProgress(a.counter, a.targetCounter, a.unlocked);
            panels.push_back(panel);
        }
}

// The first call makes the pane visible. Nothing clears it when the pointer leaves, so it goes on
// showing the last row entered.
void AchievementsSection::UpdateHighlight(std::shared_ptr<Sprite> sprite, const std::string& title,
                                          const std::string& description) {
    if (highlightObj) highlightObj->SetActive(true);
    if (highlightImage) highlightImage->sprite = std::move(sprite);
    if (highlightHeader) highlightHeader->text = title;
    if (highlightDescription) highlightDescription->text = description;
}

void AchievementPanel::UpdatePanel(std::shared_ptr<Sprite> sprite, const std::string& name,
                                   const std::string& text, bool unlocked, int points,
                                   AchievementsSection* section) {
    manager = section;
    if (icon) icon->sprite = std::move(sprite);
    if (achievementName) achievementName->text = name;
    description = text;
    if (score) score->text = std::to_string(points);
    // The unlocked state colours the name, icon and score box; the outline is separate and follows
    // the pointer.
    const Color c = unlocked ? highlightColor : normalColor;
    for (Graphic* g : {static_cast<Graphic*>(achievementName), static_cast<Graphic*>(icon),
                       static_cast<Graphic*>(scoreContainer)})
        if (g) g->color = c;
    // A fade value of 0 matches the normal outline colour set below, so Update has nothing to do
    // until the row is selected.
    _color = 0;
    if (outline) outline->color = normalColor;
}

void AchievementPanel::ShowProgress(int counter, int target, bool unlocked) {
    if (!progress) return;
    std::string count = Localized("loc_txt_achievements_unlocked");
    if (!unlocked) {
        count = Localized("loc_txt_achievements_progress");
        auto fill = [&count](char mark, int value) {
            if (size_t at = count.find(mark); at != std::string::npos)
                count.replace(at, 1, std::to_string(value));
        };
        // The shown count stays between 0 and the target: -2 shows as 0, and 14 of 10 as 10. The
        // inner max keeps the upper bound from falling below 0, because std::clamp is undefined
        // when its bounds are reversed.
        fill('*', std::clamp(counter, 0, std::max(target, 0)));
        fill('#', target);
    }
    progress->SetPlainText(description.empty() ? count : description + "  ·  " + count);
}

void AchievementPanel::Update() {
    const float goal = isSelected ? 1.f : 0.f;
    // The exact comparison of floats works because the clamp below ends on exactly 0 or 1, so a
    // finished fade costs nothing per frame.
    if (_color == goal) return;
    // At 7 per second a full fade takes about 0.14 s, or 9 frames at 60 frames per second. A fade
    // reversed halfway continues from where it stands.
    const float step = 7 * static_cast<float>(Time::deltaTime());
    _color = std::clamp(isSelected ? _color + step : _color - step, 0.f, 1.f);
    if (outline) outline->color = Blend(normalColor, highlightColor, _color);
}

// isSelected is the row's own flag and drives the fade; the event system's selection is set beside
// it.
void AchievementPanel::OnPointerEnter(PointerEventData&) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
    isSelected = true;
    if (manager)
        manager->UpdateHighlight(icon ? icon->sprite : nullptr, achievementName ? achievementName->text : "",
                                 description);
}

void AchievementPanel::OnPointerExit(PointerEventData&) {
    EventSystem* events = EventSystem::current();
    // The selection is cleared only if it is still this row. If another row has taken it in the
    // meantime, that one keeps it.
    if (events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
    isSelected = false;
}

AchievementWindow* AchievementWindow::Open(AchievementManager& manager) {
    Canvas* canvas = UIFactory::CreateCanvas("AlertAchievements", {1280, 720}, 150);
    GameObject* root = &canvas->gameObject();
    auto* window = root->AddComponent<AchievementWindow>();
    window->manager_ = &manager;
    Image* dim = UIFactory::CreateImage(root, "Black", {0, 0, 0, 0.55f}, {});
    RectTransform::Of(&dim->gameObject())->Stretch();
    Image* frame =
        UIFactory::CreateImage(root, "Window", {0.12f, 0.13f, 0.19f, 1}, {{0.5f, 0.5f}, {}, {1000, 620}});
    GameObject* f = &frame->gameObject();
    BindKey(UIFactory::CreateText(f, "Title", "", 28, {{0.5f, 1}, {0, -14}, {600, 40}, {0.5f, 1}}),
            "loc_tit_achievements", true);
    // The listener goes on the button that PressOnEscape hands back, so a click and Escape both
    // end in Close.
    EscapeCloses::PressOnEscape(KeyButton(f, "CloseButton", "loc_but_close",
                                          {{1, 1}, {-12, -12}, {110, 40}, {1, 1}}, {0.28f, 0.3f, 0.36f, 1}))
        ->onClick.AddListener([window] { window->Close(); });
    RectTransform* holder = UIFactory::CreateRect(f, "Section", {{0, 0}, {}, {1000, 620}, {0, 0}});
    // Must be inactive before the component is added. On an active object OnEnable would run while
    // manager and panelPivot are still null, and would build no rows.
    holder->gameObject().SetActive(false);
    auto* section = holder->gameObject().AddComponent<AchievementsSection>();
    section->manager = &manager;
    ScrollRect* list = UIFactory::CreateScrollView(&holder->gameObject(), "PanelPivot",
                                                   {{0, 1}, {20, -70}, {590, 530}, {0, 1}});
    section->panelPivot = &list->content->gameObject();
    Image* pane = UIFactory::CreateImage(&holder->gameObject(), "Highlight", {0.16f, 0.18f, 0.24f, 1},
                                         {{1, 1}, {-20, -70}, {350, 530}, {1, 1}});
    section->highlightObj = &pane->gameObject();
    section->highlightImage = UIFactory::CreateImage(section->highlightObj, "HighlightImage", Color::White(),
                                                     {{0.5f, 1}, {0, -30}, {140, 140}, {0.5f, 1}});
    section->highlightHeader = UIFactory::CreateText(section->highlightObj, "HighlightHeader", "", 22,
                                                     {{0.5f, 1}, {0, -190}, {320, 60}, {0.5f, 1}});
    section->highlightDescription = UIFactory::CreateText(section->highlightObj, "HighlightDescription", "",
                                                          17, {{0.5f, 1}, {0, -260}, {320, 160}, {0.5f, 1}},
                                                          {0.75f, 0.77f, 0.82f, 1}, TextAnchor::UpperCenter);
    // Hidden until a row is entered, since there is nothing to show yet.
    section->highlightObj->SetActive(false);
    window->section = section;
    // Activating the holder runs OnEnable, which builds the rows, so every pointer of the section
    // has to be set by now.
    holder->gameObject().SetActive(true);
    return window;
}

// The component sits on the canvas root, so destroying its object takes the whole dialog with it.
void AchievementWindow::Close() {
    GameObject::Destroy(&gameObject());
}

void AchievementWindow::OnDestroy() {
    // manager_ is null if the manager went first, as its OnDestroy calls ForgetManager.
    if (manager_) manager_->ForgetWindow(this);
}

}  // namespace kyx
