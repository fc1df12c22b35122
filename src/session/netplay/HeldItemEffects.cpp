#include "session/netplay/HeldItemEffects.h"

#include "session/Session.h"
#include "session/netplay/ClientChunks.h"

namespace tevak2 {

void applyItemUseEffects(Session& s)
{
    FoxfireKill held{s.world.player, s.world.inventory, true, &s.frame.effects, &s.audio, &s.particles};
    refreshFoxfire(held);
}

} // namespace tevak2
