// Clients' travel on the host over a sealed loopback session: travel requests
// and their replies, transitions, portal preparations and preview frames.

#include "HostLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tevak2::net {

namespace {

// The fields of a travel request, with defaults that make a sound plain trip: a guest that has
// just joined (epoch 1, world 0) asks for world 1. A test changes just the fields it is about, so
// a refusal can be put down to them.
struct TravelAsk {
    uint32_t epoch = 1;
    uint8_t source = 0;
    uint32_t id = 1;
    uint8_t target = 1;
    uint8_t spawn = 0;
    uint8_t mode = 0;
    PortalOpening from, to;
    glm::vec3 arrival{0.0f};
    uint32_t preparation = 0;
};

// Writes the request in wire order. The tail depends on the mode: 0 ends after the mode byte, 1
// adds both openings and the arrival, 2 adds the preparation id after those. An unknown mode such
// as 3 gets the short form too, so it is the mode itself that the host has to turn down.
std::vector<uint8_t> travelBytes(const TravelAsk& t)
{
    ByteWriter w = gamePacket(packet::Travel);
    w.u32(t.epoch);
    w.u8(t.source);
    w.u32(t.id);
    w.u8(t.target);
    w.u8(t.spawn);
    w.u8(t.mode);
    if (t.mode == 1 || t.mode == 2) {
        writePortalOpening(w, t.from);
        writePortalOpening(w, t.to);
        writeVec3(w, t.arrival);
    }
    if (t.mode == 2)
        w.u32(t.preparation);
    return w.data;
}

// An opening that counts as standing: it is open, and apart from its world, address and centre it
// keeps the defaults of PortalOpening. Tests that need a shut, carried or malformed one start from
// this and spoil a field.
PortalOpening travelOpening(int dim, const glm::vec3& centre, uint32_t address = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.address = address;
    o.center = centre;
    return o;
}

// Here a is the entrance and b the exit. The host hands the second one back as the exit of the
// pair, so swapping them would change what is tested.
std::vector<uint8_t> preparationBytes(uint32_t epoch, uint32_t id, const PortalOpening& a, const PortalOpening& b)
{
    ByteWriter w = gamePacket(packet::PortalPreparation);
    w.u32(epoch);
    w.u32(id);
    writePortalOpening(w, a);
    writePortalOpening(w, b);
    return w.data;
}

// The count is how many frames have arrived in order from frame 0, not the index of the last one:
// 8 acknowledges frames 0 to 7, and the host goes on with frame 8.
std::vector<uint8_t> previewAckBytes(uint32_t id, uint32_t count)
{
    ByteWriter w = gamePacket(packet::PortalPreviewAck);
    w.u32(id);
    w.u32(count);
    return w.data;
}

// Counts the replies of one size since the guest's packets were last cleared. Both kinds of answer
// share a packet type and differ in length: plain and queued trips (modes 0 and 1) get 6 bytes,
// immediate ones (mode 2) get 28, with the verdict in byte 6, 1 for accepted and 0 for refused.
// The short form has no byte 6 to read.
size_t travelReplies(const ReplGuest& g, size_t size)
{
    size_t n = 0;
    for (const auto& p : g.ofType(packet::DimensionTransition))
        n += p.size() == size ? 1 : 0;
    return n;
}

} // namespace

