// A guest's trips against a real host on loopback: back to spawn it wakes at
// the host's world spawn, on ground, out of the lava poured there, with no
// hostile creature beside it; a pocket of its own that it leaves for the
// Fractal is saved as it goes.

#include "support/TempDir.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GameplayRequests.h"
#include "server/HostTravel.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

// Both ends of a loopback connection, driven by hand from one thread. Nothing moves unless frame()
// runs, so a test that waits for the other end has to wait through frameUntil(). The session and
// the client share the clock in now.
struct GuestRespawnRig {
    WorldSession w;
    net::Client guest;
    net::PlayerState hostState, guestState;
    GuestRequestReach reach;
    double now = 1.0;

    // The registries are filled before the dimension is built. The dimension has to be in slot 0
    // before world() or ground() is called, as both dereference it unchecked.
    GuestRespawnRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        // Both players start about 56 blocks from the world spawn across the ground, so a guest
        // that was never moved cannot pass the test's two-block check.
        hostState.pos = guestState.pos = {40.5f, 90.0f, 40.5f};
    }
    World& world() { return w.dimensions[0]->world; }
    int ground() { return w.dimensions[0]->generator().terrainHeightAt(0, 0); }
    // The order carries a request through in few frames: the host reads what has arrived, the
    // travel step acts on it, then the guest reads the answer. The clock gains 0.02 s while the
    // thread sleeps at least 150 microseconds, so 400 frames are 8 s of game time and at least 60
    // ms of real time for the sockets.
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        handleWorldTravel(w, reach);
        guest.update(now, guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // The condition is asked before each frame and once more at the end. One with side effects
    // therefore runs many times, and it must still hold when asked again after first coming true.
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    // The position is read from the host's list, not from what the guest believes. If the host
    // does not list the guest the result is NaN, which fails a "less or equal" check instead of
    // passing by chance.
    glm::vec3 hostViewOfGuest()
    {
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.id == guest.myId())
                return p.pos;
        return glm::vec3(NAN);
    }
    // Made terrain around the spawn: a stone floor at the generator's height under open air.
    void makeSpawnTerrain()
    {
        // Nine chunks cover x and z from -16 to 31, which holds the whole floor of -12 to 12 and
        // the far zombie at x 30.5.
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                world().insertChunk(c);
            }
        for (int z = -12; z <= 12; ++z)
            for (int x = -12; x <= 12; ++x)
                world().setBlockWithState(x, ground(), z, BlockId::Stone, 0);
    }
};

} // namespace

