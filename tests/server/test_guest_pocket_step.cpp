// A guest's own pocket, stepped by the host while the guest stands in it: the
// genome's weather rains on the pocket's fires, a pocket without a storm stays
// dry, the pocket's tornado hurts the guest in its core, an orb is its
// experience, and the mount it rides there follows it.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/HostWorld.h"
#include "server/PlantGrowth.h"
#include "server/RemoteWorlds.h"
#include "server/Streaming.h"
#include "server/WorldStepFacts.h"
#include "support/Items.h"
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

// A host with one guest standing in its own flat pocket (cheap to stream) under
// a genome of the given weather.
struct PocketRig {
    WorldSession w;
    net::Client guest;
    net::PlayerState hostState, guestState;
    std::shared_ptr<Dimension> pocket;
    double now = 1.0;
    bool ready = false;
    const glm::vec3 stand{8.5f, 70.0f, 8.5f};

    explicit PocketRig(uint8_t storm)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.host = std::make_unique<net::Host>();
        EXPECT_TRUE(w.host->startDirect("127.0.0.1", 0, 5));
        EXPECT_TRUE(guest.connect("127.0.0.1", w.host->transport().localPort(), "guest"));
        if (!frameUntil([&] { return guest.worldEpoch() != 0; }))
            return;
        pocket = std::make_shared<Dimension>(DimId::JorvPocket, kAddress, "", false, GenMode::Superflat,
                                             SuperflatConfig{});
        JorvGenome genome;
        genome.address = kAddress;
        genome.env.storm = storm;
        pocket->generator().setJorvGenome(genome);
        pocket->world.getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
        w.hostPlayers.pockets[guest.myId()] = pocket;
        EXPECT_TRUE(w.host->transitionClient(guest.myId(), static_cast<uint8_t>(DimId::JorvPocket), stand));
        w.host->setClientDungeonGroup(guest.myId(), kAddress); // as the host's trip into it does
        // The guest says it stands there.
        guestState.dimension = static_cast<uint8_t>(DimId::JorvPocket);
        guestState.pos = stand;
        ready = frameUntil([&] {
            for (const net::PlayerState& p : w.host->clientStates())
                if (p.id == guest.myId() && p.dimension == guestState.dimension)
                    return true;
            return false;
        });
    }
    ~PocketRig()
    {
        guest.disconnect();
        w.host->stop();
    }
    bool frameUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i)
            frame();
        return done();
    }
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        guest.update(now, guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
};

