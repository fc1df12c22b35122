#include "session/run/HudWiring.h"

#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/play/ScreenInput.h"
#include "session/run/WorldViews.h"
#include "session/Session.h"
#include "server/WorldFiles.h"

namespace tevak2 {

HudRefs hudRefs(Session& s)
{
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
        .pageScreenOpen = [session] { return pageScreenOpen(*session); },
        .buildLocalPlayerState = [session] { return buildLocalPlayerState(*session); },
        // The spawn search runs over the world steps' references, as a new world's does.
        .newWorldSpawn =
            [session] {
                WorldRefs refs = worldRefs(*session, session->world.worldState);
                return findNewWorldSpawn(refs);
            },
    };
}

void hudSay(Session& s, int32_t panel, float x, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    HudRefs r = hudRefs(s);
    hudSay(r, panel, x, y, scale, colour, text);
}

void hudMark(Session& s, int32_t panel, float x, float y, const std::string& what)
{
    HudRefs r = hudRefs(s);
    hudMark(r, panel, x, y, what);
}

void prepareHud(Session& s)
{
    HudRefs r = hudRefs(s);
    prepareHud(r);
}

void drawPortalPeekHint(Session& s)
{
    HudRefs r = hudRefs(s);
    drawPortalPeekHint(r);
}

void drawHudPanels(Session& s)
{
    HudRefs r = hudRefs(s);
    drawHudPanels(r);
}

void drawDiagnosticOverlays(Session& s)
{
    HudRefs r = hudRefs(s);
    drawDiagnosticOverlays(r);
}

} // namespace tevak2
