/*
 * Paints the tiles of one theme, trying four sources in turn: the flow tiles found by searching
 * the ZodazedFlow lists, a switch for scenery, a second switch, and a run of eight room signs. The
 * first match paints and returns true; false means nothing was drawn. Most pictures are layered as
 * noise, edges and details, and later writes win. Fixed shapes are described by inclusive row and
 * column runs, digit strings or packed glyphs.
 */
#include "painter/ThemedPainters.h"

#include "block/ZodazedFlow.h"
#include "painter/GlyphTable.h"
#include "painter/Painter.h"
#include "painter/TileRecipes.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace tevak2 {

namespace {

// FOUR over HIGH, three columns a letter.
constexpr const char* schoolSignRows[10] = {
    "111 111 101 110", "100 101 101 101", "110 101 101 110", "100 101 101 101", "100 111 111 101",
    "101 111 111 101", "101 010 100 101", "111 010 101 111", "101 010 101 101", "101 111 111 101",
};

// The numbering is relied on twice: paintZodazedTile casts a position in the ZodazedFlow lists to
// this type, and paintZodazedFlow treats values from 2 up as compass directions, in the order of
// its letters. Reordering breaks both.
enum class ZodazedFlowDir { Down, Up, North, South, West, East };

struct ZodazedFlowTile {
    ZodazedFlowDir dir;
    bool compact;
};

// Both ends are included, and rows come before columns, the reverse of the fillRect arguments: {7,
// 9, 6, 8} covers rows 7 to 9 and columns 6 to 8.
struct ZodRun {
    int y0, y1, x0, x1;
};

template <int N>
void zodRuns(Painter& p, const ZodRun (&runs)[N], int r, int g, int b)
{
    for (const ZodRun& run : runs)
        for (int y = run.y0; y <= run.y1; ++y)
            for (int x = run.x0; x <= run.x1; ++x)
                p.px(x, y, r, g, b, 255);
}

// Four shapes serve six directions: Up shares one with North, and Down with South. The compass
// letter added afterwards by paintZodazedFlow tells the pairs apart.
void paintZodazedArrow(Painter& p, ZodazedFlowDir d)
{
    constexpr ZodRun kUp[] = {{3, 3, 7, 7}, {4, 4, 6, 8}, {5, 5, 5, 9}, {6, 6, 4, 10}, {7, 9, 6, 8}};
    constexpr ZodRun kDown[] = {{3, 5, 6, 8}, {6, 6, 4, 10}, {7, 7, 5, 9}, {8, 8, 6, 8}, {9, 9, 7, 7}};
    constexpr ZodRun kLeft[] = {{4, 4, 6, 6}, {5, 5, 5, 6}, {6, 6, 4, 9}, {7, 7, 3, 9},
                                {8, 8, 4, 9}, {9, 9, 5, 6}, {10, 10, 6, 6}};
    constexpr ZodRun kRight[] = {{4, 4, 9, 9}, {5, 5, 9, 10}, {6, 6, 6, 11}, {7, 7, 6, 12},
                                 {8, 8, 6, 11}, {9, 9, 9, 10}, {10, 10, 9, 9}};
    switch (d) {
    case ZodazedFlowDir::Up:
    case ZodazedFlowDir::North:
        zodRuns(p, kUp, 224, 251, 249);
        break;
    case ZodazedFlowDir::Down:
    case ZodazedFlowDir::South:
        zodRuns(p, kDown, 224, 251, 249);
        break;
    case ZodazedFlowDir::West:
        zodRuns(p, kLeft, 224, 251, 249);
        break;
    case ZodazedFlowDir::East:
        zodRuns(p, kRight, 224, 251, 249);
        break;
    }
}

void paintZodazedFlow(Painter& p, const ZodazedFlowTile& f)
{
    const int red = f.compact ? 30 : 74;
    const int alpha = f.compact ? 220 : 170;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // k runs from 0 to 6 and repeats along slanted lines. At (1, 0) it is 3, giving green
            // 140 and blue 225; the highest values are 155 and 240.
            const int k = (2 * y + 3 * x) % 7;
            p.px(x, y, red, 125 + 5 * k, 210 + 5 * k, alpha);
        }
    }
    if (f.compact) {
        fillRect(p, 0, 0, 15, 0, 136, 238, 253);
        fillRect(p, 0, 0, 0, 15, 136, 238, 253);
        fillRect(p, 15, 1, 15, 14, 27, 58, 110);
        fillRect(p, 1, 15, 15, 15, 27, 58, 110);
    }
    paintZodazedArrow(p, f.dir);
    // N, S, W, E as 5 x 5 bitmaps.
    static constexpr const char* letters[4] = {
        "1000111001101011001110001",
        "0111110000011100000111110",
        "1000110001101011010101010",
        "1111110000111101000011111",
    };
    const int d = static_cast<int>(f.dir);
    if (d >= 2) {
        // Down and Up, values 0 and 1, get no letter; North is 2 and maps to entry 0. The letter
        // fills columns and rows 10 to 14, which the arrows leave free.
        const char* letter = letters[d - 2];
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (letter[r * 5 + c] == '1')
                    p.px(10 + c, 10 + r, 251, 211, 121, 255);
    }
}

