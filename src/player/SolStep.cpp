/*
 * Runs one frame of third-person play: it steps the camera, fills the moveset's input, lets it
 * move the player, and turns the step report into sounds, fall damage, block breaking and hits.
 * doSolMovement drives this, calling enterSol when the moveset is not yet set up and handing over
 * to doSolRide while the player rides. Both paths end in doSolInteract, which finds the target
 * along the body's facing before solAttack reads it. Moveset state persists in sol between frames,
 * and punch progress in punchCell and punchProgress.
 */
#include "collision/Physics.h"
#include "player/PlayerController.h"

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "player/Survival.h"
#include "settings/Settings.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kChestHeight = 1.35f;
constexpr float kRideReach = 3.2f;
constexpr float kPoundProbe = 0.35f; // the pound breaks the block this far under the feet
constexpr int kPadAttack = 2;

// Small mouse or stick drift counts as no input, so it does not pass for the player steering the
// camera.
bool cameraMoved(const Input& input)
{
    return std::fabs(input.mouseDelta.x) + std::fabs(input.mouseDelta.y) > 0.5 ||
           glm::length(input.rightStick) > 0.2f;
}

int32_t statLevel(const Player& p, StatKind kind) { return std::clamp(p.stat(kind).level, 0, 180); }

} // namespace

glm::ivec3 PlayerController::cellUnderFeet() const
{
    // floor, unlike a cast, also rounds down below zero. Feet at y = 64.0 give 63.65 and so cell
    // 63; feet at 64.5, on a half-height block, give 64.15 and so cell 64, the block stood on.
    return glm::ivec3(glm::floor(player.pos - glm::vec3(0.0f, kPoundProbe, 0.0f)));
}

float PlayerController::landingHealthFloor() const
{
    // The result goes to Survival::onLanded, where 0 means no floor.
    return dimension == DimId::RevavAri && armorItem(3) != ITEM_NONE ? 2.0f : 0.0f;
}

void PlayerController::applyLanding(bool landed, bool safe, float fallDistance)
{
    if (!landed)
        return;
    // A safe landing skips onLanded, which would otherwise clear this flag, so it is cleared here.
    // Either way one landing uses it up.
    if (safe)
        player.fallDamageNegated = false;
    else
        Survival::onLanded(player, fallDistance, landingHealthFloor());
}

void PlayerController::useWithRay(const Input& input, float dt, const glm::vec3& origin, const glm::vec3& dir)
{
    // Cleared while the button is up and again on a fresh press, so a use that was consumed stays
    // consumed for the rest of that hold.
    if (!input.mouseDown(1) || input.mousePressed(1))
        useConsumed = false;
    bool consumed = inventory != nullptr && eatStep(input, dt);
    entityStep(input, origin, dir, consumed);
    placeStep(input, dt, consumed);
}

void PlayerController::enterSol()
{
    Player& p = player;
    sol.reset(p.camera.yaw);
    // Arriving with portal momentum starts in a launched freefall instead of standing. The
    // horizontal velocity becomes speed plus facing: x = 3, z = 4 gives speed 5 and a facing of
    // about 53 degrees. This must follow reset, which sets up the same state.
    if (portalMomentum) {
        const glm::vec2 h(p.vel.x, p.vel.z);
        sol.launched = true;
        sol.action = SolAction::Freefall;
        sol.onGround = false;
        sol.coyoteTimer = 0.0f;
        sol.actionTime = 0.0f;
        sol.forwardSpeed = glm::length(h);
        // A near-zero velocity has no usable direction, so the facing from reset stays.
        if (sol.forwardSpeed > 0.001f)
            sol.facingYaw = glm::degrees(std::atan2(h.y, h.x));
    }
    // On entry the upper limit is the rest pitch, not kCamPitchMax: a level camera at 0 is moved
    // to -13.
    float& pitch = p.camera.pitch;
    if (pitch < SolMoveset::kCamPitchMin)
        pitch = SolMoveset::kCamPitchMin;
    else if (pitch > SolMoveset::kCamRest)
        pitch = SolMoveset::kCamRest;
    solCameraIdle = 0.0f;
    sol.entered = true;
}

