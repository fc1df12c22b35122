#include "main/SessionGlue.h"

#include "main/Startup.h"
#include "main/WorldSteps.h"
#include "util/Log.h"

namespace tevak2 {

// The level record's per-dimension contents (chests, item lists, pollution,
// vaults, mobs) wait for the game session and the container store; until then
// a dimension keeps only its chunks.
void restoreChests(Session&, DimId) {}
void restoreItemLists(Session&, DimId) {}
void restorePollution(Session&, DimId) {}
void restoreVaults(Session&, DimId) {}
void restoreMobs(Session&, DimId) {}

bool saveRunningWorld(Session& s)
{
    if (!s.worldState.savingEnabled)
        return true;
    if (!s.worldLoaded)
        return false;
    WorldRefs refs = worldRefs(s, s.worldState);
    const bool saved = saveWorld(refs);
    if (!saved) {
        s.chat.addLine("[SAVE] The world could not be saved. Check free disk space.");
        logError("save: the world could not be written to %s", s.worldFolder.c_str());
    }
    return saved;
}

void saveWorld(Session& s, bool)
{
    if (s.interactiveRun)
        saveRunningWorld(s);
}

} // namespace tevak2
