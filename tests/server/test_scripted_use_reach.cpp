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

} // namespace tevak2
