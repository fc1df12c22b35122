// A guest behind a poor path (a tenth of the datagrams lost each way, 150 ms
// of delay and up to 50 ms of jitter) stays joined through ten transitions a
// minute apart on a scripted clock: teleports it asks for with /tp, set-backs
// of moves the host refuses, respawns and trips to another world. Each lands
// with a world sync of its own, measured from its own start. With
// TEVAK2_REAL_TIME_LOSSY set the same run also goes on the wall clock (ten
// real minutes), which is a run made by hand, not in CI.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/HostStep.h"
#include "server/WorldSession.h"
#include "support/HostPass.h"
#include "support/LossyLink.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace tevak2;

namespace {

struct LossyTransitionRig {
    testsupport::TempHome home{"lossy_transitions"}; // the host keeps its key under HOME
    WorldSession w;
    testsupport::LossyLink link;
    net::Client guest;
    net::PlayerState guestState;
    std::optional<glm::vec3> stated; // a place the guest claims, whatever the host says
    double now = 1.0, startedAt = 1.0;
    int32_t passes = 0;
    bool realTime = false; // the wall clock instead of the scripted one
    bool everFailed = false;
    std::string failure;

    LossyTransitionRig() : link(4711, testsupport::LinkFaults{1, 0, 0, 0, 0.15, 0.05, 0})
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 4242;
        for (DimId id : {DimId::Overworld, DimId::Zodazed})
            w.dimensions[static_cast<size_t>(id)] =
                std::make_unique<Dimension>(id, w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        w.player.pos = {40.0f, 70.0f, 40.0f};
        guestState.pos = {4.0f, 70.0f, -2.0f};
    }
    static double wallClock()
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void frame(double dt)
    {
        if (realTime) {
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
            dt = wallClock() - now;
            now += dt;
        } else {
            now += dt;
        }
        w.now = now;
        w.stepLength = static_cast<float>(dt);
        testsupport::hostPass(w, passes);
        link.pump(now);
        // The guest stands where the host last put it.
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.id == guest.myId())
                guestState.pos = p.pos;
        if (stated)
            guestState.pos = *stated;
        guest.update(now, guestState);
        if (guest.worldSyncReady())
            guest.takeWorldSyncBlob();
        link.pump(now);
        if (guest.phase() == net::ConnectionPhase::Failed && !everFailed) {
            everFailed = true;
            failure = guest.failureReason();
        }
        if (!realTime)
            std::this_thread::sleep_for(std::chrono::microseconds(120));
    }
    bool frameUntil(const std::function<bool()>& done, int frames, double dt = 0.05)
    {
        for (int i = 0; i < frames && !done() && !everFailed; ++i)
            frame(dt);
        return done();
    }
    bool live() const { return guest.phase() == net::ConnectionPhase::Live; }
    bool join()
    {
        return w.host->startDirect("127.0.0.1", 0, 5) &&
               link.open(net::Address::resolve("127.0.0.1", w.host->transport().localPort())) &&
               guest.connect("127.0.0.1", link.port(), "poorpath") &&
               frameUntil([this] { return guest.worldEpoch() != 0 && live(); }, 1200);
    }
};

enum class Transition { Teleport, SetBack, Respawn, Travel };

// Ten transitions of every kind, each after a minute and more of play at the
// idle step (seconds a frame).
void tenTransitions(LossyTransitionRig& r, double idleStep)
{
    ASSERT_TRUE(r.join()) << r.failure;
    const Transition kinds[] = {Transition::Teleport, Transition::SetBack, Transition::Respawn, Transition::Travel,
                                Transition::Teleport, Transition::Travel,  Transition::SetBack, Transition::Respawn,
                                Transition::Teleport, Transition::Travel};
    int landed = 0;
    for (const Transition kind : kinds) {
        // A minute and more of play since the last sync, at five frames a second.
        r.frameUntil([] { return false; }, static_cast<int>(65.0 / idleStep), idleStep);
        ASSERT_FALSE(r.everFailed) << r.failure;
        const uint32_t before = r.guest.transitionEpoch();
        const uint8_t dim = r.w.host->clientDimension(r.guest.myId());
        switch (kind) {
        case Transition::Teleport:
            r.frameUntil([&] { return r.guest.sendChat("/tp 6 70 3"); }, 40);
            break;
        case Transition::SetBack:
            r.stated = r.guestState.pos + glm::vec3(90.0f, 0.0f, 0.0f); // a jump the host refuses
            break;
        case Transition::Respawn: r.guest.requestWorldTravel(0, true); break;
        case Transition::Travel:
            r.guest.requestWorldTravel(dim == 0 ? static_cast<uint8_t>(DimId::Zodazed) : 0, false);
            break;
        }
        const bool moved = r.frameUntil([&] { return r.guest.transitionEpoch() != before; }, 600);
        r.stated.reset();
        const bool synced = r.frameUntil([&] { return r.live() && r.guest.worldEpoch() != 0; }, 1200);
        EXPECT_TRUE(moved && synced) << "transition " << landed << " (" << static_cast<int>(kind) << ")";
        ASSERT_FALSE(r.everFailed) << "dropped at transition " << landed << ": " << r.failure;
        landed += moved && synced;
    }
    EXPECT_EQ(landed, 10);
    EXPECT_GT(r.now - r.startedAt, 600.0);
    EXPECT_GT(r.link.dropped, 100u) << "the path did lose datagrams";
}

} // namespace

TEST(LossyTransitions, AGuestOnAPoorPathStaysJoinedThroughTenTransitionsOverTenMinutes)
{
    LossyTransitionRig r;
    tenTransitions(r, 0.2);
}

TEST(LossyTransitions, TheSameOnTheWallClock)
{
    if (std::getenv("TEVAK2_REAL_TIME_LOSSY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_REAL_TIME_LOSSY to play ten real minutes over the poor path";
    LossyTransitionRig r;
    r.realTime = true;
    r.now = r.startedAt = LossyTransitionRig::wallClock();
    tenTransitions(r, 1.0 / 60.0);
}
