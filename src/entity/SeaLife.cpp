// The creatures of the Scatling sea that are no bosses: swimmers that roam
// the liquid and bite, the Dungworm mount, the trader, the raft and the
// scavenger. focusPos doubles as their roaming direction.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

using detail::floorInt;
using detail::yawOf;
using K = EntityType;

// A raft is a boat for the player: tame and bound to no home.
void scatlingRaftSetup(Entity& e, EntityManager& /*mobs*/)
{
    e.tamed = true;
    // A radius of zero switches off a homing leash such as the trader's test below.
    e.homeRadius = 0.0f;
}

namespace {

// A fresh flat roaming heading into focusPos with its timer.
void seaRoamHeading(EntityManager& em, Entity& e, float base, float span)
{
    // With base 1.8 and span 3.0, a draw of 0.5 holds the heading for 3.3 seconds.
    e.idleTimer = base + span * em.uniform();
    const float a = tevak2::kTwoPi * em.uniform();
    e.focusPos = glm::vec3(std::cos(a), 0.0f, std::sin(a));
}

void stepSeaLife(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt,
                 bool playerTargetable)
{
    const float speed = mobDef(e.type).moveSpeed;
    // The cases that return steer along the ground or stay still; every other type leaves the
    // switch and swims by the code below.
    switch (e.type) {
    case K::Dungworm: {
        // A tame worm roams only within 3 of the player. Beyond that it follows, and past 42 it is
        // teleported and its speed cleared so old motion does not carry on.
        if (f.flatDist <= 3.0f || !e.tamed) {
            e.idleTimer -= dt;
            if (e.idleTimer <= 0.0f)
                seaRoamHeading(mobs, e, 1.8f, 3.0f);
            e.wishDir = mobs.smartGroundWish(e, e.focusPos, speed * 0.55f);
            return;
        }
        if (f.flatDist > 42.0f) {
            mobs.teleport(e, player.pos);
            e.vel = glm::vec3(0.0f);
        }
        e.wishDir = mobs.smartGroundWish(e, player.pos - e.pos, speed * 1.25f);
        if (glm::length(e.wishDir) > 0.01f)
            e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
        return;
    }
    case K::ScatlingTrader: {
        const glm::vec3 home(e.homePos.x - e.pos.x, 0.0f, e.homePos.z - e.pos.z);
        // Going home comes before roaming, but the check for a near player further down overrides
        // both and makes the trader stand and face them.
        if (e.homeRadius > 0.0f && glm::length(home) > e.homeRadius) {
            e.wishDir = mobs.smartGroundWish(e, home, speed);
        } else {
            e.idleTimer -= dt;
            if (e.idleTimer <= 0.0f)
                seaRoamHeading(mobs, e, 2.0f, 4.0f);
            e.wishDir = mobs.smartGroundWish(e, e.focusPos, speed * 0.35f);
        }
        if (f.flatDist < 5.0f) {
            e.wishDir = glm::vec3(0.0f);
            if (f.flatDist > 0.01f)
                e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        }
        return;
    }
    // The raft has no will of its own; a wish comes from stepRiddenTosko while it is ridden.
    case K::ScatlingRaft: e.wishDir = glm::vec3(0.0f); return;
    case K::Scavenger:
        e.idleTimer -= dt;
        if (e.idleTimer <= 0.0f)
            seaRoamHeading(mobs, e, 1.2f, 2.5f);
        e.wishDir = mobs.smartGroundWish(e, e.focusPos, speed * 0.72f);
        return;
    default: break;
    }

    // Sampled at mid-body. A swimmer out of liquid gets no wish and returns before it can chase or
    // strike.
    const glm::ivec3 cell(floorInt(e.pos.x), floorInt(e.pos.y + 0.5f * e.size.y), floorInt(e.pos.z));
    if (!mobs.world().isLiquid(cell.x, cell.y, cell.z)) {
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    const bool lord = e.type == K::SterlingScatlord;
    const float aimLen = glm::length(f.toAim);
    glm::vec3 d;
    if (playerTargetable && aimLen < (lord ? 34.0f : 20.0f)) {
        d = aimLen > 0.01f ? f.toAim / aimLen : glm::vec3(0.0f, 0.0f, 1.0f);
        // Turns the flat aim by about 32 degrees, so the bubble curves in instead of heading
        // straight: (1, 0, 0) becomes (0.72, 0, 0.45) before normalizing.
        if (e.type == K::DungBubble)
            d = glm::normalize(glm::vec3(0.72f * d.x - 0.45f * d.z, 0.72f * d.y, 0.72f * d.z + 0.45f * d.x));
        e.alert = 5.0f;
        mobs.strike(e, player, lord ? 2.7f : 1.25f);
    } else {
        e.idleTimer -= dt;
        // A heading lasts until its timer ends; one that is nearly zero, as before the first roll,
        // is replaced at once.
        if (e.idleTimer > 0.0f && glm::length(e.focusPos) >= 0.01f) {
            d = e.focusPos;
        } else {
            e.idleTimer = 1.0f + 2.4f * mobs.uniform();
            const float a = tevak2::kTwoPi * mobs.uniform();
            const float rise = (mobs.uniform() - 0.5f) * 0.65f;
            d = glm::vec3(std::cos(a), rise, std::sin(a));
            e.focusPos = d;
        }
    }
    // Keeps swimmers inside the liquid by forcing a dive under the surface and a climb above the
    // floor. This changes d alone, so the stored roaming heading survives.
    if (!mobs.world().isLiquid(cell.x, cell.y + 1, cell.z))
        d.y = std::min(d.y, -0.55f);
    if (!mobs.world().isLiquid(cell.x, cell.y - 1, cell.z))
        d.y = std::max(d.y, 0.45f);
    // Gives a vertical heading a small flat part, so yawOf still has a direction to work with.
    d.x += 0.0001f;
    e.wishDir = glm::normalize(d) * speed;
    e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

} // namespace

void seaLifeBrain(Entity& e, const MobBrainCall& c)
{
    stepSeaLife(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
