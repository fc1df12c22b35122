// Guests' vehicle requests and container updates, and the container and
// pollution pages the host sends, over a sealed loopback session.

#include "HostLoopback.h"

#include "block/ItemIds.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tevak2::net {

namespace {

// Exercises both directions of the traffic between a host and guests joined in-process. In one
// direction, helpers hand-encode a guest's vehicle and container packets, the host checks and
// queues them while the bench steps, and the tests drain the queues. In the other, broadcast
// states wait on each guest's connection until a step sends them in pages, which other helpers
// decode from the packets that guest received. Tests also read and overwrite the host's own
// connection records to set up a position, world, group or transition. Request numbers must keep
// rising within a test, because a repeated or older one is not queued again.
struct ExchangeVehicleAsk {
    uint32_t epoch = 1;
    uint8_t dim = 0;
    uint32_t seq = 1;
    uint8_t action = 0;
    uint32_t vehicle = 1;
    glm::vec3 pos{1.0f, 64.0f, 1.0f};
    float yaw = 0.0f;
};

// The write order is the wire order, so it must match what the host reads; values are not checked
// here, which lets tests send an action of 4 or a NaN yaw.
std::vector<uint8_t> exchangeVehiclePacket(const ExchangeVehicleAsk& a)
{
    ByteWriter w = gamePacket(packet::VehicleRequest);
    w.u32(a.epoch);
    w.u8(a.dim);
    w.u32(a.seq);
    w.u8(a.action);
    w.u32(a.vehicle);
    writeVec3(w, a.pos);
    w.f32(a.yaw);
    w.u8(0);
    return w.data;
}

// Builds an update for dimension 0 whose first slot holds three of item 5, the id the tests look
// for on arrival. The tail is appended raw after the 27 stacks: an empty one sets no flag, a byte
// of 1 means read-only, 2 means closing, and tests use other tails to get a packet refused.
std::vector<uint8_t> exchangeContainerPacket(uint32_t seq, const glm::ivec3& pos, std::vector<uint8_t> tail = {},
                                             uint32_t epoch = 1)
{
    ByteWriter w = gamePacket(packet::ContainerUpdate);
    w.u32(epoch);
    w.u8(0);
    w.u32(seq);
    w.i32(pos.x);
    w.i32(pos.y);
    w.i32(pos.z);
    for (int i = 0; i < 27; ++i)
        writeItemStack(w, i == 0 ? ItemStack(5, 3) : ItemStack());
    w.data.insert(w.data.end(), tail.begin(), tail.end());
    return w.data;
}

// (seq, ok) of the vehicle results a guest received.
std::vector<std::pair<uint32_t, uint8_t>> exchangeResults(const ReplGuest& g)
{
    // Covers everything received since the guest's packet list was last cleared, in arrival order,
    // so a test that does not clear it sees earlier answers too.
    std::vector<std::pair<uint32_t, uint8_t>> out;
    for (const auto& p : g.ofType(packet::VehicleResult)) {
        // The two bytes skipped are the game marker and the packet type; the sequence follows,
        // then a byte these tests do not compare, then the success flag.
        ByteReader r(p.data() + 2, p.size() - 2);
        const uint32_t seq = r.u32();
        r.u8();
        out.emplace_back(seq, r.u8());
    }
    return out;
}

// Entry count of each page of the given type, in arrival order. The count sits right after the two
// header bytes in both container and pollution pages, so one helper serves both.
std::vector<uint8_t> exchangePageCounts(const ReplGuest& g, uint8_t type)
{
    std::vector<uint8_t> out;
    for (const auto& p : g.ofType(type))
        out.push_back(p[2]);
    return out;
}

// Finds the host's record of this guest by the peer id of its link. It is returned by reference,
// so a test's writes to position, dimension or countdown take effect in the host itself.
Host::Conn& exchangeConn(ReplBench& b, ReplGuest& g)
{
    Host::Conn* c = b.host.connForRoute(Route::peer(g.link.localPeerId()));
    EXPECT_NE(c, nullptr);
    return *c;
}

// Only slot 0 is filled, so its item id serves as a label telling which broadcast a state came
// from.
std::array<ItemStack, 27> exchangeSlots(uint16_t item)
{
    std::array<ItemStack, 27> s{};
    s[0] = ItemStack(item, 1);
    return s;
}

// A chest of 27 caged animals: the largest state a container can have.
std::array<ItemStack, 27> exchangeCagedSlots()
{
    std::array<ItemStack, 27> s{};
    for (ItemStack& stack : s) {
        stack = ItemStack(items::AnimalCage, 1);
        stack.caged.type = 0;
    }
    return s;
}

struct ExchangeContainerEntry {
    uint32_t answered = 0;
    glm::ivec3 pos{0};
};

// The answered sequence and position of every container entry a guest was sent.
std::vector<ExchangeContainerEntry> exchangeContainerEntries(const ReplGuest& g)
{
    std::vector<ExchangeContainerEntry> out;
    for (const auto& p : g.ofType(packet::ContainerStates)) {
        // Three bytes are skipped here, not two, because the entry count follows the marker and
        // type.
        ByteReader r(p.data() + 3, p.size() - 3);
        for (uint8_t i = 0; i < p[2]; ++i) {
            ExchangeContainerEntry e;
            r.u32();
            e.answered = r.u32();
            r.u8();
            // A braced list is evaluated left to right, so the three reads land in x, y and z; as
            // plain function arguments their order would not be guaranteed.
            e.pos = {r.i32(), r.i32(), r.i32()};
            // The stacks are decoded only to move the reader on to the next entry, since their
            // encoded size varies with content. If one fails to decode, the entries completed so
            // far are returned.
            for (int k = 0; k < 27; ++k) {
                ItemStack s;
                if (!readItemStack(r, s))
                    return out;
            }
            out.push_back(e);
        }
    }
    return out;
}

} // namespace

