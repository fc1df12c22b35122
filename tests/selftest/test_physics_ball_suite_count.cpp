// The ball suite's check count follows from its scenes: 2 + 72 + 123 per shape
// on the ledge, 90 x (2 + the shape's surface points) + 1 per shape on the
// floor, five fixed checks of the ball scenes' ground, then 24 for the scenes
// with mobs. A check added beside them, or one lost, shows here.

#include "support/SuiteTally.h"

#include "selftest/SelfTest.h"
#include "softbody/SoftbodyLattice.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

using namespace tevak2;

TEST(SuiteCounts, PhysicsBallSuiteMakesTheChecksOfItsScenes)
{
    int expected = 2 + 72 + 8 * 123 + 5 + (6 + 6 + 2 + 3 + 4 + 1 + 2);
    for (int shape = 0; shape < 8; ++shape) {
        SoftbodyLattice solid;
        solid.resetShape({0.0f, 66.0f, 0.0f}, glm::vec3(0.55f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), shape);
        expected += 90 * (2 + static_cast<int>(solid.surface().size())) + 1;
    }
    void (*fn)() = nullptr;
    for (int i = 0; i < kSelfTestCount; ++i)
        if (std::string(kSelfTests[i].name) == "testPhysicsBallVsMobs")
            fn = kSelfTests[i].fn;
    ASSERT_NE(fn, nullptr);
    const testsupport::SuiteTally tally = testsupport::runTallied(fn);
    EXPECT_EQ(tally.checks, expected);
    EXPECT_EQ(tally.failed, 0) << tally.out;
}
