// The world-sync payload: what the host builds and what a client reads back,
// however the bytes are cut.

#include "support/Items.h"
#include "block/ItemIds.h"
#include "world/ByteIO.h"
#include "level/WorldSync.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

using test::stackOf;

ItemStack cage()
{
    ItemStack s = stackOf(items::AnimalCage, 1);
    s.caged.type = 2;
    s.caged.health = 6.5f;
    s.caged.familyId = 77;
    s.caged.traits = AnimalTraits{9, 8, 7, 6, 5, 4};
    return s;
}

// x, y, z and a stack count, as a container or grave record begins.
void placeHead(ByteWriter& w, int32_t x, int32_t y, int32_t z, uint16_t n)
{
    w.i32(x);
    w.i32(y);
    w.i32(z);
    w.u16(n);
}

} // namespace

TEST(WorldSync, ContainersAndGravesComeBack)
{
    WorldSyncContainer chest;
    chest.x = -5;
    chest.y = 64;
    chest.z = 9;
    chest.slots[0] = stackOf(items::Diamond, 3);
    chest.slots[26] = cage();
    const WorldSyncGrave grave{1, 2, 3, {stackOf(items::Apple, 2), cage()}};
    const std::vector<uint8_t> genome = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> bytes = buildWorldSync(0xABCD, genome, {chest}, {grave});
    const WorldSyncPayload p = readWorldSync(bytes);
    EXPECT_TRUE(p.hasMagic);
    EXPECT_EQ(p.seed, 0xABCDu);
    EXPECT_TRUE(p.hasGenome);
    EXPECT_EQ(p.genome, genome);
    EXPECT_TRUE(p.chunks.empty());
    ASSERT_EQ(p.containers.size(), 1u);
    EXPECT_TRUE(p.containers[0] == chest);
    ASSERT_EQ(p.graves.size(), 1u);
    EXPECT_TRUE(p.graves[0] == grave);
    // The magic's bytes on the wire.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{0x4B, 0x43, 0x49, 0x52}));
    // Nothing but the heads: 24 bytes.
    EXPECT_EQ(buildWorldSync(1, {}, {}, {}).size(), 24u);
}

TEST(WorldSync, ShortAndOddRecords)
{
    ByteWriter w;
    w.u32(kWorldSyncMagic);
    w.u32(7);
    w.u32(0);
    w.u32(0); // no chunks
    w.u32(3);
    placeHead(w, 0, 0, 0, 30); // 30 stacks: 27 kept, 3 read and dropped
    for (int i = 0; i < 30; ++i)
        writeSyncItem(w, stackOf(static_cast<ItemId>(100 + i), 1));
    placeHead(w, 1, 1, 1, 5); // 5 stacks: the rest stay empty
    for (int i = 0; i < 5; ++i)
        writeSyncItem(w, stackOf(items::Apple, i + 1));
    // A caged payload on another item is read and dropped.
    placeHead(w, 2, 2, 2, 2);
    ItemStack odd = cage();
    w.u16(items::Apple);
    w.u16(1);
    w.u8(1);
    ByteWriter cagedOnly;
    writeSyncItem(cagedOnly, odd);
    w.data.insert(w.data.end(), cagedOnly.data.begin() + 5, cagedOnly.data.end());
    writeSyncItem(w, stackOf(items::Bread, 4));
    w.u32(2);
    placeHead(w, 5, 5, 5, 0); // an empty grave is not stored
    placeHead(w, 6, 6, 6, 1);
    writeSyncItem(w, stackOf(items::Diamond, 1));

    const WorldSyncPayload p = readWorldSync(w.data);
    ASSERT_EQ(p.containers.size(), 3u);
    EXPECT_EQ(p.containers[0].slots[26].id, 126);
    EXPECT_EQ(p.containers[1].slots[4].count, 5);
    EXPECT_TRUE(p.containers[1].slots[5].empty());
    EXPECT_EQ(p.containers[2].slots[0].id, items::Apple);
    EXPECT_EQ(p.containers[2].slots[0].caged.type, 0xFF);
    EXPECT_TRUE(p.containers[2].slots[1] == stackOf(items::Bread, 4));
    ASSERT_EQ(p.graves.size(), 1u);
    EXPECT_EQ(p.graves[0].x, 6);

    // Cut anywhere: never more than what is there, never out of bounds.
    for (size_t len = 0; len < w.data.size(); ++len) {
        const WorldSyncPayload cut = readWorldSync({w.data.begin(), w.data.begin() + static_cast<std::ptrdiff_t>(len)});
        EXPECT_LE(cut.containers.size(), 3u);
    }
}

