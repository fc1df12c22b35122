// Sealed channels: key agreement on both sides, frames that open once, a table
// of damaged frames that are all refused with the channel still usable after,
// reordering inside the replay window, wrong keys and channel ids, the limits,
// the host-scoped install id, the presence signature and the device the draws
// come from.

#include "net/Crypto.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

// Two ends of one direction, host to client. Each end derives the key from its own secret and the
// other's public key, and both must use the same context and label, or nothing tx seals would open
// at rx.
struct CryptoPair {
    SecureChannel tx, rx;
    CryptoPair()
    {
        const KeyPair a = makeKeyPair();
        const KeyPair b = makeKeyPair();
        const Key32 s = derivePeerKey(a.secret, b.publicKey, kDirectKeyContext);
        tx.reset(deriveSubkey(s, kHostToClientLabel));
        rx.reset(deriveSubkey(derivePeerKey(b.secret, a.publicKey, kDirectKeyContext), kHostToClientLabel));
    }
};

std::vector<uint8_t> cryptoText(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(SecureChannel, BothSidesAgreeAndAFrameOpensOnce)
{
    const KeyPair a = makeKeyPair();
    const KeyPair b = makeKeyPair();
    EXPECT_EQ(derivePeerKey(a.secret, b.publicKey, kRelayKeyContext), derivePeerKey(b.secret, a.publicKey, kRelayKeyContext));
    // The context is part of the key: the same two key pairs give different keys for the relay and
    // for a direct session.
    EXPECT_NE(derivePeerKey(a.secret, b.publicKey, kRelayKeyContext), derivePeerKey(a.secret, b.publicKey, kDirectKeyContext));
    EXPECT_EQ(keyPairFromSecret(a.secret).publicKey, a.publicKey);

    CryptoPair p;
    const std::vector<uint8_t> msg = cryptoText("gameplay payload");
    const std::vector<uint8_t> frame = p.tx.seal(msg.data(), msg.size(), 7);
    ASSERT_EQ(frame.size(), msg.size() + kSealOverhead);
    EXPECT_EQ(std::search(frame.begin(), frame.end(), msg.begin(), msg.end()), frame.end()) << "no plaintext on the wire";
    std::vector<uint8_t> out;
    // The channel id given to open() must be the one given to seal(), here 7. The table in the
    // next test has a row for a differing id.
    ASSERT_TRUE(p.rx.open(frame.data(), frame.size(), out, 7));
    EXPECT_EQ(out, msg);
    // The bytes are the same ones that opened a moment ago. What refuses them now is the counter
    // they carry, which the first open() used up.
    EXPECT_FALSE(p.rx.open(frame.data(), frame.size(), out, 7)) << "replay";
}

TEST(SecureChannel, EveryDamagedFrameIsRefusedAndTheChannelStaysUsable)
{
    CryptoPair p;
    const std::vector<uint8_t> msg = cryptoText("a frame worth forging, 32 bytes.");
    std::vector<uint8_t> replayed = p.tx.seal(msg.data(), msg.size(), 3);
    std::vector<uint8_t> out;
    // This frame has to open once before the table runs, so that its counter is spent and the
    // "replayed" row is a true replay.
    ASSERT_TRUE(p.rx.open(replayed.data(), replayed.size(), out, 3));

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
        uint32_t channel = 3;
    };
    // A frame is an 8-byte counter in bytes 0 to 7, a 16-byte tag in 8 to 23 and the ciphertext
    // from 24 on. The last row exchanges bytes 8 to 23 with 24 to 39, which needs at least 16
    // bytes of ciphertext; the 32-byte message gives enough.
    const Damage table[] = {
        {"replayed", [&](std::vector<uint8_t>& f) { f = replayed; }},
        {"tag byte 0 flipped", [](std::vector<uint8_t>& f) { f[8] ^= 1; }},
        {"tag byte 15 flipped", [](std::vector<uint8_t>& f) { f[23] ^= 0x80; }},
        {"first ciphertext byte flipped", [](std::vector<uint8_t>& f) { f[24] ^= 1; }},
        {"last ciphertext byte flipped", [](std::vector<uint8_t>& f) { f.back() ^= 0x40; }},
        {"counter changed", [](std::vector<uint8_t>& f) { f[0] ^= 0x10; }},
        {"counter zero", [](std::vector<uint8_t>& f) { std::fill(f.begin(), f.begin() + 8, 0); }},
        {"truncated by one", [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"cut to the header", [](std::vector<uint8_t>& f) { f.resize(24); }},
        {"shorter than a header", [](std::vector<uint8_t>& f) { f.resize(23); }},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"a byte appended", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"longer than a datagram", [](std::vector<uint8_t>& f) { f.resize(kMaxFrame + 1); }},
        {"another channel id", [](std::vector<uint8_t>&) {}, 4},
        {"tag and ciphertext swapped", [](std::vector<uint8_t>& f) { std::swap_ranges(f.begin() + 8, f.begin() + 24, f.begin() + 24); }},
    };
    for (const Damage& d : table) {
        // Each row seals a new frame, so its counter has not been used and the damage is the
        // reason for the refusal. The "replayed" row throws this frame away and puts the spent one
        // in its place.
        std::vector<uint8_t> frame = p.tx.seal(msg.data(), msg.size(), 3);
        std::vector<uint8_t> good = frame;
        d.apply(frame);
        // A marker of five 0xAA bytes. After a refusal, open() may leave it alone or clear it;
        // anything else would be output from a frame that failed its check.
        out.assign(5, 0xAA);
        EXPECT_FALSE(p.rx.open(frame.data(), frame.size(), out, d.channel)) << d.what;
        EXPECT_TRUE(out.empty() || out == std::vector<uint8_t>(5, 0xAA)) << d.what << ": no forged bytes come out";
        // Opening the undamaged copy after the refusal shows that a refused frame does not use up
        // its counter. If it did, anyone able to send a broken copy first could block the real
        // one.
        ASSERT_TRUE(p.rx.open(good.data(), good.size(), out, 3)) << d.what << ": the genuine frame still opens";
        EXPECT_EQ(out, msg);
    }
}

