// The host's bulk transfers over sealed loopback sessions: a tick's frames
// dealt out fairly among many whole-world syncs, and a client's chunks sent
// nearest its player first.

#include "net/Host.h"
#include "net/TransferShares.h"
#include "HostLoopback.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tevak2::net {

namespace {

// What each taker sends when it is granted frames in pass order and needs at
// most needs[i] of them.
std::vector<uint32_t> dealt(TransferShares shares, const std::vector<uint32_t>& needs)
{
    std::vector<uint32_t> out;
    for (uint32_t need : needs) {
        const uint32_t used = std::min(need, shares.grant());
        shares.spend(used);
        out.push_back(used);
    }
    return out;
}

// A world blob is handed over, not copied: the caller's temporary moves into the cache.
static_assert(std::is_same_v<decltype(&Host::beginWorldSync),
                             void (Host::*)(uint8_t, std::vector<uint8_t>, float, float)>);

// The queued requests and commands are the host's own records.
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainChunkRequests()), std::vector<Host::InChunkRequest>>);
static_assert(std::is_same_v<decltype(std::declval<Host&>().drainCommands()), std::vector<Host::InCommand>>);

uint32_t frameIndex(const std::vector<uint8_t>& p, size_t at)
{
    ByteReader r(p.data() + at, 4);
    return r.u32();
}

} // namespace

TEST(HostTransfer, ATicksFramesAreSharedByEveryTaker)
{
    struct Case {
        uint32_t takers, total;
        std::vector<uint32_t> needs;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        // The one that needs less leaves its part to the next.
        {2, 64, {10, 100}, {10, 54}},
        // Many: each gets an equal part of what is left, the remainder to the last.
        {12, 64, std::vector<uint32_t>(12, 32), {5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6}},
        {31, 64, std::vector<uint32_t>(31, 32), [] {
             std::vector<uint32_t> v(31, 2);
             v[29] = v[30] = 3;
             return v;
         }()},
        // More takers than frames: one frame each while frames are left.
        {5, 3, {4, 4, 4, 4, 4}, {1, 1, 1, 0, 0}},
        {0, 64, {}, {}},
    };
    for (const Case& c : cases) {
        const TransferShares shares = TransferShares::forTick(c.takers, c.total);
        EXPECT_EQ(shares.left, c.total) << c.takers << ": the total does not grow with the takers";
        const std::vector<uint32_t> sent = dealt(shares, c.needs);
        EXPECT_EQ(sent, c.sent) << c.takers << " takers";
    }
}

