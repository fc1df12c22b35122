/*
 * Runs one step of a second movement mode: it gathers keys, mouse and pad into an UltraInput, lets
 * ultra.update move the player, and then plays the returned UltraStepOut out as sounds, rank
 * changes, landing and hits. The arsenal is stepped before the movement and also sets worldUse,
 * which doUltraInteract reads later in the same step. While riding, the moveset is parked and
 * rideStep takes its place, but weapons, punches and interaction go on. The callbacks are
 * optional, so each is tested before it is called.
 */
#include "collision/Physics.h"
#include "player/PlayerController.h"

#include "entity/Player.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kPadPunch = 1;
constexpr int kPadPrimary = 2;
constexpr int kPadAlternate = 3;
constexpr int kPadForm = 4;
constexpr int kPadWhiplash = 5;
constexpr int kPadDash = 9;
constexpr float kWhiplashReach = 22.0f;
constexpr float kParryRange = 4.6f;

// A release is an edge: down in the previous pad state, up in the current one. The range test has
// to come first because b indexes both arrays.
bool padReleased(const Input& input, int b)
{
    return b >= 0 && b < Input::kPadButtons && input.padPrev[static_cast<size_t>(b)] &&
           !input.padNow[static_cast<size_t>(b)];
}

// A view straight up or down has no horizontal part and gives the zero vector instead of a
// division by almost nothing; (3, 5, 4) gives (0.6, 0, 0.8).
glm::vec3 unitHorizontal(const glm::vec3& v)
{
    const glm::vec3 h(v.x, 0.0f, v.z);
    const float len = glm::length(h);
    return len > 1e-6f ? h / len : glm::vec3(0.0f);
}

} // namespace

void PlayerController::doUltraMovement(Input& input, float dt)
{
    Player& p = player;
    // Runs on the first step in the mode. Momentum carried out of a portal is written after
    // reset(), which would wipe it, and turns into an airborne jump with no coyote or dash time
    // left.
    if (!ultraEntered) {
        ultra.reset();
        if (portalMomentum) {
            ultra.launched = true;
            ultra.action = UltraAction::Jump;
            ultra.onGround = false;
            ultra.actionTime = 0.0f;
            ultra.coyoteTimer = 0.0f;
            ultra.dashTimer = 0.0f;
        }
        arsenal.reset();
        ultraEntered = true;
    }
    p.flying = false;
    p.blocking = false;
    if (p.riding) {
        doUltraRide(input, dt);
        return;
    }
    doUltraArsenal(input, dt);

    const glm::vec3 eye = p.eyePos();
    const glm::vec3 forward = p.camera.front();
    UltraInput in;
    // in.moves points at this local, so it has to live until ultra.update has returned; a
    // temporary would leave the pointer dangling.
    const Physics::MoveContext moves = moveContext();
    in.moves = &moves;
    // A stun takes away only the direction; jump, dash and punch presses still go through.
    in.move = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
    in.cameraYawDeg = p.camera.yaw;
    in.cameraPitchDeg = p.camera.pitch;
    in.jumpHeld = bindDown(input, Bind::Jump);
    in.jumpPressed = bindPressed(input, Bind::Jump);
    in.crouchHeld = bindDown(input, Bind::Sneak);
    in.crouchPressed = bindPressed(input, Bind::Sneak);
    in.dashPressed = bindPressed(input, Bind::Sprint) || input.padPressed(kPadDash);
    in.punchPressed = input.keyPressed(kKeyF) || input.padPressed(kPadPunch);
    // The press counts only with an entity within reach along the view. The point handed over lies
    // 8 blocks ahead of the eye, not at the entity.
    if ((input.keyPressed(kKeyG) || input.padPressed(kPadWhiplash)) && pickEntity &&
        pickEntity(eye, forward, kWhiplashReach) >= 0) {
        in.whiplashPressed = true;
        in.whiplashPoint = eye + 8.0f * forward;
    }
    const UltraStepOut out = ultra.update(p, *world, in, dt, gravityAcceleration(dimension) * p.gravityMultiplier());

    if (out.newAction != UltraAction::COUNT && ultraSound)
        ultraSound(out.newAction);
    if (out.rankAfter != out.rankBefore && onUltraRankChange)
        onUltraRankChange(out.rankBefore, out.rankAfter);
    applyLanding(out.landed, out.landSafe, out.fallDistance);
    // walkLanding measures falls from fallStartY, so it follows the feet here; height lost in this
    // mode must not count as a fall once walking resumes.
    p.fallStartY = p.pos.y;
    doUltraInteract(input, dt, out);
}

// ultra.update does not run on a mount, so a default UltraStepOut is filled by hand with at most a
// punch and goes through the same interaction code as on foot.
void PlayerController::doUltraRide(Input& input, float dt)
{
    ultra.park();
    doUltraArsenal(input, dt);
    rideStep(input, dt);
    player.inLiquid = false; // a swim from before mounting must not last the ride
    UltraStepOut out;
    if (input.keyPressed(kKeyF) || input.padPressed(kPadPunch)) {
        out.attackFrame = true;
        out.breakPower = UltraMoveset::kPunchPower;
        out.damage = UltraMoveset::kPunchDamage;
        out.meleeReach = 3.4f;
        if (ultraSound)
            ultraSound(UltraAction::Punch);
    }
    doUltraInteract(input, dt, out);
}

