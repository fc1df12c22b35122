/*
 * Paints the icons for tiles 59 to 78 and 91 to 96. paintFirstIconTile filters the numbers, sends
 * 78 straight to toolSprite, and for the rest clears the tile and hands over to paintFirstIcon,
 * whose switch picks a glyph, a letter picture or a simple shape together with its colour. The
 * helpers only add pixels, so they need the clear made beforehand. Numbers outside those ranges
 * return false before anything is drawn.
 */
#include "painter/TileRecipes.h"

#include "painter/GlyphTable.h"
#include "painter/ToolSprites.h"

namespace tevak2 {

namespace {

constexpr const char* kCinnabarPicture[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "........a.......",
    ".....aaaaa......",
    ".....a..a.aa....",
    ".....aaa.aa.....",
    "......aaaaa.....",
    "......aaaa......",
    "......a.a.a.....",
    "................",
    "................",
    "................",
    "................",
};
constexpr const char* kLapisPicture[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....aaaaaaa....",
    ".....aaa.aaa....",
    "......a.........",
    "........a.aa....",
    ".....aaa...a....",
    ".......aa.......",
    ".......a.aaa....",
    "................",
    "................",
    "................",
    "................",
};

// One point per row from 2 to 13, mirrored top to bottom. paintBowIcon also paints the pixel to
// the right of each point.
constexpr int kBowLimb[12][2] = {{5, 2}, {4, 3}, {3, 4}, {3, 5}, {2, 6}, {2, 7},
                                 {2, 8}, {2, 9}, {3, 10}, {3, 11}, {4, 12}, {5, 13}};

// count rows of kGlyph from first, "1" painted.
void stampOnes(Painter& p, int first, int count, int x0, int y0, int r, int g, int b)
{
    // Row length comes from the string's terminator, while the number of rows is taken on trust:
    // the caller keeps first + count within kGlyph.
    for (int k = 0; k < count; ++k)
        for (int i = 0; kGlyph[first + k][i] != '\0'; ++i)
            if (kGlyph[first + k][i] == '1')
                opaquePx(p, x0 + i, y0 + k, r, g, b);
}

void fillIconRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            opaquePx(p, x, y, r, g, b);
}

void stampLetterPicture(Painter& p, const char* const rows[16], int r, int g, int b)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rows[y][x] == 'a')
                opaquePx(p, x, y, r, g, b);
}

void paintIconDisc(Painter& p, int r, int g, int b)
{
    for (int y = 4; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x) {
            // 7.5 is the true centre of columns 4 to 11. The limit of 14 rounds the corners: at
            // 3.5 across, a pixel 0.5 down gives 12.5 and is kept, while one 1.5 down gives 14.5
            // and is dropped.
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            if (dx * dx + dy * dy < 14.0f)
                opaquePx(p, x, y, r, g, b);
        }
}

// count must match the number of points, because the pointer carries no length.
void paintHandle(Painter& p, const int (*pts)[2], int count)
{
    for (int i = 0; i < count; ++i)
        opaquePx(p, pts[i][0], pts[i][1], 130, 95, 50);
}

void paintToolHead(Painter& p, int tile)
{
    if (tile == 75) {
        constexpr int handle[8][2] = {{8, 6}, {8, 7}, {7, 8}, {7, 9}, {6, 10}, {6, 11}, {5, 12}, {5, 13}};
        paintHandle(p, handle, 8);
        fillIconRect(p, 3, 4, 12, 4, 200, 200, 205);
        fillIconRect(p, 3, 5, 12, 5, 170, 170, 175);
    } else if (tile == 76) {
        constexpr int handle[9][2] = {{7, 5}, {7, 6}, {7, 7}, {6, 8}, {6, 9}, {6, 10}, {5, 11}, {5, 12}, {5, 13}};
        paintHandle(p, handle, 9);
        fillIconRect(p, 8, 3, 12, 7, 200, 200, 205);
    } else {
        constexpr int handle[8][2] = {{8, 5}, {8, 6}, {8, 7}, {7, 8}, {7, 9}, {7, 10}, {6, 11}, {6, 12}};
        paintHandle(p, handle, 8);
        // This head covers the handle point (8, 5), so the handle has to be painted first.
        fillIconRect(p, 6, 2, 10, 5, 200, 200, 205);
    }
}

void paintIngot(Painter& p, int r, int g, int b)
{
    fillIconRect(p, 4, 7, 12, 10, r, g, b);
    // The lit top edge adds 10 to each channel, so a base colour above 245 would pass 255; the 245
    // used for tile 67 lands exactly on it.
    fillIconRect(p, 5, 6, 11, 6, r + 10, g + 10, b + 10);
}

