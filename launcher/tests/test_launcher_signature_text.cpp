/*
 * Checks the text and byte rules that an update passes through before it is trusted: hexadecimal,
 * the release key, the signature, the signed message, the digest and the download itself. The
 * signature test rebuilds the message with signedBytes() and holds it against what signatureOf()
 * signed, so both must agree on the order and form of the members. The download test feeds an
 * in-memory body through the real download() into an unnamed file. The tests share no state; those
 * that need files make their own Scratch folder.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/Download.h"
#include "runtime/Signature.h"
#include "support/Fixture.h"
#include "support/Release.h"

namespace tevak2::launcher {
namespace {

using namespace test;

TEST(LauncherSignatureText, HexDecodesEveryDigitAndRefusesTheRest) {
    // The refused characters sit right beside the valid ranges in ASCII: '/' and ':' enclose 0 to
    // 9, '@' and 'G' border A to F, and '`' and 'g' border a to f. A range check that is off by
    // one lets one of them through. An odd number of digits is refused, while empty text is a
    // valid value of no bytes, not an error.
    const struct {
        const char* hex;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"00", std::string(1, '\0')},
        {"09", std::string(1, '\x09')},
        {"0a", std::string(1, '\x0a')},
        {"0f", std::string(1, '\x0f')},
        {"0A", std::string(1, '\x0a')},
        {"0F", std::string(1, '\x0f')},
        {"90", std::string(1, '\x90')},
        {"ff", std::string(1, '\xff')},
        {"Ff", std::string(1, '\xff')},
        {"a0b1", std::string("\xa0\xb1", 2)},
        {"0", std::nullopt},
        {"abc", std::nullopt},
        {"0g", std::nullopt},
        {"g0", std::nullopt},
        {"0G", std::nullopt},
        {"/0", std::nullopt},
        {":0", std::nullopt},
        {"@0", std::nullopt},
        {"`0", std::nullopt},
        {"0 ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(bytesOfHex(c.hex), c.bytes);
    }
    // The bytes 0x00 and 0x0f need their leading zero: without padding the text would be shorter
    // than two digits a byte and could not be decoded again. The output is lower case.
    const std::array<unsigned char, 4> raw{0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(hexOf(raw), "000fa5ff");
}

TEST(LauncherSignatureText, ReleaseKeyIsExactlyThirtyTwoBytes) {
    const std::string key = testReleaseKeyHex();
    ASSERT_EQ(key.size(), 64u);
    // The parse must succeed before the next line dereferences its result, so this stops the test
    // on failure.
    ASSERT_TRUE(parseReleaseKey(key));
    EXPECT_EQ(*parseReleaseKey(key), testReleaseKey());
    // The refusals differ in kind: 62 digits are 31 whole bytes, 66 digits are 33, 63 digits end
    // in half a byte, and the fourth has the right 64 characters but ends in one that is no digit.
    EXPECT_FALSE(parseReleaseKey(key.substr(2)));
    EXPECT_FALSE(parseReleaseKey(key + "00"));
    EXPECT_FALSE(parseReleaseKey(key.substr(1)));
    EXPECT_FALSE(parseReleaseKey(key.substr(0, 63) + "x"));
    EXPECT_FALSE(parseReleaseKey(""));
}

TEST(LauncherSignatureText, SignatureVerifiesOnlyOverItsOwnBytesAndKey) {
    const ManifestFields fields{"1.2.3", "linux-x86_64", "https://127.0.0.1/a.tar.gz", std::string(64, 'a'), "10"};
    const std::string good = signatureOf(fields);
    ASSERT_EQ(good.size(), kSignatureHexChars);
    // The members must stand in the order that signatureOf() signs, or the good signature would
    // not match. The fields above give five values, so executable keeps its default.
    const std::string message =
        signedBytes(std::array<std::string, 6>{fields.version, fields.platform, fields.url, fields.sha256,
                                               fields.size, fields.executable});
    EXPECT_TRUE(signatureMatches(testReleaseKey(), message, good));
    std::string upper = good;
    // toupper() is undefined for negative values, hence the step through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(signatureMatches(testReleaseKey(), message, upper)) << "hexadecimal of either case";

    std::string flipped = good;
    // The replacement is a different but still valid digit, so the text decodes and the refusal
    // has to come from the signature check itself.
    flipped[0] = flipped[0] == '0' ? '1' : '0';
    std::string lastFlipped = good;
    lastFlipped.back() = lastFlipped.back() == '0' ? '1' : '0';
    std::string otherMessage = message;
    // The message ends in a newline, which becomes 'x': same length, one byte different.
    otherMessage.back() = 'x';
    ReleaseKey otherKey = testReleaseKey();
    // Flips one bit in the last of the 32 key bytes.
    otherKey[31] ^= 1;
    const struct {
        const char* name;
        ReleaseKey key;
        std::string message;
        std::string signature;
    } refused[] = {
        {"first digit changed", testReleaseKey(), message, flipped},
        {"last digit changed", testReleaseKey(), message, lastFlipped},
        {"one digit short", testReleaseKey(), message, good.substr(1)},
        {"one byte short", testReleaseKey(), message, good.substr(2)},
        {"one byte long", testReleaseKey(), message, good + "00"},
        {"not hexadecimal", testReleaseKey(), message, good.substr(0, 127) + "z"},
        {"empty", testReleaseKey(), message, ""},
        {"other bytes", testReleaseKey(), otherMessage, good},
        {"other key", otherKey, message, good},
    };
    // Every row differs from the accepted call above in one argument, so a row that passes points
    // at the check that was lost.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(signatureMatches(c.key, c.message, c.signature));
    }
}

TEST(LauncherSignatureText, SignedBytesNameEachMemberWithItsLength) {
    // Each line holds a member's name, the length of its value and the value, so "22" gives "size
    // 2 22". The length keeps a value that contains a newline from passing as further members. An
    // empty value still has its line, with length 0 and a trailing space.
    const std::array<std::string, 6> values{"1", "p", "u", "s", "22", ""};
    EXPECT_EQ(signedBytes(values),
              "tevak2 release manifest 1\nversion 1 1\nplatform 1 p\nurl 1 u\nsha256 1 s\nsize 2 22\nexecutable 0 \n");
    // The executable form has its own first line and a seventh member, so a signature over one
    // form cannot stand for the other.
    const std::array<std::string, 7> exec{"1", "p", "u", "s", "22", "e", "d"};
    EXPECT_EQ(executableSignedBytes(exec),
              "tevak2 release executable 1\nversion 1 1\nplatform 1 p\nurl 1 u\nsha256 1 s\nsize 2 22\n"
              "executable 1 e\nexecutable_sha256 1 d\n");
}

TEST(LauncherSignatureText, DigestsCompareWithoutCaseButEveryDigit) {
    // '[' and '{', like '@' and '`', differ just in bit 0x20, the bit that separates upper from
    // lower case letters. A comparison that masks this bit without checking for a letter would
    // call them equal. A digest that is a prefix of the other is different too, in either order.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"", "", true},
        {"ab09", "ab09", true},
        {"AB09", "ab09", true},
        {"ab09", "AB09", true},
        {"aZ", "az", true},
        {"ab09", "ab08", false},
        {"ab09", "bb09", false},
        {"ab09", "ab0", false},
        {"ab0", "ab09", false},
        {"ab09", "", false},
        {"[", "{", false},
        {"@", "`", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sameDigest(c.a, c.b), c.same);
    }
}

// A body reader over a string, for download(). Position and bytes are held by shared pointers, so
// copies of the reader go on from one common position and the bytes outlive this call.
BodyReader stringBody(std::string data) {
    auto pos = std::make_shared<size_t>(0);
    auto bytes = std::make_shared<std::string>(std::move(data));
    return BodyReader{[=](char* buf, size_t cap) -> Result<size_t> {
        // At most three bytes a call, however large the buffer, so the caller has to put the body
        // together from short reads: ten bytes arrive as 3, 3, 3 and 1, and then 0 marks the end.
        const size_t n = std::min({cap, size_t{3}, bytes->size() - *pos});
        std::copy_n(bytes->data() + *pos, n, buf);
        *pos += n;
        return n;
    }};
}

TEST(LauncherSignatureText, DownloadMustBeExactlyItsSignedSize) {
    Scratch scratch;
    const std::string data = "0123456789";
    // The digest passed below is right in every row, so the signed size alone decides. Without a
    // signed size, the digest and the general cap remain.
    const struct {
        const char* name;
        std::optional<std::uint64_t> size;
        std::string error;  // empty: success
    } cases[] = {
        {"no signed size", std::nullopt, ""},
        {"exact", 10, ""},
        {"one byte longer than signed", 9, "The update download is longer than its signed size"},
        {"one byte shorter than signed", 11, "The update download is shorter than its signed size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // O_TMPFILE makes a file without a name in the scratch folder; it is gone once the
        // descriptor is closed.
        const int fd = ::open(scratch.dir().c_str(), O_TMPFILE | O_RDWR, 0600);
        ASSERT_GE(fd, 0);
        const Status s = download(stringBody(data), fd, sha256Hex(data), kDefaultDownloadCap, c.size);
        if (c.error.empty()) {
            EXPECT_TRUE(s) << s.error().fullText();
            // After a success the descriptor stands at the start again, so the next reader sees
            // the whole archive without seeking.
            EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
        }
        ::close(fd);
    }
}

TEST(LauncherSignatureText, FileDigestReadsOnlyARegularFileWhole) {
    Scratch scratch;
    std::string big(200001, '\0');
    // The cast keeps the low byte: i = 37 gives 259, stored as 3. As 7 is odd, all 256 byte values
    // occur before the pattern repeats.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"empty", ""}, {"one byte", "x"}, {"over several reads", big}};
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = scratch.dir() / c.name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is read back.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const Result<std::string> sha = fileSha256Hex(file);
        ASSERT_TRUE(sha) << sha.error().fullText();
        EXPECT_EQ(sha.value(), sha256Hex(c.bytes));
    }
    std::filesystem::create_directory(scratch.dir() / "folder");
    // The link leads to a regular file written by the loop above, so its refusal is about the link
    // and not about what it points to.
    std::filesystem::create_symlink(scratch.dir() / "one byte", scratch.dir() / "link");
    for (const char* name : {"folder", "link", "missing"}) {
        SCOPED_TRACE(name);
        const Result<std::string> sha = fileSha256Hex(scratch.dir() / name);
        ASSERT_FALSE(sha);
        EXPECT_EQ(sha.error().message, "Could not read " + (scratch.dir() / name).string());
    }
    // The message is the same for every refused path; the reason stands in the causes.
    const Result<std::string> folder = fileSha256Hex(scratch.dir() / "folder");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().causes, std::vector<std::string>{"not a regular file"});
}

}  // namespace
}  // namespace tevak2::launcher
