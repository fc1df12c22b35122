// Signs release manifests with the release channel's secret key, which is kept
// outside any source tree (the tool refuses a key file inside one).
//   tevak2-release-sign keygen SECRET_FILE       new key pair; prints the public key
//   tevak2-release-sign public SECRET_FILE       prints the public key
//   tevak2-release-sign sign SECRET_FILE VERSION PLATFORM URL ARCHIVE
//                                                prints the signed manifest of ARCHIVE
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/AtomicFile.h"
#include "runtime/Download.h"
#include "runtime/Json.h"
#include "runtime/Signature.h"
#include "runtime/Unpack.h"

namespace fs = std::filesystem;
using namespace tevak2::launcher;

namespace {

// Paired by position with the values that sign() collects in `all`: the seventh name goes with the
// first signature, the last two with the executable's digest and signature. A change to the order
// here needs the same change there.
constexpr std::string_view kManifestMembers[] = {"version",   "platform",          "url",
                                                 "sha256",    "size",              "executable",
                                                 "signature", "executable_sha256", "executable_signature"};

// The secret must hold all crypto_sign_SECRETKEYBYTES bytes, since libsodium reads that many
// without being told a length; readSecret lets no other size through. The null pointer says that
// the signature's length, which is fixed, isn't wanted back.
std::string signatureHex(const std::string& secret, const std::string& message) {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(secret.data()));
    return hexOf(sig);
}

int usage() {
    std::fprintf(stderr,
                 "usage: tevak2-release-sign keygen SECRET_FILE\n"
                 "       tevak2-release-sign public SECRET_FILE\n"
                 "       tevak2-release-sign sign SECRET_FILE VERSION PLATFORM URL ARCHIVE\n");
    return 2;
}

// A secret key beside sources gets committed sooner or later.
bool insideSourceTree(const fs::path& file) {
    std::error_code ec;
    // Made absolute first: the parent of a bare name such as key.txt is empty, and the loop would
    // then look nowhere.
    fs::path dir = fs::absolute(file, ec).parent_path();
    // Looks in the key's folder and in each one above it, so proj/keys/k is refused if proj holds
    // a CMakeLists.txt.
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / ".git", ec) || fs::exists(dir / "CMakeLists.txt", ec)) return true;
        // The parent of the root is the root itself, so the loop would never end without this.
        if (dir == dir.root_path()) break;
    }
    return false;
}

// Expects the key as one run of hex digits, 128 for libsodium's 64 bytes, with line ends allowed
// after it. A missing file, other characters and a wrong length all give nullopt. The caller has
// to wipe the bytes it gets.
std::optional<std::string> readSecret(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::optional<std::string> bytes = bytesOfHex(text);
    // Wiped before the size check, so the hex copy is cleared on the failing return as well.
    sodium_memzero(text.data(), text.size());
    if (!bytes || bytes->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
    return bytes;
}

std::string publicOf(const std::string& secret) {
    // The second half of a libsodium secret key is its public key.
    const auto* p = reinterpret_cast<const unsigned char*>(secret.data()) + crypto_sign_SECRETKEYBYTES -
                    crypto_sign_PUBLICKEYBYTES;
    // With libsodium's sizes of 64 and 32 these are bytes 32 to 63.
    return hexOf(std::span<const unsigned char>(p, crypto_sign_PUBLICKEYBYTES));
}

int keygen(const fs::path& file) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    std::string line = hexOf(sk) + "\n";
    sodium_memzero(sk, sizeof sk);
    // O_EXCL makes open fail if the file exists, so an existing key is never overwritten, and mode
    // 0600 leaves the new one to its owner alone.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The fsync comes before the public key is printed, so no one is given a public key whose
    // secret hasn't been flushed to disk.
    const bool written = fd >= 0 && writeAll(fd, line) && ::fsync(fd) == 0;
    sodium_memzero(line.data(), line.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
        std::fprintf(stderr, "Error: could not create %s (it must not exist yet)\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", hexOf(pk).c_str());
    return 0;
}

// args starts at VERSION and needs four entries; main calls this only when argc is 7.
int sign(const std::string& secret, char** args) {
    const std::string version = args[0], platform = args[1], url = args[2];
    std::ifstream in(args[3], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: cannot read the archive %s\n", args[3]);
        return 1;
    }
    const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The launcher checks the installed executable against this digest before each start.
    const Result<std::string> exeDigest = executableSha256In(archive, "tevak2");
    if (!exeDigest) {
        std::fprintf(stderr, "Error: %s: %s\n", args[3], exeDigest.error().fullText().c_str());
        return 1;
    }
    std::vector<std::string> all = {version, platform, url, sha256Hex(archive), std::to_string(archive.size()),
                                    "tevak2"};
    // The first signature covers the six values collected so far, so it has to be made before
    // anything else is appended.
    all.push_back(signatureHex(secret, signedBytes(all)));
    // The second signature covers the same six values and the executable's digest. `all` can't be
    // used for it, as the first signature already stands at index 6.
    const std::string exeValues[] = {all[0], all[1], all[2], all[3], all[4], all[5], exeDigest.value()};
    all.push_back(exeDigest.value());
    all.push_back(signatureHex(secret, executableSignedBytes(exeValues)));
    Result<std::string> json = writeStringRecord(kManifestMembers, all);
    if (!json) {
        std::fprintf(stderr, "Error: %s\n", json.error().fullText().c_str());
        return 1;
    }
    // Only the manifest goes to standard output, errors go to stderr, so the output can be
    // redirected into a file.
    std::printf("%s\n", json.value().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    // Must come before any other libsodium call. It returns 1 when the library was already
    // started, so only a negative result is a failure.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "Error: libsodium could not start\n");
        return 1;
    }
    const std::string command = argv[1];
    const fs::path keyFile = argv[2];
    // Checked before the command is looked at, so keygen can't create a key inside a source tree
    // either.
    if (insideSourceTree(keyFile)) {
        std::fprintf(stderr, "Error: %s lies inside a source tree; keep the release key outside it\n", keyFile.c_str());
        return 1;
    }
    if (command == "keygen" && argc == 3) return keygen(keyFile);
    if (command != "public" && command != "sign") return usage();
    if (command == "sign" && argc != 7) return usage();
    std::optional<std::string> secret = readSecret(keyFile);
    if (!secret) {
        std::fprintf(stderr, "Error: %s is not a release secret key\n", keyFile.c_str());
        return 1;
    }
    int rc = 0;
    if (command == "public") {
        std::printf("%s\n", publicOf(*secret).c_str());
    } else {
        // The result is kept in rc instead of being returned here, so that the secret is wiped
        // below even when signing fails.
        rc = sign(*secret, argv + 3);
    }
    sodium_memzero(secret->data(), secret->size());
    return rc;
}
