/*
 * Lets a player pick up a mob, move it about and let it go. The heldByPlayer flag ties the steps
 * together: grabbing sets it, carrying rewrites the position while it is set, and releasing clears
 * it and hands the mob a velocity. The versions that take a net id look the entity up afresh and
 * forward to those that take an index.
 */
#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "block/EntityType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The two chamber kinds pass before the mob test, so they can be held whatever isMobType says of
// them.
bool grabbableKind(EntityType type)
{
    if (type == EntityType::ChamberCube || type == EntityType::ChamberTurret)
        return true;
    return isMobType(type) && type != EntityType::Tevak8dos;
}

// A throw faster than this hurts what it lands on for a short while.
constexpr float kImpactThrowSpeed = 6.0f;
constexpr float kImpactWindowSeconds = 1.6f;

} // namespace

// Returns false and changes nothing when the mob is ridden, tied to a vehicle or already held, so
// one mob has one holder.
bool EntityManager::grabMob(int index)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    if (index < 0 || static_cast<size_t>(index) >= entities_.size())
        return false;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.alive || !grabbableKind(e.type) || e.ridden || e.vehicleNetId != 0 || e.heldByPlayer)
        return false;
    e.heldByPlayer = true;
    e.thrownTime = 0.0f;
    e.vel = glm::vec3(0.0f);
    e.wishDir = glm::vec3(0.0f);
    e.path.clear();
    e.pathIndex = 0;
    e.leashed = false;
    e.fuse = -1.0f; // a lit blastling is defused
    return true;
}

void EntityManager::carryMob(int index, const glm::vec3& pos, float yaw)
{
    if (index < 0 || static_cast<size_t>(index) >= entities_.size())
        return;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.alive || !e.heldByPlayer)
        return;
    e.pos = pos;
    e.yaw = yaw;
    e.vel = glm::vec3(0.0f);
    e.onGround = false;
}

// Does not ask whether the mob is alive, so one that died while held still loses its flag.
void EntityManager::releaseMob(int index, const glm::vec3& vel)
{
    if (index < 0 || static_cast<size_t>(index) >= entities_.size())
        return;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.heldByPlayer)
        return;
    e.heldByPlayer = false;
    e.vel = vel;
    e.onGround = false;
    const float speed = glm::length(vel);
    // A velocity of (3, 0, 4) has length 5 and is a gentle set-down; (6, 0, 8) has length 10 and
    // opens the window.
    e.thrownTime = speed > kImpactThrowSpeed ? kImpactWindowSeconds : 0.0f;
    // Flung: its legs do not steer it until it is down again.
    if (e.thrownTime > 0.0f)
        e.stunTime = std::max(e.stunTime, kImpactWindowSeconds);
    if (speed > 0.01f)
        e.yaw = std::atan2(vel.z, vel.x) * 57.29578f;
    if (isHostile(e.type) || e.type == EntityType::Buffalo) {
        e.angry = true;
        e.alert = std::max(e.alert, 10.0f);
    }
}

namespace {

int firstLiveWithNetId(const std::vector<Entity>& list, uint32_t netId)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].alive && list[i].netId == netId)
            return static_cast<int>(i);
    return -1;
}

} // namespace

bool EntityManager::carryMobByNetId(uint32_t netId, const glm::vec3& pos, float yaw)
{
    if (netId == 0)
        return false;
    const int i = firstLiveWithNetId(entities_, netId);
    if (i < 0 || !entities_[static_cast<size_t>(i)].heldByPlayer)
        return false;
    carryMob(i, pos, yaw);
    return true;
}

// Net id 0 is refused up front, as it names no particular entity here.
bool EntityManager::releaseMobByNetId(uint32_t netId, const glm::vec3& vel)
{
    if (netId == 0)
        return false;
    const int i = firstLiveWithNetId(entities_, netId);
    if (i < 0 || !entities_[static_cast<size_t>(i)].heldByPlayer)
        return false;
    releaseMob(i, vel);
    return true;
}

} // namespace tevak2
