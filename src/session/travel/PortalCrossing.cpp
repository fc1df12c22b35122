#include "session/travel/PortalCrossing.h"

#include "entity/Player.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "session/travel/TravelRefs.h"
#include "server/DimensionWiring.h"
#include "server/WorldSession.h"
#include "collision/PortalMotion.h"
#include "net/Client.h"
#include "world/DimId.h"

#include <cstdio>

namespace tevak2 {

bool requestCrossings(net::Client& client, const Physics::PortalMotion& m)
{
    bool all = true;
    for (const Physics::PortalCrossing& c : m.crossings) {
        if (c.exit < 0 || c.exit >= 2 * Physics::PortalMotion::kPairs)
            return false;
        if (m.openings == nullptr)
            return false;
        const PortalOpening& from = m.openings[(c.exit ^ 1) / 2].p[(c.exit ^ 1) % 2];
        const PortalOpening& to = m.openings[c.exit / 2].p[c.exit % 2];
        all = client.requestPortalTravel(from, to, c.position, true) && all;
    }
    return all;
}

void applyPortalCrossing(TravelRefs& s)
{
    Physics::PortalMotion& m = s.play.motion;
    if (m.exit < 0)
        return;
    // A joined game asks the host for every opening it passed; one refusal
    // undoes the whole move's crossing.
    if (s.frame.client) {
        if (!requestCrossings(*s.frame.client, m)) {
            resetPortalMotion(m);
            return;
        }
        // A crossing into another world moved the client's epoch ahead of the
        // host: the client step takes it as followed, and does not move the
        // player again to where the host's view names.
        s.hostState.client.lastEpoch = s.frame.client->transitionEpoch();
    }
    s.installTravelHooks(); // the controller the crossing launches
    const int exit = m.exit;
    const bool otherWorld = m.destinationDimension >= 0;
    // Kept entrance first, exit second.
    PortalPair crossed;
    if (m.openings != nullptr)
        crossed = {{m.openings[exit / 2].p[1 - exit % 2], m.openings[exit / 2].p[exit % 2]}};
    if (!applyPortalCrossing(s.world, m, [&s] { return dimensionTable(s.world); }, s.frame.client != nullptr))
        return;
    // Into another world a joined game waits for the host to show it the pair
    // from there; the body comes out of the exit meanwhile.
    if (s.frame.client && otherWorld)
        s.play.crossedPair = crossed;
    const Player& p = s.world.player;
    if (s.world.args.profile) {
        std::fprintf(stderr,
                     "[info]  portal crossed: client=%d dim=%d exit=%d pos=(%.3f,%.3f,%.3f) "
                     "velocity=(%.3f,%.3f,%.3f) loading=%d\n",
                     s.frame.client ? 1 : 0, static_cast<int>(s.world.activeDim), exit, p.pos.x, p.pos.y, p.pos.z,
                     p.vel.x, p.vel.y, p.vel.z, s.frame.gameState == GameState::Loading ? 1 : 0);
    }
}

} // namespace tevak2
