#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

// The pump's clock is the suite's own: every frame adds one step, and an
// early-exit wait pumps nothing when its condition already holds.
TEST(LoopbackPump, WaitsCountFramesOnTheSuiteClock)
{
    net::Host host;
    net::Client client;
    double t = 0.0;
    selftest::LoopbackPump pump(t, host, {&client});
    pump.frames(4);
    EXPECT_NEAR(t, 0.2, 1e-12);

    int asked = 0;
    EXPECT_TRUE(pump.waitFor([&asked] { return ++asked > 0; }, 50, true));
    EXPECT_NEAR(t, 0.2, 1e-12);

    pump.step = 0.02;
    EXPECT_FALSE(pump.waitFor([] { return false; }, 3, false));
    EXPECT_NEAR(t, 0.26, 1e-12);
}

// A port held elsewhere on the machine (here the one the suite once bound) no
// longer makes a suite skip: it binds whatever loopback port is free, so a
// second run beside it counts the same checks.
TEST(LoopbackPump, AHeldPortDoesNotMakeTheSuiteSkip)
{
    net::Host holder;
    const bool held = holder.start(25681, 1);
    const int checks = selftest::checks;
    const int failed = selftest::failed;
    testing::internal::CaptureStdout();
    testNetTwoClientChunkAgreement();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GT(selftest::checks, checks);
    EXPECT_EQ(selftest::failed, failed) << out;
    EXPECT_NE(out.find("[selftest] net two-client authoritative chunk agreement\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(selftest::kSkipTestPort), std::string::npos) << out;
    if (held)
        holder.stop();
}
