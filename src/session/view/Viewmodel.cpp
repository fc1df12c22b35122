/*
 * Poses and draws the first-person hands and held items over the world's picture. drawViewmodels
 * is the frame's entry point: it advances the swing, traces the ray shadows, asks the gate whether
 * hands show, builds the main hand's pose and draws everything in a single pass. The pose starts
 * from the view bob, then takes the portal shot's kick and last the leans. Gate, lean and sun
 * angles are computed from plain values, and thin wrappers collect those values from ViewRefs.
 * Turning the camera to the sun is a separate step for capture runs.
 */
#include "session/view/Viewmodel.h"
#include "session/view/ClipPlanes.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Dislocator.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/Shotgun.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "session/view/ViewRefs.h"
#include "session/view/WorldPass.h"
#include "server/DimensionTable.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "platform/Window.h"
#include "player/PlayerController.h"
#include "render/MobRenderer.h"
#include "render/PlayerSkinRenderer.h"
#include "render/PostFX.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "render/RayScene.h"
#include "render/StaticModelRenderer.h"
#include "dimension/Dimension.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

bool viewmodelShown(const ViewmodelGate& g)
{
    return !g.cleanCapture && !g.suppressed && g.playing && !g.spectatorOrSol && !g.inventoryOpen && !g.miniGame &&
           g.firstPerson && !g.ragdolled && !g.peeking && !g.fractal;
}

int32_t poseVariant(const std::array<uint8_t, 2>& facing, uint16_t held)
{
    constexpr ItemId kSecondFacingItem = 358; // the second current block keeps its own facing
    // The remainder keeps the variant within 0..5 whatever byte was stored: 7 gives 1.
    return facing[held == kSecondFacingItem ? 1 : 0] % 6;
}

// Adds up to three independent leans to the pose: the dip of a recharging weapon, the sword's
// charge and strike, and the Ultra dash and slide. With full charge, phase 0 and no dash or slide
// the pose comes back unchanged.
HandPose leanHand(HandPose pose, const HandLean& lean)
{
    if (!lean.ultra && lean.toolOrSword) {
        // Squared so that the weapon settles gently as the charge nears 1. At charge 0.5, w is
        // 0.5, which lowers the hand by 0.07 and adds 4.5 degrees of pitch.
        const float w = std::clamp(1.0f - lean.attackCharge, 0.0f, 1.0f);
        pose.offset.y -= 0.28f * w * w;
        pose.pitchDeg += 18.0f * w * w;
    }
    if (lean.swordPhase == 1 || lean.swordPhase == 2) {
        // Phase 1 pulls back as the meter fills and phase 2 throws the hand the other way, hence
        // the opposite signs. A full meter gives t = -0.45 and 10.8 degrees more pitch; the strike
        // gives t = 1 and 24 degrees less.
        const float t = lean.swordPhase == 2 ? 1.0f : -0.45f * lean.swordMeter;
        pose.offset += glm::vec3(-0.16f * t, 0.05f * t, -0.22f * t);
        pose.pitchDeg -= 24.0f * t;
    }
    if (lean.ultra) {
        pose.offset.z -= 0.14f * lean.dashKick;
        pose.pitchDeg -= 12.0f * lean.dashKick;
        pose.offset.y -= 0.08f * lean.slideLean;
        pose.rollDeg += 8.0f * lean.slideLean;
    }
    return pose;
}

// Picks the tools that dip while recharging; others stay level whatever their charge.
bool leansWithAttackCharge(ToolType tool)
{
    return tool == ToolType::Sword || tool == ToolType::Axe;
}

glm::vec2 faceSunAngles(glm::vec3 sun)
{
    // With the sun clearly below the horizon the opposite point of the sky is faced instead. The
    // small margin keeps a sun right at the horizon from being flipped.
    if (sun.y <= -0.02f)
        sun = -sun;
    const float len = glm::length(sun);
    // A zero vector has no direction and would divide by zero, so straight up stands in for it.
    sun = len > 0.0f ? sun / len : glm::vec3(0.0f, 1.0f, 0.0f);
    const float yaw = glm::degrees(std::atan2(sun.z, sun.x));
    // The inner clamp guards asin, which returns NaN if rounding leaves y slightly above 1. Six
    // degrees come off the elevation: 30 gives 24, and 80 would give 74 but is held at 60.
    const float pitch = std::clamp(glm::degrees(std::asin(std::clamp(sun.y, -1.0f, 1.0f))) - 6.0f, -20.0f, 60.0f);
    return {yaw, pitch};
}

