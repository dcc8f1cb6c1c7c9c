/*
 * Checks how the row panel maps rows to its five buttons and back, which buttons a choice of rows
 * lights, and that a press closes it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/presentation/hud/RowSelectButtons.h"

namespace {

TEST(RowSelect, RowsMapToTheirButtonsWithTheOuterRowsOnTheNearestOne) {
    // Rows 1 to 5 go to buttons 0 to 4, and a row outside them to the nearest end: 0 gives 0, 6
    // gives 4.
    const std::pair<int, int> rowToButton[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2},
                                               {4, 3},  {5, 4}, {6, 4}, {9, 4}};
    for (auto [row, button] : rowToButton)
        EXPECT_EQ(RowSelectButtons::ConvertRowToButton(row), button) << row;
    // Not a full inverse: row 0 goes to button 0, which goes back to row 1.
    const std::pair<int, int> buttonToRow[] = {{-1, 1}, {0, 1}, {2, 3}, {4, 5}, {7, 5}};
    for (auto [button, row] : buttonToRow)
        EXPECT_EQ(RowSelectButtons::ConvertButtonToRow(button), row) << button;
}

TEST(RowSelect, AChoiceOfTheOuterRowsLightsTheEndButtonsAndThePanelCountsAsAnOpenMenu) {
    kyx::Engine engine;
    RowSelectButtons* menu = RowSelectButtons::Create(&kyx::UIFactory::CreateCanvas("Panels")->gameObject());
    EXPECT_FALSE(menu->IsOpen());
    menu->Open({0, 6});
    EXPECT_TRUE(menu->IsOpen());
    const bool lit[] = {true, false, false, false, true};
    for (size_t i = 0; i < RowSelectButtons::kButtons; ++i)
        EXPECT_EQ(menu->buttons[i]->interactable, lit[i]) << i;
    menu->buttons[0]->Press();  // no row choice waits: the panel closes all the same
    EXPECT_FALSE(menu->IsOpen());
}

}  // namespace
