/*
 * Generates two chosen chunks and checks that the listed columns end in gravel. Each column must
 * first pass two asserted preconditions, the Mountains biome and a steepest neighbour step of 5,
 * so a terrain change that moves a slope is reported as that and not as missing gravel.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

int topOf(const Chunk& c, int lx, int lz)
{
    // The scan stops at 0 without testing it, so an all-air column also gives 0.
    int y = 255;
    while (y > 0 && c.getBlock(lx, y, lz) == BlockId::Air)
        --y;
    return y;
}

} // namespace

// Scree lies on mountainsides from a slope of 5 up: on two slopes that fall
// exactly 5 blocks a step, the columns the scree noise picks are gravel on top.
TEST(MountainScree, GravelLiesOnSlopesOfFive)
{
    BlockRegistry::init();
    struct Slope {
        uint32_t seed;
        ChunkPos chunk;
        std::vector<std::pair<int, int>> gravel; // chunk-local x, z
    };
    const Slope slopes[] = {
        {1337u, {-66, 54}, {{12, 10}, {13, 10}, {12, 11}, {13, 11}, {12, 12}, {13, 12}, {11, 13}, {12, 13}, {13, 13}}},
        {20260702u, {-42, -117}, {{5, 10}, {5, 11}, {7, 11}, {7, 12}, {8, 12}, {6, 13}, {7, 13}, {4, 14}, {5, 14}}},
    };
    for (const Slope& s : slopes) {
        const WorldGen gen(s.seed);
        Chunk c(s.chunk);
        gen.generateChunk(c);
        for (const auto& [lx, lz] : s.gravel) {
            SCOPED_TRACE(testing::Message() << "seed " << s.seed << ", column " << s.chunk.x * 16 + lx << ","
                                            << s.chunk.z * 16 + lz);
            ASSERT_EQ(gen.biomeAt(s.chunk.x * 16 + lx, s.chunk.z * 16 + lz), Biome::Mountains);
            const int top = topOf(c, lx, lz);
            // The steepest step, up or down, to a side neighbour. The listed columns lie at least
            // one block inside the border, so lx + dx and lz + dz stay within 0 to 15.
            int fall = 0;
            for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                fall = std::max(fall, std::abs(top - topOf(c, lx + dx, lz + dz)));
            ASSERT_EQ(fall, 5) << "not a slope of 5";
            EXPECT_EQ(c.getBlock(lx, top, lz), BlockId::Gravel);
        }
    }
}
