// The entity pass over 200 mobs of mixed kinds on a device that draws nothing
// (what the CPU pays to record the pass), the same over 200 mobs drawn from every
// kind with a box model, some dressed and armed, and building every box model once.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "render/DynamicLights.h"
#include "mobmodel/MobModel.h"
#include "render/MobRenderer.h"
#include "render/Texture.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevak2 {
namespace {

const EntityType kBenchKinds[] = {EntityType::Cow,      EntityType::Pig,       EntityType::Sheep,
                                  EntityType::Chicken,  EntityType::Villager,  EntityType::Zombie,
                                  EntityType::Skeleton, EntityType::Spider,    EntityType::Blastling,
                                  EntityType::Slime,    EntityType::Kith42,    EntityType::Secondman};

// Lays the mobs out in 10 rows of 20, two blocks apart, cycling through the kinds. 200 mobs over
// 12 kinds gives the first eight kinds 17 mobs and the other four 16. The fixed formulas make
// every run draw the same scene.
std::vector<Entity> benchMobs()
{
    std::vector<Entity> mobs;
    for (int i = 0; i < 200; ++i) {
        Entity e;
        e.type = kBenchKinds[i % std::size(kBenchKinds)];
        e.netId = static_cast<uint32_t>(i + 1);
        e.size = mobDef(e.type).size;
        e.pos = {static_cast<float>(i % 20) * 2.0f, 64.0f, static_cast<float>(i / 20) * 2.0f};
        // Steps of 37 degrees spread the facings: mob 10 gets 370 % 360 = 10. No two of the 200
        // share a yaw, as 37 and 360 have no common factor.
        e.yaw = static_cast<float>(i * 37 % 360);
        mobs.push_back(e);
    }
    return mobs;
}

// The registries are set up before the renderer and the mobs. Time and positions advance together
// by one 60 Hz frame per iteration, so no two passes see the same state.
void BM_EntityPass200Mobs(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    MobRenderer renderer;
    renderer.init(device);
    World world;
    Texture atlas;
    DynamicLightSet lights;
    std::vector<Entity> mobs = benchMobs();
    const glm::mat4 vp(1.0f);
    double time = 10.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        for (Entity& e : mobs)
            e.pos.x += 0.02f; // walking, so the derived animation runs
        renderer.render(mobs, vp, world, 1.0f, time, atlas, lights, false, glm::vec3(20.0f, 66.0f, 10.0f), 128,
                        nullptr);
    }
    // Worked out from the models after the timed loop, as the sum of every mob's parts at variant
    // 0. It is not a count taken from the device.
    size_t parts = 0;
    for (const Entity& e : mobs)
        parts += partsFor(e.type, 0).size();
    state.counters["draws"] = static_cast<double>(parts);
}
BENCHMARK(BM_EntityPass200Mobs)->Unit(benchmark::kMicrosecond);

// Every kind with a box model in turn; every fifth mob wears a helmet and holds
// a sword, and the buffalo and the numeral show their glowing states.
std::vector<Entity> benchEveryFamily()
{
    // Asks each type for its parts and skips those that have none, so a newly added box model
    // joins the mix without a list to edit here.
    std::vector<EntityType> kinds;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t)
        if (!partsFor(static_cast<EntityType>(t), 0).empty())
            kinds.push_back(static_cast<EntityType>(t));
    // Looked up by name, so ItemRegistry::init must have run before this function is called.
    const uint16_t helmet = ItemRegistry::byName("iron_helmet");
    const uint16_t sword = ItemRegistry::byName("iron_sword");
    std::vector<Entity> mobs;
    for (int i = 0; i < 200; ++i) {
        Entity e;
        e.type = kinds[static_cast<size_t>(i) % kinds.size()];
        e.netId = static_cast<uint32_t>(i + 1);
        e.size = mobDef(e.type).size;
        e.pos = {static_cast<float>(i % 20) * 3.0f, 64.0f, static_cast<float>(i / 20) * 3.0f};
        e.yaw = static_cast<float>(i * 37 % 360);
        e.variant = static_cast<uint8_t>(i % 4);
        // Picks mobs 0, 5, 10 and so on, 40 of the 200.
        if (i % 5 == 0) {
            e.equipArmor[0] = helmet;
            e.equipMain = sword;
        }
        mobs.push_back(e);
    }
    return mobs;
}

// Same loop as the mixed-kind pass, but over the wider set of models, with the mobs three blocks
// apart instead of two.
void BM_EntityPass200MobsEveryFamily(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    MobRenderer renderer;
    renderer.init(device);
    World world;
    Texture atlas;
    DynamicLightSet lights;
    std::vector<Entity> mobs = benchEveryFamily();
    const glm::mat4 vp(1.0f);
    double time = 10.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        for (Entity& e : mobs)
            e.pos.x += 0.02f;
        renderer.render(mobs, vp, world, 1.0f, time, atlas, lights, false, glm::vec3(30.0f, 66.0f, 15.0f), 128,
                        nullptr);
    }
    // Counts the distinct kinds really present among the 200 mobs, which shows how much of the
    // model set the timing covers.
    std::vector<bool> seen(static_cast<size_t>(EntityType::COUNT), false);
    for (const Entity& e : mobs)
        seen[static_cast<size_t>(e.type)] = true;
    state.counters["kinds"] = static_cast<double>(std::count(seen.begin(), seen.end(), true));
}
BENCHMARK(BM_EntityPass200MobsEveryFamily)->Unit(benchmark::kMicrosecond);

void BM_BuildEveryModelOnce(benchmark::State& state)
{
    size_t parts = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counter reports the parts of one full build and does not
        // grow with the number of iterations.
        parts = 0;
        for (int t = 0; t < 157; ++t) {
            std::vector<Part> built = buildPartsFor(static_cast<EntityType>(t), 0);
            parts += built.size();
            benchmark::DoNotOptimize(built.data());
        }
    }
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_BuildEveryModelOnce)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tevak2
