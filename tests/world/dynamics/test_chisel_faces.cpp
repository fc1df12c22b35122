// A ray into a whole chiselled block from any of its six sides, near or from
// far off, meets the layer of bits on that side, with that side's normal.

#include "block/BlockId.h"
#include "world/dynamics/ChiselCarving.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ChiselFaces, ARayMeetsTheBitsOnTheSideItEnters)
{
    const BitVolume full = Chisel::solid(BlockId::Stone);
    for (float far : {1.5f, 100.0f, 3000.0f})
        for (int axis = 0; axis < 3; ++axis)
            for (int side : {-1, 1}) {
                SCOPED_TRACE(testing::Message() << "axis " << axis << " side " << side << " from " << far);
                glm::vec3 origin(0.5f, 0.5f, 0.5f);
                glm::vec3 dir(0.0f);
                origin[axis] = side > 0 ? far : 1.0f - far;
                dir[axis] = side > 0 ? -1.0f : 1.0f;
                const Chisel::BitHit hit = Chisel::raycast(full, origin, dir, far + 2.0f);
                ASSERT_TRUE(hit.hit);
                glm::ivec3 normal(0);
                normal[axis] = side;
                EXPECT_EQ(hit.normal, normal);
                EXPECT_EQ(hit.bit[axis], side > 0 ? 15 : 0);
                EXPECT_EQ(hit.bit[(axis + 1) % 3], 8);
            }
}