TEST(HostExchange, VehicleRequestsAreNumberedAnsweredOnceAndWorldChecked)
{
    ReplBench b;
    ReplGuest& g = b.join("driver");
    ExchangeVehicleAsk ask;
    ask.seq = 5;
    g.sendGame(exchangeVehiclePacket(ask));
    b.step(1, 0.01);
    g.sendGame(exchangeVehiclePacket(ask));
    b.step(1, 0.01);
    std::vector<InVehicleAction> queued = b.host.drainVehicleActions();
    ASSERT_EQ(queued.size(), 1u) << "a pending repeat is ignored";
    EXPECT_TRUE(exchangeResults(g).empty());
    VehicleResult answer;
    answer.seq = 5;
    answer.success = true;
    answer.vehicleId = 1;
    // Draining the queue does not settle a request. It stays pending until this answer, which the
    // host also keeps so that it can repeat it for number 5.
    b.host.sendVehicleResult(queued[0].clientId, answer);
    g.sendGame(exchangeVehiclePacket(ask));
    ask.seq = 4;
    g.sendGame(exchangeVehiclePacket(ask));
    b.step(2, 0.01);
    EXPECT_EQ(exchangeResults(g), (std::vector<std::pair<uint32_t, uint8_t>>{{5, 1}, {5, 1}}))
        << "an answered repeat gets the stored answer again; an older one is ignored";
    EXPECT_TRUE(b.host.drainVehicleActions().empty());

    // Bad numbers and a stale world are answered at once with a refusal; id 0 names nothing to answer.
    const std::vector<ExchangeVehicleAsk> bad = {{1, 0, 0}, {1, 0, 9, 4}, {1, 0, 10, 0, 1, {0.0f, 5000.0f, 0.0f}},
                                                 {1, 0, 11, 0, 1, glm::vec3(0.0f), std::numeric_limits<float>::quiet_NaN()}};
    // The rows fill epoch, dimension, sequence, action, vehicle, position and yaw in that order,
    // so their faults are sequence 0, action 4, a height of 5000 and a NaN yaw.
    for (const ExchangeVehicleAsk& a : bad)
        g.sendGame(exchangeVehiclePacket(a));
    ExchangeVehicleAsk stale;
    stale.seq = 12;
    stale.epoch = 9;
    g.sendGame(exchangeVehiclePacket(stale));
    b.step(2, 0.01);
    EXPECT_TRUE(b.host.drainVehicleActions().empty());
    const std::vector<std::pair<uint32_t, uint8_t>> results = exchangeResults(g);
    ASSERT_GE(results.size(), 4u);
    using Answers = std::vector<std::pair<uint32_t, uint8_t>>;
    // The list still begins with the two answers for 5, so only the last four are compared. Number
    // 12 is the request with the wrong epoch.
    EXPECT_EQ(Answers(results.end() - 4, results.end()), (Answers{{9, 0}, {10, 0}, {11, 0}, {12, 0}}));
    // A refused request still uses up its number, even one from a stale world, so the next valid
    // request has to go above 12.
    EXPECT_EQ(exchangeConn(b, g).lastVehicleSeq, 12u);

    // The highest action there is, a dealership car's take, is the game's to judge.
    ExchangeVehicleAsk take;
    take.seq = 13;
    take.action = 3;
    g.sendGame(exchangeVehiclePacket(take));
    b.step(2, 0.01);
    const std::vector<InVehicleAction> taken = b.host.drainVehicleActions();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].action, 3);

    // The queue holds 64.
    for (uint32_t seq = 20; seq < 20 + 70; ++seq) {
        ExchangeVehicleAsk a;
        a.seq = seq;
        g.sendGame(exchangeVehiclePacket(a));
    }
    b.step(2, 0.01);
    EXPECT_EQ(b.host.drainVehicleActions().size(), 64u);
}