TEST(WorldSync, ChunkListsAndPayloadsWithoutMagic)
{
    ByteWriter w;
    w.u32(2);
    w.i32(3);
    w.i32(-4);
    w.u32(3);
    for (uint8_t b : {9, 8, 7})
        w.u8(b);
    w.i32(5);
    w.i32(6);
    w.u32(1000); // runs past the end: the list ends after this head
    w.u32(1);   // read as the container count
    placeHead(w, 1, 2, 3, 0);
    const WorldSyncPayload p = readWorldSync(w.data);
    EXPECT_FALSE(p.hasMagic);
    ASSERT_EQ(p.chunks.size(), 1u);
    EXPECT_EQ(p.chunks[0].pos, (ChunkPos{3, -4}));
    EXPECT_EQ(p.chunks[0].record, (std::vector<uint8_t>{9, 8, 7}));
    ASSERT_EQ(p.containers.size(), 1u);
    EXPECT_EQ(p.containers[0].z, 3);

    // A genome block longer than the payload is left alone.
    ByteWriter g;
    g.u32(kWorldSyncMagic);
    g.u32(1);
    g.u32(500);
    g.u32(0);
    const WorldSyncPayload q = readWorldSync(g.data);
    EXPECT_FALSE(q.hasGenome);
}

TEST(WorldSync, BlockKeys)
{
    const int32_t cases[][3] = {{0, 0, 0}, {-1, 511, 1}, {8388607, 64, -8388608}, {-8388608, 1, 8388607}};
    for (const auto& c : cases) {
        int32_t x = 0, y = 0, z = 0;
        unpackBlockKey(packBlockKey(c[0], c[1], c[2]), x, y, z);
        EXPECT_EQ(x, c[0]);
        EXPECT_EQ(y, c[1]);
        EXPECT_EQ(z, c[2]);
    }
    EXPECT_EQ(packBlockKey(1, 2, 3), 0x800001u | uint64_t{0x800003} << 24 | uint64_t{2} << 48);
}

// Ids are numbers on the wire: one past the item table is no item of this
// game, and the record after it still reads in place.
TEST(WorldSync, ItemsPastTheItemTableReadAsEmptySlots)
{
    struct Case {
        uint16_t id;
        bool caged;
        bool kept;
    };
    const Case cases[] = {
        {static_cast<uint16_t>(items::Count - 1), false, true},
        {static_cast<uint16_t>(items::Count), false, false},
        {0xFFFE, false, false},
        {static_cast<uint16_t>(items::Count + 5), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ByteWriter w;
        w.u16(c.id);
        w.u16(7);
        w.u8(c.caged ? 1 : 0);
        if (c.caged) {
            ByteWriter cagedOnly;
            writeSyncItem(cagedOnly, cage());
            w.data.insert(w.data.end(), cagedOnly.data.begin() + 5, cagedOnly.data.end());
        }
        writeSyncItem(w, stackOf(items::Bread, 4));
        ByteReader r(w.data);
        const ItemStack first = readSyncItem(r);
        if (c.kept) {
            EXPECT_EQ(first.id, c.id);
            EXPECT_EQ(first.count, 7);
        } else {
            EXPECT_TRUE(first.empty());
            EXPECT_EQ(first.count, 0);
            EXPECT_EQ(first.caged.type, 0xFF);
        }
        EXPECT_TRUE(readSyncItem(r) == stackOf(items::Bread, 4));
    }
}
