// The entity frame update and the shared brain frame over crowds of mixed
// mobs on generated flat ground.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tevak2;

namespace {

constexpr int kChunks = 6; // 96 x 96 blocks
constexpr int kGround = 5; // the standing height of the default flat world
constexpr float kCentre = 48.5f;

World& flatWorld()
{
    static std::unique_ptr<World> world = [] {
        BlockRegistry::init();
        ItemRegistry::init();
        auto w = std::make_unique<World>();
        WorldGen gen(77, GenMode::Superflat, SuperflatConfig{});
        for (int cz = 0; cz < kChunks; ++cz) {
            for (int cx = 0; cx < kChunks; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*c);
                c->setState(Chunk::State::Stitched);
                w->insertChunk(c);
            }
        }
        return w;
    }();
    return *world;
}

constexpr EntityType kMix[] = {
    EntityType::Cow,    EntityType::Pig,    EntityType::Sheep,    EntityType::Chicken, EntityType::Zombie,
    EntityType::Spider, EntityType::Rabbit, EntityType::Skeleton, EntityType::Slime,   EntityType::Donkey,
};

// n mobs on a spiral around the centre, within 40 blocks.
void populate(EntityManager& m, int n)
{
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        const float r = 3.0f + 37.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(n));
        Entity& e = m.spawn(kMix[i % std::size(kMix)], {kCentre + std::cos(a) * r, kGround, kCentre + std::sin(a) * r});
        e.onGround = true;
    }
}

Player centredPlayer()
{
    Player p;
    p.pos = {kCentre, static_cast<float>(kGround), kCentre};
    p.syncCamera();
    return p;
}

// One brain frame for each of 100 mixed mobs.
void BM_BrainFrames100Mixed(benchmark::State& state)
{
    World& w = flatWorld();
    World::ReadScope scope(w);
    EntityManager m(w, 11, DimId::Overworld);
    populate(m, 100);
    Player player = centredPlayer();
    Inventory inventory;
    double t = 0.0;
    for (auto _ : state) {
        for (Entity& e : m.mutableEntities())
            m.stepAI(e, player, inventory, 0.05f, t, true, true, 0.6f);
        t += 0.05;
        benchmark::ClobberMemory();
    }
    state.counters["mobs"] = static_cast<double>(m.count());
}
BENCHMARK(BM_BrainFrames100Mixed)->Unit(benchmark::kMicrosecond);

// The kinds with behaviours of their own: animals, hoppers, wanderers, the
// hostile pack, chargers, casters, the machine and the buffalo.
constexpr EntityType kBehaviourMix[] = {
    EntityType::Cow,       EntityType::Fish,        EntityType::ToskoCube,  EntityType::Walrus,
    EntityType::TallAlien, EntityType::Sipling,     EntityType::Zombie,     EntityType::Skeleton,
    EntityType::Blastling, EntityType::Spider,      EntityType::Slime,      EntityType::Secondman,
    EntityType::GurgleToilet, EntityType::Wailer,   EntityType::Emberkin,   EntityType::SleepyStar,
    EntityType::BoilerBot, EntityType::Buffalo,     EntityType::Kith48,     EntityType::Kith40,
};

// A world of its own: blastlings blow craters into it.
World& craterWorld()
{
    static std::unique_ptr<World> world = [] {
        flatWorld();
        auto w = std::make_unique<World>();
        WorldGen gen(78, GenMode::Superflat, SuperflatConfig{});
        for (int cz = 0; cz < kChunks; ++cz) {
            for (int cx = 0; cx < kChunks; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*c);
                c->setState(Chunk::State::Stitched);
                w->insertChunk(c);
            }
        }
        return w;
    }();
    return *world;
}

std::unique_ptr<EntityManager> behaviourCrowd(World& w, int n)
{
    auto m = std::make_unique<EntityManager>(w, 13, DimId::Overworld);
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        const float r = 3.0f + 37.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(n));
        Entity& e = m->spawn(kBehaviourMix[i % std::size(kBehaviourMix)],
                             {kCentre + std::cos(a) * r, kGround, kCentre + std::sin(a) * r});
        e.onGround = true;
    }
    return m;
}

// One brain frame for each of 200 mobs of the kinds above; the crowd is made
// again every 100 frames (untimed), so blasts and deaths do not thin it out.
void BM_BrainFrames200BehaviourMix(benchmark::State& state)
{
    World& w = craterWorld();
    World::ReadScope scope(w);
    std::unique_ptr<EntityManager> m = behaviourCrowd(w, 200);
    Player player = centredPlayer();
    player.mode = GameMode::Survival;
    Inventory inventory;
    double t = 0.0;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 100 == 0) {
            state.PauseTiming();
            m = behaviourCrowd(w, 200);
            state.ResumeTiming();
        }
        for (Entity& e : m->mutableEntities())
            if (e.alive)
                m->stepAI(e, player, inventory, 0.05f, t, true, true, 0.6f);
        t += 0.05;
        benchmark::ClobberMemory();
    }
    state.counters["mobs"] = 200.0;
}
BENCHMARK(BM_BrainFrames200BehaviourMix)->Unit(benchmark::kMicrosecond);

// The same frame with a village of 20 residents among 80 animals and monsters:
// routines, courting and children's parent search.
void BM_BrainFrames100WithVillagers(benchmark::State& state)
{
    World& w = flatWorld();
    World::ReadScope scope(w);
    EntityManager m(w, 11, DimId::Overworld);
    populate(m, 80);
    for (int i = 0; i < 20; ++i) {
        Entity v = m.makeMob(EntityType::Villager, {kCentre + static_cast<float>(i % 5) * 3.0f, kGround,
                                                    kCentre + static_cast<float>(i / 5) * 3.0f});
        v.netId = 5000 + static_cast<uint32_t>(i);
        v.familyId = 100 + static_cast<uint32_t>(i);
        v.onGround = true;
        v.age = i % 4 == 0 ? -60.0f : 0.0f;
        m.mutableEntities().push_back(v);
    }
    Player player = centredPlayer();
    Inventory inventory;
    double t = 0.0;
    float day = 0.1f;
    for (auto _ : state) {
        for (Entity& e : m.mutableEntities())
            m.stepAI(e, player, inventory, 0.05f, t, false, true, day);
        t += 0.05;
        day = day + 0.001f > 1.0f ? 0.0f : day + 0.001f;
        m.flushPending();
        benchmark::ClobberMemory();
    }
    state.counters["mobs"] = static_cast<double>(m.count());
}
BENCHMARK(BM_BrainFrames100WithVillagers)->Unit(benchmark::kMicrosecond);

// The whole update of a dimension with 200 mobs around the player.
void BM_EntityUpdate200Mobs(benchmark::State& state)
{
    World& w = flatWorld();
    EntityManager m(w, 12, DimId::Overworld);
    populate(m, 200);
    m.flushPending();
    Player player = centredPlayer();
    Inventory inventory;
    const std::vector<EntityManager::ActivityAnchor> anchors;
    double t = 0.0;
    for (auto _ : state) {
        m.update(player, inventory, 0.05f, t, true, true, false, anchors, 0.6f);
        t += 0.05;
    }
    state.counters["mobs"] = static_cast<double>(m.count());
}
BENCHMARK(BM_EntityUpdate200Mobs)->Unit(benchmark::kMicrosecond);

} // namespace
