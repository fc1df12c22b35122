#include "session/travel/JorvCrossing.h"

#include "session/travel/TravelScreen.h"
#include "server/DimensionWiring.h"
#include "session/Session.h"

namespace tevak2 {

void openJorvHomePortal(Session& s, const glm::vec3& arrival, uint32_t address)
{
    openJorvHomePortal(s.world, s.play.jorvShot, arrival, address);
}

void jorvShotStep(Session& s)
{
    installTravelHooks(s); // the controller a crossing launches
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
