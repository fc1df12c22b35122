// The host's costs over real sealed loopback sessions: one network tick with
// eight clients walking, the bytes one idle client costs per second, and a
// client's join until it holds the host's world state.

#include "net/Client.h"
#include "net/Host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;
using namespace tevak2::net;

namespace {

struct HostBenchGuest {
    Client client;
    PlayerState state;
};

struct HostBenchSession {
    Host host;
    PlayerState local;
    std::vector<std::unique_ptr<HostBenchGuest>> guests;
    double now = 1.0;

    explicit HostBenchSession(int clients)
    {
        local.pos = {0.0f, 70.0f, 0.0f};
        host.startDirect("127.0.0.1", 0, 11);
        for (int i = 0; i < clients; ++i) {
            guests.push_back(std::make_unique<HostBenchGuest>());
            HostBenchGuest& g = *guests.back();
            g.state.pos = local.pos;
            g.client.connect("127.0.0.1", host.transport().localPort(), "walker");
            for (int f = 0; f < 300 && !(g.client.connected() && g.client.worldEpoch() != 0); ++f)
                step(0.01);
        }
        std::vector<MobState> mobs(40);
        for (size_t i = 0; i < mobs.size(); ++i) {
            mobs[i].id = static_cast<uint32_t>(i + 1);
            mobs[i].pos = {static_cast<float>(i), 70.0f, 3.0f};
        }
        host.setDimensionSnapshot(0, TornadoState{}, CataclysmSnapshot{}, mobs);
    }
    void updateGuests()
    {
        for (auto& g : guests)
            g->client.update(now, g->state);
    }
    void step(double dt)
    {
        now += dt;
        host.update(now, local);
        updateGuests();
    }
};

// Aim: under 2 ms of CPU per network tick.
void BM_HostTickEightWalkingClients(benchmark::State& state)
{
    HostBenchSession s(8);
    float t = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        t += 0.05f;
        for (size_t i = 0; i < s.guests.size(); ++i) {
            HostBenchGuest& g = *s.guests[i];
            g.state.pos.x = s.local.pos.x + 3.0f * std::sin(t + static_cast<float>(i));
            g.state.pos.z = s.local.pos.z + 3.0f * std::cos(t + static_cast<float>(i));
        }
        s.now += 0.05;
        s.updateGuests();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        s.host.update(s.now, s.local);
    }
    state.counters["clients"] = static_cast<double>(s.host.clientCount());
}
BENCHMARK(BM_HostTickEightWalkingClients)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Reported: what one idle client costs the host in sent bytes per second.
void BM_HostBytesPerIdleClientSecond(benchmark::State& state)
{
    HostBenchSession s(1);
    double bytes = 0.0, seconds = 0.0;
    for (auto _ : state) {
        const uint64_t before = s.host.directGameBytes();
        for (int i = 0; i < 20; ++i)
            s.step(0.05);
        bytes += static_cast<double>(s.host.directGameBytes() - before);
        seconds += 1.0;
    }
    state.counters["bytes_per_s"] = bytes / seconds;
}
BENCHMARK(BM_HostBytesPerIdleClientSecond)->Unit(benchmark::kMillisecond)->Iterations(5);

// A join over loopback until the client holds the host's world state (the
// game's world sync and chunks come on top of this).
void BM_HostJoinUntilWorldState(benchmark::State& state)
{
    for (auto _ : state) {
        HostBenchSession s(1);
        benchmark::DoNotOptimize(s.host.clientCount());
    }
}
BENCHMARK(BM_HostJoinUntilWorldState)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
