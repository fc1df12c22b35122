// The progress file: its layout, damaged files, and saves cut short by a kill.
#include "game.h"
#include "progress.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;

namespace {

// Tests the progress file at three levels: the bytes on disk, a whole game_init and game_shutdown
// round, and a helper process killed while it saves. sample_block gives the tests known values to
// write, damage or compare. The tests that run a Game work on save_default_path, so they clear it
// before they use it and again at the end; the other two use files of their own in the scratch
// folder.
Progress sample_block()
{
    Progress p;
    save_defaults(&p);
    p.watched[0] = 1;
    p.watched[3] = 1;
    p.seen[1][2] = 1;
    p.choice[2][1] = 3;
    p.bond[2] = 5;
    p.bond[6] = -2;
    p.ending_found[1] = 1;
    p.last_ending = 2;
    p.text_speed = 2;
    p.auto_advance = 1;
    p.volume = 4;
    return p;
}

TEST(ProgressFile, HeaderThenPayloadWithLittleEndianBonds)
{
    std::string path = test_scratch() + "/layout.t7s";
    Progress p = sample_block();
    // -300 does not fit in one byte: in 16 bits it is 0xFED4, stored as D4 then FE, so a lost high
    // byte or a swapped order fails below.
    p.bond[9] = -300;
    ASSERT_EQ(save_write_path(&p, path.c_str()), 1);
    std::vector<uint8_t> bytes = read_bytes(path);
    // 16 bytes of header plus 134 of payload.
    ASSERT_EQ(bytes.size(), 150u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "T7SV");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[8], 134);
    const uint8_t* payload = bytes.data() + 16;
    EXPECT_EQ(payload[5 + 0], 1) << "episode 1 watched";
    EXPECT_EQ(payload[5 + 3], 1) << "episode 4 watched";
    // Seen flags lie in rows of 16 per episode from offset 10, so seen[1][2] is at 10 + 16 + 2 =
    // 28. Five rows end at 90, where the choices start with three per episode: choice[2][1] is at
    // 97.
    EXPECT_EQ(payload[10 + 16 * 1 + 2], 1) << "scene 2.3 seen";
    EXPECT_EQ(payload[90 + 3 * 2 + 1], 3) << "episode 3 slot 1";
    EXPECT_EQ(payload[106 + 2 * 2], 5);
    // Bonds take two bytes each from offset 106, so bond 6 is at 118; -2 is 0xFFFE, stored as FE
    // FF.
    EXPECT_EQ(payload[106 + 2 * 6], 0xFE);
    EXPECT_EQ(payload[106 + 2 * 6 + 1], 0xFF);
    EXPECT_EQ(payload[106 + 2 * 9], (uint8_t)(-300 & 0xFF));
    EXPECT_EQ(payload[106 + 2 * 9 + 1], (uint8_t)((-300 >> 8) & 0xFF));
    EXPECT_EQ(payload[129], 2);
    EXPECT_EQ(payload[130], 2);
    EXPECT_EQ(payload[133], 4);
    fs::remove(path);
}

// Damage done to a good file: to its bytes, or to a block written with a valid checksum.
struct Damage {
    const char* name;
    // A row sets either bytes or block and leaves the other null. The test looks at block first
    // and calls bytes without a check when block is null.
    std::function<void(std::vector<uint8_t>&)> bytes;
    std::function<void(Progress&)> block;
    const char* reason;
};

