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
inline constexpr int kGlyphDropping = 15;
inline constexpr int kGlyphHornedGem = 25;
inline constexpr int kGlyphSeashell = 38;
inline constexpr int kGlyphFour = 47;
static_assert(sizeof(kGlyph) / sizeof(kGlyph[0]) == kGlyphFour + 10);

} // namespace tevak2
