/*
 * Edits a three-part emblem and saves it through the backend. ChangeSyndicateIcon copies the
 * loaded syndicate's image ids into the shared SyndicateManager; the grid and the palette then
 * change the preview images and report each pick to that manager. Saving sends six separate
 * updates, image ids from the manager and colours from the icon, and waits until each has
 * succeeded or failed. In the grid, part 0 is the back, 1 the middle and 2 the front.
 */
#include "src/community/SyndicateEmblemEditor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/text/ColorUtility.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateManager.h"
#include "src/community/SyndicateRequestOverlay.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

// The sprite goes to the first child, because the cell's own Image is the frame that marks the
// selection. The child must therefore exist before this call.
void SyndicateSpriteSelection::Initialize(std::shared_ptr<Sprite> picture, int position) {
    sprite = std::move(picture);
    index = position;
    if (!gameObject().children().empty())
        if (auto* image = gameObject().children().front()->GetComponent<Image>()) image->sprite = sprite;
}

void SyndicateSpriteSelection::SetSelected() {
    if (auto* image = gameObject().GetComponent<Image>()) image->color = {1, 1, 1, 1};
}

void SyndicateSpriteSelection::SetUnselected() {
    if (auto* image = gameObject().GetComponent<Image>()) image->color = {1, 1, 1, 0};
}

void SyndicateSpriteSelection::OnClick() {
    if (grid) grid->ClickedNewSprite(this);
}

void SyndicateIconsGrid::LoadAllShields(int currentIndex, int part) {
    Load(SyndicateArt::GetAllSyndicateShields(), currentIndex, part);
}

void SyndicateIconsGrid::LoadAllSymbols(int currentIndex, int part) {
    Load(SyndicateArt::GetAllSyndicateSymbols(), currentIndex, part);
}

// Replaces the grid's cells with one per sprite of the set. Old cells are hidden as well as
// destroyed, so they cannot show among the new ones, and the list is emptied so that no later
// click reaches them.
void SyndicateIconsGrid::Load(const std::vector<std::shared_ptr<Sprite>>& set, int currentIndex, int part) {
    for (const auto& child : pivot->children()) {
        child->SetActive(false);
        GameObject::Destroy(child.get());
    }
    cells.clear();
    constexpr float kCell = 84;
    for (size_t i = 0; i < set.size(); ++i) {
        // Six cells to a row, with whole-number division giving the row: i = 8 is column 2, row 1,
        // so x = 178 and y = -94.
        const float x = 10 + kCell * static_cast<float>(i % 6), y = -10 - kCell * static_cast<float>(i / 6);
        Image* frame = UIFactory::CreateImage(pivot, "Cell" + std::to_string(i), {1, 1, 1, 0},
                                              {{0, 1}, {x, y}, {kCell - 6, kCell - 6}, {0, 1}});
        Image* picture = UIFactory::CreateImage(&frame->gameObject(), "Sprite", {0.85f, 0.87f, 0.92f, 1},
                                                {{0.5f, 0.5f}, {}, {kCell - 16, kCell - 16}});
        picture->preserveAspect = true;
        // Pointer hits pass through the picture to the frame, which carries the button.
        picture->raycastTarget = false;
        auto* cell = frame->gameObject().AddComponent<SyndicateSpriteSelection>();
        cell->grid = this;
        auto* button = frame->gameObject().AddComponent<Button>();
        button->targetGraphic = frame;
        button->onClick.AddListener([cell] { cell->OnClick(); });
        cell->Initialize(set[i], static_cast<int>(i));
        // An index outside the set leaves every cell unmarked.
        if (static_cast<int>(i) == currentIndex) cell->SetSelected();
        cells.push_back(cell);
    }
    // Later clicks apply to this part, both in the preview and in the manager.
    spriteToModify = part;
}

void SyndicateIconsGrid::ClickedNewSprite(SyndicateSpriteSelection* cell) {
    if (spriteToModify >= 0 && spriteToModify < 3 && sprites[spriteToModify])
        sprites[spriteToModify]->sprite = cell->sprite;
    for (SyndicateSpriteSelection* other : cells)
        if (other != cell) other->SetUnselected();
    cell->SetSelected();
    if (manager) manager->SetCurrentIndex(spriteToModify, cell->index);
}

void SynColorPickerManager::Build(GameObject* swatches) {
    if (!manager) return;
    for (size_t i = 0; i < manager->syn_color_options.size(); ++i) {
        const Color c = manager->syn_color_options[i];
        Image* swatch =
            UIFactory::CreateImage(swatches, "Swatch" + std::to_string(i), c,
                                   {{0, 0.5f}, {4 + 34.f * static_cast<float>(i), 0}, {30, 30}, {0, 0.5f}});
        auto* button = swatch->gameObject().AddComponent<Button>();
        button->targetGraphic = swatch;
        // The swatch passes its own image's colour.
        button->onClick.AddListener([this, swatch] { ChangeColor(swatch->color); });
    }
}

