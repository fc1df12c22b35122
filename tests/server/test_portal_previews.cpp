// Portal previews for a joined game: which pairs may be previewed, the nearest
// pair within reach, and a payload of 18 chunks that is staged whole or not at
// all.

#include "support/EntityTestWorld.h"

#include "server/PortalPreviews.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tevak2;
using testsupport::fillCells;

namespace {

// Sets just the open flag, the dimension and the centre; a test that needs supports or a carrier
// adds them to the result itself.
PortalOpening opening(DimId dim, const glm::vec3& centre)
{
    PortalOpening o;
    o.open = 1;
    o.dim = static_cast<int32_t>(dim);
    o.center = centre;
    return o;
}

// Both dimensions get the same stone floor, and its topmost layer is y 63, so feet at y 64 stand
// free. Members are initialised in declaration order, so table has to stay below the slots, runs,
// level and superflat it is built from.
struct Rig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 5u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};

    Rig()
    {
        testsupport::initBlockTables();
        for (DimId d : {DimId::Overworld, DimId::Inferno}) {
            World& w = getOrCreateDimension(table, d, false)->world;
            // Blocks -40 to 40 lie in chunks -3 to 2, which covers the rings around both openings
            // of the payload test.
            fillCells(w, {-40, 60, -40}, {40, 63, 40}, BlockId::Stone);
            testsupport::markGenerated(w);
        }
    }
};

// The byte offset of record i of a payload.
size_t recordOffset(const std::vector<uint8_t>& p, int i)
{
    // Byte 0 holds the record count, so record 0 starts at 1. A record is 17 fixed bytes followed
    // by n data bytes, with n in the last four of the 17: a first record with n = 100 puts the
    // second at 118.
    size_t at = 1;
    for (int k = 0; k < i; ++k) {
        uint32_t n = 0;
        // Copied bytewise because the offset depends on earlier lengths and need not be aligned
        // for a 32-bit read.
        std::memcpy(&n, &p[at + 13], 4);
        at += 17 + n;
    }
    return at;
}

} // namespace

