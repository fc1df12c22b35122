#include "runtime/Download.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/AtomicFile.h"
#include "runtime/Signature.h"

namespace tevak2::launcher {

namespace {

struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestFree>;

}  // namespace

bool sameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

Result<std::string> fileSha256Hex(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return makeError("Could not read " + file.string(), systemText(errno));
    struct stat st {};
    Digest digest(EVP_MD_CTX_new());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !digest ||
        EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        ::close(fd);
        return makeError("Could not read " + file.string(), "not a regular file");
    }
    std::vector<unsigned char> buf(65536);
    while (true) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return makeError("Could not read " + file.string(), systemText(err));
        }
        if (n == 0) break;
        EVP_DigestUpdate(digest.get(), buf.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(digest.get(), md, &len);
    return hexOf(std::span<const unsigned char>(md, len));
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr);
    return hexOf(std::span<const unsigned char>(md, len));
}

Status download(BodyReader body, int fd, std::string_view expected, std::uint64_t cap,
                std::optional<std::uint64_t> size) {
    Digest digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        return makeError("SHA-256 is not available");
    std::vector<char> buf(65536);
    std::uint64_t total = 0;
    while (true) {
        Result<size_t> n = body.read(buf.data(), buf.size());
        if (!n) return n.error();
        if (n.value() == 0) break;
        total += n.value();
        if (total > cap) return makeError("The update download exceeds its size limit");
        if (size && total > *size) return makeError("The update download is longer than its signed size");
        EVP_DigestUpdate(digest.get(), buf.data(), n.value());
        if (!writeAll(fd, std::string_view(buf.data(), n.value()))) return makeError(systemText(errno));
    }
    body.release();
    if (size && total != *size) return makeError("The update download is shorter than its signed size");

    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(digest.get(), md, &len);
    if (!sameDigest(hexOf(std::span<const unsigned char>(md, len)), expected))
        return makeError("The downloaded update failed its SHA-256 check");
    if (::lseek(fd, 0, SEEK_SET) != 0) return makeError(systemText(errno));
    return success();
}

}  // namespace tevak2::launcher
