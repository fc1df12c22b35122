// One started game, told to start at midnight: the start time, the capped step
// of a long frame, the chamber lift's cooldown running down with the frames,
// and the staged tornado capture's camera and funnel.

#include "support/GlTestSupport.h"
#include "support/TempHome.h"

#include "dimension/Dimension.h"
#include "game/storms/TornadoSystem.h"
#include "server/Args.h"
#include "server/WorldTime.h"
#include "session/Session.h"
#include "session/run/FrameHead.h"
#include "session/run/GameLoop.h"
#include "session/run/Startup.h"
#include "session/run/WorldStep.h"
#include "session/state/GameState.h"
#include "staging/StagedRuns.h"
#include "staging/StartScreen.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tevak2 {
namespace {

class SessionClockStart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!test::glDisplayAvailable())
            return;
        home = std::make_unique<testsupport::TempHome>("tevak2_session_clock_start");
        auto s = std::make_unique<Session>();
        Args args;
        args.screenshot = (home->dir() / "capture.png").string();
        args.rd = 2;
        args.vsync = false;
        args.time = 0.0f;
        s->staging = stagedRuns();
        if (startUp(*s, args).has_value() || startSession(*s).has_value())
            return;
        s->input.device = nullptr;
        s->frame.gameState = GameState::Playing;
        session = std::move(s);
    }
    static void TearDownTestSuite()
    {
        if (session)
            shutDown(*session, false);
        session.reset();
        home.reset();
    }
    void SetUp() override
    {
        if (!session)
            GTEST_SKIP() << "no display with OpenGL 4.1, or the game did not start";
    }

    static std::unique_ptr<testsupport::TempHome> home;
    static std::unique_ptr<Session> session;
};

std::unique_ptr<testsupport::TempHome> SessionClockStart::home;
std::unique_ptr<Session> SessionClockStart::session;

TEST_F(SessionClockStart, TimeZeroStartsTheWorldAtMidnight)
{
    EXPECT_FLOAT_EQ(session->world.weather.timeOfDay, 0.0f);
    EXPECT_FLOAT_EQ(session->world.worldState.startTimeOfDay, 0.0f);
}

// A frame of seconds (a stall, a dragged window) is simulated as one capped
// step; a short frame is simulated as long as it took.
TEST_F(SessionClockStart, ALongFrameIsSteppedAsTheLongestStepAndAShortOneAsItself)
{
    Session& s = *session;
    // The session keeps this clock from here on.
    static double now;
    now = s.world.now + 1.0;
    s.world.clock = [] { return now; };
    ASSERT_TRUE(frameHead(s, LoopDriver{}));
    now += 2.5;
    ASSERT_TRUE(frameHead(s, LoopDriver{}));
    EXPECT_NEAR(s.world.frameDelta, 2.5, 1e-9);
    EXPECT_FLOAT_EQ(s.world.stepLength, kMaxStepLength);
    now += 0.0125;
    ASSERT_TRUE(frameHead(s, LoopDriver{}));
    EXPECT_NEAR(s.world.stepLength, 0.0125f, 1e-6f);
}

// The lift pad's cooldown runs down by each frame's length and stops at zero.
TEST_F(SessionClockStart, TheLiftCooldownRunsDownWithTheFramesAndStopsAtZero)
{
    Session& s = *session;
    s.world.frameDelta = 0.25;
    s.world.stepLength = kMaxStepLength;
    s.world.activeWorld.liftCooldown = 1.0;
    worldStep(s);
    EXPECT_NEAR(s.world.activeWorld.liftCooldown, 0.75, 1e-9);
    s.world.activeWorld.liftCooldown = 0.1;
    worldStep(s);
    EXPECT_EQ(s.world.activeWorld.liftCooldown, 0.0);
}

// The capture stands back far enough to frame the whole funnel, looks at it,
// and keeps its funnel drawn past the shot.
TEST_F(SessionClockStart, TheTornadoCaptureFramesTheWholeFunnel)
{
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    if (!d->tornado)
        GTEST_SKIP() << "this world keeps no tornado";
    const double before = s.world.clock();
    stageTornado(s);
    const double after = s.world.clock();
    const TornadoState& st = d->tornado->state();
    const glm::vec3 eye = s.world.player.pos;
    const float across = std::hypot(eye.x - st.pos.x, eye.z - st.pos.z);
    EXPECT_GE(across, 105.0f);
    EXPECT_GE(across, 1.65f * st.radius);
    const glm::vec3 aim = glm::normalize(st.pos + glm::vec3(0.0f, 0.32f * st.height, 0.0f) - s.world.player.camera.pos);
    EXPECT_GT(glm::dot(aim, s.world.player.camera.front()), 0.999f);
    ASSERT_FALSE(s.particles.funnels.empty());
    EXPECT_GE(s.particles.funnels.back().lastTime, before + 16.0);
    EXPECT_LE(s.particles.funnels.back().lastTime, after + 16.0);
}

} // namespace
} // namespace tevak2
