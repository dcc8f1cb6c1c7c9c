#include "src/presentation/hud/RowSelectButtons.h"

#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/SelectionActions.h"
#include "src/match/GameManager.h"

namespace ui = kyx::UIFactory;

RowSelectButtons* RowSelectButtons::Create(kyx::GameObject* parent) {
    kyx::Image* bar =
        ui::CreateImage(parent, "RowButtons", {0, 0, 0, 0.35f}, {{0.5f, 0.5f}, {0, -150}, {760, 60}});
    auto* menu = parent->AddComponent<RowSelectButtons>();
    menu->panel = &bar->gameObject();
    for (size_t i = 0; i < kButtons; ++i) {
        const int row = ConvertButtonToRow(static_cast<int>(i));
        kyx::Button* b =
            ui::CreateButton(menu->panel, "Row" + std::to_string(row), "Row " + std::to_string(row),
                             {{0.5f, 0.5f}, {(row - 3) * 150.f, 0}, {136, 44}});
        b->onClick.AddListener([menu, row] { menu->PressedButton(row); });
        menu->buttons[i] = b;
    }
    menu->panel->SetActive(false);
    return menu;
}

int RowSelectButtons::ConvertRowToButton(int row) {
    return std::clamp(std::clamp(row, 0, 6) - 1, 0, 4);
}

int RowSelectButtons::ConvertButtonToRow(int button) {
    return std::clamp(button, 0, 4) + 1;
}

void RowSelectButtons::Open(const std::vector<int>& rows) {
    for (size_t i = 0; i < kButtons; ++i)
        buttons[i]->interactable = std::any_of(rows.begin(), rows.end(), [i](int row) {
            return ConvertRowToButton(row) == static_cast<int>(i);
        });
    panel->SetActive(true);
}

void RowSelectButtons::Close() {
    panel->SetActive(false);
}

void RowSelectButtons::PressedButton(int row) {
    GameManager* gm = GameManager::instance;
    if (auto* choice = gm ? dynamic_cast<SelectRow*>(gm->GetCurrentAction()) : nullptr) choice->Select(row);
    Close();
}

bool RowSelectButtons::IsOpen() const {
    return panel && panel->activeSelf();
}

void RowSelectButtons::OnDestroy() {
    if (instance == this) instance = nullptr;
}
