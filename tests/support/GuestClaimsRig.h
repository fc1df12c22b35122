// A host on loopback stepping its whole pass over a superflat overworld, with
// two guests standing on a stone floor beside each other: one that says what
// it likes of itself (its game mode is whatever the host gives it, its hand
// whatever it claims) and a witness that only listens. Everything the two hear
// is kept: the edits, the container states, the gameplay results and grants.
#pragma once

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/HostStep.h"
#include "server/WorldSession.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace testsupport {


struct GuestClaimsRig {
    tevak2::WorldSession w;
    tevak2::net::Client guest, witness;
    tevak2::net::PlayerState guestState, witnessState;
    std::vector<tevak2::net::EditRecord> toldGuest, toldWitness;
    std::vector<tevak2::net::ContainerState> guestHeard, witnessHeard;
    std::vector<tevak2::net::GameplayResult> results;
    std::vector<tevak2::ItemStack> guestGrants;
    std::vector<tevak2::net::LootGrant> guestLoot; // loot and refunds
    std::vector<tevak2::net::AdminAction> guestAdmin;
    double now = 1.0;

    explicit GuestClaimsRig(bool publicSession = false)
    {
        tevak2::BlockRegistry::init();
        tevak2::ItemRegistry::init();
        w.seed = 1313;
        w.args.isPublic = publicSession;
        w.dimensions[0] = std::make_unique<tevak2::Dimension>(tevak2::DimId::Overworld, w.seed, "", false, tevak2::GenMode::Superflat,
                                                      tevak2::SuperflatConfig{});
        w.host = std::make_unique<tevak2::net::Host>();
        w.player.pos = {8.5f, 70.0f, -8.5f}; // guests join where the host stands, clear of their work
        for (int z = -12; z <= 12; ++z)
            for (int x = -12; x <= 20; ++x)
                world().setBlock(x, 69, z, tevak2::BlockId::Stone);
        guestState.pos = {0.5f, 70.0f, 0.5f};
        witnessState.pos = {2.5f, 70.0f, 0.5f};
    }
    tevak2::World& world() { return w.dimensions[0]->world; }
    tevak2::Dimension& overworld() { return *w.dimensions[0]; }
    tevak2::net::Host& host() { return *w.host; }

    void frame()
    {
        now += 0.05;
        w.now = now;
        w.stepLength = 0.05f;
        tevak2::stepHost(w, tevak2::dedicatedHostFacts(w));
        guest.update(now, guestState);
        witness.update(now, witnessState);
        for (const tevak2::net::EditRecord& e : guest.drainEdits())
            toldGuest.push_back(e);
        for (const tevak2::net::EditRecord& e : witness.drainEdits())
            toldWitness.push_back(e);
        for (const tevak2::net::ContainerState& c : guest.drainContainerStates())
            guestHeard.push_back(c);
        for (const tevak2::net::ContainerState& c : witness.drainContainerStates())
            witnessHeard.push_back(c);
        for (const tevak2::net::GameplayResult& r : guest.drainGameplayResults())
            results.push_back(r);
        for (const tevak2::ItemStack& s : guest.drainStackGrants())
            guestGrants.push_back(s);
        for (const tevak2::net::LootGrant& l : guest.drainLoot())
            guestLoot.push_back(l);
        for (const tevak2::net::AdminAction& a : guest.drainAdminActions())
            guestAdmin.push_back(a);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    // Steps the host's clock by that many seconds.
    void wait(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.05)
            frame();
    }
    bool join()
    {
        if (!host().startDirect("127.0.0.1", 0, w.seed))
            return false;
        const uint16_t port = host().transport().localPort();
        return guest.connect("127.0.0.1", port, "mallory") && witness.connect("127.0.0.1", port, "witness") &&
               frameUntil([this] { return guest.worldEpoch() != 0 && witness.worldEpoch() != 0 && bothStand(); }, 600);
    }
    // The host holds both guests where they say they stand.
    bool bothStand()
    {
        int standing = 0;
        for (const tevak2::net::PlayerState& p : host().clientStates())
            if ((p.id == guest.myId() && p.pos == guestState.pos) ||
                (p.id == witness.myId() && p.pos == witnessState.pos))
                ++standing;
        return standing == 2;
    }
    // Whether an edit of that cell to that block reached a player.
    static bool heard(const std::vector<tevak2::net::EditRecord>& edits, const glm::ivec3& cell, tevak2::BlockId block)
    {
        for (const tevak2::net::EditRecord& e : edits)
            if (glm::ivec3(e.x, e.y, e.z) == cell && e.block == static_cast<uint16_t>(block))
                return true;
        return false;
    }
    // The host's world has its dealership around the centre: a superflat
    // overworld has none of its own.
    void markDealership(const glm::ivec3& centre)
    {
        tevak2::WorldStepState& st = w.worldState;
        st.dealershipGenerator = &overworld().generator();
        st.dealershipSeed = overworld().generator().seed();
        st.dealershipSite = centre;
        st.dealershipFound = true;
    }
    // Waits until the guest's pending edits are taken and a few ticks more.
    bool settleEdits()
    {
        const bool taken = frameUntil([this] { return guest.pendingEditCount() == 0; }, 400);
        wait(0.5);
        return taken;
    }
};

} // namespace testsupport
