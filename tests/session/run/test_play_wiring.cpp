// Play's references are the session's own records, the commands' part of them
// too, and every hook through which play reaches the other rooms is wired.

#include "session/play/PlayRefs.h"
#include "session/run/PlayWiring.h"
#include "session/Session.h"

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
