// How often each resident of a dimension comes up when it spawns, and where,
// over many passes on a flat floor.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/themed/SecondContent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

using testsupport::fillCells;

// Off the foam, a roll of 100 gives a vezava on 0..79 and a coffin rabbit on 80..87.
TEST(SpawnShares, LatteGrassGivesTenVezavasForEachRabbit)
{
    testsupport::initBlockTables();
    World world;
    fillCells(world, {-64, 64, -64}, {64, 64, 64}, BlockId::Grass);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    player.syncCamera();
    EntityManager m(world, 21, DimId::Latte);
    m.difficulty = static_cast<uint8_t>(Difficulty::Normal);
    int vezavas = 0, rabbits = 0;
    // The expected ratio is 8 to 80, or 0.1. With some 3,200 independent rabbits it would scatter
    // by about 0.0019, so the band of 0.0065 either way is about three and a half times that. Far
    // fewer passes would need a wider band.
    for (int i = 1; i <= 40000; ++i) {
        m.trySpawn(player, 10.0 * i, false);
        for (const Entity& e : m.entities()) {
            vezavas += e.type == EntityType::Vezava ? 1 : 0;
            rabbits += e.type == EntityType::CoffinRabbit ? 1 : 0;
        }
        m.mutableEntities().clear();
    }
    // Checked before the division, so the ratio rests on a large sample and never divides by zero.
    ASSERT_GT(vezavas, 30000);
    const double ratio = static_cast<double>(rabbits) / vezavas;
    EXPECT_GT(ratio, 0.0935) << rabbits << " rabbits, " << vezavas << " vezavas";
    EXPECT_LT(ratio, 0.1065) << rabbits << " rabbits, " << vezavas << " vezavas";
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// Deep in a starfall patch of The Second, emberkin come down among its residents.
TEST(SpawnShares, StarfallPatchesOfTheSecondRaiseEmberkin)
{
    testsupport::initBlockTables();
    WorldGen gen(5, GenMode::Superflat, SuperflatConfig{});
    // Reads the zone with the seed of the generator later handed to the manager, so the test and
    // the spawner refer to the same map.
    const auto zone = [&gen](int x, int z) { return SecondContent::zoneAt(gen.seed(), x, z); };
    int cx = 0, cz = 0;
    bool found = false;
    // Samples points 192 apart, from -7584 to 7776 on each axis. Both loops test found, so cx and
    // cz stay at the matching point instead of moving on to the next.
    for (int k = -40; k <= 40 && !found; ++k)
        for (int j = -40; j <= 40 && !found; ++j) {
            cx = 192 * k + 96;
            cz = 192 * j + 96;
            found = zone(cx, cz) == SecondContent::LumeniteStarfallPatches;
        }
    ASSERT_TRUE(found);
    World world;
    fillCells(world, {cx - 64, 64, cz - 64}, {cx + 64, 64, cz + 64}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {cx + 0.5f, 65.0f, cz + 0.5f};
    player.syncCamera();
    EntityManager m(world, 21, DimId::Second);
    // The manager is given a pointer, so gen is declared before it and outlives it.
    m.setWorldGen(&gen);
    m.difficulty = static_cast<uint8_t>(Difficulty::Normal);
    int emberkin = 0, elsewhere = 0;
    for (int i = 1; i <= 400; ++i) {
        m.trySpawn(player, 10.0 * i, false);
        for (const Entity& e : m.entities()) {
            if (e.type != EntityType::Emberkin)
                continue;
            ++emberkin;
            // Rounded down, not cut toward zero: x = -0.5 lies in cell -1, but a bare cast would
            // give cell 0 and perhaps another zone.
            const int ex = static_cast<int>(std::floor(e.pos.x));
            const int ez = static_cast<int>(std::floor(e.pos.z));
            elsewhere += zone(ex, ez) == SecondContent::LumeniteStarfallPatches ? 0 : 1;
        }
        m.mutableEntities().clear();
    }
    // Without a fair number of emberkin the zero below would prove nothing, since no spawns at all
    // would give it too.
    EXPECT_GT(emberkin, 10);
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
} // namespace tevak2