void SynColorPickerManager::ChangeColor(Color c) {
    for (Image* image : targetImages)
        if (image) image->color = c;
    // The images take the whole colour, while the manager gets only its RGB as text, without
    // alpha.
    if (manager && modifyIndex >= 0 && modifyIndex < 3)
        manager->SetCurrentColor(modifyIndex, ColorUtility::ToHtmlStringRGB(c));
}

// ---- The leader's emblem editor

void ChangeSyndicateIcon::OnEnable() {
    // The loaded syndicate's emblem, and the screen's current choice starting from it.
    if (!manager || manager->cSyndicate.syndicate.empty() || !_icon) return;
    const SyndicateInfo& s = manager->cSyndicate.syndicate.front();
    _icon->LoadFromSyndicateInfo(s);
    manager->currentBackgroundId = s.syn_icon_img_back;
    manager->currentMiddleId = s.syn_icon_img_middle;
    manager->currentForegroundId = s.syn_icon_img_front;
    OpenIconModifier();
}

// Parts 0 and 1 both choose from the shields, part 2 from the symbols. The panels switch even when
// there is no grid to fill.
void ChangeSyndicateIcon::OpenIconPicker(int part) {
    if (iconModifier) iconModifier->SetActive(false);
    if (iconPicker) iconPicker->SetActive(true);
    // The current indices start from the loaded emblem when the editor opens.
    if (!manager || !grid) return;
    if (part == 0) grid->LoadAllShields(manager->currentBackgroundId, 0);
    if (part == 1) grid->LoadAllShields(manager->currentMiddleId, 1);
    if (part == 2) grid->LoadAllSymbols(manager->currentForegroundId, 2);
}

void ChangeSyndicateIcon::OpenIconModifier() {
    if (iconPicker) iconPicker->SetActive(false);
    if (iconModifier) iconModifier->SetActive(true);
}

void ChangeSyndicateIcon::SaveNewIcon() {
    // A second save during the first would reset the flags the first is waiting on. The flags must
    // be cleared before a new run, or the old answers would end its wait at once.
    if (saving) return;
    std::fill(std::begin(saved), std::end(saved), false);
    std::fill(std::begin(failed), std::end(failed), false);
    StartSequence(_SaveNewIcon());
}

void ChangeSyndicateIcon::OnDisabled() {
    gameObject().SetActive(false);
}

Sequence ChangeSyndicateIcon::_SaveNewIcon() {
    saving = true;
    SyndicateManager* m = manager;
    {
        // The overlay lives as long as this block, so it is gone before the alert or the page
        // opens.
        SyndicateRequestOverlay overlay;
        // The last argument is the slot in saved and failed: images at 0 to 2 and colours at 3 to
        // 5, each from front to back. That is the reverse of the grid's part numbers.
        StartSequence(_ChangeIconPart("icon_img_front", std::to_string(m->currentForegroundId), 0));
        StartSequence(_ChangeIconPart("icon_img_middle", std::to_string(m->currentMiddleId), 1));
        StartSequence(_ChangeIconPart("icon_img_back", std::to_string(m->currentBackgroundId), 2));
        StartSequence(_ChangeIconPart("icon_color_front", _icon->GetFrontColor(), 3));
        StartSequence(_ChangeIconPart("icon_color_middle", _icon->GetMiddleColor(), 4));
        StartSequence(_ChangeIconPart("icon_color_back", _icon->GetBackgroundColor(), 5));
        // Every part answers; a failed one ends the wait too, so the save never hangs.
        auto answered = [this] {
            for (int i = 0; i < 6; ++i)
                if (!saved[i] && !failed[i]) return false;
            return true;
        };
        while (!answered()) co_await NextFrame();
    }
    // Cleared before the result is examined, so that another try is possible after a failure. It
    // sends all six parts again, including those already saved.
    saving = false;
    const bool all = std::all_of(std::begin(saved), std::end(saved), [](bool b) { return b; });
    if (!all) {
        // The editor stays open to try again; the page shows what the server kept.
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_syndicate_emblemerror"));
        m->Open();
        co_return;
    }
    gameObject().SetActive(false);
    m->Open();
}

// The strings are taken by value because the sequence outlives the caller's temporaries while it
// waits for the request. Each run must set one of its two flags on every way out, since
// _SaveNewIcon waits for that.
Sequence ChangeSyndicateIcon::_ChangeIconPart(std::string field, std::string value, int flag) {
    const std::string url =
        BackendRequests::Url("syndicates/update/", std::to_string(manager->LocalSyndicateId())) + "/" +
        PercentEncodePathSegment(field) + "/" + PercentEncodePathSegment(value);
    auto request = WebRequest::PostForm(url, {{"POST", ""}});
    co_await request->Send();
    if (!request->succeeded()) {
        Debug::Log("ERROR: " + url);
        failed[flag] = true;
        co_return;
    }
    saved[flag] = true;
}

}  // namespace kyx
