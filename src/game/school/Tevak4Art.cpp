/*
 * Builds the school sheet as raw RGBA bytes. buildSchoolSheet allocates the image and hands one
 * Painter to each painting function; every shape and letter ends in Painter::plot, which clips to
 * the sheet and overwrites the pixel. Nothing is blended, so within a picture the later piece wins
 * and the order of calls is the order of layers. The pictures themselves occupy separate areas,
 * given by fixed pixel positions.
 */
#include "game/school/Tevak4Art.h"

#include <algorithm>
#include <cmath>

namespace tevak2::school {
namespace {

// One character of the 5 x 7 font, rows from top to bottom. A row of 0x11 is 10001 in binary and
// sets the outer two columns.
struct MiniGlyph {
    char c;
    uint8_t rows[7]; // low 5 bits, bit 4 the leftmost column
};

// Holds just the characters listed, capitals and two digits. A new caption may need new entries,
// since a character without one is left as a gap.
constexpr MiniGlyph kMiniFont[] = {
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x1F}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// Linear search; null for a character the font lacks, which miniText relies on to skip it.
const MiniGlyph* miniGlyphOf(char c)
{
    for (const MiniGlyph& g : kMiniFont)
        if (g.c == c)
            return &g;
    return nullptr;
}

// The exit door of tiles 7 and 8, barred or not.
void paintExitDoor(Painter& p, int x0, bool barred)
{
    p.box(x0, x0 + 63, 0, 63, barred ? Rgba{96, 100, 108} : Rgba{142, 148, 158});
    p.box(x0 + 4, x0 + 59, 2, 61, barred ? Rgba{112, 116, 124} : Rgba{168, 174, 184});
    p.box(x0 + 8, x0 + 55, 2, 13, barred ? Rgba{84, 22, 26} : Rgba{172, 32, 36});
    if (!barred) {
        miniText(p, x0 + 20, 4, 1, "EXIT", 255, 244, 230, 255);
        p.box(x0 + 8, x0 + 55, 34, 39, {96, 100, 110});
        p.box(x0 + 8, x0 + 55, 34, 35, {210, 214, 224});
        return;
    }
    miniText(p, x0 + 20, 4, 1, "EXIT", 130, 106, 104, 255);
    // Two crossing bars, one falling and one rising. k runs from 0 to 45 over the 60 steps, so the
    // falling bar's top goes from 14 to 59 and the rising one's from 58 to 13.
    for (int i = 0; i < 60; ++i) {
        const int k = 46 * i / 60;
        // At the last step the falling bar would end at 59 + 5 = 64, the first row of the face
        // portrait below, so it is cut at 63.
        for (const int top : {14 + k, 58 - k})
            p.box(x0 + 2 + i, x0 + 4 + i, top, std::min(top + 5, 63), {58, 60, 66});
    }
}

// Takes no y, as it belongs to the top row of the sheet.
void paintRainbow(Painter& p, int x0)
{
    paintWallBase(p, x0, 0);
    p.box(x0 + 4, x0 + 59, 6, 49, {226, 232, 238});
    for (int x = 4; x <= 59; ++x) {
        const float t = static_cast<float>(x - 32);
        const float u = t / 26.0f;
        // Upper half of an ellipse 26 wide and 20 high: the centre column gives 14, the outer ones
        // 34. Columns 4, 5 and 59 lie beyond the half width, where the max keeps the square root
        // from a negative number.
        const int top = static_cast<int>(34.0f - 20.0f * std::sqrt(std::max(1.0f - u * u, 0.0f)));
        p.box(x0 + x, x0 + x, top + 6, top + 8, {214, 60, 60});
        p.box(x0 + x, x0 + x, top + 9, top + 11, {226, 176, 60});
        p.box(x0 + x, x0 + x, top + 12, top + 14, {70, 160, 90});
    }
    for (int y = 9; y <= 23; ++y)
        for (int x = 7; x <= 21; ++x) {
            const float dx = static_cast<float>(x - 14) / 6.0f, dy = static_cast<float>(y - 16) / 6.0f;
            if (dx * dx + dy * dy <= 1.0f)
                p.plot(x0 + x, y, {246, 216, 90});
        }
    // Painted last to cover the feet of the arcs, which reach down to row 48.
    p.box(x0 + 4, x0 + 59, 44, 49, {96, 168, 92});
}

} // namespace

// The single place where bytes are written, and the bounds check here is what lets the other
// shapes run over an edge. px must already hold kArtW x kArtH x 4 bytes.
void Painter::plot(int x, int y, Rgba c)
{
    if (x < 0 || x >= kArtW || y < 0 || y >= kArtH)
        return;
    // Rows are stored top to bottom without padding: pixel (2, 1) starts at byte (1024 + 2) * 4 =
    // 4104.
    uint8_t* q = px.data() + (static_cast<size_t>(y) * kArtW + static_cast<size_t>(x)) * 4;
    q[0] = c.r;
    q[1] = c.g;
    q[2] = c.b;
    q[3] = c.a;
}

void Painter::fillRect(int x, int y, int w, int h, Rgba c)
{
    // A width or height of zero or less paints nothing; a rectangle partly off the sheet is
    // cropped pixel by pixel.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            plot(x + i, y + j, c);
}

void Painter::box(int x0, int x1, int y0, int y1, Rgba c)
{
    // The + 1 makes both corners count, so box(5, 5, 0, 63) is a line one pixel wide and 64 high.
    fillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, c);
}

