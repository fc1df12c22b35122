#include "game/portalguns/PortalGun.h"
#include "support/RecordedText.h"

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

std::string cellText(const glm::ivec3& c)
{
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

// Fluid over a floor opening pours out of an exit facing each of the six ways:
// the cell straight over the entrance's middle comes out one cell in front of
// the exit's middle, the cells around it keep their places on the exit, and
// what pours back lands over the entrance.
TEST(PortalPours, FluidLeavesAnExitFacingEachWayOneCellOut)
{
    const PortalOpening entrance = openingAt({0.5f, 1.0f, 0.5f}, {0, 1, 0}, {0, 0, 1});
    const struct {
        const char* name;
        glm::vec3 center, normal, up;
    } exits[] = {
        {"+x", {20.0f, 5.0f, 3.5f}, {1, 0, 0}, {0, 1, 0}},  {"-x", {20.0f, 5.0f, 3.5f}, {-1, 0, 0}, {0, 1, 0}},
        {"+z", {7.5f, 5.0f, 30.0f}, {0, 0, 1}, {0, 1, 0}},  {"-z", {7.5f, 5.0f, 30.0f}, {0, 0, -1}, {0, 1, 0}},
        {"+y", {7.5f, 40.0f, 3.5f}, {0, 1, 0}, {0, 0, 1}},  {"-y", {7.5f, 40.0f, 3.5f}, {0, -1, 0}, {1, 0, 0}},
    };
    std::string t;
    for (const auto& e : exits) {
        PortalPair pair;
        pair.p[0] = entrance;
        pair.p[1] = openingAt(e.center, e.normal, e.up);
        glm::ivec3 out(0);
        ASSERT_TRUE(portalFluidDestination(pair, 0, {0, 1, 0}, out)) << e.name;
        EXPECT_EQ(out, glm::ivec3(glm::floor(e.center + e.normal * 0.5f))) << e.name;
        t += std::string("exit ") + e.name + ":";
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const bool pours = portalFluidDestination(pair, 0, {dx, 1, dz}, out);
                t += " " + (pours ? cellText(out) : std::string("-"));
            }
        // Back the other way from the cell in front of the exit's middle:
        // over the entrance, half a cell along its up where the exit's middle
        // lies on a cell edge.
        const glm::ivec3 front(glm::floor(e.center + e.normal * 0.5f));
        ASSERT_TRUE(portalFluidDestination(pair, 0, front, out)) << e.name;
        EXPECT_EQ(out.y, 1) << e.name;
        t += " back " + cellText(out) + "\n";
    }
    testsupport::expectMatchesRecord("portal_pour_exits", t);
}

} // namespace
} // namespace tevak2
