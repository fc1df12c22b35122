/*
 * Carries out a ride from both sides: the rider's input steers the mount, the mount moves through
 * the world, and the rider is set back on top of it. stepRiddenTosko reads rideVelocity and
 * rideJump and turns them into wishDir, yaw and a jump; stepRiddenToskoPhysics turns wishDir into
 * velocity and position; syncRider places the player from the result. springBoost links the steps,
 * since climbs and landings raise it and it lifts the steering speed. Any ending of the ride found
 * by stepRiddenTosko goes through dismount, which clears the state on both sides.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

constexpr uint8_t kRaftMethaneEngine = 2;

bool isMountType(EntityType t)
{
    switch (canonicalEntityType(t)) {
    case EntityType::ToskoCube:
    case EntityType::Dungworm:
    case EntityType::ScatlingRaft:
    case EntityType::Donkey:
        return true;
    default:
        return false;
    }
}

// The length test keeps a zero stickyUp out of normalize, which would yield NaN. Mounts that are
// not sticky get plain world up.
glm::vec3 surfaceUpOf(const Entity& mount)
{
    if (mount.stickyTosko && glm::length(mount.stickyUp) > 0.0f)
        return glm::normalize(mount.stickyUp);
    return {0.0f, 1.0f, 0.0f};
}

// The ragdoll eye takes precedence. A rider's eye rises along the camera's eased up, so syncRider
// has to ease that vector and set pos before calling this.
void placeEye(Player& p)
{
    if (p.ragdolled)
        p.camera.pos = p.ragdollEye;
    else if (p.gelWalking || p.riding)
        p.camera.pos = p.pos + glm::normalize(p.camera.worldUp) * p.eyeHeight;
    else
        p.camera.pos = p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f);
}

// Lava is refused as footing even if the registry calls it solid.
bool solidNotLava(const World& w, int x, int y, int z)
{
    const BlockId b = w.getBlock(x, y, z);
    return b != BlockId::Lava && BlockRegistry::get(b).solid;
}

} // namespace

void EntityManager::syncRider(Entity& mount, Player& rider, float dt) const
{
    rider.riding = true;
    rider.flying = false;
    rider.onGround = true;
    // Restarted at every sync, so height covered on the mount does not add up to a fall for the
    // rider.
    rider.fallStartY = mount.pos.y + mount.size.y;
    const glm::vec3 up = surfaceUpOf(mount);
    rider.rideUp = up;
    rider.camera.easeWorldUp(up, dt, 3.0f);
    const glm::vec3 centre = mount.pos + glm::vec3(0.0f, mount.size.y * 0.5f, 0.0f);
    // Picks the mount's size along the held axis, because the rider sits half of it away from the
    // centre. On a wall with up (1, 0, 0) and size.x of 1.0, the rider ends 0.51 to the side of
    // the centre.
    const float extent = std::abs(up.x) > 0.5f ? mount.size.x : (std::abs(up.z) > 0.5f ? mount.size.z : mount.size.y);
    rider.pos = centre + up * (extent * 0.5f + 0.01f);
    placeEye(rider);
}

// Clears the riding flags before placeEye runs, so the eye goes back to the upright offset unless
// another camera mode applies. Pending input and speed are dropped too, and nothing carries over
// into walking or the next ride.
void EntityManager::dismount(Entity& mount, Player& rider) const
{
    mount.ridden = false;
    rider.riding = false;
    rider.rideUp = glm::vec3(0.0f, 1.0f, 0.0f);
    rider.fallStartY = rider.pos.y;
    rider.vel = glm::vec3(0.0f);
    rider.rideVelocity = glm::vec3(0.0f);
    rider.rideJump = false;

    glm::vec3 right = rider.camera.right();
    right.y = 0.0f;
    // On a wall the camera's right can point straight up or down, leaving no flat part to
    // normalize; +x stands in then.
    right = glm::length(right) < 0.0001f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(right);
    const float reach = std::max(mount.size.x, mount.size.z) * 0.5f + 0.75f;
    const glm::vec3 base = mount.pos + glm::vec3(0.0f, 0.05f, 0.0f);
    const glm::vec3 spots[6] = {
        base + right * reach,           base - right * reach,           base + glm::vec3(1.1f, 0.0f, 0.0f),
        base - glm::vec3(1.1f, 0.0f, 0.0f), base + glm::vec3(0.0f, 0.0f, 1.1f), base - glm::vec3(0.0f, 0.0f, 1.1f),
    };
    // Default when all six spots are blocked: on top of the mount. The loop takes the first free
    // spot, so the sides of the view come before the fixed axis offsets.
    rider.pos = glm::vec3(mount.pos.x, mount.pos.y + mount.size.y + 0.05f, mount.pos.z);
    for (const glm::vec3& s : spots) {
        if (!Physics::boxCollides(world_, AABB::fromFeet(s, rider.size))) {
            rider.pos = s;
            break;
        }
    }
    placeEye(rider);
}

void EntityManager::stepRiddenTosko(Entity& mount, Player& rider, float dt)
{
    mount.hurtTime = std::max(mount.hurtTime - dt, 0.0f);
    mount.jumpTimer = std::max(mount.jumpTimer - dt, 0.0f);
    mount.ambientTimer = std::max(mount.ambientTimer - dt, 0.0f);
    if (!mount.alive || !mount.tamed || !isMountType(mount.type) || rider.sneaking || rider.health <= 0.0f) {
        dismount(mount, rider);
        return;
    }
    const glm::vec3 up = surfaceUpOf(mount);
    // Removes the part of the input along the surface normal, so steering cannot push the mount
    // into or off its face.
    const glm::vec3 r = rider.rideVelocity - up * glm::dot(rider.rideVelocity, up);
    const float s = glm::length(r);
    if (s > 0.01f) {
        // Boost raises both the cap and the gain. With springBoost 0 the cap is 3.2 times
        // moveSpeed and input passes unchanged; with 1 the cap is 5.0 times and input is doubled.
        // The raft engine bit lifts the cap alone, so input below it gets no faster.
        float cap = mobDef(mount.type).moveSpeed * (3.2f + 1.8f * mount.springBoost);
        if (mount.type == EntityType::ScatlingRaft && (mount.variant & kRaftMethaneEngine) != 0)
            cap *= 1.75f;
        const float speed = std::min(cap, (mount.springBoost + 1.0f) * s);
        mount.wishDir = r / s * speed;
    } else {
        mount.wishDir = glm::vec3(0.0f);
    }
    // Wraps the yaw difference into -180 to 180 for the shorter turn. Rider 350 and mount 10 give
    // 520, then 160, then -20 rather than +340. The factor below is held to 1 so a long step
    // cannot overshoot.
    float d = std::fmod(rider.camera.yaw - mount.yaw + 180.0f, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    mount.yaw += (d - 180.0f) * std::min(12.0f * dt, 1.0f);
    if (rider.rideJump && mount.onGround && mount.jumpTimer <= 0.0f) {
        if (mount.stickyTosko)
            mount.vel += up * 10.2f;
        else
            mount.vel.y = 10.2f;
        mount.jumpTimer = 0.35f;
    }
    // Input lasts one step. A jump asked for in the air or during jumpTimer is dropped, not saved
    // for the landing.
    rider.rideVelocity = glm::vec3(0.0f);
    rider.rideJump = false;
}

// Looks for a higher floor ahead and lifts the cube onto it at once, returning true only if it
// moved. The wish gives the direction alone; the speed comes from wishDir.
bool EntityManager::tryRiddenToskoClimb(Entity& mount, const glm::vec3& wish, float dt)
{
    if (mount.type != EntityType::ToskoCube || !mount.ridden)
        return false;
    const glm::vec3 flat(wish.x, 0.0f, wish.z);
    if (glm::length(flat) < 0.0001f)
        return false;
    const glm::vec3 dir = glm::normalize(flat);
    const float v = horizontalLength(mount.wishDir) * dt;
    // Looks further ahead the faster the cube moves. A width of 1.0 with 0.3 of travel this step
    // gives 0.45 + 0.405 = 0.855.
    const float reach = std::clamp(std::max(mount.size.x, mount.size.z) * 0.45f + 1.35f * v, 0.58f, 1.35f);
    const int base = floorInt(mount.pos.y + 0.05f);

    bool found = false;
    float bestScore = 0.0f;
    float bestE = 0.0f;
    for (const float t : {reach * 0.55f, reach, reach + 0.45f, reach + 0.9f}) {
        const float px = mount.pos.x + dir.x * t;
        const float pz = mount.pos.z + dir.z * t;
        const int cx = floorInt(px);
        const int cz = floorInt(pz);
        // Here c is the cell the feet would occupy and c - 1 the floor. Going downwards makes the
        // highest fitting floor the column's one candidate. From feet at 64.03, c = 68 is a rise
        // of 4.0 and refused, while c = 67 is 3.0 and allowed.
        for (int c = base + 5; c >= base - 4; --c) {
            if (!solidNotLava(world_, cx, c - 1, cz) || world_.getBlock(cx, c, cz) == BlockId::Lava)
                continue;
            const float e = static_cast<float>(c) + 0.03f;
            const float rise = e - mount.pos.y;
            if (rise < -4.5f || rise > 3.65f)
                continue;
            if (Physics::boxCollides(world_, AABB::fromFeet({px, e, pz}, mount.size)))
                continue;
            // Height outweighs distance: one block up at 0.5 scores 5.175, level ground at 1.4
            // only 0.49. Among equal heights the farther sample wins.
            const float score = std::max(rise, 0.0f) * 5.0f + 0.35f * t + std::min(rise, 0.0f) * 0.8f;
            if (!found || score > bestScore) {
                found = true;
                bestScore = score;
                bestE = e;
            }
            break;
        }
    }
    // Level or lower floors take part in the scoring but never move the cube; falling is left to
    // gravity.
    if (!found || bestE <= mount.pos.y + 0.08f)
        return false;

    // The forward part stays short even if the ledge was found further out. If that box is
    // blocked, a straight lift is tried before giving up.
    const float step = std::min(1.25f * v, 0.42f);
    glm::vec3 target(mount.pos.x + dir.x * step, bestE, mount.pos.z + dir.z * step);
    if (Physics::boxCollides(world_, AABB::fromFeet(target, mount.size))) {
        target = glm::vec3(mount.pos.x, bestE, mount.pos.z);
        if (Physics::boxCollides(world_, AABB::fromFeet(target, mount.size)))
            return false;
    }
    const float rise = bestE - mount.pos.y;
    mount.pos = target;
    mount.vel.y = std::max(mount.vel.y, 1.8f + 0.45f * rise);
    mount.springBoost = std::max(mount.springBoost, std::min(0.12f + 0.18f * rise, 0.65f));
    mount.onGround = true;
    return true;
}

void EntityManager::stepRiddenToskoPhysics(Entity& mount, float dt)
{
    const float k = fallFactor();
    // While stunned, velocity is only eased toward the wish, so a knock is not wiped out by the
    // next steering step.
    const bool pushed = mount.stunTime > 0.0f;
    const bool wasGrounded = mount.onGround;

    if (!mount.stickyTosko) {
        const glm::vec3 w(mount.wishDir.x, 0.0f, mount.wishDir.z);
        const float s = glm::length(w);
        if (s > 0.01f) {
            tryRiddenToskoClimb(mount, w / s, dt);
            if (pushed) {
                const float f = std::min(1.65f * dt, 1.0f);
                mount.vel.x += (w.x - mount.vel.x) * f;
                mount.vel.z += (w.z - mount.vel.z) * f;
            } else {
                mount.vel.x = w.x;
                mount.vel.z = w.z;
            }
        } else {
            const float keep = std::max(1.0f - dt * (pushed ? 1.25f : 9.0f), 0.0f);
            mount.vel.x *= keep;
            mount.vel.z *= keep;
        }
        mount.vel.y = std::max(mount.vel.y - 24.0f * k * dt, -65.0f);
        // Taken before the move, so the landing bounce below can judge the speed of the fall.
        const float fallSpeed = mount.vel.y;
        const MoveResult r = Physics::moveEntity(moveContext(), mount.pos, mount.size, mount.vel, mount.vel * dt);
        mount.onGround = r.onGround;
        // Being blocked sideways earns a second climb attempt from the new position; a grounded
        // cube that still cannot climb hops at 8.6 instead.
        if ((r.hitX || r.hitZ) && s > 0.01f) {
            if (tryRiddenToskoClimb(mount, w / s, dt)) {
                mount.vel.x = w.x;
                mount.vel.z = w.z;
                mount.vel.y = std::max(mount.vel.y, 3.2f);
            } else if (mount.onGround) {
                mount.vel.y = std::max(mount.vel.y, 8.6f);
                mount.onGround = false;
            }
        }
        // Bounce grows with fall speed beyond 9. Landing at -19 gives over = 10, an upward speed
        // of 12.6 and a boost of 0.85. The cube leaves the ground at once, and jumpTimer holds
        // back a rider jump for 0.18.
        if (!wasGrounded && mount.onGround && fallSpeed < -9.0f) {
            const float over = -9.0f - fallSpeed;
            mount.vel.y = std::clamp(6.4f + over * 0.62f, 8.4f, 17.5f);
            mount.onGround = false;
            mount.jumpTimer = 0.18f;
            const float boost = std::clamp(over * 0.085f, 0.25f, 2.6f);
            mount.springBoost = std::max(mount.springBoost, boost);
            if (s > 0.05f) {
                const glm::vec3 grown = w + (w / s) * (mobDef(mount.type).moveSpeed * boost);
                mount.wishDir.x = grown.x;
                mount.wishDir.z = grown.z;
                mount.vel.x = grown.x;
                mount.vel.z = grown.z;
            }
            if (onMobSound)
                onMobSound(MobSound::Bounce, mount.type, mount.pos);
        }
        mount.walkPhase += horizontalLength(mount.vel) * dt * 4.6f;
        return;
    }

    glm::vec3 up = glm::length(mount.stickyUp) > 0.5f ? glm::normalize(mount.stickyUp) : glm::vec3(0, 1, 0);
    float normal = glm::dot(mount.vel, up);
    glm::vec3 tangent = mount.vel - up * normal;
    const glm::vec3 wishTangent = mount.wishDir - up * glm::dot(mount.wishDir, up);
    tangent += (wishTangent - tangent) * std::min((pushed ? 2.2f : 12.0f) * dt, 1.0f);
    // Gravity acts along the held face's normal, which presses the cube onto walls and ceilings.
    normal -= 25.0f * k * dt;
    mount.vel = tangent + up * normal;
    const glm::vec3 before = mount.vel;
    const MoveResult r = Physics::moveEntity(moveContext(), mount.pos, mount.size, mount.vel, mount.vel * dt);

    const bool hits[3] = {r.hitX, r.hitY, r.hitZ};
    // Inner corners: a blocked axis offers the face that was hit as the new up. Moving +x into a
    // wall proposes (-1, 0, 0). The dot test skips the face already held.
    for (int axis = 0; axis < 3; ++axis) {
        if (!hits[axis] || std::abs(before[axis]) <= 0.01f)
            continue;
        glm::vec3 proposal(0.0f);
        proposal[axis] = before[axis] > 0.0f ? -1.0f : 1.0f;
        if (glm::dot(proposal, up) < 0.99f && stickySurfaceContact(mount, proposal, 0.09f)) {
            up = proposal;
            break;
        }
    }

    const glm::vec3 surface = findStickySurface(mount, up);
    if (glm::length(surface) > 0.5f) {
        up = surface;
        mount.onGround = true;
        const float into = glm::dot(mount.vel, up);
        if (into < 0.0f)
            mount.vel -= up * into;
    } else {
        // Outer corners: when the cube has just run off an edge, it wraps onto the side face.
        // Running at (5, 0, 0) off a top gives velocity (2.25, -5.5, 0) and up (1, 0, 0), so
        // gravity then pulls it back against the side. The limit on along keeps real jumps out of
        // this.
        if (wasGrounded && !pushed) {
            const float along = glm::dot(mount.vel, up);
            const glm::vec3 t = mount.vel - up * along;
            const float len = glm::length(t);
            if (along < 2.0f && len > 0.6f) {
                int axis = 0;
                for (int a = 1; a < 3; ++a) {
                    if (std::abs(t[a]) > std::abs(t[axis]))
                        axis = a;
                }
                glm::vec3 d(0.0f);
                d[axis] = t[axis] > 0.0f ? 1.0f : -1.0f;
                if (glm::dot(d, up) < 0.5f) {
                    const float fall = std::clamp(1.1f * len, 4.5f, 11.0f);
                    mount.vel = 0.45f * t - up * fall;
                    up = d;
                }
            }
        }
        mount.onGround = false;
    }
    // In the air the last up is kept, so the cube falls toward the face it left.
    mount.stickyUp = up;
    const glm::vec3 tangential = mount.vel - up * glm::dot(mount.vel, up);
    mount.walkPhase += glm::length(tangential) * dt * 4.6f;
}

} // namespace tevak2
