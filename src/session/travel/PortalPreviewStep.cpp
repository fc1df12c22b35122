/*
 * Runs one frame of the portal preview exchange: a hosting world serves its guests, while a joined
 * game asks for a pair and takes in what has arrived. Arrived payloads go into a staged queue that
 * outlives the frame, and a bounded number leave it per frame, so a large delivery is spread over
 * several.
 */
#include "session/travel/PortalPreviewStep.h"

#include "game/progression/ArkProgression.h"
#include "net/Client.h"
#include "server/DimensionWiring.h"
#include "server/GameplayRequests.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/travel/SessionPortals.h"
#include "session/travel/TravelRefs.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"

#include <algorithm>

namespace tevak2 {

namespace {

void clientPreviews(TravelRefs& s, net::Client& c)
{
    PortalPreviewState& st = s.hostState.previews;
    const DimensionTable t = dimensionTable(s.world);
    PortalOpening nearOpening, farOpening;
    if (choosePreviewPair(t, s.world.portalGun.pairs, s.world.player.pos, ArkProgression::unlocked(s.world.level.progression), nearOpening,
                          farOpening) >= 0)
        c.preparePortal(nearOpening, farOpening);
    // Runs ahead of the install step, which drops a chunk when its opening leads to no dimension
    // in the table.
    keepPortalDimensionsLoaded(s);
    for (const net::PortalPreview& p : c.drainPortalPreviews())
        stagePreviewPayload(t, p.entry, p.exit, p.bytes, st.staged);
    ClientChunkBook& book = s.hostState.client.book;
    const Dimension* current = currentDimension(s.world);
    installStagedPreviewChunks(
        st, [&t](const PortalOpening& o) { return dimensionForOpening(t, o); }, current,
        [&book](ChunkPos pos) { return book.receivedChunks.count(pos) != 0 || book.pristineChunks.count(pos) != 0; },
        [&s, &book, current](Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes) {
            // The book's sets hold bare positions with no dimension, so only chunks of the current
            // dimension may be entered in them.
            s.installReceivedChunk(d, pos, bytes);
            if (&d == current)
                book.receivedChunks.insert(pos);
        });
}

} // namespace

void installStagedPreviewChunks(PortalPreviewState& st, const std::function<Dimension*(const PortalOpening&)>& dimensionOf,
                                const Dimension* current, const std::function<bool(ChunkPos)>& held,
                                const std::function<void(Dimension&, ChunkPos, const std::vector<uint8_t>&)>& install)
{
    // A dropped or already held chunk uses up a turn too: five staged chunks take three frames, as
    // 2, 2 and 1.
    for (int n = 0; n < kPreviewInstallsPerFrame && !st.staged.empty(); ++n) {
        PortalChunkStage chunk = std::move(st.staged.front());
        st.staged.pop_front();
        Dimension* d = dimensionOf ? dimensionOf(chunk.opening) : nullptr;
        if (d == nullptr)
            continue;
        // held knows the current dimension only; asking it about another one would skip a chunk
        // there because the same position is loaded here.
        const bool already = d == current && held && held(chunk.pos);
        if (!already && install)
            install(*d, chunk.pos, chunk.bytes);
        st.installed[d].insert(chunk.pos);
    }
}

void stepPortalPreviews(TravelRefs& s)
{
    if (s.world.host)
        stepHostPreviews(s.world, s.guestReach());
    else if (net::Client* c = s.frame.client.get())
        clientPreviews(s, *c);
}

} // namespace tevak2
