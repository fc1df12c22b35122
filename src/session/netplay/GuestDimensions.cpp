#include "session/netplay/GuestDimensions.h"

#include "session/Session.h"
#include "session/sim/DimensionReactions.h"
#include "session/story/SixfoldGate.h"
#include "server/DimensionWiring.h"
#include "session/WorldViews.h"

namespace tevak2 {

SharedDimensions sharedDimensions(Session& s)
{
    return [&s](DimId id) { return getOrCreateDimension(s.world, id, true); };
}

GuestRequestReach guestRequestReach(Session& s)
{
    GuestRequestReach reach;
    reach.shared = sharedDimensions(s);
    reach.wirePocket = [&s](Dimension& d) { setupDimCallbacks(d, sessionHookGame(s, DimId::JorvPocket)); };
    reach.startGateEncounter = [&s] { return gateEncounterStart(s, false); };
    reach.saveProgression = [&s](const ArkProgression::State& state) {
        WorldRefs refs = worldRefs(s, s.world.worldState);
        return saveProgression(refs, state);
    };
    reach.joined = s.frame.client != nullptr;
    return reach;
}

Dimension* requestDimension(Session& s, uint8_t client, uint8_t dim)
{
    return requestDimension(s.world, sharedDimensions(s), client, dim);
}

} // namespace tevak2
