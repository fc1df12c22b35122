/*
 * Drives a real host and its guests by hand on one game clock. Each bench step advances the clock,
 * updates the host, then drains every guest's link into its packet list, which tests filter by
 * type or tick. A guest has to go through join first, which readies its link and waits for a
 * welcome. The free functions build the state and input bytes a guest then sends.
 */
#pragma once

// A host on 127.0.0.1 and sealed guests that join it, send raw game messages
// and keep every datagram the host sends them.

#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::net {

struct ReplGuest {
    DatagramTransport link;
    std::vector<std::vector<uint8_t>> packets;

    void sendGame(const std::vector<uint8_t>& bytes) { link.send(Route{}, bytes.data(), bytes.size()); }
    void pump(double now)
    {
        link.update(now);
        uint8_t buf[1500];
        Route r;
        // One frame can bring several datagrams, so this reads on until recv gives zero or less.
        for (int64_t n; (n = link.recv(buf, sizeof buf, r)) > 0;)
            packets.emplace_back(buf, buf + n);
    }
    // The size test comes first so that p[1] is not read from a one-byte packet. latestTick relies
    // on it too when it skips the two leading bytes.
    std::vector<std::vector<uint8_t>> ofType(uint8_t type) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& p : packets)
            if (p.size() >= 2 && p[0] == kGamePacketMarker && p[1] == type)
                out.push_back(p);
        return out;
    }
    // The pages of one type that carry the newest tick.
    std::vector<std::vector<uint8_t>> latestTick(uint8_t type) const
    {
        std::vector<std::vector<uint8_t>> all = ofType(type), out;
        if (all.empty())
            return out;
        // The tick comes from the page that arrived last, not from the largest number: pages of
        // ticks 5, 5 and 6 in that order give only the page of 6.
        ByteReader last(all.back().data() + 2, all.back().size() - 2);
        const uint32_t tick = last.u32();
        for (const auto& p : all) {
            ByteReader r(p.data() + 2, p.size() - 2);
            if (r.u32() == tick)
                out.push_back(p);
        }
        return out;
    }
};

struct ReplEditRequest {
    uint32_t seq = 0;
    int32_t x = 0, y = 64, z = 0;
    uint16_t block = 1;
};

inline std::vector<uint8_t> replInput(uint32_t seq, const PlayerState& s, uint32_t ack,
                               const std::vector<ReplEditRequest>& edits = {}, uint32_t epoch = 1)
{
    ByteWriter w;
    w.u8(kGamePacketMarker);
    w.u8(packet::Input);
    w.u32(epoch);
    w.u8(0);
    w.u32(seq);
    writePlayerStateBody(w, s);
    w.u32(ack);
    // The count goes ahead of the edits in sixteen bits, so a list must stay within 65535 edits.
    w.u16(static_cast<uint16_t>(edits.size()));
    for (const ReplEditRequest& e : edits) {
        w.u32(e.seq);
        w.i32(e.x);
        w.i32(e.y);
        w.i32(e.z);
        w.u16(e.block);
        w.u8(0);
        w.u16(7);
        w.u8(1);
    }
    w.u32(0);
    w.f32(0.0f);
    w.f32(0.0f);
    w.u8(0);
    return w.data;
}

struct ReplBench {
    Host host;
    PlayerState local;
    double now = 1.0;
    // Held by pointer, so a reference that join returned stays valid when a later join grows the
    // list.
    std::vector<std::unique_ptr<ReplGuest>> guests;

    ReplBench()
    {
        local.pos = {4.0f, 70.0f, -2.0f};
        EXPECT_TRUE(host.startDirect("127.0.0.1", 0, 99));
    }
    void step(int frames = 1, double dt = 0.06)
    {
        for (int i = 0; i < frames; ++i) {
            now += dt;
            host.update(now, local);
            // Real time for loopback datagrams to arrive before the guests read; the game clock
            // does not follow it.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            for (auto& g : guests)
                g->pump(now);
        }
    }
    ReplGuest& join(const std::string& name)
    {
        guests.push_back(std::make_unique<ReplGuest>());
        ReplGuest& g = *guests.back();
        g.link.openDirectClient(Address::resolve("127.0.0.1", host.transport().localPort()));
        // Waits at most 200 frames of 0.01, two seconds of game time, and the join message goes
        // out only after this wait.
        for (int i = 0; i < 200 && !g.link.relayReady(); ++i)
            step(1, 0.01);
        ByteWriter w;
        w.u8(kGamePacketMarker);
        w.u8(packet::Join);
        w.u8(static_cast<uint8_t>(kProtocolVersion));
        w.str(name);
        g.sendGame(w.data);
        for (int i = 0; i < 200 && g.ofType(packet::Welcome).empty(); ++i)
            step(1, 0.01);
        return g;
    }
    // Sends one input and lets the host read it.
    void input(ReplGuest& g, const std::vector<uint8_t>& bytes)
    {
        g.sendGame(bytes);
        for (int i = 0; i < 3; ++i)
            step(1, 0.02);
    }
};

inline PlayerState replState(const glm::vec3& pos)
{
    PlayerState s;
    s.pos = pos;
    s.bodyShape = {1.0f, 1.0f, 1.0f};
    return s;
}

} // namespace tevak2::net
