/*
 * Chooses the camera of one view and writes its matrices, eye and origin into the frame.
 * chooseWorldPassCamera sets the mode flags, picks one base view (portal override, test view,
 * chase camera, ragdoll head or first person), and then lets the car, the cutscene and the capture
 * replace it in that order, so the last that applies wins. It yields an absolute view-projection
 * and one relative to a nearby origin, both shaken alike. The smoothed chase position, the car's
 * eye and the shake live in ctx.camera across frames, and worldPassSkyView reads them back to turn
 * the sky with the world.
 */
#include "session/view/WorldPass.h"
#include "session/view/ClipPlanes.h"
#include "session/view/ViewCamera.h"

#include "game/sidemodes/Cars.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// eye and target must differ and must not lie on one vertical line, since the view's axes come
// from a cross product with kUp.
glm::mat4 lookAt(const glm::vec3& eye, const glm::vec3& target)
{
    return glm::lookAt(eye, target, kUp);
}

// A cutscene or capture camera is a scripted rig: it wins over every other camera.
void scriptedRig(const Player& p, const glm::vec3& eye, const glm::vec3& target, WorldPassFrame& f)
{
    ViewCameraInputs in;
    in.scripted = true;
    in.rigEye = eye;
    in.rigTarget = target;
    f.vp = f.proj * selectViewCamera(in, p.camera, p.mode, f.eye);
}

// The flags exclude each other: the ragdoll's head camera needs neither Sol view nor third person,
// and orbit gives way both to it and to a driven car.
void modeFlags(WorldPassContext& ctx, WorldPassFrame& f)
{
    const Player& p = *ctx.player;
    const WorldPassCameraState& cam = ctx.camera;
    const bool ragdoll = ctx.controller != nullptr && ctx.controller->ragdoll.active();
    f.solView = (p.mode == GameMode::Sol || p.mode == GameMode::SolQuorrin) && cam.inGame;
    f.ragdollCamera = ragdoll && cam.inGame && !cam.thirdPerson && !f.solView;
    f.orbit = (f.solView || cam.thirdPerson) && cam.inGame && !f.ragdollCamera;
    const int car = cam.drivenCar;
    // Kept in the context across frames, so it is cleared first; otherwise the view would stay on
    // the car after the player leaves it.
    ctx.camera.carCameraActive = false;
    if (ctx.cars != nullptr && car >= 0 && car < static_cast<int>(ctx.cars->size()) && cam.inGame) {
        ctx.camera.carCameraActive = true;
        const CarView v = carView((*ctx.cars)[static_cast<size_t>(car)],
                                  cam.carCameraMode != nullptr ? *cam.carCameraMode : CarCamera{}, p.camera.front(),
                                  ctx.gameClock);
        ctx.camera.carEye = v.eye;
        ctx.camera.carTarget = v.target;
        ctx.camera.carDistance = v.boom;
        // Without orbit the base view falls to the ragdoll or first-person branch, which hides the
        // body and resets the chase camera; carCamera then replaces the matrices.
        f.orbit = false;
    }
}

// Casts a ray from the pivot backwards, stops short of what it hits, and eases the stored camera
// position towards that point.
void orbitCamera(WorldPassContext& ctx, WorldPassFrame& f)
{
    const Player& p = *ctx.player;
    WorldPassCameraState& cam = ctx.camera;
    const glm::vec3 front = p.camera.front();
    const bool ragdoll = ctx.controller != nullptr && ctx.controller->ragdoll.active();
    // The body stands tilted while it walks on gel or rides a tilted mount.
    const bool tilted = p.gelWalking || p.riding;
    const bool solPivot = f.solView && !cam.farOrbit && !tilted;
    glm::vec3 pivot;
    if (solPivot)
        pivot = p.pos + glm::vec3(0.0f, 1.35f, 0.0f);
    else if (ragdoll)
        pivot = p.ragdollEye + glm::vec3(0.0f, 0.22f, 0.0f);
    else
        pivot = p.eyePos();
    // fartherOrbit counts only together with farOrbit.
    float distance = cam.farOrbit && cam.fartherOrbit ? 15.0f : cam.farOrbit ? 11.0f : solPivot ? 7.2f : 4.5f;
    // Outside the Sol pivot the camera sits slightly high: a level look gives a rise of 0.18 per
    // block back, about 10 degrees, or 0.8 blocks at 4.5.
    const glm::vec3 dir = solPivot ? -front : glm::normalize(glm::vec3(-front.x, 0.18f - front.y, -front.z));
    // The ray runs 0.4 past the camera so that a wall just behind it counts too. At 4.5 blocks, a
    // wall at 4.7 puts the camera at 4.4, and one at 0.8 puts it at the minimum of 0.7.
    const RaycastHit hit = raycast(*f.world, pivot, dir, distance + 0.4f, false);
    if (hit.hit)
        distance = std::max(solPivot ? 1.5f : 0.7f, glm::length(hit.point - pivot) - 0.3f);
    const glm::vec3 target = pivot + dir * distance;
    if (!cam.orbitInitialised) {
        cam.orbitPos = target;
        cam.orbitInitialised = true;
    } else {
        // The share of the remaining gap closed this frame: 12 / 60 = 0.2 at 60 frames a second.
        // The cap at 1 keeps a long frame from overshooting the target.
        const float t = std::min((solPivot ? 7.5f : 12.0f) * ctx.frameDt, 1.0f);
        cam.orbitPos += (target - cam.orbitPos) * t;
    }
    // Looks along the player's front, not at the pivot, so the smoothing moves the camera without
    // turning it.
    f.vp = f.proj * lookAt(cam.orbitPos, cam.orbitPos + glm::normalize(front));
    f.eye = cam.orbitPos;
    f.bodyVisible = true;
}

