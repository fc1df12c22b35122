// A guest's lit charge and hatched egg reach as far as an ordinary edit: a
// cell exactly at the edit reach still counts, one a hair beyond does not.

#include "block/ItemIds.h"
#include "game/explosives/TntSystem.h"
#include "server/GuestEdits.h"
#include "support/GuestEditRig.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(ScriptedUseReach, ChargesAndEggsActUpToTheEditReachAndNoFurther)
{
    enum class Use { LightCharge, HatchEgg };
    struct Case {
        const char* what;
        Use use;
        float eyeZ; // the cell's centre is at z = 0.5, level with the eye
        GameMode mode;
        bool acts;
    };
    const Case cases[] = {
        {"charge, well within", Use::LightCharge, 3.5f, GameMode::Survival, true},
        {"charge, exactly at the reach", Use::LightCharge, 6.5f, GameMode::Survival, true},
        {"charge, just beyond", Use::LightCharge, 6.51f, GameMode::Survival, false},
        {"charge, a spectator within", Use::LightCharge, 3.5f, GameMode::Spectator, false},
        {"egg, well within", Use::HatchEgg, 3.5f, GameMode::Survival, true},
        {"egg, exactly at the reach", Use::HatchEgg, 6.5f, GameMode::Survival, true},
        {"egg, just beyond", Use::HatchEgg, 6.51f, GameMode::Survival, false},
        {"egg, a spectator within", Use::HatchEgg, 3.5f, GameMode::Spectator, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool charge = c.use == Use::LightCharge;
        GuestUse u(DimId::Overworld, charge ? BlockId::Tnt : BlockId::Air, 0,
                   charge ? items::FlintAndSteel : items::PigSpawnEgg);
        u.eye = glm::vec3(0.5f, 64.5f, c.eyeZ);
        const ScriptedOutcome o = u.run(c.mode);
        EXPECT_TRUE(o.matched);
        if (charge) {
            EXPECT_EQ(u.dim->tnt->activeCount(), c.acts ? 1u : 0u);
        } else {
            EXPECT_EQ(o.refund, c.acts ? ITEM_NONE : items::PigSpawnEgg) << "an egg that hatched nothing goes back";
        }
    }
}

// An egg hatches only out of the pack the host counts: the hand's item is the
// guest's word, and an egg once given stays one a guest may hold.
TEST(ScriptedUseReach, AnEggHatchesOnlyOutOfThePack)
{
    for (const uint32_t eggs : {1u, 0u}) {
        SCOPED_TRACE(eggs);
        GuestUse u(DimId::Overworld, BlockId::Air, 0, items::PigSpawnEgg);
        u.packCount = [eggs](ItemId item) { return item == items::PigSpawnEgg ? eggs : 0u; };
        const size_t before = u.dim->entities->entities().size() + u.dim->entities->pending().size();
        const ScriptedOutcome o = u.run();
        const size_t after = u.dim->entities->entities().size() + u.dim->entities->pending().size();
        EXPECT_TRUE(o.matched);
        EXPECT_EQ(after - before, eggs) << "a pig for an egg in the pack";
        EXPECT_EQ(o.spent, eggs != 0 ? items::PigSpawnEgg : ITEM_NONE);
        EXPECT_EQ(o.refund, ITEM_NONE) << "no egg comes back that the pack did not hold";
    }
}

} // namespace tevak2
