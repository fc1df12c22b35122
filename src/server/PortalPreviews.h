#pragma once

// Views through a portal pair that joins two dimensions, for a joined game: the
// rules that allow a preview, the client's choice of the pair to preview, the
// host's payload of the 3 x 3 chunks around each opening, and the client's check
// of a received payload before its chunks are staged. Main thread only.

#include "server/PortalDimensions.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace tevak2 {

// One received chunk waiting to be installed.
struct PortalChunkStage {
    PortalOpening opening;
    ChunkPos pos{0, 0};
    std::vector<uint8_t> bytes;
};

inline constexpr uint8_t kPreviewChunks = 18;
inline constexpr float kPreviewReach = 160.0f;

// Refused into or out of the dungeon, out of Jade into another dimension, and
// into the six-shard gate's dimension while it is locked.
bool previewAllowed(const PortalOpening& near, const PortalOpening& far, bool arkUnlocked);

// The linked pair whose opening in the current dimension is nearest the player,
// strictly within 160 blocks and allowed; -1 for none. near and far are set.
int choosePreviewPair(const DimensionTable& t, const PortalPairs& pairs, const glm::vec3& player, bool arkUnlocked,
                      PortalOpening& near, PortalOpening& far);

// The 18 chunks around the two openings, or empty while one of them is missing
// or not generated yet.
std::vector<uint8_t> buildPreviewPayload(const DimensionTable& t, const PortalOpening& first,
                                         const PortalOpening& second);
// The same with the host's own lookup of the dimension behind an opening.
std::vector<uint8_t> buildPreviewPayload(const std::function<const Dimension*(const PortalOpening&)>& dimensionOf,
                                         const PortalOpening& first, const PortalOpening& second);

// Appends the payload's 18 chunks to the queue; false, with nothing appended,
// when any record is malformed or does not belong to its opening.
bool stagePreviewPayload(const DimensionTable& t, const PortalOpening& first, const PortalOpening& second,
                         const std::vector<uint8_t>& payload, std::deque<PortalChunkStage>& staged);

// The host's check before a remote player crosses from a into b and arrives at q:
// both dimensions are there (the dimension hooks find or create them), the
// openings' chunks are generated, an opening carried by an entity is still near
// it, its support cells are still solid, and the arrival box is free. Moving the
// player's companions and the pocket bookkeeping follow the approval.
struct CrossingCheck {
    bool arkUnlocked = false;
    std::function<Dimension*(const PortalOpening&)> dimensionFor;
};
bool remoteCrossingAllowed(const CrossingCheck& c, const PortalOpening& a, const PortalOpening& b, const glm::vec3& q);

// A guest's opening is one the host's world holds: in a loaded chunk, every
// support cell it names solid, on no entity.
bool openingOnItsBlocks(Dimension& d, const PortalOpening& o);

} // namespace tevak2
