/*
 * Keeps a bounded list of blood pools in order of arrival. New blood merges into a pool close by
 * or is appended, update ages and removes pools, and standingIn uses the same spread and fade that
 * the static helpers compute.
 */
#include "entity/BloodPools.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {
constexpr float kBloodPoolMinRadius = 0.12f;
constexpr float kBloodPoolMaxRadius = 1.6f;

float bloodPoolFlat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
} // namespace

void BloodPools::add(const glm::vec3& pos, float radius, float startAge)
{
    const float r = std::clamp(radius, kBloodPoolMinRadius, kBloodPoolMaxRadius);
    for (BloodPool& p : pools_) {
        // Two pools of radius 0.5 merge when less than 0.6 apart and grow to about 0.71.
        if (std::fabs(p.pos.y - pos.y) < 0.6f && bloodPoolFlat(p.pos, pos) < 0.6f * (p.radius + r)) {
            p.radius = std::min(std::sqrt(p.radius * p.radius + r * r), kBloodPoolMaxRadius);
            p.age = std::min(p.age, 1.0f);
            return;
        }
    }
    // New pools go to the back, so the front is the earliest added.
    if (pools_.size() >= kMax)
        pools_.erase(pools_.begin());
    pools_.push_back({pos, r, std::max(startAge, 0.0f)});
}

void BloodPools::replace(const std::vector<BloodPool>& pools)
{
    pools_.clear();
    // With 200 pools the copy starts at index 40 and keeps the last 160.
    const size_t first = pools.size() > kMax ? pools.size() - kMax : 0;
    for (size_t i = first; i < pools.size(); ++i) {
        BloodPool p = pools[i];
        p.radius = std::clamp(p.radius, kBloodPoolMinRadius, kBloodPoolMaxRadius);
        p.age = std::max(p.age, 0.0f);
        if (p.age < kLifetime)
            pools_.push_back(p);
    }
}

void BloodPools::update(float dt)
{
    for (BloodPool& p : pools_)
        p.age += dt;
    std::erase_if(pools_, [](const BloodPool& p) { return p.age >= kLifetime; });
}

bool BloodPools::standingIn(const glm::vec3& point) const
{
    for (const BloodPool& p : pools_) {
        const float dy = point.y - p.pos.y;
        // A fade of 0.25 is reached at 70.5 s, so a pool stops counting shortly before it is
        // removed.
        if (fade(p) >= 0.25f && dy >= -0.35f && dy <= 0.9f && bloodPoolFlat(point, p.pos) < 0.9f * liveRadius(p))
            return true;
    }
    return false;
}

float BloodPools::liveRadius(const BloodPool& pool)
{
    const float x = std::clamp(pool.age / 1.6f, 0.0f, 1.0f);
    // Eased at both ends: at 0.8 s, x is 0.5 and the pool has 72.5 % of its radius.
    return pool.radius * (0.45f + 0.55f * x * x * (3.0f - 2.0f * x));
}

float BloodPools::fade(const BloodPool& pool)
{
    return std::clamp(1.0f - (pool.age - 57.0f) / 18.0f, 0.0f, 1.0f);
}

} // namespace tevak2
