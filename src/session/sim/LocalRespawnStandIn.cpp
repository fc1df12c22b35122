// The no-op body of the local respawn until the game session's own respawn lands.

#include "session/sim/LocalRespawn.h"

namespace tevak2 {

void respawnLocalPlayer(Session&)
{
}

} // namespace tevak2
