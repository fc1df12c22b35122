#pragma once

// What belongs to the camera rather than the world, drawn over the player's
// view: ray-traced shadows, the first-person hands with the held item or
// weapon, and the off-hand item. Main thread only.

#include "block/BlockRegistry.h"
#include "player/ViewBob.h"
#include "session/state/Hands.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

struct SkyParams;
struct ViewRefs;
struct WorldSession;

// The conditions under which the hands show.
struct ViewmodelGate {
    bool cleanCapture = false;
    bool suppressed = false; // an overlay asked for no hands this frame
    bool playing = false;
    bool spectatorOrSol = false;
    bool inventoryOpen = false;
    bool miniGame = false;
    bool firstPerson = true;
    bool ragdolled = false;
    bool peeking = false;
    bool fractal = false;
};
bool viewmodelShown(const ViewmodelGate& g);
// The gate as this frame's session state has it.
ViewmodelGate viewmodelGate(const ViewRefs& s);

// What leans the hand away from its base pose.
struct HandLean {
    bool ultra = false;
    bool toolOrSword = false; // the held item leans back with the attack charge
    float attackCharge = 1.0f;
    int swordPhase = 0; // 1 charging, 2 rushing
    float swordMeter = 0.0f;
    float dashKick = 0.0f;
    float slideLean = 0.0f;
};
HandPose leanHand(HandPose pose, const HandLean& lean);
// Swords and axes are drawn back while the attack charges; other tools are not.
bool leansWithAttackCharge(ToolType tool);
// The hand's pose variant 0..5: the placement facing of the current block, the
// second one for the block that keeps its own.
int32_t poseVariant(const std::array<uint8_t, 2>& facing, uint16_t held);

// The capture camera that faces the sun: yaw and pitch in degrees.
glm::vec2 faceSunAngles(glm::vec3 sun);

// What the traced shadows get of the frame: the range in blocks, the light-shaft
// factor and the picture's width over its height (1 without a picture).
struct RayShadowFrame {
    float range = 0.0f;
    float shaftFactor = 0.0f;
    float aspect = 1.0f;
};
RayShadowFrame rayShadowFrame(int renderDistance, int fbWidth, int fbHeight);

// The sun-facing capture camera, before the view is drawn.
void faceSunCamera(WorldSession& w, const SkyParams& sky);
// Ray-traced shadows, then the hands and held items over the rendered view.
void drawViewmodels(ViewRefs& s, const SkyParams& sky);

} // namespace tevak2