void schoolText(Painter& p, const char* text, int y0)
{
    // 3 x 5 glyphs, bit 14 the top-left pixel, one per character of the alphabet.
    static constexpr const char* alphabet = "HOMELABRTSCPDNGY102345678";
    // The entries must stay in the order of the alphabet above, because one position indexes both.
    static constexpr uint16_t glyphs[25] = {23533, 31599, 24557, 31143, 18727, 11245, 27566, 27565, 29842,
                                            31183, 31015, 27556, 27502, 24573, 31087, 23186, 11415, 31599,
                                            25255, 25230, 23497, 31118, 14831, 29330, 31727};
    const int n = static_cast<int>(std::strlen(text));
    if (n == 0)
        return;
    // A character takes three columns and a gap, so n of them are 4n - 1 wide, and half of the
    // remaining 17 - 4n goes to the left. Four characters start at column 0 and three at column 2;
    // five would start at -1, off the tile.
    const int x0 = (17 - 4 * n) / 2;
    for (int i = 0; i < n; ++i) {
        const char* at = std::strchr(alphabet, text[i]);
        // An unlisted character is skipped but still takes up its place, since the column is
        // computed from i.
        if (at == nullptr || *at == '\0')
            continue;
        const uint16_t g = glyphs[at - alphabet];
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (g & (1u << (14 - 3 * r - c)))
                    p.px(x0 + 4 * i + c, y0 + r, 231, 220, 181, 255);
    }
}

void paintZodazedPortal(Painter& p)
{
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Taking away 11 * ((x * y) / 11) leaves the remainder of x * y, so the sum equals 3y
            // + 5x + (x * y) % 11, which the mask cuts to 0 to 15. At (3, 4) the sum is 28, d is
            // 12 and the colour is 42, 120, 222.
            const int d = (3 * y + x * (y + 5) - 11 * ((x * y) / 11)) & 15;
            p.px(x, y, 2 * d + 18, 5 * d + 60, 6 * d + 150, 180);
        }
    }
}

void paintZodazedTurfSide(Painter& p)
{
    // Repeats the fill and seed of tile 940, so the lower part is made the same way as that face.
    // Rows 0 to 4 are then replaced, with a separate hash seed per channel so that the channels
    // vary independently.
    p.fillNoise(12, 25, 52, 2, 3301);
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x < 16; ++x)
            p.px(x, y, static_cast<int>(cellHash(x, y, 3304) % 13u) + 13,
                 static_cast<int>(cellHash(x, y, 3305) % 19u) + 33, static_cast<int>(cellHash(x, y, 3306) % 21u) + 72,
                 255);
    fillRect(p, 0, 5, 15, 5, 24, 54, 100);
}

void paintZodazedBarkSide(Painter& p)
{
    p.fillNoise(21, 64, 132, 2, 3308);
    for (int x = 0; x < 16; ++x) {
        // One draw decides a whole column: 0 darkens it, 4 lightens it, and 1 to 3 leave the noise
        // showing. The unsigned product may wrap, which is well defined.
        const uint32_t m = mix32(3309u - 1640531535u * static_cast<uint32_t>(x)) % 5u;
        if (m == 0)
            fillRect(p, x, 0, x, 15, 20, 60, 126);
        else if (m == 4)
            fillRect(p, x, 0, x, 15, 23, 67, 138);
    }
}