namespace {

// Ids below this are treated as blocks, which take a facing variant in the off hand.
constexpr ItemId kFirstNonBlockItem = 448;

ItemId viewmodelHeldItem(const ViewRefs& s)
{
    return s.world.inventory.slot(s.world.inventory.selectedHotbar()).id;
}

// Falls back to 16:9 without a window or with zero height, where the division would have no usable
// result.
float aspectOf(const ViewRefs& s)
{
    return s.window && s.window->fbHeight > 0
               ? static_cast<float>(s.window->fbWidth) / static_cast<float>(s.window->fbHeight)
               : 16.0f / 9.0f;
}

bool inventoryOpen(const ViewRefs& s)
{
    return s.inventoryScreen && s.inventoryScreen->isOpen();
}

// Clicks meant for the chat, the inventory or a mini game must not swing the hand, and spectators
// have none to swing.
bool clickThisFrame(const ViewRefs& s)
{
    return s.frame.gameState == GameState::Playing && !s.chat.isOpen && !inventoryOpen(s) && !miniGameRuns(s.play.screens) &&
           s.world.player.mode != GameMode::Spectator && (s.input.mouseDown(0) || s.input.mouseDown(1));
}

bool isFractal(const ViewRefs& s)
{
    return s.world.activeDim == DimId::Fractal;
}

} // namespace

RayShadowFrame rayShadowFrame(int renderDistance, int fbWidth, int fbHeight)
{
    RayShadowFrame f;
    // Render distance counts chunks 16 blocks wide, so 12 gives a range of 192 blocks.
    f.range = static_cast<float>(renderDistance * 16);
    f.shaftFactor = 0.9f;
    f.aspect = fbHeight >= 1 ? static_cast<float>(fbWidth) / static_cast<float>(fbHeight) : 1.0f;
    return f;
}

