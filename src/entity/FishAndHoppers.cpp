// Fish swimming their legs and darting from the player; the Tosko cube and
// the slime, which move only by hopping.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

// A fresh slime is the big one, which splits as it dies.
void slimeSetup(Entity& e, EntityManager& /*mobs*/)
{
    e.variant = 3;
    e.size = glm::vec3(1.3f);
}

namespace {

bool fishCellWet(const World& w, int x, int y, int z) { return w.isLiquid(x, y, z); }

void hopperFaceWish(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

// Picks a swimming direction in order of urgency: away from a near player, along the current leg,
// or a new random leg. Out of liquid it wishes for no movement and leaves its timer and leg as
// they were.
void stepFish(EntityManager& mobs, Entity& e, const EntityManager::BrainFrame& f, float dt, bool playerTargetable)
{
    // Sampled at half the body's height, so a fish with only its lower part in water counts as
    // dry.
    const int x = floorInt(e.pos.x);
    const int y = floorInt(e.pos.y + 0.5f * e.size.y);
    const int z = floorInt(e.pos.z);
    if (!fishCellWet(mobs.world(), x, y, z)) {
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    e.idleTimer -= dt;
    glm::vec3 d;
    if (f.flatDist < 6.0f && playerTargetable) {
        // The 0.001 gives a horizontal direction to flee in even when toPlayer has no horizontal
        // part.
        d = glm::normalize(glm::vec3(0.001f - f.toPlayer.x, -0.1f, -f.toPlayer.z));
    } else if (e.idleTimer > 0.0f && glm::length(e.focusPos) >= 0.01f) {
        // For fish, focusPos holds the direction of the current leg, not a place in the world;
        // near zero means that none has been chosen.
        d = e.focusPos;
    } else {
        e.idleTimer = 1.5f + 2.5f * mobs.uniform();
        const float theta = 6.2831853f * mobs.uniform();
        const float rise = (mobs.uniform() - 0.5f) * 0.5f;
        d = glm::vec3(std::cos(theta), rise, std::sin(theta));
    }
    // With no liquid above, the fish is turned downward so that it doesn't swim out. The change is
    // stored too, so the rest of the leg also leads down.
    if (!fishCellWet(mobs.world(), x, y + 1, z))
        d.y = -0.6f;
    e.focusPos = d;
    e.wishDir = d * mobDef(e.type).moveSpeed;
    e.yaw = yawOf(d.x, d.z);
}

// Untamed, it hops at random whenever the timer allows; tamed, it hops only to close a gap of more
// than 3 blocks. In the air wishDir stays as it was at take-off.
void stepToskoCube(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    e.jumpTimer = std::max(e.jumpTimer - dt, 0.0f);
    if (!e.tamed) {
        if (e.onGround && e.jumpTimer <= 0.0f) {
            // Set before smartGroundWish, which only ever raises vel.y, so the hop keeps at least
            // this speed.
            e.vel.y = 6.0f;
            const float theta = 6.2831853f * mobs.uniform();
            e.wishDir = mobs.smartGroundWish(e, glm::vec3(std::cos(theta), 0.0f, std::sin(theta)),
                                        speed * (0.8f + 0.5f * e.springBoost));
            hopperFaceWish(e);
            e.jumpTimer = 0.7f + 0.7f * mobs.uniform();
            return;
        }
    } else {
        glm::vec3 toward = f.flatDir;
        if (f.flatDist > 40.0f) {
            mobs.teleport(e, player.pos);
            e.vel = glm::vec3(0.0f);
            e.wishDir = glm::vec3(0.0f);
            // The frame was measured before the teleport, so its direction is stale; a hop in this
            // same call needs the new one.
            toward = flatUnit(player.pos - e.pos);
        }
        if (f.flatDist > 3.0f && e.onGround && e.jumpTimer <= 0.0f) {
            e.vel.y = 6.2f;
            e.wishDir = mobs.smartGroundWish(e, toward, speed * (1.25f + e.springBoost));
            hopperFaceWish(e);
            e.jumpTimer = 0.55f + 0.35f * mobs.uniform();
            return;
        }
    }
    // Stops the cube from sliding along the ground between hops.
    if (e.onGround)
        e.wishDir = glm::vec3(0.0f);
}

// Engaged by nearness, sight or alert, it hops at the player; otherwise it hops more slowly along
// a heading read from walkPhase as an angle in radians.
void stepSlime(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    e.jumpTimer = std::max(e.jumpTimer - dt, 0.0f);
    const bool engaged = f.flatDist < 10.0f || f.sees || e.alert > 0.0f;
    if (engaged)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    if (e.onGround && e.jumpTimer <= 0.0f) {
        e.vel.y = 7.0f;
        if (engaged) {
            e.wishDir = mobs.smartGroundWish(e, player.pos - e.pos, speed);
        } else {
            const float g = e.walkPhase;
            e.wishDir = mobs.smartGroundWish(e, glm::vec3(std::cos(g), 0.0f, std::sin(g)), speed * 0.7f);
        }
        e.jumpTimer = 0.8f + 0.6f * mobs.uniform();
    } else if (e.onGround) {
        e.wishDir = glm::vec3(0.0f);
    }
    // Runs in the air as well as on the ground. A slime of size 1.3 reaches 2.7 blocks.
    mobs.strike(e, player, e.size.x + 1.4f);
}

} // namespace

void fishBrain(Entity& e, const MobBrainCall& c)
{
    stepFish(c.mobs, e, c.frame, c.dt, c.playerTargetable);
}

void toskoCubeBrain(Entity& e, const MobBrainCall& c)
{
    stepToskoCube(c.mobs, e, c.player, c.frame, c.dt);
}

void slimeBrain(Entity& e, const MobBrainCall& c)
{
    stepSlime(c.mobs, e, c.player, c.frame, c.dt);
}

} // namespace tevak2
