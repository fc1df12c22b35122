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

Progress sample_record()
{
    // The layout test turns these indexes into byte offsets, so changing a value or an index here
    // means changing it there too. The score of -20 needs the sign byte, 987654 needs three bytes
    // and 9932 needs two.
    Progress p;
    save_defaults(&p);
    p.downscroll = 1;
    p.note_speed = 2;
    p.volume = 5;
    p.high_score[0][0] = 1;
    p.high_score[3][2] = -20;
    p.high_score[9][2] = 987654;
    p.best_accuracy[5][1] = 9932;
    p.cleared[2][0] = 1;
    return p;
}

// The 216 bytes are a 16-byte header and a 200-byte payload. In the payload, scores start at 8
// with four bytes each, accuracies at 128 with two and cleared flags at 188 with one. Each table
// keeps the three difficulties of a song or week side by side.
TEST(ProgressFile, HeaderThenLittleEndianPayload)
{
    std::string path = test_scratch() + "/layout.t6s";
    Progress p = sample_record();
    ASSERT_EQ(save_write_path(&p, path.c_str()), 1);
    std::vector<uint8_t> b = read_bytes(path);
    ASSERT_EQ(b.size(), 216u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "T6SV");
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[8], 200);
    const uint8_t* payload = b.data() + 16;
    EXPECT_EQ(payload[0], 1);
    EXPECT_EQ(payload[1], 1);
    EXPECT_EQ(payload[2], 2);
    EXPECT_EQ(payload[3], 5);
    // Entry 9 * 3 + 2 = 29 lies at 8 + 116 = 124. 987654 is 0x0F1206, so the three low bytes 06 12
    // 0F carry the whole value.
    const int top = 8 + 4 * (9 * 3 + 2);
    EXPECT_EQ(payload[top] | payload[top + 1] << 8 | payload[top + 2] << 16, 987654);
    // Entry 11 starts at 52. As -20 is stored EC FF FF FF, its highest byte, at 55, must be 0xFF.
    const int negative = 8 + 4 * (3 * 3 + 2);
    EXPECT_EQ(payload[negative + 3], 0xFF) << "signed scores";
    // Entry 16 lies at 128 + 32 = 160, and 9932 is 0x26CC, stored as CC 26.
    const int acc = 128 + 2 * (5 * 3 + 1);
    EXPECT_EQ(payload[acc] | payload[acc + 1] << 8, 9932);
    EXPECT_EQ(payload[188 + 2 * 3 + 0], 1) << "week 3 cleared on EASY";
    fs::remove(path);
}

// Damage done to a good file: to its bytes, or to a record written with a valid checksum.
struct Damage {
    const char* name;
    // Each case sets either this or record and leaves the other null; the loop tests record first
    // and calls bytes otherwise.
    std::function<void(std::vector<uint8_t>&)> bytes;
    std::function<void(Progress&)> record;
    // Text that must occur somewhere in the one-line message, after the fixed prefix with the
    // path.
    const char* reason;
};

