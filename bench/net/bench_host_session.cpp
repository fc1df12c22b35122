// The host's side of a real loopback session: the CPU one host update costs
// with eight joined clients walking, and the bytes a host sends per second to
// one client that stands still.

#include "net/Client.h"
#include "net/Host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;
using namespace tevak2::net;

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct BenchHostSession {
    Host host;
    std::vector<std::unique_ptr<Client>> clients;
    double now = 0.0;
    PlayerState hostState;

    bool start(uint16_t port, int clientCount)
    {
        hostState.pos = {0.0f, 80.0f, 0.0f};
        if (!host.start(port, 4242))
            return false;
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(std::make_unique<Client>());
            clients.back()->connect("127.0.0.1", port, "bench" + std::to_string(i));
        }
        for (int frame = 0; frame < 200 && !allConnected(); ++frame) {
            step(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return allConnected();
    }
    bool allConnected() const
    {
        for (const auto& c : clients)
            if (!c->connected())
                return false;
        return true;
    }
    // One frame of 0.05 s (one network tick); the clients stand on a ring and
    // walk along it when stride is not zero. Returns the host's CPU seconds.
    double step(float stride)
    {
        now += 0.05;
        const double before = threadCpuSeconds();
        host.update(now, hostState);
        const double hostCpu = threadCpuSeconds() - before;
        for (size_t i = 0; i < clients.size(); ++i) {
            PlayerState s;
            s.pos = {4.0f * static_cast<float>(i) + stride * static_cast<float>(now), 80.0f, 6.0f};
            clients[i]->update(now, s);
        }
        return hostCpu;
    }
};

void BM_HostUpdateEightWalkingClients(benchmark::State& state)
{
    BenchHostSession session;
    if (!session.start(25760, 8)) {
        state.SkipWithError("the loopback session did not start");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(session.step(4.3f));
    for (auto& c : session.clients)
        c->disconnect();
    session.host.stop();
}
BENCHMARK(BM_HostUpdateEightWalkingClients)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_HostBytesPerIdleClient(benchmark::State& state)
{
    BenchHostSession session;
    if (!session.start(25761, 1)) {
        state.SkipWithError("the loopback session did not start");
        return;
    }
    // Let the join's one-off traffic settle before counting.
    for (int i = 0; i < 100; ++i)
        session.step(0.0f);
    const uint64_t bytesBefore = session.host.directGameBytes();
    const double startedAt = session.now;
    for (auto _ : state)
        session.step(0.0f);
    const double seconds = session.now - startedAt;
    state.counters["bytes_per_second"] =
        seconds > 0.0 ? static_cast<double>(session.host.directGameBytes() - bytesBefore) / seconds : 0.0;
    session.clients[0]->disconnect();
    session.host.stop();
}
BENCHMARK(BM_HostBytesPerIdleClient)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace
