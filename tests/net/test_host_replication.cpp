// The host's replication over sealed loopback sessions: roster pages, the
// state block and edit requests of the input, player-state pages, the edit log
// and its snapshot pages.

#include "net/Host.h"
#include "HostLoopback.h"
#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

namespace {

struct ReplSnapshotPage {
    uint32_t requestAck = 0, cursor = 0, after = 0;
    std::vector<uint32_t> seqs;
    std::vector<glm::ivec3> cells;
    std::vector<uint16_t> blocks;
};

std::vector<ReplSnapshotPage> replSnapshots(const ReplGuest& g)
{
    std::vector<ReplSnapshotPage> out;
    for (const auto& p : g.latestTick(packet::Snapshot)) {
        ByteReader r(p.data() + 2, p.size() - 2);
        r.u32();
        r.u32();
        r.u8();
        ReplSnapshotPage s;
        s.requestAck = r.u32();
        s.cursor = r.u32();
        s.after = r.u32();
        const uint16_t n = r.u16();
        for (uint16_t i = 0; i < n; ++i) {
            s.seqs.push_back(r.u32());
            const int32_t x = r.i32(), y = r.i32(), z = r.i32();
            s.cells.push_back({x, y, z});
            s.blocks.push_back(r.u16());
            r.u8();
        }
        EXPECT_EQ(r.remaining(), kTornadoBytes);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

TEST(HostReplication, ProfilesAreCleanedAndTheRosterIsPaged)
{
    ReplBench b;
    EXPECT_EQ(sanitizeProfileText("a\r\nb", 8), "ab");
    EXPECT_EQ(sanitizeProfileText(std::string(100, 'z'), 16).size(), 16u);
    EXPECT_EQ(sanitizeProfileText("x\x7fy\xc3\xa9", 8), "xy\xc3\xa9");

    b.host.setLocalProfile("Host\n", std::string(40, 'p'), "mid");
    ReplGuest& g = b.join("guest");
    b.step(2);
    const std::vector<PlayerProfile> all = b.host.profiles();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "Host");
    EXPECT_EQ(all[0].pronouns.size(), 16u);
    EXPECT_EQ(all[1].id, 1);
    EXPECT_EQ(all[1].name, "guest");

    // One page of two entries, decoded as the clients read it.
    const auto pages = g.latestTick(packet::RosterPage);
    ASSERT_EQ(pages.size(), 1u);
    ByteReader r(pages[0].data() + 2, pages[0].size() - 2);
    r.u32();
    EXPECT_EQ(r.u16(), 0);
    EXPECT_EQ(r.u16(), 1);
    r.u8();
    r.u8();
    ASSERT_EQ(r.u16(), 2);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.str(), "Host");

    // An unchanged profile sends no roster before the periodic refresh.
    const size_t before = g.ofType(packet::RosterPage).size();
    b.host.setLocalProfile("Host", std::string(16, 'p'), "mid");
    b.step(3);
    EXPECT_EQ(g.ofType(packet::RosterPage).size(), before);
    b.host.setLocalProfile("Renamed", "", "");
    b.step(1);
    EXPECT_GT(g.ofType(packet::RosterPage).size(), before);
}

TEST(HostReplication, TheStateBlockIsCheckedClampedAndRelayed)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    ReplGuest& other = b.join("b");
    uint32_t seq = 0;

