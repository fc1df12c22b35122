/*
 * Tests download() with bodies served from memory and a real file descriptor as the target. The
 * cases cover digest comparison, the size cap and a failing read. The fixture's one descriptor is
 * reused between cases, so it is emptied and rewound before each.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/Download.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// A body served from memory in pieces, optionally failing after the data.
BodyReader memoryBody(std::string data, size_t piece, std::optional<std::string> failure = std::nullopt) {
    // The position is shared through a pointer because the lambda captures by value and cannot
    // change its own copy; copies of the reader therefore advance together.
    auto pos = std::make_shared<size_t>(0);
    auto bytes = std::make_shared<std::string>(std::move(data));
    return BodyReader{[=](char* buf, size_t cap) -> Result<size_t> {
        // The failure comes only after all the data was served. Without one, the reader returns 0
        // from then on, which marks the end.
        if (*pos == bytes->size() && failure) return makeError(*failure);
        const size_t n = std::min({cap, piece, bytes->size() - *pos});
        std::copy_n(bytes->data() + *pos, n, buf);
        *pos += n;
        return n;
    }};
}

class LauncherDownload : public ::testing::Test {
protected:
    Scratch scratch;
    // O_TMPFILE makes a file without a name, which vanishes when closed. It needs the scratch
    // folder, so that member must stay declared first.
    int fd = ::open(scratch.dir().c_str(), O_TMPFILE | O_RDWR, 0600);
    ~LauncherDownload() override { ::close(fd); }
    // Reads from the current position without seeking, so it also proves that download() left the
    // file rewound.
    std::string fileContents() {
        std::string out;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        return out;
    }
};

TEST_F(LauncherDownload, ProvesTheDigestUnderTheCap) {
    const std::string data(200000, 'x');
    const std::string sha = sha256Hex(data);
    std::string upper = sha;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    const struct {
        const char* name;
        std::string body;
        std::string expected;
        std::uint64_t cap;
        std::string error;  // empty: success
    } cases[] = {
        {"lower-case digest", data, sha, kDefaultDownloadCap, ""},
        {"upper-case digest", data, upper, kDefaultDownloadCap, ""},
        {"exactly at the cap", data, sha, data.size(), ""},
        {"one byte over the cap", data, sha, data.size() - 1, "The update download exceeds its size limit"},
        {"wrong digest", data, std::string(64, '0'), kDefaultDownloadCap, "The downloaded update failed its SHA-256 check"},
        {"short digest", data, sha.substr(1), kDefaultDownloadCap, "The downloaded update failed its SHA-256 check"},
        {"empty body, empty-message digest", "", sha256Hex(""), kDefaultDownloadCap, ""},
        {"empty body, other digest", "", sha, kDefaultDownloadCap, "The downloaded update failed its SHA-256 check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncating does not move the file position, hence the seek after it.
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ::lseek(fd, 0, SEEK_SET);
        // Pieces of 7000 bytes split the 200000-byte body into 28 full reads and one of 4000, so
        // the digest has to be built up across reads.
        const Status s = download(memoryBody(c.body, 7000), fd, c.expected, c.cap);
        if (c.error.empty()) {
            ASSERT_TRUE(s) << s.error().fullText();
            // Ready for unpacking: the file reads from its first byte.
            EXPECT_EQ(fileContents(), c.body);
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
        }
    }
    // The chunk that crosses the cap is never written.
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    ::lseek(fd, 0, SEEK_SET);
    // The first 65536 bytes fit under 100000; the second piece would make 131072, so the file ends
    // at 65536.
    EXPECT_FALSE(download(memoryBody(data, 65536), fd, sha, 100000));
    EXPECT_EQ(::lseek(fd, 0, SEEK_END), 65536);
}

TEST_F(LauncherDownload, ReadErrorFailsAtOnceWithItsText) {
    // The digest matches the data, so only the read error after "ab" and "c" can cause the
    // failure.
    const Status s = download(memoryBody("abc", 2, "connection reset"), fd, sha256Hex("abc"));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "connection reset");
}

}  // namespace
}  // namespace tevak2::launcher