void PlayerController::doSolMovement(Input& input, float dt)
{
    Player& p = player;
    if (!sol.entered)
        enterSol();
    p.flying = false;
    p.blocking = false;
    if (p.riding) {
        doSolRide(input, dt);
        return;
    }

    // The camera steps before the input is filled, because the move vector is relative to the yaw
    // passed with it.
    SolMoveset::CamState cam{p.camera.yaw, p.camera.pitch, solCameraIdle};
    cam = SolMoveset::stepCamera(cam, sol.facingYaw, std::fabs(sol.forwardSpeed), cameraMoved(input), dt);
    p.camera.yaw = cam.yawDeg;
    p.camera.pitch = cam.pitchDeg;
    solCameraIdle = cam.idleSeconds;

    sol.tuning = solTuningFor(p.mode, p.modeScale());
    // The tuning was rebuilt on the line above, so these factors do not pile up from frame to
    // frame.
    sol.tuning.speed *= p.speedScale * p.heldSpeedScale * p.attributes.get(AttributeId::MovementSpeed);

    if (carriedMob != 0 && carryingBird)
        sol.holdBird();
    else
        sol.releaseBird();

    SolInput in;
    // A named local, since in.moves points at it and it has to outlive the update call.
    const Physics::MoveContext moves = moveContext();
    in.moves = &moves;
    // A stun zeroes the movement vector; the jump, crouch and attack inputs below are still passed
    // on.
    in.move = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
    in.cameraYawDeg = p.camera.yaw;
    in.jumpHeld = bindDown(input, Bind::Jump);
    in.jumpPressed = bindPressed(input, Bind::Jump);
    in.crouchHeld = bindDown(input, Bind::Sneak);
    in.crouchPressed = bindPressed(input, Bind::Sneak);
    in.attackPressed = input.mousePressed(0) || input.padPressed(kPadAttack);
    const SolStepOut out = sol.update(p, *world, in, dt, gravityAcceleration(dimension) * p.gravityMultiplier());

    if (out.newAction != SolAction::COUNT && solSound)
        solSound(out.newAction);
    if (out.bljLaunch && onSpeedBanner)
        onSpeedBanner(std::fabs(sol.forwardSpeed));
    applyLanding(out.landed, out.landSafe, out.fallDistance);
    p.fallStartY = p.pos.y; // the moveset measures falls from its own peak
    // Last, so that the aiming ray starts from where the step left the body.
    doSolInteract(input, dt, out);
}

void PlayerController::doSolRide(Input& input, float dt)
{
    sol.park(true);
    const glm::vec3 wish = rideStep(input, dt);
    player.inLiquid = false; // a swim from before mounting must not last the ride
    // Below this length the wish has no clear direction, and the rider keeps the last facing.
    if (glm::length(glm::vec2(wish.x, wish.z)) > 0.05f)
        sol.facingYaw = glm::degrees(std::atan2(wish.z, wish.x));
    // The moveset's update does not run while riding, so the attack report is filled by hand with
    // punch values and a reach of its own.
    SolStepOut out;
    if (input.mousePressed(0) || input.padPressed(kPadAttack)) {
        out.attackFrame = true;
        out.breakPower = SolMoveset::kPunchPower;
        out.damage = SolMoveset::kPunchDamage;
        out.meleeReach = kRideReach;
        if (solSound)
            solSound(SolAction::Punch1);
    }
    doSolInteract(input, dt, out);
}

void PlayerController::doSolInteract(Input& input, float dt, const SolStepOut& out)
{
    Player& p = player;
    const float yaw = glm::radians(sol.facingYaw);
    const float pitch = glm::radians(std::clamp(p.camera.pitch, -60.0f, 60.0f));
    // A unit vector: yaw comes from the body's facing, pitch from the camera. Facing 90 degrees
    // with a level camera gives (0, 0, 1).
    const glm::vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
    const glm::vec3 origin = p.pos + glm::vec3(0.0f, kChestHeight, 0.0f);

    // Mining level 0 gives 5 blocks, 16 gives 6 and the cap of 180 gives 16.25, before the
    // attribute and mode scale multiply it.
    const float reach = p.attributes.get(AttributeId::BlockReach) *
                        (5.0f + 0.0625f * static_cast<float>(statLevel(p, StatKind::Mining))) * p.modeScale();
    target = raycast(*world, origin, dir, reach, false);
    breakProgress = 0.0f;
    // A far-off cell stands for no cell; together with the zeroed progress it drops any
    // held-button breaking.
    breakCell = glm::ivec3(1 << 30, 0, 0);
    attackTimer += dt;

    if (out.attackFrame)
        solAttack(out, origin, dir);
    if (doSolCarry(input, dt, origin, dir))
        return;
    useWithRay(input, dt, origin, dir);
}