TEST(SecureChannel, ReorderingInsideTheWindowIsFineAndOldCountersAreNot)
{
    CryptoPair p;
    std::vector<std::vector<uint8_t>> frames;
    // Frame i carries counter i + 1, so the hundred frames have counters 1 to 100.
    for (int i = 0; i < 100; ++i)
        frames.push_back(p.tx.seal(reinterpret_cast<const uint8_t*>(&i), sizeof i, 1));
    std::vector<uint8_t> out;
    // Opening the newest frame first moves the window up to 100; everything after this arrives
    // late.
    ASSERT_TRUE(p.rx.open(frames[99].data(), frames[99].size(), out, 1)); // counter 100
    EXPECT_TRUE(p.rx.open(frames[89].data(), frames[89].size(), out, 1)); // counter 90
    EXPECT_FALSE(p.rx.open(frames[89].data(), frames[89].size(), out, 1)) << "90 twice";
    EXPECT_TRUE(p.rx.open(frames[37].data(), frames[37].size(), out, 1)) << "63 below the newest";
    // frames[35] has counter 36, and 100 - 36 = 64 is already outside the window. It was never
    // opened, so it is refused for its age and not as a repeat. The same goes for frames[0], which
    // is 99 behind.
    EXPECT_FALSE(p.rx.open(frames[35].data(), frames[35].size(), out, 1)) << "64 below the newest";
    EXPECT_FALSE(p.rx.open(frames[0].data(), frames[0].size(), out, 1));
}

