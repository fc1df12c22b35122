/*
 * Pins the colours that biomes and blocks map to, and the smoothing of tints across biome borders.
 * Lookups for one biome are compared exactly with literals, including out-of-range biome values
 * that fall back to defaults. Blended tints go through a tolerance, since they are sums of
 * weighted floats. The border test rebuilds the blend from single-biome lookups and compares it
 * with blendedBiomeTints at the same position.
 */
#include "block/BlockRegistry.h"
#include "render/BiomeTints.h"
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
    // Foliage is the grass tint pulled toward white: red gives 1.16 * 0.82 + 0.18 = 1.1312. A
    // white grass tint stays white, as 0.82 + 0.18 = 1.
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
    BlockRegistry::init();
    // Water takes the biome's water tint and grass the biome's minimap colour, while the two
    // blocks after them have colours of their own.
    EXPECT_EQ(minimapCellColor(BlockId::Water, Biome::Swamp), glm::vec4(waterTint(Biome::Swamp), 0.96f));
    EXPECT_EQ(minimapCellColor(BlockId::Grass, Biome::Swamp), minimapBiomeColor(Biome::Swamp));
    EXPECT_EQ(minimapCellColor(BlockId::JadeCrystalBrickStairs, Biome::Plains), glm::vec4(0.18f, 0.90f, 0.56f, 0.98f));
    EXPECT_EQ(minimapCellColor(BlockId::SecondStone, Biome::Plains), glm::vec4(0.72f, 0.72f, 0.48f, 0.96f));

    EXPECT_EQ(blockParticleColor(BlockId::Air), glm::vec3(0.5f));
    EXPECT_EQ(blockParticleColor(BlockId::Grass), glm::vec3(0.40f, 0.62f, 0.30f));
    EXPECT_EQ(blockParticleColor(BlockId::LeavesOak), glm::vec3(0.25f, 0.45f, 0.20f));
    // Plant material (14) is past the table: grey.
    EXPECT_EQ(blockParticleColor(BlockId::Flower), glm::vec3(0.5f));
}

TEST(BiomeTints, BlendOfOneBiomeIsThatBiome)
{
    // One biome everywhere makes all nine samples equal, and the weights sum to 16/16, so the
    // blend must return the plain tint.
    SuperflatConfig cfg;
    cfg.biome = Biome::Jungle;
    WorldGen gen(7, GenMode::Superflat, cfg);
    const BiomeTints t = blendedBiomeTints(gen, 123, -456);
    expectNear(t.water, waterTint(Biome::Jungle));
    expectNear(t.grass, grassTint(Biome::Jungle));
    expectNear(t.foliage, foliageTint(Biome::Jungle));
}

// Across a biome border the nine samples, 8 blocks apart, weigh 1-2-1 by row
// and by column: the centre 4/16, each edge sample 2/16, each corner 1/16.
TEST(BiomeTints, BlendWeighsNineSamplesAcrossABorder)
{
    WorldGen gen(1337);
    static constexpr int kOffsets[3] = {-8, 0, 8};
    static constexpr float kWeights[3] = {1.0f, 2.0f, 1.0f};
    int mixed = 0;
    for (int x = 0; x < 4096 && mixed < 3; x += 24) {
        const int z = 3 * x - 700;
        glm::vec3 water(0.0f), grass(0.0f), foliage(0.0f);
        bool differs = false;
        const Biome centre = gen.biomeAt(x, z);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const Biome b = gen.biomeAt(x + kOffsets[c], z + kOffsets[r]);
                differs = differs || b != centre;
                const float w = kWeights[r] * kWeights[c] / 16.0f;
                water += w * waterTint(b);
                grass += w * grassTint(b);
                // The rule is written out instead of calling foliageTint, so the expected value
                // does not depend on that function.
                foliage += w * (grassTint(b) * 0.82f + 0.18f);
            }
        }
        // Where all nine samples agree, any weights that sum to one would pass.
        if (!differs)
            continue;
        ++mixed;
        const BiomeTints t = blendedBiomeTints(gen, x, z);
        expectNear(t.water, water);
        expectNear(t.grass, grass);
        expectNear(t.foliage, foliage);
    }
    // Without this count the test would pass even if the walk met no border.
    EXPECT_EQ(mixed, 3);
}

} // namespace
} // namespace tevak2
