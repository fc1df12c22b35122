#pragma once

namespace tevak2 {

// The block tile painter's glyph rows, one glyph after another. A user knows
// its glyph's first row and size; "1" is ink, "0" none, except the digit four,
// whose ink is "#".
inline constexpr const char* kGlyph[] = {
    // M, A, G: 5 rows of 3 each
    "101", "111", "111", "101", "101",
    "010", "101", "111", "101", "101",
    "011", "100", "101", "101", "011",
    // the small heart: 9 rows of 7, the last two empty
    "0110110", "1111111", "1111111", "1111111", "0111110",
    "0011100", "0001000", "0000000", "0000000",
    // the small gem: 7 rows of 7
    "0011100", "0111110", "1111111", "1111111", "0111110", "0011100", "0001000",
    // the flint: 5 rows of 5
    "01110", "11111", "11110", "01100", "00000",
    // the dropping: 10 rows of 8
    "01111110", "11111110", "11111110", "11111100", "01111100",
    "01111000", "00111000", "00110000", "00110000", "00010000",
    // the horned gem: 13 rows of 13
    "0001000010000", "0011000011000", "0011100111000", "0001111110000", "0000111100000",
    "0001111110000", "0011111111000", "0111111111100", "0111111111100", "0011111111000",
    "0001111110000", "0000111100000", "0000011000000",
    // the seashell: 9 rows of 11
    "00011111000", "00111111100", "01111111110", "11111111111", "11111111111",
    "01111111110", "00111111100", "00011111000", "00001110000",
    // the digit four: 10 rows of 10
    "....##....", "...###....", "..####....", ".##.##....", "##..##....",
    "#########.", "#########.", "....##....", "....##....", "....##....",
};

// First rows of the glyphs in kGlyph.
inline constexpr int kGlyphM = 0;
inline constexpr int kGlyphA = 5;
inline constexpr int kGlyphG = 10;
inline constexpr int kGlyphHeart = 15;
inline constexpr int kGlyphGem = 24;
inline constexpr int kGlyphFlint = 31;
inline constexpr int kGlyphDropping = 36;
inline constexpr int kGlyphHornedGem = 46;
inline constexpr int kGlyphSeashell = 59;
inline constexpr int kGlyphFour = 68;
static_assert(sizeof(kGlyph) / sizeof(kGlyph[0]) == kGlyphFour + 10);

} // namespace tevak2