void Painter::fillEllipse(int cx, int cy, float rx, float ry, Rgba c)
{
    // A sum of squares is never below -1, so this lower limit lets the whole interior through.
    fillEllipseBand(cx, cy, rx, ry, -1.0f, c);
}

void Painter::fillEllipseBand(int cx, int cy, float rx, float ry, float lo, Rgba c)
{
    // The casts drop the fraction, so the search area is widened by a pixel on each side and the
    // test below decides. With cx 25 and rx 4.5 it scans 19 to 30, and the middle row fills 21 to
    // 29.
    const int y0 = static_cast<int>(static_cast<float>(cy) - ry) - 1, y1 = static_cast<int>(static_cast<float>(cy) + ry) + 1;
    const int x0 = static_cast<int>(static_cast<float>(cx) - rx) - 1, x1 = static_cast<int>(static_cast<float>(cx) + rx) + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x - cx) / rx, dy = static_cast<float>(y - cy) / ry;
            const float s = dx * dx + dy * dy;
            if (s <= 1.0f && s >= lo)
                plot(x, y, c);
        }
}

// Text must be a non-null, zero-terminated string. There is no wrapping: four characters at scale
// 1 are 23 pixels wide, the last pen step being blank.
void miniText(Painter& p, int x, int y, int scale, const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (scale < 1)
        return;
    const Rgba c{r, g, b, a};
    // The pen moves in the loop header so that the continue for an unknown character still
    // advances it; the spaces in "2 4 2" depend on this.
    for (int pen = x; *text; ++text, pen += 6 * scale) {
        const MiniGlyph* glyph = miniGlyphOf(*text);
        if (!glyph)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph->rows[row] & (0x10 >> col))
                    p.fillRect(pen + col * scale, y + row * scale, scale, scale, c);
    }
}

// Fills a whole 64 x 64 cell opaquely, so it must come before anything else in that cell.
void paintWallBase(Painter& p, int x0, int y0)
{
    p.box(x0, x0 + 63, y0, y0 + 63, {224, 214, 178});
    for (int x = 0; x <= 56; x += 8)
        p.box(x0 + x, x0 + x, y0, y0 + 63, {214, 203, 166});
    // The horizontal bands follow the vertical lines, which run the full height and would
    // otherwise cut through them.
    p.box(x0, x0 + 63, y0, y0 + 1, {176, 166, 132});
    p.box(x0, x0 + 63, y0 + 52, y0 + 54, {148, 140, 104});
    p.box(x0, x0 + 63, y0 + 55, y0 + 63, {116, 122, 96});
}

