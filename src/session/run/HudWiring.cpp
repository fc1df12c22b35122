/*
 * Gathers session members and two callbacks into the references the HUD works with. Each callback
 * builds its netplay or world references anew when called, so the work happens then and not while
 * the HUD references are assembled.
 */
#include "session/run/HudWiring.h"

#include "server/WorldFiles.h"
#include "session/Session.h"
#include "session/hud/HudRefs.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/run/NetplayWiring.h"
#include "session/run/WorldViews.h"

namespace tevak2 {

HudRefs hudRefs(Session& s)
{
    // The callbacks copy this pointer instead of capturing the parameter, so they stay usable
    // after the return, as long as the session lives and keeps its address.
    Session* session = &s;
    return HudRefs{
        .device = s.device,
        .world = s.world,
        .blockAtlas = s.blockAtlas,
        .hud = s.hud,
        .portraits = s.portraits,
        .input = s.input,
        .chat = s.chat,
        .settings = s.settings,
        .controller = s.controller,
        .debugSuite = s.debugSuite,
        .inventoryScreen = s.inventoryScreen,
        .trip = s.trip,
        .modeGuide = s.modeGuide,
        .vehicleSeat = s.vehicleSeat,
        .fishing = s.fishing,
        .frame = s.frame,
        .play = s.play,
        .buildLocalPlayerState = [session] { NetplayRefs netplay = netplayRefs(*session); return buildLocalPlayerState(netplay); },
        // The spawn search runs over the world steps' references, as a new world's does.
        .newWorldSpawn =
            [session] {
                WorldRefs refs = worldRefs(*session, session->world.worldState);
                return findSpawnPosition(refs);
            },
    };
}

} // namespace tevak2
