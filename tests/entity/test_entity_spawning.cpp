// Ambient spawning: pacing and budget, the light and difficulty rules of the
// overworld, spawner blocks and fish schools.

#include "support/EntityTestWorld.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/structures/Structures.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Sets up a wide grass floor with the player at its middle. Tests build a manager with a chosen
// seed and difficulty and pass the time to it as a plain number, so pacing can be checked without
// waiting.
class SpawningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        // The floor reaches 64 blocks out, beyond the farthest distance of 51.5 that the tests
        // accept, so every spot in the spawning ring has ground under it.
        fillCells(world, {-64, 64, -64}, {64, 64, 64}, BlockId::Grass);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 65.0f, 0.5f};
        // Comes after the position is set, so that the camera is brought to the new place.
        player.syncCamera();
    }

    World world;
    Player player;
};

TEST(SpawnPacing, IntervalAndBudgetScaleWithAnchorsUpToTheCap)
{
    struct Case {
        uint64_t anchors;
        double interval, nightmareInterval;
        uint64_t budget, nightmareBudget;
    };
    // No anchor counts as one, and more than four count as four. The interval is the base divided
    // by the anchors: 2.0 / 4 = 0.5. The budget grows by 60 % of its base for each further anchor
    // and is cut to a whole number: 48 * 1.6 = 76.8 gives 76, and 96 * 2.2 = 211.2 gives 211.
    const Case cases[] = {
        {0, 2.0, 0.55, 48, 96},      {1, 2.0, 0.55, 48, 96},      {2, 1.0, 0.275, 76, 153},
        {3, 2.0 / 3, 0.55 / 3, 105, 211}, {4, 0.5, 0.1375, 134, 268}, {32, 0.5, 0.1375, 134, 268},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchors);
        EXPECT_NEAR(EntityManager::spawnAttemptInterval(false, c.anchors), c.interval, 1e-9);
        EXPECT_NEAR(EntityManager::spawnAttemptInterval(true, c.anchors), c.nightmareInterval, 1e-9);
        EXPECT_EQ(EntityManager::mobBudget(false, c.anchors), c.budget);
        EXPECT_EQ(EntityManager::mobBudget(true, c.anchors), c.nightmareBudget);
    }
    EXPECT_EQ(EntityManager::spawnerMobForDimension(DimId::Poop, true, 1), K::CornGuard);
    EXPECT_EQ(EntityManager::spawnerMobForDimension(DimId::Overworld, true, 1), K::IceZombie);
    const K byHash[3] = {K::Zombie, K::Skeleton, K::Spider};
    // Six hashes go round the three kinds twice, which shows that the hash is taken modulo 3.
    for (uint32_t h = 0; h < 6; ++h)
        EXPECT_EQ(EntityManager::spawnerMobForDimension(DimId::Overworld, false, h), byHash[h % 3]);
}

TEST_F(SpawningTest, TheBudgetStillAllowsItsOwnCount)
{
    // A spawn is refused only when the count is already above the budget. With 96 creatures one
    // more is let in, and with 97 none is, so both rows end at 97.
    for (const int filled : {96, 97}) { // the nightmare budget
        EntityManager m(world, 3, DimId::Overworld);
        m.difficulty = static_cast<uint8_t>(Difficulty::Nightmare);
        for (int i = 0; i < filled; ++i)
            m.mutableEntities().push_back(m.makeMob(K::Cow, {0.5f, 65.0f, 0.5f}));
        m.trySpawn(player, 10.0, false);
        EXPECT_EQ(m.count(), 97u) << filled;
    }
}

TEST_F(SpawningTest, LightDifficultyAndNightDecideWhatAppears)
{
    struct Case {
        const char* what;
        Difficulty difficulty;
        bool night;
        int want; // 0 nothing, 1 a dark-spot hunter, 2 a daytime creature
    };
    const Case cases[] = {
        {"nightmare by day", Difficulty::Nightmare, false, 1},
        {"normal by day", Difficulty::Normal, false, 2},
        {"normal at night in the dark", Difficulty::Normal, true, 1},
        {"peaceful by day", Difficulty::Peaceful, false, 2},
        {"peaceful at night", Difficulty::Peaceful, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight seeds give eight different rolls, and the rule must hold for all of them. A new
        // manager each time also means that the attempt is its first and no pacing stands in the
        // way.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            EntityManager m(world, seed, DimId::Overworld);
            m.difficulty = static_cast<uint8_t>(c.difficulty);
            m.trySpawn(player, 10.0, c.night);
            if (c.want == 0) {
                EXPECT_EQ(m.count(), 0u);
                continue;
            }
            ASSERT_EQ(m.count(), 1u) << seed;
            const Entity& e = m.entities()[0];
            const bool hunter = e.type == K::Zombie || e.type == K::Skeleton || e.type == K::Blastling ||
                                e.type == K::Spider || e.type == K::IceZombie || e.type == K::Emberkin;
            EXPECT_EQ(hunter, c.want == 1) << static_cast<int>(e.type);
            const float d = std::hypot(e.pos.x - player.pos.x, e.pos.z - player.pos.z);
            // Creatures appear 24 to 50 blocks from the player; the 1.5 blocks of slack on both
            // ends allow for the move to a whole cell.
            EXPECT_GE(d, 22.5f);
            EXPECT_LE(d, 51.5f);
            EXPECT_FLOAT_EQ(e.pos.y, 65.0f) << "on the ground";
        }
    }
}

