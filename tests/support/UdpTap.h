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
        host_ = host;
        if (!socket_.open(0, loopback))
            return false;
        listen_ = tevak2::net::Address::resolve(loopback, socket_.localPort());
        return toHost_.open(0, loopback);
    }
    // Where the client dials.
    const tevak2::net::Address& address() const { return listen_; }

    // Forwards what waits; drop decides per datagram (true: lost). Returns how many moved.
    int pump(const std::function<bool(bool toHost)>& drop = {})
    {
        int moved = 0;
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = socket_.recv(buf, sizeof buf, from)) > 0;) {
            client_ = from;
            seenToHost.emplace_back(buf, buf + n);
            if (!drop || !drop(true))
                toHost_.send(host_, buf, static_cast<size_t>(n));
            ++moved;
        }
        for (int n; (n = toHost_.recv(buf, sizeof buf, from)) > 0;) {
            seenToClient.emplace_back(buf, buf + n);
            if (!drop || !drop(false))
                socket_.send(client_, buf, static_cast<size_t>(n));
            ++moved;
        }
        return moved;
    }
    // Sends bytes to the host as if the client had sent them.
    void injectToHost(const std::vector<uint8_t>& bytes) { toHost_.send(host_, bytes.data(), bytes.size()); }
    void injectToClient(const std::vector<uint8_t>& bytes) { socket_.send(client_, bytes.data(), bytes.size()); }

    std::vector<std::vector<uint8_t>> seenToHost, seenToClient;

private:
    tevak2::net::UdpSocket socket_, toHost_;
    tevak2::net::Address host_, listen_, client_;
};

} // namespace testsupport
