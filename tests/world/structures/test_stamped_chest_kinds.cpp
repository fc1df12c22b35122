// A chest that a structure stamps into the world is asked for its loot kind
// by its position alone; these chests are found in the stamped chunks, not
// from the placement rules, and each must name its own structure's kind.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {

constexpr uint32_t kStampedChestSeed = 0x5CA771E5u;

// Every chest the stamp puts into the chunks over the box, at heights lo..hi.
std::vector<glm::ivec3> stampedChests(const WorldGen& gen, glm::ivec2 from, glm::ivec2 to, int lo, int hi)
{
    std::vector<glm::ivec3> out;
    for (int cz = from.y >> 4; cz <= to.y >> 4; ++cz)
        for (int cx = from.x >> 4; cx <= to.x >> 4; ++cx) {
            Chunk chunk(ChunkPos{cx, cz});
            Structures::stamp(gen, chunk);
            for (int y = lo; y <= hi; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        if (chunk.getBlock(x, y, z) == BlockId::Chest)
                            out.push_back({cx * 16 + x, y, cz * 16 + z});
        }
    return out;
}

} // namespace

TEST(StampedChestKinds, BothGarbageCompactorChestsAreCompactorChests)
{
    BlockRegistry::init();
    const WorldGen poop(kStampedChestSeed, GenMode::Poop);
    glm::ivec3 site{0};
    ASSERT_TRUE(Structures::nearestGarbageCompactor(poop, 0, 0, site));
    const std::vector<glm::ivec3> chests =
        stampedChests(poop, {site.x - 40, site.z - 40}, {site.x + 40, site.z + 40}, 66, 66);
    ASSERT_GE(chests.size(), 2u);
    for (const glm::ivec3& c : chests) {
        EXPECT_EQ(Structures::lootKindAt(poop, c), LootKind::GarbageCompactorChest)
            << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(Structures::lootKindAt(poop, c + glm::ivec3(0, 0, 1)), LootKind::None);
    }
}

TEST(StampedChestKinds, ACloudRuinsChestIsACloudRuinChest)
{
    BlockRegistry::init();
    const WorldGen poop(kStampedChestSeed, GenMode::Poop);
    int ruins = 0;
    for (int cz = -30; cz < 30 && ruins < 3; ++cz)
        for (int cx = -30; cx < 30 && ruins < 3; ++cx) {
            // Only where a ruin can stand: its cell is picked and it is over land.
            const uint32_t f = Structures::cellHash(kStampedChestSeed, cx, cz, 0xC10D5CA7u);
            if (f % 9u != 0u)
                continue;
            const int x = cx * 112 + 18 + static_cast<int>((f >> 4) % 76u);
            const int z = cz * 112 + 18 + static_cast<int>((f >> 13) % 76u);
            if (poop.surfaceHeight(x, z) <= 61)
                continue;
            const std::vector<glm::ivec3> chests = stampedChests(poop, {x - 8, z - 8}, {x + 8, z + 8}, 100, 140);
            for (const glm::ivec3& c : chests) {
                ++ruins;
                EXPECT_EQ(Structures::lootKindAt(poop, c), LootKind::CloudRuinChest)
                    << c.x << "," << c.y << "," << c.z;
                EXPECT_EQ(Structures::lootKindAt(poop, c + glm::ivec3(0, 1, 0)), LootKind::None);
            }
        }
    EXPECT_GE(ruins, 1);
}