TEST(HostExchange, DrivingControlsAreClampedAndZeroedWhenNotFinite)
{
    ReplBench b;
    ReplGuest& g = b.join("racer");
    struct Row {
        float steer, throttle;
        uint8_t buttons;
        float wantSteer, wantThrottle;
        uint8_t wantButtons;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Row> rows = {{0.5f, -3.0f, 0xFF, 0.5f, -1.0f, 7}, {nan, 1.0f, 1, 0.0f, 0.0f, 0}};
    uint32_t seq = 1;
    for (const Row& row : rows) {
        std::vector<uint8_t> in = replInput(seq++, replState({4.0f, 70.0f, -2.0f}), 0);
        // The driving block closes the input packet and takes 13 bytes: a four-byte vehicle id,
        // two four-byte floats and one byte of buttons. It is cut off and replaced with the row's
        // values.
        in.resize(in.size() - 13);
        ByteWriter tail;
        tail.u32(77);
        // Throttle goes before steer on the wire, the reverse of their order in the row.
        tail.f32(row.throttle);
        tail.f32(row.steer);
        tail.u8(row.buttons);
        in.insert(in.end(), tail.data.begin(), tail.data.end());
        b.input(g, in);
        const std::vector<InVehicleControl> controls = b.host.vehicleControls();
        ASSERT_EQ(controls.size(), 1u);
        // Zero wanted buttons marks the row that must be wiped. One NaN in steer clears the whole
        // control, including the valid throttle of 1 and the vehicle id, while the first row is
        // only limited: throttle -3 becomes -1 and buttons 0xFF keep their low three bits, 7.
        EXPECT_EQ(controls[0].vehicleId, row.wantButtons == 0 ? 0u : 77u);
        EXPECT_EQ(controls[0].steer, row.wantSteer);
        EXPECT_EQ(controls[0].throttle, row.wantThrottle);
        EXPECT_EQ(controls[0].buttons, row.wantButtons);
    }
}

TEST(HostExchange, WhileAGuestIsBeingMovedItsVehicleAndContainerAsksWait)
{
    ReplBench b;
    ReplGuest& g = b.join("traveller");
    exchangeConn(b, g).state.pos = {0.0f, 64.0f, 0.0f};
    // The countdown is set straight on the connection, high enough to still be running through the
    // few steps below.
    exchangeConn(b, g).transitionCountdown = 200;

    ExchangeVehicleAsk ask;
    ask.seq = 3;
    g.sendGame(exchangeVehiclePacket(ask));
    g.sendGame(exchangeContainerPacket(1, {1, 64, 1}));
    b.step(2, 0.01);
    EXPECT_TRUE(b.host.drainVehicleActions().empty());
    EXPECT_EQ(exchangeResults(g), (std::vector<std::pair<uint32_t, uint8_t>>{{3, 0}}))
        << "the vehicle ask is refused at once, so the guest's game stops waiting";
    EXPECT_TRUE(b.host.drainContainerUpdates().empty());

    std::vector<uint8_t> in = replInput(1, replState({4.0f, 70.0f, -2.0f}), 0);
    in.resize(in.size() - 13);
    ByteWriter tail;
    // All of these values are finite and in range, so the zeros expected below come from the move
    // in progress and not from the check on bad numbers.
    tail.u32(77);
    tail.f32(0.5f);
    tail.f32(0.5f);
    tail.u8(1);
    in.insert(in.end(), tail.data.begin(), tail.data.end());
    b.input(g, in);
    const std::vector<InVehicleControl> controls = b.host.vehicleControls();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].vehicleId, 0u);
    EXPECT_EQ(controls[0].steer, 0.0f);
    EXPECT_EQ(controls[0].throttle, 0.0f);
    EXPECT_EQ(controls[0].buttons, 0);
    // No new input is sent after this change, so the dimension has to be taken from the connection
    // when the controls are asked for, not stored with the input.
    exchangeConn(b, g).dimension = 4;
    EXPECT_EQ(b.host.vehicleControls()[0].dimension, 4) << "the controls name the world the guest drives in";
}

