// The per-frame work of the crafting pane and the inventory screen's layout,
// over a full inventory: nine hotbar stacks and 191 storage stacks of items
// that recipes use, so most recipes are touched.
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "input/Input.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

using namespace tevak2;

namespace {

// 200 distinct items: every ingredient of the table first, then others.
std::vector<ItemId> fullInventoryItems()
{
    Crafting::init();
    std::vector<ItemId> out;
    std::set<ItemId> seen;
    for (const Recipe& r : Crafting::recipes()) {
        for (const Ingredient& g : r.in) {
            if (out.size() < 200 && seen.insert(g.id).second)
                out.push_back(g.id);
        }
    }
    for (int id = 1; out.size() < 200 && id < items::Count; ++id) {
        if (ItemRegistry::get(static_cast<ItemId>(id)).maxStack > 0 && seen.insert(static_cast<ItemId>(id)).second)
            out.push_back(static_cast<ItemId>(id));
    }
    return out;
}

struct FullInventory {
    Inventory inventory;

    FullInventory()
    {
        const std::vector<ItemId> items = fullInventoryItems();
        // Three of each, one of an item that does not stack: one stack per item.
        auto countOf = [](ItemId id) { return Inventory::storageMaxStackFor(id) > 1 ? 3 : 1; };
        for (int j = 0; j < Inventory::kHotbarSize; ++j)
            inventory.slot(j) = ItemStack(items[static_cast<size_t>(j)], countOf(items[static_cast<size_t>(j)]));
        for (size_t i = Inventory::kHotbarSize; i < items.size(); ++i)
            inventory.addToStorage(items[i], countOf(items[i]));
    }
};

void BM_Available(benchmark::State& state)
{
    FullInventory full;
    for (auto _ : state) {
        std::vector<int> ready = Crafting::available(full.inventory, true, false);
        benchmark::DoNotOptimize(ready.data());
    }
    state.counters["recipes"] = static_cast<double>(Crafting::available(full.inventory, true, false).size());
    state.counters["stacks"] = static_cast<double>(full.inventory.storageUsedSlots() + Inventory::kHotbarSize);
}
BENCHMARK(BM_Available);

void BM_NearMisses(benchmark::State& state)
{
    FullInventory full;
    for (auto _ : state) {
        std::vector<int> near = Crafting::nearMisses(full.inventory, true, false, 14);
        benchmark::DoNotOptimize(near.data());
    }
    state.counters["misses"] = static_cast<double>(Crafting::nearMisses(full.inventory, true, false, 1000).size());
}
BENCHMARK(BM_NearMisses);

void BM_RebuildCraftLists(benchmark::State& state)
{
    FullInventory full;
    Settings settings;
    InventoryScreen screen(full.inventory, settings);
    screen.open(true);
    for (auto _ : state) {
        screen.rebuildCraftLists();
        benchmark::DoNotOptimize(screen.craftNearUnique_.data());
    }
}
BENCHMARK(BM_RebuildCraftLists);

// One buildLayout of the own inventory with 191 notes on the board, in each board mode.
void BM_LayoutPass(benchmark::State& state)
{
    FullInventory full;
    Settings settings;
    InventoryScreen screen(full.inventory, settings);
    HudRenderer hud;
    hud.width = 1280.0f;
    hud.height = 720.0f;
    screen.open(false);
    screen.board_.mode = static_cast<int32_t>(state.range(0));
    screen.buildLayout(hud); // gives every item its first spot
    for (auto _ : state) {
        screen.buildLayout(hud);
        screen.computeBounds();
        benchmark::DoNotOptimize(screen.views_.data());
    }
    state.counters["views"] = static_cast<double>(screen.views_.size());
}
BENCHMARK(BM_LayoutPass)->Arg(NoteBoard::Free)->Arg(NoteBoard::Grid)->Arg(NoteBoard::Stacks);

// One input frame of the own inventory over a full storage, the pointer
// resting on a note: crafting lists, layout, focus and the click step.
void BM_InventoryInputFrame(benchmark::State& state)
{
    FullInventory full;
    Settings settings;
    InventoryScreen screen(full.inventory, settings);
    HudRenderer hud;
    screen.open(true);
    Input input;
    double now = 1.0;
    screen.update(input, hud, {0.0f, 0.0f}, now);
    const InventoryScreen::SlotView& note = screen.views_[40];
    const glm::vec2 pointer{note.x + 4.0f, note.y + 4.0f};
    for (auto _ : state) {
        now += 1.0 / 60.0;
        screen.update(input, hud, pointer, now);
        benchmark::DoNotOptimize(screen.views_.data());
    }
    state.counters["views"] = static_cast<double>(screen.views_.size());
}
BENCHMARK(BM_InventoryInputFrame);

// One frame of the console crafting view with nothing pressed: the list is rebuilt.
void BM_ConsoleCraftFrame(benchmark::State& state)
{
    FullInventory full;
    Settings settings;
    InventoryScreen screen(full.inventory, settings);
    HudRenderer hud;
    screen.openConsoleCrafting(true);
    Input input;
    for (auto _ : state) {
        screen.updateConsoleCraft(input, hud, 1.0);
        benchmark::DoNotOptimize(screen.consoleList_.data());
    }
    state.counters["entries"] = static_cast<double>(screen.consoleList_.size());
}
BENCHMARK(BM_ConsoleCraftFrame);

// The hovered stack's card, built as the screen does every frame, for a tool,
// a fuel and a caged animal.
void BM_TipCardBuild(benchmark::State& state)
{
    ItemRegistry::init();
    ItemStack stacks[3] = {ItemStack(items::DiamondSword, 1), ItemStack(items::Coal, 12),
                           ItemStack(items::AnimalCage, 1)};
    stacks[2].caged.type = 0;
    const ItemStack& stack = stacks[state.range(0)];
    for (auto _ : state) {
        TipCard card = itemTipCard(stack, MachineMode::Furnace);
        benchmark::DoNotOptimize(card.rows.data());
    }
}
BENCHMARK(BM_TipCardBuild)->Arg(0)->Arg(1)->Arg(2);

} // namespace
