/*
 * Moves the player for one step by free flight, riding or walking, as doMovement picks. A walking
 * step fills one WalkFrame and passes it through stages in a fixed order: surroundings, speed and
 * slide, then either a current or flight that ends the step, or horizontal, edges, vertical, move
 * and landing. Later stages read what earlier ones stored, so the order matters. State that
 * outlasts a step, such as slide, rolling, portalMomentum and gelContact, lives in the controller.
 * Velocity is settled before Physics::moveEntity resolves collisions, and falls are judged last.
 */
#include "player/PlayerController.h"

#include "block/BlockRegistry.h"
#include "collision/LiquidGun.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "collision/Physics.h"
#include "settings/Settings.h"
#include "world/DimId.h"
#include "world/dynamics/Fluid.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kCrawlKey = 67; // C, read directly rather than through a bind

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

// A vertical view has no heading and gives zero, so callers can multiply the result without a
// check.
glm::vec3 flattenNormalised(const glm::vec3& v)
{
    const glm::vec3 h(v.x, 0.0f, v.z);
    const float len = glm::length(h);
    return len < 0.0001f ? glm::vec3(0.0f) : h / len;
}

glm::vec2 approach(glm::vec2 v, glm::vec2 target, float k) { return v + (target - v) * k; }

BlockId blockUnderFeet(const World& world, const glm::vec3& pos)
{
    // Looks 0.2 below the feet, so the block is found even when the feet rest exactly on its top
    // face or float slightly above it.
    return world.getBlock(floorToInt(pos.x), floorToInt(pos.y - 0.2f), floorToInt(pos.z));
}

// Whether solid ground lies under a half-width square at the feet.
bool supported(const World& world, float x, float y, float z, float halfWidth)
{
    // One solid column is enough, so a body may overhang an edge until its last column leaves it.
    // At x = 10.2 with half-width 0.3 the columns 9 and 10 are tested.
    const int cy = floorToInt(y - 0.05f);
    for (int cx = floorToInt(x - halfWidth); cx <= floorToInt(x + halfWidth); ++cx) {
        for (int cz = floorToInt(z - halfWidth); cz <= floorToInt(z + halfWidth); ++cz) {
            if (world.isSolid(cx, cy, cz))
                return true;
        }
    }
    return false;
}

// The speed a rider asks of its mount: a long product of the player's factors,
// taken in double so that it rounds once.
double mountSpeed(const Player& p)
{
    double s = p.sprinting ? 5.94 : 4.4;
    s *= static_cast<double>(p.speedScale) * static_cast<double>(p.heldSpeedScale);
    // The two timed boosts do not stack; the big one wins while both run.
    s *= p.bigSpeedBoostTime > 0.0f ? 1.75 : p.speedBoostTime > 0.0f ? 1.35 : 1.0;
    for (const ActiveEffect& e : p.effects) {
        // The first Speed effect in the list is the only one counted: amplifier 0 gives 1.2,
        // amplifier 1 gives 1.4, a negative one leaves the speed alone.
        if (e.type == EffectType::Speed) {
            s *= e.amplifier < 0 ? 1.0 : 1.0 + 0.2 * (e.amplifier + 1);
            break;
        }
    }
    // Level 0 still counts as 1, so any running rage gives at least a factor of 1.85.
    if (p.rageTime > 0.0f)
        s *= 1.0 + 0.85 * std::max<int>(p.rageLevel, 1);
    if (p.sprinting)
        s *= 1.0 + 0.035 * std::clamp(p.speedStat.level, 0, kStatMaxLevel);
    s *= static_cast<double>(p.attributes.get(AttributeId::MovementSpeed)) *
         static_cast<double>(p.attributes.get(AttributeId::Scale)) * static_cast<double>(p.worldScale);
    return gmHalfSize(p.mode) ? 0.5 * s : s;
}

} // namespace

// The values one walking step derives from the player, the world and the input.
struct PlayerController::WalkFrame {
    glm::vec2 move{0.0f};  // (strafe, forward)
    glm::vec2 wish{0.0f};  // horizontal world direction, at most length 1
    bool jumpHeld = false;
    bool jumpPressed = false;
    bool sneakHeld = false;
    bool sneakPressed = false;
    bool tornado = false;
    // Any non-zero value makes walkCurrent take over the step.
    glm::vec3 current{0.0f};
    // Liquid drift, added to the walking velocity; zero outside liquid. The jet in flow is kept
    // apart because it also acts on a dry body.
    glm::vec3 push{0.0f};
    glm::vec3 flow{0.0f};
    float flowWeight = 0.0f;
    bool onAsphalt = false;
    bool icy = false;
    GelKind feetGel = GelKind::None;
    GelKind bodyGel = GelKind::None;
    // Points from the body into the wall, so a positive dot product with the velocity means moving
    // toward the gel.
    glm::vec3 bodyGelNormal{0.0f};
    Wheels::Tuning tuning = Wheels::kNone;
    bool wheels = false;
    float speed = 0.0f;      // S
    // Worked out whether or not the player sprints; slides measure their speed against it.
    float sprintSpeed = 0.0f; // T
    bool canSlide = false;
    bool wasGround = false;
    // On the ground after the move, not only at touchdown; a touchdown is landed without
    // wasGround.
    bool landed = false;
    bool wallHit = false;
};