void carCamera(WorldPassContext& ctx, WorldPassFrame& f)
{
    WorldPassCameraState& cam = ctx.camera;
    glm::vec3 eye = cam.carEye;
    const glm::vec3 target = cam.carTarget;
    const float len = glm::length(eye - target);
    // A boom of almost no length skips the wall test, and the length test keeps the division below
    // from zero.
    if (cam.carDistance > 0.01f && len > 0.01f) {
        const glm::vec3 dir = (eye - target) / len;
        const RaycastHit hit = raycast(*f.world, target, dir, len + 0.4f, false);
        if (hit.hit) {
            // The lower bound wins over the wall: a boom of 8 gives max(3.6, 4.4) = 4.4, so a hit
            // at 6 puts the eye at 5.65 and a hit at 3 leaves it at 4.4.
            const float d = std::max(std::max(0.45f * cam.carDistance, 4.4f), glm::length(hit.point - target) - 0.35f);
            eye = target + dir * d;
        }
    }
    // Stored back because the origin-relative view and the sky view read carEye; they would
    // otherwise keep the eye from before the wall test.
    cam.carEye = eye;
    f.vp = f.proj * lookAt(eye, target);
    f.eye = eye;
}

} // namespace

glm::mat4 worldPassSkyView(const WorldPassContext& ctx, const WorldPassFrame& f, glm::vec3& eye)
{
    const WorldPassCameraState& cam = ctx.camera;
    ViewCameraInputs in;
    in.inWorld = cam.inGame;
    // The orbiting camera is the chase camera: the sky is seen from where the world is.
    in.thirdPerson = cam.thirdPerson;
    // orbit alone is not enough: the test view sets its own eye and leaves orbitPos untouched.
    in.chaseValid = f.orbit && cam.orbitInitialised;
    in.chaseEye = cam.orbitPos;
    // A ragdoll's head camera is the player's override camera: while the world
    // is seen through it, so is the sky.
    const Player& p = *ctx.player;
    in.overrideView = f.ragdollCamera;
    in.overrideEye = p.ragdollEye;
    in.overrideForward = p.ragdollFront;
    in.overrideUp = p.ragdollUp;
    // The rig the world is framed with turns the sky too; a capture wins over a
    // cutscene, a cutscene over the car, as they do for the world.
    const auto rig = [&in](const glm::vec3& from, const glm::vec3& to) {
        in.scripted = true;
        in.rigEye = from;
        in.rigTarget = to;
    };
    if (f.capture)
        rig(cam.captureEye, cam.captureTarget);
    else if (f.cutscene)
        rig(cam.cutsceneEye, cam.cutsceneTarget);
    else if (f.carCamera)
        rig(cam.carEye, cam.carTarget);
    return selectViewCamera(in, p.camera, p.mode, eye);
}