// Fires burning on a stone row of the guest's pocket, ticked by the host's pocket step.
int firesLeftAfterAStep(uint8_t storm)
{
    PocketRig rig(storm);
    if (!rig.ready)
        return -1;
    Dimension& pocket = *rig.pocket;
    for (int x = 0; x < 16; ++x) {
        pocket.world.setBlock(x, 69, 1, BlockId::Stone);
        pocket.world.setBlock(x, 70, 1, BlockId::Fire);
        pocket.fire->schedule({x, 70, 1}, 0.0);
    }
    rig.w.now = 1.1; // every fire is due
    simulateRemotePockets(rig.w, rig.w.hostState.travel, 0.05f);
    int left = 0;
    for (int x = 0; x < 16; ++x)
        left += pocket.world.getBlock(x, 70, 1) == BlockId::Fire ? 1 : 0;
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

// A tornado touching down on the guest in its pocket hurts it, as the host's
// own tornado hurts the host's player: the guest's game is told.
TEST(GuestPocketStep, ThePocketsTornadoHurtsItsOwnerInItsCore)
{
    PocketRig rig(2);
    ASSERT_TRUE(rig.ready);
    TornadoSystem& tornado = *rig.pocket->tornado;
    tornado.forceStart(rig.stand, 3, 0.0f, TornadoKind::Cone, 0.0f);
    tornado.state().ageSeconds = 15.0f; // grown, on the guest
    float hurt = 0.0f;
    for (int i = 0; i < 60 && hurt <= 0.0f; ++i) {
        rig.w.now += 0.05;
        simulateRemotePockets(rig.w, rig.w.hostState.travel, 0.05f);
        rig.frame();
        for (const net::HurtEvent& h : rig.guest.drainHurts())
            hurt += h.damage;
    }
    EXPECT_GT(hurt, 0.0f) << "three seconds in the core of an EF3";
}

// An orb by the guest in its pocket is its experience, and no kill: a kill's
// loot event (no item, a count of 0) would set its Foxblade sword alight.
TEST(GuestPocketStep, AnOrbByTheOwnerIsItsExperienceAndNoKill)
{
    PocketRig rig(0);
    ASSERT_TRUE(rig.ready);
    // By its chest, free to take: the pocket here has no ground to lie on.
    EntityManager& em = *rig.pocket->entities;
    em.spawnXp(rig.stand + glm::vec3(0.0f, 0.8f, 0.5f), 7);
    em.flushPending();
    em.mutableEntities().back().pickupDelay = 0.0f;
    int32_t xp = 0;
    int kills = 0;
    for (int i = 0; i < 60 && xp == 0; ++i) {
        rig.w.now += 0.05;
        simulateRemotePockets(rig.w, rig.w.hostState.travel, 0.05f);
        rig.frame();
        for (const net::LootGrant& l : rig.guest.drainLoot()) {
            xp += l.xp;
            kills += l.item == 0xFFFF && l.count == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(xp, 7);
    EXPECT_EQ(kills, 0);
}

// A donkey the guest rides in its pocket goes where the guest steers it, as a
// mount of a shared world does.
TEST(GuestPocketStep, AMountInThePocketFollowsItsRider)
{
    PocketRig rig(0);
    ASSERT_TRUE(rig.ready);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            rig.pocket->world.setBlock(x, 69, z, BlockId::Stone);
    EntityManager& em = *rig.pocket->entities;
    const uint32_t donkey = em.spawn(EntityType::Donkey, rig.stand + glm::vec3(-6.0f, 0.0f, 0.0f)).netId;
    em.flushPending();
    rig.w.hostPlayers.rides[rig.guest.myId()] = RemoteRide{static_cast<uint8_t>(DimId::JorvPocket), donkey};
    rig.guestState.ridingMob = donkey;
    rig.guestState.rideMove = glm::vec2(3.0f, 0.0f);
    // The host hears the guest steer once it has settled in the pocket.
    ASSERT_TRUE(rig.frameUntil([&] {
        for (const net::PlayerState& p : rig.w.host->clientStates())
            if (p.id == rig.guest.myId() && p.rideMove.x > 0.0f)
                return true;
        return false;
    }));
    const float from = em.entityByNetId(donkey)->pos.x;
    for (int i = 0; i < 40; ++i) {
        rig.w.now += 0.05;
        simulateRemotePockets(rig.w, rig.w.hostState.travel, 0.05f);
        rig.frame();
    }
    const Entity* mount = em.entityByNetId(donkey);
    ASSERT_NE(mount, nullptr);
    EXPECT_GT(mount->pos.x - from, 2.0f) << "two seconds steered along +x";
}

namespace {

// The rig with a second guest standing in a pocket of its own: what is the
// first guest's pocket's must never reach it.
struct TwoPocketRig : PocketRig {
    static constexpr uint32_t kOtherAddress = 0x5EED2u;
    net::Client other;
    net::PlayerState otherState;
    std::shared_ptr<Dimension> otherPocket;
    bool bothReady = false;
    std::vector<net::EditRecord> ownerEdits, otherEdits;
    std::vector<net::ContainerState> ownerStates, otherStates;

    TwoPocketRig() : PocketRig(0)
    {
        w.edits.host = [this] { return w.host.get(); }; // as the game binds its edit path
        if (!ready || !other.connect("127.0.0.1", w.host->transport().localPort(), "other"))
            return;
        if (!frameUntilBoth([&] { return other.worldEpoch() != 0; }))
            return;
        otherPocket = std::make_shared<Dimension>(DimId::JorvPocket, kOtherAddress, "", false, GenMode::Superflat,
                                                  SuperflatConfig{});
        w.hostPlayers.pockets[other.myId()] = otherPocket;
        EXPECT_TRUE(w.host->transitionClient(other.myId(), static_cast<uint8_t>(DimId::JorvPocket), stand));
        w.host->setClientDungeonGroup(other.myId(), kOtherAddress);
        otherState.dimension = static_cast<uint8_t>(DimId::JorvPocket);
        otherState.pos = stand;
        bothReady = frameUntilBoth([&] {
            for (const net::PlayerState& p : w.host->clientStates())
                if (p.id == other.myId() && p.dimension == otherState.dimension)
                    return true;
            return false;
        });
        drain();
        ownerEdits.clear();
        otherEdits.clear();
        ownerStates.clear();
        otherStates.clear();
    }
    ~TwoPocketRig() { other.disconnect(); }
    void frameBoth()
    {
        frame();
        other.update(now, otherState);
        drain();
    }
    bool frameUntilBoth(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i)
            frameBoth();
        return done();
    }
    void drain()
    {
        for (const net::EditRecord& e : guest.drainEdits())
            ownerEdits.push_back(e);
        for (const net::EditRecord& e : other.drainEdits())
            otherEdits.push_back(e);
        for (const net::ContainerState& c : guest.drainContainerStates())
            ownerStates.push_back(c);
        for (const net::ContainerState& c : other.drainContainerStates())
            otherStates.push_back(c);
    }
    // Whether the owner and the other guest heard of the cell.
    std::string heard(const std::function<bool(const glm::ivec3&)>& at) const
    {
        const auto edited = [&at](const std::vector<net::EditRecord>& edits, const std::vector<net::ContainerState>& states) {
            return std::any_of(edits.begin(), edits.end(), [&at](const net::EditRecord& e) { return at({e.x, e.y, e.z}); }) ||
                   std::any_of(states.begin(), states.end(), [&at](const net::ContainerState& c) { return at(c.pos); });
        };
        return std::string(edited(ownerEdits, ownerStates) ? ", the owner heard" : ", the owner unheard") +
               (edited(otherEdits, otherStates) ? ", the other heard" : ", the other unheard");
    }
};

// Ten seconds of the host's plant sweep, a second a step, with the host's own
// world elsewhere and the chunk the owner stands in swept once in seven
// seconds; then frames enough for what changed to reach both guests.
void sweepPlantsTenSeconds(TwoPocketRig& r)
{
    Dimension hostsOwn(DimId::Overworld, 5u, "", false, GenMode::Superflat, SuperflatConfig{});
    WorldStepFacts facts;
    facts.renderDistance = 0;
    for (int i = 0; i < 10; ++i) {
        r.w.stepLength = 1.0f;
        r.w.now += 1.0;
        growPlants(r.w, hostsOwn, facts);
        r.frameBoth();
    }
    for (int i = 0; i < 20; ++i)
        r.frameBoth();
}


struct PocketRow {
    const char* what;
    std::function<std::string(TwoPocketRig&)> play;
    const char* expected;
};

const PocketRow kPocketRows[] = {
    {"a crop row of the owner's pocket grows, and its edits are the owner's only",
     [](TwoPocketRig& r) {
         Dimension& pocket = *r.pocket;
         for (int x = 0; x < 16; ++x) {
             pocket.world.setBlock(x, 68, 3, BlockId::Stone);
             pocket.world.setBlock(x, 69, 3, BlockId::Manure);
             pocket.world.setBlockWithState(x, 70, 3, BlockId::SweetPotatoCrop0, 0);
         }
         pocket.world.getChunk({0, 0})->computeHeightmap();
         sweepPlantsTenSeconds(r);
         int grown = 0;
         for (int x = 0; x < 16; ++x)
             grown += pocket.world.getBlockState(x, 70, 3) > 0 ? 1 : 0;
         return std::string(grown > 0 ? "grown" : "unchanged") +
                r.heard([](const glm::ivec3& c) { return c.y == 70 && c.z == 3; });
     },
     "grown, the owner heard, the other unheard"},
    {"a ripe sapling of the owner's pocket grows into a tree, and its cells are the owner's only",
     [](TwoPocketRig& r) {
         Dimension& pocket = *r.pocket;
         for (int x = 0; x < 16; x += 4) {
             pocket.world.setBlock(x, 68, 3, BlockId::Stone);
             pocket.world.setBlock(x, 69, 3, BlockId::TilledSakuraGrass);
             pocket.world.setBlockWithState(x, 70, 3, BlockId::GoldwoodSapling, 2);
         }
         pocket.world.getChunk({0, 0})->computeHeightmap();
         sweepPlantsTenSeconds(r);
         int trees = 0;
         for (int x = 0; x < 16; x += 4)
             trees += pocket.world.getBlock(x, 70, 3) != BlockId::GoldwoodSapling ? 1 : 0;
         return std::string(trees > 0 ? "grown" : "unchanged") +
                r.heard([](const glm::ivec3& c) { return c.y >= 70 && c.z >= 1 && c.z <= 5; });
     },
     "grown, the owner heard, the other unheard"},
    {"a furnace of the owner's pocket smelts, and its states are the owner's only",
     [](TwoPocketRig& r) {
         Crafting::init();
         const glm::ivec3 at{3, 70, 3};
         Dimension& pocket = *r.pocket;
         pocket.world.setBlock(at.x, at.y, at.z, BlockId::Furnace);
         ContainerStore::Slots& slots = pocket.containers.at(at);
         slots[0] = test::stackOf(itemOfBlock(BlockId::IronOre), 1);
         slots[1] = test::stackOf(items::Coal, 1);
         const WorldStepFacts facts;
         for (int i = 0; i < 60; ++i) {
             r.w.stepLength = 0.2f;
             r.w.now += 0.2;
             runMachines(r.w, facts, StreamView{});
             r.frameBoth();
         }
         for (int i = 0; i < 20; ++i)
             r.frameBoth();
         const bool smelted = (*pocket.containers.get(at))[2].id == items::IronIngot;
         return std::string(smelted ? "smelted" : "raw") + r.heard([at](const glm::ivec3& c) { return c == at; });
     },
     "smelted, the owner heard, the other unheard"},
};

} // namespace

TEST(GuestPocketStep, WhatGrowsAndSmeltsInAPocketIsItsOwnersOnly)
{
    for (const PocketRow& row : kPocketRows) {
        SCOPED_TRACE(row.what);
        TwoPocketRig rig;
        ASSERT_TRUE(rig.bothReady);
        EXPECT_EQ(row.play(rig), row.expected);
    }
}