void PlayerController::doMovement(Input& input, double dtD)
{
    const float dt = static_cast<float>(dtD);
    // Cleared here on every step and set again only by rideStep, so nothing lingers after
    // dismounting.
    player.rideVelocity = glm::vec3(0.0f);
    player.rideJump = false;
    if (player.mode == GameMode::Spectator || noclip)
        freeFlight(input, dt);
    else if (player.riding)
        rideStep(input, dt);
    else
        walkStep(input, dt);
}

void PlayerController::freeFlight(const Input& input, float dt)
{
    Player& p = player;
    p.riding = false;
    p.flying = true;
    p.onGround = false;
    const glm::vec2 m = movementInput(input);
    // Uses the full view direction, so looking up climbs. Position is advanced directly below,
    // without any collision test.
    glm::vec3 wish = p.camera.front() * m.y + p.camera.right() * m.x;
    if (bindDown(input, Bind::Jump))
        wish.y += 1.0f;
    if (bindDown(input, Bind::Sneak))
        wish.y -= 1.0f;
    // Only lengths above 1 are scaled down: diagonal keys are no faster than one key, and a
    // half-tilted stick stays at half speed.
    const float len = glm::length(wish);
    if (len > 1.0f)
        wish /= len;
    p.vel = wish * (bindDown(input, Bind::Sprint) ? 30.0f : 12.0f);
    p.pos += p.vel * dt;
}

// Leaves p.pos alone and stores the wanted motion in rideVelocity and rideJump. The wish, at most
// length 1, is returned for callers that need the bare direction.
glm::vec3 PlayerController::rideStep(const Input& input, float dt)
{
    Player& p = player;
    // Keeps running on a mount, so a jump tapped before mounting is not taken as the first half of
    // a double tap afterwards.
    jumpTapTimer += dt;
    const glm::vec3 u = glm::normalize(p.camera.worldUp);
    auto onPlane = [&u](const glm::vec3& v) {
        const glm::vec3 q = v - u * glm::dot(v, u);
        const float len = glm::length(q);
        // A view along the up axis leaves almost nothing on the plane; that remainder is returned
        // as it is instead of being blown up to unit length.
        return len < 0.001f ? q : q / len;
    };
    const glm::vec2 m = p.stunTime > 0.0f ? glm::vec2(0.0f) : movementInput(input);
    glm::vec3 wish = onPlane(p.camera.front()) * m.y + onPlane(p.camera.right()) * m.x;
    const float len = glm::length(wish);
    if (len > 1.0f)
        wish /= len;
    p.flying = false;
    p.onGround = true;
    // Has to be set before mountSpeed runs, which picks 5.94 or 4.4 by it.
    p.sprinting = p.sprintAllowed && m.y > 0.1f && bindDown(input, Bind::Sprint);
    p.sneaking = bindDown(input, Bind::Sneak);
    p.rideVelocity = wish * static_cast<float>(mountSpeed(p));
    p.rideJump = bindDown(input, Bind::Jump);
    p.moveInput = m;
    p.jumpInput = p.rideJump;
    p.vel = glm::vec3(p.rideVelocity.x, p.rideJump ? 1.0f : 0.0f, p.rideVelocity.z);
    return wish;
}

void PlayerController::walkStep(Input& input, float dt)
{
    Player& p = player;
    // When gel walking handles the step it has done all the movement, so nothing below may run.
    if (doGelWalk(input, dt))
        return;
    WalkFrame f;
    f.jumpHeld = bindDown(input, Bind::Jump);
    f.jumpPressed = bindPressed(input, Bind::Jump);
    f.sneakHeld = bindDown(input, Bind::Sneak);
    f.sneakPressed = bindPressed(input, Bind::Sneak);
    f.tornado = p.tornadoWindTime > 0.0f;

    jumpTapTimer += dt;
    const bool flightMode = p.mode == GameMode::Creative || p.mode == GameMode::Spectator;
    // Two presses less than 0.3 s apart toggle flight. The timer restarts on every press, so a
    // third quick tap toggles it back.
    if (f.jumpPressed) {
        if (flightMode && jumpTapTimer < 0.3f)
            p.flying = !p.flying;
        jumpTapTimer = 0.0f;
    }
    if (!flightMode)
        p.flying = false;

    f.move = movementInput(input);
    // While stunned f.wish stays zero, which the later stages read as no direction held.
    if (p.stunTime <= 0.0f) {
        const glm::vec3 w = flattenNormalised(p.camera.front()) * f.move.y +
                            flattenNormalised(p.camera.right()) * f.move.x;
        f.wish = flat(w);
        const float len = glm::length(f.wish);
        if (len > 1.0f)
            f.wish /= len;
    }

    // The surroundings settle posture, footing and wheels, which walkSpeed multiplies in;
    // walkSlide then compares against the speeds found there.
    walkSurroundings(input, f, dt);
    walkSpeed(f);
    walkSlide(input, f, dt);
    // Portal momentum ends in liquid, or on the ground once the body is back near walking pace:
    // with a speed of 4.3 that is 4.386 or less.
    if (portalMomentum && (p.inLiquid || (!p.flying && p.onGround &&
                                          glm::length(flat(p.vel)) <= 1.02f * f.speed)))
        portalMomentum = false;
    // Both move the body themselves when they return true; going on would move it twice in one
    // step.
    if (walkCurrent(f, dt) || walkFlight(f, dt))
        return;
    walkHorizontal(f, dt);
    walkEdges(f, dt);
    walkVertical(f, dt);
    // Done after the vertical stage, so the bounce sees the whole velocity, and before the move,
    // so the wall has not yet stopped it.
    if (f.bodyGel == GelKind::Repulsion && glm::dot(p.vel, f.bodyGelNormal) > 0.5f) {
        p.vel = repulsionWallBounce(p.vel, f.bodyGelNormal);
        if (onImpact)
            onImpact(glm::length(p.vel));
        p.fallDamageNegated = true;
        launchPortalMomentum(p.vel);
    }
    walkMove(f, dt);
    walkLanding(f);
}

