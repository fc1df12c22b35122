#pragma once

// The school game's sprite sheet, painted entirely in code: a 1024 x 512 RGBA
// byte image of wall tiles, character billboards, two face portraits, item
// icons and the title logo. Pure byte writes; no device, no state.

#include <cstdint>
#include <vector>

namespace tevak2::school {

inline constexpr int kArtW = 1024;
inline constexpr int kArtH = 512;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Writes into the sheet's bytes; every write replaces all four channels.
struct Painter {
    std::vector<uint8_t>& px;

    void plot(int x, int y, Rgba c);
    // w x h pixels from (x, y).
    void fillRect(int x, int y, int w, int h, Rgba c);
    // Inclusive corners.
    void box(int x0, int x1, int y0, int y1, Rgba c);
    // The pixels with ((x - cx) / rx)^2 + ((y - cy) / ry)^2 <= 1, in single precision.
    void fillEllipse(int cx, int cy, float rx, float ry, Rgba c);
    // The same with the sum also at least lo: a ring.
    void fillEllipseBand(int cx, int cy, float rx, float ry, float lo, Rgba c);
};

// The built-in 5 x 7 font, each set bit a scale x scale block; the pen moves
// 6 x scale per character, glyph or not; a scale below 1 paints nothing.
void miniText(Painter& p, int x, int y, int scale, const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void paintWallBase(Painter& p, int x0, int y0);
void paintTiles(Painter& p);
void paintTeacher(Painter& p, int x0, int y0, bool slapping);
void paintFace(Painter& p, int x0, int y0, bool angry);
// Character cells 2 to 7.
void paintSchoolCharacters(Painter& p);
// Icon cells 0 to 5.
void paintSchoolIcons(Painter& p);
void paintSchoolLogo(Painter& p);

// The whole sheet, kArtW x kArtH x 4 bytes; identical on every call.
std::vector<uint8_t> buildSchoolSheet();

} // namespace tevak2::school
