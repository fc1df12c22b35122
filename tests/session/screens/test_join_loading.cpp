// The join half of the loading state.

#include "session/state/GameState.h"
#include "session/screens/JoinLoading.h"
#include "session/run/ScreenWiring.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace tevak2;

// Checks the progress figure for a join and the step that ends a join without a client, the latter
// on a bare session with no window or network.
TEST(JoinLoading, ProgressFromTheWorldSyncFrames)
{
    // A share below 0.05, or a total of zero, gives 0.05: 1 of 40 is 0.025 and is raised. Nothing
    // caps the top, so 50 of 40 gives 1.25.
    const struct {
        uint32_t done, total;
        float p;
    } rows[] = {{0, 0, 0.05f}, {0, 40, 0.05f}, {1, 40, 0.05f}, {10, 40, 0.25f}, {40, 40, 1.0f}, {50, 40, 1.25f}};
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ(joinProgress(r.done, r.total), r.p) << r.done << "/" << r.total;
}

TEST(JoinLoading, AJoinWithNoClientEndsOnTheOnlinePage)
{
    for (const bool captureRun : {false, true}) {
        Session s;
        if (captureRun)
            s.world.args.screenshot = "shot.png";
        // Starting from false, a true afterwards can only come from the step; with a screenshot
        // asked for it must stay false.
        s.world.interactiveRun = false;
        s.frame.gameState = GameState::Loading;
        s.frame.joinInProgress = true;
        s.frame.onlineStatusText = "Connecting through relay...";
        ScreenRefs screens = screenRefs(s);
        EXPECT_FALSE(joinLoadingStep(screens));
        EXPECT_EQ(s.frame.gameState, GameState::OnlinePlay);
        EXPECT_FALSE(s.frame.joinInProgress);
        EXPECT_EQ(s.world.interactiveRun, !captureRun);
        EXPECT_FALSE(s.frame.welcomeHandled);
    }
}
