// The writer against the start of a current-format image laid out here by
// hand: magic, header, player, the 41 slots, containers, play time, backpack
// and the four stats.

#include "support/TempDir.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Fills a LevelData with known values, builds the bytes its file should start with in `want`,
// saves the level and compares the file against them. The small lambdas append to `want`, so the
// order of their calls is the layout being checked. Values are chosen so that a swapped, narrowed
// or missing field shifts or changes a byte. What follows the four stats in the file is not
// compared.
ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

} // namespace

TEST(LevelLayoutStart, TheWriterLaysOutTheStartOfTheImageFieldByField)
{
    ItemRegistry::init();
    LevelData level;
    level.seed = 0xA1B2C3D4u;
    level.worldGenVersion = 24;
    level.worldGenMode = 3;
    level.worldName = "Layout";
    level.activeDim = 4;
    level.px = 12.5;
    level.py = 70.25;
    level.pz = -3.75;
    level.yaw = 45.0f;
    level.pitch = -10.0f;
    level.health = 17.0f;
    level.hunger = 9.5f;
    level.gamemode = 0;
    level.difficulty = 3;
    level.timeOfDay = 0.75f;
    level.inv[0] = stackOf(items::Diamond, 5);
    // Slot 40 is the last of the 41. The count 300 is 0x012C, which needs both bytes of the stored
    // count (2C 01), so a writer keeping one byte would fail here.
    level.inv[40] = stackOf(itemOfBlock(BlockId::Torch), 300);
    level.playTime = 123.5f;
    level.lastBiome = 7;
    level.attackStat = {2, 1.5f};
    level.healthStat = {9, 0.25f};

    std::vector<uint8_t> want;
    // Appends the low `n` bytes of `v`, lowest first, whatever the byte order of the machine:
    // bytes(24, 4) gives 18 00 00 00.
    auto bytes = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            want.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto f32 = [&](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        bytes(u, 4);
    };
    auto f64 = [&](double d) {
        uint64_t u = 0;
        std::memcpy(&u, &d, 8);
        bytes(u, 8);
    };
    auto text = [&](const std::string& t) {
        bytes(t.size(), 2);
        want.insert(want.end(), t.begin(), t.end());
    };
    auto stack = [&](const ItemStack& st) {
        // An empty slot is still written, as a name of length 0, its count and the animal byte:
        // five bytes. Skipping it would move every later slot.
        text(st.empty() ? std::string() : ItemRegistry::resourceId(st.id));
        bytes(static_cast<uint32_t>(st.count) & 0xFFFFu, 2);
        bytes(0, 1); // no animal
    };
    // The magic, "T2M" and a letter from L on (later steps only add sections),
    // as a little-endian u32; it is checked on its own below.
    want = {0x4C, 0x4D, 0x32, 0x54};
    bytes(level.seed, 4);
    bytes(level.worldGenVersion, 4);
    bytes(level.worldGenMode, 4);
    text(level.worldName);
    bytes(static_cast<uint32_t>(level.activeDim), 4);
    f64(level.px);
    f64(level.py);
    f64(level.pz);
    for (const float f : {level.yaw, level.pitch, level.health, level.hunger})
        f32(f);
    bytes(static_cast<uint32_t>(level.gamemode), 4);
    bytes(static_cast<uint32_t>(level.difficulty), 4);
    f32(level.timeOfDay);
    for (const ItemStack& st : level.inv)
        stack(st);
    bytes(0, 4); // no containers
    f32(level.playTime);
    bytes(static_cast<uint32_t>(level.lastBiome), 4);
    bytes(0, 4); // no backpack
    for (const PlayerStat& stat : {level.attackStat, level.defenseStat, level.speedStat, level.healthStat}) {
        bytes(static_cast<uint32_t>(stat.level), 4);
        f32(stat.xp);
    }

    const fs::path dir = testsupport::freshTempDir("tevak2_level_layout_start");
    const std::string path = (dir / "tevak2_layout.dat").string();
    ASSERT_TRUE(saveLevel(path, level));
    std::vector<uint8_t> got;
    if (std::ifstream in{path, std::ios::binary})
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Strictly greater, because the file goes on after the stats. A file ending exactly there
    // would have lost the rest.
    EXPECT_GT(got.size(), want.size());
    ASSERT_GE(got.size(), 4u);
    EXPECT_TRUE(got[0] >= 'L' && got[0] <= 'Z' && got[1] == 'M' && got[2] == '2' && got[3] == 'T');
    // Starts after the magic, whose first byte may be a later letter than the one in `want`. The
    // count stops at the first difference, so it reaches want.size() only when everything matches,
    // and otherwise is the offset to look at.
    size_t same = 4;
    while (same < want.size() && same < got.size() && got[same] == want[same])
        ++same;
    EXPECT_EQ(same, want.size()) << "the image differs from its layout at byte " << same;
    fs::remove_all(dir);
}

