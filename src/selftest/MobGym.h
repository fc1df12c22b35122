#pragma once

// Measuring helpers of the mob behaviour suites: a hand-built world made
// ready for the mobs' world rules, and idle life measured over a run.

#include "entity/EntityManager.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2::mobgym {

// Every loaded chunk of a hand-built world counts as fully generated.
void lit(World& world);

// Facing error samples: degrees between a walking mob's motion and its facing.
struct FacingSamples {
    double sum = 0.0;
    int count = 0;
    double mean() const { return count > 0 ? sum / count : 0.0; }
    // One sample when the mob is on the ground and moves at 0.6 blocks per second or more.
    void take(const Entity& e);
};

// Mob-steps counted over one idle run (one per living mob per step).
struct IdleResult {
    int ticks[6] = {};
    int dipTicks = 0;
    int airTicks = 0;
    int chained = 0;
    float maxTurn = 0.0f;
    float minPace = 99.0f;
    float maxPace = 0.0f;
    float maxSpread = 0.0f;
    double walked = 0.0;
    FacingSamples facing;
};

inline int act(IdleAct a) { return static_cast<int>(a); }

// Steps the manager for the duration with a peaceful survival player at
// playerPos; the clock starts again at 1.0 on every call.
IdleResult idle(EntityManager& em, const std::vector<uint32_t>& ids, float seconds, bool night,
                const glm::vec3& playerPos);

// Free wandering: how many mobs fell below the fall height or stood in a
// liquid, and how far and how straight they went.
struct WanderResult {
    int fell = 0;
    int wet = 0;
    size_t total = 0;
    double facing = 0.0;
    double moved = 0.0; // horizontal distance of the living mobs from their starts, per mob spawned
};

// Chasers going after a player who stands still.
struct ChaseResult {
    int reached = 0;
    int total = 0;
    double meanSeconds = 0.0;
    double stuckSeconds = 0.0;
    double facing = 0.0;
};

// One mob of the kind at each start, stepped for the duration with a peaceful
// player far away.
WanderResult wander(World& world, EntityType type, const std::vector<glm::vec3>& starts, float seconds,
                    float fallHeight, uint32_t seed);

// One chaser at each start, alerted to a player standing at goal, who cannot
// dig, build, loot or craft; ends when every chaser arrived or at the limit.
// Prints a line for every chaser that did not arrive.
ChaseResult chase(World& world, EntityType type, const glm::vec3& goal, const std::vector<glm::vec3>& starts,
                  float seconds, uint32_t seed);

} // namespace tevak2::mobgym
