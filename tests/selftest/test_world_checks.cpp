#include "selftest/JadeChunkStreamingChecks.h"
#include "selftest/RevavAriFirehouseChecks.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

namespace {

struct WorldCheckTally {
    int checks;
    int failed;
    std::string out;
};

WorldCheckTally runWorldCheck(void (*fn)())
{
    const int checks = selftest::checks;
    const int failed = selftest::failed;
    testing::internal::CaptureStdout();
    fn();
    WorldCheckTally t{selftest::checks - checks, selftest::failed - failed, testing::internal::GetCapturedStdout()};
    selftest::checks = checks;
    selftest::failed = failed;
    return t;
}

} // namespace

TEST(WorldTopicChecks, FirehouseAndJadeStreamingPassWithTheirCheckCounts)
{
    const WorldCheckTally fire = runWorldCheck(checkRevavAriFirehouse);
    EXPECT_EQ(fire.checks, 5);
    EXPECT_EQ(fire.failed, 0) << fire.out;
    EXPECT_NE(fire.out.find("[selftest] Revav Ari Firehouse"), std::string::npos) << fire.out;

    const WorldCheckTally jade = runWorldCheck(checkJadeChunkStreaming);
    EXPECT_EQ(jade.checks, 3);
    EXPECT_EQ(jade.failed, 0) << jade.out;
    EXPECT_NE(jade.out.find("[selftest] Jade 7x7 chunks: first "), std::string::npos) << jade.out;
    EXPECT_NE(jade.out.find(", cave solves "), std::string::npos) << jade.out;
}

TEST(WorldTopicChecks, ClimateSuiteSamplesEveryColumnAndPair)
{
    // 3 x 129 x 129 samples + 5 climates + 5 x 16 bird checks + 300 name pairs + 3 entity checks.
    const WorldCheckTally birds = runWorldCheck(testClimateBirds);
    EXPECT_EQ(birds.checks, 50311);
    EXPECT_EQ(birds.failed, 0) << birds.out;
}
