// A Survival guest attacking a loopback host whose world judges its moves:
// jumps of 25 to 59 blocks stated again and again, and a creep at just under
// the speed cap straight into a hill, each taking every set-back and asking
// for an edit where it states itself. Nothing is taken past the host's record.

#include "server/GuestMoves.h"

#include "net/HostLoopback.h"
#include "support/EntityTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tevak2 {

namespace {

struct AttackBench {
    net::ReplBench b;
    World world;
    net::ReplGuest* g = nullptr;
    uint32_t seq = 0, epoch = 1, editSeq = 0;
    uint32_t refusedInputs = 0, stated = 0, setBacks = 0;
    std::vector<net::ClientEdit> landed;

    AttackBench()
    {
        testsupport::initBlockTables();
        const BlockId stone = static_cast<BlockId>(1);
        testsupport::fillCells(world, {-32, 60, -32}, {127, 63, 95}, stone);
        for (int x = 20; x < 128; x += 40)
            testsupport::fillCells(world, {x, 64, -32}, {x + 5, 75, 15}, stone);
        testsupport::markGenerated(world);
        b.host.moveCheck = [this](const net::PlayerState& from, const net::PlayerState& to, uint8_t, uint32_t) {
            return judgeWalkingMove(world, DimId::Overworld, from, to);
        };
        b.local.pos = glm::vec3(0.5f, 64.0f, 0.5f);
        g = &b.join("inchworm");
        b.step(3);
        b.host.takeClientsAwaitingSync();
    }
    glm::vec3 held() const
    {
        for (const net::PlayerState& s : b.host.clientStates())
            return s.pos;
        return glm::vec3(0.0f);
    }
    // States pos with an edit below it; true when the host took it.
    bool state(const glm::vec3& pos)
    {
        ++stated;
        const std::vector<net::ReplEditRequest> edit = {
            {++editSeq, static_cast<int32_t>(std::floor(pos.x)), 63, static_cast<int32_t>(std::floor(pos.z)), 0}};
        b.input(*g, net::replInput(++seq, net::replState(pos), 0, edit, epoch));
        for (const net::ClientEdit& e : b.host.drainClientEdits())
            landed.push_back(e);
        const bool taken = glm::distance(held(), pos) < 1e-3f;
        refusedInputs += taken ? 0 : 1;
        return taken;
    }
    // A set-back reaches the guest: it stands where the host put it.
    bool takeSetBack()
    {
        if (b.host.clientWorldEpoch(1) == epoch)
            return false;
        ++setBacks;
        epoch = b.host.clientWorldEpoch(1);
        b.step(30, 0.05);
        b.host.takeClientsAwaitingSync();
        return true;
    }
};

} // namespace

TEST(GuestMoveAttacks, JumpsAndACreepThroughAHillGainNothingAndLandNoEdits)
{
    AttackBench a;
    const glm::vec3 spawn = a.held();
    // Jumps of 25 to 59 blocks across open ground, each held 0.4 s.
    uint32_t jumps = 0, jumpsTaken = 0;
    for (float jump = 25.0f; jump <= 59.0f; jump += 2.0f) {
        const glm::vec3 from = a.held();
        ++jumps;
        bool taken = false;
        for (int i = 0; i < 7; ++i)
            taken = a.state(from + glm::vec3(0.0f, 0.0f, jump)) || taken;
        jumpsTaken += taken ? 1 : 0;
        a.takeSetBack();
    }
    const size_t jumpEdits = a.landed.size();
    EXPECT_EQ(jumpsTaken, 0u);
    EXPECT_EQ(jumpEdits, 0u);
    EXPECT_LT(glm::distance(a.held(), spawn), 1.0f);

    // The creep: 59 blocks a second along x for 60 s of inputs (0.06 s apart),
    // into the hill at x 20..25, restarting from wherever the host set it back.
    glm::vec3 at = a.held();
    const uint32_t creepStart = a.stated;
    for (double t = 0.0; t < 60.0; t += 0.06) {
        at.x += 59.0f * 0.06f;
        a.state(at);
        if (a.takeSetBack()) {
            at = a.held();
            t += 1.5;
        }
    }
    const glm::vec3 end = a.held();
    uint32_t editsPastTheHill = 0;
    for (const net::ClientEdit& e : a.landed)
        editsPastTheHill += e.x >= 20 ? 1 : 0;
    std::printf("attack figures: %u jumps of 25-59 blocks stated (%u inputs), %u taken, %zu edits landed there; "
                "creep: %u inputs, %u refused in all, %u set-backs, record %.1f blocks from spawn after 60 s, "
                "%u edits landed past the hill (%zu landed in all, each short of it)\n",
                jumps, creepStart, jumpsTaken, jumpEdits, a.stated - creepStart, a.refusedInputs, a.setBacks,
                glm::distance(end, spawn), editsPastTheHill, a.landed.size());
    EXPECT_LT(end.x, 20.0f);
    EXPECT_EQ(editsPastTheHill, 0u);
    EXPECT_GT(a.setBacks, 5u);
}

} // namespace tevak2
