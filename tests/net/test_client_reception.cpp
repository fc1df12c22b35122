// What the joining client refuses from a host: a table of malformed and
// out-of-range packets, each sent to a client in a known state, none of which
// may change what the game can read of it; and the reliable envelope's order.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Builds packets by hand, field by field, so that counts, epochs and coordinates can contradict
// one another, and sends them from a scripted host to a client that has already joined over
// loopback. Builders for world data take epoch and dimension from the host, so a packet fits the
// client's current world unless a test makes it differ. The first test compares a snapshot of the
// client before and after each packet; the others check what is accepted, kept or replaced. Each
// test joins with its own fixture, but within a test ticks and sequence numbers build on earlier
// packets, so the sends must keep their order.
constexpr float kReceptionNaN = std::numeric_limits<float>::quiet_NaN();

// Everything of the client a malformed packet could disturb.
struct ReceptionView {
    uint32_t epoch = 0;
    uint8_t dimension = 0;
    glm::vec3 hostPosition{0.0f};
    uint8_t myId = 0;
    glm::vec3 spawn{0.0f};
    uint32_t syncTotal = 0, syncDone = 0, lastEditId = 0;
    size_t mobs = 0, players = 0, transfers = 0;
    uint32_t reliable = 0;
    // Mob 9 is the one the malformed mob packets name, with a health share of 40, so a packet
    // applied even in part would show here as 40 instead of 255.
    uint8_t mobNineHealth = 255;

    // Compares member by member. A NaN that reached either position would be unequal even to
    // itself, so it fails the comparison too.
    bool operator==(const ReceptionView&) const = default;
};

ReceptionView receptionView(const Client& c)
{
    // Filled by position: the order must match the member declarations, or values of compatible
    // types would land in the wrong field unnoticed.
    return {c.worldEpoch(), c.sourceDimension(), c.hostPosition(), c.myId(), c.spawn(), c.syncTotal(),
            c.syncDone(), c.lastEditId(), c.mobs().size(), c.players().size(), c.pendingChunkTransfers(),
            c.reliableSequence(), c.mobHealth(9)};
}

struct ReceptionHealth {
    uint32_t id;
    uint8_t share;
};

// The announced count is written apart from the real list, so the two can disagree: 3 announced
// with one entry runs past the end, 1 announced with two leaves bytes over. A nonzero epochAhead
// names a world the client is not in.
std::vector<uint8_t> receptionMobHealth(const ScriptedHost& h, uint32_t tick, uint16_t announced,
                                        const std::vector<ReceptionHealth>& hurt, uint32_t epochAhead = 0)
{
    ByteWriter w = ScriptedHost::packet(packet::MobHealth);
    w.u32(tick);
    w.u32(h.epoch + epochAhead);
    w.u8(h.dimension);
    w.u16(announced);
    for (const ReceptionHealth& m : hurt) {
        w.u32(m.id);
        w.u8(m.share);
    }
    return w.data;
}

std::vector<uint8_t> receptionMobFragment(const ScriptedHost& h, uint32_t tick, uint16_t announced,
                                          const std::vector<MobState>& mobs)
{
    ByteWriter w = ScriptedHost::packet(packet::MobFragment);
    w.u32(tick);
    w.u32(h.epoch);
    w.u8(h.dimension);
    // Fragment 0 of 1: a single packet completes the set, so mobs it carries can be read right
    // after delivery.
    w.u16(0);
    w.u16(1);
    w.u16(announced);
    for (const MobState& m : mobs)
        writeMobState(w, m);
    return w.data;
}

std::vector<uint8_t> receptionEditPage(const ScriptedHost& h, uint16_t announced, uint32_t id, int32_t y,
                                       uint16_t block)
{
    ByteWriter w = ScriptedHost::packet(packet::Snapshot);
    w.u32(50);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    // Exactly one edit follows whatever is announced, so any count other than 1 misstates the
    // contents.
    w.u16(announced);
    w.u32(id);
    w.i32(4);
    w.i32(y);
    w.i32(4);
    w.u16(block);
    w.u8(0);
    writeTornado(w, TornadoState{});
    return w.data;
}

