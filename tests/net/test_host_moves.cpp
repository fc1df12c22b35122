// A loopback host judging one guest's stated moves through its real input
// path: refused jumps stay refused and carry no edits, each set-back names its
// reason once in the log, the host's world check refuses a way through solid
// cells, and a host teleport judges the next input from the new place.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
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
        for (const PlayerState& s : b.host.clientStates())
            if (s.id == id)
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

// One leg of a scripted guest's session: where it is, t seconds into the leg.
struct Leg {
    const char* what;
    double seconds;
    std::function<glm::vec3(const glm::vec3& start, double t)> at;
    bool placedByHost = false; // the host teleports the guest to `at(start, 0)` first
};

} // namespace

TEST(HostMoves, HonestMotionOverADirectAndALossyDelayedPathIsNeverSetBack)
{
    const auto along = [](glm::vec3 v) {
        return [v](const glm::vec3& s, double t) { return s + v * static_cast<float>(t); };
    };
    const std::vector<Leg> legs = {
        {"walk", 3.0, along({4.3f, 0.0f, 0.0f})},
        {"sprint", 3.0, along({0.0f, 0.0f, 5.6f})},
        {"swim", 2.0, along({2.0f, -0.5f, 2.0f})},
        {"ride at the cap", 3.0, along({42.0f, 0.0f, 42.0f})},
        {"host teleport into the air", 0.5, [](const glm::vec3&, double) { return glm::vec3(40.5f, 260.0f, 8.5f); },
         true},
        {"fall at the cap", 3.0, along({0.0f, -60.0f, 0.0f})},
        {"launch", 2.5,
         [](const glm::vec3& s, double t) {
             const float u = static_cast<float>(std::min(t, 2.0));
             return s + glm::vec3(0.0f, 60.0f * u - 15.0f * u * u, 0.0f);
         }},
        {"respawn", 0.5, [](const glm::vec3&, double) { return glm::vec3(-8.5f, 70.0f, 9.5f); }, true},
        {"walk again", 2.0, along({-4.3f, 0.0f, 0.0f})},
    };
    for (const bool lossy : {false, true}) {
        MoveBench m;
        std::mt19937 rng(lossy ? 77u : 78u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // Inputs in flight: when the host hears them and what they say.
        struct InFlight {
            double due;
            glm::vec3 pos;
            uint32_t epoch;
        };
        std::deque<InFlight> flight;
        glm::vec3 start = m.held();
        int stated = 0, heard = 0;
        testing::internal::CaptureStderr();
        for (const Leg& leg : legs) {
            if (leg.placedByHost) {
                start = leg.at(start, 0.0);
                ASSERT_TRUE(m.b.host.transitionClient(m.id, 0, start));
            }
            const double legStart = m.b.now;
            double nextSend = m.b.now;
            while (m.b.now - legStart < leg.seconds) {
                // The guest adopts a new world once the host's word reaches it.
                const uint32_t hostEpoch = m.b.host.clientWorldEpoch(m.id);
                if (hostEpoch != m.epoch && m.b.now - legStart >= (lossy ? 0.2 : 0.05))
                    m.epoch = hostEpoch;
                if (m.b.now >= nextSend) {
                    ++stated;
                    nextSend = m.b.now + 1.0 / 60.0 + unit(rng) * (1.0 / 20.0 - 1.0 / 60.0);
                    if (!lossy || unit(rng) >= 0.10)
                        flight.push_back({m.b.now + (lossy ? 0.15 + unit(rng) * 0.03 : 0.0),
                                          leg.at(start, m.b.now - legStart), m.epoch});
                }
                while (!flight.empty() && flight.front().due <= m.b.now) {
                    m.g->sendGame(replInput(++m.seq, replState(flight.front().pos), 0, {}, flight.front().epoch));
                    flight.pop_front();
                    ++heard;
                }
                m.b.step(1, 0.01);
                m.b.host.takeClientsAwaitingSync();
            }
            start = leg.at(start, leg.seconds);
        }
        for (int i = 0; i < 30 && !flight.empty(); ++i) {
            m.g->sendGame(replInput(++m.seq, replState(flight.front().pos), 0, {}, flight.front().epoch));
            flight.pop_front();
            m.b.step(1, 0.02);
        }
        m.b.step(5, 0.02);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("set back"), std::string::npos) << (lossy ? "lossy: " : "direct: ") << log;
        // The witness (every other player) sees the guest where it went.
        EXPECT_LT(glm::distance(m.held(), start), 1.0f) << (lossy ? "lossy" : "direct");
        EXPECT_GT(heard, stated / 2);
    }
}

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
    // A short teleport is not undone by a guest that had not heard of it yet
    // and states its old place, well within a placement's reach; once it
    // stands where it was put it walks on from there.
    const glm::vec3 before = m.held();
    const glm::vec3 near = before + glm::vec3(15.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m.b.host.transitionClient(m.id, 0, near));
    m.settle();
    EXPECT_EQ(m.state(before + glm::vec3(0.1f, 0.0f, 0.0f)), near) << "the old place after a teleport";
    m.settle();
    EXPECT_EQ(m.state(near + glm::vec3(0.3f, 0.0f, 0.0f)), near + glm::vec3(0.3f, 0.0f, 0.0f));
}

} // namespace tevak2::net

