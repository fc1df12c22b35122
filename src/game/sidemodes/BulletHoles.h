#pragma once

// The bullet holes left on block faces; each fades out after a while.

#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

struct BulletHole {
    glm::vec3 pos{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
    float size = 0.05f;
};

struct BulletHoles {
    std::vector<BulletHole> holes;

    // Every hole ages; one that has faded out is dropped.
    void update(float dt);

    // 1 while younger than 150 s, then falling linearly to 0 at 200 s.
    static float fade(const BulletHole& h);
};

} // namespace tevak2
