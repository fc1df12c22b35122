#pragma once

// The per-frame exchange of portal previews over a session: the host answers a
// guest's ask with the chunks around both openings once they exist, and checks
// every guest crossing; a joined game asks for its nearest linked pair and
// installs what the host sent, two chunks a frame. Main thread only.

#include "server/PortalPreviews.h"
#include "net/Host.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tevak2 {

class Dimension;
struct Session;

struct PortalPreviewState {
    std::vector<net::PortalPrepare> pending;                               // host: asks not answered yet
    std::map<uint8_t, std::pair<PortalOpening, PortalOpening>> previews; // host: each guest's latest
    std::map<uint32_t, std::shared_ptr<Dimension>> hostPockets;            // host: pockets made for previews
    std::deque<PortalChunkStage> staged;                                   // joined: chunks to install
    std::map<const Dimension*, std::unordered_set<ChunkPos>> installed;    // joined: chunks previews brought
};

inline constexpr int kPreviewInstallsPerFrame = 2;

// The host's pending asks: a newer ask of a guest replaces its older ones, and
// an ask the preview rules refuse is dropped without an answer.
void acceptPortalPreparations(PortalPreviewState& st, const std::vector<net::PortalPrepare>& asks, bool arkUnlocked);

// Installs at most two staged chunks; install(dimension, pos, bytes) places one.
// A chunk whose dimension is gone is dropped; one the current dimension already
// holds (held says so) is only recorded.
void installStagedPreviewChunks(PortalPreviewState& st, const std::function<Dimension*(const PortalOpening&)>& dimensionOf,
                                const Dimension* current, const std::function<bool(ChunkPos)>& held,
                                const std::function<void(Dimension&, ChunkPos, const std::vector<uint8_t>&)>& install);

// The host's dimension behind an opening: the shared one (made when missing),
// or a guest's pocket with that address.
Dimension* dimensionForPreparation(Session& s, const PortalOpening& o);

// The pocket with that address for guests: one a guest holds, one made
// before, or a new one; null for address 0.
std::shared_ptr<Dimension> hostPocketFor(Session& s, uint32_t address);

// Both halves, once per frame.
void stepPortalPreviews(Session& s);

} // namespace tevak2
