/*
 * Checks which bytes unpack() accepts as a ZIP without entries. Such an archive consists of its
 * end record alone, which endRecord() builds field by field, so a test row can spoil one field at
 * a time.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Unpack.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// An end record: signature, disk numbers, entries on this disk, entries in all,
// directory size and offset, comment length.
std::string endRecord(unsigned short entriesHere, unsigned short entriesAll, unsigned short comment) {
    // The parts add up to 22 bytes: 4 + 4 + 2 + 2 + 8 + 2. The row of 22 zero bytes has this
    // length but lacks the signature.
    std::string r("PK\x05\x06", 4);
    r += std::string(4, '\0');
    // ZIP numbers are little-endian, so the low byte goes first: a comment length of 3 is written
    // as 03 00.
    r += static_cast<char>(entriesHere & 0xff);
    r += static_cast<char>(entriesHere >> 8);
    r += static_cast<char>(entriesAll & 0xff);
    r += static_cast<char>(entriesAll >> 8);
    r += std::string(8, '\0');
    r += static_cast<char>(comment & 0xff);
    r += static_cast<char>(comment >> 8);
    return r;
}

TEST(LauncherUnpackEmptyZip, OnlyABareEndRecordIsAnEmptyArchive) {
    // Both entry counts must be 0, and the bytes after the record must be exactly as many as its
    // comment length says: "abc" with length 3 passes, while "x" with length 0 is refused.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"bare end record", endRecord(0, 0, 0), true},
        {"end record and its comment", endRecord(0, 0, 3) + "abc", true},
        {"22 zero bytes", std::string(22, '\0'), false},
        {"end record naming an entry here", endRecord(1, 0, 0), false},
        {"end record naming an entry in all", endRecord(0, 1, 0), false},
        {"comment longer than declared", endRecord(0, 0, 0) + "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so no output of an earlier row can affect the next.
        Scratch scratch;
        const std::filesystem::path file = scratch.dir() / "archive";
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::filesystem::create_directory(scratch.dir() / "out");
        const int fd = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        const Status s = unpack(fd, scratch.dir() / "out", true);
        ::close(fd);
        // The error exists after a failure only, so its text is read in that case alone.
        EXPECT_EQ(static_cast<bool>(s), c.ok) << (s ? "" : s.error().fullText());
    }
}

}  // namespace
}  // namespace tevak2::launcher