TEST_F(SpawningTest, AttemptsArePacedAndCrucibleHasNone)
{
    EntityManager m(world, 5, DimId::Overworld);
    m.difficulty = static_cast<uint8_t>(Difficulty::Nightmare);
    m.trySpawn(player, 10.0, false);
    // Comes 0.3 s after the first attempt and is refused. The refusal does not restart the wait:
    // the attempt at 10.6 succeeds, being 0.6 s after 10.0 though only 0.3 s after this one.
    m.trySpawn(player, 10.3, false);
    EXPECT_EQ(m.count(), 1u) << "0.55 s between attempts in nightmare";
    m.trySpawn(player, 10.6, false);
    EXPECT_EQ(m.count(), 2u);

    EntityManager c(world, 5, DimId::Crucible);
    c.difficulty = static_cast<uint8_t>(Difficulty::Nightmare);
    c.trySpawn(player, 10.0, false);
    EXPECT_EQ(c.count(), 0u);
}

// A player waking at a point: the hostile creatures beside it go (a tame one
// and one far off stay), and nothing spawns there until the grace is over; a
// shorter grace asked later does not cut it, and a player far away keeps its spawns.
TEST_F(SpawningTest, AWakingPlayerHasNoHostileBesideItAndNoSpawnsForItsGrace)
{
    EntityManager m(world, 5, DimId::Overworld);
    m.difficulty = static_cast<uint8_t>(Difficulty::Nightmare);
    const glm::vec3 bed(0.5f, 65.0f, 0.5f);
    // The five creatures differ in one point each: a hostile close by, one 12 blocks off and still
    // within the radius of 16, one 40 blocks off, a tame one, and a harmless cow.
    m.mutableEntities().push_back(m.makeMob(K::Slime, bed + glm::vec3(1.0f, 0.0f, 0.0f)));
    m.mutableEntities().push_back(m.makeMob(K::Zombie, bed + glm::vec3(0.0f, 0.0f, 12.0f)));
    m.mutableEntities().push_back(m.makeMob(K::Zombie, bed + glm::vec3(40.0f, 0.0f, 0.0f)));
    Entity tame = m.makeMob(K::Slime, bed + glm::vec3(-1.0f, 0.0f, 0.0f));
    tame.tamed = true;
    m.mutableEntities().push_back(tame);
    m.mutableEntities().push_back(m.makeMob(K::Cow, bed + glm::vec3(0.0f, 0.0f, -2.0f)));
    m.quietAroundWaking(bed, 16.0f, 15.0);
    // Asks for an earlier end, 11.0 instead of 15.0. Seven of the attempts in the loop below fall
    // between the two times, so a shortened grace would show as extra creatures.
    m.quietAroundWaking(bed, 16.0f, 11.0);
    int alive = 0;
    // Removed creatures are only marked as not alive and stay in the list. That is why three are
    // alive here while the count below is still five.
    for (const Entity& e : m.entities())
        alive += e.alive ? 1 : 0;
    EXPECT_EQ(alive, 3) << "the far zombie, the tame slime and the cow";
    for (double t = 10.0; t < 15.0; t += 0.6)
        m.trySpawn(player, t, false);
    EXPECT_EQ(m.count(), 5u) << "no spawn inside the grace";
    // The last attempt in the loop was at 14.8, and 14.8 + 0.55 = 15.35. At 15.4 both the grace
    // and the normal wait are over, even if refused attempts were to count for the pacing.
    m.trySpawn(player, 15.4, false);
    EXPECT_EQ(m.count(), 6u) << "spawning goes on after it, at its own pace";

    EntityManager elsewhere(world, 5, DimId::Overworld);
    elsewhere.difficulty = static_cast<uint8_t>(Difficulty::Nightmare);
    elsewhere.quietAroundWaking(bed + glm::vec3(200.0f, 0.0f, 0.0f), 16.0f, 15.0);
    elsewhere.trySpawn(player, 10.0, false);
    EXPECT_EQ(elsewhere.count(), 1u) << "a player far from the waking place keeps its spawns";
}

