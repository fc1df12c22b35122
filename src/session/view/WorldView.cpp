#include "session/view/WorldView.h"

#include "session/view/ViewRefs.h"
#include "session/view/WorldPass.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "server/DimensionTable.h"
#include "game/portalguns/GelBlobs.h"
#include "game/sidemodes/MushroomTrip.h"
#include "net/Client.h"
#include "net/Host.h"
#include "platform/Window.h"
#include "render/MobRenderer.h"
#include "player/ViewBob.h"
#include "render/PostFX.h"
#include "render/rhi/Rhi.h"
#include "settings/Settings.h"
#include "session/view/FrameGrading.h"
#include "session/view/PortalViews.h"
#include "session/view/ViewTarget.h"
#include "session/view/Viewmodel.h"
#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "world/gen/WorldGen.h"
#include "game/sidemodes/Shotgun.h"
#include "util/PassClock.h"

#include <cmath>

namespace tevak2 {

SkyParams frameSky(ViewRefs& s)
{
    const Dimension* d = currentDimension(s.world);
    SkyParams sky = dimSky(d != nullptr ? d->id : DimId::Overworld, s.world.weather.params());
    gradeFrameSky(s, sky);
    return sky;
}

namespace {

PostEffectInputs postInputs(ViewRefs& s)
{
    const Dimension* d = currentDimension(s.world);
    const Player& p = s.world.player;
    PostEffectInputs in;
    in.fractal = d != nullptr && d->id == DimId::Fractal;
    in.mono = s.frame.monoBlend;
    in.tripVisual = s.tripLook.intensity;
    in.pcp = pcpStrength(p.rageTime, p.rageLevel);
    in.moonBlend = p.moonCurseBlend;
    in.sunBlend = p.sunCurseBlend;
    in.exposure = s.settings.exposure;
    in.warmth = s.settings.warmth;
    in.vignette = s.settings.vignette;
    in.bloom = s.settings.bloom;
    in.renderScale = s.settings.renderScale;
    in.tonemap = s.settings.tonemap;
    in.rayTracing = s.settings.rayTracing && s.device->supportsRayTracing();
    return in;
}

// The blank room's grey follows the player in and out of it, once a frame.
void stepMono(ViewRefs& s)
{
    const Dimension* d = currentDimension(s.world);
    const glm::vec3 p = s.world.player.pos;
    const bool blank = d != nullptr && d->generator().biomeAt(static_cast<int>(std::floor(p.x)),
                                                              static_cast<int>(std::floor(p.z))) == Biome::BlankRoom;
    s.frame.monoBlend = stepMonoBlend(s.frame.monoBlend, blank, s.world.stepLength);
}

// The ragdoll's camera, then whether the view needs post effects: when it does
// (and the post pass exists) the view goes to the post-effect target, sized by
// the render scale.
void viewTarget(ViewRefs& s)
{
    WorldPassCameraState& cam = s.worldPassContext.camera;
    stepRagdollCamera(s.frame.ragdollCamera, s.world.player.ragdolled, s.settings.ragdollDefaultThirdPerson,
                      s.world.args.captureRun() && s.world.args.thirdPerson, cam.thirdPerson);
    s.frame.postNeeded = postEffectsNeeded(postInputs(s));
    s.frame.postTarget = s.frame.postNeeded && s.postFx.ready && s.window.has_value();
    if (s.frame.postTarget) {
        const glm::ivec2 size = postTargetSize(s.window->fbWidth, s.window->fbHeight, s.settings.renderScale);
        s.postFx.ensureSize(size.x, size.y);
        s.postFx.setOutputSize(s.window->fbWidth, s.window->fbHeight);
    }
}

// The off-screen view onto the back buffer with the frame's grading.
void resolvePostEffects(ViewRefs& s)
{
    const PostEffectInputs in = postInputs(s);
    const Settings& st = s.settings;
    const TripVisuals& trip = s.tripLook;
    s.postFx.resolve(in.mono, in.tonemap ? 1.0f : 0.0f, in.tripVisual, in.pcp, static_cast<float>(s.world.now),
                     in.sunBlend - in.moonBlend, glm::vec4(st.exposure, st.bloom, st.warmth, st.vignette), trip.post,
                     trip.postB);
}

// A capture that names a viewmodel pose forces that weapon state and holds the
// view bob in the pose.
void captureViewPose(ViewRefs& s)
{
    if (!s.world.args.captureRun() || s.world.args.vmPose.empty())
        return;
    s.frame.capturePose = captureWeaponPose(s.world.args.vmPose);
    // The shotgun's own state holds the pose where it can: mid-reload or not.
    if (s.frame.capturePose.weapon == CaptureWeapon::Shotgun) {
        ShotgunState& gun = s.world.worldState.shotgun;
        if (s.frame.capturePose.action == CaptureAction::Reload) {
            gun.phase = ShotgunPhase::Reload;
            gun.phaseTime = 0.21f; // the deepest dip of a shell going in
        } else {
            shotgunCancelReload(gun);
        }
    }
    s.viewBob.forceDemoPose(s.world.args.vmPose.c_str());
    if (s.settings.viewBobbing && !s.worldPassContext.camera.thirdPerson && !s.world.player.ragdolled) {
        s.world.player.camera.viewOffset = s.viewBob.cameraOffset();
        s.world.player.camera.viewRollDeg = s.viewBob.cameraRollDeg();
    }
}

} // namespace

void renderWorldView(ViewRefs& s)
{
    WorldPassContext& c = s.worldPassContext;
    c.gameClock = s.world.now;
    c.frameDt = s.world.stepLength;
    // Hosting or joining starts and ends while the pass lives: other players,
    // their lights and portals and a guest's copy of the mobs come from these.
    c.host = s.world.host.get();
    c.client = s.frame.client.get();
    c.camera.inGame = s.frame.gameState == GameState::Playing;
    c.camera.drivenCar = s.vehicleSeat.drivenCar;
    c.camera.carCameraMode = &s.play.carCamera;
    // The chisel's carve box shows the group its next stroke takes.
    c.chiselGroupSize = s.play.use.chiselTip;
    // The liquid gun's model lights the lamp of its mode and shows the spray.
    s.mobs.liquidGunColor = liquidModeColor(static_cast<LiquidMode>(s.play.gunMode));
    s.mobs.liquidGunSpraying = liquidGunSpraying(s.play.use, s.world.now);
    stepMono(s);
    viewTarget(s);
    if (s.frame.gameState == GameState::Playing) {
        captureViewPose(s);
        // The tech scan and the Jade factory tutorial, also in a capture.
        s.tickTechScanner(s.world.now);
    }
    const SkyParams sky = frameSky(s);
    faceSunCamera(s.world, sky);
    renderPortalViews(s, sky);
    aimPlayerView(s);
    (*s.worldPass)(sky, s.frame.postTarget ? s.postFx.target : rhi::RenderTargetHandle{});
    s.portalOverride = PortalViewOverride{};
    PassClock::get().enter(PassClock::ViewModel);
    drawViewmodels(s, sky);
    if (s.frame.postTarget)
        resolvePostEffects(s);
}

} // namespace tevak2
