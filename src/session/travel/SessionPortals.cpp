#include "session/travel/SessionPortals.h"

#include "server/EntityPortals.h"
#include "server/Streaming.h"
#include "session/state/HostStepState.h"
#include "session/world/DimensionReactions.h"
#include "session/Session.h"
#include "session/netplay/WorldSyncExchange.h"
#include "dimension/Dimension.h"

namespace tevak2 {

PortalDimensionHooks portalDimensionHooks(Session& s)
{
    PortalDimensionHooks hooks;
    Session* session = &s;
    hooks.install = [session](Dimension& d) {
        if (session->frame.client)
            d.cm->clientWorld = true;
        setupDimCallbacks(d, sessionHookGame(*session, d.id));
        wireFluidPortals(session->world, d, d.seed);
    };
    // A joined game's pockets take the genome their host sent.
    if (s.frame.client)
        hooks.genomeFor = [session](uint32_t address) {
            return syncedPocketGenome(session->hostState.client, address);
        };
    hooks.forget = [session](Dimension& d) { session->hostState.previews.installed.erase(&d); };
    return hooks;
}

void keepPortalDimensionsLoaded(Session& s)
{
    keepPortalDimensionsLoaded(s.world, portalDimensionHooks(s));
}

void updatePortalHoles(Session& s)
{
    updatePortalHoles(s.world);
}

void moveEntitiesThroughPortals(Session& s)
{
    DimensionTable t = dimensionTable(s.world);
    moveEntitiesThroughPortals(t, s.world.portalGun.pairs, s.world.level.jadeBound, s.frame.client != nullptr);
}

} // namespace tevak2
