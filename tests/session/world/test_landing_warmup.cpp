// The landing warm-up: the mode table, a cold far spot that ends generated, lit
// and meshed, and a stream that does not settle within the pass limit. Also the
// streaming upload that drains a backlog past its budget.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/world/DimensionRenders.h"
#include "session/world/LandingWarmup.h"
#include "session/world/Streaming.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

using namespace tevak2;

TEST(LandingWarmup, ModeTable)
{
    struct Case {
        bool bench, capture;
        int rd, cap;
        bool travelling;
        WarmUpMode mode;
        int radius, stream, uploads, passes;
    };
    const Case cases[] = {
        {true, false, 20, 12, false, WarmUpMode::Full, 12, 64, 64, 12000},
        {true, false, 20, 12, true, WarmUpMode::Full, 12, 64, 4, 12000}, // travelling still decides uploads
        {false, true, 16, 12, false, WarmUpMode::Full, 12, 64, 64, 12000},
        {false, true, 12, 12, false, WarmUpMode::Plain, 8, 8, 64, 4000}, // a capture within the cap
        {false, false, 12, 12, true, WarmUpMode::Travel, 3, 1, 4, 1800},
        {false, false, 2, 12, true, WarmUpMode::Travel, 2, 1, 4, 1800},
        {false, false, 2, 12, false, WarmUpMode::Plain, 2, 8, 64, 4000},
    };
    for (const Case& c : cases) {
        const WarmUpPlan p = warmUpPlan(c.bench, c.capture, c.rd, c.cap, c.travelling);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.radius, c.radius);
        EXPECT_EQ(p.streamBudget, c.stream);
        EXPECT_EQ(p.uploadBudget, c.uploads);
        EXPECT_EQ(p.passLimit, c.passes);
    }
}

namespace {

struct ColdSpot {
    rhi::ArenaTestDevice device;
    ChunkArena arena{&device};
    Dimension dim{DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{}};
    ChunkRenderMap& renders = ensureChunkRenders(dim);
    WarmUpTarget target{*dim.cm, dim.world, arena, renders, nullptr, nullptr, 3, false, {}, {}, {}, nullptr, {}};

