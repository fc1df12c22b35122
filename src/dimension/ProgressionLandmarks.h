#pragma once

// Where the landmarks of the gate progression stand in a live dimension, and
// the block edits that build or repair them. Only terrain that has never been
// saved or edited is accepted.

#include "game/progression/ArkProgression.h"
#include "world/DimId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class Dimension;
class WorldGen;

class ProgressionLandmarks {
public:
    using Placement = ArkProgression::Placement;

    // One-call search; rings (0, 0) test the start column alone.
    static ArkProgression::Site locate(Dimension&, glm::ivec2 start, bool inferno, int firstRing, int lastRing);
    // Resumable search: at most 16 candidates per call, the cursor kept by the
    // caller. Cold ground and fresh chunks are worked out on a worker; the
    // cursor stays at the first candidate still waiting for them.
    static ArkProgression::Site locate(Dimension&, glm::ivec2 start, bool inferno, ArkProgression::SiteSearch& cursor);
    // The found site's column passes its test again, as the one-call search with
    // rings (0, 0) answers it, without generating on the caller: while its
    // ground or fresh chunks are still being worked out on a worker, false with
    // waiting set.
    static bool stillSuits(Dimension&, const ArkProgression::Site&, bool inferno, bool& waiting);
    // The site's surroundings are loaded and generated.
    static bool ready(const Dimension&, const ArkProgression::Site&);
    // The blocks of the dimension's landmark; full false: only the protected gate blocks.
    static std::vector<Placement> edits(const ArkProgression::State&, DimId, bool full);
    // The nearest underwater raid altar to a column.
    static bool nearestRaid(const WorldGen&, glm::ivec2 column, glm::ivec3& out);
    // The return gate's site in the Ark dimension; invalid when every candidate is touched.
    static ArkProgression::Site locateArkReturn(Dimension&);
    // The same without generating on the caller: while a candidate's fresh
    // blocks are still being worked out on a worker, invalid with waiting set.
    static ArkProgression::Site locateArkReturn(Dimension&, bool& waiting);
};

} // namespace tevak2