std::vector<uint8_t> receptionSyncBegin(const ScriptedHost& h, uint32_t total, glm::vec3 spawn)
{
    ByteWriter w = ScriptedHost::packet(packet::WorldSyncBegin);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.u32(total);
    w.u32(0);
    w.f32(0.5f);
    w.f32(0.0f);
    writeVec3(w, spawn);
    w.u32(0);
    return w.data;
}

std::vector<uint8_t> receptionChunkFrame(const ScriptedHost& h, uint16_t announced, size_t carried)
{
    ByteWriter w = ScriptedHost::packet(packet::ChunkFrame);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.i32(3);
    w.i32(3);
    w.u32(0);
    w.u32(2);
    w.u32(0);
    w.u16(announced);
    // Appends filler bytes independently of the announced length; 900 announced with 10 carried
    // asks the reader for 890 bytes that are not there.
    w.data.resize(w.data.size() + carried, 0x55);
    return w.data;
}

std::vector<uint8_t> receptionHostState(ScriptedHost& h, glm::vec3 pos, uint8_t tornadoes, size_t extra)
{
    ByteWriter w = ScriptedHost::packet(packet::HostDimensionState);
    // The case table is built before the loop, while the host goes on sending states of its own. A
    // number 1000 ahead keeps these packets newer than those, so being out of date is no reason to
    // refuse them.
    w.u32(h.stateSeq + 1000);
    w.u32(h.epoch);
    w.u8(h.dimension);
    writeVec3(w, pos);
    w.u8(0);
    w.u8(tornadoes);
    w.u8(0);
    // Extra zero bytes leave every field valid and make only the length wrong.
    w.data.resize(w.data.size() + extra, 0);
    return w.data;
}

std::vector<uint8_t> receptionWelcome(glm::vec3 spawn, uint8_t id)
{
    ByteWriter w = ScriptedHost::packet(packet::Welcome);
    w.u8(id);
    w.u32(1);
    writeVec3(w, spawn);
    w.u32(0);
    return w.data;
}

MobState receptionMob(uint32_t id, glm::vec3 pos)
{
    MobState m;
    m.id = id;
    m.pos = pos;
    return m;
}

} // namespace

