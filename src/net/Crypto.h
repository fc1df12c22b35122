#pragma once

// The sealing toolkit of the transport, on libsodium's primitives: X25519 key
// pairs, BLAKE2b key derivation, XChaCha20-Poly1305 channels with a 64-frame
// replay window, the host-scoped install id and the signed presence message.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevak2::net {

using Key32 = std::array<uint8_t, 32>;

// Fixed protocol labels shared by every build that is to interoperate.
inline constexpr std::string_view kDirectKeyContext = "tevak2 direct v1"; // 16 bytes
inline constexpr std::string_view kRelayKeyContext = "tevak2 relay v1"; // 15 bytes
inline constexpr std::string_view kHostToClientLabel = "t2 host>client"; // 14 bytes
inline constexpr std::string_view kClientToHostLabel = "t2 client>host"; // 14 bytes
inline constexpr std::string_view kPunchHostToClientLabel = "t2 punch host>client"; // 20 bytes
inline constexpr std::string_view kPunchClientToHostLabel = "t2 punch client>host"; // 20 bytes
inline constexpr std::string_view kNoncePrefix = "t2nonce1"; // 8 bytes
inline constexpr std::string_view kInstallIdPrefix = "tevak2 install id:"; // 18 bytes
inline constexpr std::string_view kPresenceLabel = "tevak2 presence v1"; // 18 bytes
inline constexpr std::string_view kDirectTranscriptLabel = "tevak2 direct v2"; // 16 bytes
inline constexpr std::string_view kRelayAnswerLabel = "tevak2 relay answer v1"; // 22 bytes
inline constexpr std::string_view kGuestAccountLabel = "tevak2 guest account v1"; // 23 bytes
inline constexpr size_t kFingerprintLength = 20;

inline constexpr size_t kMaxSealedPlain = 1350;
inline constexpr size_t kSealOverhead = 24;
inline constexpr size_t kMaxFrame = 1400;

struct KeyPair {
    Key32 secret{};
    Key32 publicKey{};
};

KeyPair makeKeyPair();
KeyPair keyPairFromSecret(const Key32& secret);
// BLAKE2b keyed with the X25519 shared secret over the label. A peer key that
// yields no usable shared secret (a low-order point) gives a random key, so
// nothing the other side seals ever opens.
Key32 derivePeerKey(const Key32& ownSecret, const Key32& peerPublic, std::string_view label);
Key32 deriveSubkey(const Key32& key, std::string_view label);
// Overwrites a key so that it does not outlive its use in memory.
void wipeKey(Key32& key);
void wipeBytes(void* bytes, size_t n);
// Random bytes from the system source.
void randomBytes(uint8_t* out, size_t n);
uint64_t randomU64();

// One direction of a sealed stream. Owned by the transport's thread.
struct SecureChannel {
    Key32 key{};
    uint64_t sendCounter = 1;
    uint64_t recvHighest = 0;
    uint64_t recvWindow = 0;
    bool ready = false;

    void reset(const Key32& k);
    // Counter, tag, ciphertext; empty when not ready or over 1350 bytes.
    std::vector<uint8_t> seal(const uint8_t* plain, size_t length, uint32_t channelId);
    // The same into out (room for length + 24 bytes); the frame's size, 0 on refusal.
    size_t sealInto(uint8_t* out, const uint8_t* plain, size_t length, uint32_t channelId);
    // False for a short, long, replayed, too old or forged frame; plain is then untouched or emptied.
    bool open(const uint8_t* frame, size_t length, std::vector<uint8_t>& plain, uint32_t channelId);
};

// A long-term Ed25519 signing key: the host's identity that joiners check.
struct SigningKey {
    std::array<uint8_t, 64> secret{};
    Key32 publicKey{};
    bool valid = false;
};
using Signature = std::array<uint8_t, 64>;

SigningKey signingKeyFromSeed(const Key32& seed);
void wipeSigningKey(SigningKey& key);
Signature signDetached(const SigningKey& key, const std::vector<uint8_t>& message);
bool signatureValid(const Key32& publicKey, const std::vector<uint8_t>& message, const Signature& signature);
// 20 symbols of the session-code alphabet over a BLAKE2b digest of the key
// (100 bits): short enough to read aloud, far too long to forge.
std::string keyFingerprint(const Key32& publicKey);
// The fingerprint normalised like a session code; empty when it is not one.
std::string normalizeFingerprint(const std::string& text);
// The fingerprint in groups of five for people to compare.
std::string groupedFingerprint(const std::string& fingerprint);
// A 32-byte digest of a handshake transcript, for binding session keys to it.
Key32 transcriptDigest(const std::vector<uint8_t>& transcript);

std::string hostScopedInstallId(const std::string& installId, const Key32& hostKey);
std::vector<uint8_t> presenceMessage(const Key32& sessionKey);
bool presenceSignatureValid(const Key32& accountKey, const Key32& sessionKey, const std::array<uint8_t, 64>& signature);
// What a joining guest's account key signs: the label and the guest's own key
// of this one sealed session, so that the proof names no other session.
std::vector<uint8_t> guestAccountMessage(const Key32& sessionKey);
// False for an all-zero account key and for a signature over any other session key.
bool guestAccountSignatureValid(const Key32& accountKey, const Key32& sessionKey, const Signature& signature);

} // namespace tevak2::net
