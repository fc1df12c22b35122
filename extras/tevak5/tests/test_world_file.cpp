// The world file: its round trip, damaged files refused loudly and kept, saves
// that cannot complete, and saves cut short by a kill.
#include "game.h"
#include "save_header.h"
#include "test_support.h"
#include "world_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

namespace fs = std::filesystem;

namespace {

// The record holds all 81920 tiles inline, so it lives on the heap rather than on a test's stack.
// Clearing it byte by byte gives a blank target, where a field that loading fails to set shows up
// as zero.
std::unique_ptr<Game> zeroed()
{
    auto g = std::make_unique<Game>();
    memset(g.get(), 0, sizeof(Game));
    return g;
}

// A generated world in which the saved player and clock fields are moved off the values game_new
// gives them. A field lost by packing or unpacking would then differ after a load instead of
// matching by luck.
std::unique_ptr<Game> sample_world(uint32_t seed = 173019141, const char* name = "FILE WORLD")
{
    auto g = zeroed();
    game_new(g.get(), seed, name);
    g->day_time = 0.73f;
    g->day = 12;
    // Wider than 32 bits, so both stored halves count: 0x34567890 goes into the low word and 0x12
    // into the high one.
    g->frame = 0x1234567890ull;
    g->miner.x = 4000.5f;
    g->miner.y = 900.25f;
    g->miner.health = 3;
    g->miner.max_health = 14;
    g->miner.active_slot = 6;
    // Slot 39 is the last of the 40 in the file, and 999 in the next line is the largest count the
    // loader accepts.
    g->miner.slots[39] = {ITEM_IRON_SWORD, 1};
    g->miner.slots[20] = {TILE_CLAY, 999};
    g->tiles[5 * WORLD_W + 7] = TILE_TORCH;
    // Mobs and drops have no place in the file. Marking one of each alive lets the round trip show
    // that they do not come back.
    g->mobs[2].alive = 1;
    g->drops[5].alive = 1;
    return g;
}

// Compares what the file stores and nothing else; camera, screen, mobs and drops may differ.
// Floats are compared exactly because their bit patterns are stored, not a rounded text form.
void expect_same_world(const Game& a, const Game& b)
{
    EXPECT_EQ(memcmp(a.tiles, b.tiles, TILE_COUNT), 0);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.day_time, b.day_time);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.spawn_x, b.spawn_x);
    EXPECT_EQ(a.spawn_y, b.spawn_y);
    EXPECT_EQ(a.miner.x, b.miner.x);
    EXPECT_EQ(a.miner.y, b.miner.y);
    EXPECT_EQ(a.miner.health, b.miner.health);
    EXPECT_EQ(a.miner.max_health, b.miner.max_health);
    EXPECT_EQ(a.miner.active_slot, b.miner.active_slot);
    EXPECT_EQ(memcmp(a.miner.slots, b.miner.slots, sizeof a.miner.slots), 0);
}

// Low byte first, as in the file. It patches a finished image and leaves the stored checksum
// stale, so a row using it depends on an earlier check catching the value.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

TEST(WorldFile, SaveThenLoadKeepsTheWorldAndDropsMobs)
{
    const std::string path = test_scratch() + "/roundtrip.t5w";
    auto a = sample_world();
    ASSERT_TRUE(game_save(a.get(), path.c_str()));
    EXPECT_EQ(fs::file_size(path), (uintmax_t)WORLD_FILE_SIZE);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    std::vector<uint8_t> bytes = read_bytes(path);
    // The 16 header bytes spelled out: magic, version 2, width 512 as 00 02 00 00 and height 160
    // as A0 00 00 00. A change of byte order or field order fails here even if saving and loading
    // still agree with each other.
    EXPECT_EQ(memcmp(bytes.data(), "T5W1\x02\0\0\0\0\x02\0\0\xA0\0\0\0", 16), 0);
    // Row 5, column 7 of the tiles, at byte 260 + 2560 + 7 = 2827.
    EXPECT_EQ(bytes[260 + 5 * 512 + 7], TILE_TORCH);
    // The top byte is widened before the shift, since shifting it as a signed int could reach the
    // sign bit.
    const uint32_t stored = bytes[20] | bytes[21] << 8 | bytes[22] << 16 | (uint32_t)bytes[23] << 24;
    EXPECT_EQ(stored, save_checksum(a.get()));
    // Hashed in two runs, bytes 16 to 19 and then 24 to the end, which steps over the checksum's
    // own bytes 20 to 23.
    uint32_t h = save_fnv1a(bytes.data() + 16, 4);
    h = save_fnv1a_from(h, bytes.data() + 24, bytes.size() - 24);
    EXPECT_EQ(stored, h) << "FNV-1a over every byte from the seed on but the checksum";

    auto b = zeroed();
    ASSERT_TRUE(game_load(b.get(), path.c_str()));
    expect_same_world(*a, *b);
    EXPECT_FALSE(b->mobs[2].alive);
    EXPECT_FALSE(b->drops[5].alive);
    EXPECT_EQ(b->screen, SCREEN_PLAY);
    EXPECT_TRUE(b->world_open);
    EXPECT_EQ(b->miner.mine_x, -1);
    // The camera is not stored but worked out from the player: 4000.5 - 320 = 3680.5.
    EXPECT_FLOAT_EQ(b->camera_x, a->miner.x - 320);
    EXPECT_STREQ(b->notice, "WORLD LOADED");

    bytes.push_back(0x55);
    write_bytes(path, bytes);
    auto c = zeroed();
    EXPECT_TRUE(game_load(c.get(), path.c_str())) << "bytes after the tiles are ignored";
    expect_same_world(*a, *c);

    // A closed world has nothing to save, so the call must fail before it creates a file.
    a->world_open = 0;
    EXPECT_FALSE(game_save(a.get(), (path + "-closed").c_str()));
    EXPECT_FALSE(fs::exists(path + "-closed"));
    EXPECT_TRUE(game_save_exists(path.c_str()));
    EXPECT_FALSE(game_save_exists((path + "-none").c_str()));
    fs::remove(path);
}

// One way to spoil a save. Each row sets either `bytes`, which edits a finished file and leaves
// its checksum stale, or `record`, which edits the game before packing so that only the range
// checks can object. `reason` is a part of the expected message.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> bytes;
    std::function<void(Game&)> record;  // changed before packing, checksum still right
    const char* reason;
};