// Each case goes through a full game start and shutdown: the start must refuse the file without
// changing it, and the shutdown must move it aside before writing a fresh save.
TEST(ProgressFile, DamagedFilesAreRefusedLoudlyAndKeptAside)
{
    const std::vector<Damage> damages = {
        {"one extra byte", [](auto& b) { b.push_back(7); }, nullptr, "unexpected data after the payload"},
        {"a flipped payload byte", [](auto& b) { b[16 + 40] ^= 0x01; }, nullptr, "checksum does not match"},
        {"volume 11", nullptr, [](Progress& p) { p.volume = 11; }, "volume 11 is out of range (0 to 10)"},
        {"note speed 4", nullptr, [](Progress& p) { p.note_speed = 4; }, "note speed 4 is out of range (0 to 3)"},
        {"another magic", [](auto& b) { memcpy(b.data(), "T7SV", 4); }, nullptr, "not a T6SV file (magic \"T7SV\")"},
        {"version 3", [](auto& b) { b[4] = 3; }, nullptr, "version 3 is not supported (this build reads 2 or 1)"},
        {"autoplay 2", nullptr, [](Progress& p) { p.autoplay = 2; }, "autoplay 2 is out of range (0 to 1)"},
        {"version 1 size with version 2", [](auto& b) { b[8] = 196; }, nullptr, "payload size 196 does not match"},
    };
    const std::string path = save_default_path();
    // With a start position of 0, rfind can match only at index 0, so this is a prefix test. It
    // has to stop the test before remove_all_saves deletes anything outside the scratch folder.
    ASSERT_EQ(path.rfind(test_scratch(), 0), 0u) << "tests never touch a player's folder";
    Progress defaults;
    save_defaults(&defaults);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        remove_all_saves(path);
        Progress good = sample_record();
        // A bad field value is packed and written with a matching checksum, so the reader gets as
        // far as its range check. Byte edits are made after a normal save, which leaves the stored
        // checksum as it was.
        if (d.record) {
            d.record(good);
            uint8_t payload[PROGRESS_SIZE];
            progress_pack(&good, payload);
            ASSERT_EQ(save_file_write(path.c_str(), "T6SV", 2, payload, PROGRESS_SIZE), 1);
        } else {
            ASSERT_EQ(save_write_path(&good, path.c_str()), 1);
            std::vector<uint8_t> bytes = read_bytes(path);
            d.bytes(bytes);
            write_bytes(path, bytes);
        }
        const std::vector<uint8_t> damaged = read_bytes(path);

        // The same object serves every case, so each pass relies on game_init to clear what the
        // previous one left.
        static Game g;
        testing::internal::CaptureStderr();
        game_init(&g, 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("tevak6: progress file " + path + " refused: ", 0), 0u) << err;
        EXPECT_NE(err.find(d.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line";
        EXPECT_EQ(memcmp(&g.progress, &defaults, sizeof defaults), 0) << "the game starts from the defaults";
        EXPECT_EQ(read_bytes(path), damaged) << "reading leaves the file alone";

        testing::internal::CaptureStderr();
        game_shutdown(&g);
        err = testing::internal::GetCapturedStderr();
        std::vector<std::string> aside = refused_files(path);
        ASSERT_EQ(aside.size(), 1u) << err;
        EXPECT_EQ(read_bytes(aside[0]), damaged) << "the damaged file is kept under its own name";
        EXPECT_NE(err.find(aside[0]), std::string::npos) << err;
        // Reading the default path again shows that the refused file was replaced and not just
        // renamed.
        Progress back;
        EXPECT_EQ(save_read_path(&back, path.c_str()), 1) << "the new save is good";
    }
    remove_all_saves(path);
}

TEST(ProgressFile, OlderFileIsMigratedAndSavedAsTheNewVersion)
{
    const std::string path = save_default_path();
    remove_all_saves(path);
    // Version 1 has its tables four bytes earlier than version 2: scores at 4, accuracies at 124
    // and cleared flags at 184. The first four bytes keep their places, so this sets note speed 3
    // and volume 10.
    uint8_t v1[PROGRESS_V1_SIZE] = {0, 1, 3, 10};
    v1[4 + 4 * 29] = 0x2A;  // song 9 on HARD: 42
    // Entry 29 is song 9 on HARD, at 124 + 58 = 182, low byte first: 0x2710 is 10000.
    v1[124 + 2 * 29] = 0x10;
    v1[124 + 2 * 29 + 1] = 0x27;  // 10000
    v1[184 + 8] = 1;
    ASSERT_EQ(save_file_write(path.c_str(), "T6SV", 1, v1, sizeof v1), 1);
    static Game g;
    testing::internal::CaptureStderr();
    game_init(&g, 0);
    // Migration is silent, unlike a refusal, which prints a line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g.progress.note_speed, 3);
    EXPECT_EQ(g.progress.volume, 10);
    EXPECT_EQ(g.progress.autoplay, 0);
    EXPECT_EQ(g.autoplay, 0);
    EXPECT_EQ(g.progress.high_score[9][2], 42);
    EXPECT_EQ(g.progress.best_accuracy[9][2], 10000);
    EXPECT_EQ(g.progress.cleared[2][2], 1);
    game_shutdown(&g);
    std::vector<uint8_t> b = read_bytes(path);
    ASSERT_EQ(b.size(), 216u);
    EXPECT_EQ(b[4], 2);
    EXPECT_TRUE(refused_files(path).empty());
    remove_all_saves(path);
}

TEST(ProgressFile, QaRunsNeitherReadNorWrite)
{
    const std::string path = save_default_path();
    remove_all_saves(path);
    // Three bytes cannot be a valid save, so reading them would print a refusal. The empty error
    // output shows the file was not read, and the final comparison shows it was not written.
    write_bytes(path, {1, 2, 3});
    static Game g;
    testing::internal::CaptureStderr();
    game_init(&g, 1);
    // Title, menu down to the options, then down to autoplay and switch it.
    for (int32_t k : {KEY_RETURN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RETURN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RETURN}) {
        game_key_down(&g, k, 0);
    }
    game_shutdown(&g);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g.screen, SCREEN_OPTIONS);
    EXPECT_EQ(g.autoplay, 1);
    EXPECT_EQ(read_bytes(path), (std::vector<uint8_t>{1, 2, 3}));
    remove_all_saves(path);
}

