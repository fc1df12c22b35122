#pragma once

// A scripted rendezvous relay on loopback for transport tests: one session,
// registration, code lookup with the build gate, join forwarding, data and
// fan-out forwarding, heartbeats, kicks, re-keys and punch introductions. It
// checks nothing else.

#include "net/RelayProtocol.h"
#include "net/Socket.h"
#include "world/ByteIO.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class FakeRelay {
public:
    static constexpr uint64_t kSession = 0x1122334455667788ull;
    static constexpr const char* kCode = "ABCD2345WXYZ";

    bool open(const std::string& bindHost) { return m_socket.open(0, bindHost); }
    uint16_t port() const { return m_socket.localPort(); }
    // Stops answering (a relay gone silent) while set.
    bool silent = false;
    int registrations = 0;
    // Punch requests heard; each is answered with an introduction to these
    // candidates (none: left unanswered).
    int punchRequests = 0;
    std::vector<tevak2::net::Address> punchCandidates;

    void pump()
    {
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = m_socket.recv(buf, sizeof buf, from)) > 0;) {
            if (n < 2 || buf[0] != tevak2::net::kRelayMarker || silent)
                continue;
            handle(static_cast<tevak2::net::RelayMsg>(buf[1]), buf + 2, static_cast<size_t>(n - 2), from);
        }
    }

private:
    void sendTo(const tevak2::net::Address& to, tevak2::net::RelayMsg code, const std::vector<uint8_t>& body)
    {
        tevak2::ByteWriter w;
        tevak2::net::writeHeader(w, code);
        w.data.insert(w.data.end(), body.begin(), body.end());
        m_socket.send(to, w.data.data(), w.data.size());
    }

    void handle(tevak2::net::RelayMsg code, const uint8_t* body, size_t n, const tevak2::net::Address& from)
    {
        using tevak2::net::RelayMsg;
        tevak2::ByteReader r(body, n);
        tevak2::ByteWriter w;
        switch (code) {
        case RelayMsg::Register: {
            ++registrations;
            m_host = from;
            m_protocol = r.u16();
            m_build = r.u32();
            std::string name;
            tevak2::net::readString(r, name, 64);
            r.pos += 4;
            tevak2::net::readKey(r, m_hostKey);
            w.u64(kSession);
            w.str(kCode);
            sendTo(from, RelayMsg::Registered, w.data);
            break;
        }
        case RelayMsg::Resolve: {
            std::string code;
            tevak2::net::readString(r, code, 24);
            const uint16_t protocol = r.u16();
            const uint32_t build = r.u32();
            if (code != kCode) {
                w.u8(1);
            } else if (protocol != m_protocol || build != m_build) {
                w.u8(5);
            } else {
                w.u8(0);
                w.u64(kSession);
                w.u32(m_nextPeer);
                w.data.insert(w.data.end(), m_hostKey, m_hostKey + 32);
                m_pending[m_nextPeer++] = from;
            }
            sendTo(from, RelayMsg::Resolved, w.data);
            break;
        }
        case RelayMsg::Join: sendTo(m_host, RelayMsg::PeerJoin, std::vector<uint8_t>(body, body + n)); break;
        case RelayMsg::HostAnswer: {
            r.u64();
            const uint32_t peer = r.u32();
            const uint8_t verdict = r.u8();
            if (verdict == 0 && m_pending.count(peer))
                m_clients[peer] = m_pending[peer];
            w.u32(peer);
            w.data.insert(w.data.end(), body + 12, body + n);
            if (m_pending.count(peer))
                sendTo(m_pending[peer], RelayMsg::JoinResult, w.data);
            break;
        }
        case RelayMsg::Data: {
            r.u64();
            const uint32_t peer = r.u32();
            const std::vector<uint8_t> copy(body, body + n);
            if (from == m_host) {
                if (m_clients.count(peer))
                    sendTo(m_clients[peer], RelayMsg::Data, copy);
            } else {
                sendTo(m_host, RelayMsg::Data, copy);
            }
            break;
        }
        case RelayMsg::FanOut:
            for (const auto& [peer, addr] : m_clients)
                sendTo(addr, RelayMsg::FanOut, std::vector<uint8_t>(body, body + n));
            break;
        case RelayMsg::Heartbeat: sendTo(from, RelayMsg::Heartbeat, std::vector<uint8_t>(body, body + n)); break;
        case RelayMsg::Kick: {
            r.u64();
            const uint32_t peer = r.u32();
            w.u64(kSession);
            if (m_clients.count(peer)) {
                sendTo(m_clients[peer], RelayMsg::Kick, w.data);
                m_clients.erase(peer);
            }
            break;
        }
        case RelayMsg::Rekey: {
            r.u64();
            const uint32_t peer = r.u32();
            w.u32(peer);
            w.data.insert(w.data.end(), body + 12, body + n);
            if (m_clients.count(peer))
                sendTo(m_clients[peer], RelayMsg::Rekey, w.data);
            break;
        }
        case RelayMsg::PunchRequest: {
            ++punchRequests;
            r.u64();
            const uint32_t peer = r.u32();
            if (punchCandidates.empty())
                break;
            w.u64(kSession);
            w.u32(peer);
            w.u8(static_cast<uint8_t>(punchCandidates.size()));
            for (const tevak2::net::Address& a : punchCandidates) {
                w.data.insert(w.data.end(), a.bytes.begin(), a.bytes.end());
                w.u16(a.port);
            }
            sendTo(from, RelayMsg::PunchIntroduction, w.data);
            break;
        }
        default: break;
        }
    }

    tevak2::net::UdpSocket m_socket;
    tevak2::net::Address m_host;
    uint8_t m_hostKey[32] = {};
    uint16_t m_protocol = 0;
    uint32_t m_build = 0;
    uint32_t m_nextPeer = 1;
    std::map<uint32_t, tevak2::net::Address> m_pending, m_clients;
};

} // namespace testsupport
