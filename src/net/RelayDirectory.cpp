/*
 * Asks a relay for its servers and gathers the answers, one datagram for each listing, until an
 * end marker comes. query clears the last result and opens the socket; update must then be called
 * repeatedly, as it sends the request, drains what has arrived and watches the time-out. done_ and
 * error_ carry the outcome.
 */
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
    // The stated length is held to what is left: 500 stated with 20 bytes remaining takes 20.
    const size_t take = std::min(n, r.remaining());
    std::string s = cleanPeerText(std::string_view(reinterpret_cast<const char*>(r.data + r.pos), take), 64);
    // Moves by the raw bytes, not the cleaned text's length, so the next field starts in the right
    // place.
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
    // A key is taken whole or not at all.
    if (r.remaining() >= 32)
        std::memcpy(l.accountPublic.data(), r.data + r.pos, 32);
    return l;
}

} // namespace

bool RelayDirectory::query(const std::string& relayHost, uint16_t relayPort)
{
    socket_.close();
    listings_.clear();
    keys_.clear();
    error_.clear();
    sent_ = false;
    done_ = false;
    sentAt_ = 0.0;
    if (relayHost.empty()) {
        error_ = "No self-hosted relay is configured";
        done_ = true;
        return false;
    }
    relay_ = Address::resolve(relayHost, relayPort);
    if (!relay_.valid()) {
        error_ = "Relay address could not be resolved";
        done_ = true;
        return false;
    }
    return socket_.openRelay(relayHost, relayPort);
}

bool RelayDirectory::queryFriends(const std::string& relayHost, uint16_t relayPort,
                                  const std::vector<std::array<uint8_t, 32>>& keys)
{
    if (!query(relayHost, relayPort))
        return false;
    // Must follow query, which empties keys_. Of 40 keys the first 32 are sent, so the count fits
    // its single byte.
    keys_.assign(keys.begin(), keys.begin() + static_cast<long>(std::min(keys.size(), kDirectoryMaxKeys)));
    return true;
}

void RelayDirectory::update(double now)
{
    if (done_ || !socket_.isOpen())
        return;
    if (!sent_) {
        ByteWriter w;
        writeHeader(w, keys_.empty() ? RelayMsg::ListPublic : RelayMsg::ListFriends);
        w.u16(kProtocolVersion);
        w.u32(kBuildVersion);
        if (!keys_.empty()) {
            w.u8(static_cast<uint8_t>(keys_.size()));
            for (const auto& k : keys_)
                w.data.insert(w.data.end(), k.begin(), k.end());
        }
        const bool ok = socket_.send(relay_, w.data.data(), w.data.size());
        // A failed send still starts the clock, so the time-out ends the query.
        if (ok || sentAt_ == 0.0)
            sentAt_ = now;
        // A failed send is tried again on the next update. Success restarts the clock, so the ping
        // leaves out the failed tries.
        sent_ = ok;
    }
    // One byte more than a datagram may hold, so that a longer one shows.
    uint8_t buf[kMaxDatagram + 1];
    for (;;) {
        Address from;
        const int n = socket_.recv(buf, sizeof buf, from);
        if (n <= 0)
            break;
        // Skips datagrams from other senders, ones too short for marker and type, and oversized
        // ones, then goes on draining.
        if (!(from == relay_) || n < 2 || static_cast<size_t>(n) > kMaxDatagram || buf[0] != kRelayMarker)
            continue;
        ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
        if (buf[1] == static_cast<uint8_t>(RelayMsg::Listing)) {
            listings_.push_back(readListing(r));
        } else if (buf[1] == static_cast<uint8_t>(RelayMsg::EndOfList)) {
            // One ping serves the whole list: sent at 12.25 and ended at 12.5 gives 250. The clamp
            // keeps it within 16 bits.
            const double ms = std::clamp((now - sentAt_) * 1000.0, 0.0, 65535.0);
            for (ServerListing& l : listings_)
                l.pingMs = static_cast<uint16_t>(ms);
            done_ = true;
        }
    }
    // Listings that came before the time-out are kept, and then no error is set.
    if (!done_ && sentAt_ > 0.0 && now - sentAt_ > kDirectoryTimeout) {
        done_ = true;
        if (listings_.empty())
            error_ = "Relay did not respond";
    }
}

} // namespace tevak2::net