// Liquids, currents and pushes, posture, the footing and the wheels.
void PlayerController::walkSurroundings(const Input& input, WalkFrame& f, float dt)
{
    Player& p = player;
    const World& w = *world;
    f.current = Physics::zodazedCurrentVelocity(w, p.pos, p.size);
    const bool currentActs = glm::length(f.current) > 0.0f;
    p.inLiquid = currentActs || Physics::boxInLiquid(w, p.pos, p.size) || p.hasEffect(EffectType::DungeonWater);
    // Skipped in a fall current or in flight; push, flow and flowWeight then keep their zero
    // defaults.
    if (fluid && !currentActs && !p.flying) {
        const FluidPush fp = fluid->pushAt(p.pos, p.size, now);
        f.push = p.inLiquid ? fp.current * fp.drag : glm::vec3(0.0f);
        f.flow = fp.jet;
        f.flowWeight = fp.jetCoverage;
    }
    if (p.onGround)
        p.airJumps = 0;
    p.sprinting = p.sprintAllowed && f.move.y > 0.1f && bindDown(input, Bind::Sprint);
    // The grace of 0.12 s lets sneaking survive a brief loss of footing.
    coyoteTimer = p.onGround ? 0.12f : std::max(coyoteTimer - dt, 0.0f);
    p.sneaking = f.sneakHeld && (p.onGround || coyoteTimer > 0.0f) && !p.flying;

    const bool crawlWanted = input.keyDown(kCrawlKey) && !p.flying && !p.inLiquid && !p.sliding;
    if (crawlWanted) {
        // Crawling starts only on the ground. The flag is set before refreshBodyShape so that the
        // new shape can follow it.
        if (!p.crawling && p.onGround) {
            p.crawling = true;
            p.refreshBodyShape();
        }
    } else if (p.crawling) {
        // Tries to stand up: the flag comes back if the upright box would collide, so the player
        // stays low under a low ceiling after letting go of the key.
        p.crawling = false;
        if (Physics::boxCollides(w, AABB::fromFeet(p.pos, p.modeBodySize())))
            p.crawling = true;
        else
            p.refreshBodyShape();
    }
    if (p.crawling) {
        // Crawling implies sneaking, so both factors apply in walkSpeed: 4.3 * 0.35 * 0.6 = 0.903.
        // It also gives crawlers the ledge guard in walkEdges.
        p.sneaking = true;
        p.sprinting = false;
    }

    const BlockId under = blockUnderFeet(w, p.pos);
    // The velocity limit keeps the road in effect through small hops and falls, but not just after
    // a jump has left it.
    f.onAsphalt = under == BlockId::Asphalt && (p.vel.y <= 0.35f || p.onGround);
    // The held shovel overrides everything below, the DungeonIce effect included, though a running
    // timer still counts down.
    if (heldItem() == items::IceShovel) {
        iceTimer = std::max(iceTimer - dt, 0.0f);
        f.icy = false;
    } else if (p.hasEffect(EffectType::DungeonIce) ||
               ((p.onGround || p.vel.y <= 0.35f) && (under == BlockId::Ice || under == BlockId::PurpleIce))) {
        // Slipping lasts 0.18 s beyond the last icy step, so a gap between ice blocks does not
        // stop the glide.
        iceTimer = 0.18f;
        f.icy = true;
    } else {
        iceTimer = std::max(iceTimer - dt, 0.0f);
        f.icy = iceTimer > 0.0f;
    }

    const GelContact gc = gelContactAt(w, p.pos, p.size.x * 0.5f, p.size.y);
    f.feetGel = gc.floor;
    f.bodyGel = gc.wall;
    f.bodyGelNormal = glm::vec3(gc.wallDir);
    // The first match wins. An airborne body that is not lubricated matches none of the grounded
    // cases and keeps its value, which lets gel speed carry through a jump.
    if (p.inLiquid || p.flying || gc.floor == GelKind::Adhesion || gc.wall == GelKind::Adhesion)
        gelContact = 0;
    else if (p.onGround && (gc.floor == GelKind::Propulsion || gc.floor == GelKind::Lubricant))
        gelContact = 1;
    else if (p.onGround && gc.floor == GelKind::Repulsion && !p.sneaking) {
        // Kept as it was: the pad launches the body with the speed it arrived at,
        // so a run off a slick runway is not cut to walking pace first.
    } else if (p.onGround || p.lubricated)
        gelContact = p.lubricated ? 1 : 0;

    const bool canRoll = !p.sneaking && !p.inLiquid && !p.flying;
    // A skateboard in the off hand takes precedence over worn rollerblades. Without either, the
    // tuning stays Wheels::kNone.
    if (canRoll && offhandItem() == items::Skateboard)
        f.tuning = Wheels::kSkateboard;
    else if (canRoll && armorItem(3) == items::Rollerblades)
        f.tuning = Wheels::kRollerblades;
    f.wheels = canRoll && (offhandItem() == items::Skateboard || armorItem(3) == items::Rollerblades);
    // Rolling survives only on asphalt or in the air, and only above a crawl of 0.25.
    if ((p.onGround && !f.onAsphalt) || p.inLiquid || p.flying || glm::length(flat(p.vel)) < 0.25f)
        rolling = false;
}

