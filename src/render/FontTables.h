#pragma once

// Glyph metrics and kerning of the four UI text faces. The tables are written by
// tools/fontgen together with the atlas images under assets/fonts; never edit
// them by hand. One em is 56 atlas pixels in every face.

#include <cstdint>

namespace tevak2 {

// One printable ASCII character; index = character code - 32.
struct Glyph {
    float advance;  // pen advance, em
    float bearingX; // quad left edge from the pen, em (negative: left of the pen)
    float bearingY; // baseline up to the quad top, em
    float quadW;    // em, distance-field margin included
    float quadH;
    uint16_t x; // atlas rectangle, pixels, rows counted from the top
    uint16_t y;
    uint16_t w; // 0: no picture (space)
    uint16_t h;
};

constexpr int kGlyphCount = 95;
constexpr int kAtlasPixelsPerEm = 56;

// Kerning tables are indexed [(first - 32) * 95 + (second - 32)], thousandths of an em.
namespace uifont {
constexpr int kAtlasW = 1024;
constexpr int kAtlasH = 272;
// Every picture carries this distance-field margin on each side (the field falls
// from the outline to 0 across it); the fallback glyphs draw inside it.
constexpr int kMarginPx = 8;
extern const Glyph kGlyphs[kGlyphCount];
extern const int16_t kKernMilliEm[kGlyphCount * kGlyphCount];
} // namespace uifont

namespace tevakfont {
constexpr int kAtlasW = 1024;
constexpr int kAtlasH = 188;
constexpr int kMarginPx = 8;
extern const Glyph kGlyphs[kGlyphCount];
extern const int16_t kKernMilliEm[kGlyphCount * kGlyphCount];
} // namespace tevakfont

namespace tevak2font {
constexpr int kAtlasW = 1024;
constexpr int kAtlasH = 220;
constexpr int kMarginPx = 6;
extern const Glyph kGlyphs[kGlyphCount];
extern const int16_t kKernMilliEm[kGlyphCount * kGlyphCount];
} // namespace tevak2font

namespace pixelfont {
constexpr int kAtlasW = 1024;
constexpr int kAtlasH = 344;
constexpr int kMarginPx = 8;
extern const Glyph kGlyphs[kGlyphCount];
extern const int16_t kKernMilliEm[kGlyphCount * kGlyphCount];
} // namespace pixelfont

} // namespace tevak2
