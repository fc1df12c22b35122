/*
 * Drives one frame of Terra movement from the controller: it gathers input and surface
 * multipliers, runs TerraMoveset::update(), then applies gel bounces and fall damage. Riding and
 * gel walking take the frame over before that and park the moveset. A bounce replaces the landing,
 * so the order of the checks after the step decides whether a fall hurts.
 */
#include "collision/Physics.h"
#include "player/PlayerController.h"

#include "collision/LiquidGun.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "player/Survival.h"
#include "settings/Settings.h"
#include "world/DimId.h"

#include <glm/geometric.hpp>

namespace tevak2 {

namespace {

struct Surface {
    float friction = 1.0f;
    float accel = 1.0f;
    float speed = 1.0f;
};

Surface surfaceFor(GelKind feet, bool lubricated)
{
    if (feet == GelKind::Propulsion)
        return {0.12f, 2.6f, 3.0f};
    // The order sets the priority: propulsion gel beats a lubricated body, and a lubricated body
    // beats adhesion gel.
    if (feet == GelKind::Lubricant || lubricated)
        return {0.02f, 0.08f, 3.2f};
    if (feet == GelKind::Adhesion)
        return {2.4f, 1.0f, 0.8f};
    return {};
}

} // namespace

void PlayerController::doTerraMovement(Input& input, float dt)
{
    Player& p = player;
    if (!terraEntered) {
        terra.reset();
        // reset() leaves the body grounded, so a portal entry marks it airborne; otherwise the
        // first step could apply friction to the speed it brings along.
        if (portalMomentum) {
            terra.coyoteTimer = 0.0f;
            terra.onGround = false;
            terra.surfing = false;
        }
        terraEntered = true;
    }
    p.flying = false;
    p.blocking = false;
    if (p.riding) {
        terra.park();
        doMovement(input, dt);
        return;
    }
    if (doGelWalk(input, dt)) {
        terra.park();
        return;
    }

    TerraInput in;
    const Physics::MoveContext moves = moveContext();
    in.moves = &moves;
    in.move = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
    in.cameraYawDeg = p.camera.yaw;
    in.jumpHeld = bindDown(input, Bind::Jump);
    in.jumpPressed = bindPressed(input, Bind::Jump);
    in.duckHeld = bindDown(input, Bind::Sneak);
    in.sprintHeld = p.sprintAllowed && bindDown(input, Bind::Sprint);
    // In the air the multipliers stay at 1, so gel acts on the run only through the ground the
    // last step ended on.
    if (p.onGround) {
        const Surface s = surfaceFor(gelContactAt(*world, p.pos, p.size.x * 0.5f, p.size.y).floor, p.lubricated);
        in.surfaceFriction = s.friction;
        in.surfaceAccel = s.accel;
        in.surfaceSpeed = s.speed;
    }
    const TerraStepOut out = terra.update(p, *world, in, dt, gravityAcceleration(dimension) * p.gravityMultiplier());

    // Read again because the step has moved the body.
    const GelContact gel = gelContactAt(*world, p.pos, p.size.x * 0.5f, p.size.y);
    const glm::vec3 wallNormal(gel.wallDir);
    bool bounced = false;
    // The launch uses the velocity from before the collisions, since landing has already taken the
    // downward speed out of p.vel. Ducking suppresses the floor bounce but not the wall one.
    if (p.onGround && gel.floor == GelKind::Repulsion && !terra.ducked) {
        repulsionFloorLaunch(out.velocity);
        bounced = true;
    }
    // A coated wall throws too, after the floor: its bounce is where the body goes.
    if (gel.wall == GelKind::Repulsion && glm::dot(out.velocity, wallNormal) > 0.5f) {
        p.vel = repulsionWallBounce(out.velocity, wallNormal);
        if (onImpact)
            onImpact(glm::length(p.vel));
        p.onGround = false;
        p.fallDamageNegated = true;
        bounced = true;
    }
    // Returning here skips onLanded(), and the cleared ground state stops the next step from
    // allowing a coyote jump.
    if (bounced) {
        terra.coyoteTimer = 0.0f;
        terra.onGround = false;
        terra.surfing = false;
        if (out.jumped)
            p.fallStartY = p.pos.y;
        return;
    }
    if (out.landed && !out.surfing) {
        const float floor = dimension == DimId::RevavAri && armorItem(3) != ITEM_NONE ? 2.0f : 0.0f;
        Survival::onLanded(p, out.fallDistance, floor);
    } else if (out.jumped) {
        p.fallStartY = p.pos.y;
    }
}

} // namespace tevak2
