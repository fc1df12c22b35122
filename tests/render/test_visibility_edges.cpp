#include "render/Culling.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Columns outside the graph's rectangle, on any of its four sides, are never hidden by it; inside, the graph decides.
TEST(VisibilityEdges, ColumnsPastEverySideOfTheGraphAreShown)
{
    VisibilityGraph g;
    g.originX = 10;
    g.originZ = -4;
    g.width = 3;
    g.depth = 2;
    g.columnVisible.assign(6, 0);
    g.columnVisible[1 * 3 + 2] = 1;
    const struct {
        int x, z;
        bool shown;
    } cases[] = {
        {9, -4, true},  {13, -4, true}, {10, -5, true}, {10, -2, true}, {13, -3, true}, {9, -3, true},
        {10, -4, false}, {11, -4, false}, {12, -3, true}, {12, -4, false}, {10, -3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.chunkVisible(ChunkPos{c.x, c.z}), c.shown) << c.x << ", " << c.z;
}

} // namespace
} // namespace tevak2
