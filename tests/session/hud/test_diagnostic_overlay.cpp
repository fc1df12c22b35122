/*
 * Pins the diagnostic overlay's wording, colours and level cycling by calling its formatting
 * functions directly, without a session or a device. Where profiler figures are needed, the test
 * writes them into a FrameProfiler, calls beginFrame and then reads the rows. The expected texts
 * are compared character by character, so padding and rounding are part of what is kept.
 */
#include "session/hud/DiagnosticOverlay.h"

#include "util/FrameProfiler.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(DiagnosticOverlay, TheOverlayKeyCyclesThroughTheThreeLevels)
{
    int32_t level = 0;
    // Each result is fed back in, so the run 0, 1, 2, 0, 1 also shows the wrap.
    const int32_t seen[] = {1, 2, 0, 1};
    for (const int32_t expected : seen) {
        level = nextOverlayLevel(level);
        EXPECT_EQ(level, expected);
    }
    // A level outside the three falls back to 0 rather than counting on.
    EXPECT_EQ(nextOverlayLevel(7), 0);
}

TEST(DiagnosticOverlay, FrameRateLineAndColour)
{
    struct Case {
        double fps;
        const char* line;
        float green; // the colour's green channel tells the three bands apart
        float red;
    };
    // The band is chosen from the rate before rounding: 49.9 prints as FPS 50 just like 50.0, yet
    // takes the middle colour. The time is 1000 / fps, so 7.5 gives 133.3 ms.
    const Case cases[] = {
        {60.0, "FPS 60  (16.7 ms)", 1.0f, 0.35f},  {50.0, "FPS 50  (20.0 ms)", 1.0f, 0.35f},
        {49.9, "FPS 50  (20.0 ms)", 0.9f, 1.0f},   {30.0, "FPS 30  (33.3 ms)", 0.9f, 1.0f},
        {29.9, "FPS 30  (33.4 ms)", 0.35f, 1.0f},  {7.5, "FPS 8  (133.3 ms)", 0.35f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fpsLine(c.fps), c.line) << c.fps;
        EXPECT_FLOAT_EQ(fpsColour(c.fps).g, c.green) << c.fps;
        EXPECT_FLOAT_EQ(fpsColour(c.fps).r, c.red) << c.fps;
    }
    // A rate of zero has no frame time, so the bracketed part is left out.
    EXPECT_EQ(fpsLine(0.0), "FPS 0");
}

TEST(DiagnosticOverlay, ProfilerRowsShowTheGpuOnlyWhenTimed)
{
    FrameProfiler p;
    p.zoneMs[FrameProfiler::Render] = 12.5;
    p.counters[FrameProfiler::ChunkDraws] = 163;
    p.counters[FrameProfiler::Triangles] = 207000;
    // The figures are set before this call, and the rows read after it show 12.50 both as the time
    // and as the maximum.
    p.beginFrame();
    // A negative GPU time means it was not measured, which leaves one row for each zone plus the
    // closing row of counters.
    const std::vector<std::string> untimed = profilerRows(p, -1.0);
    ASSERT_EQ(untimed.size(), static_cast<size_t>(FrameProfiler::kZoneCount) + 1);
    EXPECT_EQ(untimed[FrameProfiler::Render], "render    12.50 ms  (max  12.50)");
    EXPECT_EQ(untimed.back(), "draws 163  culled 0  occl 0  tris 207k");
    for (const std::string& row : untimed)
        EXPECT_NE(row.rfind("gpu", 0), 0u) << row;
    const std::vector<std::string> timed = profilerRows(p, 3.25);
    ASSERT_EQ(timed.size(), untimed.size() + 1);
    // The GPU row takes the index at which the untimed list had its counters.
    EXPECT_EQ(timed[FrameProfiler::kZoneCount], "gpu        3.25 ms");
}