// Twelve tiles of 64 x 64 along the top of the sheet, so tile n starts at x = 64 * n. Changing
// their order changes which picture a tile number means.
void paintTiles(Painter& p)
{
    paintWallBase(p, 0, 0);

    paintWallBase(p, 64, 0);
    p.box(64, 127, 26, 27, {196, 120, 92});

    // o is the left edge of the current tile and moves on by 64; the y values need no offset
    // because the row starts at 0.
    int o = 128;
    paintWallBase(p, o, 0);
    p.box(o + 4, o + 59, 8, 47, {96, 74, 52});
    p.box(o + 7, o + 56, 11, 44, {34, 84, 58});
    miniText(p, o + 11, 16, 1, "2 4 2", 226, 232, 224, 255);
    // The lower alpha is stored as it is, not mixed with the board colour beneath.
    p.box(o + 11, o + 32, 30, 30, {226, 232, 224, 180});
    p.box(o + 38, o + 49, 26, 26, {226, 232, 224, 150});
    p.box(o + 12, o + 21, 41, 43, {236, 238, 230});

    o = 192;
    paintWallBase(p, o, 0);
    p.box(o + 16, o + 47, 8, 49, {240, 238, 226});
    p.box(o + 16, o + 47, 8, 8, {190, 186, 170});
    p.plot(o + 17, 9, {220, 180, 60});
    p.plot(o + 46, 9, {220, 180, 60});
    miniText(p, o + 19, 12, 1, "MATH", 208, 62, 54, 255);
    miniText(p, o + 19, 22, 1, "IS", 60, 66, 90, 255);
    miniText(p, o + 19, 32, 1, "REAL", 60, 66, 90, 255);

    o = 256;
    p.box(o, o + 63, 0, 63, {94, 118, 142});
    // Four equal doors of 16 pixels; the last handle ends at o + 61, still inside the tile.
    for (int n = 0; n < 4; ++n) {
        const int x = o + 16 * n;
        p.box(x, x, 0, 63, {62, 80, 100});
        p.box(x + 4, x + 11, 8, 10, {70, 90, 112});
        p.box(x + 4, x + 11, 14, 16, {70, 90, 112});
        p.box(x + 11, x + 13, 30, 35, {210, 214, 220});
    }
    p.box(o, o + 63, 58, 63, {62, 80, 100});

    o = 320;
    paintWallBase(p, o, 0);
    p.box(o + 6, o + 57, 4, 61, {128, 84, 48});
    p.box(o + 9, o + 54, 7, 58, {148, 100, 58});
    p.box(o + 14, o + 49, 10, 25, {208, 224, 232});
    p.box(o + 14, o + 49, 10, 11, {170, 190, 200});
    p.box(o + 14, o + 49, 32, 51, {132, 88, 50});
    p.box(o + 47, o + 51, 34, 38, {226, 202, 108});

    o = 384;
    paintWallBase(p, o, 0);
    p.box(o + 6, o + 57, 4, 61, {58, 64, 84});
    p.box(o + 9, o + 54, 7, 58, {72, 80, 104});
    p.box(o + 22, o + 41, 10, 21, {140, 158, 170});
    miniText(p, o + 12, 30, 1, "STAFF", 228, 226, 214, 255);
    p.box(o + 47, o + 51, 36, 40, {180, 184, 196});

    paintExitDoor(p, 448, false);
    paintExitDoor(p, 512, true);

    o = 576;
    paintWallBase(p, o, 0);
    p.box(o + 8, o + 55, 2, 61, {34, 74, 152});
    p.box(o + 12, o + 51, 6, 23, {120, 190, 240});
    miniText(p, o + 14, 10, 1, "SODA", 20, 40, 90, 255);
    p.box(o + 12, o + 37, 28, 49, {26, 52, 108});
    p.box(o + 42, o + 49, 30, 32, {220, 220, 226});
    p.box(o + 12, o + 51, 52, 59, {12, 24, 52});

    o = 640;
    paintWallBase(p, o, 0);
    p.box(o + 8, o + 55, 2, 61, {196, 120, 30});
    p.box(o + 12, o + 51, 6, 19, {246, 214, 120});
    miniText(p, o + 13, 9, 1, "ENERGY", 130, 62, 8, 255);
    // Blocks of 7 x 6 on a step of 10 leave gaps of 3 across and 4 down; the grid ends at o + 49
    // and row 49, clear of the tray below.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.fillRect(o + 13 + 10 * col, 24 + 10 * row, 7, 6, col % 2 == 0 ? Rgba{160, 60, 60} : Rgba{226, 180, 60});
    p.box(o + 12, o + 51, 54, 59, {96, 52, 10});

    paintRainbow(p, 704);
}

// Both poses share the head, body and legs, and only the arms and the ruler differ, so the figure
// does not shift when a viewer swaps the cells.
void paintTeacher(Painter& p, int x0, int y0, bool slapping)
{
    // Arguments are left, right, top, bottom, inclusive and relative to the cell, in the order of
    // Painter::box.
    const auto b = [&](int a, int c, int d, int e, Rgba col) { p.box(x0 + a, x0 + c, y0 + d, y0 + e, col); };
    p.fillEllipse(x0 + 32, y0 + 26, 19.0f, 21.0f, {62, 118, 66});
    // Smaller by 2 in each radius than the ellipse before it, which leaves a dark rim of about 2
    // pixels.
    p.fillEllipse(x0 + 32, y0 + 26, 17.0f, 19.0f, {106, 190, 110});
    p.fillEllipse(x0 + 25, y0 + 22, 4.5f, 5.5f, {250, 250, 250});
    p.fillEllipse(x0 + 39, y0 + 22, 4.5f, 5.5f, {250, 250, 250});
    p.fillEllipse(x0 + 26, y0 + 23, 1.8f, 2.4f, {20, 24, 20});
    p.fillEllipse(x0 + 40, y0 + 23, 1.8f, 2.4f, {20, 24, 20});
    b(22, 41, 34, 36, {84, 46, 40});
    b(24, 39, 33, 34, {240, 238, 226});
    b(30, 34, 45, 49, {88, 152, 92});
    b(20, 43, 50, 89, {238, 238, 234});
    b(20, 43, 50, 52, {210, 210, 206});
    p.plot(x0 + 32, y0 + 58, {150, 150, 150});
    p.plot(x0 + 32, y0 + 66, {150, 150, 150});
    b(20, 43, 88, 113, {60, 66, 78});
    b(31, 32, 88, 113, {44, 48, 58});
    b(18, 29, 114, 119, {40, 30, 24});
    b(34, 45, 114, 119, {40, 30, 24});
    const Rgba skin{106, 190, 110}, ruler{150, 104, 52};
    if (!slapping) {
        b(14, 19, 52, 77, skin);
        b(44, 49, 52, 77, skin);
        b(46, 49, 74, 93, ruler);
        return;
    }
    b(4, 19, 54, 58, skin);
    b(44, 59, 52, 56, skin);
    // Comes after the arm so that the ruler lies over the hand.
    b(56, 60, 30, 55, ruler);
    b(56, 60, 30, 31, {120, 82, 40});
}

