#pragma once

// Blood pools on the ground: the stains that landed blood globs leave. They
// age away; standing in one waits for the pools' queries (nobody does yet).

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {
struct BloodPool;
}

namespace tevak2::BloodPools {

// Seconds a pool stays on the ground.
inline constexpr float kLifetime = 75.0f;

inline bool standingIn(const glm::vec3& position)
{
    (void)position;
    return false;
}

// The radius a pool has spread to: from 45 % to its full size over its first 1.6 s.
float liveRadius(const BloodPool& pool);
// The pool's opacity 0..1: opaque until 57 s, then fading out by 75 s.
float fade(const BloodPool& pool);

// Ages every pool by dt and removes those that have reached their lifetime.
void update(std::vector<BloodPool>& pools, float dt);

} // namespace tevak2::BloodPools
