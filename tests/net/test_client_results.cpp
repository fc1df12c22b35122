// What the joining client takes of the host's results, one-time events and
// shared state: grants and admin actions once each, results only for its own
// requests, the newest container and pollution versions, the story and gate.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <limits>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Builds one grant whose fields can each be made bad on their own. `extra` appends that many zero
// bytes after the last field, so a packet with sound values can still have the wrong length.
std::vector<uint8_t> resultGrant(uint32_t id, uint16_t item, uint16_t count, size_t extra = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::StackGrant);
    w.u32(id);
    w.u16(item);
    w.u16(count);
    w.u8(0);
    w.data.resize(w.data.size() + extra, 0);
    return w.data;
}

// One page holding one chest. The position is fixed at (4, 60, -9), so successive calls in one
// dimension speak of the same chest and differ only in version and in the item in the first slot;
// the other 26 slots are written as empty stacks because each record carries all 27.
std::vector<uint8_t> resultContainer(uint8_t dim, uint32_t version, uint16_t firstItem)
{
    ByteWriter w = ScriptedHost::packet(packet::ContainerStates);
    w.u8(1);
    w.u32(version);
    w.u32(0);
    w.u8(dim);
    w.i32(4);
    w.i32(60);
    w.i32(-9);
    for (int i = 0; i < 27; ++i)
        writeItemStack(w, i == 0 ? ItemStack(static_cast<ItemId>(firstItem), 1) : ItemStack());
    return w.data;
}

// One record per entry of `points`, each at version 1 and at its own x counting up from 0: {10,
// 20} gives 10 at x 0 and 20 at x 1, so the records never replace one another.
std::vector<uint8_t> resultPollution(uint8_t dim, std::initializer_list<uint16_t> points)
{
    ByteWriter w = ScriptedHost::packet(packet::PollutionStates);
    w.u8(static_cast<uint8_t>(points.size()));
    int32_t x = 0;
    for (uint16_t p : points) {
        w.u32(1);
        w.u8(dim);
        w.i32(x++);
        w.i32(2);
        w.u16(p);
    }
    return w.data;
}

// Stamped with the epoch and dimension the host holds at the time of the call, which leaves the
// damage and the source position to decide whether the hurt is taken.
std::vector<uint8_t> resultHurt(const ScriptedHost& h, float damage, glm::vec3 from)
{
    ByteWriter w = ScriptedHost::packet(packet::Hurt);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.f32(damage);
    writeVec3(w, from);
    w.u8(255);
    return w.data;
}

// Reads a little packet field back out of what the host last heard of this type. Gives 0 when
// there was no such packet or it ends before the four bytes at `at`; an offset of 7 needs at least
// 11 bytes.
uint32_t resultRequestId(const ScriptedHost& h, uint8_t type, size_t at)
{
    const std::vector<uint8_t>* p = h.last(type);
    if (p == nullptr || p->size() < at + 4)
        return 0;
    ByteReader r(p->data() + at, 4);
    return r.u32();
}

} // namespace

TEST(ClientResults, GrantsAndAdminActionsAreTakenOnceEach)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // One fault at a time: grant 1 has a count of zero, grant 2 the item 0xFFFF, grant 3 a byte
    // too many, and the last one the id 0. Grant 4 is sound but sent twice, so a single stack of 2
    // is left.
    s.deliver({resultGrant(1, 3, 0), resultGrant(2, 0xFFFF, 1), resultGrant(3, 3, 1, 1), resultGrant(4, 3, 2),
               resultGrant(4, 3, 2), resultGrant(0, 3, 2)});
    std::vector<ItemStack> grants = s.client.drainStackGrants();
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].count, 2);
    // A grant id falls out of memory 64 grants later.
    std::vector<std::vector<uint8_t>> more;
    // Ids 5 to 68 are exactly 64 new grants, just enough to push id 4 out while 68 is still
    // remembered. Sent again below, 4 is taken as new and 68 is dropped, which makes one stack.
    for (uint32_t id = 5; id <= 68; ++id)
        more.push_back(resultGrant(id, 3, 1));
    s.deliver(more, 6);
    EXPECT_EQ(s.client.drainStackGrants().size(), 64u);
    s.deliver({resultGrant(4, 3, 1), resultGrant(68, 3, 1)});
    EXPECT_EQ(s.client.drainStackGrants().size(), 1u);

    // The last field is a whole number, as the host writes it: one whose bits
    // would read as a float that is not a number still arrives.
    auto admin = [](uint32_t id, uint8_t kind, uint32_t param) {
        ByteWriter w = ScriptedHost::packet(packet::AdminAction);
        w.u32(id);
        w.u8(kind);
        w.u32(12);
        w.u32(1);
        w.u32(param);
        return w.data;
    };
    // Action 1 counts once though sent twice, and kind 10 is refused, leaving ids 1, 3 and 4. The
    // param comes back signed, so 0xFFFFFFFF reads as -1.
    s.deliver({admin(1, 5, 30), admin(1, 5, 30), admin(2, 10, 30), admin(3, 5, 0xFFFFFFFFu), admin(4, 5, 0x7FC00000u)});
    const std::vector<AdminAction> actions = s.client.drainAdminActions();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].id, 1u);
    EXPECT_EQ(actions[1].id, 3u) << "each action keeps the host's number for it";
    EXPECT_EQ(actions[0].value, 12);
    EXPECT_EQ(actions[0].param, 30);
    EXPECT_EQ(actions[1].param, -1);
    EXPECT_EQ(actions[2].param, 0x7FC00000);
}