TEST(DiagnosticOverlay, HostingLineCountsPlayers)
{
    EXPECT_EQ(hostingLine(0), "NET: hosting  0 players");
    EXPECT_EQ(hostingLine(1), "NET: hosting  1 player");
    EXPECT_EQ(hostingLine(3), "NET: hosting  3 players");
}

TEST(DiagnosticOverlay, FacingWordsTurnAtTheQuarterBoundaries)
{
    const struct {
        float yaw;
        // Each quarter is centred on its axis and owns its lower bound: 44.9 is still east, 45.0
        // is south. Angles outside one turn wrap, so -90 reads as 270 and 405 as 45.
        const char* word;
    } cases[] = {{0.0f, "EAST (+X)"},     {44.9f, "EAST (+X)"},  {45.0f, "SOUTH (+Z)"}, {135.0f, "WEST (-X)"},
                 {225.0f, "NORTH (-Z)"},  {315.0f, "EAST (+X)"}, {-90.0f, "NORTH (-Z)"}, {405.0f, "SOUTH (+Z)"}};
    for (const auto& c : cases)
        EXPECT_STREQ(facingName(c.yaw), c.word) << c.yaw;
}

TEST(DiagnosticOverlay, RendererPanelSaysWhenTheBackEndCannotTime)
{
    EXPECT_EQ(rendererLines("opengl", false, -1.0), (std::vector<std::string>{"RENDERER opengl"}));
    // The same -1 adds nothing when the flag is false, but brings the notice when it is true.
    EXPECT_EQ(rendererLines("opengl", true, -1.0),
              (std::vector<std::string>{"RENDERER opengl", "GPU FRAME TIMING NOT EXPOSED BY THIS BACKEND"}));
    EXPECT_EQ(rendererLines("vulkan", true, 4.5).back(), "GPU FRAME 4.50 MS");
    FrameProfiler p;
    p.zoneMs[FrameProfiler::Frame] = 40.0;
    p.beginFrame();
    const std::vector<std::string> table = profilerTableLines(p);
    ASSERT_EQ(table.size(), static_cast<size_t>(FrameProfiler::kZoneCount));
    EXPECT_EQ(table[FrameProfiler::Frame], "frame      40.00 ms   max  40.00");
}

TEST(DiagnosticOverlay, ClientLineSaysWhenTheHostFellSilent)
{
    // Rates are rounded, 29.6 to 30, while the silent seconds are cut down: 1.6 shows 1s and 4.9
    // shows 4s. A silence of exactly 1.5 still counts as ok.
    EXPECT_EQ(clientNetLine(29.6f, 20.0f, 0.0), "NET: ok  rx 30/s  tx 20/s");
    EXPECT_EQ(clientNetLine(29.6f, 20.0f, 1.5), "NET: ok  rx 30/s  tx 20/s");
    EXPECT_EQ(clientNetLine(0.0f, 20.0f, 1.6), "NET: host silent 1s (recovering)");
    EXPECT_EQ(clientNetLine(0.0f, 20.0f, 4.9), "NET: host silent 4s (recovering)");
}

// The overview names every dimension the player can stand in: the HUD's names
// where it has them, the travel's for the dungeon, the Zodazed and a pocket.
TEST(DiagnosticOverlay, TheOverviewNamesEveryDimension)
{
    // The last row covers a number that has no name of its own.
    const struct {
        uint8_t dim;
        const char* name;
    } rows[] = {
        {0, "OVERWORLD"},   {1, "INFERNO"},          {2, "THE SECOND"},      {3, "REVAV ARI"},
        {4, "JADE"},        {5, "VADEZ UZED"},       {6, "SKYBLOCK"},        {7, "NOAH'S ARK"},
        {8, "AVELDRA"},     {9, "SCATLING"},         {10, "THE DUNGEON"},    {11, "LIMINAL LATTE ISLANDS"},
        {12, "THE ZODAZED"}, {13, "JORV'S DIMENSION"}, {14, "CRUCIBLE LABS"}, {15, "UNKNOWN"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tevak2::debugDimensionName(r.dim), r.name) << int(r.dim);
}
