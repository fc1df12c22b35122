/*
 * Builds a kill context from the local player, inventory, effects, audio and particles, and leaves
 * the outcome to refreshFoxfire.
 */
#include "session/netplay/HeldItemEffects.h"

#include "server/WorldSession.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"

namespace tevak2 {

void applyItemUseEffects(NetplayRefs& s)
{
    FoxfireKill held{s.world.player, s.world.inventory, true, &s.frame.effects, &s.audio, &s.particles};
    refreshFoxfire(held);
}

} // namespace tevak2