// A reply does not mean that a trip was taken, since refusals and resends are answered as well.
// The test therefore follows two things side by side: the running count of 6-byte replies and what
// the host's queue holds when drained.
TEST(HostTravel, PlainRequestsAreCheckedRepliedAndQueuedOnce)
{
    ReplBench b;
    ReplGuest& g = b.join("walker");
    // Refused, answered so the guest stops asking, and logged: Skyblock, no
    // such world, an unknown mode; id 0 names nothing to answer.
    TravelAsk skyblock, unknownWorld, noId, unknownMode;
    skyblock.target = 6;
    unknownWorld.target = 15;
    noId.id = 0;
    unknownMode.mode = 3;
    testing::internal::CaptureStderr();
    for (const TravelAsk& bad : {skyblock, unknownWorld, noId, unknownMode})
        b.input(g, travelBytes(bad));
    const std::string refusals = testing::internal::GetCapturedStderr();
    EXPECT_EQ(travelReplies(g, 6), 3u);
    EXPECT_NE(refusals.find("net: client 1's trip refused: to no world a trip reaches"), std::string::npos)
        << refusals;
    EXPECT_TRUE(b.host.drainWorldTravelRequests().empty());
    g.packets.clear();

    TravelAsk ask;
    // Sent twice with the same id: both copies are answered, as the first reply could have been
    // lost, but the queue holds one trip.
    ask.id = 10;
    b.input(g, travelBytes(ask));
    b.input(g, travelBytes(ask));
    EXPECT_EQ(travelReplies(g, 6), 2u);
    const std::vector<InWorldTravel> queued = b.host.drainWorldTravelRequests();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].target, 1);
    EXPECT_EQ(queued[0].fromDimension, 0);

    ask.id = 9;
    b.input(g, travelBytes(ask));
    EXPECT_EQ(travelReplies(g, 6), 2u) << "an older id gets no reply";

    // Too soon after the last, then late enough (each input step lets 0.06 s pass).
    ask.id = 11;
    // This goes out with a step of only 0.01 s, so that it falls within the pause the host keeps
    // after the trip it took.
    g.sendGame(travelBytes(ask));
    b.step(1, 0.01);
    EXPECT_EQ(travelReplies(g, 6), 2u);
    // Five steps of 0.06 s let 0.3 s go by. The same id 11 is then answered and queued, which
    // shows that an ask made too soon does not use up its id; if it did, the guest's repeat would
    // count as a resend and the trip would be lost.
    b.step(5, 0.06);
    g.sendGame(travelBytes(ask));
    b.step(2, 0.02);
    EXPECT_EQ(travelReplies(g, 6), 3u);
    EXPECT_EQ(b.host.drainWorldTravelRequests().size(), 1u);

    // Another world's epoch: answered so the client stops, but not queued.
    b.step(6, 0.06);
    // The 0.36 s stepped just before rules out the pause between trips, which would have left this
    // ask unanswered. What keeps it out of the queue is the epoch: the guest is still at 1.
    ask.id = 12;
    ask.epoch = 7;
    b.input(g, travelBytes(ask));
    EXPECT_EQ(travelReplies(g, 6), 4u);
    EXPECT_TRUE(b.host.drainWorldTravelRequests().empty());
}

// Follows one client through three moves, to worlds 10, 13 and 0, and checks that its epoch rises
// by one with each, from 1 to 4. It then looks at the time just after the last move, when the host
// repeats the arrival and leaves travel requests alone.
TEST(HostTravel, TransitionsMoveTheClientAndQuietItsWorldBoundMessages)
{
    ReplBench b;
    ReplGuest& g = b.join("traveller");
    const uint8_t id = 1;
    // Three moves that must fail: a height of 4097, a world 15 that does not exist and a player 9
    // who is not there. They must leave no trace, as the first move that works has to bring the
    // epoch to 2.
    EXPECT_FALSE(b.host.transitionClient(id, 2, {0.0f, 4097.0f, 0.0f}));
    EXPECT_FALSE(b.host.transitionClient(id, 15, {0.0f, 64.0f, 0.0f}));
    EXPECT_FALSE(b.host.transitionClient(9, 2, {0.0f, 64.0f, 0.0f}));

    b.host.transitionClient(id, 10, {1.0f, 30.0f, 1.0f});
    b.host.setClientDungeonGroup(id, 7);
    b.host.setClientDungeonSnapshot(id, {MobState{}}, 10, TornadoState{});
    EXPECT_EQ(b.host.clientWorldEpoch(id), 2u);
    b.host.transitionClient(id, 13, {2.0f, 30.0f, 2.0f});
    EXPECT_TRUE(b.host.sameClientWorld(id, id)) << "a move between private worlds keeps the group";
    const glm::vec3 arrival(20.0f, 70.0f, -3.0f);
    // Cleared before the move, so that the packets counted below belong to the four ticks that
    // follow it.
    g.packets.clear();
    b.host.transitionClient(id, 0, arrival);
    EXPECT_EQ(b.host.clientWorldEpoch(id), 4u);
    EXPECT_EQ(b.host.clientDimension(id), 0);
    b.step(4);
    // The world state carries the arrival on every tick of the quiet period,
    // and mob pages go out on odd ticks too.
    const auto states = g.ofType(packet::HostDimensionState);
    ASSERT_GE(states.size(), 4u);
    // Reading starts past the marker and the type. The first number is skipped; then come the
    // epoch, the world and the arrival, and they have to be read in that order.
    ByteReader r(states.back().data() + 2, states.back().size() - 2);
    r.u32();
    EXPECT_EQ(r.u32(), 4u);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(readVec3(r), arrival);
    EXPECT_EQ(g.ofType(packet::MobFragment).size(), 4u);
    // A travel request from the arrival during the quiet period is not taken
    // yet, and not answered, so that the guest asks again; asked past it, it
    // is taken and answered.
    TravelAsk ask;
    // The request must carry the client's present epoch. With an old one it would be answered and
    // not queued, and the silence expected here would prove nothing about the quiet period.
    ask.epoch = 4;
    b.input(g, travelBytes(ask));
    EXPECT_EQ(travelReplies(g, 6), 0u);
    EXPECT_TRUE(b.host.drainWorldTravelRequests().empty());
    // Nothing in this test has taken the joined guest off this list, so an empty list means that
    // the moved client is not offered for a world sync at this point.
    EXPECT_TRUE(b.host.takeClientsAwaitingSync().empty());
    b.step(12);
    // The very same request, id included, now goes through: staying silent did not mark the id as
    // used.
    b.input(g, travelBytes(ask));
    EXPECT_EQ(travelReplies(g, 6), 1u);
    EXPECT_EQ(b.host.drainWorldTravelRequests().size(), 1u);
}

