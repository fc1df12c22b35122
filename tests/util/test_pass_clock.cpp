// The per-pass clock of a benchmark's split frames: nothing is booked or waited
// for unarmed, each mark waits once and books the span to the pass that ran,
// and a GPU figure goes to its pass with the rest of the span on the main thread.

#include "util/PassClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <numeric>
#include <thread>

namespace tevak2 {
namespace {

struct FakeDevice {
    int waits = 0;
    double gpu = -1.0; // what each wait answers
};

double fakeSplit(void* owner)
{
    auto& d = *static_cast<FakeDevice*>(owner);
    ++d.waits;
    return d.gpu;
}

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

double sum(const std::array<double, PassClock::kPassCount>& a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}

TEST(PassClock, UnarmedMarksWaitForNothingAndBookNothing)
{
    PassClock c;
    FakeDevice d;
    c.frameBoundary(nullptr, &d);
    c.enter(PassClock::Opaque);
    c.enter(PassClock::Sky);
    c.frameBoundary(nullptr, &d);
    EXPECT_FALSE(c.lastSplit);
    EXPECT_FALSE(c.armed());
    EXPECT_EQ(d.waits, 0);
    EXPECT_EQ(sum(c.last), 0.0);
}

TEST(PassClock, EachMarkWaitsOnceAndBooksThePassThatRan)
{
    PassClock c;
    FakeDevice d;
    c.frameBoundary(fakeSplit, &d);
    EXPECT_TRUE(c.armed());
    pause();
    c.enter(PassClock::Opaque);
    pause();
    c.enter(PassClock::Sky);
    pause();
    c.enter(PassClock::Opaque); // a pass entered twice adds up
    pause();
    c.enter(PassClock::Present);
    pause();
    c.frameBoundary(nullptr, &d); // closes the frame: one more wait, for the present
    EXPECT_TRUE(c.lastSplit);
    EXPECT_EQ(d.waits, 5);
    for (int32_t p : {PassClock::Main, PassClock::Opaque, PassClock::Sky, PassClock::Present})
        EXPECT_GT(c.last[static_cast<size_t>(p)], 0.0) << PassClock::passName(p);
    for (int32_t p : {PassClock::Cutout, PassClock::Entities, PassClock::Translucent, PassClock::ViewModel,
                      PassClock::Glow, PassClock::Resolve, PassClock::Hud})
        EXPECT_EQ(c.last[static_cast<size_t>(p)], 0.0) << PassClock::passName(p);
    // The next frame was not split: its marks are free and the last split frame stays.
    const auto kept = c.last;
    c.enter(PassClock::Sky);
    c.frameBoundary(nullptr, &d);
    EXPECT_EQ(d.waits, 5);
    EXPECT_FALSE(c.lastSplit);
    EXPECT_EQ(c.last, kept);
}

TEST(PassClock, GpuFiguresGoToTheirPassAndTheRecordingToTheMainThread)
{
    PassClock c;
    FakeDevice d;
    // A GPU that took no time: the whole span is the main thread's recording.
    c.frameBoundary(fakeSplit, &d);
    c.enter(PassClock::Sky);
    pause();
    d.gpu = 0.0;
    c.enter(PassClock::Hud);
    d.gpu = -1.0; // the last span, the HUD's, is wall time
    pause();
    c.frameBoundary(nullptr, &d);
    EXPECT_EQ(c.last[PassClock::Sky], 0.0);
    EXPECT_GT(c.last[PassClock::Main], 0.0);
    EXPECT_GT(c.last[PassClock::Hud], 0.0);

    // A GPU figure longer than the span (a late timer) is held to the span.
    c.frameBoundary(fakeSplit, &d);
    c.enter(PassClock::Glow);
    pause();
    d.gpu = 1.0e6;
    c.enter(PassClock::Resolve);
    c.frameBoundary(nullptr, &d);
    EXPECT_GT(c.last[PassClock::Glow], 0.0);
    EXPECT_LT(c.last[PassClock::Glow], 1.0e6);
    EXPECT_LT(sum(c.last), 1.0e6);
}

TEST(PassClock, EveryPassHasItsOwnName)
{
    for (int32_t p = 0; p < PassClock::kPassCount; ++p) {
        EXPECT_STRNE(PassClock::passName(p), "?");
        for (int32_t q = 0; q < p; ++q)
            EXPECT_STRNE(PassClock::passName(p), PassClock::passName(q));
    }
    EXPECT_STREQ(PassClock::passName(-1), "?");
    EXPECT_STREQ(PassClock::passName(PassClock::kPassCount), "?");
}

} // namespace
} // namespace tevak2
