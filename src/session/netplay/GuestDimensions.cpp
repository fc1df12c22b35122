/*
 * Collects the session hooks a guest's request may use; whether this session is itself joined to a
 * host is read once here and does not follow later changes.
 */
#include "session/netplay/GuestDimensions.h"

#include "server/DimensionReactions.h"
#include "session/netplay/NetplayRefs.h"
#include "world/WorldClock.h" // the frame record holds the clock
#include "session/state/FrameState.h"

namespace tevak2 {

GuestRequestReach guestRequestReach(NetplayRefs& s)
{
    GuestRequestReach reach;
    reach.wirePocket = [gameHooksFor = s.gameHooksFor](Dimension& d) {
        setupDimCallbacks(d, gameHooksFor(DimId::JorvPocket));
    };
    reach.startGateEncounter = [start = s.startGateEncounter] { return start(false); };
    reach.joined = s.frame.client != nullptr;
    return reach;
}

} // namespace tevak2
