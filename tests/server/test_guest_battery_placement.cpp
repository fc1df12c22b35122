// Scripted placements a guest asks for: a creative battery only from a creative
// guest whose hand the host sees holding one, on a cell a block may replace; a
// sapling only on tilled sakura grass, into air or a cell a block may replace.
// Any other placement is sent back to the guest with the host's block.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "server/GuestEdits.h"
#include "support/GuestEditRig.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(GuestBatteryPlacement, OnlyACreativeHandOnAReplaceableCellPlacesIt)
{
    struct Case {
        const char* what;
        GameMode mode;
        BlockId there;
        ItemId held;
        bool placed;
    };
    const Case cases[] = {
        {"creative, holding a battery, in air", GameMode::Creative, BlockId::Air, items::CreativeBattery, true},
        {"survival, holding a battery", GameMode::Survival, BlockId::Air, items::CreativeBattery, false},
        {"creative, holding something else", GameMode::Creative, BlockId::Air, items::FirePickaxe, false},
        {"creative, into water", GameMode::Creative, BlockId::Water, items::CreativeBattery, false},
        {"creative, into stone", GameMode::Creative, BlockId::Stone, items::CreativeBattery, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestUse u(DimId::Overworld, c.there, 0, c.held);
        u.edit.block = static_cast<uint16_t>(BlockId::CreativeBatteryBlock);
        u.edit.state = 0;
        const ScriptedOutcome o = u.run(c.mode);
        EXPECT_TRUE(o.matched);
        EXPECT_EQ(o.write, c.placed);
        EXPECT_EQ(o.echo, !c.placed) << "a refused placement is sent back";
        if (c.placed) {
            EXPECT_EQ(o.block, BlockId::CreativeBatteryBlock);
        }
    }
}

TEST(GuestSaplingPlacement, OnlyOnTilledGrassIntoACellThatMayBeOverwritten)
{
    BlockRegistry::init();
    BlockId overgrown = BlockId::Air;
    for (int i = 1; i < BlockRegistry::count() && overgrown == BlockId::Air; ++i) {
        const BlockDef& d = BlockRegistry::get(static_cast<BlockId>(i));
        if (d.replaceable && !d.isAir() && !d.liquid)
            overgrown = static_cast<BlockId>(i);
    }
    ASSERT_NE(overgrown, BlockId::Air) << "some block may be overwritten";
    struct Case {
        const char* what;
        BlockId there, below;
        bool planted;
    };
    const Case cases[] = {
        {"air over tilled grass", BlockId::Air, BlockId::TilledSakuraGrass, true},
        {"an overwritable block over tilled grass", overgrown, BlockId::TilledSakuraGrass, true},
        {"stone over tilled grass", BlockId::Stone, BlockId::TilledSakuraGrass, false},
        {"air over dirt", BlockId::Air, BlockId::Dirt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestUse u(DimId::Jade, c.there, 0, items::BerrySeeds);
        u.dim->world.setBlock(0, 63, 0, c.below);
        u.edit.block = static_cast<uint16_t>(BlockId::BerrySapling);
        u.edit.state = 0;
        const ScriptedOutcome o = u.run();
        EXPECT_TRUE(o.matched);
        EXPECT_EQ(o.write, c.planted);
        EXPECT_EQ(o.echo, !c.planted);
        if (c.planted) {
            EXPECT_EQ(o.block, BlockId::BerrySapling);
        }
    }
}

} // namespace tevak2
