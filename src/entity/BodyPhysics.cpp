/*
 * Moves one entity's body through one time step. stepPhysics counts down shared timers, then tries
 * the kinds of movement in a fixed order; the first that applies moves the body and returns, and
 * whatever is left reaches stepWalker. Order matters: a strong current overrides flight, and
 * flight overrides water and walking. Most branches turn wishDir into vel, pass the resulting
 * displacement to the collision code and keep the ground contact, which the next step reads to
 * choose friction, hops and jumps.
 */
#include "entity/EntityManager.h"

#include "entity/FighterState.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

// Kinds moved by rules of their own: missiles, balls, chamber props, primed charges.
bool hasOwnMotion(EntityType t)
{
    switch (t) {
    case EntityType::Arrow:
    case EntityType::Projectile:
    case EntityType::Fireball:
    case EntityType::PhysicsBall:
    case EntityType::SoftbodyBall:
    case EntityType::CrucibleCube:
    case EntityType::CrucibleTurret:
    case EntityType::CruciblePlatform:
    case EntityType::CrucibleProp:
    case EntityType::PrimedTnt:
        return true;
    default:
        return false;
    }
}

// Some kinds fly by definition, while the buffalo and the boiler bot fly only in certain states
// held in variant, so the answer can change from one step to the next.
bool fliesNow(const Entity& e)
{
    if (mobDef(e.type).flying)
        return true;
    if (e.type == EntityType::Buffalo) {
        const BuffaloState st = buffaloState(e.type, e.variant);
        return st == BuffaloState::Flying || st == BuffaloState::Laser;
    }
    // Every state from flying on is airborne: flying, hovering, shooting, breaching.
    return boilerBotState(e.type, e.variant) >= BoilerBotState::Flying;
}

// Tests only the cell that holds the point, so the caller picks the height that matters, such as
// feet, centre or head.
bool liquidCell(const World& w, float x, float y, float z)
{
    return BlockRegistry::get(w.getBlock(floorInt(x), floorInt(y), floorInt(z))).liquid;
}

// Vertical speed a walker leaves with after the automatic step-up.
float stepUpLift(EntityType t)
{
    switch (canonicalEntityType(t)) {
    case EntityType::ToskoCube:
        return 4.14f;
    case EntityType::Spider:
        return 3.6f;
    case EntityType::Slime:
        return 3.96f;
    case EntityType::WeedCar:
        return 0.0f;
    default:
        return 3.69f;
    }
}

MoveResult moveBody(const Physics::MoveContext& ctx, Entity& e, float dt)
{
    return Physics::moveEntity(ctx, e.pos, e.size, e.vel, e.vel * dt);
}

} // namespace

Physics::MoveContext EntityManager::moveContext() const
{
    // The hole list is optional: a null or empty one becomes a null pointer with a count of 0. The
    // context is built afresh for each move, so it follows the list as it stands.
    const bool holes = portalHoles != nullptr && !portalHoles->empty();
    return Physics::MoveContext(world_, holes ? portalHoles->data() : nullptr,
                                holes ? static_cast<int>(portalHoles->size()) : 0);
}

