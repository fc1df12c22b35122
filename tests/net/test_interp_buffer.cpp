// Remote motion smoothing: interpolation a delay in the past, the short way
// round for yaw, teleports, resting objects, the ring bound and stale tracks.

#include "net/InterpBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tevak2::net::InterpBuffer;

TEST(InterpBuffer, InterpolatesADelayInThePast)
{
    InterpBuffer b(0.15);
    glm::vec3 p(7.0f);
    float yaw = 3.0f;
    EXPECT_FALSE(b.sample(1, 1.0, p, yaw));
    EXPECT_EQ(p, glm::vec3(7.0f)) << "outputs untouched";

    b.push(1, glm::vec3(0.0f), 0.0f, 1.0);
    b.push(1, glm::vec3(1.0f, 0.0f, 0.0f), 90.0f, 1.5);
    ASSERT_TRUE(b.sample(1, 1.4, p, yaw));
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(yaw, 45.0f, 1e-4f);
    ASSERT_TRUE(b.sample(1, 0.5, p, yaw));
    EXPECT_EQ(p.x, 0.0f) << "before the oldest: the oldest";
    ASSERT_TRUE(b.sample(1, 9.0, p, yaw));
    EXPECT_EQ(p.x, 1.0f) << "after the newest: held, never extrapolated";
    EXPECT_EQ(yaw, 90.0f);
}

TEST(InterpBuffer, YawTurnsTheShortWay)
{
    InterpBuffer b(0.0);
    b.push(2, glm::vec3(0.0f), 170.0f, 1.0);
    b.push(2, glm::vec3(0.0f), -170.0f, 2.0);
    glm::vec3 p;
    float yaw = 0.0f;
    ASSERT_TRUE(b.sample(2, 1.5, p, yaw));
    EXPECT_NEAR(std::fabs(yaw), 180.0f, 1e-3f);
    b.push(3, glm::vec3(0.0f), 540.0f, 1.0); // stored as remainder(540, 360) = 180
    ASSERT_TRUE(b.sample(3, 5.0, p, yaw));
    EXPECT_NEAR(std::fabs(yaw), 180.0f, 1e-3f);
}

TEST(InterpBuffer, TeleportsRestingAndRingBound)
{
    InterpBuffer b(0.1);
    b.push(4, glm::vec3(0.0f), 0.0f, 1.0);
    b.push(4, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f, 1.1);
    b.push(4, glm::vec3(51.0f, 0.0f, 0.0f), 0.0f, 1.2); // 50 blocks: a teleport
    EXPECT_EQ(b.sampleCount(4), 1);
    glm::vec3 p;
    float yaw = 0.0f;
    ASSERT_TRUE(b.sample(4, 0.0, p, yaw));
    EXPECT_EQ(p.x, 51.0f);

    // Same time: a small move overwrites, a big one starts over.
    b.push(4, glm::vec3(52.0f, 0.0f, 0.0f), 0.0f, 1.2);
    EXPECT_EQ(b.sampleCount(4), 1);
    b.push(4, glm::vec3(90.0f, 0.0f, 0.0f), 0.0f, 1.2);
    EXPECT_EQ(b.sampleCount(4), 1);
    ASSERT_TRUE(b.sample(4, 5.0, p, yaw));
    EXPECT_EQ(p.x, 90.0f);

    // At rest: two samples, the newest's time moves on.
    InterpBuffer rest(0.0);
    for (int i = 0; i < 20; ++i)
        rest.push(5, glm::vec3(3.0f), 10.0f, 1.0 + i);
    EXPECT_EQ(rest.sampleCount(5), 2);

    // A moving object keeps only the last twelve.
    InterpBuffer moving(0.0);
    for (int i = 0; i < 13; ++i)
        moving.push(6, glm::vec3(static_cast<float>(i), 0.0f, 0.0f), 0.0f, 1.0 + 0.1 * i);
    EXPECT_EQ(moving.sampleCount(6), 12);
    ASSERT_TRUE(moving.sample(6, 0.0, p, yaw));
    EXPECT_EQ(p.x, 1.0f) << "the first sample was dropped";

    // Non-finite samples are ignored entirely.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    moving.push(7, glm::vec3(nan), 0.0f, 1.0);
    moving.push(7, glm::vec3(0.0f), 0.0f, std::numeric_limits<double>::infinity());
    EXPECT_EQ(moving.sampleCount(7), 0);
    EXPECT_FALSE(moving.sample(7, 1.0, p, yaw));
}

TEST(InterpBuffer, StaleTracksAreEvicted)
{
    InterpBuffer b(0.1);
    b.push(8, glm::vec3(0.0f), 0.0f, 8.0);
    b.push(9, glm::vec3(0.0f), 0.0f, 9.0);
    b.push(9, glm::vec3(1.0f), 0.0f, 5.0); // older: ignored, yet counts as activity at 5.0
    EXPECT_EQ(b.sampleCount(9), 1);
    b.push(10, glm::vec3(0.0f), 0.0f, 9.9);
    b.evictStale(10.0, 1.5);
    glm::vec3 p;
    float yaw = 0.0f;
    EXPECT_FALSE(b.sample(8, 10.0, p, yaw));
    EXPECT_FALSE(b.sample(9, 10.0, p, yaw)) << "its last push was the older sample at 5.0";
    EXPECT_TRUE(b.sample(10, 10.0, p, yaw));
    EXPECT_EQ(b.trackCount(), 1u);
}
