#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tevak2;

namespace {

// The first village near the origin of a seed, searched over a wide square.
bool sunkenVillageFixture(WorldGen& gen, glm::ivec3& village)
{
    return Structures::nearestBoymoderVillage(gen, 0, 0, village);
}

} // namespace

TEST(SunkenVillages, QueriesAgreeAndTheShrineHoldsItsChest)
{
    BlockRegistry::init();
    WorldGen gen(1337u);
    glm::ivec3 v;
    ASSERT_TRUE(sunkenVillageFixture(gen, v));
    glm::ivec3 at;
    ASSERT_TRUE(Structures::boymoderVillageAt(gen, v.x + 19, v.z - 19, at));
    EXPECT_EQ(at, v);
    EXPECT_FALSE(Structures::boymoderVillageAt(gen, v.x + 20, v.z, at) && at == v);
    glm::ivec3 near;
    ASSERT_TRUE(Structures::boymoderVillageNear(gen, v.x + 30, v.z, 40, near));
    EXPECT_EQ(near, v);
    EXPECT_FALSE(Structures::boymoderVillageNear(gen, v.x + 300, v.z, 40, near) && near == v);

    // The chunk under the shrine, generated whole: chest on a seashell, plaza below.
    const glm::ivec3 chest = Structures::boymoderShrineChest(v);
    Chunk chunk(ChunkPos{chest.x >> 4, chest.z >> 4});
    gen.generateChunk(chunk);
    const int lx = chest.x & 15;
    const int lz = chest.z & 15;
    EXPECT_EQ(chunk.getBlock(lx, chest.y, lz), BlockId::Chest);
    EXPECT_EQ(chunk.getBlock(lx, chest.y - 1, lz), BlockId::Seashell);
    EXPECT_EQ(chunk.getBlock(lx, v.y, lz), BlockId::StoneBricks); // the raised walkway
    EXPECT_EQ(chunk.getBlock(lx, v.y - 1, lz), BlockId::CoralSand);
    // Shrine lintel five above the floor, between the pillars at dz = 2.
    if (((chest.z + 2) >> 4) == (chest.z >> 4)) {
        EXPECT_EQ(chunk.getBlock(lx, v.y + 4, (chest.z + 2) & 15), BlockId::LavenderMarble);
    }
}

TEST(SunkenVillages, NoVillageOutsideTheOverworld)
{
    WorldGen gen(1337u, GenMode::Jade);
    glm::ivec3 v{3};
    EXPECT_FALSE(Structures::nearestBoymoderVillage(gen, 0, 0, v));
    EXPECT_FALSE(Structures::boymoderVillageAt(gen, 0, 0, v));
    EXPECT_EQ(v, glm::ivec3(3));
}
