/*
 * Turns a goal into a horizontal wish velocity and keeps a wish from carrying a mob over unsafe
 * ground. pathFollowWish steers straight while the line is clear, and otherwise follows a path
 * stored on the entity, renewing it within the shared pathBudget. governLocomotion works on the
 * wishDir already set on the entity and bends or clears it. Strolling mobs also gain stall time
 * there, which ends a stroll that keeps meeting bad footing.
 */
#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "collision/Physics.h"
#include "world/dynamics/Burning.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

// Height is rounded to the nearest cell, so 63.95 and 64.4 both give 64 and small bobbing doesn't
// change the cell.
glm::ivec3 navCell(const glm::vec3& p) { return {floorInt(p.x), floorInt(p.y + 0.5f), floorInt(p.z)}; }

glm::vec3 waypointPoint(const glm::ivec3& c) { return {c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f}; }

// The kNoPathGoal marker and the zero timer make the next path-following call ask for a new
// search.
void dropPath(Entity& e)
{
    e.path.clear();
    e.pathGoal = glm::ivec3(kNoPathGoal);
    e.pathIndex = 0;
    e.repathTimer = 0.0f;
    e.progressIndex = -1;
    e.stuckTime = 0.0f;
}

// A waypoint counts as done when it is within reach, or when the mob has already gone past it.
bool waypointDone(const Entity& e, float reach, size_t i)
{
    const glm::vec3 w = waypointPoint(e.path[i]);
    const float dy = w.y - e.pos.y;
    const float d = horizontalDistance(w, e.pos);
    if (d < reach && dy > -0.6f && dy < 1.1f)
        return true;
    if (dy <= -0.6f || dy >= 0.6f || i + 1 >= e.path.size() || d >= 0.8f)
        return false;
    // Passing is measured along the direction to the next waypoint. With that one toward +x, a mob
    // 0.1 beyond and 0.5 to the side is done, and needn't turn back to touch the centre.
    const glm::vec3 ahead = flatUnit(waypointPoint(e.path[i + 1]) - w);
    const glm::vec3 off = e.pos - w;
    return off.x * ahead.x + off.z * ahead.z > 0.05f;
}

} // namespace

Pathfinder::AgentProfile EntityManager::agentProfileFor(const Entity& e) const
{
    Pathfinder::AgentProfile a;
    a.width = e.size.x;
    a.height = e.size.y;
    a.depth = e.size.z;
    a.maxDrop = navMaxDrop(e);
    a.canJump = canStepJump(e.type);
    a.fireImmune = isFireImmune(e.type);
    a.avoidWater = e.idleLife && mustSwim(e.type);
    return a;
}

glm::vec3 EntityManager::pathFollowWish(Entity& e, const glm::vec3& goal, float speed, float dt, float spread)
{
    glm::vec3 target = goal;
    if (spread > 0.0f) {
        // The low three bits of the key choose one of eight directions 45 degrees apart, so mobs
        // chasing one goal fan out around it.
        const float a = static_cast<float>(sideKey(e) & 7) * 45.0f / kRadToDeg;
        target += glm::vec3(std::cos(a), 0.0f, std::sin(a)) * spread;
    }
    if (horizontalDistance(target, e.pos) < 5.5f && groundLineClear(e, target))
        return smartGroundWish(e, target - e.pos, speed);

    const glm::ivec3 goalCell = navCell(target);
    const glm::ivec3 startCell = navCell(e.pos);
    e.repathTimer = std::max(e.repathTimer - dt, 0.0f);
    const glm::ivec3 moved = glm::abs(goalCell - e.pathGoal);
    // Drift is the sum of the cell offsets on the three axes, so 3 east and 2 up count as 5.
    const int drift = e.pathGoal.x == kNoPathGoal ? 0 : moved.x + moved.y + moved.z;
    if (e.pathGoal.x == kNoPathGoal || e.repathTimer <= 0.0f || drift > 12 || (e.repathTimer <= 0.12f && drift > 4)) {
        // With no searches left, the mob keeps its old path and retries after a short random wait,
        // which spreads the waiting mobs out.
        if (pathBudget < 1) {
            if (e.repathTimer <= 0.05f)
                e.repathTimer = 0.06f + 0.08f * uniform();
        } else {
            --pathBudget;
            const glm::vec2 span(static_cast<float>(goalCell.x - startCell.x), static_cast<float>(goalCell.z - startCell.z));
            const int budget = glm::length(span) > 18.0f ? 900 : 650;
            e.path = Pathfinder::findPath(moveContext(), startCell, goalCell, agentProfileFor(e), budget);
            e.pathIndex = 0;
            e.pathGoal = goalCell;
            e.progressPos = e.pos;
            e.progressIndex = 0;
            e.stuckTime = 0.0f;
            e.repathTimer = 0.75f + 0.65f * uniform();
        }
    }

    if (e.pathIndex < e.path.size()) {
        // Progress means a new waypoint or 0.28 blocks of movement. Without either for 0.9 seconds
        // the path is dropped and the mob heads straight for the goal.
        if (e.progressIndex != static_cast<int64_t>(e.pathIndex) || horizontalDistance(e.pos, e.progressPos) >= 0.28f) {
            e.progressIndex = static_cast<int64_t>(e.pathIndex);
            e.progressPos = e.pos;
            e.stuckTime = 0.0f;
        } else {
            e.stuckTime += dt;
            if (e.stuckTime >= 0.9f) {
                dropPath(e);
                return smartGroundWish(e, goal - e.pos, speed);
            }
        }
    }

    // Reach grows with the length of a step, so a fast mob doesn't overshoot and circle: speed 4
    // at dt 0.05 gives 0.54.
    const float reach = std::clamp(speed * dt * 1.2f + 0.3f, 0.32f, 0.6f);
    while (e.pathIndex < e.path.size() && waypointDone(e, reach, e.pathIndex))
        ++e.pathIndex;
    // An empty path from a failed search ends up here too.
    if (e.pathIndex >= e.path.size())
        return smartGroundWish(e, goal - e.pos, speed);

    // Cuts corners by taking the farthest of the next three waypoints with a clear line. A blocked
    // one doesn't stop the scan, since a later one may be visible again.
    const size_t last = std::min(e.pathIndex + 3, e.path.size() - 1);
    size_t pick = e.pathIndex;
    for (size_t j = e.pathIndex + 1; j <= last; ++j) {
        const glm::vec3 w = waypointPoint(e.path[j]);
        if (horizontalDistance(w, e.pos) < 0.05f)
            continue;
        if (groundLineClear(e, w))
            pick = j;
    }
    e.pathIndex = pick;

    const glm::vec3 w = waypointPoint(e.path[e.pathIndex]);
    // Pushed off the route with the waypoint hidden at about the same height, the mob goes back
    // toward the previous one at reduced speed.
    if (e.pathIndex > 0 && std::abs(w.y - e.pos.y) <= 0.55f && !groundLineClear(e, w)) {
        const glm::vec3 prev = waypointPoint(e.path[e.pathIndex - 1]);
        if (horizontalDistance(prev, e.pos) > 0.15f && std::abs(prev.y - e.pos.y) <= 0.55f)
            return flatUnit(prev - e.pos) * (speed * 0.8f);
    }

    const glm::ivec3 cell = e.path[e.pathIndex];
    if (e.onGround && cell.y > startCell.y && horizontalDistance(w, e.pos) < 1.4f && canStepJump(e.type)) {
        // A block to climb that is a fence gets no jump from fenced livestock, so they stay in
        // their pen.
        const bool fenceAhead = world_.getBlock(cell.x, cell.y - 1, cell.z) == BlockId::Fence;
        if (!(isFencedLivestock(e.type) && fenceAhead))
            e.vel.y = jumpSpeedOf(e.type);
    }
    return flatUnit(w - e.pos) * speed;
}