void chooseWorldPassCamera(WorldPassContext& ctx, WorldPassFrame& f)
{
    Player& p = *ctx.player;
    WorldPassCameraState& cam = ctx.camera;
    f.proj = p.camera.proj(f.aspect, kViewNear, kViewFar);
    // Only an override view keeps this value; the other branches set their own.
    f.bodyVisible = f.sameDim;
    modeFlags(ctx, f);

    if (f.overrideActive) {
        f.vp = ctx.override->proj * ctx.override->view;
        f.eye = ctx.override->eye;
    } else if (f.orbit && ctx.tetrominoTest) {
        const glm::vec3 target = p.pos + glm::vec3(0.0f, 1.0f, -1.0f);
        f.eye = target + glm::vec3(4.0f, 5.0f, 11.0f);
        f.vp = f.proj * lookAt(f.eye, target);
        f.bodyVisible = true;
    } else if (f.orbit) {
        orbitCamera(ctx, f);
    } else if (f.ragdollCamera) {
        f.vp = f.proj * glm::lookAt(p.ragdollEye, p.ragdollEye + p.ragdollFront, p.ragdollUp);
        f.eye = p.ragdollEye;
        f.bodyVisible = false;
        cam.orbitInitialised = false;
    } else {
        glm::vec3 eye = p.eyePos();
        glm::mat4 view;
        if (ctx.currentView) {
            view = ctx.currentView(eye);
        } else {
            ViewCameraInputs in;
            in.inWorld = cam.inGame;
            in.viewOffset = eye - p.camera.pos;
            glm::vec3 shifted;
            view = selectViewCamera(in, p.camera, p.mode, shifted);
        }
        f.vp = f.proj * view;
        // The unshifted eye: the origin-relative view below applies the camera's own offset again.
        f.eye = eye;
        f.bodyVisible = false;
        cam.orbitInitialised = false;
    }
    f.carCamera = cam.carCameraActive && !f.overrideActive;
    if (f.carCamera)
        carCamera(ctx, f);
    f.cutscene = cam.cutsceneTimer > 0.0 && !f.overrideActive;
    if (f.cutscene)
        scriptedRig(p, cam.cutsceneEye, cam.cutsceneTarget, f);
    f.capture = cam.captureCamera && static_cast<int>(f.renderId) == 0 && !f.overrideActive;
    if (f.capture)
        scriptedRig(p, cam.captureEye, cam.captureTarget, f);

    // Snapped to a 1024-block grid so that relative coordinates stay small and keep their float
    // precision. An eye at x = 2500 gives 2048 and 452 relative; floor makes x = -10 give -1024
    // and 1014.
    f.origin = glm::vec3(std::floor(f.eye.x / 1024.0f) * 1024.0f, 0.0f, std::floor(f.eye.z / 1024.0f) * 1024.0f);
    glm::mat4 view = p.camera.viewFrom(f.eye - f.origin);
    glm::mat4 proj = f.proj;
    if (f.carCamera)
        view = lookAt(cam.carEye - f.origin, cam.carTarget - f.origin);
    if (f.cutscene)
        view = lookAt(cam.cutsceneEye - f.origin, cam.cutsceneTarget - f.origin);
    if (f.capture)
        view = lookAt(cam.captureEye - f.origin, cam.captureTarget - f.origin);
    if (f.overrideActive) {
        // Adds the origin back before the absolute view, so vpRel on a relative point matches vp
        // on the absolute one.
        view = ctx.override->view * glm::translate(glm::mat4(1.0f), f.origin);
        proj = ctx.override->proj;
    }
    f.vpRel = proj * view;

    // The impulse holds the shake at its peak, then fades: an impulse of 1 is used up in three
    // frames at 60 a second, while the shake itself takes over half a second.
    if (cam.shakeImpulse > 0.001f && !f.overrideActive) {
        cam.shakeAmount = std::max(cam.shakeAmount, cam.shakeImpulse);
        cam.shakeImpulse = std::max(cam.shakeImpulse - 22.0f * ctx.frameDt, 0.0f);
    }
    if (cam.shakeAmount > 0.001f) {
        const float a = cam.shakeAmount * 0.025f;
        const float t = static_cast<float>(ctx.gameClock);
        // Applied after the projection, so the whole picture slides by the same amount at every
        // depth: a shake of 1 moves it by at most 0.025 in device coordinates.
        const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(a * std::sin(89.0f * t), a * std::cos(71.0f * t), 0.0f));
        f.vp = shift * f.vp;
        f.vpRel = shift * f.vpRel;
    }
    // Portal views shake along but neither fade the shake nor publish their matrix, so the number
    // of portals in a frame does not change its length.
    if (!f.overrideActive) {
        cam.shakeAmount = std::max(cam.shakeAmount - 1.8f * ctx.frameDt, 0.0f);
        cam.publishedVP = f.vp;
    }
}

} // namespace tevak2
