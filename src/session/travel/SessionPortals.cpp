/*
 * Binds the world's portal functions to the client's records. The hooks built here are passed
 * along each time the far dimensions are kept loaded, and they tie a dimension's making and its
 * forgetting to the client's callbacks and preview records.
 */
#include "session/travel/SessionPortals.h"

#include "server/DimensionReactions.h"
#include "server/DimensionWiring.h"
#include "server/EntityPortals.h"
#include "server/Streaming.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/travel/TravelRefs.h"
#include "dimension/Dimension.h"

namespace tevak2 {

PortalDimensionHooks portalDimensionHooks(TravelRefs& s)
{
    PortalDimensionHooks hooks;
    WorldSession* world = &s.world;
    FrameState* frame = &s.frame;
    HostStepState* host = &s.hostState;
    hooks.install = [world, frame, hookGame = s.hookGame](Dimension& d) {
        // Tested when a dimension is installed, whereas the genome and persistence below are
        // settled when the hooks are built.
        if (frame->client)
            d.cm->clientWorld = true;
        setupDimCallbacks(d, hookGame(d.id));
        onDimensionReady(*world, d, instanceKeyOf(*world, d));
    };
    // A joined game's pockets take the genome their host sent, and are the
    // host's world: nothing of them is kept here.
    if (s.frame.client) {
        hooks.genomeFor = s.pocketGenome;
        hooks.persistent = false;
    }
    // The installed sets are keyed by the dimension's address, so a stale entry could be mistaken
    // for a later dimension at the same address.
    hooks.forget = [host](Dimension& d) { host->previews.installed.erase(&d); };
    return hooks;
}

void keepPortalDimensionsLoaded(TravelRefs& s)
{
    keepPortalDimensionsLoaded(s.world, portalDimensionHooks(s));
}

void updatePortalHoles(TravelRefs& s)
{
    updatePortalHoles(s.world);
}

void moveEntitiesThroughPortals(TravelRefs& s)
{
    DimensionTable t = dimensionTable(s.world);
    moveEntitiesThroughPortals(t, s.world.portalGun.pairs, s.world.level.jadeBound, s.frame.client != nullptr);
}

} // namespace tevak2
