// CPU cost of the inventory screen's frames on a device that draws nothing:
// input and drawing of the own inventory over a full storage page, drawing
// alone, the console crafting view, and one tip card built and drawn.
#include "block/BlockRegistry.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/rhi/ArenaTestDevice.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "input/Input.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// Nine hotbar stacks and 120 storage stacks: the board's page is full.
struct Rig {
    // Members are constructed in declaration order, so inventory and settings must stay above
    // screen, which is built from them. Destruction runs in reverse, so the HUD goes before the
    // device it was initialised with.
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    Texture items;
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};

    Rig()
    {
        // The loop below reads maxStack from the item registry, so the registries are set up
        // before it.
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        hud.init(device);
        hud.begin(1280, 720, 1280, 720);
        int placed = 0;
        // placed advances only for ids that are taken, so ids with a maxStack of 0 leave no gap:
        // the first nine taken go to hotbar slots 0 to 8, the next 120 to storage. With fewer than
        // 129 usable items the loop ends at items::Count.
        for (int id = 1; id < items::Count && placed < 129; ++id) {
            if (ItemRegistry::get(static_cast<ItemId>(id)).maxStack == 0)
                continue;
            if (placed < 9)
                inventory.slot(placed) = ItemStack(static_cast<ItemId>(id), 3);
            else
                inventory.addToStorage(static_cast<ItemId>(id), 7);
            ++placed;
        }
    }
};

void BM_InventoryFrame(benchmark::State& state)
{
    Rig rig;
    rig.screen.open(true);
    Input input;
    double now = 1.0;
    // This first update runs untimed, so whatever the freshly opened screen does only once stays
    // out of the measured frames.
    rig.screen.update(input, rig.hud, {640.0f, 500.0f}, now);
    for (auto _ : state) {
        now += 1.0 / 60.0;
        rig.hud.begin(1280, 720, 1280, 720);
        rig.screen.update(input, rig.hud, {640.0f, 500.0f}, now);
        rig.screen.render(rig.hud, rig.items, static_cast<float>(now));
    }
    state.counters["views"] = static_cast<double>(rig.screen.views_.size());
}
BENCHMARK(BM_InventoryFrame)->Unit(benchmark::kMicrosecond);

void BM_InventoryDraw(benchmark::State& state)
{
    Rig rig;
    // Case 0 opens with false, cases 1 and 2 with true, and case 2 then switches to the creative
    // view.
    rig.screen.open(state.range(0) != 0);
    if (state.range(0) == 2)
        rig.screen.openCreative();
    Input input;
    // The single update comes before timing. The loop then only begins the HUD and renders, with
    // the same time value on each pass.
    rig.screen.update(input, rig.hud, {640.0f, 500.0f}, 1.0);
    for (auto _ : state) {
        rig.hud.begin(1280, 720, 1280, 720);
        rig.screen.render(rig.hud, rig.items, 2.0f);
    }
}
BENCHMARK(BM_InventoryDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ConsoleCraftDraw(benchmark::State& state)
{
    Rig rig;
    rig.screen.openConsoleCrafting(true);
    Input input;
    rig.screen.update(input, rig.hud, {640.0f, 360.0f}, 1.0);
    for (auto _ : state) {
        rig.hud.begin(1280, 720, 1280, 720);
        rig.screen.render(rig.hud, rig.items, 2.0f);
    }
}
BENCHMARK(BM_ConsoleCraftDraw)->Unit(benchmark::kMicrosecond);

void BM_TipCardBuildAndDraw(benchmark::State& state)
{
    Rig rig;
    // byName needs the registry that the Rig constructor fills, so rig has to be declared first.
    const ItemStack sword(ItemRegistry::byName("diamond_sword"), 1);
    for (auto _ : state) {
        const TipCard card = itemTipCard(sword, MachineMode::Furnace);
        drawTipCard(rig.hud, {600.0f, 300.0f}, rig.hud.size(), card);
    }
}
BENCHMARK(BM_TipCardBuildAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
