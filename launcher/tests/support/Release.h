#pragma once
// A release key pair of the test process's own and manifests signed with it.
#include <cstdint>
#include <string>

#include "runtime/Runtime.h"
#include "runtime/Signature.h"

namespace tevak2::launcher::test {

class TestServer;

struct ManifestFields {
    std::string version;
    std::string platform;
    std::string url;
    std::string sha256;
    std::string size;
    std::string executable = "tevak2";
    // Empty: a manifest of the first form, which signs the archive alone.
    std::string executableSha256 = {};
};

// Made once per process.
const ReleaseKey& testReleaseKey();
std::string testReleaseKeyHex();
// Another key: what a stranger signs with.
const std::string& strangerSecret();

// The manifest object with "size" and a "signature" over the fields, made with
// `secret` (the test key's by default), and the executable's digest with its
// own signature when the fields name one.
std::string signedManifest(const ManifestFields& f, const std::string* secret = nullptr);
// The signature alone, for manifests of unusual forms.
std::string signatureOf(const ManifestFields& f, const std::string* secret = nullptr);
std::string executableSignatureOf(const ManifestFields& f, const std::string* secret = nullptr);
// The manifest that offers `archive` for this platform at `url`, signing the
// digest of the game executable inside it.
std::string signedManifestFor(const std::string& version, const std::string& url, const std::string& archive);
// The server offers `archive` as `version`: its signed manifest at "/m.json"
// and the archive at "/b.tar.gz".
void offerRelease(TestServer& server, const std::string& version, const std::string& archive);
// The digest of "tevak2" at the archive's top; empty when there is none.
std::string executableDigestOf(const std::string& archive);
// Keeps the receipt an install of `version` from a signed offer leaves, its
// game executable being `game`; false when it could not be kept.
bool keepSignedRecord(const Runtime& rt, const std::string& version, const std::string& game);

}  // namespace tevak2::launcher::test
