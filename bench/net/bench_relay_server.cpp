// The relay's costs: forwarding sealed-size data datagrams from a joiner to its
// host on loopback (receive, checks, send), and the heap held per registered
// session with one established peer.

#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "world/ByteIO.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::net;

namespace {

// Puts the two-byte header, marker then message code, in front of a body copied unchanged. Replies
// carry a header of the same size, which is why the reader below starts at offset 2.
std::vector<uint8_t> benchDatagram(RelayMsg code, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> d(body.size() + 2);
    d[0] = kRelayMarker;
    d[1] = static_cast<uint8_t>(code);
    std::copy(body.begin(), body.end(), d.begin() + 2);
    return d;
}

// Writes the registration fields in a fixed order, since the body carries no field names. Both
// benchmarks use it, one through a socket and one by calling the relay directly.
std::vector<uint8_t> benchRegister()
{
    ByteWriter w;
    w.u16(kProtocolVersion);
    w.u32(kBuildVersion);
    w.str("bench");
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u8(8);
    w.data.insert(w.data.end(), 64, 0);
    // Indexes the first of the 64 bytes just appended, so it must run after the insert.
    w.data[w.data.size() - 64] = 1;
    return benchDatagram(RelayMsg::Register, w.data);
}

// Walks one session through register, resolve, join and host answer before timing data. Everything
// runs on one thread, so a datagram moves on only when relay.update is called after the send.
void BM_RelayForwardData(benchmark::State& state)
{
    RelayServer relay;
    RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    // The clock stays at 1.0 for the whole run, so with these timeouts neither the session nor the
    // peer can expire.
    cfg.sessionTimeout = 1e9;
    cfg.peerTimeout = 1e9;
    cfg.port = 25850;
    while (!relay.start(cfg) && cfg.port < 25880)
        ++cfg.port;
    const Address relayAddress = Address::resolve("127.0.0.1", cfg.port);
    UdpSocket host, joiner;
    host.open(0, "127.0.0.1");
    joiner.open(0, "127.0.0.1");
    uint8_t buf[1500];
    Address from;
    // Empties a socket and keeps only the newest datagram, or an empty vector if none was waiting.
    auto drain = [&](UdpSocket& s) {
        std::vector<uint8_t> last;
        for (int n; (n = s.recv(buf, sizeof buf, from)) > 0;)
            last.assign(buf, buf + n);
        return last;
    };
    double now = 1.0;
    const std::vector<uint8_t> reg = benchRegister();
    host.send(relayAddress, reg.data(), reg.size());
    relay.update(now);
    std::vector<uint8_t> answer = drain(host);
    ByteReader r(answer.data() + 2, answer.size() - 2);
    const uint64_t sid = r.u64();
    const std::string code = r.str();
    ByteWriter resolve;
    resolve.str(code);
    resolve.u16(kProtocolVersion);
    resolve.u32(kBuildVersion);
    const std::vector<uint8_t> rd = benchDatagram(RelayMsg::Resolve, resolve.data);
    joiner.send(relayAddress, rd.data(), rd.size());
    relay.update(now);
    drain(joiner);
    ByteWriter join;
    join.u64(sid);
    join.u32(1);
    join.data.insert(join.data.end(), 32, 2);
    join.u16(1);
    join.u8(0);
    const std::vector<uint8_t> jd = benchDatagram(RelayMsg::Join, join.data);
    joiner.send(relayAddress, jd.data(), jd.size());
    relay.update(now);
    drain(host);
    ByteWriter ok;
    ok.u64(sid);
    ok.u32(1);
    ok.u8(0);
    ok.u16(0);
    const std::vector<uint8_t> od = benchDatagram(RelayMsg::HostAnswer, ok.data);
    host.send(relayAddress, od.data(), od.size());
    relay.update(now);
    drain(joiner);
    ByteWriter data;
    data.u64(sid);
    data.u32(1);
    // The length must match the bytes appended next. The whole datagram is 2 + 8 + 4 + 2 + 1224 =
    // 1240 bytes, which fits the 1500-byte buffer.
    data.u16(1224);
    data.data.insert(data.data.end(), 1224, 0x5A);
    const std::vector<uint8_t> dd = benchDatagram(RelayMsg::Data, data.data);
    const int batch = 32;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            joiner.send(relayAddress, dd.data(), dd.size());
        relay.update(now);
        // Emptying the host's socket after each batch keeps its receive queue from filling up over
        // the run.
        drain(host);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["forwarded"] = static_cast<double>(relay.health().dataForwarded);
}
BENCHMARK(BM_RelayForwardData);

void BM_RelaySessionMemory(benchmark::State& state)
{
    const int sessions = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Read before the relay exists, so the relay's own base cost and the registration buffer
        // are also spread over the sessions.
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        RelayServer relay;
        const std::vector<uint8_t> reg = benchRegister();
        for (int i = 0; i < sessions; ++i) {
            const Address host = Address::fromV4(0x0B000000u + static_cast<uint32_t>(i), 4000);
            relay.handle(reg.data(), reg.size(), host, 1.0);
        }
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_session"] =
            static_cast<double>(after - before) / static_cast<double>(relay.sessionCount());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RelaySessionMemory)->Iterations(3);

} // namespace