// An immediate trip takes effect as soon as it is accepted, so the test reads the verdict in byte
// 6 of the reply and then the client's world, epoch and position. Trips between worlds come first,
// then trips inside one world, which need no preparation.
TEST(HostTravel, ImmediatePortalTravelNeedsAnArmedPreviewBetweenWorlds)
{
    ReplBench b;
    ReplGuest& g = b.join("jumper");
    int checks = 0;
    // Agrees to everything and counts its calls. A refusal must then come from the host's own
    // checks, and the count of 1 further down shows that neither the refused trips nor the resend
    // got as far as this callback.
    b.host.portalTravelCheck = [&checks](uint8_t, const PortalOpening&, const PortalOpening&, const glm::vec3&) {
        ++checks;
        return true;
    };
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    // Gives the host a position for the guest, one block from the entrance used below, so that
    // distance to the entrance is no ground for refusal.
    b.input(g, replInput(1, replState(here), 0));
    TravelAsk cross;
    cross.mode = 2;
    cross.id = 3;
    cross.target = 1;
    cross.from = travelOpening(0, here + glm::vec3(1.0f, 0.0f, 0.0f));
    cross.to = travelOpening(1, {100.0f, 60.0f, 100.0f});
    cross.arrival = cross.to.center + glm::vec3(0.0f, 0.0f, 1.0f);
    // Names a preparation that the guest has not sent yet. The same number is prepared and armed
    // later, and the trip then passes with nothing changed but its own id.
    cross.preparation = 5;
    b.input(g, travelBytes(cross));
    ASSERT_EQ(travelReplies(g, 28), 1u);
    EXPECT_EQ(g.ofType(packet::DimensionTransition).back()[6], 0) << "no preview armed: refused";

    // An arrival 4.5 blocks from the exit is refused, answered and logged.
    TravelAsk wide = cross;
    // Still no preview is armed, yet the reason logged is the arrival: it is judged whether or not
    // the trip could have gone ahead otherwise.
    wide.id = 4;
    wide.arrival = cross.to.center + glm::vec3(4.5f, 0.0f, 0.0f);
    testing::internal::CaptureStderr();
    b.input(g, travelBytes(wide));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(travelReplies(g, 28), 2u);
    EXPECT_EQ(g.ofType(packet::DimensionTransition).back()[6], 0);
    EXPECT_NE(log.find("net: client 1's trip refused: arriving out of the exit's reach"), std::string::npos) << log;
    g.packets.clear();

    // Armed: the preparation, then the game's preview.
    b.input(g, preparationBytes(1, 5, cross.from, cross.to));
    ASSERT_EQ(b.host.drainPortalPreparations().size(), 1u);
    b.host.finishPortalPreparation(1, 5, std::vector<uint8_t>(10, 1));
    // A new trip id is needed because the refusals used up 3 and 4. That it equals the
    // preparation's 5 means nothing; the two are numbered separately.
    cross.id = 5;
    b.input(g, travelBytes(cross));
    ASSERT_EQ(travelReplies(g, 28), 1u);
    const std::vector<uint8_t> accepted = g.ofType(packet::DimensionTransition).back();
    EXPECT_EQ(accepted[6], 1);
    EXPECT_EQ(b.host.clientDimension(1), 1);
    EXPECT_EQ(b.host.clientWorldEpoch(1), 2u);
    // The resend still says world 0 and epoch 1, while the client is now in world 1 at epoch 2.
    // The host must look up the stored reply by id before it compares the epoch, or a guest whose
    // reply was lost would be told that a trip it made was refused.
    b.input(g, travelBytes(cross));
    EXPECT_EQ(g.ofType(packet::DimensionTransition).back(), accepted) << "a resend gets the stored reply";
    EXPECT_EQ(checks, 1);

    // Within one world: a far arrival moves the client, a near one does not.
    TravelAsk within;
    within.mode = 2;
    // Source and target are both world 1, and the epoch is the 2 that the crossing gave. The
    // preparation stays 0, as no preview is asked for inside one world.
    within.source = within.target = 1;
    within.epoch = 2;
    within.from = travelOpening(1, cross.arrival);
    // The exit is 3 blocks from where the client stands at (100, 60, 101). The trip is accepted
    // but the host's position stays put; with the exit 30 blocks away, below, the host sets it to
    // (130, 60, 101) itself.
    within.to = travelOpening(1, cross.arrival + glm::vec3(3.0f, 0.0f, 0.0f));
    within.arrival = within.to.center;
    within.id = 6;
    b.input(g, travelBytes(within));
    EXPECT_EQ(g.ofType(packet::DimensionTransition).back()[6], 1);
    EXPECT_EQ(b.host.clientStates()[0].pos, cross.arrival) << "a near arrival leaves the position";
    within.to = travelOpening(1, cross.arrival + glm::vec3(30.0f, 0.0f, 0.0f));
    within.arrival = within.to.center;
    within.id = 7;
    b.input(g, travelBytes(within));
    EXPECT_EQ(b.host.clientStates()[0].pos, within.arrival);
}

