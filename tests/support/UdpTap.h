#pragma once

// A datagram tap on loopback between a client and the host it dials: the client
// is pointed at the tap, which forwards both ways and keeps what it saw, so a
// test can drop, replay, reorder or damage real sealed datagrams.

#include "net/Socket.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

class UdpTap {
public:
    // Listens on an ephemeral port of the given loopback text ("127.0.0.1" or "::1").
    bool open(const std::string& loopback, const tevak2::net::Address& host)
    {
        m_host = host;
        if (!m_socket.open(0, loopback))
            return false;
        m_listen = tevak2::net::Address::resolve(loopback, m_socket.localPort());
        return m_toHost.open(0, loopback);
    }
    // Where the client dials.
    const tevak2::net::Address& address() const { return m_listen; }

    // Forwards what waits; drop decides per datagram (true: lost). Returns how many moved.
    int pump(const std::function<bool(bool toHost)>& drop = {})
    {
        int moved = 0;
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = m_socket.recv(buf, sizeof buf, from)) > 0;) {
            m_client = from;
            seenToHost.emplace_back(buf, buf + n);
            if (!drop || !drop(true))
                m_toHost.send(m_host, buf, static_cast<size_t>(n));
            ++moved;
        }
        for (int n; (n = m_toHost.recv(buf, sizeof buf, from)) > 0;) {
            seenToClient.emplace_back(buf, buf + n);
            if (!drop || !drop(false))
                m_socket.send(m_client, buf, static_cast<size_t>(n));
            ++moved;
        }
        return moved;
    }
    // Sends bytes to the host as if the client had sent them.
    void injectToHost(const std::vector<uint8_t>& bytes) { m_toHost.send(m_host, bytes.data(), bytes.size()); }
    void injectToClient(const std::vector<uint8_t>& bytes) { m_socket.send(m_client, bytes.data(), bytes.size()); }

    std::vector<std::vector<uint8_t>> seenToHost, seenToClient;

private:
    tevak2::net::UdpSocket m_socket, m_toHost;
    tevak2::net::Address m_host, m_listen, m_client;
};

} // namespace testsupport
