// A spent last Sol life: the world's folder goes at once and nothing saves it
// back; a guest's experience-only kill loot wakes the held Foxblade once.

#include "block/ItemIds.h"
#include "session/Session.h"
#include "session/netplay/HeldItemEffects.h"
#include "session/run/NetplayWiring.h"
#include "session/run/WorldWiring.h"
#include "session/world/SolLives.h"
#include "session/world/SessionServices.h"
#include "support/TempHome.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace tevak2;

TEST(SolForfeit, TheWorldFolderGoesAtOnceAndIsNeverWrittenBack)
{
    testsupport::TempHome home("sol-forfeit");
    auto s = std::make_unique<Session>();
    s->world.worldFolder = paths::worldDir("forfeit");
    std::ofstream(s->world.worldFolder + "/level.dat") << "x";
    s->world.worldLoaded = true;
    s->world.worldState.savingEnabled = true;

    resetForfeitedWorld(s->world, s->frame.solWorldDeleted);
    EXPECT_FALSE(std::filesystem::exists(s->world.worldFolder));
    EXPECT_TRUE(s->frame.solWorldDeleted);
    ClientWorldRefs r = clientWorldRefs(*s);
    EXPECT_TRUE(saveRunningWorld(r)) << "a save is a no-op, not a failure";
    EXPECT_FALSE(std::filesystem::exists(s->world.worldFolder)) << "quitting from the death screen writes nothing";

    // Once handled, a folder of the same name made later is left alone.
    std::filesystem::create_directories(s->world.worldFolder);
    resetForfeitedWorld(s->world, s->frame.solWorldDeleted);
    EXPECT_TRUE(std::filesystem::exists(s->world.worldFolder));
}

TEST(HeldItemEffects, TheSelectedFoxbladeCountsEachKill)
{
    auto s = std::make_unique<Session>();
    NetplayRefs netplay = netplayRefs(*s);
    applyItemUseEffects(netplay);
    EXPECT_FALSE(s->world.player.hasEffect(EffectType::Foxfire)) << "an empty hand has no kill effect";
    s->world.inventory.slot(s->world.inventory.selectedHotbar()) = ItemStack(items::FoxbladeSword, 1);
    applyItemUseEffects(netplay);
    EXPECT_TRUE(s->world.player.hasEffect(EffectType::Foxfire));
    EXPECT_EQ(s->world.player.foxfireBonus, 1);
    applyItemUseEffects(netplay);
    EXPECT_EQ(s->world.player.foxfireBonus, 2);
}