void PlayerController::walkSpeed(WalkFrame& f)
{
    Player& p = player;
    float s = p.sprinting ? 5.805f : 4.3f;
    if (p.sneaking)
        s *= 0.35f;
    if (p.crawling)
        s *= 0.6f;
    if (p.flying) {
        s *= 2.4f;
    } else if (!p.sneaking) {
        // On asphalt wheels take the better of the two factors and 1.25 on top: a wheel factor
        // below 4.5 gives 5.625. Off it they are at least as fast as feet. Sneaking and flying
        // skip both.
        const float road = f.onAsphalt ? 4.5f : 1.0f;
        if (!f.wheels) {
            s *= road;
        } else {
            const float wf = std::max(road, f.tuning.speedFactor);
            s *= f.onAsphalt ? wf * 1.25f : wf;
        }
    }
    s *= p.movementSpeedMultiplier(p.sprinting) * p.movementScale();
    if (p.hasEffect(EffectType::DungeonDusk) || p.hasEffect(EffectType::DungeonDawn))
        s *= 0.5f;
    if (p.inLiquid && armorItem(0) == items::HelmetOfTheWaterHeart)
        s *= 1.5f;
    f.speed = s;
    f.sprintSpeed = p.movementSpeedMultiplier(true) * 5.805f * p.movementScale();
}

void PlayerController::walkSlide(const Input& input, WalkFrame& f, float dt)
{
    Player& p = player;
    f.canSlide = !p.flying && !p.inLiquid && !f.wheels && !p.crawling && !f.tornado;
    // Reads the drop since the last step, so it must come before lastFeetY is updated. Downhill
    // passes a negative height; walkMove passes the positive one for steps up.
    if (slide.active && lastFeetY - p.pos.y > 0.01f)
        Slide::slope(slide, p.pos.y - lastFeetY, f.sprintSpeed);
    lastFeetY = p.pos.y;
    // p.onGround still holds the result of the previous move, so a landing is noticed one step
    // after it happened.
    const bool justLanded = p.onGround && !wasOnGround;
    wasOnGround = p.onGround;
    slide.cooldown = std::max(slide.cooldown - dt, 0.0f);
    const float horizontal = glm::length(flat(p.vel));
    if (slide.active) {
        // A body moving at less than half the slide's own speed has been stopped by something,
        // such as a wall: a slide at 8 ends below 4. The cooldown then delays a new one by 0.3 s.
        if (!f.canSlide || horizontal < 0.5f * glm::length(slide.velocity)) {
            slide.active = false;
            slide.cooldown = 0.3f;
        } else {
            Slide::step(slide, f.sneakHeld, p.onGround, f.wish.x, f.wish.y, p.movementScale() * 4.3f, dt);
        }
    } else if ((f.sneakPressed || (f.sneakHeld && justLanded)) && slide.cooldown <= 0.0f && p.onGround &&
               f.canSlide && horizontal >= 0.85f * f.sprintSpeed) {
        // Needs 85% of sprint speed, about 4.93 at 5.805. Sneak must be freshly pressed, or held
        // through a landing.
        Slide::start(slide, p.vel.x, p.vel.z, f.sprintSpeed);
    }
    p.sliding = slide.active;
}

Physics::MoveContext PlayerController::moveContext() const
{
    Physics::MoveContext ctx(*world);
    if (portalHoles != nullptr)
        ctx.setPortalHoles(world, portalHoles->data(), static_cast<int>(portalHoles->size()));
    ctx.setPortalMotion(world, portalMotion);
    return ctx;
}

// A Zodazed fall current carries the body on its own.
bool PlayerController::walkCurrent(WalkFrame& f, float dt)
{
    Player& p = player;
    const float c = glm::length(f.current);
    if (!(c > 0.0f))
        return false;
    // The exponential makes the pull independent of the frame rate. At dt = 0.05 a current above 8
    // closes about 59% of the gap, a slower one about 26%.
    const float k = 1.0f - std::exp(-dt * (c > 8.0f ? 18.0f : 6.0f));
    p.vel += (f.current - p.vel) * k;
    p.onGround = Physics::moveEntity(moveContext(), p.pos, p.size, p.vel, p.vel * dt).onGround;
    p.fallDamageNegated = true;
    // Follows the body down, so a ride in the current builds up no fall distance.
    p.fallStartY = p.pos.y;
    launchPortalMomentum(p.vel);
    return true;
}

