#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "inventory/Inventory.h"
#include "platform/Input.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <memory>

using namespace tevak2;

namespace {

// Stone up to 63 over 3 x 3 chunks around the origin, with slabs and posts to walk into.
void buildGround(World& w)
{
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int y = 0; y < 64; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, BlockId::Stone);
            for (int i = 0; i < 16; i += 3) {
                c->setBlock(i, 64, (i * 7) & 15, BlockId::StoneSlab);
                c->setBlock((i * 5) & 15, 64, i, BlockId::Planks);
                c->setBlock((i * 5) & 15, 65, i, BlockId::Planks);
            }
            c->compact();
            c->setState(Chunk::State::Stitched);
            w.insertChunk(c);
        }
    }
}

// One frame of the controller while the player walks forward, turning a
// little each frame so the walk circles over the obstacles. Includes the
// hands' aim ray and the survival tick.
void BM_ControllerWalkFrame(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    buildGround(w);
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    Inventory inv;
    PlayerController c(p);
    c.world = &w;
    c.inventory = &inv;
    Input input;
    input.keyNow[87] = 1; // W
    input.mouseDelta = {4.0f, 0.0f};
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        c.update(input, 1.0 / 60.0, true, now, 0.12f);
        benchmark::DoNotOptimize(p.pos);
    }
}
BENCHMARK(BM_ControllerWalkFrame);

// The aim ray over five blocks of air into a wall, as the hands cast it.
void BM_Raycast5Blocks(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    buildGround(w);
    w.setBlock(6, 65, 3, BlockId::Stone);
    const glm::vec3 eye(1.3f, 65.62f, 3.4f);
    const glm::vec3 dir = glm::vec3(6.5f, 65.5f, 3.5f) - eye;
    for (auto _ : state) {
        RaycastHit h = raycast(w, eye, dir, 5.5f, false);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_Raycast5Blocks);

} // namespace
