/*
 * Gathers the session's records into one ScreenRefs and fills its hooks with small lambdas that
 * call into the rest of the game. Most hooks hold a pointer to the session and build the narrower
 * references their target needs, such as travel or netplay ones, at the moment they are called.
 * The two HUD text hooks differ: they carry references made once, during the wiring. The session
 * must therefore outlive each ScreenRefs made from it.
 */
#include "session/run/ScreenWiring.h"

#include "session/Session.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/HostSetup.h"
#include "session/netplay/WorldSyncExchange.h"
#include "session/play/ControllerActions.h"
#include "session/play/Instrument.h"
#include "session/play/PlayInput.h"
#include "session/run/HudWiring.h"
#include "session/run/NetplayWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/StoryWiring.h"
#include "session/run/TravelWiring.h"
#include "session/run/ViewWiring.h"
#include "session/run/WorldViews.h"
#include "session/run/WorldWiring.h"
#include "session/story/TutorialStart.h"
#include "session/travel/Respawn.h"
#include "session/travel/TravelScreen.h"
#include "session/view/WorldView.h"
#include "session/world/Music.h"

#include <utility>

namespace tevak2 {

// May be called more than once: startSession makes one set for the boot screen, and openHostWorld
// makes another to create a hosted world.
ScreenRefs screenRefs(Session& s)
{
    // Designated initialisers must follow the order in which ScreenRefs declares its members, so a
    // new record goes at the matching place in this list.
    ScreenRefs r{
        .captureNetwork = s.captureNetwork,
        .window = s.window,
        .device = s.device,
        .world = s.world,
        .blockAtlas = s.blockAtlas,
        .itemAtlas = s.itemAtlas,
        .hud = s.hud,
        .dreamscape = s.dreamscape,
        .titleBackground = s.titleBackground,
        .antiPiracy = s.antiPiracy,
        .splash1 = s.splash1,
        .splash2 = s.splash2,
        .creditsLine = s.creditsLine,
        .skins = s.skins,
        .input = s.input,
        .ui = s.ui,
        .chat = s.chat,
        .settings = s.settings,
        .story = s.story,
        .skin = s.skin,
        .skinCreator = s.skinCreator,
        .inventoryScreen = s.inventoryScreen,
        .audio = s.audio,
        .music = s.music,
        .cues = s.cues,
        .musicFiles = s.musicFiles,
        .worldPages = s.worldPages,
        .menus = s.menus,
        .onlinePage = s.onlinePage,
        .accountPage = s.accountPage,
        .hostState = s.hostState,
        .modeGuide = s.modeGuide,
        .identity = s.identity,
        .friends = s.friends,
        .journey = s.journey,
        .frame = s.frame,
        .play = s.play,
    };
    // Captured by value in the hooks below, so they stay usable after this function returns, for
    // as long as the session stays where it is.
    Session* session = &s;
    r.renderWorldView = [session] { ViewRefs view = viewRefs(*session); renderWorldView(view); };
    r.startTutorialWorld = [session](double now) { StoryRefs story = storyRefs(*session); startTutorialWorld(story, now); };
    r.streamAround = [session](const glm::vec3& pos, int32_t radius) { streamAround(*session, pos, radius); };
    // The callback arrives by value and is moved on, which spares a second copy.
    r.warmUpChunksAt = [session](const glm::vec3& pos, std::function<void()> eachPass) {
        return warmUpChunksAt(*session, pos, std::move(eachPass));
    };
    r.saveSettingsShown = [session] { return saveSettingsShown(*session); };
    r.saveRunningWorld = [session] { return saveRunningWorld(*session); };
    r.saveInteractiveWorld = [session](bool flag) { saveInteractiveWorld(*session, flag); };
    // Works on the step state the screen hands in, which need not be the session's own worldState.
    r.worldRefs = [session](WorldStepState& state) { return worldRefs(*session, state); };
    // Passes the result of the travel back to the screen; the references last only for this one
    // call.
    r.travelTo = [session](DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent) {
        TravelRefs travel = travelRefs(*session);
        return travelToDimension(travel, target, pos, followHost, cause, silent);
    };
    r.respawnPlayer = [session] { TravelRefs travel = travelRefs(*session); return respawnPlayer(travel); };
    r.configureHost = [session](net::Host* host) { NetplayRefs netplay = netplayRefs(*session); configureHost(netplay, host); };
    r.configureClient = [session](net::Client* client) { NetplayRefs netplay = netplayRefs(*session); configureClient(netplay, client); };
    r.requestMissingChunks = [session](double now) { NetplayRefs netplay = netplayRefs(*session); requestMissingChunks(netplay, now); };
    r.applyWorldSyncBlob = [session](const std::vector<uint8_t>& blob) { NetplayRefs netplay = netplayRefs(*session); applyWorldSyncBlob(netplay, blob); };
    r.endPlaySession = [session] { PlayRefs play = playRefs(*session); endPlaySession(play); };
    // The boot shell and the playing flag are read when the hook runs, so a shell chosen after the
    // wiring still decides the music.
    r.startMenuMusic = [session](bool onlyWhenSilent) {
        Session& g = *session;
        MenuMusic menu{g.world.args, g.audio, g.music, g.frame.menuMusicPlaying, g.herocardTheme, g.whitespaceTheme};
        setMenuMusic(menu, static_cast<int>(g.frame.runBootShell), onlyWhenSilent);
    };
    // Captures nothing: the HUD, state, pointer and time all come from the caller.
    r.drawInstrument = [](HudRenderer& hud, const InstrumentState& state, glm::vec2 pointer, double now) {
        drawInstrument(hud, state, pointer, now);
    };
    r.drawControllerPromptBar = [](HudRenderer& hud, const Input& input, PromptBarState& state,
                                   const PromptBarView& view, double now) {
        drawControllerPromptBar(hud, input, state, view, now);
    };
    // Holds its own HUD references, made here and not at each call. The lambda is mutable because
    // a captured value is otherwise const, and hudSay is handed this one directly.
    r.hudSay = [hud = hudRefs(s)](int32_t panel, float x, float y, float scale, const glm::vec4& colour,
                                  const std::string& text) mutable { hudSay(hud, panel, x, y, scale, colour, text); };
    // Carries a second set of HUD references, separate from the one in hudSay.
    r.hudMark = [hud = hudRefs(s)](int32_t panel, float x, float y, const std::string& what) mutable {
        hudMark(hud, panel, x, y, what);
    };
    return r;
}

} // namespace tevak2
