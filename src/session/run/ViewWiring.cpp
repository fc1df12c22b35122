/*
 * Builds the record the view draws from, out of the session's members and one hook for the tech
 * scanner. It does no drawing and changes nothing itself.
 */
#include "session/run/ViewWiring.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"

namespace tevak2 {

ViewRefs viewRefs(Session& s)
{
    // The scanner hook copies this pointer, so the record must not be used after the session is
    // gone; the time to tick with comes from whoever calls the hook.
    Session* session = &s;
    return ViewRefs{
        .window = s.window,
        .device = s.device,
        .world = s.world,
        .blockAtlas = s.blockAtlas,
        .itemAtlas = s.itemAtlas,
        .postFx = s.postFx,
        .mobs = s.mobs,
        .skins = s.skins,
        .portals = s.portals,
        .input = s.input,
        .chat = s.chat,
        .settings = s.settings,
        .controller = s.controller,
        .viewBob = s.viewBob,
        .swing = s.swing,
        .story = s.story,
        .rayShadows = s.rayShadows,
        .inventoryScreen = s.inventoryScreen,
        .tripLook = s.tripLook,
        .audio = s.audio,
        .music = s.music,
        .hostState = s.hostState,
        .journey = s.journey,
        .vehicleSeat = s.vehicleSeat,
        .portalOverride = s.portalOverride,
        .worldPassContext = s.worldPassContext,
        .worldPass = s.worldPass,
        .frame = s.frame,
        .play = s.play,
        .tickTechScanner = [session](double now) { tickTechScanner(*session, now); },
    };
}

} // namespace tevak2
