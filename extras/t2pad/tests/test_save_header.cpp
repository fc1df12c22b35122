/*
 * Checks the save-file functions against real files in a fresh temporary folder per test. The
 * fixture supplies the folder, a save path, a 24-byte payload and a read helper that stores the
 * header and reason for the test to inspect. Tests write through save_file_write or put raw bytes
 * at the path, then compare return values, file contents and often the folder listing, so that a
 * leftover temporary shows up as well. The last test also changes the process environment and must
 * put it back.
 */
#include "save_header.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char MAGIC[4] = {'T', 'S', 'T', 'V'};
// Version 3 carries 24 payload bytes, the full fixture payload; version 2 carries the first 20 of
// them.
const SaveFormat CURRENT[] = {{3, 24}};
const SaveFormat BOTH[] = {{3, 24}, {2, 20}};

// A file that cannot be opened yields an empty vector, the same as an empty file, so callers that
// care check existence separately.
std::vector<uint8_t> read_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content; the stream is flushed and closed on return, so the next read sees
// the bytes.
void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/t2pad-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = (dir / "game.sav").string();
        for (int i = 0; i < 24; ++i) {
            // The 24 values all differ (5, 42, 79 and so on, with i = 7 wrapping from 264 to 8),
            // so a shifted or swapped byte breaks the comparison.
            payload[i] = (uint8_t)(i * 37 + 5);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    SaveReadResult read(uint8_t* out, const SaveFormat* formats = CURRENT, int count = 1)
    {
        // Emptied first, so a reason left by an earlier read cannot satisfy a later check.
        reason[0] = 0;
        return save_file_read(path.c_str(), MAGIC, formats, count, out, 24, &header, reason, sizeof reason);
    }

    std::vector<std::string> folder_names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no fixed order; sorting lets the tests compare against a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string path;
    uint8_t payload[24];
    SaveHeader header;
    char reason[SAVE_REASON_MAX];
};

TEST(SaveChecksum, MatchesPublishedFnv1aValues)
{
    // With no input the hash is the untouched starting value, 2166136261 in hex.
    EXPECT_EQ(save_fnv1a("", 0), 0x811C9DC5u);
    EXPECT_EQ(save_fnv1a("a", 1), 0xE40C292Cu);
    EXPECT_EQ(save_fnv1a("foobar", 6), 0xBF9CF968u);
}

TEST_F(SaveFileTest, WritesTheHeaderLittleEndianAndReadsBackTheSamePayload)
{
    ASSERT_EQ(save_file_write(path.c_str(), MAGIC, 3, payload, 24), 1);
    std::vector<uint8_t> bytes = read_bytes(path);
    // 16 header bytes plus 24 payload bytes.
    ASSERT_EQ(bytes.size(), 40u);
    uint32_t sum = save_fnv1a(payload, 24);
    // The checksum is split by shifts rather than copied from memory, so the expected bytes are
    // little-endian on any host.
    const uint8_t head[16] = {'T', 'S', 'T', 'V', 3, 0, 0, 0, 24, 0, 0, 0,
                              (uint8_t)sum, (uint8_t)(sum >> 8), (uint8_t)(sum >> 16), (uint8_t)(sum >> 24)};
    EXPECT_EQ(0, memcmp(bytes.data(), head, 16));
    EXPECT_EQ(0, memcmp(bytes.data() + 16, payload, 24));

    uint8_t back[24] = {};
    EXPECT_EQ(read(back), SAVE_READ_OK);
    EXPECT_EQ(0, memcmp(back, payload, 24));
    EXPECT_EQ(header.version, 3u);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"game.sav"}) << "no temporary file stays behind";
}

TEST_F(SaveFileTest, AcceptsEveryListedFormat)
{
    ASSERT_EQ(save_file_write(path.c_str(), MAGIC, 2, payload, 20), 1);
    uint8_t back[24] = {};
    // The same file is refused or accepted purely by the list passed in, and the shorter payload
    // still fits the capacity of 24.
    EXPECT_EQ(read(back), SAVE_READ_REFUSED) << "version 2 is not in the current list";
    EXPECT_EQ(read(back, BOTH, 2), SAVE_READ_OK);
    EXPECT_EQ(header.version, 2u);
    EXPECT_EQ(header.payload_size, 20u);
    EXPECT_EQ(0, memcmp(back, payload, 20));
}

