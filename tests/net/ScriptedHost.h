#pragma once

// A scripted stand-in for the multiplayer host over a real sealed loopback
// session: it answers joins with a welcome, keeps the client's world fresh with
// host dimension states, and sends whatever packets a test builds. Every packet
// the client sends is kept for the test to read.

#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport {

struct ScriptedHost {
    tevak2::net::DatagramTransport link;
    tevak2::net::Route guest;
    bool hasGuest = false;
    bool answerJoins = true;
    bool sendStates = true; // a host dimension state every pump
    uint8_t playerId = 3;
    uint32_t seed = 777;
    uint32_t epoch = 1;
    uint8_t dimension = 0;
    uint32_t stateSeq = 0;
    std::vector<std::vector<uint8_t>> heard;

    bool start() { return link.openDirect(0, "127.0.0.1"); }
    uint16_t port() const { return link.localPort(); }

    static tevak2::ByteWriter packet(uint8_t type)
    {
        tevak2::ByteWriter w;
        w.u8(tevak2::net::kGamePacketMarker);
        w.u8(type);
        return w;
    }
    void send(const std::vector<uint8_t>& bytes)
    {
        if (hasGuest)
            link.send(guest, bytes.data(), bytes.size());
    }
    std::vector<uint8_t> welcome() const
    {
        tevak2::ByteWriter w = packet(tevak2::net::packet::Welcome);
        w.u8(playerId);
        w.u32(seed);
        tevak2::net::writeVec3(w, {8.0f, 70.0f, -4.0f});
        w.u32(0);
        return w.data;
    }
    // An inactive host dimension state of the current world.
    std::vector<uint8_t> dimensionState()
    {
        tevak2::ByteWriter w = packet(tevak2::net::packet::HostDimensionState);
        w.u32(++stateSeq);
        w.u32(epoch);
        w.u8(dimension);
        tevak2::net::writeVec3(w, {1.0f, 64.0f, 2.0f});
        w.u8(0);
        w.u8(0);
        w.u8(0);
        return w.data;
    }
    void pump(double now)
    {
        link.update(now);
        uint8_t buf[1500];
        tevak2::net::Route from;
        for (int64_t n; (n = link.recv(buf, sizeof buf, from)) > 0;) {
            guest = from;
            hasGuest = true;
            heard.emplace_back(buf, buf + n);
            if (n >= 2 && buf[1] == tevak2::net::packet::Join && answerJoins)
                send(welcome());
        }
        if (sendStates && hasGuest)
            send(dimensionState());
    }
    size_t count(uint8_t type) const
    {
        size_t n = 0;
        for (const auto& p : heard)
            n += p.size() >= 2 && p[1] == type;
        return n;
    }
    const std::vector<uint8_t>* last(uint8_t type) const
    {
        for (size_t i = heard.size(); i-- > 0;)
            if (heard[i].size() >= 2 && heard[i][1] == type)
                return &heard[i];
        return nullptr;
    }
};

// The client and the scripted host on one game clock.
struct ClientOnLoopback {
    tevak2::net::Client client;
    ScriptedHost host;
    tevak2::net::PlayerState local;
    double now = 1.0;

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            now += 0.02;
            host.pump(now);
            client.update(now, local);
            std::this_thread::sleep_for(std::chrono::microseconds(150));
        }
    }
    // Steps until the condition holds, at most the given frames; whether it held.
    bool stepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames && !done(); ++i)
            step();
        return done();
    }
    // Started, joined, welcomed and holding the host's world.
    bool join()
    {
        if (!host.start() || !client.connect("127.0.0.1", host.port(), "guest"))
            return false;
        return stepUntil([this] { return client.connected() && client.worldEpoch() == host.epoch; });
    }
    // Sends packets and lets them arrive.
    void deliver(const std::vector<std::vector<uint8_t>>& packets, int frames = 3)
    {
        for (const auto& p : packets)
            host.send(p);
        step(frames);
    }
};

} // namespace testsupport