TEST(ProgressFile, EveryOptionsKeyWritesTheFileEvenWithoutAChange)
{
    const std::string path = save_default_path();
    remove_all_saves(path);
    static Game g;
    game_init(&g, 0);
    game_go(&g, SCREEN_OPTIONS);
    // Entering the screen writes nothing; only the key press that follows creates the file.
    EXPECT_FALSE(fs::exists(path));
    game_key_down(&g, KEY_UP, 0);
    EXPECT_TRUE(fs::exists(path)) << "a cursor move writes";
    g.options_cursor = 4;
    game_key_down(&g, KEY_RIGHT, 0);
    game_key_down(&g, KEY_RIGHT, 0);
    game_key_down(&g, KEY_RIGHT, 0);
    Progress back;
    ASSERT_EQ(save_read_path(&back, path.c_str()), 1);
    EXPECT_EQ(back.volume, 10) << "held within 0 to 10";
    g.options_cursor = 5;
    // The score is planted in memory only. Without the reset, the write caused by this key would
    // store 77, so reading 0 proves that the reset came before the save.
    g.progress.high_score[1][1] = 77;
    game_key_down(&g, KEY_SPACE, 0);
    ASSERT_EQ(save_read_path(&back, path.c_str()), 1);
    EXPECT_EQ(back.high_score[1][1], 0);
    EXPECT_STREQ(g.notice, "SCORES RESET");
    remove_all_saves(path);
}

// A helper process saves two different records in turn until it is killed; after
// every kill the file must read back as one of them.
TEST(ProgressFile, KilledWhileSavingLeavesOneOfTheTwoRecords)
{
    std::string path = test_scratch() + "/killed.t6s";
    Progress a = sample_record();
    Progress b = sample_record();
    b.volume = 9;
    b.high_score[4][1] = 31337;
    // A good file has to exist before the first kill, or a child killed before finishing one save
    // would leave nothing to read.
    ASSERT_EQ(save_write_path(&a, path.c_str()), 1);
    // The fixed seed repeats the same pauses on every run of the test, while the 0 to 4000
    // microsecond spread moves the kill to different points of a save.
    std::mt19937 random(20250706);
    std::uniform_int_distribution<int> pause_us(0, 4000);
    int refused = 0;
    for (int run = 0; run < 100; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it runs none of the checks below and ends only
            // by the signal. It starts with b because the file holds a before the first run.
            for (unsigned i = 0;; ++i) {
                save_write_path(i % 2 ? &a : &b, path.c_str());
            }
        }
        usleep((useconds_t)pause_us(random));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone, so nothing is still writing when the
        // file is read.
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
    // A kill in mid-save can leave the temporary file behind. When there is none, fs::remove just
    // returns false.
    fs::remove(path + ".tmp");
}

}  // namespace
