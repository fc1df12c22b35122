#include "session/run/FramePacing.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr double kPeriod = 1.0 / 120.0;

// The rule's fixed points: a whole period passes untouched, a step far from any
// whole period and an old debt beyond two periods are both dropped, and the
// shortest steps that still snap take one whole refresh less one repay slice.
void checkFixedFacts()
{
    double debt = 0.0;
    CHECK(pacedFrameDt(kPeriod, kPeriod, debt) == kPeriod && debt == 0.0);
    debt = 0.0;
    const double off = 2.0 * kPeriod + 0.003;
    CHECK(pacedFrameDt(off, kPeriod, debt) == off && debt == 0.0);
    debt = 2.5 * kPeriod;
    CHECK(pacedFrameDt(kPeriod, kPeriod, debt) == kPeriod && debt == 0.0);
    debt = 0.0;
    CHECK(std::fabs(pacedFrameDt(0.72 * kPeriod, kPeriod, debt) - (1.0 - kPacingRepayPerFrame) * kPeriod) < 1e-12);
}

} // namespace

void testFramePacing()
{
    selftest::describe("frame pacing: whole refreshes under display sync");
    uint32_t seed = 12345;
    double debt = 0.0;
    double realTime = 0.0;
    double gameTime = 0.0;
    double worstError = 0.0;
    for (int frame = 0; frame < 6000; ++frame) {
        seed = seed * 1664525u + 1013904223u;
        const double u = static_cast<double>(seed >> 8) / 16777216.0;
        const double measured = kPeriod + (2.0 * u - 1.0) * 0.0012;
        const double paced = pacedFrameDt(measured, kPeriod, debt);
        realTime += measured;
        gameTime += paced;
        worstError = std::max(worstError, std::fabs(paced - kPeriod));
    }
    std::printf("  worst step error %.3f ms, drift after 50 s %.3f ms\n", worstError * 1000.0,
                (gameTime - realTime) * 1000.0);
    CHECK(worstError <= kPacingRepayPerFrame * kPeriod + 1e-9);
    CHECK(std::fabs(gameTime - realTime) < 2.0 * kPeriod);
    checkFixedFacts();
}

} // namespace tevak2
