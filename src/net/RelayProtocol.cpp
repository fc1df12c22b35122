/*
 * Encodes and decodes the pieces that relay messages are built from. The writers append to a
 * growing buffer. The readers check the remaining bytes first and move the read position past what
 * they took, so calls must follow the order of the fields on the wire. Refusal codes turn into
 * player-facing text here too.
 */
#include "net/RelayProtocol.h"

#include "world/ByteIO.h"

#include <cstring>

namespace tevak2::net {

void writeHeader(ByteWriter& w, RelayMsg code)
{
    w.u8(kRelayMarker);
    w.u8(static_cast<uint8_t>(code));
}

// On a bad length the prefix is already consumed and out is untouched, so the caller should give
// up on the datagram.
bool readString(ByteReader& r, std::string& out, size_t max)
{
    if (r.remaining() < 2)
        return false;
    const size_t n = r.u16();
    if (n > max || n > r.remaining())
        return false;
    out.assign(reinterpret_cast<const char*>(r.data + r.pos), n);
    r.pos += n;
    return true;
}

bool readKey(ByteReader& r, uint8_t out[32])
{
    if (r.remaining() < 32)
        return false;
    std::memcpy(out, r.data + r.pos, 32);
    r.pos += 32;
    return true;
}

void writeKey(ByteWriter& w, const uint8_t key[32])
{
    w.data.insert(w.data.end(), key, key + 32);
}

// The prefix has 16 bits, so the frame must be at most 65535 bytes.
void writeFrame(ByteWriter& w, const std::vector<uint8_t>& frame)
{
    w.u16(static_cast<uint16_t>(frame.size()));
    w.data.insert(w.data.end(), frame.begin(), frame.end());
}

// A zero length and a cut-off frame both give an empty vector; in the second case only the prefix
// was consumed.
std::vector<uint8_t> readFrame(ByteReader& r)
{
    const size_t n = r.u16();
    if (n > r.remaining())
        return {};
    std::vector<uint8_t> out(r.data + r.pos, r.data + r.pos + n);
    r.pos += n;
    return out;
}

// kRefusedNone gives an empty text. kRefusedMalformed has no case of its own and shares the
// default with unknown codes.
const char* refusalText(uint8_t code)
{
    switch (code) {
    case kRefusedNone: return "";
    case kRefusedNotFound: return "Session not found";
    case kRefusedFull: return "Session is full";
    case kRefusedPassword: return "Wrong password";
    case kRefusedBanned: return "You are banned from this host";
    case kRefusedBuild: return "Incompatible game build";
    case kRefusedRateLimited: return "Too many join attempts";
    case kRefusedSessionEnded: return "Host ended the session";
    case kRefusedNoRelay: return "No self-hosted relay is configured";
    case kRefusedName: return "Player name refused: use 1 to 32 letters, digits, single spaces, '_', '-' or '.'";
    case kRefusedNameTaken: return "Player name refused: that name, or one that looks like it, is already in the session; choose another on the ACCOUNT page";
    case kRefusedAccountSeated: return "Join refused: your account is already playing in this session; leave it there first";
    case kRefusedHostKey: return "The host's identity does not match the one you were given";
    case kRefusedHostChanged: return "The host's identity changed since the last join";
    case kRefusedUnverified: return "The host's answer failed its identity check";
    default: return "Relay rejected a malformed request";
    }
}

} // namespace tevak2::net
