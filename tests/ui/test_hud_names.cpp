// The texts the HUD's own panels share.

#include "block/BlockRegistry.h"
#include "ui/HudNames.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tevak2;

// Fractions of a second are dropped, not rounded: 3725.9 is 3600 + 2 * 60 + 5 and reads 01:02:05.
// Hours are padded to two digits but may grow. Negative and NaN times read as zero, and infinity
// stops at 2000000000 seconds, which is 555555 h 33 min 20 s.
TEST(HudNames, PlayTimeReadsAsHoursMinutesAndSeconds)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},
        {59.99f, "00:00:59"},
        {60.0f, "00:01:00"},
        {3599.0f, "00:59:59"},
        {3725.9f, "01:02:05"},
        {360000.0f, "100:00:00"},
        {-5.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
        {std::numeric_limits<float>::infinity(), "555555:33:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(fmtPlaytime(c.seconds), c.text);
    }
}

TEST(HudNames, BiomeAndDimensionNames)
{
    // 55 and 80 lie between named ids, so gaps in the numbering must give UNKNOWN just as -1 and
    // 108 do.
    const struct {
        int biome;
        const char* name;
    } biomes[] = {{12, "TEVAK CREEK"}, {0, "OCEAN"},    {59, "CRUCIBLE LABS"}, {107, "SCATLING SEA"},
                  {55, "UNKNOWN"},     {80, "UNKNOWN"}, {108, "UNKNOWN"},      {-1, "UNKNOWN"}};
    for (const auto& c : biomes)
        EXPECT_EQ(biomeName(c.biome), c.name) << c.biome;
    EXPECT_EQ(dimensionDisplayName(0), "OVERWORLD");
    EXPECT_EQ(dimensionDisplayName(14), "CRUCIBLE LABS");
    // The id is cast to int for the message because a uint8_t would print as a character.
    for (uint8_t d : {10, 12, 13, 15, 200})
        EXPECT_EQ(dimensionDisplayName(d), "UNKNOWN") << int(d);
}

TEST(HudNames, SkinCellsBlockCountsAndSwatches)
{
    BlockRegistry::init();
    // The eleven bytes not given are zero. The fifth, 0xFF, must not show: the text uses the first
    // four bytes only.
    std::array<uint8_t, 16> hash{0x0A, 0x1B, 0x2C, 0x3D, 0xFF};
    EXPECT_EQ(skinCellText(hash, true), "SLIM 0A1B2C3D");
    EXPECT_EQ(skinCellText(hash, false), "CLASSIC 0A1B2C3D");
    EXPECT_EQ(formatBlockCounts({}), "none");
    EXPECT_EQ(formatBlockCounts({{BlockId::Stone, 3}, {BlockId::IronOre, 12}}), "3x STONE, 12x IRON ORE");
    EXPECT_EQ(blockThumbColor(BlockId::Grass), glm::vec4(0.3f, 0.62f, 0.3f, 1.0f));
    const glm::vec4 hashed = blockThumbColor(BlockId::IronOre);
    EXPECT_EQ(hashed, blockThumbColor(BlockId::IronOre));
    for (float c : {hashed.r, hashed.g, hashed.b}) {
        EXPECT_GE(c, 0.25f);
        // The upper bound is 0.25 + 0.45 = 0.70, so a hashed swatch is neither black nor white.
        EXPECT_LE(c, 0.25f + 63.0f / 140.0f);
    }
    EXPECT_EQ(hashed.a, 1.0f);
}
