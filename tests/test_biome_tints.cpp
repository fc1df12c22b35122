/*
 * Checks the colours that biomes and blocks give to terrain, minimap cells and debris, and the
 * defaults used for biomes past the tables. Values that come straight from a table are compared
 * exactly, while computed ones go through expectNear with a tolerance of 1e-5. The last test
 * blends tints over a world of one biome, where the result has to equal that biome's own tint.
 */
#include "block/BlockRegistry.h"
#include "main/BiomeTints.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

void expectNear(glm::vec3 a, glm::vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(BiomeTints, TablesDefaultsAndFoliageRule)
{
    EXPECT_EQ(grassTint(Biome::Plains), glm::vec3(1.0f));
    EXPECT_EQ(foliageTint(Biome::Plains), glm::vec3(1.0f));
    EXPECT_EQ(grassTint(Biome::Savanna), glm::vec3(1.16f, 1.04f, 0.60f));
    // Foliage is the grass tint pulled towards white: red is 1.16 * 0.82 + 0.18 = 1.1312. A grass
    // tint of 1 stays 1, which agrees with Plains above.
    expectNear(foliageTint(Biome::Savanna), glm::vec3(1.16f, 1.04f, 0.60f) * 0.82f + 0.18f);
    EXPECT_EQ(waterTint(Biome::DeepOcean), glm::vec3(0.03f, 0.10f, 0.34f));

    // Volcanic has no water entry but a minimap colour; past the tables all defaults.
    EXPECT_EQ(waterTint(Biome::Volcanic), glm::vec3(0.12f, 0.42f, 0.52f));
    EXPECT_EQ(minimapBiomeColor(Biome::Volcanic), glm::vec4(0.30f, 0.18f, 0.14f, 0.92f));
    const Biome beyond = static_cast<Biome>(66);
    EXPECT_EQ(grassTint(beyond), glm::vec3(1.0f));
    EXPECT_EQ(waterTint(beyond), glm::vec3(0.12f, 0.42f, 0.52f));
    EXPECT_EQ(minimapBiomeColor(beyond), glm::vec4(0.30f, 0.62f, 0.25f, 0.92f));
    EXPECT_EQ(minimapBiomeColor(static_cast<Biome>(255)), glm::vec4(0.30f, 0.62f, 0.25f, 0.92f));
}

TEST(BiomeTints, MinimapCellsAndDebris)
{
    // The registry is filled before any block colour is asked for.
    BlockRegistry::init();
    // Water cells take the biome's water tint and grass cells its minimap colour; the two blocks
    // after them have fixed colours.
    EXPECT_EQ(minimapCellColor(BlockId::Water, Biome::Swamp), glm::vec4(waterTint(Biome::Swamp), 0.96f));
    EXPECT_EQ(minimapCellColor(BlockId::Grass, Biome::Swamp), minimapBiomeColor(Biome::Swamp));
    EXPECT_EQ(minimapCellColor(BlockId::JadeCrystalBrickStairs, Biome::Plains), glm::vec4(0.18f, 0.90f, 0.56f, 0.98f));
    EXPECT_EQ(minimapCellColor(BlockId::EndStone, Biome::Plains), glm::vec4(0.72f, 0.72f, 0.48f, 0.96f));

    EXPECT_EQ(blockParticleColor(BlockId::Air), glm::vec3(0.5f));
    EXPECT_EQ(blockParticleColor(BlockId::Grass), glm::vec3(0.40f, 0.62f, 0.30f));
    EXPECT_EQ(blockParticleColor(BlockId::LeavesOak), glm::vec3(0.25f, 0.45f, 0.20f));
    // Plant material (14) is past the table: grey.
    EXPECT_EQ(blockParticleColor(BlockId::Flower), glm::vec3(0.5f));
}

TEST(BiomeTints, BlendOfOneBiomeIsThatBiome)
{
    // With one biome everywhere, the blend averages equal tints whatever columns it samples, so
    // just rounding can separate the result from the table.
    SuperflatConfig cfg;
    cfg.biome = Biome::Jungle;
    WorldGen gen(7, GenMode::Superflat, cfg);
    const BiomeTints t = blendedBiomeTints(gen, 123, -456);
    expectNear(t.water, waterTint(Biome::Jungle));
    expectNear(t.grass, grassTint(Biome::Jungle));
    expectNear(t.foliage, foliageTint(Biome::Jungle));
}

} // namespace
} // namespace tevak2