TEST(ClientReception, MalformedAndOutOfRangePacketsChangeNothing)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    ScriptedHost& h = s.host;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const glm::vec3 nanPos{kReceptionNaN, 64.0f, 0.0f};
    std::vector<uint8_t> oversized(1401, 0);
    // A genuine marker and type in front, so the header is not what gets this packet refused.
    oversized[0] = kGamePacketMarker;
    oversized[1] = packet::Welcome;
    std::vector<uint8_t> typeTen = ScriptedHost::packet(packet::Unused10).data;
    typeTen.resize(40, 1);
    // Ticks rise from 60 to 64 across the mob rows, so none is merely older than the row before
    // it. Some rows sit just past an edge: height 256 is one above the top row, 255, and (1 << 20)
    // + 1 is 1,048,577 frames, one over the cap.
    const std::vector<Case> cases = {
        {"unknown type 0", ScriptedHost::packet(0).data},
        {"type 10", typeTen},
        {"unknown type 57", ScriptedHost::packet(57).data},
        {"unknown type 200", ScriptedHost::packet(200).data},
        {"wrong magic", std::vector<uint8_t>{0xA3, packet::Welcome, 9, 0, 0, 0, 0}},
        {"one byte", std::vector<uint8_t>{kGamePacketMarker}},
        {"past the datagram limit", oversized},
        {"short welcome", std::vector<uint8_t>{kGamePacketMarker, packet::Welcome, 9, 1, 2}},
        {"edits announced past the end", receptionEditPage(h, 5, 1, 60, 2)},
        {"mobs announced past the end", receptionMobFragment(h, 60, 3, {receptionMob(9, {1, 64, 1})})},
        {"chunk data past the end", receptionChunkFrame(h, 900, 10)},
        {"host state one byte long", receptionHostState(h, {0, 64, 0}, 0, 1)},
        {"host state with a tornado but inactive", receptionHostState(h, {0, 64, 0}, 1, 0)},
        {"NaN host position", receptionHostState(h, nanPos, 0, 0)},
        {"NaN mob position", receptionMobFragment(h, 61, 1, {receptionMob(9, nanPos)})},
        {"mob health announced past the end", receptionMobHealth(h, 62, 3, {{9, 40}})},
        {"mob health with bytes past its count", receptionMobHealth(h, 63, 1, {{9, 40}, {10, 40}})},
        {"mob health of another world", receptionMobHealth(h, 64, 1, {{9, 40}}, 1)},
        {"NaN world sync spawn", receptionSyncBegin(h, 4, nanPos)},
        {"unknown block id", receptionEditPage(h, 1, 1, 60, 448)},
        {"block height past the column", receptionEditPage(h, 1, 1, 256, 2)},
        {"world sync over the frame cap", receptionSyncBegin(h, (1u << 20) + 1, {0, 64, 0})},
        {"world sync of no frames", receptionSyncBegin(h, 0, {0, 64, 0})},
        {"reliable envelope of a chat line",
         std::vector<uint8_t>{kGamePacketMarker, packet::ReliableEnvelope, 1, 0, 0, 0, kGamePacketMarker,
                              packet::ChatLine, 0}},
    };
    // Lets traffic left from joining settle before the baseline is read; arriving later, it would
    // look like a change made by the first case.
    s.step(2);
    const ReceptionView before = receptionView(s.client);
    const uint32_t received = s.client.packetsReceived();
    const uint32_t states = h.stateSeq;
    const size_t acks = h.count(packet::ReliableAck);
    for (const Case& c : cases) {
        h.send(c.bytes);
        s.step(2);
        // Every case is held against the same baseline, so a change that slips through also fails
        // the cases after it; the first name reported is the one to look at.
        EXPECT_EQ(receptionView(s.client), before) << c.name;
        EXPECT_TRUE(s.client.drainEdits().empty()) << c.name;
        EXPECT_TRUE(s.client.drainChunks().empty()) << c.name;
    }
    // The enveloped chat line must not be acknowledged either, since an ack would tell the host
    // that its event had been taken.
    EXPECT_EQ(h.count(packet::ReliableAck), acks);
    // Well-framed packets count as signs of life; the three badly framed ones do not.
    EXPECT_EQ(s.client.packetsReceived() - received, cases.size() - 3 + (h.stateSeq - states));
}

TEST(ClientReception, AMobWithANonFiniteYawIsDroppedAndTheRestKept)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    MobState bad = receptionMob(2, {3, 64, 3});
    bad.yaw = kReceptionNaN;
    // Both mobs are announced and present, so the yaw is the only thing wrong with the packet.
    s.deliver({receptionMobFragment(s.host, 70, 2, {receptionMob(1, {1, 64, 1}), bad})});
    ASSERT_EQ(s.client.mobs().size(), 1u);
    EXPECT_EQ(s.client.mobs()[0].id, 1u);
    glm::vec3 at;
    float yaw;
    EXPECT_TRUE(s.client.sampleMob(1, s.now, at, yaw));
    EXPECT_FALSE(s.client.sampleMob(2, s.now, at, yaw));
}

// The host names the hurt mobs of each snapshot: the latest packet holds, an
// older one changes nothing, and a mob it no longer names is whole again.
TEST(ClientReception, MobHealthFollowsTheLatestPacket)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.deliver({receptionMobHealth(s.host, 80, 2, {{9, 100}, {12, 3}})});
    EXPECT_EQ(s.client.mobHealth(9), 100);
    EXPECT_EQ(s.client.mobHealth(12), 3);
    EXPECT_EQ(s.client.mobHealth(10), 255) << "a mob never named is whole";
    s.deliver({receptionMobHealth(s.host, 79, 1, {{9, 7}})});
    EXPECT_EQ(s.client.mobHealth(9), 100) << "an older packet came late";
    // The newer list replaces the old one instead of merging with it: mob 9 is not named, so its
    // 100 returns to 255, while mob 12 goes from 3 to 2.
    s.deliver({receptionMobHealth(s.host, 81, 1, {{12, 2}})});
    EXPECT_EQ(s.client.mobHealth(9), 255);
    EXPECT_EQ(s.client.mobHealth(12), 2);
}

