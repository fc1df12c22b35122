#include "session/run/StoryWiring.h"

#include "session/Session.h"
#include "session/netplay/HeldItemEffects.h"
#include "session/play/VehicleDriving.h"
#include "session/run/WorldViews.h"
#include "session/story/ChamberAnnouncer.h"
#include "session/story/DealershipHeist.h"
#include "session/story/HeistWarning.h"
#include "session/story/SixfoldGate.h"
#include "session/story/StoryStep.h"
#include "session/story/TutorialStart.h"
#include "session/travel/TravelScreen.h"
#include "session/world/LandingWarmup.h"
#include "session/world/SessionServices.h"

namespace tevak2 {

StoryRefs storyRefs(Session& s)
{
    Session* session = &s;
    WorldPassCameraState& cam = s.worldPassContext.camera;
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
        .worldPassContext = {{cam.thirdPerson, cam.orbitInitialised, cam.cutsceneTimer, cam.cutsceneEye,
                              cam.cutsceneTarget, cam.shakeImpulse},
                             s.worldPassContext.chunkBorders},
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
                return travelToDimension(*session, target, pos, followHost, cause, silent);
            },
        .warmUpAt = [session](const glm::vec3& pos) { warmUpChunksAt(*session, pos); },
        .saveRunningWorld = [session] { return saveRunningWorld(*session); },
        .saveInteractiveWorld = [session](bool flag) { saveInteractiveWorld(*session, flag); },
        .saveSettingsShown = [session] { return saveSettingsShown(*session); },
        .worldRefs = [session] { return worldRefs(*session, session->world.worldState); },
        .resetTripState = [session] { resetTripState(*session); },
        .enterCar = [session](int index) { enterCar(*session, index); },
        .applyItemUseEffects = [session] { applyItemUseEffects(*session); },
        .gateFightKill =
            [session](EntityType type, const glm::vec3& at, int killer) {
                StoryRefs r = storyRefs(*session);
                gateFightKill(r, type, at, killer);
            },
    };
}

bool bossIntroRunning(const Session& s)
{
    return bossIntroRunning(s.story);
}

void gateOffering(Session& s, int socket)
{
    StoryRefs r = storyRefs(s);
    gateOffering(r, socket);
}

bool gateEncounterStart(Session& s, bool forceUnlock)
{
    StoryRefs r = storyRefs(s);
    return gateEncounterStart(r, forceUnlock);
}

bool heistTargetSound(Session& s, HeistTarget target, int slot, const glm::ivec3& cell)
{
    StoryRefs r = storyRefs(s);
    return heistTargetSound(r, target, slot, cell);
}

bool dealershipUse(Session& s)
{
    StoryRefs r = storyRefs(s);
    return dealershipUse(r);
}

bool backAwayFromHeistWarning(Session& s)
{
    StoryRefs r = storyRefs(s);
    return backAwayFromHeistWarning(r);
}

bool heistWarningStep(Session& s)
{
    StoryRefs r = storyRefs(s);
    return heistWarningStep(r);
}

bool playAnnouncerLine(Session& s, int line, bool once)
{
    return playAnnouncerLine(s.world, s.audio, s.chat, line, once);
}

void startTutorialWorld(Session& s, double now)
{
    StoryRefs r = storyRefs(s);
    startTutorialWorld(r, now);
}

} // namespace tevak2
