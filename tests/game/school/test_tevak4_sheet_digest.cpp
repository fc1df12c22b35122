// The school's sprite sheet is painted in code from hand-placed shapes; any
// shape that moves, resizes or changes colour changes the picture, so the
// whole sheet is pinned by one digest of its bytes.

#include "game/school/Tevak4Art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tevak2::school;

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (const uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

TEST(Tevak4Sheet, PaintsTheSamePicture)
{
    EXPECT_EQ(fnv1a(buildSchoolSheet()), 0x4a108fe40a91b9dfull);
}
