// How often each resident of a dimension comes up when it spawns, over many
// passes on a flat floor.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <gtest/gtest.h>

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
    for (int i = 1; i <= 40000; ++i) {
        m.trySpawn(player, 10.0 * i, false);
        for (const Entity& e : m.entities()) {
            vezavas += e.type == EntityType::Vezava ? 1 : 0;
            rabbits += e.type == EntityType::CoffinRabbit ? 1 : 0;
        }
        m.mutableEntities().clear();
    }
    ASSERT_GT(vezavas, 30000);
    const double ratio = static_cast<double>(rabbits) / vezavas;
    EXPECT_GT(ratio, 0.0935) << rabbits << " rabbits, " << vezavas << " vezavas";
    EXPECT_LT(ratio, 0.1065) << rabbits << " rabbits, " << vezavas << " vezavas";
}

} // namespace
} // namespace tevak2
