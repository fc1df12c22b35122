#include "world/crucible/CrucibleTurretAim.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tevak2 {
namespace {

// A shot grazing a crate along any of its six faces is stopped, the lower
// faces as much as the upper ones; one a hair outside passes.
TEST(TurretAimFaces, ShotsAlongEveryFaceTouchTheBox)
{
    const AABB box{{2.0f, 64.0f, -1.0f}, {3.0f, 66.0f, 1.0f}};
    const struct {
        glm::vec3 eye, aim;
        bool blocked;
    } cases[] = {
        {{0.0f, 64.0f, 0.0f}, {6.0f, 64.0f, 0.0f}, true},   {{0.0f, 66.0f, 0.0f}, {6.0f, 66.0f, 0.0f}, true},
        {{0.0f, 65.0f, -1.0f}, {6.0f, 65.0f, -1.0f}, true}, {{0.0f, 65.0f, 1.0f}, {6.0f, 65.0f, 1.0f}, true},
        {{2.0f, 65.0f, -5.0f}, {2.0f, 65.0f, 5.0f}, true},  {{3.0f, 65.0f, -5.0f}, {3.0f, 65.0f, 5.0f}, true},
        {{0.0f, 63.9f, 0.0f}, {6.0f, 63.9f, 0.0f}, false},  {{1.9f, 65.0f, -5.0f}, {1.9f, 65.0f, 5.0f}, false},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(shotBlocked(t.eye, t.aim, {box}), t.blocked)
            << t.eye.x << "," << t.eye.y << "," << t.eye.z << " -> " << t.aim.x << "," << t.aim.y << "," << t.aim.z;
        const glm::vec3 d = t.aim - t.eye;
        const float len = glm::length(d);
        EXPECT_EQ(rayEntersBox(t.eye, d / len, len, box) >= 0.0f, t.blocked);
    }
}

} // namespace
} // namespace tevak2