// A portrait 128 pixels wide. Outline and skin are common to both moods, while eyes and mouth are
// painted separately for each.
void paintFace(Painter& p, int x0, int y0, bool angry)
{
    const auto b = [&](int a, int c, int d, int e, Rgba col) { p.box(x0 + a, x0 + c, y0 + d, y0 + e, col); };
    const auto el = [&](int cx, int cy, float rx, float ry, Rgba col) { p.fillEllipse(x0 + cx, y0 + cy, rx, ry, col); };
    el(64, 62, 52.0f, 56.0f, {62, 118, 66});
    el(64, 62, 48.0f, 52.0f, angry ? Rgba{130, 170, 96} : Rgba{106, 190, 110});
    if (!angry) {
        el(46, 52, 12.0f, 14.0f, {250, 250, 250});
        el(82, 52, 12.0f, 14.0f, {250, 250, 250});
        el(48, 54, 4.5f, 6.0f, {20, 24, 20});
        el(84, 54, 4.5f, 6.0f, {20, 24, 20});
        b(40, 87, 86, 91, {84, 46, 40});
        b(44, 83, 84, 87, {240, 238, 226});
        return;
    }
    el(46, 52, 13.0f, 15.0f, {250, 250, 250});
    el(82, 52, 13.0f, 15.0f, {250, 250, 250});
    el(47, 54, 6.0f, 8.0f, {190, 30, 30});
    el(83, 54, 6.0f, 8.0f, {190, 30, 30});
    // The brows must follow the eyes: these begin at row 37 and the bars cover rows 36 to 40,
    // cutting their tops flat.
    b(34, 55, 36, 40, {40, 60, 40});
    b(72, 93, 36, 40, {40, 60, 40});
    el(64, 92, 24.0f, 16.0f, {30, 20, 22});
    b(46, 81, 82, 86, {240, 238, 226});
}

// Letters are painted one by one because each has its own height, which a single miniText call
// cannot give.
void paintSchoolLogo(Painter& p)
{
    const char* word = "TEVAK";
    const int tops[5] = {232, 238, 234, 240, 236};
    for (int i = 0; i < 5; ++i) {
        // miniText needs a terminated string, hence the extra zero.
        const char letter[2] = {word[i], 0};
        // 48 is the pen step at scale 8, 6 * 8, so the letters are spaced as in one word.
        const int x = 6 + 48 * i;
        // The shadow, 3 pixels right and down, goes first; the letter then replaces it where they
        // overlap.
        miniText(p, x + 3, tops[i] + 3, 8, letter, 30, 34, 30, 160);
        miniText(p, x, tops[i], 8, letter, 240, 238, 226, 255);
    }
    miniText(p, 273, 245, 8, "4", 30, 34, 30, 160);
    miniText(p, 270, 242, 8, "4", 214, 52, 48, 255);
}

std::vector<uint8_t> buildSchoolSheet()
{
    // All zero means transparent black, so whatever no painter touches stays see-through. The
    // Painter only refers to this buffer, which must outlive it.
    std::vector<uint8_t> px(static_cast<size_t>(kArtW) * kArtH * 4, 0);
    Painter p{px};
    paintTiles(p);
    paintTeacher(p, 0, 64, false);
    paintTeacher(p, 64, 64, true);
    paintSchoolCharacters(p);
    paintFace(p, 512, 64, false);
    paintFace(p, 640, 64, true);
    paintSchoolIcons(p);
    paintSchoolLogo(p);
    return px;
}

} // namespace tevak2::school