TEST(ProgressFile, DamagedFilesAreRefusedLoudlyAndKeptAside)
{
    // The reasons are worked out from the damage: 100 bytes less the 16 of the header leave 84 of
    // 134, and choice[1][2] is reported as episode 2, counted from one, but slot 2, counted from
    // zero.
    const std::vector<Damage> damages = {
        {"payload size byte", [](auto& b) { b[8] = 255; }, nullptr, "payload size 255 does not match version 1"},
        {"a payload byte", [](auto& b) { b[16 + 40] ^= 0x10; }, nullptr, "checksum does not match"},
        {"one extra byte", [](auto& b) { b.push_back(7); }, nullptr, "unexpected data after the payload"},
        {"truncated file", [](auto& b) { b.resize(100); }, nullptr, "payload is cut short (84 of 134 bytes)"},
        {"another magic", [](auto& b) { memcpy(b.data(), "T6SV", 4); }, nullptr, "not a T7SV file (magic \"T6SV\")"},
        {"version 2", [](auto& b) { b[4] = 2; }, nullptr, "version 2 is not supported (this build reads 1)"},
        {"volume 11", nullptr, [](Progress& p) { p.volume = 11; }, "volume 11 is out of range (0 to 10)"},
        {"text speed 4", nullptr, [](Progress& p) { p.text_speed = 4; }, "text speed 4 is out of range (0 to 3)"},
        {"stored choice 4", nullptr, [](Progress& p) { p.choice[1][2] = 4; }, "stored choice 4 for episode 2 slot 2"},
        {"auto advance 2", nullptr, [](Progress& p) { p.auto_advance = 2; }, "auto advance 2 is out of range"},
    };
    const std::string path = save_default_path();
    // A starts-with test. It has to pass before remove_all_saves runs on this path, because that
    // deletes files.
    ASSERT_EQ(path.rfind(test_scratch(), 0), 0u) << "tests never touch a player's folder";
    Progress defaults;
    save_defaults(&defaults);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        remove_all_saves(path);
        Progress good = sample_block();
        if (d.block) {
            d.block(good);
            uint8_t payload[PROGRESS_SIZE];
            progress_pack(&good, payload);
            ASSERT_EQ(save_file_write(path.c_str(), "T7SV", 1, payload, PROGRESS_SIZE), 1);
        } else {
            ASSERT_EQ(save_write_path(&good, path.c_str()), 1);
            std::vector<uint8_t> bytes = read_bytes(path);
            d.bytes(bytes);
            write_bytes(path, bytes);
        }
        const std::vector<uint8_t> damaged = read_bytes(path);

        static Game g;
        testing::internal::CaptureStderr();
        game_init(&g, 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("tevak7: progress file " + path + " refused: ", 0), 0u) << err;
        EXPECT_NE(err.find(d.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line";
        EXPECT_EQ(memcmp(&g.progress, &defaults, sizeof defaults), 0) << "the game starts from the defaults";
        EXPECT_EQ(read_bytes(path), damaged) << "reading leaves the file alone";

        testing::internal::CaptureStderr();
        game_shutdown(&g);
        err = testing::internal::GetCapturedStderr();
        // Shutdown has to move the refused file aside before it saves, or the new save would
        // overwrite the only copy of the damaged bytes.
        std::vector<std::string> aside = refused_files(path);
        ASSERT_EQ(aside.size(), 1u) << err;
        EXPECT_EQ(read_bytes(aside[0]), damaged) << "the damaged file is still there, under its own name";
        EXPECT_NE(err.find(aside[0]), std::string::npos) << err;
        Progress back;
        EXPECT_EQ(save_read_path(&back, path.c_str()), 1) << "the new save is good";
    }
    remove_all_saves(path);
}

TEST(ProgressFile, MissingFileStartsQuietlyFromTheDefaults)
{
    const std::string path = save_default_path();
    remove_all_saves(path);
    static Game g;
    testing::internal::CaptureStderr();
    game_init(&g, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g.progress_refused, 0);
    // Changed after loading, so reading 3 back shows that shutdown saved the live block.
    g.progress.volume = 3;
    game_shutdown(&g);
    Progress back;
    ASSERT_EQ(save_read_path(&back, path.c_str()), 1);
    EXPECT_EQ(back.volume, 3);
    EXPECT_TRUE(refused_files(path).empty());
    remove_all_saves(path);
}

TEST(ProgressFile, QaRunsNeitherReadNorWrite)
{
    const std::string path = save_default_path();
    remove_all_saves(path);
    // Three bytes are shorter than the header, so a read would be refused with a message and a
    // save would replace them; either one shows up below.
    write_bytes(path, {1, 2, 3});
    static Game g;
    testing::internal::CaptureStderr();
    game_init(&g, 1);
    game_shutdown(&g);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_bytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(refused_files(path).empty());
    remove_all_saves(path);
}

// A helper process saves two different blocks in turn until it is killed; after
// every kill the file must read back as one of them.
TEST(ProgressFile, KilledWhileSavingLeavesOneOfTheTwoBlocks)
{
    std::string path = test_scratch() + "/killed.t7s";
    Progress a = sample_block();
    Progress b = sample_block();
    // The blocks must differ in more than one place, so that a mix of the two matches neither.
    b.volume = 9;
    b.bond[4] = -77;
    // A child may be killed before its first save, so a good file has to be there already.
    ASSERT_EQ(save_write_path(&a, path.c_str()), 1);
    std::mt19937 random(20250705);
    std::uniform_int_distribution<int> pause_us(0, 4000);
    int refused = 0;
    for (int run = 0; run < 100; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i) {
                save_write_path(i % 2 ? &a : &b, path.c_str());
            }
        }
        usleep((useconds_t)pause_us(random));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more, and the file read next is in its final
        // state.
        waitpid(child, &status, 0);
        Progress back;
        if (save_read_path(&back, path.c_str()) != 1) {
            ++refused;
            continue;
        }
        bool one_of_two = memcmp(&back, &a, sizeof a) == 0 || memcmp(&back, &b, sizeof b) == 0;
        EXPECT_TRUE(one_of_two) << "run " << run;
    }
    EXPECT_EQ(refused, 0);
    fs::remove(path);
    // A kill in the middle of a save can leave the temporary file behind; removing one that is not
    // there does no harm.
    fs::remove(path + ".tmp");
}

}  // namespace
