/*
 * Checks disasters from their numbers up to whole systems running in a world. State passes one
 * way, from a hurricane, tsunami or earthquake through its forceFor function into
 * sampleCataclysmForce(), so the model tests need no world. The later tests set up both
 * registries, build a DisasterTestWorld, and then start disasters or write single cells. They
 * judge the outcome by the blocks left, the counts returned and the calls to the hooks.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/FireSystem.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

// Bounds rather than exact values, so the definition can be tuned within them: the tornado and the
// hurricane are held weak by upper limits, the tsunami and the earthquake strong by lower ones.
TEST(CataclysmModel, TheRevavAriDefinition)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    EXPECT_EQ(d.tornadoCount, 1);
    EXPECT_EQ(d.minTornadoCategory, 0);
    EXPECT_LE(d.maxTornadoCategory, 1);
    EXPECT_LE(d.hurricane.radius, 220.0f);
    EXPECT_LE(d.hurricane.inflowAccel, 8.0f);
    EXPECT_LE(d.hurricane.terrainRate, 0.5f);
    EXPECT_LE(d.hurricane.tangentialAccel, 20.0f);
    EXPECT_LE(d.hurricane.liftAccel, 3.0f);
    EXPECT_GT(d.tsunami.pushAccel, 70.0f);
    EXPECT_GT(d.tsunami.liftAccel, 30.0f);
    EXPECT_GE(d.tsunami.height, 10.0f);
    EXPECT_GE(d.tsunami.terrainColumnsPerSecond, 16.0f);
    EXPECT_GE(d.earthquake.magnitude, 8.0f);
}

TEST(CataclysmModel, StatesToForces)
{
    HurricaneState h;
    h.radius = 177.0f;
    // The radius is carried over even from an inactive state; the zero intensity alone makes the
    // force do nothing, as the sample at 50, well inside the radius of 177, confirms.
    const CataclysmForce f = CataclysmSystem::forceForHurricane(h);
    EXPECT_EQ(f.radius, 177.0f);
    EXPECT_EQ(f.intensity, 0.0f) << "an inactive hurricane pushes nothing";
    EXPECT_EQ(CataclysmSystem::forceForTsunami(TsunamiState{}).intensity, 0.0f);
    EXPECT_EQ(CataclysmSystem::forceForEarthquake(EarthquakeState{}).intensity, 0.0f);
    EXPECT_FALSE(sampleCataclysmForce(f, glm::vec3(50.0f, 0.0f, 0.0f), 1.0f).affected);
}

TEST(CataclysmModel, Fields)
{
    HurricaneState h;
    h.active = true;
    h.radius = 210.0f;
    h.intensity = 0.3f;
    // At 80 the point is well inside the radius of 210 and is lifted gently. The two samples after
    // it each change one thing: a distance of 300 is outside, and a last argument of 0 cancels the
    // force at the same point.
    const CataclysmSample hs = sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {80.0f, 64.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(hs.affected);
    EXPECT_LT(glm::length(hs.acceleration), 10.0f);
    EXPECT_GT(hs.acceleration.y, 0.0f);
    EXPECT_FALSE(sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {300.0f, 64.0f, 0.0f}, 1.0f).affected);
    EXPECT_FALSE(sampleCataclysmForce(CataclysmSystem::forceForHurricane(h), {80.0f, 64.0f, 0.0f}, 0.0f).affected);

    TsunamiState t;
    t.active = true;
    t.intensity = 1.0f;
    t.direction = {1.0f, 0.0f, 0.0f};
    const CataclysmForce tf = CataclysmSystem::forceForTsunami(t);
    // The wave front is at the origin and moves along +x, so x = 1 is just ahead of it and is
    // thrown forward and up. At x = -1, just behind, the pull is backwards.
    const CataclysmSample ahead = sampleCataclysmForce(tf, {1.0f, 64.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(ahead.affected);
    EXPECT_GT(ahead.acceleration.x, 60.0f);
    EXPECT_GT(ahead.acceleration.y, 30.0f);
    EXPECT_LT(sampleCataclysmForce(tf, {-1.0f, 64.0f, 0.0f}, 1.0f).acceleration.x, -10.0f) << "the backwash";
    EXPECT_FALSE(sampleCataclysmForce(tf, {20.0f, 64.0f, 0.0f}, 1.0f).affected) << "beyond the band";

    EarthquakeState q;
    q.active = true;
    q.intensity = 1.0f;
    q.seed = 77u;
    q.ageSeconds = 0.3f;
    const CataclysmSample qs = sampleCataclysmForce(CataclysmSystem::forceForEarthquake(q), {3.0f, 64.0f, 2.0f}, 1.0f);
    EXPECT_TRUE(qs.affected);
    EXPECT_GT(glm::length(qs.acceleration), 10.0f);

    // Only the intensity is spoiled; the same force has just pushed a body at this very point.
    // Every ordered comparison with NaN is false, so a check that only turned away values of zero
    // or less would let it through.
    CataclysmForce broken = tf;
    broken.intensity = NAN;
    EXPECT_FALSE(sampleCataclysmForce(broken, {1.0f, 64.0f, 0.0f}, 1.0f).affected);
}

TEST(CataclysmModel, PulsesAndShake)
{
    float clock = 0.0f;
    // Seven steps of 0.1 reach 0.7, still short of the 0.75 interval. The eighth makes 0.8, gives
    // one pulse and leaves 0.05 on the clock, so the remainder counts towards the next pulse.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, true, clock), 0);
    EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, true, clock), 1);
    EXPECT_NEAR(clock, 0.05f, 1e-4f);
    // An intensity equal to the threshold is not above it: there is no pulse and the clock goes
    // back to zero, so time gathered earlier is not kept through a lull.
    EXPECT_EQ(CataclysmSystem::damagePulses(0.34f, 0.34f, 0.75f, 0.1f, true, clock), 0);
    EXPECT_EQ(clock, 0.0f);
    EXPECT_EQ(CataclysmSystem::damagePulses(1.0f, 0.34f, 0.75f, 0.1f, false, clock), 0);

    TsunamiState t;
    EarthquakeState q;
    EXPECT_EQ(CataclysmSystem::cameraShakeFor(t, q), 0.0f);
    t.active = true;
    t.intensity = 1.0f;
    EXPECT_FLOAT_EQ(CataclysmSystem::cameraShakeFor(t, q), 0.22f);
    q.active = true;
    // A magnitude far beyond any real one, added to a full tsunami, shows the shake stopping at
    // its upper limit of 1.35.
    q.magnitude = 100.0f;
    q.intensity = 1.0f;
    EXPECT_EQ(CataclysmSystem::cameraShakeFor(t, q), 1.35f);
}

namespace {

// Members are built in the order they are declared, and that order matters: the world comes first
// because the others refer to it, and the cataclysm comes last because it also takes the tornado
// system. The seeds are fixed, so two of these start out alike.
struct DisasterTestWorld {
    World world;
    EntityManager entities{world, 9u, DimId::RevavAri};
    FireSystem fire{world, 9u};
    TornadoSystem tornado{world, entities, fire, 0x70A4D0u};
    CataclysmSystem cataclysm{world, entities, fire, tornado, 0xCA7AC115u};
};

} // namespace

TEST(CataclysmSystemRun, ForceAllStartsEveryScheduledDisaster)
{
    BlockRegistry::init();
    ItemRegistry::init();
    DisasterTestWorld d;
    EXPECT_TRUE(d.cataclysm.tornadoStates().empty());
    EXPECT_FALSE(d.cataclysm.hurricane().active);
    d.cataclysm.forceAll({0.0f, 64.0f, 0.0f});
    EXPECT_EQ(d.cataclysm.tornadoStates().size(), 1u);
    EXPECT_TRUE(d.cataclysm.hurricane().active);
    EXPECT_LE(d.cataclysm.hurricane().intensity, 0.35f);
    EXPECT_TRUE(d.cataclysm.tsunami().active);
    // The earthquake is not among the disasters forceAll() starts here, so the camera shake below
    // comes from the tsunami alone.
    EXPECT_FALSE(d.cataclysm.earthquake().active);
    EXPECT_GT(d.cataclysm.cameraShake(), 0.0f);
    EXPECT_EQ(d.cataclysm.hurricaneForce().center, d.cataclysm.hurricane().eye);
    EXPECT_EQ(d.cataclysm.tsunamiForce().center, d.cataclysm.tsunami().front);
    // The shake the system reports must equal the one worked out from its public states, so the
    // two ways of asking cannot drift apart.
    EXPECT_EQ(CataclysmSystem::cameraShakeFor(d.cataclysm.tsunami(), d.cataclysm.earthquake()),
              d.cataclysm.cameraShake());

    Player creative;
    creative.mode = GameMode::Creative;
    // In creative mode the force is refused outright: the call returns false and the velocity
    // stays exactly zero.
    EXPECT_FALSE(CataclysmSystem::applyPlayerForce(d.world, creative, d.cataclysm.tsunamiForce(), 0.1f));
    EXPECT_EQ(creative.vel, glm::vec3(0.0f));
}

TEST(CataclysmSystemRun, TheSeedReplaysTheSchedule)
{
    BlockRegistry::init();
    ItemRegistry::init();
    DisasterTestWorld a, b;
    std::vector<int> eventsA, eventsB;
    // Packs kind and phase into one number: odd is a start, even is an end. The expected 3 and 2
    // are therefore kind 1 starting (1 * 2 + 1) and then ending (1 * 2).
    a.cataclysm.onEvent = [&](CataclysmKind k, bool started, float) { eventsA.push_back(int(k) * 2 + started); };
    b.cataclysm.onEvent = [&](CataclysmKind k, bool started, float) { eventsB.push_back(int(k) * 2 + started); };
    // Both tsunamis are brought forward to one second, so the 30 seconds of ticks below have room
    // for a start and an end.
    a.cataclysm.setCountdown(CataclysmKind::Tsunami, 1.0f);
    b.cataclysm.setCountdown(CataclysmKind::Tsunami, 1.0f);
    for (int i = 0; i < 300; ++i) {
        a.cataclysm.tick(i * 0.1, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
        b.cataclysm.tick(i * 0.1, 0.1f, {0.0f, 64.0f, 0.0f}, nullptr);
    }
    EXPECT_EQ(eventsA, (std::vector<int>{3, 2})) << "a tsunami starts and ends";
    EXPECT_EQ(eventsA, eventsB);
    // Equal events alone could hide a different place; the origin shows that the position chosen
    // also repeats.
    EXPECT_EQ(a.cataclysm.tsunami().origin, b.cataclysm.tsunami().origin);
}

TEST(CataclysmTerrain, ReplacingAndFlooding)
{
    BlockRegistry::init();
    ItemRegistry::init();
    EXPECT_TRUE(CataclysmSystem::canTsunamiReplace(BlockId::Air));
    EXPECT_TRUE(CataclysmSystem::canTsunamiReplace(BlockId::Planks));
    EXPECT_FALSE(CataclysmSystem::canTsunamiReplace(BlockId::Chest));
    EXPECT_FALSE(CataclysmSystem::canTsunamiReplace(BlockId::SecondPortal));
    EXPECT_FALSE(CataclysmSystem::canTsunamiReplace(BlockId::InfernoPortal));

    DisasterTestWorld d;
    for (int z = -200; z < 200; z += 1)
        for (int x = -100; x < 100; ++x)
            d.world.setBlock(x, 40, z, BlockId::Stone);
    int edits = 0;
    d.cataclysm.onBlockChanged = [&](const glm::ivec3&, BlockId, uint8_t) { ++edits; };
    // The cell already holds the block about to be written, so the write must report no change and
    // stay silent to the hook.
    d.world.setBlock(5, 41, 5, BlockId::Stone);
    EXPECT_FALSE(d.cataclysm.replaceLoaded({5, 41, 5}, BlockId::Stone, 0.0));
    EXPECT_EQ(edits, 0) << "an unchanged cell sends no edit";

    d.cataclysm.startTsunami({0.0f, 41.0f, 0.0f});
    int changed = 0;
    // Only the flooding is stepped, 60 times 0.1 or six seconds, without a full tick(), so every
    // edit counted here comes from the wave front.
    for (int i = 0; i < 60; ++i)
        changed += d.cataclysm.floodTsunamiFront(i * 0.1, 0.1f);
    EXPECT_GT(changed, 0);
    // The returned counts and the hook must agree over the whole run: a change left unreported or
    // reported twice would part them.
    EXPECT_EQ(changed, edits);
    for (int z = -200; z < 200; ++z)
        for (int x = -100; x < 100; ++x) {
            int column = 0;
            // The comparison adds 1 for each water cell, which gives the depth of water above the
            // stone floor at 40.
            for (int y = 41; y < 60; ++y)
                column += d.world.getBlock(x, y, z) == BlockId::Water;
            EXPECT_LE(column, 11);
            // Dry columns are allowed, since the wave need not pass everywhere, but a column with
            // any water must be at least 3 deep and none may exceed 11.
            if (column > 0) {
                EXPECT_GE(column, 3) << x << "," << z;
            }
        }
}

// A guarded block stops the flood column: it is neither thrown nor flooded over.
TEST(CataclysmTerrain, AGuardedBlockStopsTheFloodColumn)
{
    BlockRegistry::init();
    ItemRegistry::init();
    DisasterTestWorld d;
    for (int z = -200; z < 200; ++z)
        for (int x = -100; x < 100; ++x) {
            d.world.setBlock(x, 40, z, BlockId::Stone);
            d.world.setBlock(x, 41, z, BlockId::TallGrass);
        }
    // The guard refuses edits at y = 41 only, the grass layer where the flood would begin. The
    // cells above stay open to edits, so a count of zero shows the column ending at the guarded
    // block and not carrying on over it.
    d.world.editGuard = [](const glm::ivec3& c) { return c.y == 41; };
    d.cataclysm.startTsunami({0.0f, 41.0f, 0.0f});
    int changed = 0;
    for (int i = 0; i < 60; ++i)
        changed += d.cataclysm.floodTsunamiFront(i * 0.1, 0.1f);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(d.entities.tornadoDebrisCount(), 0) << "a block that stays is not thrown as well";
}

// In a streamed world a chunk an edit made ahead of the generator is no land:
// no disaster writes into it, while the land beside it takes the same write.
TEST(CataclysmTerrain, NoWriteIntoLandNotYetMade)
{
    BlockRegistry::init();
    ItemRegistry::init();
    DisasterTestWorld d;
    d.world.markStreamed();
    std::shared_ptr<Chunk> land = d.world.getOrCreateChunk({0, 0});
    land->setState(Chunk::State::Stitched);
    // This chunk exists but keeps its first state, as if an edit had made it, so the world holds
    // it without counting it as land.
    const std::shared_ptr<Chunk> ahead = d.world.getOrCreateChunk({1, 0});
    ASSERT_FALSE(d.world.landLoaded({1, 0}));
    struct Case {
        glm::ivec3 cell;
        bool written;
    };
    // The two cells differ only by 16 along x, which puts the second in the next chunk: 21 - 16 =
    // 5, the same place within its chunk as the first.
    const Case cases[] = {{{5, 41, 5}, true}, {{21, 41, 5}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(d.cataclysm.replaceLoaded(c.cell, BlockId::Water, 0.0), c.written) << c.cell.x;
        // Compares the block found with the answer given, so a write that is refused yet still
        // lands would fail, as would one claimed but not made.
        EXPECT_EQ(d.world.getBlock(c.cell.x, c.cell.y, c.cell.z) == BlockId::Water, c.written) << c.cell.x;
    }
    // Asks the chunk itself by its local position, which is world x = 21, besides the answer the
    // world gave.
    EXPECT_EQ(ahead->getBlock(5, 41, 5), BlockId::Air);
}