    PlayerState s = replState({5.0f, 70.0f, 0.0f});
    s.gameMode = 12;
    s.health = 250.0f;
    s.maxHealth = 0.0f;
    s.bodyShape = {0.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()};
    b.input(g, replInput(++seq, s, 0));
    std::vector<PlayerState> states = b.host.clientStates();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, 1);
    EXPECT_EQ(states[0].pos, glm::vec3(5.0f, 70.0f, 0.0f));
    EXPECT_EQ(states[0].gameMode, 0) << "the mode the host gave, not the guest's 12";
    EXPECT_EQ(states[0].health, 100.0f);
    EXPECT_EQ(states[0].maxHealth, 1.0f);
    EXPECT_EQ(states[0].bodyShape, glm::vec3(1.0f / 64.0f, 64.0f, 1.0f));

    struct BadState {
        const char* why;
        PlayerState state;
    };
    std::vector<BadState> bad;
    bad.push_back({"ride jump 2", replState({6.0f, 70.0f, 0.0f})});
    bad.back().state.rideJump = 2;
    bad.push_back({"ride move too long", replState({6.0f, 70.0f, 0.0f})});
    bad.back().state.rideMove = {60.0f, 60.0f};
    bad.push_back({"not finite", replState({6.0f, std::numeric_limits<float>::infinity(), 0.0f})});
    bad.push_back({"far from the spawn", replState({4.0f + 100001.0f, 70.0f, -2.0f})});
    bad.push_back({"a moving step too long", replState({5.0f + 40.0f, 70.0f, 0.0f})});
    for (const BadState& c : bad) {
        b.input(g, replInput(++seq, c.state, 0));
        EXPECT_EQ(b.host.clientStates()[0].pos, glm::vec3(5.0f, 70.0f, 0.0f)) << c.why;
    }

    // The other guest's pages list the host first, then the walker, each with its dimension.
    b.step(2);
    const auto pages = other.latestTick(packet::PlayerPage);
    ASSERT_EQ(pages.size(), 1u);
    ByteReader r(pages[0].data() + 2, pages[0].size() - 2);
    r.u32();
    r.u16();
    EXPECT_EQ(r.u16(), 1);
    ASSERT_EQ(r.u16(), 2);
    EXPECT_EQ(r.u8(), 0);
    r.u8();
    EXPECT_EQ(readVec3(r), b.local.pos);
    r.pos += kPlayerStateBytes - 14;
    EXPECT_EQ(r.u8(), 1);
    r.u8();
    EXPECT_EQ(readVec3(r), glm::vec3(5.0f, 70.0f, 0.0f));
    ASSERT_EQ(b.host.remotePlayers.size(), 2u);
}

TEST(HostReplication, PlayerPagesSplitAtEightAndHideOtherInstances)
{
    ReplBench b;
    std::vector<ReplGuest*> gs;
    for (int i = 0; i < 9; ++i)
        gs.push_back(&b.join("p" + std::to_string(i)));
    b.step(2);
    // Nine others (the host included): pages of 8 and 1.
    const auto pages = gs[0]->latestTick(packet::PlayerPage);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<uint16_t> counts;
    for (const auto& p : pages) {
        ByteReader r(p.data() + 2, p.size() - 2);
        r.u32();
        r.u16();
        EXPECT_EQ(r.u16(), 2);
        counts.push_back(r.u16());
    }
    EXPECT_EQ(counts, (std::vector<uint16_t>{8, 1}));

    EXPECT_TRUE(b.host.sameClientWorld(1, 2));
    EXPECT_TRUE(b.host.sameClientWorld(0, 1));
    EXPECT_FALSE(b.host.sameClientWorld(1, 30));
}

TEST(HostReplication, TheEditLogKeepsSequencesAndTrimsInSteps)
{
    Host h;
    h.recordEditForDungeonGroup(0, 1, 2, 3, 4, 0, 10);
    EXPECT_EQ(h.lastEditSeq(), 0u);
    for (size_t i = 0; i < Host::kEditLogLimit; ++i)
        h.recordEdit(0, static_cast<int32_t>(i), 64, 0, 1, 0);
    EXPECT_EQ(h.editLog().size(), Host::kEditLogLimit);
    h.recordEdit(0, -1, 64, 0, 1, 0);
    ASSERT_EQ(h.editLog().size(), 24577u);
    EXPECT_EQ(h.editLog().front().id, 8193u);
    h.recordEditForClient(3, 10, 0, 64, 0, 2, 0);
    EXPECT_EQ(h.editLog().back().id, 32770u);
    EXPECT_EQ(h.editLog().back().targetClient, 3);
}

