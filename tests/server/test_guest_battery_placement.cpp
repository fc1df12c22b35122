// A guest placing a creative battery: only a creative guest whose hand the host
// sees holding one, on a cell a block may replace, gets the battery block; any
// other placement is sent back to the guest with the host's block.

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
        if (c.placed)
            EXPECT_EQ(o.block, BlockId::CreativeBatteryBlock);
    }
}

} // namespace tevak2
