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
    explicit LossyLink(uint32_t seed, LinkFaults faults = {}) : m_random(seed), m_faults(faults) {}

    bool open(const tevak2::net::Address& host)
    {
        m_host = host;
        if (!m_front.open(0, "127.0.0.1") || !m_back.open(0, "127.0.0.1"))
            return false;
        m_listen = tevak2::net::Address::resolve("127.0.0.1", m_front.localPort());
        return true;
    }
    uint16_t port() const { return m_listen.port; }

    // now: the caller's clock, which the delays are measured on.
    void pump(double now = 0.0)
    {
        ++m_pumps;
        m_now = now;
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = m_front.recv(buf, sizeof buf, from)) > 0;) {
            m_client = from;
            if (m_first.empty())
                m_first.assign(buf, buf + n);
            carry(true, buf, static_cast<size_t>(n));
        }
        if (m_faults.replayFirstAt != 0 && m_pumps == m_faults.replayFirstAt && !m_first.empty())
            deliver(true, m_first.data(), m_first.size());
        for (int n; (n = m_back.recv(buf, sizeof buf, from)) > 0;)
            carry(false, buf, static_cast<size_t>(n));
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (it->releaseAt > m_pumps || it->releaseTime > m_now) {
                ++it;
                continue;
            }
            send(it->toHost, it->bytes.data(), it->bytes.size());
            it = m_held.erase(it);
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
        const uint32_t roll = m_random() % 10;
        uint32_t edge = m_faults.dropTenths;
        if (roll < edge) {
            ++dropped;
            return;
        }
        if (roll < (edge += m_faults.truncateTenths)) {
            if (n > 1) {
                ++truncated;
                deliver(toHost, bytes, 1 + m_random() % (n - 1));
                return;
            }
        } else if (roll < (edge += m_faults.duplicateTenths)) {
            ++duplicated;
            deliver(toHost, bytes, n);
            hold(toHost, bytes, n, 64);
            return;
        } else if (roll < (edge += m_faults.reorderTenths)) {
            ++reordered;
            hold(toHost, bytes, n, 16);
            return;
        }
        deliver(toHost, bytes, n);
    }
    double delayed()
    {
        if (m_faults.delay <= 0.0 && m_faults.jitter <= 0.0)
            return 0.0;
        return m_now + m_faults.delay + m_faults.jitter * static_cast<double>(m_random() % 1000) / 1000.0;
    }
    // Held back up to `span` pumps, so it arrives behind datagrams sent after it.
    void hold(bool toHost, const uint8_t* bytes, size_t n, uint32_t span)
    {
        m_held.push_back(
            Held{toHost, std::vector<uint8_t>(bytes, bytes + n), m_pumps + 1 + m_random() % span, delayed()});
    }
    void deliver(bool toHost, const uint8_t* bytes, size_t n)
    {
        const double at = delayed();
        if (at > m_now) {
            m_held.push_back(Held{toHost, std::vector<uint8_t>(bytes, bytes + n), 0, at});
            return;
        }
        send(toHost, bytes, n);
    }
    void send(bool toHost, const uint8_t* bytes, size_t n)
    {
        if (toHost)
            m_back.send(m_host, bytes, n);
        else if (m_client.valid())
            m_front.send(m_client, bytes, n);
    }

    std::mt19937 m_random;
    LinkFaults m_faults;
    tevak2::net::UdpSocket m_front, m_back;
    tevak2::net::Address m_host, m_listen, m_client;
    std::deque<Held> m_held;
    std::vector<uint8_t> m_first;
    uint64_t m_pumps = 0;
    double m_now = 0.0;
};

} // namespace testsupport
