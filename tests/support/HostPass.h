// One pass of a windowless host as the dedicated host's loop runs it: the
// host's step, then the streaming stretch of the world step (the portal
// dimensions' anchors, then every world streamed around the players and the
// trips waiting for their ground). The active world's own step is left out:
// the rigs' host player stands still where they put it.

#pragma once

#include "server/HostStep.h"
#include "server/PortalDimensions.h"
#include "server/Streaming.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"

#include <cstdint>

namespace testsupport {

inline void hostPass(tevak2::WorldSession& w, int32_t& passes)
{
    tevak2::stepHost(w, tevak2::dedicatedHostFacts(w));
    tevak2::keepPortalDimensionsLoaded(w, tevak2::PortalDimensionHooks{});
    tevak2::WorldStepFacts facts;
    facts.renderDistance = 4;
    facts.frameCounter = ++passes;
    facts.portalPairs = &w.portalGun.pairs;
    tevak2::streamWorld(w, facts, {});
}

} // namespace testsupport