TEST(ClientReception, ReliableEventsAreDeliveredOnceInOrder)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    auto envelope = [](uint32_t seq) {
        ByteWriter w = ScriptedHost::packet(packet::ReliableEnvelope);
        w.u32(seq);
        w.u8(kGamePacketMarker);
        w.u8(packet::Loot);
        // Eight zero bytes are the full body of a loot grant: two 16-bit fields and one 32-bit
        // field, as written out for sequence 5 below.
        w.data.resize(w.data.size() + 8, 0);
        return w.data;
    };
    // Reads the sequence from the newest ack, which is 6 bytes: a two-byte header and a 32-bit
    // number. A missing or misshapen ack gives 0xFFFFFFFF, which matches no expected step.
    auto lastAck = [&] {
        const std::vector<uint8_t>* a = s.host.last(packet::ReliableAck);
        if (a == nullptr || a->size() != 6)
            return 0xFFFFFFFFu;
        ByteReader r(a->data() + 2, 4);
        return r.u32();
    };
    const struct {
        uint32_t seq;
        uint32_t ack;
    } steps[] = {{1, 1}, {3, 1}, {2, 3}, {2, 3}, {12, 3}, {11, 3}, {4, 4}};
    for (const auto& step : steps) {
        s.deliver({envelope(step.seq)});
        EXPECT_EQ(lastAck(), step.ack) << "after " << step.seq;
    }
    EXPECT_EQ(s.client.reliableSequence(), 4u);

    // Loot the host granted just before it moved the player to another world
    // is still the player's once it stands there.
    s.client.drainLoot();
    // Sequence 5 is the next one due after 4, so it is delivered on arrival. The queue was drained
    // just before, which leaves this grant as the only one to find.
    ByteWriter loot = ScriptedHost::packet(packet::ReliableEnvelope);
    loot.u32(5);
    loot.u8(kGamePacketMarker);
    loot.u8(packet::Loot);
    loot.u16(17);
    loot.u16(3);
    loot.i32(0);
    // Changed before the delivery so that the move and the loot reach the client in the same
    // exchange. The loot itself carries no epoch or dimension.
    s.host.epoch = 2;
    s.host.dimension = 1;
    s.deliver({loot.data});
    // Confirms that the client really changed worlds; without that, the kept loot would prove
    // nothing about travel.
    EXPECT_EQ(s.client.worldEpoch(), 2u);
    const std::vector<LootGrant> kept = s.client.drainLoot();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].item, 17);
    EXPECT_EQ(kept[0].count, 3);
}

TEST(ClientReception, WelcomeSpawnOutsideTheWorldBecomesTheDefault)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.deliver({receptionWelcome({0.0f, 5000.0f, 0.0f}, 4)});
    EXPECT_EQ(s.client.spawn(), glm::vec3(0.0f, 80.0f, 0.0f));
    // A second welcome updates the id without a new session.
    EXPECT_EQ(s.client.myId(), 4);
    EXPECT_EQ(s.client.worldEpoch(), s.host.epoch);
}

} // namespace tevak2::net