void paintZodazedBarkEnd(Painter& p)
{
    fillShaded(p, 30, 82, 158, 3310, 0.16f, 4, 3);
    const float twoPi = 6.2831855f;
    for (int radius : {2, 4, 6}) {
        // 0.015625 is 1 / 64, so the steps make one full turn. At radius 6 a step covers about
        // 0.59 pixels, short enough to leave no gaps; a pixel hit twice just gets the same colour
        // again.
        for (int i = 0; i < 64; ++i) {
            const float a = static_cast<float>(i) * twoPi * 0.015625f;
            const float rf = static_cast<float>(radius);
            p.px(8 + static_cast<int>(std::lround(rf * std::cos(a))), 8 + static_cast<int>(std::lround(rf * std::sin(a))),
                 18, 52, 110, 255);
        }
    }
}

void paintZodazedSign(Painter& p)
{
    p.fillNoise(236, 241, 248, 4, 3319);
    // The four edges do not overlap: the top stops at column 14 and the left begins at row 1, for
    // instance, so their order does not affect the corners.
    fillRect(p, 0, 0, 14, 0, 176, 196, 222);
    fillRect(p, 0, 1, 0, 15, 176, 196, 222);
    fillRect(p, 15, 0, 15, 14, 150, 172, 202);
    fillRect(p, 1, 15, 15, 15, 150, 172, 202);
    fillRect(p, 2, 2, 3, 3, 92, 150, 226);
    constexpr ZodRun kLettering[] = {
        {4, 4, 3, 7},   {4, 4, 9, 9},   {4, 4, 11, 13}, {5, 5, 4, 4},   {5, 5, 7, 7},   {5, 5, 9, 9},
        {5, 5, 11, 11}, {6, 6, 4, 4},   {6, 6, 7, 9},   {6, 6, 11, 11}, {7, 7, 4, 4},   {7, 7, 7, 7},
        {7, 7, 9, 9},   {7, 7, 11, 13}, {10, 12, 2, 3}, {10, 12, 5, 6}, {10, 12, 8, 9}, {10, 12, 11, 12},
    };
    zodRuns(p, kLettering, 96, 126, 178);
}

void paintZodazedDesk(Painter& p)
{
    p.fillNoise(118, 157, 165, 2, 3328);
    fillRect(p, 0, 0, 15, 0, 204, 216, 197);
    fillRect(p, 0, 0, 0, 15, 204, 216, 197);
    fillRect(p, 15, 1, 15, 14, 53, 85, 96);
    fillRect(p, 1, 15, 15, 15, 53, 85, 96);
    constexpr ZodRun kNotebook[] = {{3, 4, 4, 10}, {5, 5, 4, 4},  {5, 5, 10, 10}, {6, 6, 4, 10},  {7, 7, 4, 4},
                                    {7, 7, 10, 10}, {8, 8, 4, 10}, {9, 9, 4, 4},   {9, 9, 10, 10}, {10, 11, 4, 10}};
    zodRuns(p, kNotebook, 233, 231, 210);
    for (int y : {5, 7, 9})
        fillRect(p, 5, y, 9, y, 122, 155, 170);
    fillRect(p, 12, 5, 12, 12, 237, 180, 54);
    p.px(12, 4, 53, 57, 67, 255);
}

void paintZodazedDoor(Painter& p, bool open)
{
    p.fillNoise(108, 133, 143, 2, 3332);
    fillRect(p, 0, 0, 0, 15, 204, 217, 211);
    fillRect(p, 15, 0, 15, 15, 43, 65, 81);
    fillRect(p, 3, 3, 12, 3, 51, 73, 88);
    fillRect(p, 3, 12, 12, 12, 51, 73, 88);
    fillRect(p, 3, 3, 3, 12, 51, 73, 88);
    fillRect(p, 12, 3, 12, 12, 51, 73, 88);
    // Both states share the noise and the frame above. When closed, the light strip at column 12
    // covers part of the frame and the two bright pixels lie on the panel, so they have to come
    // after what they cover.
    if (!open) {
        fillRect(p, 4, 4, 11, 11, 86, 114, 128);
        fillRect(p, 12, 2, 12, 6, 211, 202, 164);
        p.px(10, 4, 250, 237, 180, 255);
        p.px(11, 4, 250, 237, 180, 255);
        return;
    }
    fillRect(p, 4, 4, 11, 11, 32, 92, 129);
    fillRect(p, 5, 1, 10, 1, 234, 218, 167);
    for (int i = 0; i < 6; ++i)
        p.px(10 - i, 5 + i, 133, 204, 216, 255);
}

