#pragma once

// The per-frame exchange of portal previews over a session: the host's half is
// the world's (server/HostPreviews.h); a joined game asks for its nearest
// linked pair and installs what the host sent, two chunks a frame. Main thread
// only.

#include "server/HostPreviews.h"
#include "session/state/HostStepState.h"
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
struct TravelRefs;

inline constexpr int kPreviewInstallsPerFrame = 2;

// Installs at most two staged chunks; install(dimension, pos, bytes) places one.
// A chunk whose dimension is gone is dropped; one the current dimension already
// holds (held says so) is only recorded.
void installStagedPreviewChunks(PortalPreviewState& st, const std::function<Dimension*(const PortalOpening&)>& dimensionOf,
                                const Dimension* current, const std::function<bool(ChunkPos)>& held,
                                const std::function<void(Dimension&, ChunkPos, const std::vector<uint8_t>&)>& install);

// Both halves, once per frame.
void stepPortalPreviews(TravelRefs& s);

} // namespace tevak2
