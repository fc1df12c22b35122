// The frame profiler's rings: queries before any frame, averages, maxima and last
// values, the 120-frame window, counters, names and timed scopes.

#include "util/FrameProfiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tevak2 {
namespace {

// One frame of the given zone time and counter value, closed by the next beginFrame.
void frame(FrameProfiler& p, double ms, int64_t draws)
{
    p.zoneMs[FrameProfiler::Render] = ms;
    p.counters[FrameProfiler::ChunkDraws] = draws;
    p.beginFrame();
}

TEST(FrameProfiler, EveryQueryIsZeroBeforeTheFirstFrame)
{
    FrameProfiler p;
    p.zoneMs[FrameProfiler::Render] = 9.0; // the open frame is not in the rings yet
    for (int32_t z = -1; z <= FrameProfiler::kZoneCount; ++z) {
        EXPECT_EQ(p.avgMs(z), 0.0);
        EXPECT_EQ(p.maxMs(z), 0.0);
        EXPECT_EQ(p.lastMs(z), 0.0);
    }
    EXPECT_EQ(p.avgCount(FrameProfiler::Triangles), 0.0);
    EXPECT_EQ(p.lastCount(FrameProfiler::Triangles), 0.0);
}

TEST(FrameProfiler, AveragesMaximaAndLastOverTheFramesWritten)
{
    FrameProfiler p;
    p.zoneMs[FrameProfiler::Frame] = 1.0; // a frame opened before the first close counts too
    p.beginFrame();
    frame(p, 2.0, 10);
    frame(p, 6.0, 30);
    frame(p, 4.0, 20);
    EXPECT_DOUBLE_EQ(p.avgMs(FrameProfiler::Render), 3.0); // (0 + 2 + 6 + 4) / 4
    EXPECT_DOUBLE_EQ(p.maxMs(FrameProfiler::Render), 6.0);
    EXPECT_DOUBLE_EQ(p.lastMs(FrameProfiler::Render), 4.0);
    EXPECT_DOUBLE_EQ(p.avgCount(FrameProfiler::ChunkDraws), 15.0);
    EXPECT_DOUBLE_EQ(p.lastCount(FrameProfiler::ChunkDraws), 20.0);
    EXPECT_DOUBLE_EQ(p.lastMs(FrameProfiler::Frame), 0.0);
    EXPECT_DOUBLE_EQ(p.maxMs(FrameProfiler::Frame), 1.0);
    // Closing a frame starts the next one from zero.
    p.zoneMs[FrameProfiler::Render] = 4.0;
    p.counters[FrameProfiler::ChunkDraws] = 3;
    p.beginFrame();
    EXPECT_EQ(p.zoneMs[FrameProfiler::Render], 0.0);
    EXPECT_EQ(p.counters[FrameProfiler::ChunkDraws], 0);
}

TEST(FrameProfiler, TheWindowHoldsTheLast120Frames)
{
    FrameProfiler p;
    frame(p, 2.0, 0);
    frame(p, 4.0, 0);
    frame(p, 6.0, 0);
    EXPECT_DOUBLE_EQ(p.avgMs(FrameProfiler::Render), 4.0);
    EXPECT_DOUBLE_EQ(p.maxMs(FrameProfiler::Render), 6.0);

    FrameProfiler q;
    for (int i = 0; i < 10; ++i)
        frame(q, 100.0, 1000); // pushed out by the 120 that follow
    for (int i = 0; i < 120; ++i)
        frame(q, 1.0 + (i % 2), 5);
    EXPECT_EQ(q.filled, 120);
    EXPECT_EQ(q.writeIndex, 10);
    EXPECT_DOUBLE_EQ(q.avgMs(FrameProfiler::Render), 1.5);
    EXPECT_DOUBLE_EQ(q.maxMs(FrameProfiler::Render), 2.0);
    EXPECT_DOUBLE_EQ(q.lastMs(FrameProfiler::Render), 2.0);
    EXPECT_DOUBLE_EQ(q.avgCount(FrameProfiler::ChunkDraws), 5.0);
}

TEST(FrameProfiler, NamesOfZonesAndCounters)
{
    const char* zones[] = {"frame", "world", "fluid", "light", "stream", "upload",
                           "render", "opaque", "entities", "transp", "present"};
    for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
        EXPECT_STREQ(FrameProfiler::zoneName(z), zones[z]);
    const char* counters[] = {"chunk draws", "frustum culled", "occl culled", "triangles"};
    for (int32_t c = 0; c < FrameProfiler::kCounterCount; ++c)
        EXPECT_STREQ(FrameProfiler::counterName(c), counters[c]);
    EXPECT_STREQ(FrameProfiler::zoneName(11), "?");
    EXPECT_STREQ(FrameProfiler::zoneName(-1), "?");
    EXPECT_STREQ(FrameProfiler::counterName(4), "?");
}

TEST(FrameProfiler, ScopesOfOneZoneAddUp)
{
    FrameProfiler& p = FrameProfiler::get();
    p.beginFrame();
    {
        ProfScope outer(FrameProfiler::Upload);
        {
            ProfScope inner(FrameProfiler::Upload);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    { ProfScope outside(99); } // ignored
    EXPECT_GE(p.zoneMs[FrameProfiler::Upload], 4.0); // both scopes saw the 2 ms
    EXPECT_EQ(p.zoneMs[FrameProfiler::Light], 0.0);
    p.beginFrame();
    EXPECT_GE(p.lastMs(FrameProfiler::Upload), 4.0f);
}

} // namespace
} // namespace tevak2
