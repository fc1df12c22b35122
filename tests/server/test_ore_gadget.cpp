// The ore gadget's survey: when it runs, the spiral's order, ties, pruning of
// mined ores and the readout's distances.

#include "server/OreGadget.h"

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "inventory/Inventory.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Runs the ore survey tick by tick over nine loaded chunks around the origin, with the gadget in
// the selected slot. The survey's memory is st, which carries the finds, the spiral's place and
// the panel flag from one tickOreGadget call to the next, so a result depends on the calls before
// it. One tick covers eight chunks, one short of the centre and its first ring, and several
// expectations rest on that.
struct OreSurveyBench {
    Dimension dim{DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{}};
    Inventory inv;
    OreSurveyState st;
    double now = 10.0;

    OreSurveyBench()
    {
        testsupport::initBlockTables();
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                dim.world.getOrCreateChunk({cx, cz});
        inv.slot(inv.selected) = ItemStack(items::OreGadget, 1);
    }
    void tick(glm::vec3 pos = {8.5f, 64.0f, 8.5f})
    {
        // The clock moves before the call so that a new survey step is due. An eighth is exact in
        // binary, so no rounding error builds up.
        now += 0.125;
        tickOreGadget(st, inv, DimId::Overworld, pos, &dim, now);
    }
    const OreFind* find(BlockId b) const
    {
        for (const OreFind& f : st.readout)
            if (f.block == b)
                return &f;
        return nullptr;
    }
};

TEST(OreGadget, TheSpiralReachesTheLastChunkOfRingOneOnTheSecondTick)
{
    OreSurveyBench b;
    b.dim.world.setBlock(-10, 40, -10, BlockId::JadeCrystal); // chunk (-1, -1): pushed first, surveyed last
    b.dim.world.setBlock(20, 40, 20, BlockId::VibraphoneOre); // chunk (1, 1): pushed last
    b.tick();
    EXPECT_NE(b.find(BlockId::VibraphoneOre), nullptr);
    EXPECT_EQ(b.find(BlockId::JadeCrystal), nullptr);
    b.tick();
    ASSERT_NE(b.find(BlockId::JadeCrystal), nullptr);
    ASSERT_EQ(b.st.readout.size(), 2u);
    EXPECT_EQ(b.st.readout[0].block, BlockId::JadeCrystal) << "the readout runs in kind order";
    // The distance is rounded to the nearest block; cutting off the fraction would show 34.
    EXPECT_EQ(b.st.readout[0].distance, 35); // |(-18, -24, -18)| = 34.99
}

TEST(OreGadget, TiesKeepTheFirstMetAndAMinedOreGivesWayToTheNext)
{
    OreSurveyBench b;
    b.dim.world.setBlock(8, 64, 4, BlockId::JadeCrystal);  // lower z, met first
    b.dim.world.setBlock(8, 64, 12, BlockId::JadeCrystal); // as far
    b.dim.world.setBlock(8, 64, 15, BlockId::JadeCrystal);
    b.tick();
    ASSERT_NE(b.find(BlockId::JadeCrystal), nullptr);
    // Both ores are 4 blocks from the player, so a later one has to be strictly nearer to replace
    // a find.
    EXPECT_EQ(b.find(BlockId::JadeCrystal)->pos, glm::ivec3(8, 64, 4));
    b.dim.world.setBlock(8, 64, 4, BlockId::Air);
    b.tick();
    ASSERT_NE(b.find(BlockId::JadeCrystal), nullptr);
    EXPECT_EQ(b.find(BlockId::JadeCrystal)->pos, glm::ivec3(8, 64, 12));
    EXPECT_EQ(b.st.ring, 2) << "the spiral restarted from the centre";
    // Still the same chunk, so the spiral goes on outwards and the centre is not scanned again.
    // The ore at z 15 is now 1 block away, yet the readout keeps the one at z 12 and just updates
    // its distance: 14.5 - 12.5 = 2.
    b.tick({8.5f, 64.0f, 14.5f});
    EXPECT_EQ(b.find(BlockId::JadeCrystal)->distance, 2) << "distances follow the player";
}