TEST(HostExchange, ContainerUpdatesAreCheckedAndBounded)
{
    ReplBench b;
    ReplGuest& g = b.join("keeper");
    exchangeConn(b, g).state.pos = {0.0f, 64.0f, 0.0f};
    struct Row {
        glm::ivec3 pos;
        std::vector<uint8_t> tail;
        bool queued, readOnly, closing;
    };
    // Past reach goes on to the game, which answers it and logs why it refuses.
    const std::vector<Row> rows = {
        {{2, 64, 2}, {}, true, false, false},     {{2, 64, 2}, {1}, true, true, false},
        {{2, 64, 2}, {2}, true, false, true},     {{2, 64, 2}, {3}, false, false, false},
        {{2, 64, 2}, {1, 0}, false, false, false}, {{8, 64, 1}, {}, true, false, false},
        {{0, 256, 0}, {}, false, false, false},   {{7, 64, 0}, {}, true, false, false},
    };
    uint32_t seq = 1;
    for (const Row& row : rows) {
        // Each row takes a fresh number, so a row that is not queued was refused for its position
        // or tail and not as a repeat.
        g.sendGame(exchangeContainerPacket(seq++, row.pos, row.tail));
        b.step(1, 0.01);
        const std::vector<ContainerUpdate> got = b.host.drainContainerUpdates();
        ASSERT_EQ(got.size(), row.queued ? 1u : 0u) << row.pos.x << "," << row.pos.y;
        if (row.queued) {
            EXPECT_EQ(got[0].readOnly, row.readOnly);
            EXPECT_EQ(got[0].closing, row.closing);
            EXPECT_EQ(got[0].slots[0].id, 5);
        }
    }
    // A repeat, an older number and a stale world are dropped.
    g.sendGame(exchangeContainerPacket(seq - 1, {1, 64, 1}));
    // Number 14 is new here, so only the epoch can get it dropped. It also must not use up its
    // number: the edge cases below continue from 9 and are still accepted, unlike vehicle
    // requests, where a stale one advances the last number.
    g.sendGame(exchangeContainerPacket(seq + 5, {1, 64, 1}, {}, 4));
    b.step(1, 0.01);
    EXPECT_TRUE(b.host.drainContainerUpdates().empty());

    // The bottom and top rows of the world are in; the rows past them are not, however near.
    const struct {
        float playerY;
        int y;
        bool queued;
    } edges[] = {{252.0f, 255, true}, {252.0f, 256, false}, {3.0f, 0, true}, {3.0f, -1, false}};
    for (const auto& e : edges) {
        exchangeConn(b, g).state.pos = {0.0f, e.playerY, 0.0f};
        g.sendGame(exchangeContainerPacket(seq++, {0, e.y, 0}));
        b.step(1, 0.01);
        EXPECT_EQ(b.host.drainContainerUpdates().size(), e.queued ? 1u : 0u) << "row " << e.y;
    }
    exchangeConn(b, g).state.pos = {0.0f, 64.0f, 0.0f};
    // The 65th queued update pushes out the first.
    const uint32_t first = seq + 10;
    for (uint32_t s = first; s < first + 65; ++s)
        g.sendGame(exchangeContainerPacket(s, {1, 64, 1}));
    b.step(2, 0.01);
    const std::vector<ContainerUpdate> got = b.host.drainContainerUpdates();
    EXPECT_EQ(got.size(), 64u);
}

