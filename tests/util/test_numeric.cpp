#include "util/Numeric.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tevak2;

// The world, the painters, the villagers' names and the music all draw from
// this mixer, so a changed constant or shift would move every one of them.
TEST(Numeric, Lowbias32GivesItsKnownValuesRoundByRound)
{
    struct Case {
        uint32_t in;
        uint32_t firstRound; // after the first shift and the first round
        uint32_t mixed;
    };
    const Case cases[] = {
        {0u, 0u, 0u},
        {1u, 0x7FEBCAFBu, 0x688990C0u},
        {2u, 0xFFD795F6u, 0xD1132181u},
        {123456789u, 0xB39FD28Bu, 0xA8F1DB88u},
        {0x9E3779B9u, 0x641ED1CAu, 0x01FCE552u},
        {0xFFFFFFFFu, 0xCAD295A6u, 0x6768824Au},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowbias32(c.in), c.mixed) << c.in;
        EXPECT_EQ(lowbias32Round1(c.in ^ (c.in >> 16)), c.firstRound) << c.in;
        EXPECT_EQ(lowbias32Round2(c.firstRound), c.mixed) << c.in;
    }
}