namespace {

// Shadows traced over the rendered view.
void rayShadows(ViewRefs& s, const SkyParams& sky)
{
    // The result is written into the post-effect target, so a frame drawn without that target gets
    // no traced shadows.
    if (!s.settings.rayTracing || !s.device->supportsRayTracing() || !s.frame.postTarget || isFractal(s))
        return;
    Dimension* d = currentDimension(s.world);
    if (!d || !s.worldPassContext.currentView)
        return;
    glm::vec3 eye = s.world.player.camera.pos;
    const glm::mat4 view = s.worldPassContext.currentView(eye); // through a straddled opening
    const RayShadowFrame rf =
        rayShadowFrame(s.frame.renderDistance, s.window ? s.window->fbWidth : 0, s.window ? s.window->fbHeight : 0);
    const glm::mat4 proj =
        glm::perspective(glm::radians(s.world.player.camera.fovDeg), aspectOf(s), kViewNear, kViewFar);
    s.rayShadows.apply(*s.device, d->world, eye, proj * view, sky.sunDir, sky.sunColor, sky.dayLight, sky.zenith,
                       sky.horizon, s.postFx.target, rf.range, s.settings.rayShadowStrength,
                       s.settings.rayReflectionStrength, rf.shaftFactor, rf.aspect);
}

HandPose basePose(const ViewRefs& s, float swing)
{
    // With bobbing off the hand stops swaying but keeps its swing, so attacks remain visible.
    if (s.settings.viewBobbing)
        return s.viewBob.handPose(swing);
    HandPose neutral;
    neutral.swing = swing;
    return neutral;
}

// The main hand's pose for this frame.
HandPose mainHandPose(ViewRefs& s, ItemId held)
{
    const bool ultra = s.world.player.mode == GameMode::Ultra && s.controller;
    float swing = s.swing.progress();
    // Takes the stronger of the two swings, so an Ultra punch shows even when the ordinary swing
    // is at rest.
    if (ultra)
        swing = std::max(swing, s.controller->ultra.punchSwing());
    HandPose pose = basePose(s, swing);
    // The time since the last shot drives the kick. Colour 1 is orange and every other value
    // counts as blue.
    if (held == items::PortalGun || held == items::JorvsPortalGun)
        pose = portalFirePose(pose, static_cast<float>(s.world.now - s.play.lastShotAt),
                              s.play.lastShotColor == 1 ? PortalColor::Orange : PortalColor::Blue);
    pose.heldDirection = poseVariant(s.play.facing, held);
    HandLean lean;
    lean.ultra = ultra;
    lean.toolOrSword = held != ITEM_NONE && leansWithAttackCharge(ItemRegistry::get(held).tool);
    // A capture showing the attack bar gets a fixed charge of 0.45, so its picture does not depend
    // on timing. With no controller the charge is 1, which means no dip.
    lean.attackCharge = s.world.args.captureRun() && s.world.args.attackBar ? 0.45f
                        : s.controller                       ? s.controller->attackCharge()
                                                             : 1.0f;
    if (s.controller) {
        const SwordCharge& sword = s.controller->swordCharge();
        // leanHand compares this with plain 1 and 2, so reordering the phase enum would change
        // which lean is shown.
        lean.swordPhase = static_cast<int>(sword.phase);
        lean.swordMeter = sword.meter();
        if (ultra) {
            lean.dashKick = s.controller->ultra.dashKick();
            lean.slideLean = s.controller->ultra.slideLean();
        }
    }
    return leanHand(pose, lean);
}

void drawShotgun(ViewRefs& s, StaticModelRenderer& model, float aspect)
{
    const Player& p = s.world.player;
    const float clock = static_cast<float>(s.world.now * 7.5);
    const float speed = glm::length(glm::vec2(p.vel.x, p.vel.z));
    const bool aim = s.input.mouseDown(1) || (s.world.args.captureRun() && s.world.args.vmPose == "aim");
    const ShotgunPose pose = shotgunPose(s.world.worldState.shotgun, clock, speed, aim);
    const glm::vec3 size = model.model.size();
    const float extent = std::max({size.x, size.y, size.z});
    // Fits the model's longest side to 0.6 before the pose's own scale: a model 1.2 long is
    // halved. An extent near zero counts as 1 to avoid a huge factor.
    const float scale = 0.6f / (extent > 0.001f ? extent : 1.0f);
    const glm::vec3 centre = (model.model.boundsMin + model.model.boundsMax) * 0.5f;
    // Each call multiplies on the right, so the steps act on the model in reverse: centring first,
    // then scale, the z, x and y turns, and the offset last. Centring has to stay at the end of
    // the code, or the gun would turn about its model origin instead of its middle.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pose.offset);
    m = glm::rotate(m, glm::radians(pose.eulerDeg.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pose.eulerDeg.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(pose.eulerDeg.z), glm::vec3(0, 0, 1));
    m = glm::scale(m, glm::vec3(scale * pose.scale));
    m = glm::translate(m, -centre);
    std::vector<glm::vec3> joints;
    joints.reserve(model.model.joints.size());
    // Offsets are gathered in the model's own joint order, one per joint, so entry i belongs to
    // joint i.
    for (const StaticJoint& j : model.model.joints)
        joints.push_back(shotgunJointOffset(j.name, s.world.worldState.shotgun, size.z));
    const bool firing = s.world.worldState.shotgun.phase == ShotgunPhase::Fire;
    model.drawViewmodel(aspect, m, firing ? 1.4f : 0.8f, joints);
}

// The off-hand item with its own arm.
void drawOffHand(ViewRefs& s, ItemId held, float aspect)
{
    const ItemId off = s.world.inventory.slot(Inventory::OFFHAND).id;
    // The dislocator already poses both arms, and an off-hand item would add a third.
    if (off == ITEM_NONE || held == items::CervicalDislocator)
        return;
    // Swing is zero because clicks move the main hand alone.
    HandPose pose = basePose(s, 0.0f);
    pose.mirrored = true;
    if (off < kFirstNonBlockItem)
        pose.heldDirection = poseVariant(s.play.facing, off);
    s.skins.renderFirstPersonArm(aspect, pose);
    s.mobs.renderHeld(aspect, off, pose, s.blockAtlas);
}

} // namespace

// Overwrites the player's own yaw and pitch, so it must run before the frame's view is taken from
// that camera for the picture to show it.
void faceSunCamera(WorldSession& w, const SkyParams& sky)
{
    if (!w.args.captureRun() || !w.args.faceSun)
        return;
    const glm::vec2 angles = faceSunAngles(sky.sunDir);
    w.player.camera.yaw = angles.x;
    w.player.camera.pitch = angles.y;
}

ViewmodelGate viewmodelGate(const ViewRefs& s)
{
    ViewmodelGate g;
    g.cleanCapture = s.world.args.captureRun() && s.world.args.cleanCapture;
    g.playing = s.frame.gameState == GameState::Playing;
    g.spectatorOrSol = s.world.player.mode == GameMode::Spectator || gmIsSol(s.world.player.mode);
    g.inventoryOpen = inventoryOpen(s);
    g.miniGame = miniGameRuns(s.play.screens);
    // At the wheel the driver's own seat is the first person; the other car
    // cameras frame the car from outside.
    g.firstPerson = s.vehicleSeat.drivenCar >= 0 ? s.play.carCamera == CarCamera::First
                                                 : !s.worldPassContext.camera.thirdPerson;
    g.ragdolled = s.world.player.ragdolled;
    // A negative target means that no opening is being peeked through.
    g.peeking = s.frame.peekTarget >= 0;
    g.fractal = isFractal(s);
    g.suppressed = s.frame.hideViewmodel;
    return g;
}

void drawViewmodels(ViewRefs& s, const SkyParams& sky)
{
    // Runs before the gate so that a swing plays on while the hands are hidden. The ray shadows
    // also precede it, as they belong to the world's picture and are needed without hands too.
    s.swing.advance(s.world.stepLength, clickThisFrame(s));
    rayShadows(s, sky);
    const ViewmodelGate g = viewmodelGate(s);
    // The request to hide lasts one frame. It is cleared after the gate has read it and before the
    // early return, otherwise hidden hands would stay hidden.
    s.frame.hideViewmodel = false;
    if (!viewmodelShown(g))
        return;
    const ItemId held = viewmodelHeldItem(s);
    const HandPose pose = mainHandPose(s, held);
    const float aspect = aspectOf(s);
    const bool driving = s.vehicleSeat.drivenCar >= 0;
    // The picture is kept but not the world's depth: hands and held items sit in
    // their own near projection, and nearby terrain must not cut through them.
    rhi::CommandEncoder& pass = s.device->beginPass(
        s.frame.postTarget ? s.postFx.target : rhi::RenderTargetHandle{}, false, true, glm::vec4(0.0f));
    StaticModelRenderer* shotgun = s.worldPassContext.shotgunModel;
    // Until its model is ready the shotgun falls through to the branches below, as it does at the
    // wheel.
    if (held == items::Shotgun && shotgun && shotgun->ready && !driving) {
        drawShotgun(s, *shotgun, aspect);
    } else if (held == items::CervicalDislocator && !driving) {
        const DislocatorPose d = dislocatorPose(s.play.dislocator, static_cast<float>(s.world.now));
        s.skins.renderFirstPersonArmAt(aspect, d.rightHand.matrix(), false);
        s.skins.renderFirstPersonArmAt(aspect, d.leftHand.matrix(), true);
        s.mobs.renderDislocatorViewmodel(aspect, d, s.itemAtlas);
    } else if (s.world.player.mode == GameMode::Ultra && s.controller) {
        s.skins.renderFirstPersonArm(aspect, pose);
        // In Ultra the arsenal's weapon takes the place of the selected item, except for the two
        // portal guns, which are still drawn as held items.
        if (held == items::PortalGun || held == items::JorvsPortalGun)
            s.mobs.renderHeld(aspect, held, pose, s.blockAtlas);
        else
            s.mobs.renderUltraWeapon(aspect, s.controller->arsenal, pose);
    } else {
        s.skins.renderFirstPersonArm(aspect, pose);
        s.mobs.renderHeld(aspect, held, pose, s.blockAtlas);
    }
    // Drawn inside the same pass, so it shares the main hand's depth and the two hide each other
    // correctly.
    drawOffHand(s, held, aspect);
    s.device->endPass(pass);
}

} // namespace tevak2
