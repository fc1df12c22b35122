// World data from the host is believed only while the client holds a fresh
// picture of the host's world and not in the moment just after that world
// changed; edits heard for a chunk still on its way travel with it, the
// latest one for each cell.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// The packet has no field names, so values go in the order the client reads them. The gate test
// passes head 40 and looks for it in lastEditId(): a begin that is taken leaves 40 there, a
// refused one leaves 0.
std::vector<uint8_t> syncBegin(const ScriptedHost& host, uint32_t frames, uint32_t head)
{
    ByteWriter w = ScriptedHost::packet(packet::WorldSyncBegin);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.u32(frames);
    w.u32(0);
    w.f32(0.6f);
    w.f32(0.0f);
    writeVec3(w, {5.0f, 90.0f, 5.0f});
    w.u32(head);
    return w.data;
}

// The sixteen payload bytes stand behind their own u16 length. Frame 0 of 2 brings
// worldSyncProgress() to 1/2 = 0.5 when the client takes it, and leaves 0 when it does not.
std::vector<uint8_t> syncFrame(const ScriptedHost& host, uint32_t index, uint32_t frames)
{
    ByteWriter w = ScriptedHost::packet(packet::WorldSyncFrame);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.u32(index);
    w.u32(frames);
    w.u16(16);
    for (int i = 0; i < 16; ++i)
        w.u8(static_cast<uint8_t>(i));
    return w.data;
}

// A whole chunk in one frame; the client keeps the bytes as they came.
std::vector<uint8_t> chunkFrame(const ScriptedHost& host, ChunkPos cp, uint32_t base)
{
    ByteWriter w = ScriptedHost::packet(packet::ChunkFrame);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.i32(cp.x);
    w.i32(cp.z);
    // Index 0 of 1: the chunk is whole as soon as this packet is taken, so one delivery is enough
    // for drainChunks() to return it.
    w.u32(0);
    w.u32(1);
    w.u32(base);
    w.u16(8);
    for (int i = 0; i < 8; ++i)
        w.u8(static_cast<uint8_t>(0xA0 + i));
    return w.data;
}

std::vector<uint8_t> pristineChunk(const ScriptedHost& host, ChunkPos cp)
{
    ByteWriter w = ScriptedHost::packet(packet::PristineChunk);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.i32(cp.x);
    w.i32(cp.z);
    return w.data;
}

// Carries edits under the host's current epoch and dimension. An EditRecord's second value is not
// written; only id, cell, block and state travel. The count is a u16, so a list must stay below
// 65536 entries.
std::vector<uint8_t> editSnapshot(const ScriptedHost& host, uint32_t tick, const std::vector<EditRecord>& edits)
{
    ByteWriter w = ScriptedHost::packet(packet::Snapshot);
    w.u32(tick);
    w.u32(host.epoch);
    w.u8(host.dimension);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u16(static_cast<uint16_t>(edits.size()));
    for (const EditRecord& e : edits) {
        w.u32(e.id);
        w.i32(e.x);
        w.i32(e.y);
        w.i32(e.z);
        w.u16(e.block);
        w.u8(e.state);
    }
    writeTornado(w, TornadoState{});
    return w.data;
}

enum class Moment { Live, HostStale, JustChangedWorld, SettledInNewWorld };
enum class Data { SyncBegin, SyncFrame, Chunk, Pristine };

const char* momentName(Moment m)
{
    switch (m) {
    case Moment::Live: return "live";
    case Moment::HostStale: return "host states stopped";
    case Moment::JustChangedWorld: return "just after a world change";
    case Moment::SettledInNewWorld: return "settled in the new world";
    }
    return "?";
}

// Expects a client that has joined. Time passes only through step(): 14 steps without host states
// make the client's picture stale, 2 steps after the epoch moves to 2 are enough to learn of the
// new world but not to settle in it, and 45 steps are enough for both.
void bringAbout(ClientOnLoopback& s, Moment m)
{
    switch (m) {
    case Moment::Live: break;
    case Moment::HostStale:
        s.host.sendStates = false;
        s.step(14);
        break;
    case Moment::JustChangedWorld:
        s.host.epoch = 2;
        s.step(2);
        break;
    case Moment::SettledInNewWorld:
        s.host.epoch = 2;
        s.step(45);
        break;
    }
}

} // namespace