void EntityManager::stepPhysics(Entity& e, Player& player, float dt)
{
    // The boost fades by 0.55 a second, so the largest one a bounce gives, 2.2, lasts four
    // seconds.
    e.springBoost = std::max(e.springBoost - 0.55f * dt, 0.0f);
    // Read before the timer drops, so the step in which the stun runs out still counts as
    // launched.
    const bool launched = e.stunTime > 0.0f;
    e.stunTime = std::max(e.stunTime - dt, 0.0f);
    if (hasOwnMotion(e.type)) {
        stepOwnMotion(e, player, dt);
        return;
    }

    const glm::vec3 current = Physics::zodazedCurrentVelocity(world_, e.pos, e.size);
    if (glm::length(current) > 0.0f) {
        // The exponential blend cannot overshoot, however long the step. With dt 0.05 a current
        // faster than 8 closes about 59 % of the gap, a weaker one about 26 %.
        const float rate = glm::length(current) > 8.0f ? 18.0f : 6.0f;
        e.vel += (current - e.vel) * (1.0f - std::exp(-rate * dt));
        e.onGround = moveBody(moveContext(), e, dt).onGround;
        e.walkPhase += 5.0f * dt;
        return;
    }

    const bool flying = fliesNow(e);
    FluidPush fluid;
    if (!mobDef(e.type).flying && fluidPush)
        fluid = fluidPush(e.pos, e.size);
    if (fluid.drag > 0.0f) {
        // The cap at 1 stops a long step from overshooting the current; dt 0.05 with drag 0.5
        // closes a quarter of the gap.
        e.vel += (fluid.current - e.vel) * std::min(10.0f * dt * fluid.drag, 1.0f);
        // A strong upward current frees the body from the ground, so stepWalker uses air friction
        // for it.
        if (fluid.current.y > 3.0f)
            e.onGround = false;
    }
    // The airborne jet over the share of the body it covers pushes the body along.
    const glm::vec3 push = fluid.jet * fluid.jetCoverage;
    const float g = fallFactor();

    if (flying) {
        // A launched flyer steers weakly so that the knock carries: with dt 0.05 it closes 2.75 %
        // of the gap to its wish, against 12.5 % normally. No gravity is applied in this branch.
        const float k = std::min((launched ? 0.55f : 2.5f) * dt, 1.0f);
        e.vel += (e.wishDir - e.vel) * k;
        e.onGround = moveBody(moveContext(), e, dt).onGround;
        e.walkPhase += horizontalLength(e.vel) * dt * 3.0f;
        return;
    }

    const bool amphibious = e.type == EntityType::Boymoder || e.type == EntityType::Winter;
    const bool centreWet = liquidCell(world_, e.pos.x, e.pos.y + e.size.y * 0.5f, e.pos.z);
    // Amphibious kinds with a dry centre skip this branch and walk like land mobs. Other aquatic
    // kinds stay in it and flop about.
    if (isAquatic(e.type) && !(amphibious && !centreWet)) {
        if (centreWet) {
            const float k = std::min((launched ? 0.72f : 3.0f) * dt, 1.0f);
            e.vel = (push + e.wishDir) * k + e.vel * (1.0f - k);
            e.onGround = moveBody(moveContext(), e, dt).onGround;
        } else {
            // Stranded, the body falls, sheds a fifth of its sideways speed a step and loses 2
            // health a second until its centre is wet again.
            e.vel.x *= 0.8f;
            e.vel.z *= 0.8f;
            e.vel.y = std::max(e.vel.y - 28.0f * g * dt, -50.0f);
            // On the ground about one step in six becomes a hop, with a sideways kick of up to 1.5
            // on each axis. The generator is not advanced while the body is in the air.
            if (e.onGround && rng() % 6 == 0) {
                const float u1 = uniform();
                const float u2 = uniform();
                e.vel.y = 4.5f;
                e.vel.x += (u1 - 0.5f) * 3.0f;
                e.vel.z += (u2 - 0.5f) * 3.0f;
            }
            e.onGround = moveBody(moveContext(), e, dt).onGround;
            e.health -= 2.0f * dt;
        }
        e.walkPhase += 6.0f * dt;
        return;
    }

    if (e.type == EntityType::ToskoCube && e.ridden) {
        stepRiddenToskoPhysics(e, dt);
        return;
    }

    // Bit 0x40 of a Kith47's variant lets it skip swimming and go on to stepWalker even with wet
    // feet.
    const bool swimmerExempt = e.type == EntityType::Kith47 && (e.variant & 0x40) != 0;
    if (mustSwim(e.type) && !swimmerExempt && liquidCell(world_, e.pos.x, e.pos.y + 0.1f, e.pos.z)) {
        const bool headWet = liquidCell(world_, e.pos.x, e.pos.y + e.size.y * 0.55f, e.pos.z);
        if (e.type == EntityType::Secondman)
            e.health = std::min(e.health + 2.0f * dt, mobDef(e.type).maxHealth);
        if (launched) {
            e.vel.y *= std::exp(-0.45f * dt);
            const float k = std::min(0.75f * dt, 1.0f);
            e.vel.x += (e.wishDir.x * 0.6f - e.vel.x) * k;
            e.vel.z += (e.wishDir.z * 0.6f - e.vel.z) * k;
        } else {
            // A moving body of water carries its swimmers along, as it carries the player.
            e.vel.x = e.wishDir.x * 0.6f + push.x + fluid.current.x * fluid.drag;
            e.vel.z = e.wishDir.z * 0.6f + push.z + fluid.current.z * fluid.drag;
            // The body rises while the 0.55 height point is under water and sinks once it is out,
            // so it bobs near the surface. With dt 0.05 the rise settles at the cap of 3 and the
            // sinking at -1.2.
            e.vel.y = std::clamp((e.vel.y + (headWet ? 18.0f : -6.0f) * dt) * 0.8f, -2.0f, 3.0f);
        }
        // The vertical push moves the body without staying in its velocity.
        glm::vec3 moved(e.vel.x, e.vel.y + push.y, e.vel.z);
        const MoveResult r = Physics::moveEntity(moveContext(), e.pos, e.size, moved, moved * dt);
        // Only x and z are copied back, because moved.y also contains the jet's push. A vertical
        // hit is carried over by zeroing vel.y instead.
        e.vel.x = moved.x;
        e.vel.z = moved.z;
        if (r.hitY)
            e.vel.y = 0.0f;
        e.onGround = r.onGround;
        e.walkPhase += 5.0f * dt;
        return;
    }

    stepWalker(e, fluid, launched, g, dt);
}