TEST(ClientResults, ResultsAnswerOnlyTheClientsOwnRequests)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    ASSERT_TRUE(s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), {1.0f, 64.0f, 1.0f},
                                         glm::vec3(0.0f), 0.0f));
    ASSERT_TRUE(s.stepUntil([&] { return s.host.count(packet::GameplayRequest) > 0; }));
    // The id is taken from the request the host heard, so the test does not depend on how the
    // client numbers its requests.
    const uint32_t id = resultRequestId(s.host, packet::GameplayRequest, 7);
    auto result = [](uint32_t rid, uint8_t kind) {
        ByteWriter w = ScriptedHost::packet(packet::GameplayResult);
        w.u32(rid);
        w.u8(kind);
        w.u8(1);
        w.u16(0xFFFF);
        w.u16(0);
        w.u32(77);
        return w.data;
    };
    // Derived from the last enumerator so that it stays just out of range; a kind added after
    // LiquidParcel has to be named here instead.
    constexpr auto kPastLast = static_cast<uint8_t>(static_cast<uint8_t>(GameplayActionKind::LiquidParcel) + 1);
    s.deliver({result(id, kPastLast), result(id + 1, 1)}); // a kind past the last, and another request's
    EXPECT_TRUE(s.client.drainGameplayResults().empty());
    // The two refused results must not have used up the request, or this first answer would find
    // nothing waiting. It settles the request, so the repeat is dropped.
    s.deliver({result(id, 1), result(id, 1)});
    const std::vector<GameplayResult> results = s.client.drainGameplayResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].entityNetId, 77u);

    ByteWriter vehicle = ScriptedHost::packet(packet::VehicleResult);
    vehicle.u32(99);
    vehicle.u8(0);
    vehicle.u8(1);
    vehicle.u32(1);
    vehicle.u8(0);
    s.deliver({vehicle.data});
    EXPECT_TRUE(s.client.drainVehicleResults().empty()) << "no such vehicle request";

    // The second and third hurts differ only in the height of the source, 5000 against 64, so the
    // position alone gets the second refused; the first fails on its negative damage.
    s.deliver({resultHurt(s.host, -1.0f, {0.0f, 64.0f, 0.0f}), resultHurt(s.host, 2.0f, {0.0f, 5000.0f, 0.0f}),
               resultHurt(s.host, 2.0f, {0.0f, 64.0f, 0.0f})});
    EXPECT_EQ(s.client.drainHurts().size(), 1u);
}

