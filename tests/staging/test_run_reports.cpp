// The report lines at the end of a run of counted frames.

#include "support/EntityTestWorld.h"
#include "session/state/FrameState.h"
#include "staging/RunReports.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

TEST(RunReports, PercentilesAndBenchLines)
{
    // -1 marks an empty series, a value that no measured time can have.
    EXPECT_EQ(seriesPercentile({}, 95), -1.0);
    std::vector<double> v;
    // Filled from 100 down to 1, so the right answer needs sorting. The results fit a zero-based
    // index of count * percent / 100, rounded down: 100 * 95 / 100 = 95, and the sorted value
    // there is 96. A single sample gives index 0.
    for (int i = 100; i >= 1; --i)
        v.push_back(i);
    EXPECT_EQ(seriesPercentile(v, 95), 96.0);
    EXPECT_EQ(seriesPercentile(v, 99), 100.0);
    EXPECT_EQ(seriesPercentile({7.0}, 99), 7.0);

    BenchSeries b;
    b.frameMs = {10, 20, 30, 40};
    b.cpuMs = {4, 8, 6, 2};
    b.draws = {100, 100, 200, 200};
    b.triangles = {1000, 3000, 1000, 3000};
    b.warmupComplete = true;
    // A driver that cannot time the GPU: its figure and its empty series read -1.
    const std::vector<std::string> lines = benchReportLines(b, 8, -1.0, 361, 289);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("bench zones: world ", 0), 0u);
    EXPECT_NE(lines[0].find(" render "), std::string::npos);
    // The length cut from the end must equal that of the expected text: 10 characters for " gpu
    // -1.00", and 9 for " gpu 2.00" further down.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 10), " gpu -1.00");
    EXPECT_EQ(lines[1], "bench cost: cpu p50=6.000ms p99=8.000ms | gpu p50=-1.000ms p99=-1.000ms (present wait excluded)");
    // The frames sum to 100 ms over 4, so the average is 25 ms and 1000 / 25 gives 40 fps. Draws
    // are 600 / 4 = 150, and triangles 8000 / 4 = 2000, shown as 2k. The median of four takes
    // index 2, hence 30 and not 25.
    EXPECT_EQ(lines[2], "bench: 4 frames rd=8 warmup=complete | avg=25.000ms (40 fps) p50=30.000ms p99=40.000ms | "
                        "avg draws=150 tris=2k | loaded=361 meshes=289");
    b.warmupComplete = false;
    EXPECT_NE(benchReportLines(b, 8, -1.0, 0, 0)[2].find("warmup=INCOMPLETE"), std::string::npos);

    // A driver that times its frames.
    b.gpuMs = {3, 1, 2};
    const std::vector<std::string> timed = benchReportLines(b, 8, 2.0, 0, 0);
    EXPECT_EQ(timed[0].substr(timed[0].size() - 9), " gpu 2.00");
    EXPECT_EQ(timed[1], "bench cost: cpu p50=6.000ms p99=8.000ms | gpu p50=2.000ms p99=3.000ms (present wait excluded)");
}

TEST(RunReports, PassLineNamesEveryPassAndAddsThemUp)
{
    BenchSeries b;
    b.frameMs = {10, 20, 30, 40};
    b.cpuMs = b.draws = b.triangles = {1, 1, 1, 1};
    EXPECT_EQ(benchReportLines(b, 8, -1.0, 0, 0).size(), 3u) << "no split frame, no pass line";
    std::array<double, PassClock::kPassCount> one{};
    std::array<double, PassClock::kPassCount> two{};
    // Pass p averages (p + 2p + 1) / 2, so neighbours differ by 1.5 and a swapped name or slot
    // shows. Pass 0 gives 0.50 and pass 10 gives 15.50. The frames add up to 55 and 121, whose
    // mean is the 88.00 expected for both sum and frame.
    for (int32_t p = 0; p < PassClock::kPassCount; ++p) {
        one[static_cast<size_t>(p)] = p;
        two[static_cast<size_t>(p)] = 2.0 * p + 1.0;
    }
    b.passMs = {one, two};
    b.splitFrameMs = {55.0, 121.0};
    const std::vector<std::string> lines = benchReportLines(b, 8, -1.0, 0, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("bench cost: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("bench: ", 0), 0u) << "the whole frames' lines stay together";
    EXPECT_EQ(lines[3], "bench passes: main 0.50 opaque 2.00 cutout 3.50 sky 5.00 entities 6.50 translucent 8.00 "
                        "viewmodel 9.50 glow 11.00 resolve 12.50 hud 14.00 present 15.50 | sum 88.00 frame 88.00 "
                        "longest 121.00 ms over 2 split frames (wall time, device finished at each pass)");
    b.passesOnGpu = true;
    EXPECT_NE(benchPassLine(b).find("(gpu timer queries)"), std::string::npos);
    // Only the pass times are cleared and the split frame times stay, so it is the empty pass list
    // that yields "none".
    b.passMs.clear();
    EXPECT_EQ(benchPassLine(b), "bench passes: none");
}

TEST(FrameReports, WaterUnitsCountSourcesAndLevels)
{
    testsupport::initBlockTables();
    World w;
    w.setBlockWithState(0, 10, 0, BlockId::Water, 255); // a source: 16
    w.setBlockWithState(1, 10, 0, BlockId::Water, 0);   // full flowing: 16
    w.setBlockWithState(2, 10, 0, BlockId::Water, 7);   // 9
    w.setBlockWithState(3, 10, 0, BlockId::Water, 40);  // an out-of-range level counts nothing
    w.setBlockWithState(4, 10, 0, BlockId::Lava, 0);    // not water
    w.setBlockWithState(5, 11, 0, BlockId::Water, 255); // outside the box
    // Both corners belong to the box: 16 + 16 + 9 = 41. The taller box below also takes in the
    // source at height 11, giving 57.
    EXPECT_EQ(waterUnits(w, {0, 10, 0}, {5, 10, 0}), 41);
    EXPECT_EQ(waterUnits(w, {0, 0, 0}, {5, 20, 0}), 57);
    // Corners given in the wrong order are not swapped; the box simply holds no cells.
    EXPECT_EQ(waterUnits(w, {5, 10, 0}, {0, 10, 0}), 0) << "an empty box";
}

TEST(FrameReports, MenuCheckLines)
{
    // Slot 0 belongs to CubeBoot, slot 1 is shared by the Blank Room and Orbital walks, and slot 2
    // is for Extras.
    std::array<int32_t, 3> failures{2, 3, 0};
    EXPECT_EQ(menuCheckLine("cubeboot-test", failures, true), "CubeBoot navigation: 2 failed");
    EXPECT_EQ(menuCheckLine("whitespace-test", failures, true), "Blank Room navigation: 3 failed");
    EXPECT_EQ(menuCheckLine("orbital-test", failures, true), "Orbital navigation: 3 failed");
    EXPECT_EQ(menuCheckLine("extras-test", failures, true), "Extras navigation: 0 failed");
    // An unfinished Extras walk counts as one more failure, and the call writes it into the array,
    // so the finished case has to be checked before this one.
    EXPECT_EQ(menuCheckLine("extras-test", failures, false), "Extras navigation: 1 failed");
    EXPECT_EQ(failures[2], 1) << "the unfinished check's failure is kept for the exit status";
    EXPECT_EQ(menuCheckLine("", failures, false), "");
    EXPECT_EQ(menuCheckLine("settings", failures, false), "");
}

} // namespace
} // namespace tevak2
