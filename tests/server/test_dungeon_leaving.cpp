// A guest leaving a dungeon run, against a real host on loopback: the run stays
// open while another player of that run is still inside it, and closes once the
// last one has gone; a guest of another run standing at the same spot (every
// run has the same spawn) does not keep it. A guest who asks to go back to spawn
// from inside a run comes out by the gate the run was opened at.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GameplayRequests.h"
#include "server/HostTravel.h"
#include "server/WorldSession.h"
#include "support/TempDir.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

struct TwoGuestHost {
    std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_leaving");
    WorldSession w;
    Dimension maze{DimId::Dungeon, 10u, "", false, GenMode::Dungeon, SuperflatConfig{}};
    net::Client a, b;
    net::PlayerState hostState, aState, bState;
    GuestRequestReach reach;
    bool travel = false; // the host carries out its guests' trips each frame
    double now = 1.0;

    TwoGuestHost()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dungeons.setFolder(dir.string());
        w.host = std::make_unique<net::Host>();
        hostState.pos = aState.pos = bState.pos = {40.5f, 90.0f, 40.5f};
    }
    ~TwoGuestHost()
    {
        a.disconnect();
        b.disconnect();
        w.host->stop();
        std::filesystem::remove_all(dir);
    }
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        if (travel)
            handleWorldTravel(w, reach);
        a.update(now, aState);
        b.update(now, bState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    bool hostSees(const net::Client& c, const glm::vec3& at, int dim = -1)
    {
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.id == c.myId() && glm::distance(p.pos, at) < 0.01f && (dim < 0 || p.dimension == dim))
                return true;
        return false;
    }
};

} // namespace

TEST(DungeonLeaving, ARunClosesOnlyWhenNoPlayerOfItIsLeftInside)
{
    TwoGuestHost r;
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    const uint16_t port = r.w.host->transport().localPort();
    ASSERT_TRUE(r.a.connect("127.0.0.1", port, "first"));
    ASSERT_TRUE(r.b.connect("127.0.0.1", port, "second"));
    ASSERT_TRUE(r.frameUntil([&] { return r.a.worldEpoch() != 0 && r.b.worldEpoch() != 0; }, 600));

    const VoroRadeveve::CreateResult fire = r.w.dungeons.create(r.maze, {5, 70, 5}, items::FireGeode, 1u);
    const VoroRadeveve::CreateResult ice = r.w.dungeons.create(r.maze, {9, 70, 5}, items::IceGeode, 1u);
    ASSERT_TRUE(fire.ok && ice.ok);
    ASSERT_NE(fire.runId, ice.runId);
    for (const net::Client* guest : {&r.a, &r.b})
        ASSERT_TRUE(r.w.host->transitionClient(guest->myId(), static_cast<uint8_t>(DimId::Dungeon), fire.spawn));
    r.aState.pos = r.bState.pos = fire.spawn;
    ASSERT_TRUE(r.frameUntil([&] { return r.hostSees(r.a, fire.spawn) && r.hostSees(r.b, fire.spawn); }, 100));
    auto& groups = r.w.hostPlayers.dungeonGroupOfPlayer;

    struct Case {
        const char* what;
        bool otherInTheRun; // else in the other run
        bool stays;
    };
    const Case cases[] = {
        {"the other guest is still inside", true, true},
        {"the other guest is of another run", false, false},
    };
    for (const Case& c : cases) {
        const VoroRadeveve::CreateResult run = r.w.dungeons.create(r.maze, {5, 70, 5}, items::FireGeode, 1u);
        ASSERT_TRUE(run.ok) << c.what;
        groups[r.a.myId()] = run.runId;
        groups[r.b.myId()] = c.otherInTheRun ? run.runId : ice.runId;
        leaveDungeonRun(r.w, r.a.myId());
        EXPECT_EQ(groups.count(r.a.myId()), 0u) << c.what;
        EXPECT_EQ(r.w.dungeons.runById(run.runId) != nullptr, c.stays) << c.what;
    }
    ASSERT_NE(r.w.dungeons.runById(ice.runId), nullptr) << "the other guest's own run is left alone";
    leaveDungeonRun(r.w, r.b.myId());
    EXPECT_EQ(r.w.dungeons.runById(ice.runId), nullptr) << "the last one out closes it";
}

TEST(DungeonLeaving, BackToSpawnFromARunComesOutByItsGate)
{
    TwoGuestHost r;
    r.travel = true;
    // Jade, where the run was opened, as flat ground the test can read.
    r.w.dimensions[static_cast<size_t>(DimId::Jade)] =
        std::make_unique<Dimension>(DimId::Jade, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.a.connect("127.0.0.1", r.w.host->transport().localPort(), "first"));
    ASSERT_TRUE(r.frameUntil([&] { return r.a.worldEpoch() != 0; }, 600));

    const glm::ivec3 gate{21, 70, -7};
    const VoroRadeveve::CreateResult run = r.w.dungeons.create(r.maze, gate, items::FireGeode, 1u);
    ASSERT_TRUE(run.ok);
    const uint32_t joined = r.a.worldEpoch();
    ASSERT_TRUE(r.w.host->transitionClient(r.a.myId(), static_cast<uint8_t>(DimId::Dungeon), run.spawn));
    r.w.hostPlayers.dungeonGroupOfPlayer[r.a.myId()] = run.runId;
    r.aState.pos = run.spawn;
    ASSERT_TRUE(r.frameUntil([&] { return r.a.worldEpoch() != joined && r.hostSees(r.a, run.spawn, 10); }, 300));
    const uint32_t inside = r.a.worldEpoch();

    // The guest's ask to go back to spawn, as the host's transport queues it.
    ASSERT_TRUE(r.w.host->requestClientWorldTravel(r.a.myId(), static_cast<uint8_t>(DimId::Jade), true));
    ASSERT_TRUE(r.frameUntil([&] { return r.a.worldEpoch() != inside; }, 300)) << "the trip out never came";
    const glm::vec3 byTheGate = glm::vec3(gate) + glm::vec3(0.5f, 1.01f, 0.5f); // no ground there: on the gate
    EXPECT_TRUE(r.hostSees(r.a, byTheGate, static_cast<int>(DimId::Jade))) << "in Jade, by the run's gate";
    EXPECT_EQ(r.w.hostPlayers.dungeonGroupOfPlayer.count(r.a.myId()), 0u) << "the run is left";
    EXPECT_EQ(r.w.dungeons.runById(run.runId), nullptr) << "and, empty, it closes";
}
