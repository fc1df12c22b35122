// The host's pass over a bare world record: what it does without a network
// host, and the facts a host without a window steps with.

#include "server/HostStep.h"

#include "server/WorldSession.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(HostPass, WithoutAHostOrWhileStoppedNothingRunsAndTheCallersPartIsNotCalled)
{
    WorldSession w;
    w.player.pos = glm::vec3(4.0f, 70.0f, -9.0f);
    w.activeDim = DimId::Inferno;
    HostStepFacts f = dedicatedHostFacts(w);
    EXPECT_TRUE(f.playing) << "a host without a window always runs its world";
    EXPECT_EQ(f.local.pos, w.player.pos);
    EXPECT_EQ(f.local.dimension, static_cast<uint8_t>(DimId::Inferno));
    EXPECT_EQ(f.pvp, nullptr);
    EXPECT_FALSE(f.guestContext || f.exchanged || f.reach.wirePocket || f.reach.startGateEncounter);

    int calls = 0;
    f.exchanged = [&calls](net::Host&) { ++calls; };
    EXPECT_TRUE(stepHost(w, f).empty()) << "no host: no guests";
    f.playing = false;
    EXPECT_TRUE(stepHost(w, f).empty());
    EXPECT_EQ(calls, 0);
}

} // namespace tevak2