TEST(HostExchange, ContainerPagesCarrySevenAndRepeatTheirSendsCount)
{
    ReplBench b;
    ReplGuest& g = b.join("viewer");
    // The last two arguments are how many ticks to send the state and which group may see it. A
    // second broadcast for the same position before a tick replaces the waiting state and takes
    // the next sequence number, so one entry remains with sequence 2.
    b.host.broadcastContainerState(0, {0, 64, 0}, exchangeSlots(1), 1, 0);
    b.host.broadcastContainerState(0, {0, 64, 0}, exchangeSlots(2), 1, 0);
    ASSERT_EQ(exchangeConn(b, g).pendingContainers.size(), 1u);
    EXPECT_EQ(exchangeConn(b, g).pendingContainers.front().slots[0].id, 2);
    EXPECT_EQ(exchangeConn(b, g).pendingContainers.front().sequence, 2u);
    // Eight more positions bring the waiting states to nine, which split into pages of seven and
    // two. Once the one-send state is gone, eight remain and split into seven and one on each of
    // the next two ticks.
    for (int i = 1; i < 9; ++i)
        b.host.broadcastContainerState(0, {i, 64, 0}, exchangeSlots(3), 3, 0);
    g.packets.clear();
    const uint32_t before = b.host.containerPacketCount();
    b.step(1);
    EXPECT_EQ(exchangePageCounts(g, packet::ContainerStates), (std::vector<uint8_t>{7, 2}));
    // The counter goes up once per page sent, not once per broadcast or per state.
    EXPECT_EQ(b.host.containerPacketCount(), before + 2);
    b.step(2);
    EXPECT_EQ(exchangePageCounts(g, packet::ContainerStates), (std::vector<uint8_t>{7, 2, 7, 1, 7, 1}))
        << "the one-send state goes once, the three-send ones in three ticks";
    b.step(1);
    EXPECT_EQ(exchangePageCounts(g, packet::ContainerStates).size(), 6u);
    for (const auto& p : g.ofType(packet::ContainerStates))
        EXPECT_LE(p.size(), kSafePayload);

    // Sends 0 goes once, 9 three times.
    g.packets.clear();
    b.host.broadcastContainerState(0, {20, 64, 0}, exchangeSlots(4), 0, 0);
    b.host.broadcastContainerState(0, {21, 64, 0}, exchangeSlots(4), 9, 0);
    b.step(4);
    // The send count is held between 1 and 3: both states share the first page, then the one asked
    // for nine times goes alone twice more, and the fourth step sends nothing.
    EXPECT_EQ(exchangePageCounts(g, packet::ContainerStates), (std::vector<uint8_t>{2, 1, 1}));
}

TEST(HostExchange, ContainerPagesStayWithinThePayloadWhenStatesAreLarge)
{
    ReplBench b;
    ReplGuest& g = b.join("breeder");
    // Four states would fit under the limit of seven per page, so it is their size in bytes that
    // splits them here.
    for (int i = 0; i < 3; ++i)
        b.host.broadcastContainerState(0, {i, 64, 0}, exchangeCagedSlots(), 1, 0);
    b.host.broadcastContainerState(0, {9, 64, 0}, exchangeSlots(1), 1, 0);
    g.packets.clear();
    b.step(1);
    EXPECT_EQ(exchangePageCounts(g, packet::ContainerStates), (std::vector<uint8_t>{1, 1, 2}))
        << "two chests of caged animals never share a page; a small state still joins the last one";
    for (const auto& p : g.ofType(packet::ContainerStates))
        EXPECT_LE(p.size(), kSafePayload);
    std::vector<int> xs;
    for (const ExchangeContainerEntry& e : exchangeContainerEntries(g))
        xs.push_back(e.pos.x);
    // Splitting by size keeps the order in which the states were broadcast.
    EXPECT_EQ(xs, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_TRUE(exchangeConn(b, g).pendingContainers.empty());
}

TEST(HostExchange, ContainerStatesCarryTheNewestUpdateTheHostJudged)
{
    ReplBench b;
    ReplGuest& g = b.join("trader");
    const uint8_t id = exchangeConn(b, g).playerId;
    struct Row {
        uint8_t player;
        uint32_t answer;
        uint32_t carried;
    };
    // A guest's game holds its moves until a state names them judged, so the
    // number only grows, and an answer for a player not here changes nothing.
    const std::vector<Row> rows = {{id, 9, 9}, {id, 4, 9}, {static_cast<uint8_t>(id + 1), 30, 9}, {id, 12, 12}};
    int x = 0;
    for (const Row& row : rows) {
        // The answered number is recorded per guest and written into whatever container state goes
        // to that guest next, so it is set before the broadcast and needs no link to a particular
        // container.
        b.host.answerContainerUpdate(row.player, row.answer);
        g.packets.clear();
        // A new position each round together with the cleared packet list leaves exactly one entry
        // to examine.
        b.host.broadcastContainerState(0, {x++, 64, 0}, exchangeSlots(1), 1, 0);
        b.step(1);
        const std::vector<ExchangeContainerEntry> sent = exchangeContainerEntries(g);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].answered, row.carried) << "answer " << row.answer;
    }
}

