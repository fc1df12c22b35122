// More suites whose checks are given step by step: each runs alone, passes and
// makes the sum of its steps, so a check lost (or one added beside them) shows.

#include "support/SuiteTally.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(SuiteCounts, MoreSuitesMakeTheChecksOfTheirSteps)
{
    const struct {
        void (*fn)();
        const char* suite;
        int checks;
    } rows[] = {
        // 3 layers, 2 of the hash, 4 of the legacy skin, the refusal, the file,
        // 18 arm directions, the rest pose twice and the offset.
        {testPlayerSkins, "testPlayerSkins", 32},
        // 2 + 2 of the faces and the box, 3 up the wall, 3 along the ceiling, 2
        // looking down, 4 letting go, the bare wall, the coat's edge, the side
        // wall and the 3 chambers.
        {testAdhesionWalk, "testAdhesionWalk", 22},
        // 8 of the sealed frames, 13 of the eleven invite rows, 6 of the links.
        {testRelayCrypto, "testRelayCrypto", 27},
        // 1 + 2 + 1 to the direct path, 4 after the stall, 3 on the relay's
        // return; 1 + 2 + 1 to the full seat, 1 after the second stall, 2 + 3
        // on the way back into it.
        {testNetRelayStallAndRejoin, "testNetRelayStallAndRejoin", 21},
        // 2 joins, 2 connected, 8 of the first exchange, 3 of the changed skin.
        {testNetPlayerSkins, "testNetPlayerSkins", 15},
    };
    BlockRegistry::init();
    ItemRegistry::init();
    for (const auto& r : rows) {
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { r.fn(); });
        const std::string& out = tally.out;
        EXPECT_EQ(tally.checks, r.checks) << r.suite << "\n" << out;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << out;
    }
}
