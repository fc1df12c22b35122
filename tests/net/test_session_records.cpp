// The session records as the game first sees them: a fresh client and a fresh
// container state hold nothing and read as the defaults the game relies on.

#include "net/Client.h"
#include "net/Host.h"

#include <gtest/gtest.h>

namespace tevak2::net {

// Reads Client, ContainerState and Host objects straight after construction, before any connection
// or update, so the values come from their initialisers alone. The drains must all come back
// empty, and the worlds and counters must hold their starting values. The last test then starts
// one Host towards a relay to compare its endpoint text before and after.
TEST(SessionRecords, AFreshClientIsIdleAndHoldsNothing)
{
    Client c;
    EXPECT_EQ(c.phase(), ConnectionPhase::Idle);
    EXPECT_EQ(c.statusLine(), "Not connected");
    EXPECT_EQ(c.myId(), 255);
    EXPECT_EQ(c.spawn(), glm::vec3(0.0f, 80.0f, 0.0f));
    EXPECT_FALSE(c.worldSyncReady());
    // The shift binds before the or, so two byte-sized fields are checked as one number: 511 is
    // 255 in the low byte plus 1 << 8, that is spawnBiome 255 and defaultGameMode 1.
    EXPECT_EQ(c.sessionInfo().spawnBiome | c.sessionInfo().defaultGameMode << 8, 511);
    EXPECT_TRUE(c.drainGameplayResults().empty() && c.drainStackGrants().empty() && c.drainAdminActions().empty());
    EXPECT_TRUE(c.drainChatLines().empty() && c.drainSkins().empty() && c.drainEdits().empty());
    EXPECT_TRUE(c.drainChunks().empty() && c.drainPristineChunks().empty() && c.drainHurts().empty());
    EXPECT_TRUE(c.drainLoot().empty() && c.drainCageCaptures().empty() && c.drainCageReleases().empty());
    EXPECT_TRUE(c.drainAnimalFeedResults().empty() && c.drainContainerStates().empty() && c.drainPollutionStates().empty());
    EXPECT_TRUE(c.drainVehicleResults().empty() && c.drainArkReceipts().empty() && c.drainPortalPreviews().empty());
    EXPECT_FALSE(c.hasDodivuvState());
    EXPECT_EQ(c.arkState().world, 0u);
}

TEST(SessionRecords, AFreshContainerStateHasEmptySlotsAndAFreshHostNoWorldState)
{
    const ContainerState s;
    EXPECT_EQ(s.version, 0u);
    for (const ItemStack& slot : s.slots) {
        EXPECT_TRUE(slot.empty());
        // An empty slot reads 255 here, not 0, so merely zeroed memory would fail.
        EXPECT_EQ(slot.caged.type, 255);
    }
    const Host h;
    for (uint8_t d = 0; d < 15; ++d) {
        EXPECT_EQ(h.replicatedWorld(d).cataclysm.hostPosition, glm::vec3(0.0f, 80.0f, 0.0f));
        EXPECT_FALSE(h.replicatedWorld(d).cataclysm.valid);
        EXPECT_TRUE(h.replicatedWorld(d).mobs.empty() && h.replicatedWorld(d).vehicles.empty());
    }
    EXPECT_EQ(h.hostWorldEpoch(), 1u);
    EXPECT_EQ(h.clientCount(), 0u);
    EXPECT_FALSE(h.snapshotDue());
    EXPECT_TRUE(h.chatLog().empty());
    EXPECT_EQ(h.containerPacketCount(), 0u);
}

TEST(SessionRecords, RelayEndpointIsTheRelayHostAColonAndThePort)
{
    Host idle;
    EXPECT_EQ(idle.relayEndpoint().front(), ':') << "an empty host text leaves the colon first";
    Host relayed;
    // The test sets up no relay at this port, so a true result means the attempt started, not that
    // a relay answered.
    ASSERT_TRUE(relayed.startRelay("127.0.0.1", 1, 3, RelaySessionOptions{}));
    EXPECT_EQ(relayed.relayEndpoint(), "127.0.0.1:1");
    relayed.stop();
}

} // namespace tevak2::net