// A connected punch, kick or pound: the block in front or underneath, the
// creature in reach, and the game's hit effects.
void PlayerController::solAttack(const SolStepOut& out, const glm::vec3& origin, const glm::vec3& dir)
{
    Player& p = player;
    attackTimer = 0.0f;
    // Where the hit effects appear when no block is struck.
    glm::vec3 point = origin + 1.5f * dir;
    if (out.poundImpact) {
        solPunchBlock(cellUnderFeet(), out.breakPower);
        point = p.pos;
    } else if (target.hit && glm::length(glm::vec3(target.cell) + glm::vec3(0.5f) - origin) <= out.meleeReach + 1.2f) {
        // The distance is taken to the centre of the cell, hence the slack of 1.2: a reach of 3.2
        // accepts centres up to 4.4 away.
        solPunchBlock(target.cell, out.breakPower);
        point = target.point;
    }
    // Looked up whether or not a block was struck, so one swing can hit both.
    const int32_t entity = pickEntity ? pickEntity(origin, dir, out.meleeReach) : -1;
    if (entity >= 0) {
        const bool heavy = out.poundImpact || sol.action == SolAction::Kick;
        // Only the horizontal part of dir pushes, so a steep aim weakens it: at 60 degrees a heavy
        // hit pushes with 1.0 instead of 2.0.
        hitCreature(entity, out.damage * p.attackMultiplier(), glm::vec3(dir.x, 0.0f, dir.z) * (heavy ? 2.0f : 1.2f),
                    heavy);
    }
    if (solHit)
        solHit(out.poundImpact ? SolAction::PoundFall : sol.action, point, out.breakPower, out.damage, out.meleeReach);
}

void PlayerController::hitCreature(int32_t entity, float damage, const glm::vec3& knockback, bool critical)
{
    Player& p = player;
    if (attackEntity)
        attackEntity(entity, damage, knockback, critical, false);
    // This effect costs the attacker a quarter of the damage dealt, 0.75 for a blow of 3.
    if (p.hasEffect(EffectType::DungeonLeaf) && gmSurvivalRules(p.mode))
        Survival::damage(p, 0.25f * damage);
    p.gainStat(StatKind::Attack, damage <= 0.05f ? 0.011f : 0.22f * damage);
}

bool PlayerController::solPunchBlock(const glm::ivec3& cell, float power)
{
    if (!world)
        return false;
    const BlockDef& def = BlockRegistry::get(world->getBlock(cell.x, cell.y, cell.z));
    if (!def.solid || def.hardness < 0.0f)
        return false;
    // Power adds up while the same cell is hit; another cell starts from zero. At hardness 4,
    // punches of 2.2 break the block on the second hit, or on the fourth in Nightmare, where 8 is
    // needed.
    if (cell == punchCell) {
        punchProgress += power;
    } else {
        punchCell = cell;
        punchProgress = power;
    }
    const float needed = std::max(def.hardness, 0.05f) * (player.difficulty == Difficulty::Nightmare ? 2.0f : 1.0f);
    if (punchProgress < needed - 1e-4f) // sums of equal punches land a hair off the hardness
        return false;
    // A refused break keeps the progress, so the next hit on this cell tries again at once.
    if (!destroyBlockAndNotify(cell))
        return false;
    punchCell = glm::ivec3(1 << 30, 0, 0);
    punchProgress = 0.0f;
    player.gainStat(StatKind::Mining, 0.5f * (1.0f + 1.5f * std::max(def.hardness, 0.0f)));
    return true;
}

} // namespace tevak2
