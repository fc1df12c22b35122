// The last chamber's repulsion-gel strip on the floor before its raised
// block: five cells wide (z -2..2) and six long, plain floor round it.

#include "block/BlockRegistry.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

namespace {

TEST(CrucibleRepulsionFloor, StripCoversItsBoxAndNoMore)
{
    BlockRegistry::init();
    const int x0 = 96 * 23; // the last chamber's first column
    const struct {
        int x, z;
        const char* block;
    } cases[] = {
        {64, -2, "repulsion_gel"}, {64, 2, "repulsion_gel"}, {69, -2, "repulsion_gel"},
        {69, 2, "repulsion_gel"},  {66, 0, "repulsion_gel"}, {64, -3, "air"},
        {69, -3, "air"},           {64, 3, "air"},           {69, 3, "air"},
        {63, 0, "air"},
    };
    for (const auto& c : cases) {
        uint8_t state = 9;
        const BlockId b = crucible::blockAt(x0 + c.x, 65, c.z, state);
        EXPECT_EQ(std::string(BlockRegistry::get(b).name), c.block) << c.x << "," << c.z;
        EXPECT_EQ(state, 0) << c.x << "," << c.z;
    }
}

} // namespace
