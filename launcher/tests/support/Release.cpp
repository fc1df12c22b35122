/*
 * Plays the release signer for the tests, with key pairs made at run time. Manifest fields are
 * turned into the bytes to sign, signed, and written with their signatures as a JSON record. That
 * record is then either served beside its archive by a TestServer or parsed and saved as the
 * receipt of an installed build. Signing uses the pair behind testReleaseKey() unless a caller
 * passes another secret.
 */
#include "support/Release.h"
#include "support/TestServer.h"

#include <sodium.h>

#include "runtime/Download.h"
#include "runtime/Json.h"
#include "runtime/Manifest.h"
#include "runtime/Runtime.h"
#include "runtime/Unpack.h"

namespace tevak2::launcher::test {

namespace {

struct KeyPair {
    ReleaseKey pub{};
    std::string secret;
};

KeyPair makeKeyPair() {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) return {};
    KeyPair k;
    // libsodium writes a full secret key through the pointer, so the string must have its size
    // beforehand.
    k.secret.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(k.pub.data(), reinterpret_cast<unsigned char*>(k.secret.data()));
    return k;
}

// Made on first use and kept for the life of the process, so the public key and the signatures
// match. Another process gets a different pair.
const KeyPair& ownPair() {
    static const KeyPair k = makeKeyPair();
    return k;
}

}  // namespace

const ReleaseKey& testReleaseKey() { return ownPair().pub; }
std::string testReleaseKeyHex() { return hexOf(testReleaseKey()); }

// A second, independent pair: what it signs does not verify under testReleaseKey().
const std::string& strangerSecret() {
    static const KeyPair k = makeKeyPair();
    return k.secret;
}

// A null `secret` means the test's own key. The signature is detached, so the result holds its hex
// alone, without the message.
std::string signMessage(const std::string& message, const std::string* secret) {
    const std::string& sk = secret ? *secret : ownPair().secret;
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(sk.data()));
    return hexOf(sig);
}

std::string signatureOf(const ManifestFields& f, const std::string* secret) {
    const std::string values[] = {f.version, f.platform, f.url, f.sha256, f.size, f.executable};
    return signMessage(signedBytes(values), secret);
}

// Signs the six values of signatureOf plus the executable's digest, using a separate encoding
// function.
std::string executableSignatureOf(const ManifestFields& f, const std::string* secret) {
    const std::string values[] = {f.version, f.platform, f.url, f.sha256, f.size, f.executable, f.executableSha256};
    return signMessage(executableSignedBytes(values), secret);
}

std::string signedManifest(const ManifestFields& f, const std::string* secret) {
    static constexpr std::string_view kMembers[] = {"version",   "platform",          "url",
                                                    "sha256",    "size",              "executable",
                                                    "signature", "executable_sha256", "executable_signature"};
    const std::string values[] = {f.version, f.platform,         f.url,
                                  f.sha256,  f.size,             f.executable,
                                  signatureOf(f, secret), f.executableSha256, executableSignatureOf(f, secret)};
    // The arrays run in parallel with the two executable members last, so a count of 7 drops both
    // together and yields a manifest without an executable digest.
    const size_t count = f.executableSha256.empty() ? 7 : 9;
    Result<std::string> json = writeStringRecord(std::span(kMembers, count), std::span(values, count));
    return json ? json.value() : std::string();
}

// An empty result on failure makes signedManifest leave out the executable members.
std::string executableDigestOf(const std::string& archive) {
    Result<std::string> d = executableSha256In(archive, "tevak2");
    return d ? d.value() : std::string();
}

std::string signedManifestFor(const std::string& version, const std::string& url, const std::string& archive) {
    return signedManifest({version, std::string(kPlatform), url, sha256Hex(archive), std::to_string(archive.size()),
                           "tevak2", executableDigestOf(archive)});
}

void offerRelease(TestServer& server, const std::string& version, const std::string& archive) {
    Route m;
    // This path must match the archive's route below, because the URL is part of what gets signed.
    m.body = signedManifestFor(version, server.url("/b.tar.gz"), archive);
    server.route("/m.json", m);
    Route a;
    a.body = archive;
    server.route("/b.tar.gz", a);
}

// Makes a receipt without any download: the URL, archive digest and size are fillers, and only the
// executable digest comes from `game`. Returns false if either parsing or saving fails.
bool keepSignedRecord(const Runtime& rt, const std::string& version, const std::string& game) {
    const Result<Manifest> m = parseManifest(
        signedManifest({version, std::string(kPlatform), "https://x.invalid/b.tar.gz", sha256Hex(version), "1", "tevak2",
                        sha256Hex(game)}),
        rt);
    return m && rt.saveReceipt(receiptOf(m.value(), m.value().executableSha256));
}

}  // namespace tevak2::launcher::test
