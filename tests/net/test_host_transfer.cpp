// The host's bulk transfers over sealed loopback sessions: a tick's frames
// dealt out fairly among many whole-world syncs, and a client's chunks sent
// nearest its player first.

#include "net/Host.h"
#include "net/TransferShares.h"
#include "HostLoopback.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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

uint32_t frameIndex(const std::vector<uint8_t>& p, size_t at)
{
    ByteReader r(p.data() + at, 4);
    return r.u32();
}

} // namespace

TEST(HostTransfer, ATicksFramesAreSharedByEveryTaker)
{
    struct Case {
        uint32_t takers, perTaker, floor, cap;
        std::vector<uint32_t> needs;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        // Few takers still get the floor: the one that needs less leaves it to the next.
        {2, 16, 64, 256, {10, 100}, {10, 54}},
        // Many: the total grows with them and each gets its part.
        {12, 16, 64, 256, std::vector<uint32_t>(12, 32), std::vector<uint32_t>(12, 16)},
        // Past the cap the cap is shared, none is left out.
        {31, 16, 64, 256, std::vector<uint32_t>(31, 32), [] {
             std::vector<uint32_t> v(31, 8);
             for (size_t i = 23; i < 31; ++i)
                 v[i] = 9; // the remainder goes to the last in the pass
             return v;
         }()},
        // More takers than frames: one frame each while frames are left.
        {5, 1, 3, 3, {4, 4, 4, 4, 4}, {1, 1, 1, 0, 0}},
        {0, 16, 64, 256, {}, {}},
    };
    for (const Case& c : cases) {
        const TransferShares shares = TransferShares::forTick(c.takers, c.perTaker, c.floor, c.cap);
        EXPECT_EQ(shares.left, std::clamp(c.takers * c.perTaker, c.floor, c.cap)) << c.takers;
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
    // Every guest gets the same part of the tick, frames 0 to 15 in order;
    // together more than one guest's window could ever take.
    size_t total = 0;
    for (size_t k = 0; k < b.guests.size(); ++k) {
        std::vector<uint32_t> frames;
        for (size_t i = marks[k]; i < b.guests[k]->packets.size(); ++i) {
            const std::vector<uint8_t>& p = b.guests[k]->packets[i];
            if (p.size() > 11 && p[1] == packet::WorldSyncFrame)
                frames.push_back(frameIndex(p, 7));
        }
        ASSERT_EQ(frames.size(), 16u) << "guest " << k;
        for (uint32_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(frames[f], f);
        total += frames.size();
    }
    EXPECT_GT(total, 64u);
    EXPECT_LE(b.host.maxPacketSent(), kMaxPacket);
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
