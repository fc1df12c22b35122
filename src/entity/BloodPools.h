#pragma once

// Blood pools on the ground: the puddles that landed blood globs leave. Each
// dimension's entity manager owns one store, adds to it and ages it; standing
// in a pool long enough brings the rabbit curse. Not saved.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

struct BloodPool {
    glm::vec3 pos{0.0f}; // the spot on the ground
    float radius = 0.0f; // 0.12 .. 1.6 blocks
    float age = 0.0f;    // seconds
};

struct BloodPools {
    // Seconds a pool stays on the ground.
    static constexpr float kLifetime = 75.0f;
    static constexpr size_t kMax = 160;

    // Blood landing on an existing pool grows it (areas add) and freshens it;
    // otherwise a new pool, the oldest giving way at kMax.
    void add(const glm::vec3& pos, float radius, float startAge);
    // Another game's pools in place of these (a joined game draws the host's):
    // sizes and ages brought into range, the newest kMax kept.
    void replace(const std::vector<BloodPool>& pools);
    // Ages every pool by dt and removes those that have reached their lifetime.
    void update(float dt);
    // Whether a point (a player's feet) stands in a visible pool.
    bool standingIn(const glm::vec3& point) const;
    const std::vector<BloodPool>& pools() const { return pools_; }

    // The radius a pool has spread to: from 45 % to its full size over its first 1.6 s.
    static float liveRadius(const BloodPool& pool);
    // The pool's opacity 0..1: opaque until 57 s, then fading out by 75 s.
    static float fade(const BloodPool& pool);

private:
    std::vector<BloodPool> pools_;
};

} // namespace tevak2
