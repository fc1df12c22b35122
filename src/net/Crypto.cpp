/*
 * Wraps libsodium for the session: key agreement, derived keys, sealed frames, signatures and the
 * short texts made from keys. A shared key comes from one side's secret and the other's public
 * key, can be split by label, and is handed to SecureChannel::reset, which must run before sealing
 * or opening. Both ends have to use the same labels and channel ids, or their keys and nonces
 * differ and frames fail to open. The channel alone keeps state between calls: a send counter and
 * a window of received counters. Failures are reported through return values or empty results,
 * except in key agreement, which answers with a random key.
 */
#include "net/Crypto.h"

#include "net/SessionCode.h"

#include <sodium.h>

#include <cstring>
#include <random>

namespace tevak2::net {

namespace {

void sodiumReady()
{
    // sodium_init has to run before the library's other functions. The static local makes it run
    // once, even if several threads come here first.
    static const int initialised = sodium_init();
    (void)initialised;
}

// The layout is 8 bytes of prefix, 8 of counter and 4 of channel id, both low byte first, then 4
// zeros. As the channel id is part of it, a frame sealed for one channel does not open on another.
void cryptoNonce(uint8_t nonce[24], uint64_t counter, uint32_t channelId)
{
    std::memcpy(nonce, kNoncePrefix.data(), 8);
    for (int i = 0; i < 8; ++i)
        nonce[8 + i] = static_cast<uint8_t>(counter >> (8 * i));
    for (int i = 0; i < 4; ++i)
        nonce[16 + i] = static_cast<uint8_t>(channelId >> (8 * i));
    std::memset(nonce + 20, 0, 4);
}

} // namespace

void wipeKey(Key32& key)
{
    // Unlike a plain memset, this is not removed by the optimiser when the buffer is not read
    // again.
    sodium_memzero(key.data(), key.size());
}

void wipeBytes(void* bytes, size_t n)
{
    sodium_memzero(bytes, n);
}

void randomBytes(uint8_t* out, size_t n)
{
    // The system's device by name: the default source may be a CPU instruction instead.
    std::random_device dev("/dev/urandom");
    // Each draw gives four bytes; for n = 10 there are three draws and the last one fills only
    // two. With n = 0 nothing is drawn.
    for (size_t i = 0; i < n; i += 4) {
        const uint32_t v = dev();
        for (size_t b = 0; b < 4 && i + b < n; ++b)
            out[i + b] = static_cast<uint8_t>(v >> (8 * b));
    }
}

uint64_t randomU64()
{
    std::random_device dev("/dev/urandom");
    const uint64_t high = dev();
    return (high << 32) | dev();
}

KeyPair keyPairFromSecret(const Key32& secret)
{
    sodiumReady();
    KeyPair kp;
    kp.secret = secret;
    crypto_scalarmult_base(kp.publicKey.data(), kp.secret.data());
    return kp;
}

KeyPair makeKeyPair()
{
    Key32 secret{};
    randomBytes(secret.data(), secret.size());
    KeyPair kp = keyPairFromSecret(secret);
    // Only the local copy is wiped. The returned pair still holds the secret, and its owner has to
    // wipe that one with wipeKey.
    sodium_memzero(secret.data(), secret.size());
    return kp;
}

Key32 derivePeerKey(const Key32& ownSecret, const Key32& peerPublic, std::string_view label)
{
    sodiumReady();
    Key32 raw{};
    Key32 out{};
    // Sodium refuses a public key that leads to an all-zero result. The caller then gets a random
    // key, not an error, so the failure shows later, when the other side's frames do not open.
    if (crypto_scalarmult(raw.data(), ownSecret.data(), peerPublic.data()) != 0) {
        randomBytes(out.data(), out.size());
        return out;
    }
    // The raw result serves as the hash key and the label as the message, so one agreement gives
    // unrelated keys for different labels, and the same key on both ends for the same label.
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const uint8_t*>(label.data()), label.size(),
                       raw.data(), raw.size());
    sodium_memzero(raw.data(), raw.size());
    return out;
}

Key32 deriveSubkey(const Key32& key, std::string_view label)
{
    sodiumReady();
    Key32 out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const uint8_t*>(label.data()), label.size(),
                       key.data(), key.size());
    return out;
}