void paintBowIcon(Painter& p)
{
    for (const auto& q : kBowLimb) {
        opaquePx(p, q[0], q[1], 101, 57, 28);
        opaquePx(p, q[0] + 1, q[1], 181, 112, 48);
    }
    // The string crosses the limb ends at (6, 2) and (6, 13) and is itself painted over by the
    // grip at rows 7 and 8, so limb, string and grip must keep this order. It goes through p.px
    // because it passes a fourth colour value, 245.
    for (int y = 2; y <= 13; ++y)
        p.px(6, y, 228, 224, 199, 245);
    opaquePx(p, 5, 7, 74, 42, 24);
    opaquePx(p, 5, 8, 74, 42, 24);
    opaquePx(p, 6, 7, 236, 205, 112);
    opaquePx(p, 6, 8, 236, 205, 112);
}

void paintArmourShape(Painter& p, int tile)
{
    switch (tile) {
    case 91:
        fillIconRect(p, 4, 4, 11, 7, 170, 175, 185);
        fillIconRect(p, 4, 8, 11, 8, 120, 124, 132);
        break;
    case 92:
        fillIconRect(p, 4, 4, 11, 12, 165, 170, 180);
        fillIconRect(p, 3, 4, 3, 7, 150, 155, 165);
        fillIconRect(p, 12, 4, 12, 7, 150, 155, 165);
        break;
    case 93:
        fillIconRect(p, 4, 4, 11, 11, 160, 165, 175);
        // A dark line over the lower half of the block splits it into two legs.
        fillIconRect(p, 8, 8, 8, 11, 120, 124, 132);
        break;
    // This is tile 94, the one number let through by the filter that no other case takes.
    default: fillIconRect(p, 4, 8, 11, 11, 160, 165, 175); break;
    }
}

void paintShieldIcon(Painter& p)
{
    fillIconRect(p, 6, 3, 9, 12, 140, 100, 60);
    fillIconRect(p, 5, 3, 5, 10, 140, 100, 60);
    fillIconRect(p, 10, 3, 10, 10, 140, 100, 60);
    fillIconRect(p, 7, 4, 8, 10, 200, 60, 60);
}

void paintFirstIcon(Painter& p, int tile)
{
    switch (tile) {
    case 59: stampOnes(p, kGlyphHeart, 9, 4, 4, 220, 30, 40); break;
    case 60: stampOnes(p, kGlyphHeart, 9, 4, 4, 60, 60, 60); break;
    case 61: stampOnes(p, kGlyphHeart, 9, 4, 4, 255, 255, 255); break;
    case 62: paintIconDisc(p, 150, 90, 40); break;
    case 63: paintIconDisc(p, 70, 70, 70); break;
    case 64:
        for (int i = 0; i <= 8; ++i) {
            opaquePx(p, 5 + i, 11 - i, 150, 110, 60);
            opaquePx(p, 6 + i, 11 - i, 120, 85, 45);
        }
        break;
    case 65:
        // Pixels whose hash divides by 4 are left out, which breaks the square up into a lump with
        // holes.
        for (int y = 5; y <= 11; ++y)
            for (int x = 5; x <= 11; ++x)
                if (mix32(static_cast<uint32_t>(3 + 13 * x + 71 * y)) % 4u != 0)
                    opaquePx(p, x, y, 28, 28, 30);
        break;
    case 66: paintIngot(p, 210, 210, 215); break;
    case 67: paintIngot(p, 245, 215, 70); break;
    case 68: stampOnes(p, kGlyphGem, 7, 5, 4, 120, 230, 235); break;
    case 69: stampLetterPicture(p, kCinnabarPicture, 220, 30, 30); break;
    case 70: stampLetterPicture(p, kLapisPicture, 40, 70, 200); break;
    case 71: stampOnes(p, kGlyphFlint, 5, 6, 6, 60, 60, 64); break;
    case 72:
        for (int y = 5; y <= 12; ++y)
            for (int x = 5; x <= 11; ++x)
                if ((x - 8) * (x - 8) + (y - 9) * (y - 9) < 10)
                    opaquePx(p, x, y, 210, 40, 40);
        opaquePx(p, 8, 4, 90, 140, 60);
        break;
    case 73: fillIconRect(p, 4, 7, 12, 11, 180, 140, 80); break;
    case 74: fillIconRect(p, 4, 9, 12, 11, 140, 100, 60); break;
    case 75:
    case 76:
    case 77: paintToolHead(p, tile); break;
    case 95: paintShieldIcon(p); break;
    case 96: paintBowIcon(p); break;
    default: paintArmourShape(p, tile); break;
    }
}

} // namespace

bool paintFirstIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile == 78) {
        toolSprite(p, 192, 202, 216, kSwordSprite);
        return true;
    }
    if (!((tile >= 59 && tile <= 77) || (tile >= 91 && tile <= 96)))
        return false;
    p.clear();
    paintFirstIcon(p, tile);
    return true;
}

} // namespace tevak2
