/*
 * Builds the record through which the story reaches the rest of the session. Its entries come from
 * the session's members, and its hooks lead into travel, play, netplay, saving and warm-up. A hook
 * does its work when the story calls it: it goes back to the session through a stored address and
 * builds whatever smaller record the called function takes. The record is therefore good for as
 * long as the session stays alive at that address.
 */
#include "session/run/StoryWiring.h"

#include "session/Session.h"
#include "session/netplay/HeldItemEffects.h"
#include "session/play/VehicleDriving.h"
#include "session/run/NetplayWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/TravelWiring.h"
#include "session/run/WorldViews.h"
#include "session/run/WorldWiring.h"
#include "session/story/SixfoldGate.h"
#include "session/travel/TravelScreen.h"

namespace tevak2 {

// Building the record runs none of its hooks, which is why gateFightKill below can call this
// function again without endless recursion.
StoryRefs storyRefs(Session& s)
{
    // The hooks copy this pointer, so they may outlive this call but not the session.
    Session* session = &s;
    return StoryRefs{
        .world = s.world,
        .frame = s.frame,
        .story = s.story,
        .play = s.play,
        .input = s.input,
        .settings = s.settings,
        .chat = s.chat,
        .audio = s.audio,
        .music = s.music,
        .cues = s.cues,
        .particles = s.particles,
        .debugSuite = s.debugSuite,
        .modeGuide = s.modeGuide,
        .hud = s.hud,
        .journey = s.journey,
        .controller = s.controller,
        .inventoryScreen = s.inventoryScreen,
        .window = s.window,
        .passCamera = s.worldPassContext.camera,
        .chunkBorders = s.worldPassContext.chunkBorders,
        .device = s.device,
        .blockAtlas = s.blockAtlas,
        .itemAtlas = s.itemAtlas,
        .itemAtlasPixels = s.itemAtlasPixels,
        .itemTileSize = s.itemTileSize,
        .mobs = s.mobs,
        .titleBackground = s.titleBackground,
        .lightbulbs = s.lightbulbs,
        .antiPiracy = s.antiPiracy,
        .splash1 = s.splash1,
        .splash2 = s.splash2,
        .dreamscape = s.dreamscape,
        .travelTo =
            [session](DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent) {
                // The travel record is made at the moment of the trip, not when the story's record
                // was built, and the result of the trip goes back to the story.
                TravelRefs travel = travelRefs(*session);
                return travelToDimension(travel, target, pos, followHost, cause, silent);
            },
        .warmUpAt = [session](const glm::vec3& pos) { warmUpChunksAt(*session, pos); },
        .saveRunningWorld = [session] { return saveRunningWorld(*session); },
        .saveInteractiveWorld = [session](bool flag) { saveInteractiveWorld(*session, flag); },
        .saveSettingsShown = [session] { return saveSettingsShown(*session); },
        .worldRefs = [session] { return worldRefs(*session, session->world.worldState); },
        .resetTripState = [session] { resetTripState(*session); },
        .enterCar = [session](int index) { PlayRefs play = playRefs(*session); enterCar(play, index); },
        .applyItemUseEffects = [session] { NetplayRefs netplay = netplayRefs(*session); applyItemUseEffects(netplay); },
        .gateFightKill =
            [session](EntityType type, const glm::vec3& at, int killer) {
                // The record being built cannot be captured inside its own initialiser, so the
                // hook makes a new one for each kill.
                StoryRefs story = storyRefs(*session);
                gateFightKill(story, type, at, killer);
            },
    };
}

} // namespace tevak2