void paintZodazedBoard(Painter& p)
{
    p.fillNoise(25, 58, 62, 2, 3334);
    fillRect(p, 0, 0, 15, 0, 164, 124, 77);
    fillRect(p, 0, 0, 0, 15, 164, 124, 77);
    fillRect(p, 15, 1, 15, 14, 103, 75, 51);
    fillRect(p, 1, 15, 15, 15, 103, 75, 51);
    constexpr ZodRun kChalk[] = {
        {4, 5, 2, 2}, {4, 5, 4, 4}, {4, 5, 10, 10}, {4, 5, 12, 12}, {6, 6, 2, 2},  {6, 6, 4, 4},  {6, 6, 7, 7},
        {6, 6, 10, 10}, {6, 6, 12, 12}, {7, 7, 2, 8}, {7, 7, 10, 13}, {8, 8, 4, 4}, {8, 8, 7, 7}, {8, 8, 12, 12},
        {9, 9, 4, 4}, {9, 9, 12, 12},
    };
    zodRuns(p, kChalk, 208, 226, 205);
    fillRect(p, 3, 12, 12, 12, 97, 148, 141);
}

void paintZodazedLocker(Painter& p)
{
    p.fillNoise(58, 106, 128, 2, 3335);
    fillRect(p, 0, 0, 0, 15, 111, 164, 178);
    fillRect(p, 15, 0, 15, 14, 22, 53, 76);
    fillRect(p, 1, 15, 15, 15, 22, 53, 76);
    for (int y : {3, 5, 11})
        fillRect(p, 3, y, 12, y, 21, 54, 70);
    for (int y : {4, 6, 12})
        fillRect(p, 3, y, 12, y, 82, 136, 153);
    fillRect(p, 12, 7, 12, 9, 218, 212, 178);
    fillRect(p, 4, 8, 5, 8, 234, 216, 155);
}

void paintZodazedSchoolSign(Painter& p)
{
    p.fillNoise(25, 52, 77, 1, 3336);
    for (int k = 0; k < 10; ++k) {
        // The first five entries take rows 2 to 6 and the others rows 9 to 13: entry 4 goes to row
        // 6, entry 5 to row 9. Spaces and zeros alike leave the background showing.
        const int y = k < 5 ? k + 2 : k + 4;
        for (int c = 0; c < 15; ++c)
            if (schoolSignRows[k][c] == '1')
                p.px(c, y, 230, 217, 172, 255);
    }
    fillRect(p, 0, 0, 15, 0, 104, 166, 185);
    fillRect(p, 0, 15, 15, 15, 104, 166, 185);
}

void paintZodazedClock(Painter& p)
{
    p.fillNoise(31, 53, 71, 1, 3347);
    for (int y = 1; y <= 14; ++y) {
        for (int x = 1; x <= 14; ++x) {
            // A squared distance from pixel (8, 8), so no root is needed. Up to 30 is the face and
            // 31 to 42 the rim: (11, 5) gives 18, (8, 2) gives 36.
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d < 31)
                p.px(x, y, 238, 229, 193, 255);
            else if (d <= 42)
                p.px(x, y, 134, 164, 172, 255);
        }
    }
    constexpr int kHands[11][2] = {{8, 8}, {9, 7}, {7, 7}, {10, 6}, {6, 6}, {11, 5},
                                   {5, 5}, {8, 2}, {2, 8}, {14, 8}, {8, 14}};
    for (const auto& h : kHands)
        p.px(h[0], h[1], 26, 51, 72, 255);
}

// room must be 0 to 7, the range of the names table, and yields the numbers 101 to 108. The
// closing zero in number is needed because schoolText measures its text with strlen.
void paintZodazedRoomSign(Painter& p, int room)
{
    static constexpr const char* names[8] = {"HOME", "LAB", "ARTS", "COMP", "READ", "BAND", "EATS", "GYM"};
    p.fillNoise(25, 52, 77, 1, 3336);
    schoolText(p, names[room], 2);
    const char number[4] = {'1', '0', static_cast<char>('1' + room), '\0'};
    schoolText(p, number, 9);
    fillRect(p, 0, 0, 15, 0, 104, 166, 185);
    fillRect(p, 0, 15, 15, 15, 104, 166, 185);
}

