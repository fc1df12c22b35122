// A loopback host judging one guest's stated moves through its real input
// path: refused jumps stay refused and carry no edits, each set-back names its
// reason once in the log, the host's world check refuses a way through solid
// cells, and a host teleport judges the next input from the new place.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2::net {

namespace {

struct MoveBench {
    ReplBench b;
    ReplGuest* g = nullptr;
    uint8_t id = 1;
    uint32_t seq = 0;
    uint32_t epoch = 1;
    uint32_t editSeq = 0;
    uint32_t editsTaken = 0;

    MoveBench()
    {
        g = &b.join("mover");
        b.step(3);
        b.host.takeClientsAwaitingSync();
    }
    // States pos (asking for one edit there when edit is set) and returns where the host holds the guest.
    glm::vec3 state(const glm::vec3& pos, bool edit = false)
    {
        std::vector<ReplEditRequest> edits;
        if (edit)
            edits.push_back({++editSeq, static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y) - 1,
                             static_cast<int32_t>(pos.z), 1});
        b.input(*g, replInput(++seq, replState(pos), 0, edits, epoch));
        editsTaken += static_cast<uint32_t>(b.host.drainClientEdits().size());
        return held();
    }
    glm::vec3 held() const
    {
        for (const PlayerState& s : b.host.remoteStates())
            if (s.playerId == id)
                return s.pos;
        return glm::vec3(-1.0f);
    }
    // Waits out a placement as a guest does: it takes the new world and its countdown passes.
    void settle()
    {
        epoch = b.host.clientWorldEpoch(id);
        b.step(30, 0.05);
        b.host.takeClientsAwaitingSync();
    }
};

} // namespace

TEST(HostMoves, RefusedJumpsStayRefusedAndCarryNoEdits)
{
    MoveBench m;
    const glm::vec3 start = m.b.local.pos;
    ASSERT_EQ(m.state(start + glm::vec3(0.5f, 0.0f, 0.0f)), start + glm::vec3(0.5f, 0.0f, 0.0f));
    const glm::vec3 taken = m.held();
    testing::internal::CaptureStderr();
    // A 30-block jump held for two seconds, asking for an edit with every input.
    int refused = 0;
    for (int i = 0; i < 30; ++i)
        refused += m.state(taken + glm::vec3(30.0f, 0.0f, 0.0f), true) == taken ? 1 : 0;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, 30);
    EXPECT_EQ(m.editsTaken, 0u);
    const size_t first = log.find("set back");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("faster than any mode moves", first), std::string::npos) << log;
    EXPECT_EQ(log.find("set back", first + 1), std::string::npos) << "one line per set-back:\n" << log;

    // Back at the record after the set-back, the guest walks on and edits.
    m.settle();
    EXPECT_EQ(m.state(taken + glm::vec3(0.0f, 0.0f, 0.3f), true), taken + glm::vec3(0.0f, 0.0f, 0.3f));
    EXPECT_EQ(m.editsTaken, 1u);
    // A set-back grants no fresh reach: a 15-block jump at once after it is refused.
    m.state(taken + glm::vec3(40.0f, 0.0f, 0.0f));
    m.settle();
    EXPECT_NE(m.state(m.held() + glm::vec3(15.0f, 0.0f, 0.0f)).x, m.held().x + 15.0f);
}

TEST(HostMoves, TheHostsWorldRefusesAWayThroughSolidCells)
{
    MoveBench m;
    // A wall at x 10..12 in the host's world.
    m.b.host.moveCheck = [](const PlayerState& from, const PlayerState& to, uint8_t, uint32_t) {
        MoveWorldCheck w;
        w.launchRise = 60.0f;
        w.launchSeconds = 2.0;
        if (std::max(from.pos.x, to.pos.x) > 10.0f && std::min(from.pos.x, to.pos.x) < 12.0f)
            w.refusal = MoveRefusal::ThroughSolid;
        return w;
    };
    glm::vec3 p = m.b.local.pos;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i) {
        p.x += 0.9f;
        m.state(p);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_LE(m.held().x, 10.0f);
    EXPECT_NE(log.find("through solid blocks"), std::string::npos) << log;
}

TEST(HostMoves, AHostTeleportJudgesTheNextInputFromTheNewPlace)
{
    MoveBench m;
    const glm::vec3 far(900.5f, 120.0f, -300.5f);
    ASSERT_TRUE(m.b.host.transitionClient(m.id, 0, far));
    m.settle();
    // The guest falls from the new place at the cap; the old place is no anchor.
    glm::vec3 p = far - glm::vec3(0.0f, 5.0f, 0.0f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m.state(p), p) << i;
        p.y -= 2.4f;
    }
    // A respawn is a placement too: the next input starts there, not at the fall.
    const glm::vec3 spawn(-8.5f, 70.0f, 9.5f);
    ASSERT_TRUE(m.b.host.transitionClient(m.id, 0, spawn));
    m.settle();
    EXPECT_EQ(m.state(p), spawn) << "a state from before the respawn";
    m.settle();
    EXPECT_EQ(m.state(spawn + glm::vec3(0.2f, 0.0f, 0.0f)), spawn + glm::vec3(0.2f, 0.0f, 0.0f));
}

} // namespace tevak2::net