TEST(ClientWorldGates, WorldDataWaitsOutAWorldChangeAndAStaleHost)
{
    struct Case {
        Data data;
        Moment moment;
        bool taken;
    };
    // SyncFrame is tried only in the two moments that keep the epoch, because its download is
    // begun before bringAbout() and so under the epoch of the join.
    const Case cases[] = {
        {Data::SyncBegin, Moment::Live, true},
        {Data::SyncBegin, Moment::HostStale, false},
        {Data::SyncBegin, Moment::JustChangedWorld, false},
        {Data::SyncBegin, Moment::SettledInNewWorld, true},
        {Data::SyncFrame, Moment::Live, true},
        {Data::SyncFrame, Moment::HostStale, false},
        {Data::Chunk, Moment::Live, true},
        {Data::Chunk, Moment::HostStale, false},
        {Data::Chunk, Moment::JustChangedWorld, false},
        {Data::Chunk, Moment::SettledInNewWorld, true},
        {Data::Pristine, Moment::Live, true},
        {Data::Pristine, Moment::HostStale, false},
        {Data::Pristine, Moment::JustChangedWorld, false},
        {Data::Pristine, Moment::SettledInNewWorld, true},
    };
    const ChunkPos cp{3, -2};
    for (const Case& c : cases) {
        SCOPED_TRACE(momentName(c.moment));
        // A new client for each row, so lastEditId(), the progress and the drained lists start
        // from nothing and cannot carry over from the row before.
        ClientOnLoopback s;
        ASSERT_TRUE(s.join());
        // A download begun while all was well, so only the frame is judged.
        if (c.data == Data::SyncFrame)
            s.deliver({syncBegin(s.host, 2, 0)});
        bringAbout(s, c.moment);
        // The client must already know the host's epoch here. Otherwise a refusal could come from
        // an epoch that does not match, and the row would say nothing about the moment.
        ASSERT_EQ(s.client.worldEpoch(), s.host.epoch);
        switch (c.data) {
        case Data::SyncBegin:
            s.deliver({syncBegin(s.host, 2, 40)});
            EXPECT_EQ(s.client.lastEditId(), c.taken ? 40u : 0u) << "download begin";
            break;
        case Data::SyncFrame:
            s.deliver({syncFrame(s.host, 0, 2)});
            EXPECT_EQ(s.client.worldSyncProgress(), c.taken ? 0.5f : 0.0f) << "download frame";
            break;
        case Data::Chunk: {
            // The chunk is asked for in the refused rows too, so the rows differ in their moment
            // alone.
            s.client.requestChunks({cp});
            s.deliver({chunkFrame(s.host, cp, 0)});
            const std::vector<ChunkBlob> blobs = s.client.drainChunks();
            EXPECT_EQ(blobs.size(), c.taken ? 1u : 0u) << "chunk";
            break;
        }
        case Data::Pristine:
            s.deliver({pristineChunk(s.host, cp)});
            EXPECT_EQ(s.client.drainPristineChunks().size(), c.taken ? 1u : 0u) << "pristine chunk";
            break;
        }
    }
}

TEST(ClientWorldGates, EditsHeldForAComingChunkKeepTheLatestOfEachCell)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.client.requestChunks({ChunkPos{0, 0}, ChunkPos{-1, 0}});
    // Lets the requests go out before any edit arrives, so the edits find two chunks on their way.
    s.step();
    // Cells one step apart along each axis, the two ends of a chunk's row,
    // the last cell of one layer beside the first of the next, and one cell
    // edited twice.
    const std::vector<EditRecord> edits = {
        {1, 0, 1, 40, 5, 1, 0},   {2, 0, 2, 40, 5, 2, 0},   {3, 0, 1, 41, 5, 3, 0},  {4, 0, 1, 40, 6, 4, 0},
        {5, 0, 15, 0, 15, 5, 0},  {6, 0, 0, 1, 0, 6, 0},    {7, 0, 1, 40, 5, 7, 0},  {8, 0, -1, 40, 5, 8, 0},
        {9, 0, -16, 40, 5, 9, 0}, {10, 0, 0, 40, 5, 10, 0}, {11, 0, 15, 40, 5, 11, 0},
    };
    // The edits must come before the chunks: the test is about what is held back and then handed
    // over with each chunk as newerEdits.
    s.deliver({editSnapshot(s.host, 5, edits)});
    s.deliver({chunkFrame(s.host, {0, 0}, 0), chunkFrame(s.host, {-1, 0}, 0)});
    std::vector<ChunkBlob> blobs = s.client.drainChunks();
    ASSERT_EQ(blobs.size(), 2u);
    // Fixes the order whatever drainChunks() returns: x descending puts chunk 0 in blobs[0] and
    // chunk -1 in blobs[1].
    std::sort(blobs.begin(), blobs.end(), [](const ChunkBlob& a, const ChunkBlob& b) { return a.cp.x > b.cp.x; });
    auto sequences = [](const ChunkBlob& b) {
        std::vector<uint32_t> out;
        for (const EditRecord& e : b.newerEdits)
            out.push_back(e.id);
        return out;
    };
    // Ids 1 and 7 both edit cell (1, 40, 5), so 1 is gone and 7 stays. Any other missing id would
    // mean that two neighbouring cells were taken for one.
    EXPECT_EQ(sequences(blobs[0]), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 10, 11}));
    // Cells x = -1 and x = -16 are the two ends of chunk -1. Division that rounds towards zero
    // would put -1 into chunk 0, so the chunk has to come from rounding down.
    EXPECT_EQ(sequences(blobs[1]), (std::vector<uint32_t>{8, 9}));
    ASSERT_FALSE(blobs[0].newerEdits.empty());
    EXPECT_EQ(blobs[0].newerEdits[5].block, 7) << "the later edit of a cell wins";
}

} // namespace tevak2::net
