#include "net/RelayDirectory.h"

#include "net/RelayProtocol.h"
#include "util/PeerText.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstring>

namespace tevak2::net {

namespace {

constexpr double kDirectoryTimeout = 10.0;
constexpr size_t kDirectoryMaxKeys = 32;

std::string directoryText(ByteReader& r)
{
    const size_t n = r.u16();
    const size_t take = std::min(n, r.remaining());
    std::string s = cleanPeerText(std::string_view(reinterpret_cast<const char*>(r.data + r.pos), take), 64);
    r.pos += take;
    return s;
}

ServerListing readListing(ByteReader& r)
{
    ServerListing l;
    l.code = directoryText(r);
    l.name = directoryText(r);
    if (r.remaining() >= 1)
        l.players = r.u8();
    if (r.remaining() >= 1)
        l.maxPlayers = r.u8();
    l.passwordRequired = r.u8() != 0;
    l.pvp = r.u8() != 0;
    l.protocol = r.u16();
    l.build = r.u32();
    if (r.remaining() >= 32)
        std::memcpy(l.accountPublic.data(), r.data + r.pos, 32);
    return l;
}

} // namespace

bool RelayDirectory::query(const std::string& relayHost, uint16_t relayPort)
{
    m_socket.close();
    m_listings.clear();
    m_keys.clear();
    m_error.clear();
    m_sent = false;
    m_done = false;
    m_sentAt = 0.0;
    if (relayHost.empty()) {
        m_error = "No self-hosted relay is configured";
        m_done = true;
        return false;
    }
    m_relay = Address::resolve(relayHost, relayPort);
    if (!m_relay.valid()) {
        m_error = "Relay address could not be resolved";
        m_done = true;
        return false;
    }
    return m_socket.openRelay(relayHost, relayPort);
}

bool RelayDirectory::queryFriends(const std::string& relayHost, uint16_t relayPort,
                                  const std::vector<std::array<uint8_t, 32>>& keys)
{
    if (!query(relayHost, relayPort))
        return false;
    m_keys.assign(keys.begin(), keys.begin() + static_cast<long>(std::min(keys.size(), kDirectoryMaxKeys)));
    return true;
}

void RelayDirectory::update(double now)
{
    if (m_done || !m_socket.isOpen())
        return;
    if (!m_sent) {
        ByteWriter w;
        writeHeader(w, m_keys.empty() ? RelayMsg::ListPublic : RelayMsg::ListFriends);
        w.u16(kProtocolVersion);
        w.u32(kBuildVersion);
        if (!m_keys.empty()) {
            w.u8(static_cast<uint8_t>(m_keys.size()));
            for (const auto& k : m_keys)
                w.data.insert(w.data.end(), k.begin(), k.end());
        }
        const bool ok = m_socket.send(m_relay, w.data.data(), w.data.size());
        // A failed send still starts the clock, so the time-out ends the query.
        if (ok || m_sentAt == 0.0)
            m_sentAt = now;
        m_sent = ok;
    }
    // One byte more than a datagram may hold, so that a longer one shows.
    uint8_t buf[kMaxDatagram + 1];
    for (;;) {
        Address from;
        const int n = m_socket.recv(buf, sizeof buf, from);
        if (n <= 0)
            break;
        if (!(from == m_relay) || n < 2 || static_cast<size_t>(n) > kMaxDatagram || buf[0] != kRelayMarker)
            continue;
        ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
        if (buf[1] == static_cast<uint8_t>(RelayMsg::Listing)) {
            m_listings.push_back(readListing(r));
        } else if (buf[1] == static_cast<uint8_t>(RelayMsg::EndOfList)) {
            const double ms = std::clamp((now - m_sentAt) * 1000.0, 0.0, 65535.0);
            for (ServerListing& l : m_listings)
                l.pingMs = static_cast<uint16_t>(ms);
            m_done = true;
        }
    }
    if (!m_done && m_sentAt > 0.0 && now - m_sentAt > kDirectoryTimeout) {
        m_done = true;
        if (m_listings.empty())
            m_error = "Relay did not respond";
    }
}

} // namespace tevak2::net