TEST_F(SpawningTest, SpawnersReleaseUpToFiveTaggedMobs)
{
    EntityManager m(world, 9, DimId::Overworld);
    m.difficulty = static_cast<uint8_t>(Difficulty::Normal);
    world.setBlock(2, 65, 2, BlockId::MobSpawner);
    double t = 1.0;
    // Sixty ticks 1.1 s apart cover more than a minute, far longer than five releases need, so the
    // final count shows the limit and not a lack of time.
    for (int i = 0; i < 60; ++i, t += 1.1)
        m.tickSpawners(player, t);
    int tagged = 0;
    for (const Entity& e : m.entities()) {
        // The tag ties a creature to the position of its spawner block, and the limit of five is
        // counted by it.
        tagged += EntityManager::isSpawnerMobFor(e, {2, 65, 2}) ? 1 : 0;
        EXPECT_TRUE(e.type == K::Zombie || e.type == K::Skeleton || e.type == K::Spider);
        EXPECT_FLOAT_EQ(e.pos.y, 65.0f);
    }
    EXPECT_EQ(tagged, 5);

    // A dead creature may be replaced, but the living must not exceed five. The check allows
    // fewer, since this one tick need not release anything.
    m.mutableEntities()[0].alive = false;
    m.tickSpawners(player, t + 2.0);
    int alive = 0;
    for (const Entity& e : m.entities())
        alive += e.alive ? 1 : 0;
    EXPECT_LE(alive, 5);

    EntityManager calm(world, 9, DimId::Overworld);
    calm.difficulty = static_cast<uint8_t>(Difficulty::Peaceful);
    calm.tickSpawners(player, 5.0);
    EXPECT_EQ(calm.count(), 0u);
}

