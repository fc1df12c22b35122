// The joining client's reception costs over a real sealed loopback session:
// one whole chunk transfer received and handed over, and one update that reads
// the pages of 20 remote players and the fragments of 200 mobs.

#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tevak2;
using namespace tevak2::net;

namespace {

// A real client joined to a bare transport that plays the host with packets written by hand. Both
// ends run on the calling thread and share the clock in now, so time passes just as far as a
// benchmark moves it. join() has to succeed before other packets are sent, because the host learns
// the guest's route from what the guest sends first.
struct BenchSession {
    DatagramTransport host;
    Route guest;
    bool hasGuest = false;
    Client client;
    PlayerState local;
    double now = 1.0;
    uint32_t stateSeq = 0;

    void hostSend(const std::vector<uint8_t>& p) { host.send(guest, p.data(), p.size()); }
    // The sequence number rises with each call, so a later state can be told from an earlier one.
    // The 1 after it is the world epoch that join() waits for, and the chunk frames and mob
    // fragments below carry the same number.
    std::vector<uint8_t> hostState()
    {
        ByteWriter w;
        w.u8(kGamePacketMarker);
        w.u8(packet::HostDimensionState);
        w.u32(++stateSeq);
        w.u32(1);
        w.u8(0);
        writeVec3(w, {0.0f, 64.0f, 0.0f});
        w.u8(0);
        w.u8(0);
        w.u8(0);
        return w.data;
    }
    // Reads until the transport has nothing left, answers a join with a welcome, then sends a
    // fresh state once a guest is known. One call therefore both takes in the client's packets and
    // gives it something new to read.
    void pumpHost()
    {
        host.update(now);
        uint8_t buf[1500];
        Route from;
        for (int64_t n; (n = host.recv(buf, sizeof buf, from)) > 0;) {
            guest = from;
            hasGuest = true;
            // Byte 0 is the packet marker and byte 1 the kind, the same layout as in the packets
            // written here.
            if (buf[1] == packet::Join) {
                ByteWriter w;
                w.u8(kGamePacketMarker);
                w.u8(packet::Welcome);
                w.u8(2);
                w.u32(9);
                writeVec3(w, {0.0f, 64.0f, 0.0f});
                w.u32(0);
                hostSend(w.data);
            }
        }
        if (hasGuest)
            hostSend(hostState());
    }
    bool join()
    {
        // Port 0 lets the system choose a free port, which the client is then given through
        // localPort().
        if (!host.openDirect(0, "127.0.0.1") || !client.connect("127.0.0.1", host.localPort(), "bench"))
            return false;
        // The limit of 2000 rounds at 0.02 s is 40 simulated seconds, so a failed join ends
        // instead of hanging.
        for (int i = 0; i < 2000 && !(client.connected() && client.worldEpoch() == 1); ++i) {
            now += 0.02;
            pumpHost();
            client.update(now, local);
        }
        return client.connected();
    }
    // Delivers what the host sent: the client reads until the frames are in.
    void frame()
    {
        now += 0.001;
        pumpHost();
        client.update(now, local);
    }
};

void BM_ClientChunkTransfer(benchmark::State& state)
{
    BenchSession s;
    if (!s.join()) {
        state.SkipWithError("no loopback session");
        return;
    }
    // Five frames of 1200 bytes use up the 6000 exactly: frame 4 takes bytes 4800 to 5999. A
    // change to the size, the frame count or the 1200 needs the others changed with it.
    const std::vector<uint8_t> chunk(6000, 0x3C);
    const uint32_t frames = 5;
    int32_t cx = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::vector<uint8_t>> packets;
        for (uint32_t i = 0; i < frames; ++i) {
            ByteWriter w;
            w.u8(kGamePacketMarker);
            w.u8(packet::ChunkFrame);
            w.u32(1);
            w.u8(0);
            w.i32(cx);
            w.i32(0);
            w.u32(i);
            w.u32(frames);
            w.u32(0);
            w.u16(1200);
            w.data.insert(w.data.end(), chunk.begin() + i * 1200, chunk.begin() + (i + 1) * 1200);
            packets.push_back(std::move(w.data));
        }
        // The next transfer is for another chunk position, so it is not a repeat of one already
        // received.
        ++cx;
        s.now += 0.001;
        s.pumpHost();
        for (const auto& p : packets)
            s.hostSend(p);
        state.ResumeTiming();
        size_t got = 0;
        // An update may run before all frames can be read from the socket, so it repeats until a
        // chunk is handed over; the limit ends the wait if a frame is lost.
        for (int spin = 0; spin < 1000 && got == 0; ++spin) {
            s.client.update(s.now, s.local);
            got = s.client.drainChunks().size();
        }
        benchmark::DoNotOptimize(got);
    }
}
// Counts the CPU time of the whole process, not just this thread, and uses wall time to decide how
// many iterations to run.
BENCHMARK(BM_ClientChunkTransfer)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ClientUpdatePlayersAndMobs(benchmark::State& state)
{
    BenchSession s;
    if (!s.join()) {
        state.SkipWithError("no loopback session");
        return;
    }
    // Raised before each set of pages, so every set carries a newer tick than the last.
    uint32_t tick = 10;
    for (auto _ : state) {
        state.PauseTiming();
        ++tick;
        std::vector<std::vector<uint8_t>> packets;
        // Rounds up: (20 + 7) / 8 gives 3 pages, holding 8, 8 and 4 players.
        const int perPage = 8, players = 20, pages = (players + perPage - 1) / perPage;
        for (int page = 0; page < pages; ++page) {
            ByteWriter w;
            w.u8(kGamePacketMarker);
            w.u8(packet::PlayerPage);
            w.u32(tick);
            w.u16(static_cast<uint16_t>(page));
            w.u16(static_cast<uint16_t>(pages));
            const int n = std::min(perPage, players - page * perPage);
            w.u16(static_cast<uint16_t>(n));
            for (int i = 0; i < n; ++i) {
                PlayerState p;
                // Ids run from 10 to 29 without repeats, which fits the one byte used for them.
                p.id = static_cast<uint8_t>(10 + page * perPage + i);
                p.pos = {static_cast<float>(i), 64.0f, static_cast<float>(page)};
                p.bodyShape = {0.6f, 1.8f, 0.6f};
                writePlayerState(w, p);
            }
            packets.push_back(std::move(w.data));
        }
        // Rounds up in the same way: 221 / 22 gives 10 fragments, nine with 22 mobs and the last
        // with 2.
        const int mobs = 200, perFragment = 22, fragments = (mobs + perFragment - 1) / perFragment;
        for (int f = 0; f < fragments; ++f) {
            ByteWriter w;
            w.u8(kGamePacketMarker);
            w.u8(packet::MobFragment);
            w.u32(tick);
            w.u32(1);
            w.u8(0);
            w.u16(static_cast<uint16_t>(f));
            w.u16(static_cast<uint16_t>(fragments));
            const int n = std::min(perFragment, mobs - f * perFragment);
            w.u16(static_cast<uint16_t>(n));
            for (int i = 0; i < n; ++i) {
                MobState m;
                m.id = static_cast<uint32_t>(1 + f * perFragment + i);
                // The height changes with the tick, 66 at tick 11 and 64 at tick 12, so the mobs
                // have moved in every update.
                m.pos = {static_cast<float>(i), 64.0f + static_cast<float>(tick % 3), static_cast<float>(f)};
                writeMobState(w, m);
            }
            packets.push_back(std::move(w.data));
        }
        s.now += 0.05;
        s.pumpHost();
        for (const auto& p : packets)
            s.hostSend(p);
        state.ResumeTiming();
        for (int spin = 0; spin < 1000 && s.client.mobs().size() < 200; ++spin)
            s.client.update(s.now, s.local);
        s.client.update(s.now, s.local);
        benchmark::DoNotOptimize(s.client.remotePlayers.size());
    }
    // Ids are distinct within a set, so a smaller count means that packets were lost; the run is
    // then reported as an error instead of a time.
    if (s.client.remotePlayers.size() != 20 || s.client.mobs().size() != 200)
        state.SkipWithError("the pages did not arrive whole");
}
BENCHMARK(BM_ClientUpdatePlayersAndMobs)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
