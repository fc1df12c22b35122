#include "session/world/SessionServices.h"

#include "session/Session.h"
#include "session/WorldViews.h"
#include "util/Log.h"

namespace tevak2 {

bool saveRunningWorld(Session& s)
{
    if (!s.world.worldState.savingEnabled)
        return true;
    if (!s.world.worldLoaded)
        return false;
    WorldRefs refs = worldRefs(s, s.world.worldState);
    const bool saved = saveWorld(refs);
    if (!saved) {
        s.chat.addLine("[SAVE] World not saved: " + s.world.worldState.saveProblem + ". The previous save is kept.");
        logError("save: the world could not be written to %s: %s", s.world.worldFolder.c_str(),
                 s.world.worldState.saveProblem.c_str());
    }
    return saved;
}

void saveWorld(Session& s, bool)
{
    if (s.world.interactiveRun)
        saveRunningWorld(s);
}

} // namespace tevak2