TEST(ClientResults, SharedStateKeepsTheNewestVersions)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const uint8_t dim = s.host.dimension;
    // The older version arrives last, so keeping whatever came latest would leave version 4 here.
    s.deliver({resultContainer(dim, 5, 1), resultContainer(dim, 4, 2)});
    std::vector<ContainerState> chests = s.client.drainContainerStates();
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0].version, 5u);
    // Both are newer than 5 and arrive before a drain; they fold into one entry for the chest
    // instead of queuing as two.
    s.deliver({resultContainer(dim, 6, 3), resultContainer(dim, 7, 4)});
    chests = s.client.drainContainerStates();
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0].version, 7u);

    s.deliver({resultPollution(dim, {10, 3001})});
    EXPECT_TRUE(s.client.drainPollutionStates().empty()) << "one bad record refuses the packet";
    // Same positions and version 1 as the refused packet. Had its good record been noted before
    // the bad one was met, the record at x 0 would no longer be new here.
    s.deliver({resultPollution(dim, {10, 20})});
    EXPECT_EQ(s.client.drainPollutionStates().size(), 2u);

    auto town = [](uint32_t revision, uint8_t stage) {
        ByteWriter w = ScriptedHost::packet(packet::DodivuvState);
        w.u8(1);
        w.u8(stage);
        w.u8(0);
        w.u8(0);
        w.u32(revision);
        return w.data;
    };
    // Revision 5 stands: 4 is older, and 6 is newer but carries a stage out of range, so it must
    // change nothing.
    s.deliver({town(5, 3), town(4, 9), town(6, 40)});
    ASSERT_TRUE(s.client.hasDodivuvState());
    EXPECT_EQ(s.client.dodivuvState().stage, DodivuvStage::OutsideGate);

    ArkProgression::State gate;
    gate.world = 7;
    gate.revision = 2;
    ByteWriter ark = ScriptedHost::packet(packet::ArkState);
    ArkProgression::write(ark, gate, false);
    s.deliver({ark.data});
    EXPECT_EQ(s.client.arkState().world, 7u);
    auto receipt = [](uint64_t world) {
        ByteWriter w = ScriptedHost::packet(packet::ArkDepositReceipt);
        w.u64(world);
        w.u64(1);
        w.u8(0);
        w.u8(0);
        return w.data;
    };
    // The receipt for world 8 does not match the gate's world 7 and is dropped. Of the 33 that
    // match, 32 are kept, the most that wait for a drain. They all share transaction 1, so equal
    // receipts are not merged.
    std::vector<std::vector<uint8_t>> receipts{receipt(8)};
    for (int i = 0; i < 33; ++i)
        receipts.push_back(receipt(7));
    s.deliver(receipts, 5);
    EXPECT_EQ(s.client.drainArkReceipts().size(), 32u);
}

// The host's pages and receipts at their limits: seven chests a page, sockets
// 0 to 5 and results 0 to 2; one past any of them refuses the record.
TEST(ClientResults, ChestPagesAndGateReceiptsAtTheirLimits)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const uint8_t dim = s.host.dimension;
    // Each chest gets its own x, so a page of seven yields seven separate entries rather than one
    // chest repeated.
    const auto page = [dim](uint8_t count) {
        ByteWriter w = ScriptedHost::packet(packet::ContainerStates);
        w.u8(count);
        for (uint8_t i = 0; i < count; ++i) {
            w.u32(1);
            w.u32(0);
            w.u8(dim);
            w.i32(i);
            w.i32(60);
            w.i32(0);
            for (int slot = 0; slot < 27; ++slot)
                writeItemStack(w, ItemStack());
        }
        return w.data;
    };
    s.deliver({page(8)});
    EXPECT_TRUE(s.client.drainContainerStates().empty()) << "eight chests are one too many for a page";
    s.deliver({page(7)});
    EXPECT_EQ(s.client.drainContainerStates().size(), 7u);

    // The gate state goes first because receipts are matched against its world; the lambda below
    // writes the same 3.
    ArkProgression::State gate;
    gate.world = 3;
    gate.revision = 1;
    ByteWriter ark = ScriptedHost::packet(packet::ArkState);
    ArkProgression::write(ark, gate, false);
    s.deliver({ark.data});
    const auto receipt = [](uint64_t transaction, uint8_t socket, uint8_t result) {
        ByteWriter w = ScriptedHost::packet(packet::ArkDepositReceipt);
        w.u64(3);
        w.u64(transaction);
        w.u8(socket);
        w.u8(result);
        return w.data;
    };
    // Transaction 1 sits on both upper limits, socket 5 and result 2. Transaction 2 passes only
    // the socket limit and 3 only the result limit, so each check is tried by itself.
    s.deliver({receipt(1, 5, 2), receipt(2, 6, 0), receipt(3, 0, 3)});
    const std::vector<ArkDepositReceipt> taken = s.client.drainArkReceipts();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].transaction, 1u);
}

} // namespace tevak2::net
