// The world sync between a host and a joined game: the payload a host builds
// from a dimension, and what the client makes of it.

#include "support/Items.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "session/Session.h"
#include "session/netplay/WorldSyncExchange.h"
#include "session/run/NetplayWiring.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "level/WorldSync.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

using test::stackOf;

std::unique_ptr<Dimension> flat(DimId id, uint32_t seed)
{
    return std::make_unique<Dimension>(id, seed, "", false, GenMode::Superflat, SuperflatConfig{});
}

} // namespace

TEST(WorldSyncExchange, ContainersAndGravesReachTheClientsDimension)
{
    ItemRegistry::init();
    auto host = flat(DimId::Overworld, 11);
    ContainerStore::Slots chest{};
    chest[0] = stackOf(items::Diamond, 5);
    chest[26] = stackOf(items::Bread, 2);
    host->containers.set({-300, 40, 9000}, chest);
    host->graves.set({2, 70, -2}, {stackOf(items::IronIngot, 3), stackOf(items::Apple, 1)});
    const std::vector<uint8_t> payload = worldSyncBlobOf(*host);
    const WorldSyncPayload read = readWorldSync(payload);
    EXPECT_TRUE(read.hasMagic);
    EXPECT_EQ(read.seed, 11u);
    EXPECT_FALSE(read.hasGenome); // only a pocket carries one

    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.dimensions[0] = flat(DimId::Overworld, 11);
    Dimension& d = *s.world.dimensions[0];
    ContainerStore::Slots stale{};
    stale[3] = stackOf(items::Stick, 1);
    d.containers.set({-300, 40, 9000}, stale); // replaced by the host's
    d.graves.set({5, 70, 5}, {stackOf(items::Stick, 1)}); // the host has none there: kept
    applyWorldSyncBlob(netplay, payload);
    const ContainerStore::Slots* got = d.containers.get({-300, 40, 9000});
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(*got == chest);
    ASSERT_NE(d.graves.get({2, 70, -2}), nullptr);
    EXPECT_EQ(d.graves.get({2, 70, -2})->size(), 2u);
    EXPECT_NE(d.graves.get({5, 70, 5}), nullptr);

    // Garbage and cut payloads change nothing and do not crash.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{9}, payload.size() / 2}) {
        Session t;
        NetplayRefs cutRefs = netplayRefs(t);
        t.world.dimensions[0] = flat(DimId::Overworld, 11);
        applyWorldSyncBlob(cutRefs, std::vector<uint8_t>(payload.begin(), payload.begin() + static_cast<long>(cut)));
    }
}

TEST(WorldSyncExchange, AnotherPocketOnTheHostRebuildsTheClientsPocket)
{
    ItemRegistry::init();
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.dimensions[0] = flat(DimId::Overworld, 1);
    s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = flat(DimId::JorvPocket, 77);
    s.world.activeDim = DimId::JorvPocket;
    s.hostState.client.book.receivedChunks.insert({1, 1});
    const Dimension* before = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();

    // The same pocket: nothing is rebuilt.
    applyWorldSyncBlob(netplay, worldSyncBlobOf(*flat(DimId::JorvPocket, 77)));
    EXPECT_EQ(s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get(), before);
    EXPECT_FALSE(s.hostState.client.book.receivedChunks.empty());

    // Another: the client's pocket follows the host's, and the chunks it had are forgotten.
    auto other = flat(DimId::JorvPocket, 78);
    ContainerStore::Slots chest{};
    chest[1] = stackOf(items::Diamond, 1);
    other->containers.set({4, 64, 4}, chest);
    applyWorldSyncBlob(netplay, worldSyncBlobOf(*other));
    Dimension* now = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->seed, 78u);
    EXPECT_EQ(s.world.level.jorvPocketSeed, 78u);
    EXPECT_TRUE(s.hostState.client.book.receivedChunks.empty());
    ASSERT_NE(now->containers.get({4, 64, 4}), nullptr);
    EXPECT_TRUE(now->cm->clientWorld); // its chunks come from the host

    // A client outside its pocket never rebuilds it.
    s.world.activeDim = DimId::Overworld;
    applyWorldSyncBlob(netplay, worldSyncBlobOf(*flat(DimId::JorvPocket, 90)));
    EXPECT_EQ(s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)]->seed, 78u);
}

// A genome block that does not decode is not kept, and alone changes nothing of
// a pocket whose seed matches; the seed alone still rebuilds.
TEST(WorldSyncExchange, UndecodableGenomeIsNotKept)
{
    ItemRegistry::init();
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.dimensions[0] = flat(DimId::Overworld, 1);
    s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = flat(DimId::JorvPocket, 77);
    s.world.activeDim = DimId::JorvPocket;
    const Dimension* before = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();
    const std::vector<uint8_t> garbage{0xFF, 0x00, 0x13};

    applyWorldSyncBlob(netplay, buildWorldSync(77, garbage, {}, {}));
    EXPECT_EQ(s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get(), before);
    EXPECT_EQ(syncedPocketGenome(s.hostState.client, 77), nullptr);

    applyWorldSyncBlob(netplay, buildWorldSync(79, garbage, {}, {}));
    EXPECT_EQ(s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)]->seed, 79u);
    EXPECT_EQ(syncedPocketGenome(s.hostState.client, 79), nullptr);
    EXPECT_TRUE(s.hostState.client.genomes.empty());
}

// A host's rolled pocket reaches the client as its roll inputs: the client keeps
// the same genome and builds its pocket from it, arrival height and all.
TEST(WorldSyncExchange, APocketsGenomeArrivesWhole)
{
    ItemRegistry::init();
    Session s;
    NetplayRefs netplay = netplayRefs(s);
    s.world.dimensions[0] = flat(DimId::Overworld, 1);
    s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = flat(DimId::JorvPocket, 77);
    s.world.activeDim = DimId::JorvPocket;
    JorvBias bias;
    bias.source[static_cast<int>(JorvSource::Jade)] = 2.0f;
    bias.blocks = {BlockId::JadeCrystal};
    const JorvGenome rolled = jorvGenomeRoll(0x5151A7A7u, bias);
    const Dimension host(DimId::JorvPocket, rolled.address, "", false, GenMode::Overworld, SuperflatConfig{}, &rolled);

    applyWorldSyncBlob(netplay, worldSyncBlobOf(host));
    const JorvGenome* kept = syncedPocketGenome(s.hostState.client, rolled.address);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(serializeJorvGenomeInputs(*kept), serializeJorvGenomeInputs(rolled));
    const Dimension* now = s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->seed, rolled.address);
    EXPECT_EQ(serializeJorvGenomeInputs(*now->generator().jorvGenome()), serializeJorvGenomeInputs(rolled));
    EXPECT_EQ(now->generator().jorvArrivalY(), host.generator().jorvArrivalY());
}