// A guest falls through an opening in the floor and out of one in the roof
// above it, faster each time, for longer than a jump's path lasts: each
// crossing is near, so the host keeps its place, yet the rise to the exit is
// the crossing's, not a rise from nothing.
TEST(HostTravel, ANearCrossingUpwardIsNoRiseWithNothingToStandOn)
{
    ReplBench b;
    ReplGuest& g = b.join("faller");
    b.step(3);
    b.host.takeClientsAwaitingSync();
    b.host.portalTravelCheck = [](uint8_t, const PortalOpening&, const PortalOpening&, const glm::vec3&) {
        return true;
    };
    // A world of gravity 30 whose floor top is y 70; the hole in it holds nothing up.
    constexpr float kGravity = 30.0f;
    // Stands in for the world's answer about a move. The limits are those of a jump that leaves
    // the ground at kMoveSpeed: it rises v * v / 2g and takes v / g seconds to its top. Only a
    // position at exactly y 70 counts as standing, so neither the fall nor the arrival at 72.2
    // gives the guest a foothold that would start a new jump.
    b.host.moveCheck = [](const PlayerState&, const PlayerState& to, uint8_t, uint32_t) {
        MoveWorldCheck w;
        w.launchRise = static_cast<float>(kMoveSpeed * kMoveSpeed / (2.0 * kGravity));
        w.launchSeconds = kMoveSpeed / kGravity;
        w.fallPull = kGravity;
        w.fallSpeed = static_cast<float>(kMoveSpeed);
        w.supported = to.pos.y == 70.0f;
        return w;
    };
    uint32_t seq = 0;
    // Reports a position under the next sequence number and returns the one the host then holds.
    // If the two are equal, the move was accepted; a move turned down would show as a different
    // position.
    const auto state = [&](const glm::vec3& p) {
        b.input(g, replInput(++seq, replState(p), 0));
        return b.host.clientStates()[0].pos;
    };
    const glm::vec3 stand(4.5f, 70.0f, -2.5f); // beside where the guest joined
    ASSERT_EQ(state(stand), stand);
    TravelAsk cross;
    cross.mode = 2;
    cross.source = cross.target = 0;
    cross.from = travelOpening(0, stand);
    cross.to = travelOpening(0, stand + glm::vec3(0.0f, 4.0f, 0.0f));
    // The guest comes out 1.8 blocks below the exit's centre at y 74 and 2.2 above the floor,
    // close enough to count as a near crossing.
    cross.arrival = stand + glm::vec3(0.0f, 2.2f, 0.0f);
    glm::vec3 p = stand;
    float fall = 0.0f;
    int trips = 0;
    for (int input = 0; input < 120; ++input) { // 0.06 s each
        // The speed is never reset by a crossing. It grows by 1.8 blocks a second per input, so
        // the first three drops are 0.108, 0.216 and 0.324: the third takes the guest 0.648 below
        // the floor top, past the half block that starts trip 1. It reaches the cap of 40 at input
        // 23.
        fall = std::min(fall + kGravity * 0.06f, 40.0f);
        p.y -= fall * 0.06f;
        if (p.y < stand.y - 0.5f) {
            // Ids run 11, 12, 13 and so on. A repeated id would bring back an old stored reply
            // instead of a new crossing.
            cross.id = static_cast<uint32_t>(++trips + 10);
            b.input(g, travelBytes(cross));
            ASSERT_EQ(g.ofType(packet::DimensionTransition).back()[6], 1) << "trip " << trips;
            p = cross.arrival;
        }
        ASSERT_EQ(state(p), p) << "input " << input << ", trip " << trips;
    }
    // At full speed an input drops the guest 2.4 blocks. From 72.2 down past 69.5 takes two of
    // those, so most of the 120 inputs make a trip every second time, well over 20 in all. The
    // bound makes sure that the loop really crossed and did not just fall.
    EXPECT_GT(trips, 20);
}

