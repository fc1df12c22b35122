// Play's references are the session's own records, the commands' part of them
// too, and every hook through which play reaches the other rooms is wired.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "session/play/PlayRefs.h"
#include "session/run/PlayWiring.h"
#include "session/run/Startup.h"
#include "session/Session.h"
#include "world/Chunk.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace tevak2;

TEST(PlayWiring, PlayReachesTheSessionsRecordsAndEveryHookIsWired)
{
    Session s;
    PlayRefs r = playRefs(s);
    // The members whose type alone does not say which record they are.
    EXPECT_EQ(&r.creditsLine, &s.creditsLine);
    EXPECT_EQ(&r.passCamera, &s.worldPassContext.camera);
    EXPECT_EQ(&r.world, &s.world);
    EXPECT_EQ(&r.play, &s.play);

    const std::pair<const char*, bool> hooks[] = {
        {"travelTo", bool(r.travelTo)},
        {"warmUpAt", bool(r.warmUpAt)},
        {"techReadout", bool(r.techReadout)},
        {"worldRefs", bool(r.worldRefs)},
        {"heistWarningStep", bool(r.heistWarningStep)},
        {"backAwayFromHeistWarning", bool(r.backAwayFromHeistWarning)},
        {"heistTargetSound", bool(r.heistTargetSound)},
        {"dealershipUse", bool(r.dealershipUse)},
        {"applyPortalCrossing", bool(r.applyPortalCrossing)},
        {"jorvShotStep", bool(r.jorvShotStep)},
        {"networkChecks", bool(r.networkChecks)},
        {"playAnnouncerLine", bool(r.playAnnouncerLine)},
        {"openPauseOnFirstRow", bool(r.openPauseOnFirstRow)},
        {"gateOffering", bool(r.gateOffering)},
        {"gateEncounterStart", bool(r.gateEncounterStart)},
        {"askCageRelease", bool(r.askCageRelease)},
        {"hostEditRecorder", bool(r.hostEditRecorder)},
        {"boardBus", bool(r.boardBus)},
        {"leaveCar", bool(r.leaveCar)},
        {"leaveVehicle", bool(r.leaveVehicle)},
    };
    std::string unset;
    for (const auto& [name, set] : hooks)
        if (!set)
            unset += std::string(unset.empty() ? "" : " ") + name;
    EXPECT_EQ(unset, "");

    // Without staged checks the network checks' hook does nothing.
    r.networkChecks();

    const CommandRefs c = commandRefs(r);
    EXPECT_EQ(&c.world, &s.world);
    EXPECT_EQ(&c.chat, &s.chat);
    EXPECT_TRUE(c.travelTo && c.warmUpAt && c.techReadout && c.worldRefs);
    // The references the commands' hook hands the world steps are this session's.
    EXPECT_EQ(&c.worldRefs().level, &s.world.level);
}

// The vacuum machine's hole lets the lava beside it in at lava's own pace, as
// any other change beside lava does: the flow is due after its delay from now.
TEST(PlayWiring, TheVacuumsHoleTakesTheLavaBesideItAfterItsDelay)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Session s;
    s.world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    makePlayerController(s);
    wirePlay(s);
    ASSERT_TRUE(s.world.blockHooks.vacuumAround);
    Dimension d{DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{}};
    for (int cx = -1; cx <= 1; ++cx)
        for (int cz = -1; cz <= 1; ++cz) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            d.world.insertChunk(c);
        }
    d.world.setBlockWithState(2, 70, 0, BlockId::Stone, 0);
    d.world.setBlockWithState(3, 70, 0, BlockId::Lava, 0);
    s.world.now = 100.0;
    ASSERT_EQ(s.world.blockHooks.vacuumAround(d, {0, 70, 0}), 1);
    EXPECT_EQ(d.fluid->tick(100.1, 1000.0).updates, 0) << "the lava still waits";
    EXPECT_GT(d.fluid->tick(101.0, 1000.0).updates, 0) << "and then flows";
}
