#include "session/travel/SessionPortals.h"

#include "server/EntityPortals.h"
#include "session/view/DimensionRenders.h"
#include "session/netplay/HostState.h"
#include "session/sim/DimensionReactions.h"
#include "session/Session.h"
#include "session/netplay/WorldSyncExchange.h"
#include "dimension/Dimension.h"

namespace tevak2 {

void keepPortalDimensionsLoaded(Session& s)
{
    DimensionTable t = dimensionTable(s);
    PortalDimensionHooks hooks;
    hooks.hosting = s.world.host != nullptr;
    hooks.persistent = !s.world.args.captureRun();
    Session* session = &s;
    hooks.install = [session](Dimension& d) {
        if (session->frame.client)
            d.cm->clientWorld = true;
        setupDimCallbacks(d, sessionHookGame(*session, d.id));
        wireFluidPortals(*session, d, d.seed);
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
    s.world.extraAnchors = keepPortalDimensionsLoaded(t, s.portalGun.pairs, hooks);
}

bool portalViewReady(Session& s, const DimensionTable& t, const PortalOpening& o)
{
    PortalViewChunks chunks;
    chunks.client = s.frame.client != nullptr;
    if (chunks.client) {
        const Dimension* current = currentDimension(t);
        const ClientChunkBook& book = s.hostState.client.book;
        const auto& previewed = s.hostState.previews.installed;
        chunks.known = [&](const Dimension& d, ChunkPos c) {
            const auto it = previewed.find(&d);
            if (it != previewed.end() && it->second.count(c) != 0)
                return true;
            return &d == current && (book.received.count(c) != 0 || book.pristine.count(c) != 0);
        };
        chunks.meshed = [](const Dimension& d, ChunkPos c) {
            const ChunkRenderMap* renders = chunkRendersOf(d);
            return renders != nullptr && renders->count(c) != 0;
        };
    }
    return portalViewReady(t, o, chunks);
}

void updatePortalHoles(Session& s)
{
    const DimensionTable t = dimensionTable(s);
    s.activeWorld.portalHoles = portalHoleBoxes(t, s.portalGun.pairs);
}

void moveEntitiesThroughPortals(Session& s)
{
    DimensionTable t = dimensionTable(s);
    moveEntitiesThroughPortals(t, s.portalGun.pairs, s.world.level.jadeBound, s.frame.client != nullptr);
}

} // namespace tevak2