// Must run after wishDir is set for the tick. In the air it handles only idle mobs; flying,
// swimming, carried, riding or stunned ones are left alone.
void EntityManager::governLocomotion(Entity& e, float dt)
{
    if (!e.alive || !isMobType(e.type) || !(e.onGround || e.idleLife))
        return;
    if (mobDef(e.type).flying || isAquatic(e.type) || e.ridden || e.heldByPlayer || e.thrownTime > 0.0f ||
        e.vehicleNetId != 0 || e.stunTime > 0.0f || !isBouncyGroundMob(e.type))
        return;
    if (BlockRegistry::get(world_.getBlock(floorInt(e.pos.x), floorInt(e.pos.y + 0.1f), floorInt(e.pos.z))).liquid)
        return;
    const glm::vec3 w(e.wishDir.x, 0.0f, e.wishDir.z);
    const float speed = glm::length(w);
    if (speed < 0.05f)
        return;
    const glm::vec3 d = w / speed;
    // A mob in mid-hop is already above its ground, so one more block of drop is allowed.
    const int maxDrop = navMaxDrop(e) + (e.onGround ? 0 : 1);
    const bool liquidUnsafe = e.idleLife && mustSwim(e.type);
    if (footingSafe(e, d, maxDrop, liquidUnsafe))
        return;
    if (!e.onGround) {
        e.wishDir.x = 0.0f;
        e.wishDir.z = 0.0f;
        return;
    }
    // The key's parity decides which side is tried first, so a group at an edge doesn't all turn
    // the same way. Small turns come before wide ones to stay near the wanted course.
    const bool odd = (sideKey(e) & 1) != 0;
    const float turns[3] = {40.0f, 80.0f, 115.0f};
    for (const float turn : turns) {
        for (const float sign : {odd ? 1.0f : -1.0f, odd ? -1.0f : 1.0f}) {
            const float a = sign * turn / kRadToDeg;
            // A positive angle turns toward increasing yaw.
            const glm::vec3 c(d.x * std::cos(a) - d.z * std::sin(a), 0.0f, d.x * std::sin(a) + d.z * std::cos(a));
            if (!footingSafe(e, c, maxDrop, liquidUnsafe) || !groundStepClear(e, c))
                continue;
            e.wishDir.x = c.x * speed * 0.8f;
            e.wishDir.z = c.z * speed * 0.8f;
            if (e.idleLife)
                yawTurnToward(e.yaw, yawOf(c.x, c.z), 480.0f, dt);
            // Detours count as stall at twice real time, so a stroll skirting an edge gives up
            // soon.
            if (e.strolling)
                e.strollStall += 2.0f * dt;
            return;
        }
    }
    e.wishDir.x = 0.0f;
    e.wishDir.z = 0.0f;
    // With no way out, each call adds a fixed 0.6; three make 1.8, above the 1.25 at which
    // wanderWish ends the stroll.
    if (e.strolling)
        e.strollStall += 0.6f;
}

} // namespace tevak2
