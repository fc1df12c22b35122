/*
 * Plays the relay's end of the protocol on one UDP socket without a thread: traffic moves only
 * when the test calls pump(), which passes each datagram to handle(), which replies or forwards
 * through sendTo(). Register stores the host's address, key and build, which Resolve needs to
 * match a joiner. Resolve then gives the joiner a peer number and a place in pending_, and an
 * accepting HostAnswer copies it to clients_. Traffic from the host, kicks and re-keys reach only
 * peers in clients_.
 */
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

    // Port 0 lets the system choose a free port, which port() reports afterwards.
    bool open(const std::string& bindHost) { return socket_.open(0, bindHost); }
    uint16_t port() const { return socket_.localPort(); }
    // Stops answering (a relay gone silent) while set.
    bool silent = false;
    // Counts repeats too, so a test can tell that a host registered again.
    int registrations = 0;
    // Punch requests heard; each is answered with an introduction to these
    // candidates (none: left unanswered).
    int punchRequests = 0;
    std::vector<tevak2::net::Address> punchCandidates;

    void pump()
    {
        uint8_t buf[1500];
        tevak2::net::Address from;
        for (int n; (n = socket_.recv(buf, sizeof buf, from)) > 0;) {
            // While silent is set, datagrams are still read and dropped, so none wait in the
            // socket to be answered once it is cleared. Anything under two bytes lacks the marker
            // or the message code.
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
        socket_.send(to, w.data.data(), w.data.size());
    }

    void handle(tevak2::net::RelayMsg code, const uint8_t* body, size_t n, const tevak2::net::Address& from)
    {
        using tevak2::net::RelayMsg;
        tevak2::ByteReader r(body, n);
        tevak2::ByteWriter w;
        switch (code) {
        case RelayMsg::Register: {
            ++registrations;
            // The host is known by the address its datagram came from, and a later registration
            // replaces it.
            host_ = from;
            protocol_ = r.u16();
            build_ = r.u32();
            std::string name;
            tevak2::net::readString(r, name, 64);
            // Steps over four unused bytes between the name and the key; without this the key
            // would be read from the wrong offset.
            r.pos += 4;
            tevak2::net::readKey(r, hostKey_);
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
            // The code is tested first, so a wrong code answers 1 even when the build differs as
            // well. A right code with another protocol or build answers 5, and a full match
            // answers 0 followed by the session, peer number and host key.
            if (code != kCode) {
                w.u8(1);
            } else if (protocol != protocol_ || build != build_) {
                w.u8(5);
            } else {
                w.u8(0);
                w.u64(kSession);
                w.u32(nextPeer_);
                w.data.insert(w.data.end(), hostKey_, hostKey_ + 32);
                // Stored under the same number just written to the reply, and only then advanced.
                // A joiner that asks twice gets two numbers.
                pending_[nextPeer_++] = from;
            }
            sendTo(from, RelayMsg::Resolved, w.data);
            break;
        }
        case RelayMsg::Join: sendTo(host_, RelayMsg::PeerJoin, std::vector<uint8_t>(body, body + n)); break;
        case RelayMsg::HostAnswer: {
            // Read only to move past the session id, as there is just one session; the peer number
            // follows it.
            r.u64();
            const uint32_t peer = r.u32();
            const uint8_t verdict = r.u8();
            // Verdict 0 admits the peer. Any other verdict is still sent on below, so a refused
            // joiner hears its answer.
            if (verdict == 0 && pending_.count(peer))
                clients_[peer] = pending_[peer];
            w.u32(peer);
            // Offset 12 is the 8-byte session id plus the 4-byte peer number. The verdict byte
            // read above lies after it and so is forwarded again with the rest.
            w.data.insert(w.data.end(), body + 12, body + n);
            if (pending_.count(peer))
                sendTo(pending_[peer], RelayMsg::JoinResult, w.data);
            break;
        }
        case RelayMsg::Data: {
            r.u64();
            const uint32_t peer = r.u32();
            const std::vector<uint8_t> copy(body, body + n);
            // The sender's address decides the direction: the host's data goes to the numbered
            // client, or is dropped if that peer was not admitted, and data from elsewhere goes to
            // the host.
            if (from == host_) {
                if (clients_.count(peer))
                    sendTo(clients_[peer], RelayMsg::Data, copy);
            } else {
                sendTo(host_, RelayMsg::Data, copy);
            }
            break;
        }
        case RelayMsg::FanOut:
            // Reaches admitted peers only; a joiner still waiting for the host's answer gets
            // nothing.
            for (const auto& [peer, addr] : clients_)
                sendTo(addr, RelayMsg::FanOut, std::vector<uint8_t>(body, body + n));
            break;
        case RelayMsg::Heartbeat: sendTo(from, RelayMsg::Heartbeat, std::vector<uint8_t>(body, body + n)); break;
        case RelayMsg::Kick: {
            r.u64();
            const uint32_t peer = r.u32();
            w.u64(kSession);
            if (clients_.count(peer)) {
                sendTo(clients_[peer], RelayMsg::Kick, w.data);
                // Erased after the notice is sent, since the address comes from this map. Later
                // data and fan-outs from the host then pass the peer by.
                clients_.erase(peer);
            }
            break;
        }
        case RelayMsg::Rekey: {
            r.u64();
            const uint32_t peer = r.u32();
            w.u32(peer);
            // Rebuilt as in HostAnswer, with the session id dropped and the peer number kept in
            // front, but looked up among admitted peers.
            w.data.insert(w.data.end(), body + 12, body + n);
            if (clients_.count(peer))
                sendTo(clients_[peer], RelayMsg::Rekey, w.data);
            break;
        }
        case RelayMsg::PunchRequest: {
            ++punchRequests;
            r.u64();
            const uint32_t peer = r.u32();
            // The request has already been counted, so a test can watch for retries while leaving
            // them unanswered.
            if (punchCandidates.empty())
                break;
            w.u64(kSession);
            w.u32(peer);
            w.u8(static_cast<uint8_t>(punchCandidates.size()));
            for (const tevak2::net::Address& a : punchCandidates) {
                w.data.insert(w.data.end(), a.bytes.begin(), a.bytes.end());
                w.u16(a.port);
            }
            // Only the peer that asked is introduced; the host is sent nothing here.
            sendTo(from, RelayMsg::PunchIntroduction, w.data);
            break;
        }
        default: break;
        }
    }

    tevak2::net::UdpSocket socket_;
    tevak2::net::Address host_;
    uint8_t hostKey_[32] = {};
    uint16_t protocol_ = 0;
    uint32_t build_ = 0;
    uint32_t nextPeer_ = 1;
    // Both are keyed by peer number. Entries stay in pending_ after admission, and a kick removes
    // a peer from clients_ alone.
    std::map<uint32_t, tevak2::net::Address> pending_, clients_;
};

} // namespace testsupport