TEST(OreGadget, EnteringAnotherChunkRestartsTheSpiralAroundIt)
{
    OreSurveyBench b;
    b.tick();
    b.tick({8.5f, 64.0f, 20.5f}); // chunk (0, 1)
    EXPECT_EQ(b.st.centre, (ChunkPos{0, 1}));
    EXPECT_EQ(b.st.ring, 2) << "the centre chunk and seven of ring one";
    b.tick({20.5f, 64.0f, 20.5f}); // chunk (1, 1)
    EXPECT_EQ(b.st.centre, (ChunkPos{1, 1}));
}

TEST(OreGadget, ClearsWhenPutAwayOrWhereItDoesNotWork)
{
    OreSurveyBench b;
    b.dim.world.setBlock(8, 64, 4, BlockId::JadeCrystal);
    struct Case {
        const char* what;
        bool selectedDislocator;
        bool offhandOnly;
        DimId dim;
        bool active;
    } const cases[] = {
        {"in hand", false, false, DimId::Overworld, true},
        {"in the offhand", false, true, DimId::Overworld, true},
        {"offhand behind the dislocator", true, true, DimId::Overworld, false},
        {"in a Fractal journey", false, false, DimId::Fractal, false},
        {"in a dungeon run", false, false, DimId::Dungeon, false},
    };
    for (const Case& c : cases) {
        b.inv.slot(b.inv.selected) =
            c.selectedDislocator ? ItemStack(items::CervicalDislocator, 1)
                                 : (c.offhandOnly ? ItemStack() : ItemStack(items::OreGadget, 1));
        b.inv.offhand() = c.offhandOnly ? ItemStack(items::OreGadget, 1) : ItemStack();
        // Opened again for each case, so an inactive one has to close it itself. The finds do
        // carry over: the third case starts with the crystal still listed and must clear it.
        b.st.panelOpen = true;
        b.now += 0.125;
        // The world passed in stays the same and the crystal is in reach, so in the last two cases
        // the DimId alone stops the survey.
        tickOreGadget(b.st, b.inv, c.dim, {8.5f, 64.0f, 8.5f}, &b.dim, b.now);
        EXPECT_EQ(oreGadgetActive(b.inv, c.dim), c.active) << c.what;
        EXPECT_EQ(b.st.readout.empty(), !c.active) << c.what;
        EXPECT_EQ(b.st.panelOpen, c.active) << c.what;
    }
}

TEST(OreGadget, AnotherPocketOfTheSameNumberKeepsNoFindsOfTheLast)
{
    testsupport::initBlockTables();
    Dimension left{DimId::JorvPocket, 0x1111, "", false, GenMode::Superflat, SuperflatConfig{}};
    Dimension entered{DimId::JorvPocket, 0x2222, "", false, GenMode::Superflat, SuperflatConfig{}};
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx)
            left.world.getOrCreateChunk({cx, cz});
    // The old find's chunk (1, 1) is not loaded here, so looking at the block cannot show that the
    // ore is gone. The change of Dimension has to drop the find, although the DimId is the same.
    entered.world.getOrCreateChunk({0, 0});
    left.world.setBlock(20, 40, 20, BlockId::JadeCrystal); // a chunk the entered pocket has not loaded
    Inventory inv;
    inv.slot(inv.selected) = ItemStack(items::OreGadget, 1);
    OreSurveyState st;
    tickOreGadget(st, inv, DimId::JorvPocket, {8.5f, 64.0f, 8.5f}, &left, 10.0);
    ASSERT_EQ(st.readout.size(), 1u);
    tickOreGadget(st, inv, DimId::JorvPocket, {8.5f, 64.0f, 8.5f}, &entered, 10.2);
    for (const OreFind& f : st.readout)
        EXPECT_NE(f.pos, glm::ivec3(20, 40, 20)) << "an ore of the pocket left is not in the new one";
}

} // namespace
} // namespace tevak2