bool PlayerController::walkFlight(WalkFrame& f, float dt)
{
    Player& p = player;
    if (!p.flying)
        return false;
    // Jump and sneak held together cancel out.
    const float w = (f.jumpHeld ? f.speed : 0.0f) - (f.sneakHeld ? f.speed : 0.0f);
    const glm::vec3 target(f.wish.x * f.speed, w, f.wish.y * f.speed);
    if (sword.rushing()) {
        const glm::vec2 v = governStreamingSpeed(sword.direction * SwordCharge::kRushSpeed);
        p.vel = glm::vec3(v.x, w, v.y);
    } else if (portalMomentum) {
        // The input only adds thrust here and nothing brakes, so momentum from the portal is kept.
        // The cap of 0.18 limits a long frame.
        p.vel += target * std::min(1.8f * dt, 0.18f);
        if (glm::length(p.vel) < 0.25f)
            portalMomentum = false;
    } else if (p.driftTime > 0.0f) {
        p.vel += target * std::min(1.8f * dt, 0.18f);
        // Keeps 22% of the velocity after one second, whatever the frame rate.
        p.vel *= std::pow(0.22f, dt);
    } else if (!f.tornado) {
        // While hurt the velocity eases toward the input; setting it outright would erase the
        // knockback at once.
        if (p.hurtTime > 0.0f)
            p.vel += (target - p.vel) * (1.0f - std::exp(-3.0f * dt));
        else
            p.vel = target;
    } else {
        p.vel += (target - p.vel) * std::min(2.2f * dt, 1.0f);
    }
    const MoveResult r = Physics::moveEntity(moveContext(), p.pos, p.size, p.vel, p.vel * dt);
    p.onGround = r.onGround;
    if (sword.rushing())
        rushHitWall = r.hitX || r.hitZ;
    if (p.onGround)
        p.taillessJumpActive = false;
    p.fallStartY = p.pos.y;
    return true;
}

void PlayerController::walkHorizontal(WalkFrame& f, float dt)
{
    Player& p = player;
    if (f.flowWeight > 0.0f) {
        p.vel += (f.flow - p.vel) * std::min(10.0f * f.flowWeight * dt, 1.0f);
        // A strong upward jet must free the body from the ground, or the grounded cases below and
        // in walkVertical would still apply.
        if (f.flow.y > 3.0f)
            p.onGround = false;
        if (glm::length(flat(f.flow)) > 6.0f)
            launchPortalMomentum(p.vel);
    }
    const float s = f.speed;
    const glm::vec2 goal = f.wish * s;
    glm::vec2 v = flat(p.vel);
    // The order of this chain is the priority: a rush beats knockback, which beats portal
    // momentum, gel, rolling, wheels, slide and ice. Only the first match sets v.
    if (sword.rushing() && !f.tornado) {
        v = governStreamingSpeed(sword.direction * SwordCharge::kRushSpeed);
    } else if (p.hurtTime > 0.0f) {
        v = approach(v, goal + flat(f.push), 1.0f - std::exp(-3.0f * dt));
    } else if (portalMomentum) {
        // Walking control returns once it can match the current speed; until then the player only
        // steers, so the launch is not cut short.
        if (s >= glm::length(v))
            v = approach(v, goal, std::min(12.0f * dt, 1.0f));
        else
            v = Wheels::steerAirMomentum(v, f.wish, dt);
        // Ground friction halves the speed in about 0.27 s.
        if (p.onGround)
            v *= std::exp(-2.6f * dt);
    } else if (gelContact && !f.tornado) {
        if (!p.onGround || f.feetGel != GelKind::Propulsion) {
            const float a = !p.onGround ? 0.6f : (f.feetGel == GelKind::Lubricant ? 3.4f : 2.2f);
            const float d = p.onGround ? 0.1f : 0.02f;
            v = (v + goal * a * dt) * std::exp(-dt * d);
            const float len = glm::length(v);
            if (len > 72.0f)
                v *= 72.0f / len;
        } else {
            glm::vec2 boosted = v + f.wish * 7.0f * s * dt;
            const float len = glm::length(boosted);
            const float old = glm::length(v);
            // Propulsion accelerates up to three times walking speed but does not slow a faster
            // arrival: at s = 4.3 the limit is 12.9, and a body coming in at 15 is held to 15
            // before the drag.
            if (len > 3.0f * s && len > old)
                boosted *= std::max(3.0f * s, old) / len;
            v = boosted * std::exp(-0.3f * dt);
        }
        v = governStreamingSpeed(v);
    } else if (rolling && !p.onGround && !p.inLiquid) {
        v = Wheels::steerAirMomentum(v, f.wish, dt);
    } else if (f.wheels && !f.tornado) {
        Wheels::Tuning t = f.tuning;
        // Changes a copy, so f.tuning keeps its values for the jump factor in walkVertical.
        if (f.icy) {
            t.grip = std::min(t.grip, 2.0f);
            t.coast = std::min(t.coast, 0.45f);
        }
        v = Wheels::step(t, v, f.wish, s, dt);
    } else if (slide.active && !f.tornado) {
        v = slide.velocity;
    } else if (f.icy && !p.sneaking && !(p.inLiquid && !f.tornado)) {
        // Without input the rate is only 0.45, which makes the long glide; steering raises it to
        // 2.
        const float r = f.tornado ? (p.onGround ? 1.35f : 0.62f) : (glm::length(f.wish) > 0.0001f ? 2.0f : 0.45f);
        v = approach(v, goal, std::min(r * dt, 1.0f));
    } else if (!f.tornado) {
        // Ordinary walking has no inertia: the velocity is replaced on every step.
        v = goal + flat(f.push);
    } else {
        // In a tornado the input only nudges the velocity, so the wind's share survives, more so
        // in the air.
        v = approach(v, goal, std::min((p.onGround ? 1.35f : 0.62f) * dt, 1.0f));
    }
    p.vel.x = v.x;
    p.vel.z = v.y;
}