// Each case spoils one copy of a good file. The offsets follow the header: magic at 0, version at
// 4, payload size at 8, checksum at 12, payload from 16 to 39. Cutting to 30 bytes therefore
// leaves 30 - 16 = 14 payload bytes. The expected reasons also pin the order of checks: a size of
// 255 must be reported as a mismatch with the version, not as a short payload.
TEST_F(SaveFileTest, DamagedFilesAreRefusedWithAReasonAndLeftUntouched)
{
    struct Damage {
        const char* name;
        void (*apply)(std::vector<uint8_t>&);
        const char* reason;
    };
    const Damage damages[] = {
        {"payload size byte", [](std::vector<uint8_t>& b) { b[8] = 255; }, "payload size 255 does not match version 3"},
        {"first payload byte", [](std::vector<uint8_t>& b) { b[16] ^= 1; }, "checksum does not match"},
        {"last payload byte", [](std::vector<uint8_t>& b) { b[39] ^= 0x80; }, "checksum does not match"},
        {"checksum byte", [](std::vector<uint8_t>& b) { b[15] ^= 0x10; }, "checksum does not match"},
        {"one extra byte", [](std::vector<uint8_t>& b) { b.push_back(0); }, "unexpected data after the payload"},
        {"truncated payload", [](std::vector<uint8_t>& b) { b.resize(30); }, "payload is cut short (14 of 24 bytes)"},
        {"truncated header", [](std::vector<uint8_t>& b) { b.resize(9); }, "header is cut short (9 of 16 bytes)"},
        {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, "header is cut short (0 of 16 bytes)"},
        {"another magic", [](std::vector<uint8_t>& b) { memcpy(b.data(), "T7SV", 4); }, "not a TSTV file (magic \"T7SV\")"},
        {"newer version", [](std::vector<uint8_t>& b) { b[4] = 4; }, "version 4 is not supported (this build reads 3)"},
    };
    ASSERT_EQ(save_file_write(path.c_str(), MAGIC, 3, payload, 24), 1);
    const std::vector<uint8_t> good = read_bytes(path);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Starts again from the intact bytes, so damage does not add up from case to case.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        write_bytes(path, bytes);
        uint8_t back[24];
        // A known fill makes a partial store visible, even when the read goes on to refuse the
        // file.
        memset(back, 0xAB, sizeof back);
        EXPECT_EQ(read(back), SAVE_READ_REFUSED);
        EXPECT_NE(strstr(reason, d.reason), nullptr) << reason;
        EXPECT_EQ(strchr(reason, '\n'), nullptr) << "one line";
        for (uint8_t v : back) {
            ASSERT_EQ(v, 0xAB) << "a refused file stores nothing";
        }
        EXPECT_EQ(read_bytes(path), bytes) << "reading never changes the file";
    }
}

TEST_F(SaveFileTest, MissingFileIsMissingNotRefused)
{
    uint8_t back[24];
    EXPECT_EQ(read(back), SAVE_READ_MISSING);
    // Looking for a save must not create one.
    EXPECT_TRUE(folder_names().empty());
}

TEST_F(SaveFileTest, UnopenableFileIsRefused)
{
    fs::create_directory(path);  // a folder where the file should be
    uint8_t back[24];
    // Something occupies the path, so the answer must differ from the one for a missing file.
    EXPECT_EQ(read(back), SAVE_READ_REFUSED);
}

TEST_F(SaveFileTest, FailedWritesLeaveTheOldFileAndNoTemporary)
{
    ASSERT_EQ(save_file_write(path.c_str(), MAGIC, 3, payload, 24), 1);
    const std::vector<uint8_t> before = read_bytes(path);

    // A temporary name that would not fit 1024 bytes fails before touching the disk.
    // Nested folders keep every name part short, so only the total length matters.
    fs::path deep = dir;
    // Each round adds 101 characters, the separator included, until the folder path reaches at
    // least 800. That leaves a file name of at most 219 characters for a total of 1020.
    while (deep.string().size() < 800) {
        deep /= std::string(100, 'd');
    }
    fs::create_directories(deep);
    // Pads the last name so the whole path has n characters; the 1 taken off is the separator.
    auto path_of_length = [&](size_t n, char c) {
        return (deep / std::string(n - deep.string().size() - 1, c)).string();
    };
    // 1020 characters, 4 for ".tmp" and the terminator make 1025, one more than SAVE_PATH_MAX;
    // 1019 makes exactly 1024.
    std::string too_long = path_of_length(1020, 'x');
    ASSERT_EQ(too_long.size(), 1020u);
    EXPECT_EQ(save_file_write(too_long.c_str(), MAGIC, 3, payload, 24), 0);
    EXPECT_TRUE(fs::is_empty(deep)) << "nothing was created";
    std::string fits = path_of_length(1019, 'y');
    EXPECT_EQ(save_file_write(fits.c_str(), MAGIC, 3, payload, 24), 1) << "1019 characters and \".tmp\" fit";
    // Drops the nested tree from its top folder, so the listing at the end holds just the two
    // expected names.
    fs::remove_all(dir / std::string(100, 'd'));

    // The rename fails when a folder sits at the target: nothing else changes.
    std::string blocked = (dir / "blocked").string();
    fs::create_directory(blocked);
    fs::create_directory(blocked + "/inside");
    EXPECT_EQ(save_file_write(blocked.c_str(), MAGIC, 3, payload, 24), 0);
    EXPECT_TRUE(fs::is_directory(blocked));

    // Here the parent folder does not exist, so the temporary file cannot be created; the empty
    // and null paths below must fail as well.
    EXPECT_EQ(save_file_write((dir / "no-such-folder/game.sav").c_str(), MAGIC, 3, payload, 24), 0);
    EXPECT_EQ(save_file_write("", MAGIC, 3, payload, 24), 0);
    EXPECT_EQ(save_file_write(nullptr, MAGIC, 3, payload, 24), 0);

    EXPECT_EQ(read_bytes(path), before);
    // The listing would also show a "blocked.tmp" left behind by the failed rename.
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"blocked", "game.sav"}));
}

