#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "support/StoneGround.h"

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <memory>

using namespace tevak2;

namespace {

// One frame of the controller while the player walks forward, turning a
// little each frame so the walk circles over the obstacles. Includes the
// hands' aim ray and the survival tick.
void BM_ControllerWalkFrame(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    benchsupport::buildStoneGround(w);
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

// One frame of the controller in the Ultra mode: running and turning with
// the revolver's trigger held, a jump and a dash now and then, through the
// moveset, the arsenal and the hands' aim.
void BM_ControllerUltraFrame(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    benchsupport::buildStoneGround(w);
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    p.mode = GameMode::Ultra;
    Inventory inv;
    PlayerController c(p);
    c.world = &w;
    c.inventory = &inv;
    Input input;
    input.keyNow[87] = 1; // W
    input.mouseNow[0] = 1;
    input.mouseDelta = {4.0f, 0.0f};
    double now = 0.0;
    int frame = 0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        ++frame;
        input.keyNow[32] = frame % 40 == 0 ? 1 : 0;  // jump
        input.keyNow[341] = frame % 97 == 0 ? 1 : 0; // dash
        c.update(input, 1.0 / 60.0, true, now, 0.12f);
        if (p.pos.x > 14.0f || p.pos.x < -14.0f || p.pos.z > 14.0f || p.pos.z < -14.0f || p.pos.y < 60.0f) {
            p.pos = {0.5f, 66.0f, 0.5f};
            p.vel = glm::vec3(0.0f);
        }
        benchmark::DoNotOptimize(p.pos);
    }
}
BENCHMARK(BM_ControllerUltraFrame);

// The aim ray over five blocks of air into a wall, as the hands cast it.
void BM_Raycast5Blocks(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    benchsupport::buildStoneGround(w);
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
