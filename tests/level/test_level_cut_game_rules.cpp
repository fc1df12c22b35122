// A save whose bytes stop inside the game-rule record must be refused: reading
// it as a whole file would silently reset the world's rules.

#include "support/TempDir.h"

#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> imageOf(const LevelData& d, const fs::path& path)
{
    EXPECT_TRUE(saveLevel(path.string(), d));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first `keep` bytes with a fresh, correct end marker, so only the cut itself is wrong.
std::vector<uint8_t> cutAndSealed(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(keep);
    ByteWriter end;
    end.u32(levelfile::kEndTag);
    end.u32(static_cast<uint32_t>(bytes.size() + levelfile::kEndBytes));
    bytes.insert(bytes.end(), end.data.begin(), end.data.end());
    const uint32_t crc = crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return bytes;
}

} // namespace

TEST(LevelCutGameRules, OnlyAWholeRuleRecordLoads)
{
    const fs::path dir = testsupport::freshTempDir("tevak2-cut-rules");
    LevelData d;
    d.gameRules.spawnMobs = false;
    d.gameRules.freezeTime = true;
    d.gameRules.creativeBlockBreakingSpeed = 7;
    const std::vector<uint8_t> image = imageOf(d, dir / "whole.dat");
    ByteWriter t;
    t.u32(levelfile::tag("GRUL"));
    const auto found = std::search(image.begin(), image.end(), t.data.begin(), t.data.end());
    ASSERT_NE(found, image.end());
    const size_t afterTag = static_cast<size_t>(found - image.begin()) + 4;

    // Kept bytes after the tag: two flags and a four-byte speed make six.
    for (size_t kept = 0; kept <= 6; ++kept) {
        SCOPED_TRACE(kept);
        std::vector<uint8_t> bytes = cutAndSealed(image, afterTag + kept);
        LevelData back;
        std::string why;
        const bool loaded = readLevelImage(bytes.data(), bytes.size(), back, why);
        EXPECT_EQ(loaded, kept == 6) << why;
        if (loaded) {
            EXPECT_FALSE(back.gameRules.spawnMobs);
            EXPECT_TRUE(back.gameRules.freezeTime);
            EXPECT_EQ(back.gameRules.creativeBlockBreakingSpeed, 7);
        }
    }
    fs::remove_all(dir);
}