// The road keeps a player on it, and sneaking keeps one on any ledge.
void PlayerController::walkEdges(WalkFrame& f, float dt)
{
    Player& p = player;
    const World& w = *world;
    // Each axis is tested by itself, so a player pressed against the edge still moves along it.
    // Holding jump lets one leave the road.
    if (f.onAsphalt && p.onGround && !f.jumpHeld && !f.tornado) {
        if (!asphaltSupports(w, p.pos.x + p.vel.x * dt, p.pos.y, p.pos.z))
            p.vel.x = 0.0f;
        if (!asphaltSupports(w, p.pos.x, p.pos.y, p.pos.z + p.vel.z * dt))
            p.vel.z = 0.0f;
    }
    if (p.sneaking && !p.sliding && p.onGround && !p.flying && !f.tornado) {
        const float hw = p.size.x * 0.5f;
        // Unlike the road test, which looks under the centre, this one uses the full width and
        // allows leaning out over a ledge.
        if (!supported(w, p.pos.x + p.vel.x * dt, p.pos.y, p.pos.z, hw))
            p.vel.x = 0.0f;
        if (!supported(w, p.pos.x, p.pos.y, p.pos.z + p.vel.z * dt, hw))
            p.vel.z = 0.0f;
    }
}

void PlayerController::walkVertical(WalkFrame& f, float dt)
{
    Player& p = player;
    const float jumpScale = p.jumpVelocityScale();
    // Outside a tornado a jump sets the upward speed; inside one it must not slow a body the wind
    // already lifts faster.
    auto rise = [&](float speed) { p.vel.y = f.tornado ? std::max(p.vel.y, speed) : speed; };
    if (p.inLiquid) {
        // Liquid has its own gravity and ends the stage early, so items and ground jumps below do
        // not act. The push comes after the clamp and may exceed 4.
        p.vel.y = std::clamp(p.vel.y - 12.0f * dt, -4.0f, 4.0f);
        if (f.jumpHeld)
            rise(4.0f * jumpScale);
        p.vel.y += f.push.y;
        return;
    }
    if (p.hasEffect(EffectType::Levitation)) {
        p.vel.y += 19.0f * dt;
        p.vel.y = f.tornado ? std::max(p.vel.y, -1.0f) : std::clamp(p.vel.y, -1.0f, 4.8f);
        if (f.jumpHeld)
            rise(5.5f * jumpScale);
        return;
    }
    p.vel.y -= gravityAcceleration(dimension) * p.gravityMultiplier() * dt;
    const ItemId off = offhandItem();
    const bool falling = !p.onGround && p.vel.y < 0.0f;
    // A held jump stops the descent; the fresh press is left out because the charm's air jump
    // further down uses it.
    if (off == items::CharmOfTheShinyHeart && !p.onGround && f.jumpHeld && !f.jumpPressed) {
        p.vel.y = std::max(p.vel.y, 0.0f);
        p.noFallDamage = true;
    }
    if (armorItem(3) == items::FloatingFoxBoots && falling && f.jumpHeld) {
        p.vel.y = std::clamp(p.vel.y + 24.0f * dt, -2.2f, 2.2f);
        p.noFallDamage = true;
    }
    if ((off == items::CloudGlider || off == items::GildedPlume) && falling && f.jumpHeld) {
        const bool glider = off == items::CloudGlider;
        // These items limit the sinking speed, to 1.35 with the glider and 2.8 with the plume, and
        // leave slower descents to the lift.
        p.vel.y = std::max(p.vel.y + (glider ? 28.0f : 14.0f) * dt, glider ? -1.35f : -2.8f);
        p.noFallDamage = true;
    }
    p.vel.y = std::clamp(p.vel.y, -60.0f, 60.0f);

    const float jump = f.tuning.jumpFactor * jumpScale * 9.0f;
    // Has to precede the plain jump, which would drop the slide's exit speed and multiplier.
    if (p.onGround && f.jumpHeld && slide.active) {
        float multiplier = 1.0f;
        const glm::vec2 hv = Slide::jumpOut(slide, f.sprintSpeed, &multiplier);
        p.vel.x = hv.x;
        p.vel.z = hv.y;
        rolling = glm::length(hv) >= 0.25f;
        rise(jump * multiplier);
    } else if (p.onGround && f.jumpHeld) {
        // Decided at take-off: a jump from the road with some speed lets walkHorizontal steer that
        // momentum in the air instead of resetting it.
        rolling = f.onAsphalt && !p.sneaking && glm::length(flat(p.vel)) >= 0.25f;
        rise(jump);
    } else if (!p.onGround && f.jumpPressed && off == items::CharmOfTheShinyHeart) {
        rise(9.0f * jumpScale);
        p.fallDamageNegated = true;
    } else if (!p.onGround && f.jumpPressed && off == items::Kith73Balloon && p.airJumps < 4) {
        // Four air jumps at most, each on a fresh press; walkSurroundings resets the count on the
        // ground.
        rise(9.0f * jumpScale);
        ++p.airJumps;
        p.fallDamageNegated = true;
    }
}

