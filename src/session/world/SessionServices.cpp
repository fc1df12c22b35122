/*
 * Wraps the world and settings saves so that a failure reaches the player, in the chat or in a
 * banner.
 */
#include "session/world/SessionServices.h"

#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/world/ClientWorldRefs.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "util/Log.h"

namespace tevak2 {

bool saveRunningWorld(ClientWorldRefs& s)
{
    const bool saved = saveRunningWorld(s.world, s.worldRefs);
    // A false result before a world is loaded, or with saving disabled, adds no chat line, since
    // nothing was meant to be written then.
    if (!saved && s.world.worldLoaded && s.world.worldState.savingEnabled)
        s.chat.addLine("[SAVE] World not saved: " + s.world.worldState.saveProblem + ". The previous save is kept.");
    return saved;
}

bool saveSettingsShown(ClientWorldRefs& s)
{
    std::string why;
    if (s.settings.save({}, &why))
        return true;
    s.frame.skinMessage = {"SETTINGS NOT SAVED: " + why, s.world.now + 6.0};
    return false;
}

void saveInteractiveWorld(ClientWorldRefs& s, bool)
{
    if (s.world.interactiveRun)
        saveRunningWorld(s);
}

} // namespace tevak2
