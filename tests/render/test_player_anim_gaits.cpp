/*
 * Checks the symmetry of the procedural walking poses without pinning exact angles. Each gait is
 * posed at phase 0 and at two opposite points of its cycle, and the limb angles are compared as
 * differences from the phase 0 pose. That removes a gait's fixed bend, which would otherwise break
 * the mirror test.
 */
#include "render/PlayerSkinRenderer.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Every striding gait swings the left limbs against the right ones, and each arm against the leg on its own side.
TEST(PlayerAnimGaits, StridesMirrorLeftAndRightAndSwingArmsAgainstLegs)
{
    struct Case {
        const char* name;
        PlayerAnim::Motion motion;
    };
    PlayerAnim::Motion walk, sprint, sneak, crawl;
    walk.speed = 3.0f;
    sprint.speed = 6.0f;
    sprint.sprinting = true;
    sneak.speed = 2.0f;
    sneak.sneaking = true;
    crawl.speed = 1.0f;
    crawl.crawling = true;
    const Case cases[] = {{"walk", walk}, {"sprint", sprint}, {"sneak", sneak}, {"crawl", crawl}};
    for (const Case& c : cases) {
        const SolPose rest = PlayerAnim::pose(c.motion, 0.0f, 0.0f);
        // A quarter and three quarters of a full turn, where a sine swing reaches its two
        // extremes.
        for (float phase : {1.5707964f, 4.712389f}) {
            SCOPED_TRACE(testing::Message() << c.name << " phase " << phase);
            const SolPose p = PlayerAnim::pose(c.motion, phase, 0.0f);
            const float armR = p.armRPitchDeg - rest.armRPitchDeg;
            const float armL = p.armLPitchDeg - rest.armLPitchDeg;
            const float legR = p.legRPitchDeg - rest.legRPitchDeg;
            const float legL = p.legLPitchDeg - rest.legLPitchDeg;
            EXPECT_GT(std::abs(armR), 1.0f);
            EXPECT_GT(std::abs(legR), 1.0f);
            EXPECT_NEAR(armL, -armR, 1e-3f);
            EXPECT_NEAR(legL, -legR, 1e-3f);
            // A negative product means that the arm and leg on one side turn in opposite
            // directions.
            EXPECT_LT(armR * legR, 0.0f);
            EXPECT_FLOAT_EQ(p.armRSplayDeg, p.armLSplayDeg);
            EXPECT_FLOAT_EQ(p.legRSplayDeg, p.legLSplayDeg);
        }
    }
}

} // namespace
} // namespace tevak2
