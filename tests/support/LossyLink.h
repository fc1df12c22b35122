#pragma once

// A loopback proxy between one client (which dials it) and the host that
// spoils the path the way poor networks do: datagrams dropped, cut short,
// doubled and held back behind later ones, and every datagram delayed by a
// base time plus a jitter on the caller's clock, so a test can step a
// scripted clock faster than real time. The random stream has a fixed seed,
// so a failure repeats.

#include "net/Socket.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace testsupport {

struct LinkFaults {
    // Chances in tenths, taken from one roll a datagram: drop, then cut short,
    // then doubled (the copy held back), then held back.
    uint32_t dropTenths = 1, truncateTenths = 1, duplicateTenths = 1, reorderTenths = 1;
    double delay = 0.0;  // seconds on the caller's clock, each way
    double jitter = 0.0; // up to this much more, uniformly
    uint64_t replayFirstAt = 100; // the client's first datagram again at this pump (0: never)
};

class LossyLink {
public:
    explicit LossyLink(uint32_t seed, LinkFaults faults = {}) : random_(seed), faults_(faults) {}

    bool open(const tevak2::net::Address& host)
    {
        host_ = host;
        if (!front_.open(0, "127.0.0.1") || !back_.open(0, "127.0.0.1"))
            return false;
        listen_ = tevak2::net::Address::resolve("127.0.0.1", front_.localPort());
        return true;
    }
    uint16_t port() const { return listen_.port; }

    // now: the caller's clock, which the delays are measured on.
    void pump(double now = 0.0)
    {
        ++pumps_;
        now_ = now;
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = front_.recv(buf, sizeof buf, from)) > 0;) {
            client_ = from;
            if (first_.empty())
                first_.assign(buf, buf + n);
            carry(true, buf, static_cast<size_t>(n));
        }
        if (faults_.replayFirstAt != 0 && pumps_ == faults_.replayFirstAt && !first_.empty())
            deliver(true, first_.data(), first_.size());
        for (int n; (n = back_.recv(buf, sizeof buf, from)) > 0;)
            carry(false, buf, static_cast<size_t>(n));
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->releaseAt > pumps_ || it->releaseTime > now_) {
                ++it;
                continue;
            }
            send(it->toHost, it->bytes.data(), it->bytes.size());
            it = held_.erase(it);
        }
    }

    uint32_t dropped = 0, truncated = 0, duplicated = 0, reordered = 0, carried = 0;
    // While set, nothing gets through either way: the line is down.
    std::atomic<bool> severed{false};

private:
    struct Held {
        bool toHost = false;
        std::vector<uint8_t> bytes;
        uint64_t releaseAt = 0;
        double releaseTime = 0.0;
    };

    void carry(bool toHost, const uint8_t* bytes, size_t n)
    {
        if (severed) {
            ++dropped;
            return;
        }
        ++carried;
        const uint32_t roll = random_() % 10;
        uint32_t edge = faults_.dropTenths;
        if (roll < edge) {
            ++dropped;
            return;
        }
        if (roll < (edge += faults_.truncateTenths)) {
            if (n > 1) {
                ++truncated;
                deliver(toHost, bytes, 1 + random_() % (n - 1));
                return;
            }
        } else if (roll < (edge += faults_.duplicateTenths)) {
            ++duplicated;
            deliver(toHost, bytes, n);
            hold(toHost, bytes, n, 64);
            return;
        } else if (roll < (edge += faults_.reorderTenths)) {
            ++reordered;
            hold(toHost, bytes, n, 16);
            return;
        }
        deliver(toHost, bytes, n);
    }
    double delayed()
    {
        if (faults_.delay <= 0.0 && faults_.jitter <= 0.0)
            return 0.0;
        return now_ + faults_.delay + faults_.jitter * static_cast<double>(random_() % 1000) / 1000.0;
    }
    // Held back up to `span` pumps, so it arrives behind datagrams sent after it.
    void hold(bool toHost, const uint8_t* bytes, size_t n, uint32_t span)
    {
        held_.push_back(
            Held{toHost, std::vector<uint8_t>(bytes, bytes + n), pumps_ + 1 + random_() % span, delayed()});
    }
    void deliver(bool toHost, const uint8_t* bytes, size_t n)
    {
        const double at = delayed();
        if (at > now_) {
            held_.push_back(Held{toHost, std::vector<uint8_t>(bytes, bytes + n), 0, at});
            return;
        }
        send(toHost, bytes, n);
    }
    void send(bool toHost, const uint8_t* bytes, size_t n)
    {
        if (toHost)
            back_.send(host_, bytes, n);
        else if (client_.valid())
            front_.send(client_, bytes, n);
    }

    std::mt19937 random_;
    LinkFaults faults_;
    tevak2::net::UdpSocket front_, back_;
    tevak2::net::Address host_, listen_, client_;
    std::deque<Held> held_;
    std::vector<uint8_t> first_;
    uint64_t pumps_ = 0;
    double now_ = 0.0;
};

} // namespace testsupport