TEST_F(SaveFileTest, SetAsideKeepsEveryRefusedFile)
{
    write_bytes(path, {1, 2, 3});
    char first[SAVE_PATH_MAX] = {};
    ASSERT_EQ(save_file_set_aside(path.c_str(), first, sizeof first), 1);
    EXPECT_FALSE(fs::exists(path));
    // rfind with position 0 matches only at the start, so this tests for a prefix; the time after
    // it varies.
    EXPECT_EQ(std::string(first).rfind(path + ".refused-", 0), 0u) << first;
    EXPECT_EQ(read_bytes(first), (std::vector<uint8_t>{1, 2, 3}));

    // A second refusal in the same second must not replace the first.
    write_bytes(path, {4, 5});
    char second[SAVE_PATH_MAX] = {};
    ASSERT_EQ(save_file_set_aside(path.c_str(), second, sizeof second), 1);
    // Holds whether or not the clock ticked between the two calls: either the time or the counter
    // makes the names differ.
    EXPECT_STRNE(first, second);
    EXPECT_EQ(read_bytes(first), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(read_bytes(second), (std::vector<uint8_t>{4, 5}));

    EXPECT_EQ(save_file_set_aside(path.c_str(), second, sizeof second), 0) << "nothing left to move";
}

// A kill during a save leaves "<path>.tmp" half written beside the old file:
// it goes when the save's folder is next opened, whatever kind of entry it is
// that can be a leftover; the save itself and a folder of that name stay.
TEST_F(SaveFileTest, AStaleTemporaryGoesWhenTheFolderIsNextOpened)
{
    ASSERT_EQ(save_file_write(path.c_str(), MAGIC, 3, payload, 24), 1);
    const std::vector<uint8_t> saved = read_bytes(path);
    // Three bytes stand for a write cut off inside the header.
    write_bytes(path + ".tmp", {'T', 'S', 'T'});
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_remove_stale_temporary(path.c_str(), "t2pad"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t2pad: removed " + path + ".tmp left by an interrupted save\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(read_bytes(path), saved);

    // A link is removed, never followed; a folder is no temporary and stays.
    write_bytes(dir / "target", {9});
    fs::create_symlink(dir / "target", path + ".tmp");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_remove_stale_temporary(path.c_str(), "t2pad"), 1);
    testing::internal::GetCapturedStderr();
    // symlink_status looks at the link itself; a plain exists would follow it to the target and
    // miss a link that was left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    EXPECT_EQ(read_bytes(dir / "target"), (std::vector<uint8_t>{9}));
    fs::create_directory(path + ".tmp");
    EXPECT_EQ(save_remove_stale_temporary(path.c_str(), "t2pad"), 0);
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    fs::remove(path + ".tmp");
    // With nothing at the temporary name the result is also 0, so 0 alone does not mean that a
    // folder was in the way.
    EXPECT_EQ(save_remove_stale_temporary(path.c_str(), "t2pad"), 0);

    // The games open their folder through save_pref_path.
    const char* before = getenv("XDG_DATA_HOME");
    // Copied before setenv, because the pointer from getenv may not stay valid once the variable
    // changes.
    const std::string kept = before ? before : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    fs::create_directories(dir / "tevak2" / "t2padtest");
    // Planted before the first save_pref_path call for this buffer, since that call is the one
    // that cleans up.
    write_bytes(dir / "tevak2" / "t2padtest" / "game.sav.tmp", {1});
    char where[SAVE_PATH_MAX] = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(std::string(save_pref_path(where, "t2padtest", "game.sav")),
              (dir / "tevak2" / "t2padtest" / "game.sav").string());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir / "tevak2" / "t2padtest" / "game.sav.tmp"));
    // Restores the variable, or unsets it if it was absent, so later tests in this process do not
    // look in the deleted folder.
    if (before)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