TEST(SecureChannel, WrongKeysLimitsAndUnkeyedChannels)
{
    CryptoPair p;
    SecureChannel stranger;
    // Any 32 bytes that differ from the pair's key will do here; a public key is simply a handy
    // source of them.
    stranger.reset(makeKeyPair().publicKey);
    const std::vector<uint8_t> msg(100, 9);
    std::vector<uint8_t> frame = p.tx.seal(msg.data(), msg.size(), 2);
    std::vector<uint8_t> out;
    EXPECT_FALSE(stranger.open(frame.data(), frame.size(), out, 2));
    // The same frame opens at the right end, so the stranger's refusal came from the key and not
    // from the frame.
    EXPECT_TRUE(p.rx.open(frame.data(), frame.size(), out, 2));

    const std::vector<uint8_t> big(kMaxSealedPlain + 1, 1);
    // seal() reports failure with an empty vector. The limit itself is still allowed:
    // kMaxSealedPlain bytes seal, one more does not.
    EXPECT_TRUE(p.tx.seal(big.data(), big.size(), 2).empty());
    EXPECT_EQ(p.tx.seal(big.data(), kMaxSealedPlain, 2).size(), kMaxSealedPlain + kSealOverhead);
    // A channel that never had reset() called holds no key: it seals to nothing and opens nothing,
    // and neither call throws.
    SecureChannel unkeyed;
    EXPECT_TRUE(unkeyed.seal(msg.data(), msg.size(), 2).empty());
    EXPECT_FALSE(unkeyed.open(frame.data(), frame.size(), out, 2));

    // A low-order peer key gives no predictable shared key.
    const Key32 zero{};
    const KeyPair a = makeKeyPair();
    EXPECT_NE(derivePeerKey(a.secret, zero, kDirectKeyContext), derivePeerKey(makeKeyPair().secret, zero, kDirectKeyContext));
}

TEST(SecureChannel, InstallIdsAreScopedToTheirHost)
{
    const Key32 hostA = makeKeyPair().publicKey;
    const Key32 hostB = makeKeyPair().publicKey;
    // The id depends on both the install and the host key. The same two inputs repeat it, which
    // lets a host recognise an install again, while two hosts get ids that do not match each
    // other.
    const std::string id = hostScopedInstallId("install-123", hostA);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id, hostScopedInstallId("install-123", hostA));
    EXPECT_NE(id, hostScopedInstallId("install-123", hostB));
    EXPECT_NE(id, hostScopedInstallId("install-124", hostA));
    EXPECT_TRUE(hostScopedInstallId("", hostA).empty());
}

TEST(SecureChannel, PresenceSignatures)
{
    uint8_t pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    ASSERT_EQ(crypto_sign_keypair(pk, sk), 0);
    Key32 account{};
    // The account is the 32-byte public signing key itself, so the signature can be checked
    // without looking anything up.
    std::memcpy(account.data(), pk, 32);
    const Key32 session = makeKeyPair().publicKey;
    const std::vector<uint8_t> msg = presenceMessage(session);
    ASSERT_EQ(msg.size(), 50u);
    std::array<uint8_t, 64> sig{};
    // The length output may be null because a detached signature of this kind has a fixed size of
    // 64 bytes.
    crypto_sign_detached(sig.data(), nullptr, msg.data(), msg.size(), sk);
    EXPECT_TRUE(presenceSignatureValid(account, session, sig));
    // The signed message is built from the session key, so a signature made for one session does
    // not count for another.
    EXPECT_FALSE(presenceSignatureValid(account, makeKeyPair().publicKey, sig));
    EXPECT_FALSE(presenceSignatureValid(Key32{}, session, sig));
}

// Keys and tokens come from the system's device, not from a CPU instruction
// the library may prefer: in a child that may open no further file, every draw
// fails rather than quietly using another source.
TEST(SecureChannel, DrawsComeFromTheSystemDevice)
{
    const std::pair<const char*, std::function<void()>> draws[] = {
        {"randomBytes", [] { uint8_t b[32]; randomBytes(b, sizeof b); }},
        {"randomU64", [] { (void)randomU64(); }},
        {"makeKeyPair", [] { (void)makeKeyPair(); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        // The limit set below stays with a process for good, so it is set in a child and the test
        // program keeps its own. The child reports through its exit code: 2 when the setup failed,
        // 3 when the draw threw, 0 when it succeeded.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // dup() returns the lowest free descriptor. If 0, 1 and 2 are open it gives 3; closing
            // it and setting the limit to 3 leaves no number for a new file, while those already
            // open go on working.
            const int lowest = dup(0);
            if (lowest < 0)
                _exit(2);
            close(lowest);
            const rlimit none{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
            if (setrlimit(RLIMIT_NOFILE, &none) != 0)
                _exit(2);
            try {
                draw();
            } catch (const std::exception&) {
                // _exit() skips the exit handlers and the flushing of buffers copied from the
                // parent, which would otherwise run or be printed a second time.
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << "the draw did not need the device file";
    }
}

} // namespace tevak2::net