namespace tevak2::net {

TEST(ClientReception, PlayerPagesClampBodiesAndSkipTheClientItself)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    auto page = [&](uint32_t tick, uint16_t index, uint16_t count, const std::vector<PlayerState>& states) {
        ByteWriter w = ScriptedHost::packet(packet::PlayerPage);
        w.u32(tick);
        w.u16(index);
        w.u16(count);
        w.u16(static_cast<uint16_t>(states.size()));
        for (const PlayerState& p : states)
            writePlayerState(w, p);
        return w.data;
    };
    PlayerState other;
    other.id = 7;
    other.gameMode = 12;
    // One bad value of each kind: 0 is raised to 1/64, NaN becomes 1 and 100 is lowered to 64. The
    // game mode of 12 likewise comes out as 9.
    other.bodyShape = {0.0f, kReceptionNaN, 100.0f};
    other.jorvPortal.state = 2;
    other.jorvPortal.position = {4.0f, 70.0f, 4.0f};
    other.jorvPortal.normal = {1.0f, 0.0f, 0.0f};
    PlayerState self;
    // Carries the id the host gave this client, so it must not appear among the other players.
    self.id = s.host.playerId;
    PlayerState broken;
    broken.id = 9;
    // This value makes the record invalid. Reading of its page ends there, so the valid player 10
    // behind it is not published either, yet the page still completes the set and player 7 from
    // the first page appears.
    broken.rideJump = 2;
    PlayerState late;
    late.id = 10;
    // Two pages: nothing is published until both are in.
    s.deliver({page(40, 0, 2, {other, self})});
    EXPECT_TRUE(s.client.players().empty());
    s.deliver({page(40, 1, 2, {broken, late})});
    ASSERT_EQ(s.client.players().size(), 1u);
    const PlayerState& got = s.client.players()[0];
    EXPECT_EQ(got.id, 7);
    EXPECT_EQ(got.gameMode, 9);
    EXPECT_EQ(got.bodyShape, glm::vec3(0.015625f, 1.0f, 64.0f));
    ASSERT_EQ(s.client.remotePlayers.size(), 1u);
    EXPECT_EQ(s.client.remotePlayers[0].jorvPortal, 2);
    EXPECT_EQ(s.client.remotePlayers[0].jorvPortalCenter, glm::vec3(4.0f, 70.0f, 4.0f));
    EXPECT_EQ(s.client.remotePlayers[0].jorvPortalNormal, glm::vec3(1.0f, 0.0f, 0.0f));
    // An older page set is refused.
    s.deliver({page(39, 0, 1, {late})});
    // The refused set was complete in itself, page 0 of 1, so its tick of 39 against 40 is what
    // kept player 10 out.
    EXPECT_EQ(s.client.players()[0].id, 7);
}


// The two bytes after the page count are the host's session info, not a
// player count; an older roster set leaves them as they were.
TEST(ClientReception, RosterPagesCarryTheSessionInfo)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    // Until a roster arrives the biome reads 255, which shows that the 2 checked later came from
    // the packet.
    EXPECT_EQ(s.client.sessionInfo().spawnBiome, 255);
    auto roster = [](uint32_t tick, uint8_t biome, uint8_t mode, const std::string& name) {
        ByteWriter w = ScriptedHost::packet(packet::RosterPage);
        w.u32(tick);
        // Page 0 of 1, so one packet is a whole roster and takes effect at once.
        w.u16(0);
        w.u16(1);
        w.u8(biome);
        w.u8(mode);
        w.u16(1);
        w.u8(0);
        w.str(name);
        w.str("");
        w.str("");
        return w.data;
    };
    s.deliver({roster(40, 2, 8, "hosty")});
    ASSERT_EQ(s.client.roster().size(), 1u);
    EXPECT_EQ(s.client.roster()[0].name, "hosty");
    EXPECT_EQ(s.client.sessionInfo().spawnBiome, 2);
    EXPECT_EQ(s.client.sessionInfo().defaultGameMode, 8);
    // Differs from the first roster in name, biome and mode, so a partial update from the older
    // tick would show in one of the three checks.
    s.deliver({roster(39, 5, 1, "older")});
    EXPECT_EQ(s.client.roster()[0].name, "hosty");
    EXPECT_EQ(s.client.sessionInfo().spawnBiome, 2);
    EXPECT_EQ(s.client.sessionInfo().defaultGameMode, 8);
}

} // namespace tevak2::net
