#include "session/sim/SolLives.h"

#include "session/Session.h"
#include "session/screens/WorldPages.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <string>

namespace tevak2 {

void resetForfeitedWorld(Session& s)
{
    FrameState& f = s.frame;
    if (!f.solWorldDeleted && !s.world.worldFolder.empty()) {
        std::string error;
        if (!deleteWorldFolder(paths::saveDir() + "/saves", s.world.worldFolder, error))
            logWarn("sol world delete failed for %s: %s", s.world.worldFolder.c_str(), error.c_str());
    }
    // Handled either way: a failed delete is logged, not retried.
    f.solWorldDeleted = true;
    s.world.worldState.savingEnabled = false;
}

} // namespace tevak2
