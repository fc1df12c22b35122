// A guest that asks to go back to spawn, against a real host on loopback: it
// wakes at the host's world spawn, on ground, out of the lava poured there, with
// no hostile creature beside it.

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
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

struct GuestRespawnRig {
    WorldSession w;
    net::Client guest;
    net::PlayerState hostState, guestState;
    GuestRequestReach reach;
    double now = 1.0;

    GuestRespawnRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        hostState.pos = guestState.pos = {40.5f, 90.0f, 40.5f};
    }
    World& world() { return w.dimensions[0]->world; }
    int ground() { return w.dimensions[0]->generator().terrainHeightAt(0, 0); }
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        handleWorldTravel(w, reach);
        guest.update(now, guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    glm::vec3 hostViewOfGuest()
    {
        for (const net::PlayerState& p : w.host->remoteStates())
            if (p.playerId == guest.myId())
                return p.pos;
        return glm::vec3(NAN);
    }
    // Made terrain around the spawn: a stone floor at the generator's height under open air.
    void makeSpawnTerrain()
    {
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
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldEpoch() != 0; }, 400));
    const uint32_t joined = r.guest.worldEpoch();

    r.makeSpawnTerrain();
    r.world().setBlockWithState(0, g + 1, 0, BlockId::Lava, 0);
    r.world().setBlockWithState(0, g, 0, BlockId::Lava, 0);
    EntityManager& mobs = *r.w.dimensions[0]->entities;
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
    for (int up = 0; up < 2; ++up) {
        const BlockDef& b = BlockRegistry::get(r.world().getBlock(feet.x, feet.y + up, feet.z));
        EXPECT_FALSE(b.solid || b.liquid) << "not inside a block or a fluid at height " << up;
    }
    int near = 0, far = 0;
    for (const Entity& e : mobs.entities())
        if (e.alive)
            (glm::distance(e.pos, at) < 16.0f ? near : far) += 1;
    EXPECT_EQ(near, 0) << "no hostile waits beside the waking guest";
    EXPECT_EQ(far, 1) << "one far off is left alone";
}