TEST(HostTransfer, ManyWorldSyncsAllMoveInTheirFirstTick)
{
    constexpr int kGuests = 12;
    ReplBench b;
    for (int i = 0; i < kGuests; ++i)
        b.join("g" + std::to_string(i));
    const std::vector<uint8_t> awaiting = b.host.takeClientsAwaitingSync();
    ASSERT_EQ(awaiting.size(), static_cast<size_t>(kGuests));
    const std::vector<uint8_t> blob(1179 * 200, 5);
    for (uint8_t id : awaiting)
        b.host.beginWorldSync(id, blob, 0.5f, 0.0f);
    std::vector<size_t> marks;
    for (const auto& g : b.guests)
        marks.push_back(g->packets.size());
    b.step(1);
    // Every guest gets its part of the tick, from frame 0 in order; together
    // no more than the tick's 64.
    size_t total = 0;
    for (size_t k = 0; k < b.guests.size(); ++k) {
        std::vector<uint32_t> frames;
        for (size_t i = marks[k]; i < b.guests[k]->packets.size(); ++i) {
            const std::vector<uint8_t>& p = b.guests[k]->packets[i];
            if (p.size() > 11 && p[1] == packet::WorldSyncFrame)
                frames.push_back(frameIndex(p, 7));
        }
        ASSERT_GE(frames.size(), 5u) << "guest " << k;
        ASSERT_LE(frames.size(), 6u) << "guest " << k;
        for (uint32_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(frames[f], f);
        total += frames.size();
    }
    EXPECT_EQ(total, 64u);
    EXPECT_LE(b.host.maxPacketSent(), kMaxPacket);
}

namespace {

struct TickLoad {
    size_t syncFrames = 0, chunkFrames = 0, bytes = 0;
};

// What the guests got since their marks, and the marks moved past it.
TickLoad tickLoad(ReplBench& b, std::vector<size_t>& marks)
{
    TickLoad t;
    for (size_t k = 0; k < b.guests.size(); ++k) {
        const auto& packets = b.guests[k]->packets;
        for (size_t i = marks[k]; i < packets.size(); ++i) {
            const bool sync = packets[i][1] == packet::WorldSyncFrame;
            const bool chunk = packets[i][1] == packet::ChunkFrame;
            t.syncFrames += sync ? 1 : 0;
            t.chunkFrames += chunk ? 1 : 0;
            t.bytes += sync || chunk ? packets[i].size() : 0;
        }
        marks[k] = packets.size();
    }
    return t;
}

// The guest's in-order progress of its world sync and of every chunk, as its
// acknowledgements say it.
// Only what moved is acknowledged again, as a client does.
struct Acked {
    uint32_t sync = 0;
    std::map<std::pair<int32_t, int32_t>, uint32_t> chunks;
};

void acknowledge(ReplGuest& g, Acked& acked)
{
    uint32_t syncInOrder = 0;
    std::set<uint32_t> syncFrames;
    std::map<std::pair<int32_t, int32_t>, std::set<uint32_t>> chunkFrames;
    for (const auto& p : g.packets) {
        if (p[1] == packet::WorldSyncFrame) {
            syncFrames.insert(frameIndex(p, 7));
        } else if (p[1] == packet::ChunkFrame) {
            ByteReader r(p.data() + 7, 12);
            const int32_t x = r.i32(), z = r.i32();
            chunkFrames[{x, z}].insert(r.u32());
        }
    }
    while (syncFrames.count(syncInOrder) != 0)
        ++syncInOrder;
    if (syncInOrder > acked.sync) {
        acked.sync = syncInOrder;
        ByteWriter w = gamePacket(packet::WorldSyncStatus);
        w.u32(1);
        w.u8(0);
        w.u32(syncInOrder);
        g.sendGame(w.data);
    }
    for (const auto& [pos, frames] : chunkFrames) {
        uint32_t n = 0;
        while (frames.count(n) != 0)
            ++n;
        if (n <= acked.chunks[pos])
            continue;
        acked.chunks[pos] = n;
        ByteWriter a = gamePacket(packet::ChunkAck);
        a.u32(1);
        a.u8(0);
        a.i32(pos.first);
        a.i32(pos.second);
        a.u32(n);
        a.u32(0);
        g.sendGame(a.data);
    }
}

} // namespace

// Whatever the number of guests, one tick carries at most 64 world-sync and
// 16 chunk frames (about 96 KB); the guests that come last still get their
// whole world and every chunk.
TEST(HostTransfer, TheTickBudgetHoldsForOneFourAndThirtyOneGuests)
{
    for (const int guests : {1, 4, 31}) {
        ReplBench b;
        for (int i = 0; i + 1 < guests; ++i)
            b.join("g" + std::to_string(i));
        constexpr uint32_t kSyncFrames = 20, kChunkFrames = 3, kChunks = 6;
        const std::vector<uint8_t> blob(1179 * kSyncFrames, 5);
        const std::vector<uint8_t> chunk(1171 * kChunkFrames, 6);
        std::vector<uint8_t> ids; // in join order, as the guests
        auto begin = [&](const std::vector<uint8_t>& awaiting) {
            for (uint8_t id : awaiting) {
                ids.push_back(id);
                b.host.beginWorldSync(id, blob, 0.5f, 0.0f);
                for (int32_t c = 0; c < static_cast<int32_t>(kChunks); ++c)
                    b.host.sendChunk(id, {c, -1}, chunk);
            }
        };
        begin(b.host.takeClientsAwaitingSync());
        std::vector<size_t> marks(b.guests.size());
        for (size_t k = 0; k < marks.size(); ++k)
            marks[k] = b.guests[k]->packets.size();
        b.step(1);
        TickLoad first = tickLoad(b, marks);
        // The last guest joins while the others' transfers run.
        b.join("late");
        begin(b.host.takeClientsAwaitingSync());
        marks.push_back(b.guests.back()->packets.size());
        tickLoad(b, marks);
        const size_t expectSync = std::min<size_t>(64, 8 * static_cast<size_t>(std::max(guests - 1, 1)));
        if (guests > 1) {
            EXPECT_EQ(first.syncFrames, expectSync) << guests << " guests";
            EXPECT_EQ(first.chunkFrames, 16u) << guests << " guests";
        }
        ASSERT_EQ(ids.size(), b.guests.size());
        std::vector<Acked> acked(b.guests.size());
        size_t peakBytes = 0;
        bool done = false;
        for (int tick = 0; tick < 400 && !done; ++tick) {
            for (size_t k = 0; k < b.guests.size(); ++k)
                acknowledge(*b.guests[k], acked[k]);
            b.step(1);
            const TickLoad t = tickLoad(b, marks);
            EXPECT_LE(t.syncFrames, 64u) << guests << " guests, tick " << tick;
            EXPECT_LE(t.chunkFrames, 16u) << guests << " guests, tick " << tick;
            peakBytes = std::max(peakBytes, t.bytes);
            done = true;
            for (size_t k = 0; k < b.guests.size(); ++k)
                done = done && !b.guests[k]->ofType(packet::WorldSyncEnd).empty() &&
                       b.host.pendingChunkTransfers(ids[k]) == 0;
        }
        EXPECT_TRUE(done) << guests << " guests: every world and every chunk arrives";
        EXPECT_LE(peakBytes, 64u * 1196u + 16u * 1200u) << guests << " guests";
        for (const auto& g : b.guests) {
            std::set<uint32_t> frames;
            for (const auto& p : g->ofType(packet::WorldSyncFrame))
                frames.insert(frameIndex(p, 7));
            EXPECT_EQ(frames.size(), kSyncFrames) << guests << " guests";
        }
    }
}

TEST(HostTransfer, ChunksNearestThePlayerGoFirst)
{
    ReplBench b;
    b.join("a");
    // The guest stands where it was sent (no input yet), in the chunk (0, -1)
    // of the host's spawn; 24 one-frame chunks on a line, queued farthest
    // first. One tick's 16 frames carry the 16 nearest.
    std::vector<ChunkPos> queued;
    for (int32_t i = 12; i >= -11; --i)
        queued.push_back({i * 3 + 1, i % 2 == 0 ? -2 : 2}); // no two as near
    for (const ChunkPos& p : queued)
        b.host.sendChunk(1, p, std::vector<uint8_t>(40, 1));
    ASSERT_EQ(b.host.pendingChunkTransfers(1), queued.size());
    const size_t mark = b.guests[0]->packets.size();
    b.step(1);
    std::set<std::pair<int32_t, int32_t>> sent;
    for (size_t i = mark; i < b.guests[0]->packets.size(); ++i) {
        const std::vector<uint8_t>& p = b.guests[0]->packets[i];
        if (p.size() > 15 && p[1] == packet::ChunkFrame) {
            ByteReader r(p.data() + 7, 8);
            const int32_t x = r.i32();
            sent.insert({x, r.i32()});
        }
    }
    std::vector<ChunkPos> nearest = queued;
    const auto away = [](ChunkPos p) { return p.x * p.x + (p.z + 1) * (p.z + 1); };
    std::sort(nearest.begin(), nearest.end(), [&away](ChunkPos a, ChunkPos c) { return away(a) < away(c); });
    nearest.resize(16);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (const ChunkPos& p : nearest)
        expected.insert({p.x, p.z});
    EXPECT_EQ(sent, expected);
}

} // namespace tevak2::net