    ColdSpot()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

} // namespace

TEST(LandingWarmup, ColdFarSpotEndsGeneratedLitAndMeshed)
{
    ColdSpot s;
    const glm::vec3 spot(250000.5f, 90.0f, -180000.5f);
    bool inputRecovered = false;
    int screens = 0;
    s.target.recoverInput = [&] { inputRecovered = true; };
    s.target.travelling = true;
    s.target.drawTravelScreen = [&](float progress, const char* status) {
        EXPECT_GE(progress, 0.12f);
        EXPECT_LE(progress, 0.92f + 1e-6f);
        EXPECT_STREQ(status, "Preparing a safe landing...");
        ++screens;
        std::this_thread::sleep_for(std::chrono::milliseconds(4)); // presenting a frame takes time
        return true;
    };
    const WarmUpPlan plan = warmUpPlan(false, false, 3, 12, true);
    ASSERT_EQ(s.dim.world.loadedCount(), 0u);
    ASSERT_TRUE(warmUpChunksAt(s.target, plan, spot));
    EXPECT_TRUE(inputRecovered);
    EXPECT_GE(screens, 10);

    const ChunkPos centre{static_cast<int32_t>(std::floor(spot.x)) >> 4, static_cast<int32_t>(std::floor(spot.z)) >> 4};
    const ChunkCoverage c = chunkCoverage(s.dim, centre, plan.radius);
    EXPECT_EQ(c.total, 49);
    EXPECT_EQ(c.ungenerated, 0);
    EXPECT_EQ(c.lit, c.total);
    EXPECT_EQ(c.holes, 0);
    for (int z = -3; z <= 3; ++z)
        for (int x = -3; x <= 3; ++x)
            EXPECT_EQ(s.renders.count(ChunkPos{centre.x + x, centre.z + z}), 1u) << x << "," << z;

    // Already meshed: ends on the tenth pass.
    int passes = 0;
    s.target.drawTravelScreen = [&](float progress, const char*) {
        ++passes;
        EXPECT_FLOAT_EQ(progress, 0.92f);
        return true;
    };
    EXPECT_TRUE(warmUpChunksAt(s.target, plan, spot));
    EXPECT_EQ(passes, 10);

    // The owner's step (a joining client's network) runs every pass, with or
    // without a travel screen.
    int steps = 0;
    s.target.travelling = false;
    s.target.eachPass = [&] { ++steps; };
    EXPECT_TRUE(warmUpChunksAt(s.target, plan, spot));
    EXPECT_EQ(steps, 10);
}

TEST(LandingWarmup, StreamThatNeverSettlesStopsAtThePassLimit)
{
    ColdSpot s;
    WarmUpPlan plan = warmUpPlan(true, false, 8, 12, false);
    plan.passLimit = 2; // a cold full-radius spot cannot settle in two passes
    bool complete = true;
    s.target.benchWarmupComplete = &complete;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(warmUpChunksAt(s.target, plan, glm::vec3(-400000.5f, 90.0f, 90000.5f)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("chunk warmup stopped before streaming completed (rd=8 loaded="), std::string::npos) << err;
    EXPECT_FALSE(complete) << "a benchmark reports its warm-up INCOMPLETE";

    // A window that closes ends a travel warm-up at once.
    ColdSpot t;
    int screens = 0;
    t.target.travelling = true;
    t.target.drawTravelScreen = [&](float, const char*) {
        ++screens;
        return true;
    };
    t.target.shouldClose = [] { return true; };
    warmUpChunksAt(t.target, warmUpPlan(false, false, 3, 12, true), glm::vec3(0.5f, 90.0f, 0.5f));
    EXPECT_EQ(screens, 1);
}

// A travel whose screen draws nothing (start-up not done yet, a capture without
// the travel preview) still gives the stream its pause every pass, so a cold
// landing finishes within the pass limit instead of running through it.
TEST(LandingWarmup, AScreenThatDrawsNothingStillPacesTheTravel)
{
    ColdSpot s;
    int asked = 0;
    s.target.travelling = true;
    s.target.drawTravelScreen = [&](float, const char*) {
        ++asked;
        return false;
    };
    const WarmUpPlan plan = warmUpPlan(false, false, 3, 12, true);
    EXPECT_TRUE(warmUpChunksAt(s.target, plan, glm::vec3(-310000.5f, 90.0f, 260000.5f)));
    EXPECT_GE(asked, 10);
}

// A backlog of finished meshes larger than the frame-rate budget: the budget
// alone uploads that many; with a time slice the rest follows in the same frame.
TEST(StreamUpload, BacklogBeyondTheBudgetDrainsWithinTheSlice)
{
    struct Case {
        double slice;
        bool drained;
    };
    for (const Case c : {Case{0.0, false}, Case{1.0, true}}) {
        ColdSpot s;
        const glm::vec3 spot(8.5f, 90.0f, 8.5f);
        // Stream without uploading until every mesh of radius 2 is waiting.
        for (int i = 0; i < 20000 && s.dim.cm->waitingResults() < 25; ++i) {
            s.dim.cm->update(spot, 2, 64);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_GE(s.dim.cm->waitingResults(), 25u);
        uploadFinishedMeshes(s.arena, *s.dim.cm, s.renders, 4, c.slice);
        SCOPED_TRACE(c.slice);
        if (c.drained) {
            EXPECT_EQ(s.dim.cm->waitingResults(), 0u);
            EXPECT_GE(s.renders.size(), 25u);
        } else {
            EXPECT_EQ(s.renders.size(), 4u);
            EXPECT_GE(s.dim.cm->waitingResults(), 21u);
        }
    }
}

TEST(StreamUpload, BudgetsFollowTheFrameTime)
{
    struct Case {
        double dt;
        int stitch;
        double slice;
    };
    const Case cases[] = {
        {1.0 / 144.0, 2, 0.001}, // fast frames keep the fixed budget
        {1.0 / 60.0, 2, 0.001},
        {0.1, 12, 0.004},
        {0.25, 30, 0.006},
        {2.0, 48, 0.006}, // a stall is capped
        {0.0, 2, 0.001},
        {-1.0, 2, 0.001},
        {std::numeric_limits<double>::quiet_NaN(), 2, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        EXPECT_EQ(stitchBudgetFor(c.dt), c.stitch);
        EXPECT_NEAR(uploadSliceSeconds(c.dt), c.slice, 1e-9);
    }
}