void PlayerController::doUltraArsenal(Input& input, float dt)
{
    Player& p = player;
    for (int i = 0; i < kUltraWeaponSlots; ++i)
        if (input.keyPressed(kKey1 + i))
            arsenal.selectSlot(i, true);
    if (input.keyPressed(kKeyR) || input.padPressed(kPadForm))
        arsenal.toggleForm();
    worldUse = input.altHeld();

    UltraArsenalInput in;
    in.dt = dt;
    in.speed = glm::length(glm::vec2(p.vel.x, p.vel.z));
    // With alt held the trigger fields keep their defaults, and doUltraInteract passes the step to
    // useWithRay instead.
    if (!worldUse) {
        in.primaryHeld = input.mouseDown(0) || input.padDown(kPadPrimary);
        in.primaryPressed = input.mousePressed(0) || input.padPressed(kPadPrimary);
        in.primaryReleased = input.mouseReleased(0) || padReleased(input, kPadPrimary);
        in.altHeld = input.mouseDown(1) || input.padDown(kPadAlternate);
        in.altPressed = input.mousePressed(1) || input.padPressed(kPadAlternate);
        in.altReleased = input.mouseReleased(1) || padReleased(input, kPadAlternate);
    }
    // The update comes before the callback test, so the weapons advance even when nobody listens
    // and their events are dropped.
    const std::vector<UltraFireEvent> events = arsenal.update(in);
    if (!ultraFire)
        return;
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 forward = p.camera.front();
    for (const UltraFireEvent& e : events)
        ultraFire(e, eye, forward);
}

void PlayerController::doUltraInteract(Input& input, float dt, const UltraStepOut& out)
{
    Player& p = player;
    const glm::vec3 e = p.eyePos();
    const glm::vec3 f = p.camera.front();
    target = raycast(*world, e, f, p.reachDistance(), false);
    // Blocks are hit in single blows here, so progress from held mining is discarded on every
    // step.
    breakProgress = 0.0f;
    breakCell = glm::ivec3(1 << 30, 0, 0);
    attackTimer += dt;

    if (out.parryWindow && parryProjectiles) {
        const int32_t shot = parryProjectiles(e, f, kParryRange);
        // A parry needs both a shot in range and a successful deflection. The max keeps a longer
        // invulnerability that is already running: 0.5 s left stays 0.5 s.
        if (shot >= 0 && deflectEntity && deflectEntity(shot, f)) {
            ultra.confirmParry();
            p.invulnTime = std::max(p.invulnTime, 0.18f);
            if (ultraSound)
                ultraSound(UltraAction::Parry);
            if (ultraHit)
                ultraHit(UltraAction::Parry, e + 1.4f * f, 2.2f, 8.0f, kParryRange);
        }
    }
    if (out.whiplashFired && pickEntity) {
        const int32_t entity = pickEntity(e, f, kWhiplashReach);
        if (entity >= 0) {
            // The negative knock pulls toward the player. It is horizontal, so looking straight
            // down gives no pull.
            if (attackEntity) // the pull draws the creature toward the player
                attackEntity(entity, 2.0f * p.attackMultiplier(), -2.4f * unitHorizontal(f), false, false);
            if (ultraHit)
                ultraHit(UltraAction::Whiplash, e + 2.0f * f, 0.0f, 2.0f, kWhiplashReach);
        }
    }
    if (out.attackFrame)
        ultraAttack(out, e, f);
    if (!out.whiplashFired && worldUse)
        useWithRay(input, dt, e, f);
}

void PlayerController::ultraAttack(const UltraStepOut& out, const glm::vec3& e, const glm::vec3& f)
{
    Player& p = player;
    attackTimer = 0.0f;
    glm::vec3 point = e + 1.5f * f;
    // A slam strikes the block under the feet and is centred there. It skips the single entity
    // pick, leaving ultraHit to report the blow.
    if (out.slamImpact) {
        solPunchBlock(cellUnderFeet(), out.breakPower);
        point = p.pos;
    } else {
        // The distance runs to the centre of the cell, not its face, hence the extra 1.2: a reach
        // of 3.4 accepts centres up to 4.6 from the eye.
        if (target.hit && glm::length(glm::vec3(target.cell) + glm::vec3(0.5f) - e) <= out.meleeReach + 1.2f) {
            solPunchBlock(target.cell, out.breakPower);
            point = target.point;
        }
        const int32_t entity = pickEntity ? pickEntity(e, f, out.meleeReach) : -1;
        if (entity >= 0) {
            // f is flattened but not normalised, so a steep view pushes less: looking 60 degrees
            // down halves the knock.
            const glm::vec3 knock = glm::vec3(f.x, 0.0f, f.z) * (p.onGround ? 1.3f : 2.1f);
            hitCreature(entity, out.damage * p.attackMultiplier(), knock, !p.onGround);
        }
    }
    // Reported for a miss too; the point is then still 1.5 blocks ahead of the eye.
    if (ultraHit)
        ultraHit(out.slamImpact ? UltraAction::Slam : ultra.action, point, out.breakPower, out.damage,
                 out.meleeReach);
}

} // namespace tevak2
