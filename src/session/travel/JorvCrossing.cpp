#include "session/travel/JorvCrossing.h"

#include "entity/Player.h"
#include "server/DimensionWiring.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "session/travel/TravelRefs.h"

namespace tevak2 {

void openJorvHomePortal(TravelRefs& s, const glm::vec3& arrival, uint32_t address)
{
    openJorvHomePortal(s.world, s.play.jorvShot, arrival, address);
}

void jorvShotStep(TravelRefs& s)
{
    s.installTravelHooks(); // the controller a crossing launches
    const JorvShotRefs refs{s.play.jorvShot, s.play.lastJorvCentre, s.play.lastPocketCrossing};
    const bool joined = s.frame.client != nullptr;
    const JorvAsked asked = jorvShotStep(s.world, refs, [&s] { return dimensionTable(s.world); }, joined);
    if (!asked.asked)
        return;
    // The host transfers the player; its answer is matched to this point.
    s.play.jorvArrival = asked.arrival;
    s.hostState.client.arrival = {true, s.world.player.vel};
}

} // namespace tevak2
