/*
 * Pins down three rules about block positions: how one is packed into a 64-bit key, how a store
 * keeps item lists by position, and which cell holds the foot of a bed. The key keeps nine bits of
 * height, and the store shows the same limit, since positions 512 apart in height share an entry.
 */
#include "world/Bed.h"
#include "world/GraveStore.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

TEST(PositionKey, PacksTheThreeFields)
{
    struct Row {
        glm::ivec3 pos;
        uint64_t key;
    };
    // Bits 0 to 23 hold x + 0x800000, bits 24 to 47 hold z + 0x800000, and the height starts at
    // bit 48. So x = -1 gives 0x7FFFFF and z = 1 gives 0x800001.
    const Row rows[] = {
        {{0, 0, 0}, (0x800000ull << 24) | 0x800000ull},
        {{-8388608, 0, -8388608}, 0},
        {{8388607, 511, 8388607}, (511ull << 48) | (0xFFFFFFull << 24) | 0xFFFFFFull},
        {{-1, 64, 1}, (64ull << 48) | (0x800001ull << 24) | 0x7FFFFFull},
        // Outside the distinct range the fields wrap instead of spilling into each other.
        {{8388608, -1, 0}, (511ull << 48) | (0x800000ull << 24) | 0ull},
    };
    for (const Row& row : rows)
        EXPECT_EQ(positionKey(row.pos), row.key) << row.pos.x << "," << row.pos.y << "," << row.pos.z;
}

TEST(GraveStore, StoresReplacesAndErases)
{
    GraveStore graves;
    const glm::ivec3 at{-2, 65, 9};
    EXPECT_FALSE(graves.exists(at));
    EXPECT_EQ(graves.get(at), nullptr);

    graves.set(at, {ItemStack(5, 3), ItemStack(1, 64), ItemStack(ITEM_NONE, 0)});
    ASSERT_TRUE(graves.exists(at));
    std::vector<ItemStack>* items = graves.get(at);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].id, 5);
    EXPECT_EQ((*items)[1].count, 64);
    EXPECT_TRUE((*items)[2].empty());

    // Changes through get stay in the store.
    (*items)[0].count = 1;
    EXPECT_EQ(graves.get(at)->front().count, 1);
    EXPECT_FALSE(graves.exists({-2, 65, 10}));

    // set replaces the whole list; a merge would leave more than one stack here.
    graves.set(at, {ItemStack(7, 2)});
    ASSERT_EQ(graves.get(at)->size(), 1u);
    EXPECT_EQ(graves.get(at)->front().id, 7);

    EXPECT_EQ(graves.erase(at), 1u);
    EXPECT_FALSE(graves.exists(at));
    EXPECT_EQ(graves.get(at), nullptr);
    EXPECT_EQ(graves.erase(at), 0u);
}

TEST(GraveStore, PositionsFiveHundredTwelveApartInHeightShareAnEntry)
{
    GraveStore graves;
    graves.set({4, 10, 4}, {ItemStack(3, 1)});
    // 522 and -502 are 10 plus and minus 512, so they agree with 10 in the nine height bits.
    EXPECT_TRUE(graves.exists({4, 522, 4}));
    EXPECT_TRUE(graves.exists({4, -502, 4}));
    EXPECT_EQ(graves.erase({4, 522, 4}), 1u);
    EXPECT_FALSE(graves.exists({4, 10, 4}));
}

TEST(Bed, FootFollowsTheHeadFacing)
{
    struct Row {
        uint8_t state;
        glm::ivec3 foot;
    };
    // Bit 3 marks the head, and bits 1 and 2 give the facing: 10 is 8 + 2, facing 1, with the foot
    // at x + 1. Without bit 3 the given position comes back unchanged.
    const Row rows[] = {
        {8, {10, 64, 9}},
        {10, {11, 64, 10}},
        {12, {10, 64, 11}},
        {14, {9, 64, 10}},
        {2, {10, 64, 10}},
        {0, {10, 64, 10}},
        // Bits outside the head mark and facing do not matter.
        {8 | 1 | 16 | 128, {10, 64, 9}},
        {6 | 128, {10, 64, 10}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Bed::foot({10, 64, 10}, row.state), row.foot) << int(row.state);
}