void paintZodazedNumeralSol(Painter& p)
{
    p.clear();
    for (int gy = 0; gy < 10; ++gy) {
        for (int gx = 0; gx < 10; ++gx) {
            if (kGlyph[kGlyphFour + gy][gx] != '#')
                continue;
            // The dark copy lands where the light copy of glyph pixel (gx + 1, gy + 1) would go.
            // That pixel comes later in the scan, so light wins wherever both fall, and dark
            // remains where no light pixel follows.
            p.px(gx + 4, gy + 4, 26, 67, 137, 255);
            p.px(gx + 3, gy + 3, 94, 202, 255, 255);
        }
    }
    for (const auto& s : {std::pair{12, 2}, std::pair{11, 3}, std::pair{13, 3}, std::pair{12, 4}})
        p.px(s.first, s.second, 238, 247, 220, 255);
}

bool paintZodazedScenery(Painter& p, int tile)
{
    switch (tile) {
    case 937:
        paintZodazedPortal(p);
        return true;
    case 938:
        p.fillNoise(16, 37, 76, 2, 3302);
        return true;
    case 939:
        paintZodazedTurfSide(p);
        return true;
    case 940:
        p.fillNoise(12, 25, 52, 2, 3301);
        return true;
    case 941:
        p.fillNoise(28, 65, 134, 2, 3307);
        return true;
    case 942:
        paintZodazedBarkSide(p);
        return true;
    case 943:
        paintZodazedBarkEnd(p);
        return true;
    case 944:
        p.fillNoise(27, 107, 206, 2, 3311);
        return true;
    case 945:
        p.fillNoise(55, 180, 250, 2, 3313);
        return true;
    case 947:
        paintZodazedSign(p);
        return true;
    case 948:
        p.fillNoise(174, 193, 188, 2, 3320);
        fillRect(p, 0, 0, 15, 0, 121, 146, 148);
        fillRect(p, 0, 0, 0, 15, 121, 146, 148);
        for (int x : {3, 7, 11})
            p.px(x, 8, 191, 209, 201, 255);
        return true;
    case 949:
        p.fillNoise(191, 208, 210, 3, 3321);
        fillRect(p, 0, 0, 15, 0, 157, 180, 185);
        fillRect(p, 0, 8, 15, 8, 157, 180, 185);
        // The upright is at column 0 in the upper half and at column 8 in the lower one, the
        // half-step offset of a brick wall.
        fillRect(p, 0, 0, 0, 7, 157, 180, 185);
        fillRect(p, 8, 8, 8, 15, 157, 180, 185);
        return true;
    case 950:
        p.fillNoise(161, 183, 190, 2, 3325);
        fillRect(p, 0, 0, 15, 0, 82, 105, 118);
        fillRect(p, 0, 0, 0, 15, 82, 105, 118);
        fillRect(p, 6, 3, 9, 12, 211, 241, 239);
        fillRect(p, 5, 2, 5, 13, 89, 119, 130);
        fillRect(p, 10, 2, 10, 13, 89, 119, 130);
        return true;
    case 951:
        paintZodazedDesk(p);
        return true;
    default:
        return false;
    }
}

} // namespace

bool paintZodazedTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (int d = 0; d < 6; ++d) {
        for (const bool compact : {false, true}) {
            // Flow tiles are matched through the lists rather than by literal numbers, and the
            // position d supplies the direction. Both lists therefore need six entries in the
            // order of ZodazedFlowDir.
            if (tileIndex((compact ? ZodazedFlow::compact : ZodazedFlow::normal)[d]) == tile) {
                paintZodazedFlow(p, {static_cast<ZodazedFlowDir>(d), compact});
                return true;
            }
        }
    }
    if (paintZodazedScenery(p, tile))
        return true;
    switch (tile) {
    case 984:
    case 985:
        paintZodazedDoor(p, tile == 985);
        return true;
    case 986:
        paintZodazedBoard(p);
        return true;
    case 987:
        paintZodazedLocker(p);
        return true;
    case 988:
        paintZodazedSchoolSign(p);
        return true;
    case 990:
        paintZodazedClock(p);
        return true;
    case 1000:
        paintZodazedNumeralSol(p);
        return true;
    default:
        break;
    }
    // These bounds keep tile - 991 within the eight names of paintZodazedRoomSign.
    if (tile >= 991 && tile <= 998) {
        paintZodazedRoomSign(p, tile - 991);
        return true;
    }
    return false;
}

} // namespace tevak2
