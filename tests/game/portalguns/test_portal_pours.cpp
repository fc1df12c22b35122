#include "game/portalguns/PortalGun.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tevak2 {
namespace {

PortalOpening openingAt(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up)
{
    PortalOpening o;
    o.open = 1;
    o.center = center;
    o.normal = normal;
    o.up = up;
    o.right = glm::cross(up, normal);
    return o;
}

// Fluid over a floor opening pours out of an exit facing each of the six ways:
// the cell straight over the entrance's middle comes out one cell in front of
// the exit's middle, the cells around it keep their places on the exit (a step
// along x over the entrance is a step along the exit's right, a step along z one
// along its up), and what pours back lands over the entrance.
TEST(PortalPours, FluidLeavesAnExitFacingEachWayOneCellOut)
{
    const PortalOpening entrance = openingAt({0.5f, 1.0f, 0.5f}, {0, 1, 0}, {0, 0, 1});
    const struct {
        const char* name;
        glm::vec3 center, normal, up;
        glm::ivec3 middle, back;
    } exits[] = {
        {"+x", {20.0f, 5.0f, 3.5f}, {1, 0, 0}, {0, 1, 0}, {20, 5, 3}, {0, 1, 1}},
        {"-x", {20.0f, 5.0f, 3.5f}, {-1, 0, 0}, {0, 1, 0}, {19, 5, 3}, {0, 1, 1}},
        {"+z", {7.5f, 5.0f, 30.0f}, {0, 0, 1}, {0, 1, 0}, {7, 5, 30}, {0, 1, 1}},
        {"-z", {7.5f, 5.0f, 30.0f}, {0, 0, -1}, {0, 1, 0}, {7, 5, 29}, {0, 1, 1}},
        {"+y", {7.5f, 40.0f, 3.5f}, {0, 1, 0}, {0, 0, 1}, {7, 40, 3}, {0, 1, 0}},
        {"-y", {7.5f, 40.0f, 3.5f}, {0, -1, 0}, {1, 0, 0}, {7, 39, 3}, {0, 1, 0}},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        PortalPair pair;
        pair.p[0] = entrance;
        pair.p[1] = openingAt(e.center, e.normal, e.up);
        const glm::vec3 right = pair.p[1].right;
        glm::ivec3 out(0);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                SCOPED_TRACE(testing::Message() << "cell over the entrance " << dx << "," << dz);
                const glm::ivec3 want = e.middle + glm::ivec3(right) * dx + glm::ivec3(e.up) * dz;
                ASSERT_TRUE(portalFluidDestination(pair, 0, {dx, 1, dz}, out));
                EXPECT_EQ(out, want);
            }
        // Back the other way from the cell in front of the exit's middle:
        // over the entrance, half a cell along its up where the exit's middle
        // lies on a cell edge.
        ASSERT_TRUE(portalFluidDestination(pair, 0, e.middle, out));
        EXPECT_EQ(out, e.back);
    }
}

} // namespace
} // namespace tevak2