// Dark Ohio ground: cubes gather only where hostiles may spawn; a peaceful
// world keeps to slimes with the odd cube (one roll in twelve), and never a
// gurgle toilet.
TEST(OhioSpawning, DarkOhioGroundYieldsCubesOnlyWhereHostilesMaySpawn)
{
    testsupport::initBlockTables();
    WorldGen gen(1337u);
    // A spot whose whole spawning ring (24 to 50 blocks out) lies in the Ohio biome.
    const auto allOhio = [&](int cx, int cz) {
        // Takes 14 rings, four blocks apart and up to two blocks beyond the ring's outer edge,
        // with 16 directions on each. One sample of another biome rejects the place.
        for (int r = 0; r <= 52; r += 4)
            for (int a = 0; a < 16; ++a) {
                const float t = 6.2831855f * static_cast<float>(a) / 16.0f;
                const int x = cx + static_cast<int>(std::lround(r * std::cos(t)));
                const int z = cz + static_cast<int>(std::lround(r * std::sin(t)));
                if (gen.biomeAt(x, z) != Biome::Ohio)
                    return false;
            }
        return true;
    };
    // Holds the first match and also ends both search loops. The vector has only two parts, so z
    // is kept in its y, and centre->y below is a z coordinate.
    std::optional<glm::ivec2> centre;
    for (int z = -4000; z <= 4000 && !centre; z += 32)
        for (int x = -4000; x <= 4000 && !centre; x += 32)
            if (gen.biomeAt(x, z) == Biome::Ohio && allOhio(x, z))
                centre = glm::ivec2(x, z);
    ASSERT_TRUE(centre.has_value()) << "no wide Ohio patch in this world";

    struct Case {
        const char* what;
        Difficulty difficulty;
        bool manyCubes; // over a quarter of what appears
        bool toilets;
    };
    const Case cases[] = {
        {"normal, at night", Difficulty::Normal, true, true},
        {"peaceful, at night", Difficulty::Peaceful, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        fillCells(world, {centre->x - 64, 64, centre->y - 64}, {centre->x + 64, 64, centre->y + 64},
                  BlockId::OhioGrass);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {centre->x + 0.5f, 65.0f, centre->y + 0.5f};
        player.syncCamera();
        EntityManager m(world, 5, DimId::Overworld);
        // The ground is laid by hand, but the biome comes from the generator. Without it the
        // manager could not tell that this floor lies in Ohio.
        m.setWorldGen(&gen);
        m.difficulty = static_cast<uint8_t>(c.difficulty);
        int cubes = 0, slimes = 0, toilets = 0;
        for (int i = 1; i <= 80; ++i) {
            // Attempts are ten seconds apart, so pacing refuses none of them.
            m.trySpawn(player, 10.0 * i, true);
            for (const Entity& e : m.entities()) {
                cubes += e.type == K::ToskoCube;
                slimes += e.type == K::Slime;
                toilets += e.type == K::GurgleToilet;
            }
            // Emptied after every attempt, so that no creature is counted twice and the budget
            // never fills up.
            m.mutableEntities().clear();
        }
        EXPECT_GT(cubes + slimes, 40);
        const int all = cubes + slimes + toilets;
        // Whole-number form of "more than a quarter": of 80 creatures at least 21 must be cubes.
        // At one roll in twelve a peaceful world gives about 7, well below the line. The check
        // above it makes sure the share is taken from more than 40 creatures.
        EXPECT_EQ(4 * cubes > all, c.manyCubes) << cubes << " cubes of " << all;
        EXPECT_EQ(toilets > 0, c.toilets) << toilets;
    }
}

TEST_F(SpawningTest, ShallowSchoolsSwimAtOneHeight)
{
    WorldGen gen(5, GenMode::Superflat, SuperflatConfig{});
    EntityManager m(world, 21, DimId::Overworld);
    m.setWorldGen(&gen);
    // A pool of three by three cells, two deep, standing on the grass floor at 64.
    fillCells(world, {10, 65, 10}, {12, 66, 12}, BlockId::Water);
    bool started = false;
    // A single try may fail by chance, so up to 40 are made, and the loop ends with the first
    // school so that the fish counted belong to one.
    for (int i = 0; i < 40 && !started; ++i)
        started = m.trySpawnFishSchool(11, 11, 64, player);
    ASSERT_TRUE(started);
    ASSERT_GT(m.count(), 0u);
    for (const Entity& e : m.entities()) {
        EXPECT_EQ(e.type, K::Fish);
        // All fish share one height, 0.3 above the bottom of the water at 65, although the pool
        // has two layers.
        EXPECT_FLOAT_EQ(e.pos.y, 65.3f);
    }
    EntityManager dry(world, 21, DimId::Overworld);
    EXPECT_FALSE(dry.trySpawnFishSchool(11, 11, 64, player)) << "no generator, no school";
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// Runs the same spawning loop in different dimensions. A new world and manager for each call keep
// one case from leaving anything behind for the next.
class DimensionSpawnTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::initBlockTables(); }

    // The kinds that many spawning passes place on a flat floor of that block.
    std::set<K> kindsSpawned(DimId dim, BlockId floor, Difficulty difficulty, bool night = false)
    {
        World world;
        fillCells(world, {-64, 64, -64}, {64, 64, 64}, floor);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {0.5f, 65.0f, 0.5f};
        player.syncCamera();
        EntityManager m(world, 21, dim);
        m.difficulty = static_cast<uint8_t>(difficulty);
        std::set<K> kinds;
        // Sixty passes, ten seconds apart and with the list emptied in between, so neither pacing
        // nor the budget cuts the sample short. Only the kinds are kept, not their numbers.
        for (int i = 1; i <= 60; ++i) {
            m.trySpawn(player, 10.0 * i, night);
            for (const Entity& e : m.entities())
                kinds.insert(e.type);
            m.mutableEntities().clear();
        }
        return kinds;
    }
};