namespace tevak2::net {

// A guest's game holds its body still, in the air too, until the ground under
// it has come from the host. Still where it asked for that chunk, it waits and
// is not set back; still with nothing asked for, still long after the ask, or
// creeping upward there, it rises with nothing to stand on.
TEST(HostMoves, ABodyHeldStillWhereItsGroundHasYetToComeWaits)
{
    struct Case {
        const char* what;
        bool ask;
        double seconds;
        float creep;        // blocks up with each input
        bool askEachSecond; // a liar asking again to stay up
        bool setBack;
    };
    const Case cases[] = {
        {"held still over a chunk it asked for", true, 4.0, 0.0f, false, false},
        {"held still with nothing asked for", false, 4.0, 0.0f, false, true},
        {"held still long after the ask", true, 14.0, 0.0f, false, true},
        {"held still, asking again each second", true, 14.0, 0.0f, true, true},
        {"creeping up over a chunk it asked for", true, 4.0, 0.01f, false, true},
    };
    for (const Case& c : cases) {
        MoveBench m;
        // Air under the body in the host's world, which pulls it down.
        m.b.host.moveCheck = [](const PlayerState&, const PlayerState&, uint8_t, uint32_t) {
            MoveWorldCheck w;
            w.supported = false;
            w.launchRise = 1.25f; // a jump's, which comes down again
            w.launchSeconds = 0.4;
            w.fallPull = 30.0f;
            w.fallSpeed = 60.0f;
            return w;
        };
        // Where it joined, which the host's world now has as air.
        glm::vec3 p = m.held();
        const auto ask = [&] {
            ByteWriter w;
            w.u8(kGamePacketMarker);
            w.u8(packet::ChunkRequest);
            w.u32(m.epoch);
            w.u8(0);
            w.u16(1);
            w.i32(static_cast<int32_t>(std::floor(p.x)) >> 4);
            w.i32(static_cast<int32_t>(std::floor(p.z)) >> 4);
            m.g->sendGame(w.data);
            m.b.step(1, 0.01);
        };
        if (c.ask)
            ask();
        testing::internal::CaptureStderr();
        double askedAt = m.b.now;
        for (const double until = m.b.now + c.seconds; m.b.now < until;) {
            p.y += c.creep;
            m.state(p);
            if (c.askEachSecond && m.b.now - askedAt >= 1.0) {
                ask();
                askedAt = m.b.now;
            }
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("rising with nothing to stand on") != std::string::npos, c.setBack) << c.what << "\n"
                                                                                            << log;
    }
}

} // namespace tevak2::net