// Openings that no portal could be are refused wherever the host reads them,
// each answered as refused with no check: an immediate travel, a queued one
// (not queued) and a preparation (not taken, answered with no preview).
TEST(HostTravel, MalformedOpeningsAreRefusedByTheHost)
{
    ReplBench b;
    ReplGuest& g = b.join("forger");
    // Must still be 0 after all the malformed cases: an opening that is not sound may not reach
    // the game's callback, which could do arithmetic on a NaN.
    int checks = 0;
    b.host.portalTravelCheck = [&checks](uint8_t, const PortalOpening&, const PortalOpening&, const glm::vec3&) {
        ++checks;
        return true;
    };
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    b.input(g, replInput(1, replState(here), 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        bool exitSide; // the fault is in the exit, else in the entrance
        // A plain function pointer accepts only lambdas that capture nothing, which is why NaN and
        // infinity are handed in as arguments.
        void (*spoil)(PortalOpening&, float, float);
    };
    const Case cases[] = {
        {"NaN exit centre", true, [](PortalOpening& o, float n, float) { o.center.x = n; }},
        {"infinite exit centre", true, [](PortalOpening& o, float, float i) { o.center.z = i; }},
        {"exit above the world", true, [](PortalOpening& o, float, float) { o.center.y = 300.0f; }},
        {"exit normal of length 2", true, [](PortalOpening& o, float, float) { o.normal = {0.0f, 0.0f, 2.0f}; }},
        {"exit up off its cross", true, [](PortalOpening& o, float, float) { o.up = {0.0f, -1.0f, 0.0f}; }},
        {"exit support far off", true,
         [](PortalOpening& o, float, float) {
             // One supporting block, placed 5 blocks along x from the block of the exit's centre.
             o.supportCount = 1;
             o.supports[0] = glm::ivec3(o.center) + glm::ivec3(5, 0, 0);
         }},
        {"NaN entrance normal", false, [](PortalOpening& o, float n, float) { o.normal.y = n; }},
        {"infinite entrance anchor offset", false,
         [](PortalOpening& o, float, float i) { o.anchorOffset = {i, 0.0f, 0.0f}; }},
    };
    uint32_t id = 10;
    uint32_t preparation = 20;
    for (const Case& c : cases) {
        TravelAsk ask;
        ask.mode = 2;
        ask.source = ask.target = 0;
        ask.from = travelOpening(0, here + glm::vec3(1.0f, 0.0f, 0.0f));
        ask.to = travelOpening(0, here + glm::vec3(2.0f, 0.0f, 0.0f));
        c.spoil(c.exitSide ? ask.to : ask.from, nan, inf);
        // One test covers three coordinates, because a NaN or an infinity in any of them makes the
        // sum not finite. For the exit at y 300 the sum is finite and the arrival is put right
        // there, so the refusal cannot be blamed on the distance between the two.
        const glm::vec3 exit = ask.to.center;
        // A sound arrival at the exit, or beside it where the exit has no place.
        ask.arrival = std::isfinite(exit.x + exit.y + exit.z) ? exit : here + glm::vec3(2.0f, 0.0f, 0.0f);
        g.packets.clear();
        ask.id = ++id;
        b.input(g, travelBytes(ask));
        EXPECT_EQ(travelReplies(g, 28), 1u) << c.what << ": immediate travel";
        // An EXPECT that fails lets the test go on, and back() on an empty list would be undefined
        // behaviour.
        if (!g.ofType(packet::DimensionTransition).empty()) {
            EXPECT_EQ(g.ofType(packet::DimensionTransition).back()[6], 0) << c.what << ": immediate travel";
        }
        ask.mode = 1;
        ask.target = 1;
        // The exit's world has to follow the target, or a mismatch between them could be the
        // reason for refusal instead of the spoiled field.
        ask.to.dim = 1;
        ask.id = ++id;
        b.input(g, travelBytes(ask));
        // The short reply carries no verdict. That the trip was refused shows in the queue, which
        // must be empty after the loop.
        EXPECT_EQ(travelReplies(g, 6), 1u) << c.what << ": queued travel";
        b.input(g, preparationBytes(1, ++preparation, ask.from, ask.to));
        EXPECT_FALSE(b.host.portalPreparationCurrent(1, preparation)) << c.what << ": preparation";
        EXPECT_EQ(g.ofType(packet::PortalPreviewFrame).size(), 1u) << c.what << ": preparation";
    }
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(b.host.drainWorldTravelRequests().empty());
    EXPECT_TRUE(b.host.drainPortalPreparations().empty());

    // The same requests with sound openings go through.
    TravelAsk ask;
    ask.mode = 2;
    ask.from = travelOpening(0, here + glm::vec3(1.0f, 0.0f, 0.0f));
    ask.to = travelOpening(0, here + glm::vec3(2.0f, 0.0f, 0.0f));
    ask.source = ask.target = 0;
    ask.arrival = ask.to.center;
    ask.id = ++id;
    b.input(g, travelBytes(ask));
    ASSERT_FALSE(g.ofType(packet::DimensionTransition).empty());
    EXPECT_EQ(g.ofType(packet::DimensionTransition).back()[6], 1);
    EXPECT_EQ(checks, 1);
    b.input(g, preparationBytes(1, ++preparation, ask.from, travelOpening(1, {50.0f, 60.0f, 50.0f})));
    EXPECT_TRUE(b.host.portalPreparationCurrent(1, preparation));
}

// Every condition a preparation must meet, each broken alone on a request that
// is otherwise sound, in the order a client could send them: a refused one
// leaves the current preparation as it was.
TEST(HostTravel, APreparationIsTakenOnlyWhenEveryConditionHolds)
{
    ReplBench b;
    ReplGuest& g = b.join("preparer");
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    b.input(g, replInput(1, replState(here), 0));
    const PortalOpening exit = travelOpening(1, {50.0f, 60.0f, 50.0f});
    struct Case {
        const char* what;
        uint32_t epoch;
        uint32_t id;
        PortalOpening entrance, exit;
        bool taken;
        const char* refusal = nullptr; // answered with no preview and logged; null: neither
    };
    const auto at = [&](float dx) { return travelOpening(0, here + glm::vec3(dx, 0.0f, 0.0f)); };
    // The smallest distance past the limit. The guest is at x 4, so the edge of reach is x 164;
    // nextafter gives the next float above that, and taking 4 off again leaves a distance just
    // over 160.
    const float justBeyond = std::nextafter(here.x + 160.0f, 1e9f) - here.x;
    PortalOpening shut = at(1.0f);
    shut.open = 0;
    PortalOpening exitShut = exit;
    exitShut.open = 0;
    PortalOpening exitCarried = exit;
    exitCarried.anchorEntity = 2;
    constexpr const char* kNotStanding = "a portal pair that is not two standing openings";
    // The order matters, as all cases run against one host. Id 11 is current when six bad requests
    // try id 12; because a refusal does not use up the id, 12 is still new when a sound request
    // finally brings it. The two pocket cases with id 14 work alike: address 8 is passed over so
    // soon after address 7, then address 7 is taken under the same id.
    const Case cases[] = {
        {"id 0", 1, 0, at(1.0f), exit, false},
        {"a sound request", 1, 10, at(1.0f), exit, true},
        {"entrance at the edge of reach", 1, 11, at(160.0f), exit, true},
        {"entrance just beyond reach", 1, 12, at(justBeyond), exit, false, "an entrance out of its sight"},
        {"entrance shut", 1, 12, shut, exit, false, kNotStanding},
        {"exit shut", 1, 12, at(1.0f), exitShut, false, kNotStanding},
        {"exit carried by an entity", 1, 12, at(1.0f), exitCarried, false, kNotStanding},
        {"an old world epoch", 0, 12, at(1.0f), exit, false},
        {"entrance in another world", 1, 12, travelOpening(1, here), exit, false,
         "an entrance in a world the host does not see it in"},
        {"the same id again", 1, 11, at(1.0f), exit, false},
        {"a newer id", 1, 12, at(1.0f), exit, true},
        {"a pocket exit", 1, 13, at(1.0f), travelOpening(13, {8.0f, 64.0f, 8.0f}, 7), true},
        {"another pocket soon after", 1, 14, at(1.0f), travelOpening(13, {8.0f, 64.0f, 8.0f}, 8), false},
        {"the same pocket again", 1, 14, at(1.0f), travelOpening(13, {8.0f, 64.0f, 8.0f}, 7), true},
        {"an id far ahead, past the wrap", 1, 0x80000000u + 10u, at(1.0f), exit, true},
        {"an id that wrapped round", 1, 3, at(1.0f), exit, true},
    };
    uint32_t current = 0;
    size_t taken = 0;
    for (const Case& c : cases) {
        g.packets.clear();
        testing::internal::CaptureStderr();
        b.input(g, preparationBytes(c.epoch, c.id, c.entrance, c.exit));
        const std::string log = testing::internal::GetCapturedStderr();
        const auto answers = g.ofType(packet::PortalPreviewFrame);
        if (c.refusal != nullptr) {
            ASSERT_EQ(answers.size(), 1u) << c.what;
            // The whole packet is compared: the id in its lowest byte first, then zeros where a
            // frame's index and the number of frames would stand. Casting the id to one byte loses
            // nothing, as the cases that expect this answer all use 12.
            EXPECT_EQ(answers[0], std::vector<uint8_t>({kGamePacketMarker, packet::PortalPreviewFrame,
                                                        static_cast<uint8_t>(c.id), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0}))
                << c.what << ": its id, no frames";
            EXPECT_NE(log.find(std::string("net: client 1's portal preview refused: ") + c.refusal),
                      std::string::npos)
                << c.what << ": " << log;
        } else {
            EXPECT_TRUE(answers.empty()) << c.what;
            EXPECT_EQ(log.find("refused"), std::string::npos) << c.what << ": " << log;
        }
        // Three cases expect the same line in the log, so intentLogs is emptied after each case
        // and what one logged cannot bear on the next.
        b.host.connForRoute(Route::peer(g.link.localPeerId()))->intentLogs.clear();
        if (c.taken) {
            // Newer does not mean larger. From 14 to 0x8000000A is a step of 0x7FFFFFFC, and from
            // there to 3, counted modulo 2^32, a step of 0x7FFFFFF9. Both are under half the
            // range, so both count as forward, although 3 is the smaller number.
            current = c.id;
            ++taken;
        }
        // Nothing is current until the second case, as the first is turned away with id 0.
        if (current != 0) {
            EXPECT_TRUE(b.host.portalPreparationCurrent(1, current)) << c.what;
        }
        // Drained in every round, so that the count speaks for this case alone.
        const std::vector<InPortalPrepare> queued = b.host.drainPortalPreparations();
        ASSERT_EQ(queued.size(), c.taken ? 1u : 0u) << c.what;
        if (c.taken) {
            EXPECT_EQ(queued[0].requestId, c.id) << c.what;
            EXPECT_EQ(queued[0].second.dim, c.exit.dim) << c.what;
        }
    }
    EXPECT_EQ(taken, 7u);
}

TEST(HostTravel, PreparationsAreOrderedAndPreviewsStreamInAWindow)
{
    ReplBench b;
    ReplGuest& g = b.join("viewer");
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    b.input(g, replInput(1, replState(here), 0));
    const PortalOpening exit = travelOpening(1, {50.0f, 60.0f, 50.0f});
    b.input(g, preparationBytes(1, 5, travelOpening(0, here), exit));
    // Older than the current 5, so it is dropped without an answer. The two asks with id 6 below
    // are answered, which is where the two empty frames in the sizes come from.
    b.input(g, preparationBytes(1, 4, travelOpening(0, here), exit));
    EXPECT_TRUE(b.host.portalPreparationCurrent(1, 5));
    PortalOpening far = travelOpening(0, here + glm::vec3(161.0f, 0.0f, 0.0f));
    b.input(g, preparationBytes(1, 6, far, exit));
    PortalOpening carried = travelOpening(0, here);
    carried.anchorEntity = 3;
    b.input(g, preparationBytes(1, 6, carried, exit));
    EXPECT_TRUE(b.host.portalPreparationCurrent(1, 5));
    ASSERT_EQ(b.host.drainPortalPreparations().size(), 1u) << "one queued per client";

    std::vector<uint8_t> preview(2500, 7);
    b.host.finishPortalPreparation(1, 5, std::move(preview));
    EXPECT_TRUE(preview.empty()) << "the host takes the bytes, up to 16 MiB, instead of copying them";
    b.step(2);
    std::vector<size_t> sizes;
    // A frame starts with 16 bytes of header; the rest is preview. The 2500 bytes go out as 1000,
    // 1000 and 500.
    for (const auto& p : g.ofType(packet::PortalPreviewFrame))
        sizes.push_back(p.size() - 16);
    // The two refused asks were answered with no frames, then the preview streams.
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0, 1000, 1000, 500}));

    // A newer preparation drops the preview; a second arming does not replace one.
    b.input(g, preparationBytes(1, 6, travelOpening(0, here), exit));
    EXPECT_TRUE(b.host.portalPreparationCurrent(1, 6));
    // Three attempts to arm: the first names the replaced preparation 5, the second is taken, the
    // third comes when 6 is armed already. The fill bytes 1, 2 and 3 tell which of them was sent.
    b.host.finishPortalPreparation(1, 5, std::vector<uint8_t>(100, 1));
    b.host.finishPortalPreparation(1, 6, std::vector<uint8_t>(20000, 2));
    b.host.finishPortalPreparation(1, 6, std::vector<uint8_t>(100, 3));
    g.packets.clear();
    b.step(1);
    auto frames = g.ofType(packet::PortalPreviewFrame);
    // The 20000 bytes make 20 frames, but no more than 8 go out before the guest acknowledges
    // some.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0][16], 2);
    // Unsent frames cannot be acknowledged; after 0.25 s the window goes again.
    g.sendGame(previewAckBytes(6, 9));
    g.packets.clear();
    // The five steps last 0.3 s, enough for one repeat. That it starts at frame 0 again shows that
    // the acknowledgement of 9 frames, when 8 had been sent, did not move the window.
    b.step(5, 0.06);
    frames = g.ofType(packet::PortalPreviewFrame);
    ASSERT_EQ(frames.size(), 8u);
    ByteReader r(frames[0].data() + 6, 4);
    EXPECT_EQ(r.u32(), 0u);
    g.sendGame(previewAckBytes(6, 8));
    g.packets.clear();
    b.step(2);
    frames = g.ofType(packet::PortalPreviewFrame);
    ASSERT_FALSE(frames.empty());
    ByteReader s(frames[0].data() + 6, 4);
    EXPECT_EQ(s.u32(), 8u);
}