TEST_F(DimensionSpawnTest, EachDimensionSpawnsOnlyItsOwnResidents)
{
    using D = Difficulty;
    struct Case {
        const char* what;
        DimId dim;
        BlockId floor;
        D difficulty;
        std::set<K> allowed; // empty: nothing may appear
    };
    const std::set<K> jade = [] {
        std::set<K> s;
        // Takes 35 kinds by their numeric value, so this range depends on the order of EntityType:
        // a kind inserted before 73 shifts it and has to be followed here.
        for (int k = 39; k <= 73; ++k)
            s.insert(static_cast<K>(k));
        s.insert({K::Kith09, K::Therian, K::Wolfinia, K::Mint, K::Foxblade});
        return s;
    }();
    // The floor counts as well as the dimension: Zodazed gives creatures on its turf and none on
    // grass. The peaceful rows list what is left without the hostile kinds, such as Weed without
    // Buffalo and BoilerBot.
    const Case cases[] = {
        {"zodazed turf", DimId::Zodazed, BlockId::ZodazedTurf, D::Normal, {K::Numeral, K::Feep, K::Fig, K::Fow, K::Fowl}},
        {"zodazed grass", DimId::Zodazed, BlockId::Grass, D::Normal, {}},
        {"weed", DimId::Weed, BlockId::Grass, D::Normal,
         {K::Buffalo, K::BoilerBot, K::RetroPhone, K::Oriel, K::WeedGoblin, K::Rolo}},
        {"weed peaceful", DimId::Weed, BlockId::Grass, D::Peaceful, {K::RetroPhone, K::Oriel, K::WeedGoblin, K::Rolo}},
        {"latte foam", DimId::Latte, BlockId::MatchaFoam, D::Normal, {K::CoffinRabbit, K::Vezava}},
        {"latte peaceful", DimId::Latte, BlockId::Grass, D::Peaceful, {K::CoffinRabbit}},
        {"revav ari", DimId::RevavAri, BlockId::Grass, D::Peaceful, {K::Fenwick, K::Tevak, K::Jorv, K::Dilby, K::TallAlien}},
        {"jade", DimId::Jade, BlockId::Grass, D::Normal, jade},
        {"inferno", DimId::Inferno, BlockId::Stone, D::Normal, {K::Emberkin, K::GurgleHalvorn, K::Wailer}},
        {"inferno peaceful", DimId::Inferno, BlockId::Stone, D::Peaceful, {}},
        {"second", DimId::Second, BlockId::Stone, D::Normal,
         {K::ShrillOtter, K::NullMite, K::PearlWraith, K::Secondman, K::SecondSentinel}},
        {"second peaceful", DimId::Second, BlockId::Stone, D::Peaceful, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<K> got = kindsSpawned(c.dim, c.floor, c.difficulty);
        // An empty list demands that nothing appears, and a filled one that something does. The
        // kinds found need only be a subset, since 60 passes need not bring up every rare one.
        EXPECT_EQ(got.empty(), c.allowed.empty());
        for (K k : got)
            EXPECT_TRUE(c.allowed.count(k) != 0) << static_cast<int>(k);
    }
}

TEST_F(DimensionSpawnTest, TheSewerSpawnsOnDeepStoolAndPlacesOneScatlord)
{
    World world;
    // Two layers of stool, with the surface at y = 60, where the player stands.
    fillCells(world, {-64, 58, -64}, {64, 59, 64}, BlockId::WateryStool);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 60.0f, 0.5f};
    player.syncCamera();
    for (const Difficulty d : {Difficulty::Normal, Difficulty::Peaceful}) {
        SCOPED_TRACE(static_cast<int>(d));
        EntityManager m(world, 21, DimId::Poop);
        m.difficulty = static_cast<uint8_t>(d);
        // The list is not emptied here, unlike in the other spawning loops: the creatures of all
        // 40 attempts stay, so a second Scatlord would be seen.
        for (int i = 1; i <= 40; ++i)
            m.trySpawn(player, 10.0 * i, false);
        int lords = 0, others = 0;
        for (const Entity& e : m.entities()) {
            if (e.type == K::SterlingScatlord) {
                ++lords;
                EXPECT_FLOAT_EQ(e.pos.y, 60.7f);
                // The larger of the two offsets is exactly 18, so the Scatlord stands on the edge
                // of a square around the player and not on a circle.
                EXPECT_EQ(std::max(std::abs(e.pos.x - 0.5f), std::abs(e.pos.z - 0.5f)), 18.0f);
            } else {
                ++others;
                // Measured from the bottom of the upper stool layer. The others sit at 59.72 or
                // 59.05, both below the surface, so they start inside the stool and not on top of
                // it.
                const float frac = e.pos.y - 59.0f;
                EXPECT_TRUE(std::abs(frac - 0.72f) < 1e-4f || std::abs(frac - 0.05f) < 1e-4f) << e.pos.y;
            }
        }
        const bool hostile = d != Difficulty::Peaceful;
        EXPECT_EQ(lords, hostile ? 1 : 0);
        EXPECT_EQ(others > 0, hostile);
    }
}

TEST(BoymoderVillage, HutsRingTheCentreElevenBlocksOut)
{
    const glm::ivec3 v{100, 70, -40};
    // The offset is (11, 3), about 11.4 blocks long. Centres are whole blocks, so the distance
    // cannot be exactly 11, and the check below allows 0.75 either way. The height is taken over
    // from the village.
    EXPECT_EQ(Structures::boymoderHutCenter(v, 0), glm::ivec3(111, 70, -37));
    for (int i = 0; i < 6; ++i) {
        const glm::ivec3 h = Structures::boymoderHutCenter(v, i);
        EXPECT_EQ(h.y, 70);
        EXPECT_NEAR(std::hypot(h.x - v.x, h.z - v.z), 11.0, 0.75);
    }
}

} // namespace
} // namespace tevak2
