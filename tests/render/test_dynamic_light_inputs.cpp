// A light whose position or colour holds any non-finite channel is dropped: one
// such light would turn every lit pixel near it to garbage.

#include "render/DynamicLights.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tevak2;

TEST(DynamicLightInputs, AnyNonFiniteChannelDropsTheLight)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    const glm::vec3 pos(1.0f, 2.0f, 3.0f), col(1.0f, 0.5f, 0.25f);
    for (int which = 0; which < 2; ++which) {     // position, colour
        for (int channel = -1; channel < 3; ++channel) { // -1: all finite
            for (float v : bad) {
                SCOPED_TRACE(testing::Message() << (which ? "colour" : "position") << " channel " << channel << " "
                                                << v);
                glm::vec3 p = pos, c = col;
                if (channel >= 0)
                    (which ? c : p)[channel] = v;
                DynamicLightSet set;
                set.begin(glm::vec3(0.0f));
                set.add(p, 4.0f, c, 1.0f, 0.0f);
                EXPECT_EQ(set.count(), channel < 0 ? 1 : 0);
                const glm::vec3 lit = set.illuminationAt(pos);
                EXPECT_TRUE(std::isfinite(lit.x) && std::isfinite(lit.y) && std::isfinite(lit.z));
            }
        }
    }
}