void PlayerController::walkMove(WalkFrame& f, float dt)
{
    Player& p = player;
    const World& w = *world;
    // Taken before onGround is overwritten; walkLanding uses it to tell a touchdown from standing.
    // start and before serve the step-up, which begins again from the state ahead of the
    // collision.
    f.wasGround = p.onGround;
    const glm::vec3 start = p.pos;
    const glm::vec3 before = p.vel;
    const glm::vec3 delta = p.vel * dt;
    const MoveResult r = Physics::moveEntity(moveContext(), p.pos, p.size, p.vel, delta);
    f.landed = r.onGround;
    f.wallHit = r.hitX || r.hitZ;
    const glm::vec3 horizontal(delta.x, 0.0f, delta.z);
    if (f.wasGround && f.wallHit && glm::length(horizontal) > 0.0001f) {
        const float scale = p.stepHeightScale();
        glm::vec3 stepped;
        // Steps are tried only from the ground and after hitting a wall. Half a block is the usual
        // limit and a full one while sliding; the extra 0.001 is slack for exact heights.
        bool ok = Physics::tryStepUp(w, start, p.size, horizontal, scale * (p.sliding ? 1.001f : 0.501f), stepped);
        if (!ok && scale * (p.sliding ? 1.001f : 0.501f) >= 0.251f && dimension == DimId::Crucible)
            ok = Physics::tryStepUp(w, start, p.size, horizontal, 0.251f, stepped);
        if (!ok && p.bigSpeedBoostTime > 0.0f)
            ok = Physics::tryStepUp(w, start, p.size, horizontal, scale * 1.001f, stepped);
        if (ok) {
            p.pos = stepped;
            // Gives back the horizontal speed from before the wall, so stairs do not slow the
            // player. Clearing wallHit also keeps a rush from taking a stair for a wall.
            p.vel = glm::vec3(before.x, 0.0f, before.z);
            f.landed = true;
            f.wallHit = false;
            if (slide.active)
                Slide::slope(slide, stepped.y - start.y, f.sprintSpeed);
        }
    }
    p.onGround = f.landed;
    if (sword.rushing())
        rushHitWall = f.wallHit;
    // Has to follow the onGround assignment, because the launch clears it again; walkLanding then
    // sees an airborne body and scores no fall.
    if (p.onGround && !p.flying && f.feetGel == GelKind::Repulsion && !p.sneaking)
        repulsionFloorLaunch(p.vel);

    // Counts the distance really covered, so running against a wall trains nothing. Ten blocks of
    // sprinting give 0.45.
    const float moved = glm::length(glm::vec2(p.pos.x - start.x, p.pos.z - start.z));
    if (moved > 0.01f && !p.flying)
        p.gainStat(StatKind::Speed, moved * (p.sprinting ? 0.045f : 0.025f));
}

// Fall distances, soft landings, bounces and fall damage.
void PlayerController::walkLanding(WalkFrame& f)
{
    Player& p = player;
    const World& w = *world;
    const int cx = floorToInt(p.pos.x);
    const int cz = floorToInt(p.pos.z);
    // Samples the centre column near the feet, at mid-height and near the head.
    const bool cobweb = w.getBlock(cx, floorToInt(p.pos.y + 0.2f), cz) == BlockId::Cobweb ||
                        w.getBlock(cx, floorToInt(p.pos.y + p.size.y * 0.5f), cz) == BlockId::Cobweb ||
                        w.getBlock(cx, floorToInt(p.pos.y + p.size.y - 0.1f), cz) == BlockId::Cobweb;
    const BlockId below = blockUnderFeet(w, p.pos);
    bool soft = below == BlockId::SafetyNet || below == BlockId::Trampoline;
    if (cobweb || p.inLiquid) {
        // While sinking through a web or liquid the start height follows the feet, so no fall
        // builds up; on the ground the landing is soft instead.
        if (!p.onGround)
            p.fallStartY = p.pos.y;
        else
            soft = true;
    } else if (!p.onGround) {
        // Keeps the highest point since leaving the ground, so a jump is measured from its top.
        p.fallStartY = std::max(p.fallStartY, p.pos.y);
    }
    if (!p.onGround)
        return;

    const float fall = std::max(p.fallStartY - p.pos.y, 0.0f);
    const ItemId boots = armorItem(3);
    float damageFall = fall;
    float bounce = 0.0f;
    if ((boots == items::SlimeBoots || boots == items::WeightedSlimeBoots) && !soft && !f.wasGround && fall > 1.25f) {
        // A fall of 5 bounces at 8.75 and counts as 3.5 for damage.
        bounce = slimeBootsBounceVelocity(fall);
        damageFall = slimeBootsFallDistance(fall);
    }
    if (!f.wasGround && !soft) {
        const float floor = dimension == DimId::RevavAri && boots != ITEM_NONE ? 2.0f : 0.0f;
        Survival::onLanded(p, damageFall, floor);
    }
    // On the ground the start is moved to the feet after scoring, so the next fall is measured
    // from here.
    p.fallStartY = p.pos.y;
    // Cleared after onLanded, so a negation gained in the air lasts through this touchdown and no
    // further.
    if (!f.wasGround)
        p.fallDamageNegated = false;
    if (!f.wasGround && below == BlockId::Trampoline) {
        p.vel.y = 14.0f;
        p.onGround = false;
    } else if (bounce > 0.0f) {
        p.vel.y = bounce;
        p.onGround = false;
        // Set again after the clearing above, so it covers the landing that follows the bounce.
        p.fallDamageNegated = true;
    }
    if (dimension == DimId::Second)
        p.secondVoidRecovery = false;
}