TEST(HostReplication, SnapshotsPageTheEditsUntilAcknowledged)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    ReplGuest& other = b.join("b");
    b.step(1);
    // Nothing pending: one empty page still goes out.
    std::vector<ReplSnapshotPage> snap = replSnapshots(g);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_TRUE(snap[0].seqs.empty());

    for (int i = 0; i < 100; ++i)
        b.host.recordEdit(0, i, 64, 0, 1, 0);
    b.host.recordEdit(0, 0, 64, 0, 2, 0); // the newer edit of an already edited cell
    b.host.recordEditForClient(2, 0, 500, 64, 0, 3, 0);
    b.host.recordEdit(1, 600, 64, 0, 3, 0); // another dimension
    b.step(1);
    snap = replSnapshots(g);
    ASSERT_EQ(snap.size(), 3u);
    EXPECT_EQ(snap[0].seqs.size(), 48u);
    EXPECT_EQ(snap[1].seqs.size(), 48u);
    EXPECT_EQ(snap[2].seqs.size(), 4u);
    EXPECT_EQ(snap[0].after, 0u);
    EXPECT_EQ(snap[1].after, snap[0].seqs.back());
    EXPECT_EQ(snap[2].after, snap[1].seqs.back());
    EXPECT_EQ(snap[0].cells[0], glm::ivec3(1, 64, 0));
    EXPECT_EQ(snap[2].seqs.back(), 101u);
    EXPECT_EQ(snap[2].blocks.back(), 2);
    // The edit for player 2 reaches player 2 only.
    const std::vector<ReplSnapshotPage> theirs = replSnapshots(other);
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_EQ(theirs[2].cells.back(), glm::ivec3(500, 64, 0));

    // An acknowledgement moves the cursor; later pages start after it.
    b.input(g, replInput(1, replState(b.local.pos), 101));
    b.step(1);
    snap = replSnapshots(g);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0].cursor, 101u);
    EXPECT_TRUE(snap[0].seqs.empty());

    for (int i = 0; i < 500; ++i)
        b.host.recordEdit(0, i, 65, 0, 1, 0);
    b.step(1);
    snap = replSnapshots(g);
    ASSERT_EQ(snap.size(), 8u);
    EXPECT_EQ(snap.back().seqs.size(), 48u);
    EXPECT_EQ(snap.back().seqs.back(), 104u + 383u);
}

TEST(HostReplication, EditRequestsAreBoundedRateLimitedAndAcknowledged)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    const PlayerState s = replState(b.local.pos);
    std::vector<ReplEditRequest> reqs = {
        {1, 0, 256, 0, 1}, {2, 0, -1, 0, 1}, {3, 0, 64, 0, 448}, {4, 30000000, 64, 0, 1}, {5, 0, 64, -30000000, 1},
        {6, 3, 64, 4, 447},
    };
    testing::internal::CaptureStderr();
    b.input(g, replInput(1, s, 0, reqs));
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* line : {"net: client 1's edit refused: at a cell outside the world",
                             "net: client 1's edit refused: of a block the game does not have"})
        EXPECT_NE(log.find(line), std::string::npos) << line << ": " << log;
    std::vector<ClientEdit> got = b.host.drainClientEdits();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].seq, 6u);
    EXPECT_EQ(got[0].x, 3);
    EXPECT_EQ(got[0].clientId, 1);
    EXPECT_EQ(got[0].heldItem, 7);
    EXPECT_EQ(got[0].gameMode, 0) << "stamped with the host's record, not the guest's creative byte";

    // A repeat is skipped; the 31st in one window is neither taken nor acknowledged.
    reqs.clear();
    for (uint32_t i = 0; i < 31; ++i)
        reqs.push_back({7 + i, static_cast<int32_t>(i), 64, 0, 1});
    reqs.insert(reqs.begin(), {6, 3, 64, 4, 447});
    b.input(g, replInput(2, s, 0, reqs));
    got = b.host.drainClientEdits();
    EXPECT_EQ(got.size(), 29u); // 30 in the window, one taken above
    b.step(1);
    EXPECT_EQ(replSnapshots(g).back().requestAck, 35u);

    b.step(1, 1.1);
    b.input(g, replInput(3, s, 0, {{36, 9, 64, 9, 1}, {37, 9, 65, 9, 1}}));
    got = b.host.drainClientEdits();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].seq, 36u);

    // A cut-off request list leaves the rest unread.
    std::vector<uint8_t> cut = replInput(4, s, 0, {{40, 1, 64, 1, 1}});
    cut.resize(cut.size() - 20);
    b.input(g, cut);
    EXPECT_TRUE(b.host.drainClientEdits().empty());
}


namespace {

std::vector<uint8_t> replChunkAsk(const std::vector<ChunkPos>& cps)
{
    ByteWriter w;
    w.u8(kGamePacketMarker);
    w.u8(packet::ChunkRequest);
    w.u32(1);
    w.u8(0);
    w.u16(static_cast<uint16_t>(cps.size()));
    for (const ChunkPos& p : cps) {
        w.i32(p.x);
        w.i32(p.z);
    }
    return w.data;
}

std::vector<uint8_t> replChunkAck(ChunkPos p, uint32_t received, uint32_t base)
{
    ByteWriter w;
    w.u8(kGamePacketMarker);
    w.u8(packet::ChunkAck);
    w.u32(1);
    w.u8(0);
    w.i32(p.x);
    w.i32(p.z);
    w.u32(received);
    w.u32(base);
    return w.data;
}

// The frame indices of the chunk frames that arrived since the mark.
std::vector<uint32_t> replFramesSince(const ReplGuest& g, size_t mark, uint8_t type, size_t indexAt)
{
    std::vector<uint32_t> out;
    for (size_t i = mark; i < g.packets.size(); ++i) {
        const std::vector<uint8_t>& p = g.packets[i];
        if (p.size() > indexAt + 4 && p[1] == type) {
            ByteReader r(p.data() + indexAt, 4);
            out.push_back(r.u32());
        }
    }
    return out;
}

} // namespace