void SecureChannel::reset(const Key32& k)
{
    key = k;
    // Starts at 1 because open refuses counter 0. As the counter restarts here, a key that has
    // already sealed frames must not be set again, or its nonces would repeat.
    sendCounter = 1;
    recvHighest = 0;
    recvWindow = 0;
    ready = true;
}

std::vector<uint8_t> SecureChannel::seal(const uint8_t* plain, size_t length, uint32_t channelId)
{
    if (!ready || length > kMaxSealedPlain)
        return {};
    std::vector<uint8_t> frame(kSealOverhead + length);
    sealInto(frame.data(), plain, length, channelId);
    return frame;
}

// The caller provides room for kSealOverhead + length bytes: the counter, the tag from byte 8 on,
// then the ciphertext. Returns 0 and writes nothing when the channel is not ready or the input is
// too long.
size_t SecureChannel::sealInto(uint8_t* out, const uint8_t* plain, size_t length, uint32_t channelId)
{
    if (!ready || length > kMaxSealedPlain)
        return 0;
    sodiumReady();
    // Advanced for every frame, since a nonce may be used only once per key. Two senders that
    // share a key therefore need different channel ids.
    const uint64_t counter = sendCounter++;
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(counter >> (8 * i));
    uint8_t nonce[24];
    cryptoNonce(nonce, counter, channelId);
    unsigned long long tagLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(out + kSealOverhead, out + 8, &tagLen, plain, length, out, 8,
                                                        nullptr, nonce, key.data());
    return kSealOverhead + length;
}

// Leaves plain untouched when the length or counter is refused, but empties it when authentication
// fails, so only the return value tells whether it holds a message.
bool SecureChannel::open(const uint8_t* frame, size_t length, std::vector<uint8_t>& plain, uint32_t channelId)
{
    if (!ready || length < kSealOverhead || length > kMaxFrame)
        return false;
    uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter |= static_cast<uint64_t>(frame[i]) << (8 * i);
    if (counter == 0)
        return false;
    if (counter <= recvHighest) {
        const uint64_t d = recvHighest - counter;
        // Bit d of the window stands for the counter d below the highest. With 10 as the highest,
        // counter 7 looks at bit 3; a set bit means it was already received, and 64 or more back
        // is too old to tell.
        if (d >= 64 || ((recvWindow >> d) & 1u) != 0)
            return false;
    }
    sodiumReady();
    uint8_t nonce[24];
    cryptoNonce(nonce, counter, channelId);
    plain.resize(length - kSealOverhead);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt_detached(plain.data(), nullptr, frame + kSealOverhead,
                                                            length - kSealOverhead, frame + 8, frame, 8, nonce,
                                                            key.data()) != 0) {
        plain.clear();
        return false;
    }
    // The window moves only after the frame has authenticated; otherwise a damaged frame with a
    // huge counter would make the real ones after it look too old.
    if (counter > recvHighest) {
        const uint64_t s = counter - recvHighest;
        // Shifting a 64-bit value by 64 or more is undefined, so a big jump clears the window.
        // From 10 to 12 a window of binary 1 becomes 101: 12 and 10 are seen, and 11 may still
        // come.
        recvWindow = (s < 64 ? recvWindow << s : 0) | 1u;
        recvHighest = counter;
    } else {
        recvWindow |= uint64_t(1) << (recvHighest - counter);
    }
    return true;
}

SigningKey signingKeyFromSeed(const Key32& seed)
{
    sodiumReady();
    SigningKey key;
    key.valid = crypto_sign_seed_keypair(key.publicKey.data(), key.secret.data(), seed.data()) == 0;
    return key;
}

void wipeSigningKey(SigningKey& key)
{
    sodium_memzero(key.secret.data(), key.secret.size());
    // The public half stays, but signDetached no longer signs with this key.
    key.valid = false;
}

Signature signDetached(const SigningKey& key, const std::vector<uint8_t>& message)
{
    sodiumReady();
    Signature sig{};
    // Without a valid key the signature stays all zeros and no error is raised, so callers have to
    // look at key.valid themselves.
    if (key.valid)
        crypto_sign_detached(sig.data(), nullptr, message.data(), message.size(), key.secret.data());
    return sig;
}

bool signatureValid(const Key32& publicKey, const std::vector<uint8_t>& message, const Signature& signature)
{
    sodiumReady();
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), publicKey.data()) == 0;
}

