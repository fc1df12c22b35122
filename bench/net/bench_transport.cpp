// The sealed transport's costs: sealing and opening alone, sealed game-sized
// frames through a direct session on loopback, and one whole direct handshake.

#include "net/DatagramTransport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tevak2::net;

namespace {

constexpr size_t kBenchPayload = 1200;

// Needs a host that is already open, because the client aims at its local port. Both ends are
// stepped in turn on this thread with a simulated clock, 1 ms a step, so the limit of 10000 steps
// is 10 simulated seconds. The clock is passed by reference and the caller carries on from the
// advanced time.
bool benchHandshake(DatagramTransport& host, DatagramTransport& client, double& now)
{
    if (!client.openDirectClient(Address::resolve("127.0.0.1", host.localPort())))
        return false;
    for (int i = 0; i < 10000 && !client.relayReady(); ++i) {
        now += 0.001;
        host.update(now);
        client.update(now);
    }
    return client.relayReady();
}

void BM_SealAndOpen(benchmark::State& state)
{
    SecureChannel tx, rx;
    const Key32 key = makeKeyPair().publicKey;
    // Both ends get the same key, without which rx could not open what tx seals.
    tx.reset(key);
    rx.reset(key);
    std::vector<uint8_t> payload(kBenchPayload, 0x5A), out;
    for (auto _ : state) {
        const std::vector<uint8_t> frame = tx.seal(payload.data(), payload.size(), 1);
        benchmark::DoNotOptimize(rx.open(frame.data(), frame.size(), out, 1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBenchPayload));
}
BENCHMARK(BM_SealAndOpen);

// One frame sealed, sent, received, opened and taken per iteration.
void BM_SealedFramesOnLoopback(benchmark::State& state)
{
    DatagramTransport host, client;
    double now = 1.0;
    if (!host.openDirect(0, "127.0.0.1") || !benchHandshake(host, client, now)) {
        state.SkipWithError("no loopback session");
        return;
    }
    std::vector<uint8_t> payload(kBenchPayload, 0x33);
    uint8_t buf[1500];
    Route from;
    int64_t delivered = 0;
    for (auto _ : state) {
        client.send(Route{}, payload.data(), payload.size());
        int64_t n = 0;
        // Polls until recv returns something other than zero, at most 1000 times, so a lost frame
        // cannot hang the run. Such a frame adds nothing to the byte count.
        for (int spin = 0; spin < 1000 && (n = host.recv(buf, sizeof buf, from)) == 0; ++spin) {
        }
        delivered += n > 0 ? n : 0;
    }
    state.SetBytesProcessed(delivered);
}
BENCHMARK(BM_SealedFramesOnLoopback);

// One host serves every iteration while the client is new each time. Closing and dropping the peer
// happen with the timer paused, so only creating the client and the handshake are measured.
void BM_DirectHandshake(benchmark::State& state)
{
    DatagramTransport host;
    double now = 1.0;
    if (!host.openDirect(0, "127.0.0.1")) {
        state.SkipWithError("no loopback port");
        return;
    }
    for (auto _ : state) {
        DatagramTransport client;
        benchmark::DoNotOptimize(benchHandshake(host, client, now));
        state.PauseTiming();
        client.close();
        host.dropPeer(1);
        now += 40.0; // lets the host reclaim the half-open entries
        host.update(now);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DirectHandshake)->Unit(benchmark::kMicrosecond);

} // namespace
