// A wordmark wider than one 64-column word keeps every letter whole: the last
// letter of a repeated one is the letter alone, moved right by its pen; and the
// font's letters are their pixel art grown four times, solid where it is solid.

#include "ui/bootshells/HerocardFont.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace tevak2;

namespace {

// The pen offset at which `single` lies whole inside `word`, ending at its right edge.
bool endsWith(const herocard::WordmarkLayout& word, const herocard::WordmarkLayout& single, int& at)
{
    at = word.width - single.width;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < single.width; ++c)
            if (word.lit(at + c, r) != single.lit(c, r))
                return false;
    return true;
}

} // namespace

TEST(WordmarkColumns, TheLastLetterPastTheFirstWordIsWhole)
{
    for (const char* letter : {"H", "M", "O", "T", "W"}) {
        const herocard::WordmarkLayout single = herocard::layout(letter);
        ASSERT_FALSE(single.empty) << letter;
        std::string text = letter;
        herocard::WordmarkLayout word = single;
        while (word.width - single.width < 70) {
            text += letter;
            word = herocard::layout(text);
        }
        int at = 0;
        EXPECT_TRUE(endsWith(word, single, at)) << text << " at " << at;
    }
}

TEST(WordmarkColumns, TheColonsDotsGrowIntoSolidBlocks)
{
    const herocard::WoodFont& font = herocard::woodFont();
    const int g = font.index[static_cast<unsigned char>(':')];
    ASSERT_GE(g, 0);
    const std::array<uint64_t, 64>& rows = font.glyphs[static_cast<size_t>(g)];
    int holes = 0, strays = 0;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 40; ++c) {
            const bool lit = (rows[static_cast<size_t>(r)] >> c & 1u) != 0;
            const bool inUpperDot = r >= 14 && r <= 21 && c >= 14 && c <= 21;
            const bool inLowerDot = r >= 42 && r <= 49 && c >= 14 && c <= 21;
            const bool clear = r < 10 || (r > 25 && r < 38) || r > 53;
            holes += (inUpperDot || inLowerDot) && !lit;
            strays += clear && lit;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(strays, 0);
}

// Nothing reads as lit outside the layout: past the last column, where the
// next row's first word would be read, above the first row or below the last.
TEST(WordmarkColumns, NothingIsLitOutsideTheLayout)
{
    const herocard::WordmarkLayout word = herocard::layout("TEVAK 2");
    ASSERT_FALSE(word.empty);
    int litRow = -1, litCol = -1;
    for (int r = 1; r < 64 && litRow < 0; ++r)
        for (int c = 0; c < word.width && litRow < 0; ++c)
            if (word.lit(c, r)) {
                litRow = r;
                litCol = c;
            }
    ASSERT_GE(litRow, 1);
    const int wrap = 64 * word.wordsPerRow;
    const std::array<std::array<int, 2>, 7> outside = {{
        {word.width, litRow},
        {wrap + litCol, litRow - 1}, // the word after the row's last is the next row's first
        {-1, litRow},
        {-64 + litCol, litRow + 1},
        {litCol, -1},
        {litCol, 64},
        {litCol, 64 + litRow},
    }};
    for (const auto& [c, r] : outside)
        EXPECT_FALSE(word.lit(c, r)) << c << "," << r;
}