TEST(HostExchange, TheHostRemembersWhatItShowedAGuestOfAContainer)
{
    ReplBench b;
    ReplGuest& g = b.join("shopper");
    const uint8_t id = exchangeConn(b, g).playerId;
    const glm::ivec3 chest{3, 64, 3};
    // Lists the slot 0 item of each remembered state, in the order the host returns them. The
    // clock is read at each call, so the window is measured back from the bench's present time.
    const auto told = [&](double within, const glm::ivec3& at = {3, 64, 3}) {
        std::vector<uint16_t> items;
        for (const Host::ContainerTold& t : b.host.containerStatesTold(id, 0, at, b.now, within))
            items.push_back(t.slots[0].id);
        return items;
    };
    b.host.broadcastContainerState(0, chest, exchangeSlots(1), 1, 0);
    // This step has to come before the next broadcast; otherwise state 2 would replace state 1
    // while it was still waiting, and the guest would never be shown the first.
    b.step(1);
    b.host.broadcastContainerState(0, chest, exchangeSlots(2), 1, 0);
    b.step(1);
    EXPECT_EQ(told(10.0), (std::vector<uint16_t>{1, 2})) << "both states went out within the window, oldest first";
    EXPECT_TRUE(told(10.0, {4, 64, 3}).empty()) << "another container was never shown";
    EXPECT_TRUE(b.host.containerStatesTold(static_cast<uint8_t>(id + 1), 0, chest, b.now, 10.0).empty());

    // Past the five seconds a shown state is kept, the newest of each container
    // even when it is older than the window asked about.
    b.step(1, 6.0);
    // This puts a more recent state of a different container into the memory; the chest's own
    // latest must survive it, because the newest is kept per container and not overall.
    b.host.broadcastContainerState(0, {8, 64, 8}, exchangeSlots(5), 1, 0);
    b.step(1);
    EXPECT_EQ(told(1.0), (std::vector<uint16_t>{2}));
    EXPECT_EQ(told(100.0), (std::vector<uint16_t>{2})) << "the superseded state is forgotten";
}

TEST(HostExchange, InstancedContainersReachOnlyTheirGroup)
{
    ReplBench b;
    ReplGuest& in = b.join("inside");
    ReplGuest& other = b.join("outside");
    ReplGuest& plain = b.join("plain");
    exchangeConn(b, in).dimension = 13;
    exchangeConn(b, in).dungeonGroup = 4;
    exchangeConn(b, other).dimension = 13;
    exchangeConn(b, other).dungeonGroup = 5;
    // Group 0 is the normal value in dimension 0, where the other tests use it, but in dimension
    // 13 it matches no guest.
    b.host.broadcastContainerState(13, {0, 64, 0}, exchangeSlots(1), 1, 0);
    EXPECT_TRUE(exchangeConn(b, in).pendingContainers.empty()) << "group 0 reaches nobody";
    b.host.broadcastContainerState(13, {0, 64, 0}, exchangeSlots(1), 1, 4);
    // No step has run, so the choice of who receives a state is made at the broadcast, from the
    // dimension and group the connection has at that moment.
    EXPECT_EQ(exchangeConn(b, in).pendingContainers.size(), 1u);
    EXPECT_TRUE(exchangeConn(b, other).pendingContainers.empty());
    EXPECT_TRUE(exchangeConn(b, plain).pendingContainers.empty());
}

TEST(HostExchange, PollutionIsCappedAndPagedSixtyFourPerTick)
{
    ReplBench b;
    ReplGuest& g = b.join("smog");
    b.host.broadcastPollutionState(0, 3, 4, 5000);
    EXPECT_EQ(exchangeConn(b, g).pendingPollution.front().points, 3000);
    b.host.broadcastPollutionState(0, 3, 4, 10);
    EXPECT_EQ(exchangeConn(b, g).pendingPollution.size(), 1u) << "a newer value replaces the pending one";
    // The guest is not in dimension 5, so this must not be queued for it; the page counts below
    // would show it as a 71st entry.
    b.host.broadcastPollutionState(5, 3, 4, 10);
    for (int i = 1; i < 70; ++i)
        b.host.broadcastPollutionState(0, i, 0, i);
    g.packets.clear();
    b.step(3);
    // The value at (3, 4) and the 69 from the loop make 70, sent as 64 and then 6. The third step
    // sends nothing, so a pollution value goes out once and is not repeated.
    EXPECT_EQ(exchangePageCounts(g, packet::PollutionStates), (std::vector<uint8_t>{64, 6}));
}

} // namespace tevak2::net
