#include "session/travel/SessionPortals.h"

#include "server/EntityPortals.h"
#include "session/netplay/HostState.h"
#include "session/sim/DimensionReactions.h"
#include "session/Session.h"
#include "session/netplay/WorldSyncExchange.h"
#include "dimension/Dimension.h"

namespace tevak2 {

void keepPortalDimensionsLoaded(Session& s)
{
    DimensionTable t = dimensionTable(s.world);
    PortalDimensionHooks hooks;
    hooks.hosting = s.world.host != nullptr;
    hooks.persistent = !s.world.args.captureRun();
    Session* session = &s;
    hooks.install = [session](Dimension& d) {
        if (session->frame.client)
            d.cm->clientWorld = true;
        setupDimCallbacks(d, sessionHookGame(*session, d.id));
        wireFluidPortals(session->world, d, d.seed);
    };
    // A joined game's pockets take the genome their host sent.
    if (s.frame.client)
        hooks.genomeFor = [session](uint32_t address) { return syncedPocketGenome(*session, address); };
    hooks.forget = [session](Dimension& d) { session->hostState.previews.installed.erase(&d); };
    if (net::Host* host = s.world.host.get()) {
        hooks.preparations = &s.world.hostState.previews.pending;
        hooks.preparationCurrent = [host](uint8_t player, uint32_t request) {
            return host->portalPreparationCurrent(player, request);
        };
    }
    s.world.extraAnchors = keepPortalDimensionsLoaded(t, s.world.portalGun.pairs, hooks);
}

void updatePortalHoles(Session& s)
{
    const DimensionTable t = dimensionTable(s.world);
    s.activeWorld.portalHoles = portalHoleBoxes(t, s.world.portalGun.pairs);
}

void moveEntitiesThroughPortals(Session& s)
{
    DimensionTable t = dimensionTable(s.world);
    moveEntitiesThroughPortals(t, s.world.portalGun.pairs, s.world.level.jadeBound, s.frame.client != nullptr);
}

} // namespace tevak2