TEST(WorldFile, DamagedFilesAreRefusedLoudlyAndKeptAside)
{
    const size_t tiles = WORLD_FILE_TILES;
    // The expected reasons depend on the order of the loader's checks: header, length, field
    // ranges, then checksum. Max health 1000000 is thus named as such although its checksum is
    // stale too. Tile 9000 is row 17, column 296, open sky, so flipping its low bit turns 0 into
    // 1, a valid kind, and only the checksum notices. Item -3 is reported as 65533 because items
    // are stored in 16 unsigned bits.
    const std::vector<Damage> damages = {
        {"max_health 1000000", [](auto& b) { put32(b, 92, 1000000); }, nullptr,
         "max health 1000000 is out of range (1 to 40)"},
        {"a tile changed within 0 to 16", [=](auto& b) { b[tiles + 9000] ^= 0x01; }, nullptr,
         "checksum does not match"},
        {"a tile of 17", [=](auto& b) { b[tiles + 512 * 3 + 4] = 17; }, nullptr,
         "tile 17 at (4, 3) is not a tile kind"},
        {"one byte short", [](auto& b) { b.pop_back(); }, nullptr, "file is cut short (82179 of 82180 bytes)"},
        {"version 1", [](auto& b) { b[4] = 1; }, nullptr, "version 1 is not supported (this build reads 2)"},
        {"width 511", [](auto& b) { put32(b, 8, 511); }, nullptr, "world size 511x160 is not 512x160"},
        {"another magic", [](auto& b) { b[3] = '2'; }, nullptr, "not a T5W1 file (magic \"T5W2\")"},
        {"item 0 with count 5", nullptr, [](Game& g) { g.miner.slots[7] = {0, 5}; },
         "slot 7 holds item 0 with count 5"},
        {"item 17", nullptr, [](Game& g) { g.miner.slots[8] = {17, 1}; }, "slot 8 holds item 17 with count 1"},
        {"item 99", nullptr, [](Game& g) { g.miner.slots[8] = {99, 1}; }, "slot 8 holds item 99"},
        {"item 104", nullptr, [](Game& g) { g.miner.slots[8] = {104, 1}; }, "slot 8 holds item 104"},
        {"count 1000", nullptr, [](Game& g) { g.miner.slots[9] = {TILE_DIRT, 1000}; },
         "slot 9 holds item 2 with count 1000"},
        {"a negative item", nullptr, [](Game& g) { g.miner.slots[9] = {-3, 1}; }, "slot 9 holds item 65533"},
        {"health above max_health", nullptr, [](Game& g) { g.miner.health = 15; },
         "health 15 is out of range (1 to 14)"},
        {"a day time of 1", nullptr, [](Game& g) { g.day_time = 1.0f; }, "time of day 1 is out of range"},
        {"a position outside the world", nullptr, [](Game& g) { g.miner.x = 8192.0f; },
         "player position (8192, 900.25) is outside the world"},
        {"active slot 10", nullptr, [](Game& g) { g.miner.active_slot = 10; }, "active slot 10 is out of range"},
        {"spawn in row 159", nullptr, [](Game& g) { g.spawn_y = 159; }, "spawn (256, 159) is outside"},
    };
    const std::string path = game_default_save_path();
    // A search pinned to position 0 asks whether the path starts with the scratch folder. It is an
    // ASSERT because the loop below deletes saves at this path.
    ASSERT_EQ(path.rfind(test_scratch(), 0), 0u) << "tests never touch a player's folder";
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Refused copies from the previous row must go, or the count of exactly one further down
        // would fail.
        remove_all_saves(path);
        auto good = sample_world();
        if (d.record) {
            d.record(*good);
            // Packed and written directly, so the checksum is computed over the bad value and
            // matches it.
            std::vector<uint8_t> image(WORLD_FILE_SIZE);
            world_file_pack(good.get(), image.data());
            write_bytes(path, image);
        } else {
            ASSERT_TRUE(game_save(good.get(), path.c_str()));
            std::vector<uint8_t> bytes = read_bytes(path);
            d.bytes(bytes);
            write_bytes(path, bytes);
        }
        const std::vector<uint8_t> damaged = read_bytes(path);

        auto running = sample_world(99, "RUNNING");
        auto before = zeroed();
        // A copy of the raw bytes, padding included, so that the memcmp after the failed load is a
        // fair test.
        memcpy(before.get(), running.get(), sizeof(Game));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(world_load(running.get(), path.c_str()));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("tevak5: world file " + path + " refused: ", 0), 0u) << err;
        EXPECT_NE(err.find(d.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line";
        EXPECT_EQ(memcmp(running.get(), before.get(), sizeof(Game)), 0) << "the running game is untouched";
        EXPECT_EQ(read_bytes(path), damaged) << "reading leaves the file alone";

        testing::internal::CaptureStderr();
        // Saving over the damaged file must first move it aside, then write the running world at
        // the original path.
        EXPECT_TRUE(world_save(running.get(), path.c_str()));
        err = testing::internal::GetCapturedStderr();
        std::vector<std::string> aside = refused_files(path);
        // ASSERT rather than EXPECT, since the next lines index the first entry.
        ASSERT_EQ(aside.size(), 1u) << err;
        EXPECT_EQ(read_bytes(aside[0]), damaged) << "the damaged file is kept under its own name";
        EXPECT_NE(err.find(aside[0]), std::string::npos) << err;
        auto back = zeroed();
        EXPECT_TRUE(game_load(back.get(), path.c_str())) << "the new save is good";
        EXPECT_STREQ(back->name, "RUNNING");
    }
    remove_all_saves(path);
}

