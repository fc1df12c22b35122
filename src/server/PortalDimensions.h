#pragma once

// Dimensions behind the portal guns' openings: which dimension an opening lies
// in, keeping the far side of every placed opening loaded and streamed, and the
// passable holes in the walls behind open, linked openings. Main thread only.

#include "collision/PortalOpening.h"
#include "server/DimensionTable.h"
#include "net/Host.h"
#include "util/AABB.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "level/LevelData.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <map>
#include <vector>

namespace tevak2 {

struct Session;

using PortalPairs = std::array<PortalPair, 9>;

// The most hole boxes: 18 openings of at most 12 support cells.
inline constexpr size_t kMaxPortalHoleBoxes = 216;

// The dimension an opening lies in, or null (closed, unknown id, not loaded).
Dimension* dimensionForOpening(const DimensionTable& t, const PortalOpening& o);
// Open, in that dimension and that instance.
bool openingInDimension(const PortalOpening& o, const Dimension& d, const DimensionRuns& runs);
// The chunk in front of the opening is loaded and stitched in its dimension.
bool openingChunkLoaded(const DimensionTable& t, const PortalOpening& o);
// Some linked pair has an opening in the current dimension.
bool portalLinkedHere(const DimensionTable& t, const PortalPairs& pairs);
// What a client knows of a dimension's chunks: received (through previews, or
// for the current dimension its own received and pristine sets) and meshed.
struct PortalViewChunks {
    bool client = false;
    std::function<bool(const Dimension&, ChunkPos)> known;
    std::function<bool(const Dimension&, ChunkPos)> meshed;
};
// The view through an opening can be drawn: its chunk is loaded and, on a client,
// the 3 x 3 chunks around its centre are known and meshed in its dimension.
bool portalViewReady(const DimensionTable& t, const PortalOpening& o, const PortalViewChunks& chunks);
// Whether the opening's rim may be on screen under the view-projection.
bool openingRingVisible(const glm::mat4& viewProj, const PortalOpening& o);

// Fluid arriving at a portal: a cell of fluid flowing in (cell mode) or a flying
// parcel moving along a segment.
struct FluidPortalEntry {
    bool cellMode = true;
    glm::ivec3 cell{0};
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

// The first linked pair (in arsenal order, first opening before second) whose
// opening in this dimension and instance the fluid enters, with the far side's
// dimension loaded and its chunk in front of the exit stitched. The route carries
// the entry point through the link to just in front of the exit.
bool routeFluidThroughPortals(const DimensionTable& t, const PortalPairs& pairs, DimId here, uint32_t instance,
                              const FluidPortalEntry& entry, FluidPortalRoute& route);

// Routes fluid of a dimension (its id and instance) through the portals.
using FluidRouter = std::function<bool(DimId, uint32_t instance, const FluidPortalEntry&, FluidPortalRoute&)>;

// Puts the level's saved flying fluids of this dimension and instance back in
// flight (once per dimension object), then gives its fluid the portal routes.
void wireFluidPortals(Dimension& d, uint32_t instance, const std::vector<LevelData::FlyingFluid>& saved, double now,
                      const FluidRouter& route);

// The stream anchors of one call, by dimension.
using PortalAnchors = std::map<Dimension*, std::vector<ChunkManager::StreamAnchor>>;

// A client's request that the host prepare the chunks behind a portal pair,
// held until answered.
using PortalPreparation = net::InPortalPrepare;

// What creating a pocket world behind an opening needs of the session.
struct PortalDimensionHooks {
    bool hosting = false;
    bool persistent = true; // pockets keep their files (not in a capture)
    std::function<void(Dimension&)> install; // the game's hooks and fluid routes
    // The genome kept for a pocket address (from a sample or a preview); null:
    // the pocket loads or rolls its own.
    std::function<const JorvGenome*(uint32_t address)> genomeFor;
    // A host's pending preparations: stale ones (as the transport judges them)
    // are dropped, the others keep the chunks around their openings generated.
    std::vector<PortalPreparation>* preparations = nullptr;
    // Its answered ones, kept the same way while still each guest's latest.
    std::vector<PortalPreparation>* answered = nullptr;
    std::function<bool(uint8_t player, uint32_t request)> preparationCurrent;
    // A pocket about to be unloaded: what is kept about it elsewhere goes.
    std::function<void(Dimension&)> forget;
};

// Unloads pockets no opening leads into (saved first), creates the dimensions
// open openings lead into, and anchors streaming around every open opening
// (meshed, radius 3) and, on a host, around the openings of every pending
// preparation whose dimension is loaded (generated only, radius 2).
PortalAnchors keepPortalDimensionsLoaded(DimensionTable& t, const PortalPairs& pairs, const PortalDimensionHooks& hooks);

// The hole boxes of the current dimension: behind each opening here whose pair is
// linked, whose far side is loaded, and which is not carried by an entity.
std::vector<AABB> portalHoleBoxes(const DimensionTable& t, const PortalPairs& pairs);

} // namespace tevak2
