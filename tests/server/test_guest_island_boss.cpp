// The islands' boss waits at its cage for a guest as for the host's own player:
// a guest alone on Torfeen, with the host's player in the overworld, finds it
// there, made by the host's step of the islands it stands in, against a real
// guest on loopback; the lock's word holds as it does for the host's player.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/ActiveWorld.h"
#include "server/RemoteWorlds.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/themed/LatteIslands.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace guestislandboss {

struct IslandRig {
    WorldSession w;
    net::Client guest;
    net::PlayerState hostState, guestState;
    Dimension* latteDim = nullptr;
    glm::ivec3 centre{0}, lock{0};
    double now = 1.0;
    bool ready = false;

    IslandRig(uint8_t lockState, float away)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        auto& slot = w.dimensions[static_cast<size_t>(DimId::Latte)];
        slot = std::make_unique<Dimension>(DimId::Latte, 0x41455448u, "", false, GenMode::Cirrus, SuperflatConfig{});
        latteDim = slot.get();
        centre = latte::cageCenter(latteDim->seed);
        lock = latte::cageLockPos(latteDim->seed);
        // The cage's floor and its lock; the rest of the islands is air.
        World& world = latteDim->world;
        for (int cz = (centre.z - 16) >> 4; cz <= (centre.z + 16) >> 4; ++cz)
            for (int cx = (centre.x - 16) >> 4; cx <= (centre.x + 16) >> 4; ++cx)
                world.getOrCreateChunk({cx, cz})->setState(Chunk::State::Stitched);
        for (int z = centre.z - 16; z <= centre.z + 16; ++z)
            for (int x = centre.x - 16; x <= centre.x + 16; ++x)
                world.setBlock(x, centre.y, z, BlockId::Stone);
        world.getOrCreateChunk({lock.x >> 4, lock.z >> 4})->setState(Chunk::State::Stitched);
        world.setBlockWithState(lock.x, lock.y, lock.z, BlockId::VantoshCageLock, lockState);
        w.activeDim = DimId::Overworld; // the host's own player is elsewhere
        w.host = std::make_unique<net::Host>();
        EXPECT_TRUE(w.host->startDirect("127.0.0.1", 0, 5));
        EXPECT_TRUE(guest.connect("127.0.0.1", w.host->transport().localPort(), "guest"));
        if (!frameUntil([&] { return guest.worldEpoch() != 0; }))
            return;
        const glm::vec3 stand = glm::vec3(centre) + glm::vec3(away, 1.0f, 0.5f);
        EXPECT_TRUE(w.host->transitionClient(guest.myId(), static_cast<uint8_t>(DimId::Latte), stand));
        guestState.dimension = static_cast<uint8_t>(DimId::Latte);
        guestState.pos = stand;
        ready = frameUntil([&] {
            for (const net::PlayerState& p : w.host->clientStates())
                if (p.id == guest.myId() && p.dimension == guestState.dimension)
                    return true;
            return false;
        });
    }
    ~IslandRig()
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
    // Three seconds of the host's steps of the worlds only guests stand in.
    void steps()
    {
        RemoteStandIns standIns;
        for (int i = 0; i < 60; ++i) {
            w.now += 0.05;
            simulateRemoteDimensions(w, standIns, 0.05f);
            frame();
        }
    }
    std::vector<Entity> bosses() const
    {
        std::vector<Entity> out;
        for (const auto* list : {&latteDim->entities->entities(), &latteDim->entities->pending()})
            for (const Entity& e : *list)
                if (e.alive && e.type == EntityType::Vantosh)
                    out.push_back(e);
        return out;
    }
};

} // namespace guestislandboss

TEST(GuestIslandBoss, TheBossWaitsAtItsCageForAGuestAloneOnTheIslands)
{
    using namespace guestislandboss;
    struct Case {
        const char* what;
        uint8_t lock;
        float away; // the guest's distance from the cage
        int bosses;
        bool caged;
    };
    const Case cases[] = {
        {"lock shut, the guest by the cage", 0, 10.0f, 1, true},
        {"lock open, the guest by the cage", 1, 10.0f, 1, false},
        {"defeated", 2, 10.0f, 0, false},
        {"the guest too far from the cage", 0, 80.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IslandRig rig(c.lock, c.away);
        ASSERT_TRUE(rig.ready);
        rig.steps();
        const std::vector<Entity> found = rig.bosses();
        ASSERT_EQ(found.size(), static_cast<size_t>(c.bosses)) << "one boss, never a second";
        if (c.bosses > 0) {
            EXPECT_EQ((found[0].variant & 0x80) != 0, c.caged);
            EXPECT_EQ(found[0].angry, !c.caged);
            // Made at the cage and stepped since (a free one walks at the guest).
            EXPECT_LT(glm::distance(found[0].pos, glm::vec3(rig.centre) + glm::vec3(0.5f, 1.0f, 0.5f)), 12.0f);
        }
    }
}
