#pragma once

// The bullet holes that shotgun pellets leave on block faces: a ring of at most
// kMax marks, each fading out over its last 50 of 200 seconds.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct BulletHole {
    glm::vec3 pos{0.0f}; // the hit point pushed 0.02 out along the normal
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
    float size = 0.05f;
};

struct BulletHoles {
    static constexpr size_t kMax = 256;

    // At kMax the oldest slot, in ring order, is overwritten.
    void add(const glm::vec3& point, const glm::vec3& normal, float size);
    // Every hole ages; while the ring is not full, expired holes are dropped.
    void update(float dt);
    void clear();
    const std::vector<BulletHole>& holes() const { return holes_; }

    // 1 while younger than 150 s, then falling linearly to 0 at 200 s.
    static float fade(const BulletHole& h);

private:
    std::vector<BulletHole> holes_;
    uint8_t cursor_ = 0;
};

} // namespace tevak2
