// The slide beyond the self-check's steps: a late jump still ends the slide,
// and the early-jump lock a climb leaves wears off over 0.35 s of sliding.

#include "player/SlideWheels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

constexpr float kSprint = 5.8f;

} // namespace

TEST(SlideMoves, ALateJumpEndsTheSlide)
{
    Slide::State s;
    Slide::start(s, kSprint, 0.0f, kSprint);
    for (int i = 0; i < 30; ++i)
        Slide::step(s, true, true, 0.0f, 0.0f, 4.3f, 1.0f / 60.0f);
    ASSERT_TRUE(s.active);
    float height = 0.0f;
    Slide::jumpOut(s, kSprint, &height);
    EXPECT_FALSE(s.active);
}

TEST(SlideMoves, AClimbsLockOnTheEarlyJumpWearsOff)
{
    Slide::State s;
    Slide::start(s, kSprint, 0.0f, kSprint);
    Slide::slope(s, 0.2f, kSprint);
    Slide::step(s, true, true, 0.0f, 0.0f, 1.0f, 0.2f);
    EXPECT_TRUE(s.active);
    EXPECT_NEAR(s.uphillTime, 0.15f, 1e-5f);
    float height = 0.0f;
    Slide::State locked = s;
    Slide::jumpOut(locked, kSprint, &height);
    EXPECT_EQ(height, 1.0f);
    Slide::step(s, true, true, 0.0f, 0.0f, 1.0f, 0.2f);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.uphillTime, 0.0f);
    EXPECT_LE(s.time, 0.4f);
    Slide::jumpOut(s, kSprint, &height);
    EXPECT_EQ(height, 1.12f);
}
