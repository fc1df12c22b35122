// Each tetromino body is its four blocks: the particle count of its node grid.

#include "softbody/SoftbodyLattice.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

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

} // namespace
} // namespace tevak2
