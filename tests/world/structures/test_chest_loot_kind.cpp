// The loot kind of a chest position: each family's chest cells are found from
// the seed alone, only in the modes that hold the family, and a cell beside a
// chest is nobody's.

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

namespace {

// The expected positions below are worked out from cellHash with this seed, so the worlds must be
// built from it too; another seed would put the chests elsewhere.
constexpr uint32_t kChestKindSeed = 0x5CA771E5u;

// The first cell (cellX, 0..) of a grid family whose hash places a structure.
int chestKindFirstCell(uint32_t salt, uint32_t percent)
{
    // Cell x stays 0, so callers need no cell offset in x. With percent 30 a remainder of 29
    // places a structure and 30 does not; the -1 after 400 misses is caught by the callers'
    // ASSERT_GE.
    for (int cz = 0; cz < 400; ++cz)
        if (Structures::cellHash(kChestKindSeed, 0, cz, salt) % 100u < percent)
            return cz;
    return -1;
}

} // namespace

TEST(ChestLootKind, DungeonChestsInTheirModesOnly)
{
    WorldGen overworld(kChestKindSeed, GenMode::Overworld);
    WorldGen inferno(kChestKindSeed, GenMode::Inferno);
    const int cz = chestKindFirstCell(0x00D0760Eu, 30);
    ASSERT_GE(cz, 0);
    const uint32_t f = Structures::cellHash(kChestKindSeed, 0, cz, 0x00D0760Eu);
    const int X = 6 + static_cast<int>(f % 12u), Z = cz * 28 + 6 + static_cast<int>((f >> 8) % 12u);
    // Terrain above 62 counts as 62, then 16 and a roll of 0 to 15 come off, and 5 is the lowest
    // result: terrain 70 with a roll of 4 gives 62 - 16 - 4 = 42.
    const int Y = std::max(std::min(overworld.terrainHeightAt(X, Z), 62) - 16 - static_cast<int>((f >> 16) & 15u), 5);
    EXPECT_EQ(Structures::lootKindAt(overworld, {X - 3, Y + 1, Z - 2}), LootKind::DungeonChest);
    EXPECT_EQ(Structures::lootKindAt(overworld, {X + 3, Y + 1, Z + 2}), LootKind::DungeonChest);
    // Same column as the first chest but 40 blocks higher, so the height has to take part in the
    // match.
    EXPECT_EQ(Structures::lootKindAt(overworld, {X - 3, Y + 41, Z - 2}), LootKind::None);
    EXPECT_EQ(Structures::lootKindAt(inferno, {X - 3, Y + 1, Z - 2}), LootKind::None) << "the inferno holds only fortress chests";
}

TEST(ChestLootKind, SewerFamiliesAtTheirHeights)
{
    WorldGen poop(kChestKindSeed, GenMode::Poop);
    WorldGen overworld(kChestKindSeed, GenMode::Overworld);
    struct Case {
        uint32_t salt;
        uint32_t percent;
        int size, offX, offZ;
        uint32_t span;
        int shiftZ;
        int y;
        LootKind kind;
    };
    const Case cases[] = {
        {0x005E771Eu, 58, 320, 56, 57, 192, 10, 64, LootKind::ScatlingSettlementChest},
        {0x09A77A11u, 72, 384, 61, 60, 272, 10, 64, LootKind::PumpStationChest},
    };
    for (const Case& c : cases) {
        const int cz = chestKindFirstCell(c.salt, c.percent);
        ASSERT_GE(cz, 0);
        const uint32_t f = Structures::cellHash(kChestKindSeed, 0, cz, c.salt);
        // Bits from shiftZ upward give the z offset, so x and z vary separately. The cell term
        // appears in z alone because the search keeps cell x at 0.
        const glm::ivec3 chest(c.offX + static_cast<int>(f % c.span), c.y,
                               cz * c.size + c.offZ + static_cast<int>((f >> c.shiftZ) % c.span));
        EXPECT_EQ(Structures::lootKindAt(poop, chest), c.kind) << static_cast<int>(c.kind);
        EXPECT_NE(Structures::lootKindAt(poop, chest + glm::ivec3(0, 1, 0)), c.kind);
        EXPECT_NE(Structures::lootKindAt(overworld, chest), c.kind);
    }

    const uint32_t f = Structures::cellHash(kChestKindSeed, 0, 0, 0x57A0A170u);
    const int X = 192 + static_cast<int>(f % 1152u), Z = 192 + static_cast<int>((f >> 9) % 1152u);
    // The same cap of 62 applies here, then a roll of 0 to 11 and a fixed 30 come off, with 16 as
    // the floor: terrain 62 and a roll of 5 give 27.
    const int y0 = std::max(std::min(poop.terrainHeightAt(X, Z), 62) - static_cast<int>((f >> 20) % 12u) - 30, 16);
    EXPECT_EQ(Structures::lootKindAt(poop, {X + 36, y0 + 1, Z}), LootKind::StrongholdChest);
    EXPECT_NE(Structures::lootKindAt(overworld, {X + 36, y0 + 1, Z}), LootKind::StrongholdChest);
}

TEST(ChestLootKind, CornPalaceChestIsTheOneThePalaceBuilds)
{
    WorldGen poop(kChestKindSeed, GenMode::Poop);
    WorldGen overworld(kChestKindSeed, GenMode::Overworld);
    glm::ivec3 palace{0};
    ASSERT_TRUE(Structures::nearestCornPalace(poop, 0, 0, palace));
    // The chest stands 14 blocks from the centre along the palace's turn.
    glm::ivec3 chest{0};
    bool found = false;
    // nearestCornPalace does not return the turn, so all four quarter turns of the 14-block offset
    // are tried and the stamped block decides.
    for (const glm::ivec2 o : {glm::ivec2(0, 14), glm::ivec2(-14, 0), glm::ivec2(0, -14), glm::ivec2(14, 0)}) {
        const int x = palace.x + o.x, z = palace.z + o.y;
        Chunk chunk(ChunkPos{x >> 4, z >> 4});
        Structures::stamp(poop, chunk);
        // The shift and the mask also suit negative coordinates: x = -14 lies in chunk -1 at local
        // 2.
        if (chunk.getBlock(x & 15, palace.y + 1, z & 15) == BlockId::Chest) {
            chest = {x, palace.y + 1, z};
            found = true;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(Structures::lootKindAt(poop, chest), LootKind::CornPalaceChest);
    EXPECT_NE(Structures::lootKindAt(poop, chest + glm::ivec3(0, 1, 0)), LootKind::CornPalaceChest);
    EXPECT_NE(Structures::lootKindAt(overworld, chest), LootKind::CornPalaceChest);
}