std::string keyFingerprint(const Key32& publicKey)
{
    sodiumReady();
    static constexpr std::string_view kLabel = "tevak2 host fingerprint";
    uint8_t digest[16];
    crypto_generichash(digest, sizeof digest, publicKey.data(), publicKey.size(),
                       reinterpret_cast<const uint8_t*>(kLabel.data()), kLabel.size());
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (uint8_t b : digest) {
        bits = (bits << 8) | b;
        held += 8;
        // Each character takes five bits from the top of those held. After the first byte 8 are
        // held, one character leaves 3; the next byte makes 11, two characters leave 1. Older bits
        // remain in the variable, and the mask removes them.
        while (held >= 5 && out.size() < kFingerprintLength) {
            held -= 5;
            out.push_back(kSessionCodeAlphabet[(bits >> held) & 31]);
        }
    }
    return out;
}

std::string normalizeFingerprint(const std::string& text)
{
    const std::string n = normalizeSessionCode(text);
    if (n.size() != kFingerprintLength)
        return {};
    for (char c : n)
        if (c == '\0' || std::strchr(kSessionCodeAlphabet, c) == nullptr)
            return {};
    return n;
}

std::string groupedFingerprint(const std::string& fingerprint)
{
    std::string out;
    for (size_t i = 0; i < fingerprint.size(); ++i) {
        // The dash goes before every fifth character except the first, so twelve characters become
        // groups of 5, 5 and 2 without a dash at the end.
        if (i != 0 && i % 5 == 0)
            out.push_back('-');
        out.push_back(fingerprint[i]);
    }
    return out;
}

Key32 transcriptDigest(const std::vector<uint8_t>& transcript)
{
    sodiumReady();
    Key32 out{};
    // No key is used, so both sides get the same digest exactly when they hashed the same bytes in
    // the same order.
    crypto_generichash(out.data(), out.size(), transcript.data(), transcript.size(), nullptr, 0);
    return out;
}

std::string hostScopedInstallId(const std::string& installId, const Key32& hostKey)
{
    // An empty id stays empty; hashed, it would look like a real one shared by all installs
    // without an id.
    if (installId.empty())
        return {};
    sodiumReady();
    crypto_generichash_state st;
    // The host key is the hash key, so one install shows the same id to a host each time but
    // unrelated ids to different hosts. The length 32 is mixed into the result: asking for 16
    // would give other bytes, not the first half of these.
    crypto_generichash_init(&st, hostKey.data(), hostKey.size(), 32);
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(kInstallIdPrefix.data()), kInstallIdPrefix.size());
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(installId.data()), installId.size());
    uint8_t digest[32];
    crypto_generichash_final(&st, digest, sizeof digest);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Only the first 16 bytes of the digest are written, two hex digits each, which gives 32
    // characters.
    for (int i = 0; i < 16; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::vector<uint8_t> presenceMessage(const Key32& sessionKey)
{
    // The label comes first and the raw key follows without a separator; the signer has to build
    // exactly these bytes.
    std::vector<uint8_t> msg(kPresenceLabel.begin(), kPresenceLabel.end());
    msg.insert(msg.end(), sessionKey.begin(), sessionKey.end());
    return msg;
}

bool presenceSignatureValid(const Key32& accountKey, const Key32& sessionKey, const std::array<uint8_t, 64>& signature)
{
    bool zero = true;
    for (uint8_t b : accountKey)
        zero = zero && b == 0;
    // An account key of nothing but zeros is refused here, so an unset field does not reach the
    // signature check.
    if (zero)
        return false;
    sodiumReady();
    const std::vector<uint8_t> msg = presenceMessage(sessionKey);
    return crypto_sign_verify_detached(signature.data(), msg.data(), msg.size(), accountKey.data()) == 0;
}

std::vector<uint8_t> guestAccountMessage(const Key32& sessionKey)
{
    std::vector<uint8_t> msg(kGuestAccountLabel.begin(), kGuestAccountLabel.end());
    msg.insert(msg.end(), sessionKey.begin(), sessionKey.end());
    return msg;
}

bool guestAccountSignatureValid(const Key32& accountKey, const Key32& sessionKey, const Signature& signature)
{
    bool zero = true;
    for (uint8_t b : accountKey)
        zero = zero && b == 0;
    // The zero test comes first, so the message is built and verified only for a key that is set.
    return !zero && signatureValid(accountKey, guestAccountMessage(sessionKey), signature);
}

} // namespace tevak2::net
