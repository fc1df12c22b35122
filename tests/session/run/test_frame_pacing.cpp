// Frame pacing, the world clock's time speed and sub-steps, and the pacing report.

#include "session/run/FramePacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr double kP60 = 1.0 / 60.0;

TEST(FramePacing, StepsAt60HzFromAnEmptyDebt)
{
    struct Case {
        double raw;
        double expected;
        double residualAfter;
    };
    const Case cases[] = {
        {0.0169, 0.0169, 0.0},                          // error within the repay limit
        {0.0200, kP60 + 0.00025, 0.0200 - kP60 - 0.00025}, // a slice passed on, the rest kept
        {0.0250, 0.0250, 0.0},                          // 1.5 periods: too far from either
        {0.0300, 2 * kP60 - 0.00025, 0.0300 - 2 * kP60 + 0.00025},
        {0.0340, 2 * kP60 + 0.00025, 0.0340 - 2 * kP60 - 0.00025},
        {0.0020, 0.0020, 0.0},                          // far below one refresh: passed through
        {0.0125, kP60 - 0.00025, 0.0125 - kP60 + 0.00025}, // 0.75 periods still snaps to one
    };
    for (const Case& c : cases) {
        double residual = 0.0;
        const double got = pacedFrameDt(c.raw, kP60, residual);
        EXPECT_NEAR(got, c.expected, 1e-12) << c.raw;
        EXPECT_NEAR(residual, c.residualAfter, 1e-12) << c.raw;
    }
}

TEST(FramePacing, DebtRulesAndInvalidInput)
{
    double residual = 2.5 * kP60; // beyond two periods: dropped, raw passed through
    EXPECT_EQ(pacedFrameDt(0.017, kP60, residual), 0.017);
    EXPECT_EQ(residual, 0.0);

    residual = 0.004;
    EXPECT_EQ(pacedFrameDt(0.0, kP60, residual), 0.0);
    EXPECT_EQ(pacedFrameDt(-1.0, kP60, residual), -1.0);
    EXPECT_EQ(pacedFrameDt(0.02, 0.0, residual), 0.02);
    EXPECT_EQ(residual, 0.004); // kept by invalid input

    // A steady stream of slightly long frames is paid back in slices without drift.
    residual = 0.0;
    double real = 0.0, game = 0.0;
    for (int i = 0; i < 600; ++i) {
        const double raw = kP60 + ((i % 3) - 1) * 0.0009;
        real += raw;
        game += pacedFrameDt(raw, kP60, residual);
    }
    EXPECT_NEAR(game, real, 2 * kP60);
}

TEST(WorldClock, SpeedSubStepsAndPlayerStep)
{
    struct Case {
        float speed;
        bool follows;
        float step;
        int32_t subSteps;
        float subLength;
        float playerStep;
    };
    const Case cases[] = {
        {1.0f, false, 0.0333f, 1, 0.0333f, 0.0333f},
        {2.0f, false, 0.0333f, 2, 0.0333f, 0.0333f},
        {100.0f, false, 0.0333f, 8, 0.05f, 0.0333f},
        {0.0f, false, 0.0333f, 0, 0.0f, 0.0333f},
        {0.0f, true, 0.0333f, 0, 0.0f, 0.0f},
        {2.0f, true, 0.0333f, 2, 0.0333f, 0.0666f},
        {0.5f, true, 0.02f, 1, 0.01f, 0.01f},
    };
    for (const Case& c : cases) {
        WorldClock clock;
        clock.scale = c.speed;
        clock.affectPlayer = c.follows;
        const WorldClock::Step s = clock.advance(10.0, 0.02, c.step);
        EXPECT_EQ(s.subSteps, c.subSteps) << c.speed;
        EXPECT_NEAR(s.subStepLength, c.subLength, 1e-6) << c.speed;
        EXPECT_NEAR(s.playerStep, c.playerStep, 1e-6) << c.speed;
        EXPECT_NEAR(s.scaledStep, c.speed * c.step, 1e-6);
    }
}

TEST(WorldClock, OffsetGrowsOnlyWhileTheSpeedIsNotOne)
{
    WorldClock clock;
    WorldClock::Step s = clock.advance(5.0, 0.5, 0.0333f);
    EXPECT_DOUBLE_EQ(s.previousWorldTime, 4.5);
    EXPECT_DOUBLE_EQ(s.worldTime, 5.0);
    clock.scale = 3.0f;
    s = clock.advance(6.0, 1.0, 0.0333f);
    EXPECT_DOUBLE_EQ(s.previousWorldTime, 5.0);
    EXPECT_DOUBLE_EQ(s.offset, 2.0);
    EXPECT_DOUBLE_EQ(s.worldTime, 8.0); // three seconds of world time for one real one
    clock.scale = 1.0f;
    s = clock.advance(7.0, 1.0, 0.0333f);
    EXPECT_DOUBLE_EQ(s.previousWorldTime, 8.0);
    EXPECT_DOUBLE_EQ(s.worldTime, 9.0);
}

TEST(FramePacing, MedianAndReportLine)
{
    std::vector<double> empty;
    EXPECT_EQ(seriesMedian(empty), -1.0);
    std::vector<double> three = {3, 1, 2};
    EXPECT_EQ(seriesMedian(three), 2.0);
    EXPECT_EQ(three, (std::vector<double>{1, 2, 3}));

    // Twenty samples: ten of 16 ms, then alternating 16 and 33 ms.
    std::vector<double> samples(10, 16.0);
    for (int i = 0; i < 10; ++i)
        samples.push_back(i % 2 ? 33.0 : 16.0);
    const std::string line = pacingReportLine("cpu", samples, "OpenGL", true, 60);
    EXPECT_EQ(line, "pacing cpu (OpenGL, vsync 1, 60 Hz): 20 frames mean 20.25 ms median 16.00 sd 7.36 p5 16.00 "
                    "p95 33.00 max 33.00, uneven steps 45.0%");
    EXPECT_EQ(pacingReportLine("cpu", {}, "OpenGL", true, 60), "");
}

} // namespace
} // namespace tevak2
