/*
 * Passes the session to deleteForfeitedWorld with the saves folder under paths::saveDir().
 */
#include "session/world/SolLives.h"

#include "server/VoidAndDeath.h"
#include "server/WorldSession.h"
#include "util/Paths.h"

namespace tevak2 {

void resetForfeitedWorld(WorldSession& w, bool& deleted)
{
    deleteForfeitedWorld(w, paths::saveDir() + "/saves", deleted);
}

} // namespace tevak2
