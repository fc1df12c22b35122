/*
 * Times one tick of three movesets running over a small stone world, and one frame of the weapon
 * arsenal with both triggers held. The moveset runs share a pattern: set up the block registry,
 * build the ground, then turn the camera, update and recentre the player in each iteration. The
 * registry comes first because the ground is made of its blocks. The arsenal run needs neither
 * world nor player.
 */
#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "player/SolMoveset.h"
#include "player/TerraMoveset.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// Stone up to 63 over 3 x 3 chunks with a few posts and stairs to run into.
void buildGround(World& w)
{
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            // Fills y 0 to 63, so the walking surface is at 64, the height where the players
            // start.
            for (int y = 0; y < 64; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, BlockId::Stone);
            // Stairs go to (0,0), (4,12), (8,8) and (12,4), planks to (0,0), (4,4), (8,8) and
            // (12,12). The planks are set second and replace the stairs where both land, leaving
            // two stairs and four planks per chunk.
            for (int i = 0; i < 16; i += 4) {
                c->setBlock(i, 64, (i * 7) & 15, BlockId::StoneStairs);
                c->setBlock((i * 5) & 15, 64, i, BlockId::Planks);
            }
            c->compact();
            c->setState(Chunk::State::Stitched);
            w.insertChunk(c);
        }
    }
}

// Keeps the runner inside the built ground.
void recenter(Player& p)
{
    // The ground spans -16 to 31 on x and z, so a limit of 14 acts before the nearer edge.
    // Velocity is cleared too, or the old motion would carry on from the new spot.
    if (p.pos.x > 14.0f || p.pos.x < -14.0f || p.pos.z > 14.0f || p.pos.z < -14.0f || p.pos.y < 60.0f) {
        p.pos = {0.5f, 66.0f, 0.5f};
        p.vel = glm::vec3(0.0f);
    }
}

// One tick of running in a circle with a jump now and then.
void BM_SolUpdate(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    buildGround(w);
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    SolMoveset sol;
    sol.reset(0.0f);
    SolInput in;
    in.move = {0.3f, 1.0f};
    int tick = 0;
    for (auto _ : state) {
        in.cameraYawDeg += 2.0f;
        // True for a single tick in every 40, first on tick 40. At 2 degrees a tick a full turn
        // takes 180 ticks.
        in.jumpPressed = (++tick % 40) == 0;
        in.jumpHeld = in.jumpPressed;
        benchmark::DoNotOptimize(sol.update(p, w, in, 1.0f / 60.0f, 30.0f));
        recenter(p);
    }
}
BENCHMARK(BM_SolUpdate);

void BM_UltraUpdate(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    buildGround(w);
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    UltraMoveset u;
    UltraInput in;
    in.move = {0.3f, 1.0f};
    int tick = 0;
    for (auto _ : state) {
        in.cameraYawDeg += 2.0f;
        ++tick;
        in.jumpPressed = tick % 40 == 0;
        // 97 and 40 share no factor, so a dash and a jump fall on the same tick only once in 3880.
        in.dashPressed = tick % 97 == 0;
        benchmark::DoNotOptimize(u.update(p, w, in, 1.0f / 60.0f, 30.0f));
        recenter(p);
    }
}
BENCHMARK(BM_UltraUpdate);

void BM_TerraUpdate(benchmark::State& state)
{
    BlockRegistry::init();
    World w;
    buildGround(w);
    Player p;
    p.pos = {0.5f, 64.0f, 0.5f};
    TerraMoveset t;
    TerraInput in;
    in.move = {0.3f, 1.0f};
    in.jumpHeld = true;
    for (auto _ : state) {
        in.cameraYawDeg += 2.0f;
        benchmark::DoNotOptimize(t.update(p, w, in, 1.0f / 60.0f, 30.0f));
        recenter(p);
    }
}
BENCHMARK(BM_TerraUpdate);

// One frame of the weapons with the trigger held: the nailgun's stream and
// the firestarter's oil, the busiest weapons.
void BM_UltraArsenalUpdate(benchmark::State& state)
{
    UltraArsenal a;
    a.debugSetSlot(2, 0, UltraWeaponForm::Standard);
    UltraArsenalInput in;
    in.dt = 1.0f / 60.0f;
    in.primaryHeld = true;
    in.altHeld = true;
    for (auto _ : state) {
        std::vector<UltraFireEvent> events = a.update(in);
        benchmark::DoNotOptimize(events.data());
    }
}
BENCHMARK(BM_UltraArsenalUpdate);

} // namespace
