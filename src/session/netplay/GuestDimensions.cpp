#include "session/netplay/GuestDimensions.h"

#include "session/Session.h"
#include "session/world/DimensionReactions.h"
#include "session/story/SixfoldGate.h"
#include "server/DimensionWiring.h"
#include "session/run/WorldViews.h"

namespace tevak2 {

GuestRequestReach guestRequestReach(Session& s)
{
    GuestRequestReach reach;
    reach.wirePocket = [&s](Dimension& d) { setupDimCallbacks(d, sessionHookGame(s, DimId::JorvPocket)); };
    reach.startGateEncounter = [&s] { return gateEncounterStart(s, false); };
    reach.joined = s.frame.client != nullptr;
    return reach;
}

} // namespace tevak2
