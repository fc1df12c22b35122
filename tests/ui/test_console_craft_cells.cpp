// The console crafting list under the pointer: a click on any visible cell,
// on every row, selects that cell's recipe.
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ConsoleCraftCells, AClickOnEachVisibleCellSelectsItsRecipe)
{
    Crafting::init();
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    hud.width = 1280;
    hud.height = 720;
    screen.openConsoleCrafting(false);
    double now = 10.0;
    // Sends a press frame and then a release frame, each with a fresh Input and both at the same
    // clock value. The clock moves on one second per click, so the first click runs at 11.0 and
    // the next at 12.0.
    auto click = [&](glm::vec2 p) {
        now += 1.0;
        screen.pointer_ = p;
        for (int press : {1, 0}) {
            Input in;
            in.mouseNow[0] = press;
            screen.updateConsoleCraft(in, hud, now);
        }
    };
    // Runs the update with the pointer off the screen before the layout and the recipe list are
    // read.
    click({-50.0f, -50.0f});
    const auto l = screen.consoleLayout(hud.size());
    const int n = static_cast<int>(screen.consoleList_.size());
    ASSERT_GE(l.rows, 2);
    // Keeps consoleList_[k] in range for the two rows clicked below.
    ASSERT_GE(n, 2 * l.cols);
    for (int k = 0; k < 2 * l.cols; ++k) {
        // The remainder gives the column and the integer division the row: with 5 columns, k = 7
        // is column 2 of row 1.
        const glm::vec2 centre{l.list.x + static_cast<float>(k % l.cols) * (l.cell + l.gap) + l.cell / 2,
                               l.list.y + static_cast<float>(k / l.cols) * (l.cell + l.gap) + l.cell / 2};
        click(centre);
        EXPECT_EQ(screen.consoleSelectedRecipe(), screen.consoleList_[static_cast<size_t>(k)].recipe) << k;
    }
}