TEST(WorldFile, SavesThatCannotCompleteLeaveNoTrace)
{
    auto g = sample_world();
    const std::string folder = test_scratch() + "/is-a-folder.t5w";
    // A folder at the target lets the temporary file be written but makes the final rename fail,
    // so this covers the clean-up after a late failure.
    fs::create_directories(folder);
    EXPECT_FALSE(game_save(g.get(), folder.c_str())) << "the rename over a folder fails";
    EXPECT_FALSE(fs::exists(folder + ".tmp"));
    EXPECT_TRUE(fs::is_directory(folder));

    // A path whose ".tmp" name would not fit must fail rather than write a cut name.
    std::string deep = test_scratch() + "/long";
    while (deep.size() + 121 < 900) deep += "/" + std::string(120, 'd');
    // Folder names of 120 characters bring the path to between 779 and 899. The last name for a
    // path of 1019 is then 119 to 239 characters, below the usual limit of 255 for one name, so
    // the length of the whole path decides.
    fs::create_directories(deep);
    // With ".tmp" added, 1019 becomes 1023 characters and still fits, while 1020 becomes 1024 and
    // must be refused.
    for (const auto& [length, fits] : {std::pair<size_t, bool>{1019, true}, {1020, false}, {1100, false}}) {
        SCOPED_TRACE(length);
        const std::string path = deep + "/" + std::string(length - deep.size() - 1, 'w');
        ASSERT_EQ(path.size(), length);
        EXPECT_EQ(game_save(g.get(), path.c_str()), fits);
        EXPECT_EQ(fs::exists(path), fits);
    }
    size_t left = 0;
    const std::string kept(1019 - deep.size() - 1, 'w');
    // Adds one for each entry other than the file that fits, so a temporary file or a shortened
    // name would be counted.
    for (const auto& e : fs::directory_iterator(deep)) left += e.path().filename().string() != kept;
    EXPECT_EQ(left, 0u) << "nothing but the file that fits";
    fs::remove_all(test_scratch() + "/long");
}

// A helper process saves two different worlds in turn until it is killed; after
// every kill the file must load as one of them.
TEST(WorldFile, KilledWhileSavingLeavesOneOfTheTwoWorlds)
{
    const std::string path = test_scratch() + "/killed.t5w";
    auto a = sample_world(11, "FIRST");
    auto b = sample_world(22, "SECOND");
    // A complete file must exist before the first kill; a child killed before finishing any save
    // would otherwise leave nothing to load.
    ASSERT_TRUE(game_save(a.get(), path.c_str()));
    // The fixed seed repeats the same pauses of 0 to 6000 microseconds, though where each kill
    // lands still depends on scheduling.
    std::mt19937 random(5050);
    std::uniform_int_distribution<int> pause_us(0, 6000);
    int refused = 0;
    auto back = zeroed();
    for (int run = 0; run < 100; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child cannot fall through into the rest of the test.
            for (unsigned i = 0;; ++i) game_save(i % 2 ? a.get() : b.get(), path.c_str());
        }
        usleep((useconds_t)pause_us(random));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and ensures that it has stopped writing before the file is read.
        waitpid(child, &status, 0);
        memset(back.get(), 0, sizeof(Game));
        if (!game_load(back.get(), path.c_str())) {
            ++refused;
            continue;
        }
        // The seed picks the expected world, and the full comparison then catches a file mixed
        // from both.
        const Game& want = back->seed == 11 ? *a : *b;
        SCOPED_TRACE(run);
        expect_same_world(want, *back);
    }
    EXPECT_EQ(refused, 0);
    fs::remove(path);
    // A kill in mid-save can leave the temporary file behind; removing one that is not there is no
    // error.
    fs::remove(path + ".tmp");
}

}  // namespace

// Whatever follows the tiles is left unread: the world loads as it was saved,
// with no complaint, and the file stays as it is.
TEST(WorldFile, BytesAfterTheTilesAreIgnored)
{
    // Each row only appends. The 17 would be refused as a tile kind inside the tile area, so
    // accepting it here shows that reading stops at byte 82180.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> bytes;
    } rows[] = {
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"a second record after the first", [](auto& b) { const auto once = b; b.insert(b.end(), once.begin(), once.end()); }},
        {"a tile of 17 after the tiles", [](auto& b) { b.push_back(17); }},
    };
    const std::string path = test_scratch() + "/trailing.t5w";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto saved = sample_world();
        ASSERT_TRUE(game_save(saved.get(), path.c_str()));
        std::vector<uint8_t> bytes = read_bytes(path);
        row.bytes(bytes);
        write_bytes(path, bytes);
        // Starts as a different world, so equality afterwards proves that the load replaced it.
        auto loaded = sample_world(99, "RUNNING");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(world_load(loaded.get(), path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        expect_same_world(*saved, *loaded);
        EXPECT_EQ(read_bytes(path), bytes);
    }
    fs::remove(path);
}
