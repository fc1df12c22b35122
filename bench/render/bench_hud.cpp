#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/rhi/ArenaTestDevice.h"
#include "inventory/Inventory.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// CPU cost of one survival HUD frame (crosshair, attack meter, a full hotbar with
// counts, offhand, hearts of a higher tier, hunger, stats line) on a device that
// draws nothing. The first argument picks the classic (1) or the lifted (0)
// hotbar; the second gives the block atlas a device texture (1), so the block
// items are drawn as cubes, or none (0), so they stay flat.
void survivalHudFrame(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    hud.init(device);
    Texture atlas;
    if (state.range(1) != 0)
        atlas.create2DArray(device, 16, 16, 256, nullptr, false, true);
    Player player;
    player.health = 57.0f;
    player.hunger = 13.0f;
    player.stat(StatKind::Mining).level = 4;
    Inventory inventory;
    const BlockId blocks[] = {BlockId::Stone, BlockId::WoodOak, BlockId::Torch, BlockId::Dirt, BlockId::Sand};
    for (int i = 0; i < 9; ++i)
        inventory.slot(i) = ItemStack(static_cast<ItemId>(blocks[i % 5]), 1 + i * 7);
    inventory.offhand() = ItemStack(static_cast<ItemId>(BlockId::Torch), 16);
    inventory.selected = 2;
    const bool classic = state.range(0) != 0;
    for (auto _ : state) {
        hud.begin(1920, 1080, 1920, 1080);
        hud.updateHotbar(classic, inventory.selectedHotbar(), 1.0f / 60.0f, false);
        hud.renderHud(player, inventory, atlas, 0.6f, 0.0f, nullptr, false);
    }
}
BENCHMARK(survivalHudFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// CPU cost of a HUD pass of 120 solid quads, about what one frame of play draws,
// on a device that draws nothing: one upload and one draw per quad.
void hudQuads120(benchmark::State& state)
{
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    hud.init(device);
    for (auto _ : state) {
        hud.begin(1920, 1080, 1920, 1080);
        for (int i = 0; i < 120; ++i) {
            const float x = static_cast<float>(i % 12) * 40.0f;
            const float y = static_cast<float>(i / 12) * 30.0f;
            hud.rect(x, y, 36.0f, 26.0f, glm::vec4(0.1f, 0.2f, 0.3f, 0.8f));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}

} // namespace

BENCHMARK(hudQuads120)->Unit(benchmark::kMicrosecond);
