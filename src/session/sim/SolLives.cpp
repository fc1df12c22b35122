/*
 * Deletes a forfeited Sol world, passing the saves folder and the session's already-deleted flag.
 */
#include "session/sim/SolLives.h"

#include "session/Session.h"
#include "server/VoidAndDeath.h"
#include "util/Paths.h"

namespace tevak2 {

void resetForfeitedWorld(Session& s)
{
    deleteForfeitedWorld(s.world, paths::saveDir() + "/saves", s.frame.solWorldDeleted);
}

} // namespace tevak2
