// One pass of a windowless host as the dedicated host's loop runs it: the
// host's step, then its worlds streamed around the players and the trips
// waiting for their ground.

#pragma once

#include "server/HostStep.h"
#include "server/Streaming.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"

#include <cstdint>

namespace testsupport {

inline void hostPass(tevak2::WorldSession& w, int32_t& passes)
{
    tevak2::stepHost(w, tevak2::dedicatedHostFacts(w));
    tevak2::WorldStepFacts facts;
    facts.renderDistance = 4;
    facts.frameCounter = ++passes;
    tevak2::streamWorld(w, facts, {});
}

} // namespace testsupport