void EntityManager::stepOwnMotion(Entity& e, Player& player, float dt)
{
    const float g = fallFactor();
    switch (canonicalEntityType(e.type)) {
    case EntityType::Arrow:
    case EntityType::Projectile:
    case EntityType::Fireball:
        stepMissile(e, player, g, dt);
        break;
    case EntityType::PhysicsBall:
        if (e.alive)
            stepPhysicsBall(e, g, dt);
        break;
    case EntityType::CrucibleCube:
    case EntityType::CrucibleTurret:
        stepChamberProp(e, g, dt);
        break;
    case EntityType::PrimedTnt:
        stepPrimedCharge(e, g, dt);
        break;
    case EntityType::SoftbodyBall:
        // A dead soft ball is released by its netId instead of being stepped. Both callbacks are
        // optional.
        if (!e.alive) {
            if (softBalls.release)
                softBalls.release(e.netId);
        } else if (softBalls.step) {
            softBalls.step(e, dt, 26.0f * g);
        }
        break;
    default:
        // Platforms and grills stay put.
        break;
    }
}

void EntityManager::stepWalker(Entity& e, const FluidPush& fluid, bool launched, float g, float dt)
{
    const glm::vec3 push = fluid.jet * fluid.jetCoverage;
    // The vertical wish is dropped, so a walker cannot climb by wishing upwards.
    glm::vec3 w(e.wishDir.x, 0.0f, e.wishDir.z);
    e.vel.y = std::max(e.vel.y - 28.0f * g * dt, -50.0f);

    if (e.type == EntityType::DroppedItem || e.type == EntityType::XpOrb) {
        // The ground's grip takes 30 % a step; in the air only drag slows, so a
        // throw carries instead of dying within a block of the hand.
        const float f = (e.debris || launched || !e.onGround) ? std::exp(-1.15f * dt) : 0.7f;
        e.vel.x *= f;
        e.vel.z *= f;
        if (fluid.jetCoverage > 0.0f) {
            const float k = std::min(4.0f * dt, 1.0f);
            e.vel.x += (push.x - e.vel.x) * k;
            e.vel.z += (push.z - e.vel.z) * k;
            // Keeps an item over a jet from sinking: a push.y of -1 gives a lowest speed of 1, and
            // from -0.5 up it is 1.5.
            e.vel.y = std::max(e.vel.y, std::min(push.y + 2.0f, 1.5f));
        }
    } else if (launched || e.hurtTime > 0.0f) {
        // Knocked or hurt bodies regain their steering gradually. With dt 0.05 the share is 2.4 %
        // in the air, 5.75 % on the ground and about 14 % when merely hurt.
        const float k = launched ? std::min((e.onGround ? 1.15f : 0.48f) * dt, 1.0f) : 1.0f - std::exp(-3.0f * dt);
        e.vel.x += (w.x - e.vel.x) * k;
        e.vel.z += (w.z - e.vel.z) * k;
    } else if (!(fluid.drag > 0.05f && horizontalLength(fluid.current) > 4.0f)) {
        // Normal walking replaces the horizontal velocity outright. The condition above skips this
        // in a strong current, which would otherwise lose the speed stepPhysics has just blended
        // in.
        e.vel.x = push.x + w.x;
        e.vel.z = push.z + w.z;
    }

    // Taken before the move, which overwrites onGround; the landing test below needs both the old
    // contact and the speed of the fall.
    const bool wasAirborne = !e.onGround;
    const float fallSpeed = e.vel.y;
    const MoveResult r = moveBody(moveContext(), e, dt);
    e.onGround = r.onGround;
    const bool blocked = r.hitX || r.hitZ;

    bool fenceBlocked = false;
    if (isFencedLivestock(e.type) && glm::length(e.wishDir) >= 0.01f) {
        const glm::vec3 d = flatUnit(e.wishDir);
        // Looks just past the body's front: a width of 0.9 puts the probe 0.805 from the centre.
        const glm::vec3 ahead = e.pos + d * (std::max(e.size.x, e.size.z) * 0.65f + 0.22f);
        fenceBlocked =
            world_.getBlock(floorInt(ahead.x), floorInt(e.pos.y + 0.05f), floorInt(ahead.z)) == BlockId::Fence;
    }
    if (blocked && fenceBlocked && !launched)
        e.vel.y = std::min(e.vel.y, 0.0f);

    const float wishLen = glm::length(w);
    if (blocked && isBouncyGroundMob(e.type) && !fenceBlocked && wishLen > 0.01f && groundStepUpClear(e, w)) {
        const glm::vec3 d = w / wishLen;
        const float step = std::clamp(wishLen * dt, 0.32f, 0.48f);
        // The 0.05 tolerance absorbs feet resting slightly low: both 64.0 and 63.98 give 65.03,
        // just above the next block.
        const float height = std::max(e.pos.y, std::floor(e.pos.y + 0.05f) + 1.03f);
        const glm::vec3 forward(e.pos.x + d.x * step, height, e.pos.z + d.z * step);
        const glm::vec3 raised(e.pos.x, height, e.pos.z);
        bool moved = false;
        // Up and forward is tried first, then straight up; if neither fits, the body stays where
        // it is. The forward case also restores the walking speed.
        if (!Physics::boxCollides(moveContext(), AABB::fromFeet(forward, e.size))) {
            e.pos = forward;
            e.vel.x = w.x;
            e.vel.z = w.z;
            moved = true;
        } else if (!Physics::boxCollides(moveContext(), AABB::fromFeet(raised, e.size))) {
            e.pos = raised;
            moved = true;
        }
        if (moved) {
            e.vel.y = std::max(e.vel.y, stepUpLift(e.type));
            // Leaving the ground here also keeps the jump at the end of this method from replacing
            // the step-up lift.
            e.onGround = false;
        }
    }

    if (e.type == EntityType::ToskoCube && wasAirborne && e.onGround && fallSpeed < -9.0f) {
        const float over = -9.0f - fallSpeed;
        // A harder landing bounces higher: a fall at 20 is 11 over the threshold and gives 5.8 +
        // 6.05 = 11.85. The result stays between 7.8 and 16.
        e.vel.y = std::clamp(5.8f + over * 0.55f, 7.8f, 16.0f);
        e.onGround = false;
        e.jumpTimer = 0.22f;
        const float boost = std::clamp(over * 0.075f, 0.2f, 2.2f);
        e.springBoost = std::max(e.springBoost, boost);
        if (wishLen > 0.05f) {
            const glm::vec3 grow = (w / wishLen) * (mobDef(e.type).moveSpeed * boost * 0.9f);
            // The wish grows only after this step's move, so the extra push can act from the next
            // step on.
            e.wishDir.x += grow.x;
            e.wishDir.z += grow.z;
        }
        if (onMobSound)
            onMobSound(MobSound::Bounce, e.type, e.pos);
    }

    // Set after the move, so the jump lifts the body in the next step, once gravity has taken its
    // share.
    if (blocked && e.onGround && !fenceBlocked && canStepJump(e.type) && wishLen > 0.0f)
        e.vel.y = jumpSpeedOf(e.type);

    e.walkPhase += horizontalLength(e.vel) * dt * 3.0f;
}

} // namespace tevak2
