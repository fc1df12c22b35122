#include "support/ChildProcess.h"
#include "util/Bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace tevak2;

TEST(Bands, EveryBandRunsOnceAndTheCallerWaitsForAll)
{
    for (const int count : {0, 1, 2, 7, 64, 1000}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        forEachBand(count, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "band " << i << " of " << count;
    }
}

TEST(Bands, ABandsExceptionReachesTheCallerAfterTheOthersRan)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(forEachBand(32,
                             [&](int i) {
                                 ran.fetch_add(1);
                                 if (i == 5)
                                     throw std::runtime_error("band failed");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 32);
}

// Bands that split their own work again, from several threads at once, as a
// site query on a helper that meets a river basin to build does.
TEST(Bands, NestedAndConcurrentCallsFinish)
{
    std::atomic<int> leaves{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            forEachBand(8, [&](int) { forEachBand(8, [&](int) { leaves.fetch_add(1); }); });
        });
    for (std::thread& c : callers)
        c.join();
    EXPECT_EQ(leaves.load(), 4 * 8 * 8);
}

// A child forked after the helpers started has none of their threads: its
// bands run on its one thread and its exit does not wait for the helpers.
TEST(Bands, AForkedChildRunsItsBandsAndExits)
{
    std::atomic<int> warm{0};
    forEachBand(16, [&](int) { warm.fetch_add(1); });
    ASSERT_EQ(warm.load(), 16);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> ran{0};
        forEachBand(64, [&](int) { forEachBand(4, [&](int) { ran.fetch_add(1); }); });
        std::exit(ran.load() == 256 ? 0 : 1); // runs the exit handlers, the helpers' pool among them
    }
    const std::optional<int> status = testsupport::waitForChild(child, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "the child hung";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    std::atomic<int> after{0};
    forEachBand(16, [&](int) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 16);
}