// Caps horizontal speed by how far ahead along the motion the columns are ready: 8 without the one
// at 16 blocks, 20 without 32, 40 without 48. At speed 30 with 16 ready but not 32 the result is
// 20. Speeds up to 8 return at once, which also keeps the division away from zero.
glm::vec2 PlayerController::governStreamingSpeed(glm::vec2 v) const
{
    const float s = glm::length(v);
    if (s <= 8.0f || !world)
        return v;
    const glm::vec2 dir = v / s;
    auto ready = [&](float ahead) {
        return columnReady(floorToInt(player.pos.x + dir.x * ahead), floorToInt(player.pos.z + dir.y * ahead));
    };
    float cap = s;
    if (!ready(16.0f))
        cap = 8.0f;
    else if (!ready(32.0f))
        cap = 20.0f;
    else if (!ready(48.0f))
        cap = 40.0f;
    return s > cap ? dir * cap : v;
}

bool PlayerController::asphaltSupports(const World& world, float x, float y, float z)
{
    return world.getBlock(floorToInt(x), floorToInt(y - 0.2f), floorToInt(z)) == BlockId::Asphalt;
}

void PlayerController::resetAfterSecondVoidWrap(float y)
{
    Player& p = player;
    // Measured before the velocity is cleared. A rolling player keeps the horizontal speed through
    // the wrap; anyone else arrives at rest.
    const bool keep = rolling && glm::length(flat(p.vel)) >= 0.25f;
    if (!keep) {
        p.vel.x = 0.0f;
        p.vel.z = 0.0f;
    }
    p.vel.y = 0.0f;
    p.pos.y = y;
    p.onGround = false;
    // Starts the fall at the new height, so the jump in y does not count as one.
    p.fallStartY = y;
    p.fallDamageNegated = true;
    std::erase_if(p.effects, [](const ActiveEffect& e) { return e.type == EffectType::Poison; });
    p.hurtTime = 0.0f;
    p.secondVoidRecovery = true;
    rolling = keep;
    // Comes last so that the camera picks up the new position.
    p.syncCamera();
}

void PlayerController::launchTailless(float upSpeed)
{
    Player& p = player;
    // Reads p.onGround and so must run before it is cleared below.
    const bool onRoad = p.onGround && world && asphaltSupports(*world, p.pos.x, p.pos.y, p.pos.z);
    rolling = onRoad && glm::length(flat(p.vel)) >= 0.25f;
    // A body already rising faster keeps its speed.
    p.vel.y = std::max(p.vel.y, upSpeed);
    p.onGround = false;
    p.taillessJumpActive = true;
    p.fallDamageNegated = true;
}

bool PlayerController::repulsionFloorLaunch(const glm::vec3& v)
{
    Player& p = player;
    const float speed = glm::length(glm::vec3(v.x, std::min(v.y, 0.0f), v.z));
    p.vel = glm::vec3(0.92f * v.x, std::clamp(1.08f * speed, kRepulsionMinBounce, 80.0f), 0.92f * v.z);
    if (onImpact)
        onImpact(glm::length(p.vel));
    p.onGround = false;
    p.fallDamageNegated = true;
    p.fallStartY = p.pos.y;
    launchPortalMomentum(p.vel);
    return true;
}

// n points into the wall. The inward part is reflected at 1.08 times its size and 4 is added away
// from the wall: (5, 0, 0) against (1, 0, 0) gives x = -9.4 and a lift of 9.75.
glm::vec3 repulsionWallBounce(const glm::vec3& v, const glm::vec3& n)
{
    const float d = glm::dot(v, n);
    glm::vec3 r = d > 0.0f ? v - 2.08f * d * n : v;
    r -= 4.0f * n;
    r.y = std::max(r.y, std::min(0.55f * glm::length(v) + 7.0f, 80.0f));
    return r;
}

// Beyond 3 blocks only a quarter of the fall counts: 7 blocks count as 4.
float PlayerController::slimeBootsFallDistance(float fall) { return fall <= 3.0f ? fall : 3.0f + 0.25f * (fall - 3.0f); }

// Falls up to 1.25 do not bounce. A fall of 2 gives 6.8, and from about 11.5 blocks on the speed
// stays at 13.
float PlayerController::slimeBootsBounceVelocity(float fall)
{
    return fall <= 1.25f ? 0.0f : std::clamp(0.65f * fall + 5.5f, 6.5f, 13.0f);
}

} // namespace tevak2
