// Each tetromino body is its four blocks, and a body built turned reads back its turn.

#include "softbody/SoftbodyLattice.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tevak2 {
namespace {

TEST(TetrominoShapes, EachShapeHasTheNodesOfItsFourBlocks)
{
    // Two cells a block, so a block spans 3x3 nodes in its plane and 3 deep;
    // a row of four, and every four-block shape but the square, share 27 plane nodes.
    struct Shape {
        const char* name;
        int32_t shape;
        int32_t particles;
    };
    const Shape shapes[] = {
        {"I", 1, 81}, {"O", 2, 75}, {"T", 3, 81}, {"S", 4, 81}, {"Z", 5, 81}, {"J", 6, 81}, {"L", 7, 81},
    };
    for (const Shape& s : shapes) {
        SoftbodyLattice l;
        l.resetShape({0.0f, 70.0f, 0.0f}, glm::vec3(0.5f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), s.shape);
        ASSERT_TRUE(l.ready()) << s.name;
        EXPECT_EQ(l.count(), s.particles) << s.name;
    }
}

TEST(TetrominoShapes, ABodyBuiltTurnedReadsBackItsTurn)
{
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f}) {
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
        SoftbodyLattice l;
        l.resetShape({0.0f, 70.0f, 0.0f}, glm::vec3(0.5f), turn, 3);
        l.metrics();
        EXPECT_NEAR(std::fabs(glm::dot(l.rotation, turn)), 1.0f, 1e-3f) << degrees;
    }
}

} // namespace
} // namespace tevak2
