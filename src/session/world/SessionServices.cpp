#include "session/world/SessionServices.h"

#include "server/WorldSave.h"
#include "session/Session.h"
#include "session/run/WorldViews.h"
#include "util/Log.h"

namespace tevak2 {

bool saveRunningWorld(Session& s)
{
    const bool saved = saveRunningWorld(s.world, [&s] { return worldRefs(s, s.world.worldState); });
    if (!saved && s.world.worldLoaded && s.world.worldState.savingEnabled)
        s.chat.addLine("[SAVE] World not saved: " + s.world.worldState.saveProblem + ". The previous save is kept.");
    return saved;
}

bool saveSettingsShown(Session& s)
{
    std::string why;
    if (s.settings.save({}, &why))
        return true;
    s.frame.skinMessage = {"SETTINGS NOT SAVED: " + why, s.world.now + 6.0};
    return false;
}

void saveInteractiveWorld(Session& s, bool)
{
    if (s.world.interactiveRun)
        saveRunningWorld(s);
}

} // namespace tevak2
