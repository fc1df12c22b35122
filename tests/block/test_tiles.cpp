/*
 * Checks the tables that give each block six face tiles and items an icon tile. The tile Missing
 * stands for "no picture" throughout: air, the spawn eggs and the block items without an icon of
 * their own must have it, and everything else must have a real tile below kTileCount. The last two
 * tests compare the faces of one block with each other, to make sure that its front can be told
 * from its sides. The test of oriented blocks fills the block registry first, because it reads a
 * flag from there.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "block/TileTables.h"

#include <gtest/gtest.h>

#include <set>

namespace tevak2 {
namespace {

constexpr uint16_t kMissing = tileIndex(Tile::Missing);

std::set<ItemId> spawnEggItems()
{
    std::set<ItemId> eggs;
    for (int i = 0; i < items::SpawnEggCount; ++i)
        eggs.insert(spawnEggItemAt(i));
    return eggs;
}

TEST(TileTables, EveryBlockButAirHasSixRealFaces)
{
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(kBlockFaceTiles[0][f], kMissing) << "air face " << f;
    // Block 0 is air, checked above for having no pictures, so the real blocks start at 1.
    for (int b = 1; b < kBlockCount; ++b) {
        for (int f = 0; f < 6; ++f) {
            EXPECT_NE(kBlockFaceTiles[b][f], kMissing) << "block " << b << " face " << f;
            EXPECT_LT(kBlockFaceTiles[b][f], kTileCount) << "block " << b << " face " << f;
        }
    }
}

TEST(TileTables, EveryItemPastTheBlocksHasAnIconExceptTheSpawnEggs)
{
    const std::set<ItemId> eggs = spawnEggItems();
    // A set drops duplicates, so the full size shows that the egg indexes lead to distinct items.
    // The test stops here if not, since the loop below sorts the items by this set.
    ASSERT_EQ(eggs.size(), static_cast<size_t>(items::SpawnEggCount));
    for (ItemId id = kBlockCount; id < items::Count; ++id) {
        const uint16_t icon = ownItemIcon(id);
        if (eggs.count(id) != 0) {
            EXPECT_EQ(icon, kMissing) << "spawn egg " << id;
        } else {
            EXPECT_NE(icon, kMissing) << "item " << id;
            EXPECT_LT(icon, kTileCount) << "item " << id;
        }
    }
}

TEST(TileTables, OnlyTheListedBlockItemsHaveIconsOfTheirOwn)
{
    const std::set<ItemId> own = {15, 16, 25, 46, 47, 50, 56, 57, 70, 71, 72, 80, 227, 228, 229, 358};
    for (ItemId id = 0; id < kBlockCount; ++id) {
        if (own.count(id) != 0) {
            EXPECT_NE(ownItemIcon(id), kMissing) << "block item " << id;
        } else {
            EXPECT_EQ(ownItemIcon(id), kMissing) << "block item " << id;
        }
    }
    // The first id past the table and the "no item" id must both answer with Missing.
    EXPECT_EQ(ownItemIcon(items::Count), kMissing);
    EXPECT_EQ(ownItemIcon(ITEM_NONE), kMissing);
}

// An oriented block draws slot 4 on the side it faces and slot 5 on the other three, so a
// front that repeated the side picture would leave the block without a visible front.
TEST(TileTables, OrientedBlocksShowADistinctFront)
{
    BlockRegistry::init();
    // The school door and the coffin are one picture all round.
    const std::set<int> uniform = {toIndex(BlockId::ZodazedSchoolDoor), toIndex(BlockId::Coffin)};
    int oriented = 0;
    for (int b = 1; b < kBlockCount; ++b) {
        if (!BlockRegistry::get(fromIndex(static_cast<uint16_t>(b))).oriented)
            continue;
        // Counting comes before the exemption, so an oriented block with one picture all round
        // still adds to the total.
        ++oriented;
        if (uniform.count(b) == 0) {
            EXPECT_NE(kBlockFaceTiles[b][FACE_NEG_Z], kBlockFaceTiles[b][FACE_POS_Z]) << "block " << b;
        }
    }
    // The fixed total notices a block that gains or loses its facing, and shows that the loop
    // really met oriented blocks.
    EXPECT_EQ(oriented, 33);
}

// Furnace-like blocks without a facing keep their front on one side face and the same side
// picture on the other three.
TEST(TileTables, FixedFrontsSitOnOneFaceOnly)
{
    struct Front {
        BlockId block;
        int face;
    };
    const Front fronts[] = {
        {BlockId::Furnace, FACE_POS_Z},      {BlockId::Chest, FACE_POS_Z},        {BlockId::InfernoForge, FACE_POS_Z},
        {BlockId::MetalFoundry, FACE_NEG_Z}, {BlockId::MarbleFurnace, FACE_POS_Z}, {BlockId::Distiller, FACE_POS_Z},
        {BlockId::CombustionChamber, FACE_POS_Z}, {BlockId::OilDerrick, FACE_POS_Z}, {BlockId::Refinery, FACE_POS_Z},
        {BlockId::ElectricSmelter, FACE_POS_Z}, {BlockId::NesEmulator, FACE_NEG_Z},
    };
    const int sides[] = {FACE_NEG_X, FACE_POS_X, FACE_NEG_Z, FACE_POS_Z};
    for (const Front& fr : fronts) {
        const uint16_t* tiles = kBlockFaceTiles[toIndex(fr.block)];
        for (int f : sides) {
            if (f == fr.face)
                continue;
            EXPECT_NE(tiles[f], tiles[fr.face]) << "block " << toIndex(fr.block) << " face " << f;
            // The -x face can serve as the reference side because no row has its front there. A
            // row with its front on -x would need another reference.
            EXPECT_EQ(tiles[f], tiles[FACE_NEG_X]) << "block " << toIndex(fr.block) << " face " << f;
        }
    }
}

} // namespace
} // namespace tevak2
