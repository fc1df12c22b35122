// The close-combat hunters (zombies and their kin) and the secondman: chase
// while the player is seen or remembered, strike at close range, otherwise
// idle with the pack or stand and blink about.

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "world/DimId.h"

namespace tevak2 {

using namespace detail;

namespace {

// A near-zero wish has no usable direction, so the old yaw is kept instead of snapping to 0.
void faceWishDir(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

void stepMeleeHunter(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    // Sight or leftover alert is enough, but only within 28 units. Without sight the goal falls
    // back to focusPos instead of the player's true position.
    const bool hunting = f.flatDist < 28.0f && (f.sees || e.alert > 0.0f);
    glm::vec3 goal = f.sees ? player.pos : e.focusPos;
    // Runs before the hunting test, so idle steps go through it as well.
    goal = mobs.neighborChaseTarget(e, player, f.sees, f.flatDist, goal, dt);
    if (!hunting) {
        e.wishDir = mobs.packIdleWish(e, speed, dt);
        faceWishDir(e);
        return;
    }
    glm::vec3 outLook(0.0f);
    // A held hunter stands still, looks along the returned point and does not strike. Alert is
    // kept at 1 or more, so the hunt can go on next step without sight.
    if (mobs.holdZombieForBlastlingSiege(e, player, outLook)) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(outLook.x - e.pos.x, outLook.z - e.pos.z);
        e.alert = std::max(e.alert, 1.0f);
        return;
    }
    // Limits how often spiders are called: the next call waits 0.65 s plus a random share of 0.35
    // s.
    if (e.specialCd <= 0.0f) {
        mobs.commandSpidersToward(e, goal, true);
        e.specialCd = 0.65f + 0.35f * mobs.uniform();
    }
    // On Hold the zombie stops walking but still turns and strikes, so a player who comes close is
    // hit.
    if (mobs.dim() == DimId::Overworld && e.type == EntityType::Zombie &&
        e.neighborTactic == static_cast<uint8_t>(NeighborTactic::Hold)) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        mobs.strike(e, player, 1.7f);
        return;
    }
    e.wishDir = mobs.pathFollowWish(e, goal, speed, dt, 1.2f);
    if (f.sees)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    else
        faceWishDir(e);
    mobs.strike(e, player, 1.7f);
}

// Once angry, it hunts within 40 units even without sight, since nothing in this function clears
// the flag.
void stepSecondman(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const bool hunting = f.flatDist < 40.0f && (e.angry || f.sees);
    if (!hunting) {
        e.idleTimer -= dt;
        if (e.idleTimer > 0.0f)
            return;
        // Each time the idle timer runs out it stops, draws a new wait and blinks around its own
        // position on about three rolls in ten.
        e.idleTimer = 3.0f + 4.0f * mobs.uniform();
        e.wishDir = glm::vec3(0.0f);
        if (mobs.uniform() < 0.3f)
            mobs.teleport(e, e.pos);
        return;
    }
    e.angry = true;
    e.wishDir = mobs.pathFollowWish(e, player.pos, mobDef(e.type).moveSpeed, dt, 0.0f);
    e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    mobs.strike(e, player, 1.8f);
    // While hunting, the blink is aimed at the player, and only from more than 6 units away, so it
    // does not break off close combat.
    if (f.flatDist > 6.0f && mobs.uniform() < 0.01f)
        mobs.teleport(e, player.pos);
}

} // namespace

void meleeHunterBrain(Entity& e, const MobBrainCall& c)
{
    stepMeleeHunter(c.mobs, e, c.player, c.frame, c.dt);
}

void secondmanBrain(Entity& e, const MobBrainCall& c)
{
    stepSecondman(c.mobs, e, c.player, c.frame, c.dt);
}

} // namespace tevak2
