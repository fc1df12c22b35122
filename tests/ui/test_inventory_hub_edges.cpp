// The machine hub at its edges: a machine whose remembered recipe lies past its
// list, and the pad's targets for the last machine of the overview.
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace tevak2;

namespace {

// The remembered recipe is stored as given, so it may be negative or past the list, which is just
// what the tests need.
JadeMachines::MachineOverview machineWith(int x, int recipes, int current)
{
    JadeMachines::MachineOverview m;
    m.position.x = x;
    m.block = static_cast<BlockId>(263);
    m.recipes.resize(static_cast<size_t>(recipes));
    m.name = "mill";
    m.currentRecipe = current;
    return m;
}

// Like the other hub rig but with the machines chosen by each test, as the edge lies in their
// recipe lists. The hub gets a single vault page.
struct EdgeRig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    std::array<ItemStack, 27> slots{};
    double now = 1.0;

    explicit EdgeRig(const std::vector<JadeMachines::MachineOverview>& list)
    {
        Crafting::init();
        hud.width = 1280;
        hud.height = 720;
        slots[24] = ItemStack(1, 1);
        screen.openJadeMachine(slots.data(), BlockId::MachineManagementHub, list);
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    void click(const glm::vec4& r)
    {
        const glm::vec2 c{r.x + r.z / 2, r.y + r.w / 2};
        // The press and the release each get their own frame and a later time, as update tells a
        // click by the change between frames.
        for (int press : {1, 0}) {
            Input in;
            in.mouseNow[0] = press;
            now += 0.1;
            screen.update(in, hud, c, now);
        }
    }
};

// Counts the targets equal to r in all four values, not those lying within it. Exact float
// comparison works here as long as the target and r come from the same layout.
size_t targetsInside(const std::vector<glm::vec4>& targets, const glm::vec4& r)
{
    return static_cast<size_t>(std::count_if(targets.begin(), targets.end(), [&](const glm::vec4& t) {
        return t.x == r.x && t.y == r.y && t.z == r.z && t.w == r.w;
    }));
}

} // namespace

TEST(InventoryHubEdges, ARecipePastTheListSelectsTheLastOne)
{
    // Index 9 in a list of six is brought back to 5, and -4 in a list of three to 0, so a bad
    // index ends at the nearer end of the list.
    EdgeRig r({machineWith(0, 6, 9), machineWith(1, 3, -4)});
    r.click(r.screen.hubMachineRowRect(0));
    EXPECT_EQ(r.screen.hubRecipe_, 5);
    r.click(r.screen.hubMachineRowRect(1));
    EXPECT_EQ(r.screen.hubRecipe_, 0);
}

TEST(InventoryHubEdges, PadTargetsFollowTheSelectedMachinesRecipes)
{
    // The first machine has six recipes and the selected one just one. Were the targets built from
    // the first machine, row 1 would be among them and the pad could focus an empty row.
    EdgeRig r({machineWith(0, 6, 0), machineWith(1, 1, 0)});
    r.click(r.screen.hubMachineRowRect(1));
    ASSERT_EQ(r.screen.hubSelected_, 1);
    const std::vector<glm::vec4> targets = r.screen.controllerExtraTargets(r.hud);
    EXPECT_EQ(targetsInside(targets, r.screen.hubRecipeRowRect(0)), 1u);
    EXPECT_EQ(targetsInside(targets, r.screen.hubRecipeRowRect(1)), 0u);
}
