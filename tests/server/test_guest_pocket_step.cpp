// A guest's own pocket, stepped by the host while the guest stands in it: the
// genome's weather rains on the pocket's fires, a pocket without a storm stays
// dry.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/RemoteWorlds.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/dynamics/FireSystem.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

constexpr uint32_t kAddress = 0x5EED1u;

// Fires burning on a stone row of the guest's pocket, ticked by the host's pocket step.
int firesLeftAfterAStep(uint8_t storm)
{
    BlockRegistry::init();
    ItemRegistry::init();
    WorldSession w;
    w.host = std::make_unique<net::Host>();
    net::Client guest;
    net::PlayerState hostState, guestState;
    double now = 1.0;
    auto frameUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            now += 0.02;
            w.host->update(now, hostState);
            guest.update(now, guestState);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
        return done();
    };
    EXPECT_TRUE(w.host->startDirect("127.0.0.1", 0, 5));
    EXPECT_TRUE(guest.connect("127.0.0.1", w.host->transport().localPort(), "guest"));
    if (!frameUntil([&] { return guest.worldEpoch() != 0; }))
        return -1;

    // A flat pocket (cheap to stream) under the genome whose weather is asked for.
    auto pocket = std::make_shared<Dimension>(DimId::JorvPocket, kAddress, "", false, GenMode::Superflat,
                                              SuperflatConfig{});
    JorvGenome genome;
    genome.address = kAddress;
    genome.env.storm = storm;
    pocket->generator().setJorvGenome(genome);
    pocket->world.getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
    for (int x = 0; x < 16; ++x) {
        pocket->world.setBlock(x, 69, 1, BlockId::Stone);
        pocket->world.setBlock(x, 70, 1, BlockId::Fire);
        pocket->fire->schedule({x, 70, 1}, 0.0);
    }
    w.hostPlayers.pockets[guest.myId()] = pocket;
    const glm::vec3 stand{8.5f, 70.0f, 8.5f};
    EXPECT_TRUE(w.host->transitionClient(guest.myId(), static_cast<uint8_t>(DimId::JorvPocket), stand));

    w.now = 1.1; // every fire is due
    simulateRemotePockets(w, w.hostState.travel, 0.05f);
    int left = 0;
    for (int x = 0; x < 16; ++x)
        left += pocket->world.getBlock(x, 70, 1) == BlockId::Fire ? 1 : 0;
    guest.disconnect();
    w.host->stop();
    return left;
}

} // namespace

TEST(GuestPocketStep, TheGenomesStormRainsOnThePocketsFires)
{
    EXPECT_EQ(firesLeftAfterAStep(0), 16) << "no storm: every fire on stone burns on";
    for (const uint8_t storm : {1, 2, 3}) {
        const int left = firesLeftAfterAStep(storm);
        EXPECT_GE(left, 0) << "storm " << int(storm);
        EXPECT_LT(left, 16) << "storm " << int(storm) << ": the rain puts some out";
    }
}
