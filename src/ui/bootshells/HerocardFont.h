#pragma once

// The herocard wordmark's block font: 42 glyphs of 64 rows x 40 columns, grown
// from 9 x 16 pixel art, and the bitmap of one text set in it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::herocard {

constexpr int kWoodGlyphCount = 42;

struct WoodFont {
    std::array<std::array<uint64_t, 64>, kWoodGlyphCount> glyphs{}; // bit k = column k
    std::array<int8_t, 128> index{};                                 // -1: no glyph
};

struct WordmarkLayout {
    int width = 1;
    int wordsPerRow = 1;
    std::vector<uint64_t> bits; // 64 rows x wordsPerRow, row 0 at the top
    bool empty = true;
    bool lit(int col, int row) const;
};

// Built once, on first use, then read only.
const WoodFont& woodFont();
WordmarkLayout layout(const std::string& text);

} // namespace tevak2::herocard
