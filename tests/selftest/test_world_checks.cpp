/*
 * Runs world self-test suites through runTallied and holds each tally to a fixed number of checks,
 * so a check that silently drops out fails here even when the suite itself passes. The captured
 * output is searched for report lines and printed when an expectation fails. The flora rules are
 * also fed bad counts on purpose, to show that they can fail.
 */
#include "support/SuiteTally.h"

#include "selftest/FloraCensusChecks.h"
#include "selftest/JadeChunkStreamingChecks.h"
#include "selftest/RevavAriFirehouseChecks.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;


TEST(WorldTopicChecks, FirehouseAndJadeStreamingPassWithTheirCheckCounts)
{
    const testsupport::SuiteTally fire = testsupport::runTallied(checkRevavAriFirehouse);
    EXPECT_EQ(fire.checks, 5);
    EXPECT_EQ(fire.failed, 0) << fire.out;
    EXPECT_NE(fire.out.find("[selftest] Revav Ari Firehouse"), std::string::npos) << fire.out;

    const testsupport::SuiteTally jade = testsupport::runTallied(checkJadeChunkStreaming);
    EXPECT_EQ(jade.checks, 3);
    EXPECT_EQ(jade.failed, 0) << jade.out;
    EXPECT_NE(jade.out.find("[selftest] Jade 7x7 chunks: first "), std::string::npos) << jade.out;
    EXPECT_NE(jade.out.find(", cave solves "), std::string::npos) << jade.out;
}

TEST(WorldTopicChecks, ClimateSuiteSamplesEveryColumnAndPair)
{
    // 3 x 129 x 129 samples + 5 climates + 5 x 16 bird checks + 300 name pairs + 3 entity checks.
    const testsupport::SuiteTally birds = testsupport::runTallied(testClimateBirds);
    // The samples alone make 3 x 16641 = 49923; the other groups add 5 + 80 + 300 + 3 = 388.
    EXPECT_EQ(birds.checks, 50311);
    EXPECT_EQ(birds.failed, 0) << birds.out;
}

TEST(WorldTopicChecks, GeneratedFloraRulesFailUnderTheirOwnNames)
{
    // A person reading the run greps for these texts: the counts by their own names.
    const struct {
        int buriedTurf, floating, strayPads;
        const char* failLine;
    } cases[] = {
        {1, 0, 0, "  FAIL: buriedTurf == 0  ("},
        {0, 3, 0, "  FAIL: floating == 0  ("},
        {0, 0, 2, "  FAIL: strayPads == 0  ("},
    };
    // Each row breaks one rule and leaves two intact. A rule is one check however large its count,
    // so 3 floating blocks still give one failure out of three checks.
    for (const auto& c : cases) {
        const testsupport::SuiteTally t =
            testsupport::runTallied([&] { checkGeneratedFloraRules(c.buriedTurf, c.floating, c.strayPads); });
        EXPECT_EQ(t.checks, 3);
        EXPECT_EQ(t.failed, 1) << t.out;
        EXPECT_NE(t.out.find(c.failLine), std::string::npos) << t.out;
    }
    const testsupport::SuiteTally clean = testsupport::runTallied([] { checkGeneratedFloraRules(0, 0, 0); });
    EXPECT_EQ(clean.checks, 3);
    EXPECT_EQ(clean.failed, 0) << clean.out;
}