TEST(PortalPreviews, Rules)
{
    using D = DimId;
    struct Case {
        D near, far;
        bool ark, allowed;
    };
    // The refused Dungeon and Jade rows pass ark as true to show that the flag does not lift those
    // refusals; it matters for NoahsArk, which is refused without it and allowed with it.
    const Case cases[] = {
        {D::Overworld, D::Inferno, false, true}, {D::Dungeon, D::Overworld, true, false},
        {D::Overworld, D::Dungeon, true, false}, {D::Jade, D::Overworld, true, false},
        {D::Jade, D::Jade, false, true},         {D::Overworld, D::NoahsArk, false, false},
        {D::Overworld, D::NoahsArk, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewAllowed(opening(c.near, {}), opening(c.far, {}), c.ark), c.allowed)
            << static_cast<int>(c.near) << " -> " << static_cast<int>(c.far);
}

TEST(PortalPreviews, NearestPairStrictlyWithinReach)
{
    Rig r;
    PortalPairs pairs{};
    // The pair sits at index 3, so the expected result is a real index and not just the first
    // slot.
    pairs[3].p[0] = opening(DimId::Overworld, {0.0f, 64.0f, 0.0f});
    pairs[3].p[1] = opening(DimId::Inferno, {8.0f, 64.0f, 8.0f});
    PortalOpening near, far;
    EXPECT_EQ(choosePreviewPair(r.table, pairs, {159.0f, 64.0f, 0.0f}, false, near, far), 3);
    EXPECT_EQ(near.dim, 0);
    EXPECT_EQ(far.dim, 1);
    // The reach of 160 is exclusive. The Inferno opening is only about 152 away by its
    // coordinates, yet the answer is -1, so the far side's distance does not count.
    EXPECT_EQ(choosePreviewPair(r.table, pairs, {160.0f, 64.0f, 0.0f}, false, near, far), -1);
}

TEST(PortalPreviews, PayloadIsStagedWholeOrNotAtAll)
{
    Rig r;
    const PortalOpening a = opening(DimId::Overworld, {3.5f, 64.0f, 3.5f});
    const PortalOpening b = opening(DimId::Inferno, {-5.5f, 64.0f, 20.5f});
    const std::vector<uint8_t> payload = buildPreviewPayload(r.table, a, b);
    ASSERT_FALSE(payload.empty());
    // Nine chunks per opening, a 3 by 3 ring around each one's own chunk; records 0 to 8 belong to
    // a and 9 to 17 to b.
    EXPECT_EQ(payload[0], 18);
    std::deque<PortalChunkStage> staged;
    ASSERT_TRUE(stagePreviewPayload(r.table, a, b, payload, staged));
    ASSERT_EQ(staged.size(), 18u);
    EXPECT_EQ(staged[0].pos, (ChunkPos{-1, -1}));
    EXPECT_EQ(staged[9].opening.dim, 1);
    EXPECT_EQ(staged[9].pos, (ChunkPos{-2, 0})) << "around chunk (-5 >> 4, 20 >> 4) of the second opening";

    std::vector<uint8_t> far = payload;
    int32_t x = 0;
    // Record 9 is the first of the second opening and its chunk x lies at offset 5. It goes from
    // -2 to 1, while the ring around chunk -1 runs from -2 to 0.
    std::memcpy(&x, &far[recordOffset(far, 9) + 5], 4);
    x += 3; // two chunks beyond the ring
    std::memcpy(&far[recordOffset(far, 9) + 5], &x, 4);
    // Emptied first, so the check below shows that the nine valid records ahead of the bad one
    // were not left behind.
    staged.clear();
    EXPECT_FALSE(stagePreviewPayload(r.table, a, b, far, staged));
    EXPECT_TRUE(staged.empty()) << "the whole preview is dropped";

    // The count still says 18, but the last record now ends before its stated length.
    std::vector<uint8_t> cut(payload.begin(), payload.end() - 10);
    EXPECT_FALSE(stagePreviewPayload(r.table, a, b, cut, staged));
    EXPECT_FALSE(stagePreviewPayload(r.table, a, b, {}, staged));
    EXPECT_TRUE(staged.empty());

    // Block 500 is in chunk 31, far outside the filled floor; the chunks of a are present, but one
    // side alone yields no payload.
    const PortalOpening nowhere = opening(DimId::Inferno, {500.5f, 64.0f, 0.5f});
    EXPECT_TRUE(buildPreviewPayload(r.table, a, nowhere).empty()) << "chunks not there yet";
}

TEST(PortalPreviews, RemoteCrossingNeedsStandingOpeningsAndAFreeArrival)
{
    Rig r;
    CrossingCheck check;
    check.dimensionFor = [&](const PortalOpening& o) { return getOrCreateDimension(r.table, static_cast<DimId>(o.dim), false); };
    PortalOpening a = opening(DimId::Overworld, {3.5f, 65.0f, 3.5f});
    a.supportCount = 1;
    // A block of the floor's top layer, which the test later removes to break this opening.
    a.supports[0] = glm::ivec3(3, 63, 3);
    const PortalOpening b = opening(DimId::Inferno, {10.5f, 65.0f, 0.5f});
    const glm::vec3 free(10.5f, 64.0f, 2.5f);
    EXPECT_TRUE(remoteCrossingAllowed(check, a, b, free));
    EXPECT_FALSE(remoteCrossingAllowed(check, a, b, glm::vec3(10.5f, 63.0f, 2.5f))) << "arrival inside the floor";
    EXPECT_FALSE(remoteCrossingAllowed(check, opening(DimId::Jade, {}), b, free)) << "out of Jade";
    // Slot 0 is the Overworld. This has to follow the accepted crossing above, because a stays
    // refused from here on.
    r.slots[0]->world.setBlock(3, 63, 3, BlockId::Air);
    EXPECT_FALSE(remoteCrossingAllowed(check, a, b, free)) << "its support was broken";
    PortalOpening carried = opening(DimId::Overworld, {0.5f, 65.0f, 0.5f});
    // No entity with this id was added to the rig, so looking up the carrier finds nothing.
    carried.anchorEntity = 4242;
    EXPECT_FALSE(remoteCrossingAllowed(check, carried, b, free)) << "its carrier is gone";
}
