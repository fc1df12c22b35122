#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/dynamics/BlastPhysics.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

void blastTestFill(World& w, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                w.setBlock(x, y, z, id);
}

} // namespace

TEST(BlastPhysics, ResistanceTable)
{
    BlockRegistry::init();
    EXPECT_NEAR(BlastPhysics::resistance(BlockId::Dirt), 0.298f, 0.002f);
    EXPECT_NEAR(BlastPhysics::resistance(BlockId::Stone), 1.0f, 0.05f);
    EXPECT_NEAR(BlastPhysics::resistance(BlockId::Obsidian), 34.75f, 0.5f);
    EXPECT_FALSE(std::isfinite(BlastPhysics::resistance(BlockId::Bedrock)));
    EXPECT_EQ(BlastPhysics::resistance(BlockId::Air), 0.0f);
}

TEST(BlastPhysics, ConfinementExposureAndRays)
{
    BlockRegistry::init();
    World w;
    blastTestFill(w, {-3, 60, -3}, {3, 66, 3}, BlockId::Water);
    EXPECT_NEAR(BlastPhysics::confinement(w, {0, 63, 0}), 0.6f, 1e-5f);
    blastTestFill(w, {-3, 60, -3}, {3, 66, 3}, BlockId::Stone);
    EXPECT_NEAR(BlastPhysics::confinement(w, {0, 63, 0}), 1.0f, 1e-5f);
    EXPECT_TRUE(BlastPhysics::submerged(w, {10.5f, 63.5f, 0.5f}) == false);

    World open;
    open.setBlock(0, 10, 0, BlockId::Stone);
    const glm::vec3 lo(3.7f, 64.0f, 0.2f), hi(4.3f, 65.4f, 0.8f);
    EXPECT_EQ(BlastPhysics::exposure(open, {0.5f, 64.5f, 0.5f}, lo, hi), 1.0f);
    blastTestFill(open, {2, 63, -2}, {2, 67, 2}, BlockId::Obsidian);
    EXPECT_LT(BlastPhysics::exposure(open, {0.5f, 64.5f, 0.5f}, lo, hi), 0.2f);
    blastTestFill(open, {2, 63, -2}, {2, 67, 2}, BlockId::Glass);
    EXPECT_EQ(BlastPhysics::exposure(open, {0.5f, 64.5f, 0.5f}, lo, hi), 1.0f) << "glass does not shelter";

    const BlastPhysics::Propagation none = BlastPhysics::propagate(open, {0.5f, 80.5f, 0.5f}, 0.0f, 1);
    EXPECT_TRUE(none.hits.empty());
    EXPECT_EQ(none.rays, 0);
    const BlastPhysics::Propagation p = BlastPhysics::propagate(open, {0.5f, 80.5f, 0.5f}, 4.0f, 1);
    EXPECT_EQ(p.rays, 1352);
}