// The pair a guest prepares is the host's until a newer one; a preview arms it
// only for that guest's current preparation and only when it can be sent.
TEST(HostTravel, APreviewArmsOnlyTheCurrentPreparationWithBytesThatFit)
{
    ReplBench b;
    ReplGuest& g = b.join("viewer");
    const glm::vec3 here(4.0f, 70.0f, -2.0f);
    b.input(g, replInput(1, replState(here), 0));
    EXPECT_FALSE(b.host.portalPairOf(1).has_value()) << "nothing prepared yet";
    const PortalOpening exit = travelOpening(1, {50.0f, 60.0f, 50.0f});
    b.input(g, preparationBytes(1, 5, travelOpening(0, here), exit));
    ASSERT_TRUE(b.host.portalPreparationCurrent(1, 5));
    ASSERT_TRUE(b.host.portalPairOf(1).has_value());
    EXPECT_EQ(b.host.portalPairOf(1)->exit.center, exit.center);
    EXPECT_FALSE(b.host.portalPairOf(9).has_value()) << "no such guest";
    EXPECT_FALSE(b.host.portalPreparationCurrent(9, 5)) << "no such guest";
    EXPECT_FALSE(b.host.portalPreparationCurrent(1, 0));
    const struct {
        const char* what;
        uint8_t player;
        uint32_t id;
        size_t bytes;
    } refused[] = {
        {"an empty preview", 1, 5, 0},
        {"a preview past 16 MiB", 1, 5, (16u << 20) + 1},
        {"a guest that is not there", 9, 5, 100},
        {"preparation id 0", 1, 0, 100},
        {"an older preparation", 1, 4, 100},
    };
    for (const auto& c : refused) {
        b.host.finishPortalPreparation(c.player, c.id, std::vector<uint8_t>(c.bytes, 1));
        g.packets.clear();
        b.step(1);
        EXPECT_FALSE(b.host.portalPairOf(1)->armed) << c.what;
        EXPECT_TRUE(g.ofType(packet::PortalPreviewFrame).empty()) << c.what;
    }
    // The largest preview arms, in frames of 1000 bytes, the last one whole.
    b.host.finishPortalPreparation(1, 5, std::vector<uint8_t>(16u << 20, 1));
    b.step(1);
    EXPECT_TRUE(b.host.portalPairOf(1)->armed);
    const auto frames = g.ofType(packet::PortalPreviewFrame);
    ASSERT_FALSE(frames.empty());
    ByteReader r(frames[0].data() + 10, 4);
    // The count is rounded up: 16777216 bytes at 1000 a frame are 16777.216, so 16778 frames.
    EXPECT_EQ(r.u32(), 16778u) << "frames announced";
    // Whole frames and one byte past them.
    uint32_t id = 5;
    for (const auto& [bytes, count] : {std::pair{size_t{3000}, 3u}, std::pair{size_t{3001}, 4u}}) {
        // Each size needs a preparation of its own, since a preview that is armed is not replaced
        // by another.
        b.input(g, preparationBytes(1, ++id, travelOpening(0, here), exit));
        ASSERT_TRUE(b.host.portalPreparationCurrent(1, id));
        b.host.finishPortalPreparation(1, id, std::vector<uint8_t>(bytes, 2));
        g.packets.clear();
        b.step(1);
        const auto sent = g.ofType(packet::PortalPreviewFrame);
        ASSERT_FALSE(sent.empty()) << bytes;
        ByteReader n(sent[0].data() + 10, 4);
        EXPECT_EQ(n.u32(), count) << bytes;
    }
    // The world refuses only the current, unarmed preparation: answered with no frames.
    b.input(g, preparationBytes(1, ++id, travelOpening(0, here), exit));
    g.packets.clear();
    // The id before the current one was armed in the loop above and has since been replaced.
    // Neither this call nor the one for player 9 may send anything, as exactly one answer is
    // expected below.
    EXPECT_FALSE(b.host.refusePortalPreparation(1, id - 1, "an older one"));
    EXPECT_FALSE(b.host.refusePortalPreparation(9, id, "no such guest"));
    EXPECT_TRUE(b.host.refusePortalPreparation(1, id, "into a world no portal pair opens to from there"));
    EXPECT_FALSE(b.host.portalPreparationCurrent(1, id));
    b.step(1);
    const auto answers = g.ofType(packet::PortalPreviewFrame);
    ASSERT_EQ(answers.size(), 1u);
    ByteReader answer(answers[0].data() + 2, 14);
    EXPECT_EQ(answer.u32(), id);
    EXPECT_EQ(answer.u32(), 0u);
    EXPECT_EQ(answer.u32(), 0u) << "no frames";
}

} // namespace tevak2::net
