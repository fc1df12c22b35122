// The companion characters, who only wander; the tall alien, who hunts once
// provoked; and the walrus, which creeps up while watched, jumps closer while
// unwatched and gives crafting advice beside the player.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

using namespace detail;
using K = EntityType;

namespace {

void wandererFaceWish(Entity& e)
{
    // A wish this short has no usable direction, so the previous yaw stays.
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

void stepWalrus(EntityManager& mobs, Entity& e, const Player& player, const Inventory& inventory,
                const EntityManager::BrainFrame& f, float dt)
{
    if (f.flatDist > 56.0f) {
        mobs.teleport(e, player.pos);
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    bool watched = false;
    // Watched means the line from the eye to the walrus lies within about 57 degrees of the
    // camera's front, since cos 57° is roughly 0.55. The length test keeps the division off zero.
    // Closer than 2.5 blocks the flag is not needed, because that case returns first.
    if (f.flatDist >= 2.5f) {
        const glm::vec3 v = e.pos - f.eyePoint;
        const float len = glm::length(v);
        watched = len > 0.001f && glm::dot(v / len, player.camera.front()) > 0.55f;
    }
    if (f.flatDist < 2.5f) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        if (e.specialCd <= 0.0f && mobs.onChatLine) {
            // The line index is read before the increment, so successive talks step through the
            // advice. The counter is 8 bits wide and goes from 255 back to 0.
            const uint32_t line = e.variant;
            e.variant = static_cast<uint8_t>(e.variant + 1u);
            mobs.onChatLine(walrusAdvice(inventory, line, walrusTableNearby(mobs.world(), player.pos)));
            e.specialCd = 60.0f + 15.0f * mobs.uniform();
        }
        return;
    }
    if (watched) {
        e.wishDir = mobs.smartGroundWish(e, f.flatDir, mobDef(e.type).moveSpeed * 1.2f);
        wandererFaceWish(e);
        return;
    }
    e.wishDir = glm::vec3(0.0f);
    e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    // The timer is rolled again whether or not a jump happens, so a failed roll or a distance of 3
    // blocks or less still costs a full wait.
    if (e.tacticTimer <= 0.0f) {
        if (f.flatDist > 3.0f && mobs.uniform() < 0.6f)
            mobs.teleport(e, player.pos);
        e.tacticTimer = 1.5f + 2.5f * mobs.uniform();
    }
}

void stepNeutralWanderer(EntityManager& mobs, Entity& e, const Player& player, const Inventory& inventory,
                         const EntityManager::BrainFrame& f, float dt, bool playerTargetable)
{
    const float speed = mobDef(e.type).moveSpeed;
    if (e.type == K::Walrus) {
        stepWalrus(mobs, e, player, inventory, f, dt);
        return;
    }
    // Falling out of range or losing the target leaves angry set, so the chase resumes as soon as
    // the player is targetable within 32 blocks again. Until then it wanders like the others.
    if (e.type == K::TallAlien && e.angry && playerTargetable && f.flatDist < 32.0f) {
        e.alert = std::max(e.alert, 4.0f);
        e.focusPos = player.pos;
        e.wishDir = mobs.pathFollowWish(e, player.pos, speed * 1.05f, dt, 1.0f);
        // With no route step to face, it turns to the player instead, so the strike below is made
        // facing them.
        if (horizontalLength(e.wishDir) > 0.01f)
            wandererFaceWish(e);
        else
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        mobs.strike(e, player, 2.0f);
        return;
    }
    e.wishDir = mobs.wanderWish(e, speed * 0.7f, dt, 0.6f, 2.5f, 6.5f);
}

} // namespace

void neutralWandererBrain(Entity& e, const MobBrainCall& c)
{
    stepNeutralWanderer(c.mobs, e, c.player, c.inventory, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
