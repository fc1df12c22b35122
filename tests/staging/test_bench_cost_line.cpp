// The bench cost line's p99 of a long run is the 99th percentile, not the worst frame.

#include "staging/RunReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

TEST(BenchCostLine, EachSeriesReportsItsOwnNinetyNinthPercentile)
{
    std::vector<double> ramp;
    for (int i = 1; i <= 200; ++i)
        ramp.push_back(i);
    BenchSeries b;
    b.frameMs = ramp;
    b.cpuMs = ramp;
    b.gpuMs = ramp;
    b.warmupComplete = true;
    const std::vector<std::string> lines = benchReportLines(b, 8, 1.0, 0, 0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "bench cost: cpu p50=101.000ms p99=199.000ms | gpu p50=101.000ms p99=199.000ms "
                        "(present wait excluded)");
}