TEST(HostReplication, ChunkRequestsAreBoundedAndQueuedOnce)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    std::vector<ChunkPos> ask;
    for (int i = 0; i < 100; ++i)
        ask.push_back({i - 50, 3});
    b.input(g, replChunkAsk(ask));
    EXPECT_EQ(b.host.drainChunkRequests().size(), 64u);

    Host::Conn near;
    struct AskCase {
        ChunkPos pos;
        glm::vec3 player;
        bool allowed;
    };
    const AskCase cases[] = {
        {{1875000, 0}, {1875000.0f * 16.0f, 64.0f, 0.0f}, true},
        {{1875001, 0}, {1875000.0f * 16.0f, 64.0f, 0.0f}, false},
        {{0, -1875001}, {0.0f, 64.0f, -1875000.0f * 16.0f}, false},
        {{128, 0}, {0.0f, 64.0f, 0.0f}, true},
        {{0, -129}, {0.0f, 64.0f, 0.0f}, false},
        {{-129, 0}, {-1.0f, 64.0f, 0.0f}, true}, // the player's column is -1
    };
    for (const AskCase& c : cases) {
        near.state.pos = c.player;
        EXPECT_EQ(Host::chunkRequestAllowed(near, c.pos), c.allowed) << c.pos.x << "," << c.pos.z;
    }

    // A repeat before the drain, and a position already in flight, are not queued again.
    b.input(g, replChunkAsk({{1, 1}, {1, 1}, {2, 2}}));
    b.input(g, replChunkAsk({{1, 1}}));
    EXPECT_EQ(b.host.drainChunkRequests().size(), 2u);
    b.host.sendChunk(1, {1, 1}, std::vector<uint8_t>(10, 7));
    b.input(g, replChunkAsk({{1, 1}}));
    EXPECT_TRUE(b.host.drainChunkRequests().empty());
}

// A guest's first requests, which may come before its first input, are judged
// from the spawn it was sent to, far from the origin as it may be.
TEST(HostReplication, FirstChunkRequestsAreJudgedFromTheSpawn)
{
    ReplBench b;
    b.local.pos = {40000.5f, 70.0f, -24000.5f};
    ReplGuest& g = b.join("a");
    b.input(g, replChunkAsk({{2500, -1501}, {2501, -1500}, {0, 0}}));
    const std::vector<InChunkRequest> queued = b.host.drainChunkRequests();
    ASSERT_EQ(queued.size(), 2u) << "the spawn's chunks, not the origin's";
    EXPECT_EQ(queued[0].cp, (ChunkPos{2500, -1501}));
    EXPECT_EQ(queued[1].cp, (ChunkPos{2501, -1500}));
}