TEST(GuestRespawn, WakesAtTheWorldSpawnOnDryGround)
{
    GuestRespawnRig r;
    const int g = r.ground();
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.guest.connect("127.0.0.1", r.w.host->transport().localPort(), "guest"));
    // An epoch of 0 means the guest has no world yet. The value it joins with is kept, because the
    // trip to spawn stays in the same dimension and shows only as a change of epoch.
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldEpoch() != 0; }, 400));
    const uint32_t joined = r.guest.worldEpoch();

    r.makeSpawnTerrain();
    // Lava fills both the floor block and the block above it at the spawn column, so that column
    // offers neither ground nor room for the feet and the host has to pick another.
    r.world().setBlockWithState(0, g + 1, 0, BlockId::Lava, 0);
    r.world().setBlockWithState(0, g, 0, BlockId::Lava, 0);
    EntityManager& mobs = *r.w.dimensions[0]->entities;
    // Two hostiles stand 2 and 3 blocks from the spawn point and a third 30 blocks off. With the
    // guest at most 2 blocks from spawn, the third stays at least 28 away, well past the 16 blocks
    // counted below.
    mobs.spawn(EntityType::Slime, glm::vec3(2.5f, g + 1.0f, 0.5f));
    mobs.spawn(EntityType::Zombie, glm::vec3(0.5f, g + 1.0f, 3.5f));
    mobs.spawn(EntityType::Zombie, glm::vec3(30.5f, g + 1.0f, 0.5f));
    ASSERT_TRUE(r.guest.requestWorldTravel(0, true));
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldEpoch() != joined; }, 300)) << "the trip never came";
    const glm::vec3 at = r.hostViewOfGuest();
    const glm::ivec3 feet(std::floor(at.x), std::floor(at.y), std::floor(at.z));
    EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(0.5f, 0.5f)), 2.0f) << "beside the world spawn";
    EXPECT_EQ(feet.y, g + 1);
    EXPECT_TRUE(BlockRegistry::get(r.world().getBlock(feet.x, feet.y - 1, feet.z)).solid) << "on ground";
    // Two blocks are checked, one at the feet and one at the head.
    for (int up = 0; up < 2; ++up) {
        const BlockDef& b = BlockRegistry::get(r.world().getBlock(feet.x, feet.y + up, feet.z));
        EXPECT_FALSE(b.solid || b.liquid) << "not inside a block or a fluid at height " << up;
    }
    int near = 0, far = 0;
    // An entity that is no longer alive may still be in the list, so it is left out of both
    // counts.
    for (const Entity& e : mobs.entities())
        if (e.alive)
            (glm::distance(e.pos, at) < 16.0f ? near : far) += 1;
    EXPECT_EQ(near, 0) << "no hostile waits beside the waking guest";
    EXPECT_EQ(far, 1) << "one far off is left alone";
}

// The pocket waits for its owner's way back from the Fractal; what is in it is
// on disk the moment the owner leaves, not only once the world is saved.
TEST(GuestRespawn, APocketLeftForTheFractalIsSavedAsItsOwnerGoes)
{
    GuestRespawnRig r;
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_guest_pocket");
    r.w.worldFolder = (dir / "world").string();
    r.w.interactiveRun = true;
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.guest.connect("127.0.0.1", r.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldEpoch() != 0; }, 400));
    ASSERT_TRUE(r.guest.requestWorldTravel(static_cast<uint8_t>(DimId::JorvPocket), false));
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.sourceDimension() == static_cast<uint8_t>(DimId::JorvPocket); }, 300))
        << "the pocket trip never came";
    const auto own = r.w.hostPlayers.pockets.find(r.guest.myId());
    ASSERT_NE(own, r.w.hostPlayers.pockets.end());
    // Holding a shared pointer keeps the pocket and its path readable after the trip, even if the
    // host were to drop its own entry.
    const std::shared_ptr<Dimension> pocket = own->second;
    ASSERT_TRUE(pocket && !pocket->statePath.empty());
    // No file exists yet, so one found after the trip was written in between, and the test itself
    // calls no save.
    EXPECT_FALSE(std::filesystem::exists(pocket->statePath));

    // Nothing in the rig copies the host's placement into the guest's state. Without these two
    // lines the guest would go on reporting its old place in the overworld.
    r.guestState.dimension = static_cast<uint8_t>(DimId::JorvPocket);
    r.guestState.pos = r.hostViewOfGuest();
    // Asked until the host, done with placing it, takes the trip.
    const auto inTheFractal = [&] {
        // A new request goes out only when none is pending, so a trip the host turned down is
        // asked for again on a later frame.
        if (!r.guest.portalRequestPending())
            r.guest.requestWorldTravel(static_cast<uint8_t>(DimId::Fractal), false);
        return r.guest.sourceDimension() == static_cast<uint8_t>(DimId::Fractal);
    };
    ASSERT_TRUE(r.frameUntil(inTheFractal, 600)) << "the Fractal trip never came";
    EXPECT_TRUE(std::filesystem::exists(pocket->statePath)) << "saved as its owner left it";
    EXPECT_EQ(r.w.hostPlayers.pockets.count(r.guest.myId()), 1u) << "and kept for the way back";
    r.w.hostPlayers.pockets.clear();
    std::filesystem::remove_all(dir);
}
