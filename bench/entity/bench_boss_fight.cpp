// One step of the Zorvek fight in its gang phase: the shielded boss, its nine
// minions and a player on the deck, with the fireballs they throw.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// Lays a 65 x 65 plank deck once, then gives each round a new EntityManager with a boss 15 blocks
// from the player. The spawn and one first update are untimed; the 20 updates after them, one
// second of fight, are measured. World, player, inventory and clock are shared by all rounds, so
// changes to them carry over unless reset.
void BM_ZorvekFightStepWithGang(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto world = std::make_unique<World>();
    for (int z = -32; z <= 32; ++z)
        for (int x = -32; x <= 32; ++x)
            world->setBlock(x, 64, z, BlockId::Planks);
    for (const ChunkPos& p : world->loadedKeys())
        world->getChunk(p)->setState(Chunk::State::Stitched);
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    player.syncCamera();
    Inventory inventory;
    const std::vector<EntityManager::ActivityAnchor> none;
    double now = 1.0;
    for (auto _ : state) {
        state.PauseTiming();
        EntityManager m(*world, 777, DimId::NoahsArk);
        m.spawn(EntityType::Zorvek, {15.5f, 65.0f, 0.5f}).health = 1200.0f;
        m.update(player, inventory, 0.05f, now, false, true, false, none, 0.5f);
        state.ResumeTiming();
        for (int i = 0; i < 20; ++i) {
            now += 0.05;
            m.update(player, inventory, 0.05f, now, false, true, false, none, 0.5f);
        }
        // Undoes what the fight did to the player's place, grab time and speed, so that the next
        // round starts from the same position.
        player.pos = {0.5f, 65.0f, 0.5f};
        player.zorvekGrabTime = 0.0f;
        player.vel = glm::vec3(0.0f);
    }
    // Counts single updates as items, so the reported rate is steps per second, not rounds.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ZorvekFightStepWithGang)->Unit(benchmark::kMicrosecond);

} // namespace