TEST(HostReplication, ChunkTransfersKeepAWindowOfFourAndResend)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    b.host.recordEdit(0, 1, 64, 1, 1, 0);
    b.host.sendChunk(1, {5, 5}, std::vector<uint8_t>(1171 * 9 + 1, 3)); // 10 frames
    b.host.sendChunk(1, {6, 6}, {});                                    // one empty frame
    b.host.sendChunk(1, {5, 5}, std::vector<uint8_t>(5, 1));            // already in flight: ignored
    ASSERT_EQ(b.host.pendingChunkTransfers(1), 2u);

    size_t mark = g.packets.size();
    b.step(1);
    std::vector<uint32_t> sent = replFramesSince(g, mark, packet::ChunkFrame, 15);
    EXPECT_EQ(sent.size(), 5u); // 0-3 of the long one, 0 of the empty one
    for (size_t i = mark; i < g.packets.size(); ++i) {
        const std::vector<uint8_t>& p = g.packets[i];
        if (p[1] != packet::ChunkFrame)
            continue;
        EXPECT_LE(p.size(), kSafePayload);
        ByteReader r(p.data() + 19, p.size() - 19);
        r.u32();
        EXPECT_EQ(r.u32(), 1u); // the base edit
    }
    b.input(g, replChunkAck({6, 6}, 1, 1));
    EXPECT_EQ(b.host.pendingChunkTransfers(1), 1u);

    // Nothing more until 0.25 s have passed; then the window goes out again.
    mark = g.packets.size();
    b.step(2, 0.06);
    EXPECT_TRUE(replFramesSince(g, mark, packet::ChunkFrame, 15).empty());
    b.step(3, 0.06);
    EXPECT_EQ(replFramesSince(g, mark, packet::ChunkFrame, 15), (std::vector<uint32_t>{0, 1, 2, 3}));

    // Another base edit is ignored; an acknowledgement of 2 opens frames 4 and 5.
    mark = g.packets.size();
    b.input(g, replChunkAck({5, 5}, 2, 9));
    EXPECT_TRUE(replFramesSince(g, mark, packet::ChunkFrame, 15).empty());
    mark = g.packets.size();
    b.input(g, replChunkAck({5, 5}, 2, 1));
    EXPECT_EQ(replFramesSince(g, mark, packet::ChunkFrame, 15), (std::vector<uint32_t>{4, 5}));
    b.input(g, replChunkAck({5, 5}, 50, 1));
    EXPECT_EQ(b.host.pendingChunkTransfers(1), 0u);

    // A transfer that makes no progress for 8 s is dropped.
    b.host.sendChunk(1, {7, 7}, std::vector<uint8_t>(3000, 1));
    for (int i = 0; i < 20; ++i) {
        g.sendGame({kGamePacketMarker, packet::KeepAlive});
        b.step(1, 0.5);
    }
    EXPECT_EQ(b.host.pendingChunkTransfers(1), 0u);
}

TEST(HostReplication, TheWorldSyncIsFramedAcknowledgedAndShared)
{
    ReplBench b;
    ReplGuest& g = b.join("a");
    b.join("b");
    EXPECT_EQ(b.host.takeClientsAwaitingSync(), (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(b.host.takeClientsAwaitingSync().empty());
    const std::vector<uint8_t> blob(1180, 9); // two frames
    b.host.beginWorldSync(1, blob, 0.5f, 0.25f);
    b.host.beginWorldSync(2, blob, 0.5f, 0.25f);
    EXPECT_TRUE(b.host.clientSyncing(1));
    size_t mark = g.packets.size();
    b.step(1);
    EXPECT_EQ(replFramesSince(g, mark, packet::WorldSyncFrame, 7), (std::vector<uint32_t>{0, 1}));
    std::vector<std::vector<uint8_t>> heads = g.ofType(packet::WorldSyncBegin);
    ASSERT_FALSE(heads.empty());
    ASSERT_EQ(heads.back().size(), 39u);
    ByteReader h(heads.back().data() + 2, 37);
    EXPECT_EQ(h.u32(), 1u);
    EXPECT_EQ(h.u8(), 0);
    EXPECT_EQ(h.u32(), 2u);
    EXPECT_EQ(h.u32(), 1180u);
    EXPECT_EQ(h.f32(), 0.5f);

    auto status = [&](uint32_t received) {
        ByteWriter w;
        w.u8(kGamePacketMarker);
        w.u8(packet::WorldSyncStatus);
        w.u32(1);
        w.u8(0);
        w.u32(received);
        b.input(g, w.data);
    };
    status(3); // more than the frames: ignored
    EXPECT_TRUE(g.ofType(packet::WorldSyncEnd).empty());
    status(2);
    b.step(1);
    EXPECT_EQ(g.ofType(packet::WorldSyncEnd).size(), 1u);
    EXPECT_FALSE(b.host.clientSyncing(1));
    EXPECT_TRUE(b.host.clientSyncing(2));
    status(2); // a lost completion is sent again
    EXPECT_EQ(g.ofType(packet::WorldSyncEnd).size(), 2u);
}

} // namespace tevak2::net

namespace tevak2::net {

// A stated position is taken only as a move the guest could have made since the
// last one the host took, or since the host placed it: no first jump after a
// join or a transition, and no distance banked by a silence or refused moves.
TEST(HostReplication, StatedMovesAreTakenOnlyWhereTheGuestCouldHaveGone)
{
    ReplBench b;
    ReplGuest& g = b.join("mover");
    uint32_t seq = 0;
    const auto seen = [&] {
        const std::vector<PlayerState> states = b.host.clientStates();
        return states.empty() ? glm::vec3(-1.0f) : states[0].pos;
    };
    const glm::vec3 spawn = b.local.pos;
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    struct Step {
        const char* what;
        glm::vec3 stated;
        double silence; // host seconds before the input
        glm::vec3 taken;
    };
    const Step steps[] = {
        {"a first input 7,000 blocks from where the host placed it", spawn + 7000.0f * east, 0.0, spawn},
        {"a first input 10 blocks from there", spawn + 10.0f * east, 0.0, spawn + 10.0f * east},
        {"600 blocks after refused moves and 12 s of silence", spawn + 610.0f * east, 12.0, spawn + 10.0f * east},
        {"600 blocks once more", spawn + 610.0f * east, 0.0, spawn + 10.0f * east},
        {"a step of two blocks", spawn + 12.0f * east, 0.0, spawn + 12.0f * east},
        {"50 blocks after a second", spawn + 62.0f * east, 1.0, spawn + 62.0f * east},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.silence > 0.0)
            b.step(static_cast<int>(s.silence / 0.06), 0.06);
        b.input(g, replInput(++seq, replState(s.stated), 0));
        EXPECT_LT(glm::distance(seen(), s.taken), 0.01f);
    }

    // The host's own move: the first input after it starts where it put the guest.
    const glm::vec3 moved = spawn + glm::vec3(500.0f, 0.0f, 500.0f);
    ASSERT_TRUE(b.host.transitionClient(1, 0, moved));
    const auto inNewWorld = [&](const glm::vec3& at) {
        std::vector<uint8_t> bytes = replInput(++seq, replState(at), 0);
        ByteWriter epoch;
        epoch.u32(b.host.clientWorldEpoch(1));
        std::copy(epoch.data.begin(), epoch.data.end(), bytes.begin() + 2);
        return bytes;
    };
    for (int i = 0; i < 20; ++i)
        b.input(g, inNewWorld(spawn + 62.0f * east));
    EXPECT_LT(glm::distance(seen(), moved), 0.01f) << "the old place is not taken back";
    b.input(g, inNewWorld(moved + east));
    EXPECT_LT(glm::distance(seen(), moved + east), 0.01f);
}

} // namespace tevak2::net

