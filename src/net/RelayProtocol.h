#pragma once

// The relay datagram format: 0xB7, a message code, a little-endian body. The
// direct handshake and the punch probes share it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {
struct ByteWriter;
struct ByteReader;
} // namespace tevak2

namespace tevak2::net {

inline constexpr uint8_t kRelayMarker = 0xB7;
inline constexpr uint16_t kProtocolVersion = 54;
inline constexpr uint32_t kBuildVersion = 65732; // 0x000100C4
inline constexpr size_t kMaxDatagram = 1400;
inline constexpr size_t kMaxRelayBody = kMaxDatagram - 2;

enum class RelayMsg : uint8_t {
    Register = 1,
    Registered = 2,
    Resolve = 3,
    Resolved = 4,
    Join = 5,
    PeerJoin = 6,
    HostAnswer = 7,
    JoinResult = 8,
    Data = 9,
    FanOut = 10,
    Heartbeat = 11,
    Close = 12,
    ListPublic = 13,
    Listing = 14,
    EndOfList = 15,
    Metadata = 16,
    SessionEnded = 17,
    Kick = 18,
    Rekey = 19,
    ListFriends = 20,
    DirectHello = 21,
    DirectAccept = 22,
    Health = 23,
    HealthResult = 24,
    PunchRequest = 25,
    PunchIntroduction = 26,
    Probe = 27,
    CookieChallenge = 28,
};

// Refusal codes of Resolved, HostAnswer, JoinResult and DirectAccept, and the client's own reasons.
enum RelayRefusal : uint8_t {
    kRefusedNone = 0,
    kRefusedNotFound = 1,
    kRefusedFull = 2,
    kRefusedPassword = 3,
    kRefusedBanned = 4,
    kRefusedBuild = 5,
    kRefusedRateLimited = 6,
    kRefusedSessionEnded = 7,
    kRefusedMalformed = 8,
    kRefusedNoRelay = 9,
    kRefusedName = 10,
    kRefusedHostKey = 11,
    kRefusedHostChanged = 12,
    kRefusedUnverified = 13,
    kRefusedNameTaken = 14,
    kRefusedAccountSeated = 15,
};

void writeHeader(ByteWriter& w, RelayMsg code);
// A u16-length text of at most max bytes, all present; false otherwise.
bool readString(ByteReader& r, std::string& out, size_t max);
// Reads 32 bytes only when all are there.
bool readKey(ByteReader& r, uint8_t out[32]);
void writeKey(ByteWriter& w, const uint8_t key[32]);
// A u16 length and that many bytes.
void writeFrame(ByteWriter& w, const std::vector<uint8_t>& frame);
// A u16 length and that many bytes; empty when the datagram ends first.
std::vector<uint8_t> readFrame(ByteReader& r);
const char* refusalText(uint8_t code);

} // namespace tevak2::net
