#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/InterpBuffer.h"
#include "net/WireCodecs.h"

#include <cmath>
#include <limits>

namespace tevak2 {
namespace {

// A 2-units-per-second motion sent at 10 Hz, drawn 0.15 s late at one render rate.
void checkInterpRenderRate(int rate, int frameCount)
{
    net::InterpBuffer mobs(0.15);
    for (int i = 0; i < frameCount; ++i) {
        const double t = static_cast<double>(i) / rate;
        const int m = static_cast<int>(std::floor((t + 1e-8) * 10.0));
        mobs.push(42, {0.2f * m, 0.0f, 0.0f}, 0.0f, 0.1 * m);
        glm::vec3 pos;
        float yaw = 0.0f;
        CHECK(mobs.sample(42, t, pos, yaw));
        if (t > 0.25)
            CHECK(std::fabs(pos.x - 2.0 * (t - 0.15)) < 0.001);
    }
}

} // namespace

void testNetInterp()
{
    selftest::describe("net interpolation buffer");
    glm::vec3 pos;
    float yaw = 0.0f;

    net::InterpBuffer buf;
    CHECK(!buf.sample(1, 1.0, pos, yaw));
    buf.push(1, {0.0f, 64.0f, 0.0f}, 0.0f, 1.0);
    buf.push(1, {1.0f, 64.0f, 0.0f}, 90.0f, 1.1);
    CHECK(buf.sample(1, 1.15, pos, yaw));
    CHECK(std::fabs(pos.x - 0.5f) < 0.12f && pos.x >= 0.0f && pos.x <= 1.0f);
    CHECK(std::fabs(yaw - 45.0f) < 6.0f);

    buf.push(1, {50.0f, 64.0f, 0.0f}, 0.0f, 1.2);
    CHECK(buf.sample(1, 1.25, pos, yaw) && pos.x > 40.0f);

    buf.evictStale(10.0, 1.0);
    CHECK(!buf.sample(1, 10.0, pos, yaw));

    net::InterpBuffer b2;
    for (int i = 0; i < 6; ++i)
        b2.push(7, {0.0f, 0.0f, 0.0f}, 0.0f, 2.0 + 0.001 * i);
    b2.push(7, {1.0f, 0.0f, 0.0f}, 0.0f, 2.1);
    CHECK(b2.sample(7, 2.15, pos, yaw));
    CHECK(pos.x > 0.1f && pos.x < 0.9f);

    checkInterpRenderRate(30, 60);
    checkInterpRenderRate(60, 120);
    checkInterpRenderRate(144, 288);

    net::InterpBuffer batched(0.1);
    batched.push(1, {0.0f, 0.0f, 0.0f}, 0.0f, 1.0);
    batched.push(1, {1.0f, 0.0f, 0.0f}, 0.0f, 1.1);
    batched.push(1, {2.0f, 0.0f, 0.0f}, 0.0f, 1.1);
    CHECK(batched.sample(1, 1.2, pos, yaw));
    CHECK(std::fabs(pos.x - 2.0f) < 0.001f);
    batched.push(1, {50.0f, 0.0f, 0.0f}, 0.0f, 1.1);
    CHECK(batched.sample(1, 1.15, pos, yaw));
    CHECK(pos.x == 50.0f);

    net::JorvPortalVisual portal;
    portal.state = 0;
    portal.position = {0.0f, 0.0f, 0.0f};
    portal.normal = {0.0f, 0.0f, 1.0f};
    portal.up = {0.0f, 1.0f, 0.0f};
    portal.progress = 0.0f;
    CHECK(portal.valid());
    portal.state = 2;
    portal.progress = 1.0f;
    CHECK(portal.valid());
    portal.normal = {0.0f, 0.0f, 0.0f};
    CHECK(!portal.valid());
    portal.normal = {0.0f, 0.0f, 1.0f};
    portal.progress = std::numeric_limits<float>::quiet_NaN();
    CHECK(!portal.valid());

    net::InterpBuffer idle;
    for (int i = 0; i <= 40; ++i)
        idle.push(1, {0.0f, 0.0f, 0.0f}, 0.0f, 0.05 * i);
    idle.push(1, {1.0f, 0.0f, 0.0f}, 0.0f, 2.05);
    CHECK(idle.sample(1, 2.075, pos, yaw));
    CHECK(std::fabs(pos.x) < 0.001f);
}

} // namespace tevak2