namespace tevak2::net {

// Edits on both sides of a move between worlds each land in the world they
// were made in: one the guest made before it heard of the move, for a few
// seconds after it; one made on arrival, once the host has taken the guest's
// state there. Nothing from the world left is taken once that time is over.
TEST(HostReplication, EditsOnBothSidesOfAMoveLandInTheirOwnWorlds)
{
    ReplBench b;
    ReplGuest& g = b.join("mover");
    const glm::vec3 spawn = b.local.pos;
    uint32_t seq = 0;
    b.input(g, replInput(++seq, replState(spawn), 0));
    const auto stamped = [&](uint32_t epoch, uint8_t dim, const glm::vec3& at, const ReplEditRequest& e) {
        std::vector<uint8_t> bytes = replInput(++seq, replState(at), 0, {e});
        ByteWriter w;
        w.u32(epoch);
        w.u8(dim);
        std::copy(w.data.begin(), w.data.end(), bytes.begin() + 2);
        return bytes;
    };
    const auto taken = [&](uint32_t id) -> std::optional<ClientEdit> {
        for (const ClientEdit& e : b.host.drainClientEdits())
            if (e.seq == id)
                return e;
        return std::nullopt;
    };
    const glm::vec3 arrival(8.5f, 70.0f, 8.5f);
    ASSERT_TRUE(b.host.transitionClient(1, 1, arrival));
    const uint32_t arrived = b.host.clientWorldEpoch(1);

    b.input(g, stamped(1, 0, spawn, {1, 1, 64, 1, 1}));
    const std::optional<ClientEdit> before = taken(1);
    ASSERT_TRUE(before.has_value()) << "the edit made before the move never reached the host";
    EXPECT_EQ(before->dimension, 0);

    b.input(g, stamped(arrived, 1, arrival, {2, 9, 70, 9, 1}));
    EXPECT_FALSE(taken(2).has_value()) << "taken before the host had the guest's state there";
    b.step(14);
    b.input(g, stamped(arrived, 1, arrival, {2, 9, 70, 9, 1}));
    const std::optional<ClientEdit> after = taken(2);
    ASSERT_TRUE(after.has_value()) << "the edit made on arrival was lost";
    EXPECT_EQ(after->dimension, 1);

    b.step(70); // past the time the world left is still heard for
    b.input(g, stamped(1, 0, spawn, {3, 2, 64, 2, 1}));
    EXPECT_FALSE(taken(3).has_value());
}

} // namespace tevak2::net
