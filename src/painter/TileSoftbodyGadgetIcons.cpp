/*
 * Draws toy, gadget and keepsake icons, some from letter grids with ink tables and others from
 * formulas and pixel lists. paintSoftbodyGadgetTile maps a run of seven indexes to the tetromino
 * table and sends other known indexes through a switch, returning false for the rest. Grid icons
 * pass a figure and its inks to paintFigure, or a figure and one colour to toolSprite. The
 * painters that draw by hand clear first and then add base, shading and highlights, so that order
 * must be kept.
 */
#include "painter/TileRecipes.h"

#include "painter/GlyphTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevak2 {

namespace {

// Has no ink table, unlike the other grids here: paintLunarGift passes it to toolSprite with a
// single colour and adds the accents itself.
constexpr const char* kGkFig959[16] = {
    "................",
    "............oo..",
    "...........olo..",
    "..........olmo..",
    ".........olmso..",
    "........olmso...",
    ".......olmso....",
    "......olmso.....",
    "...oooolmso.....",
    "...ogglmso......",
    "....oggsooo.....",
    "....owwoggo.....",
    "...ohwoooo......",
    "..ogwo..........",
    "...oo...........",
    "................",
};
// The grids in this file are sixteen strings of sixteen cells. Dots have no ink; the letters are
// matched by the table that follows the grid, so the two must be edited together.
constexpr const char* kGkFig620[16] = {
    "................",
    ".............a..",
    "............b...",
    "...........b....",
    "..........cd....",
    ".........ed.....",
    "........ed......",
    ".......ed.......",
    "......ed........",
    ".....ed.........",
    "....cd..........",
    ".f.cd...........",
    "..f.............",
    "................",
    "................",
    "................",
};
// An entry holds the letter, then red, green, blue and alpha. Letters belong to one figure only: a
// is a pale grey here and a brown in kGkInk955.
constexpr FigureInk kGkInk620[] = {
    {'a', 232, 238, 242, 255}, {'b', 206, 214, 220, 255}, {'c', 36, 202, 190, 255}, {'d', 20, 118, 126, 255},
    {'e', 244, 166, 42, 255}, {'f', 224, 230, 234, 255},
};
constexpr const char* kGkFig936[16] = {
    "................",
    "................",
    "................",
    "................",
    "...........aaaa.",
    ".....aaaaab...c.",
    "....abdefgaa....",
    "....aadefgaaaaa.",
    "....aadefgaa....",
    "....cccccccc....",
    ".....cccccc...c.",
    "......hi...aaaa.",
    ".....hi.........",
    ".....hi.........",
    "....hi..........",
    "................",
};
constexpr FigureInk kGkInk936[] = {
    {'a', 228, 231, 238, 255}, {'b', 255, 255, 255, 255}, {'c', 146, 152, 164, 255}, {'d', 76, 174, 255, 255},
    {'e', 190, 226, 255, 255}, {'f', 255, 206, 150, 255}, {'g', 255, 143, 31, 255}, {'h', 72, 76, 88, 255},
    {'i', 102, 106, 118, 255},
};
constexpr const char* kGkFig955[16] = {
    "................",
    "........ab......",
    "........ab......",
    "........ab......",
    ".......ab.......",
    ".......ab.......",
    ".......ab.......",
    ".......ab.......",
    "...cdddddddc....",
    "...ccccccccc....",
    "....ccecccc.....",
    "....ccceccc.....",
    ".....ccccc......",
    ".....ccccc......",
    "......ccc.......",
    "................",
};
constexpr FigureInk kGkInk955[] = {
    {'a', 146, 92, 46, 255}, {'b', 194, 132, 66, 255}, {'c', 42, 232, 158, 255}, {'d', 130, 255, 210, 255},
    {'e', 255, 72, 66, 255},
};
constexpr const char* kGkFig957[16] = {
    "................",
    "................",
    "................",
    "................",
    "..a.............",
    ".aabbbbbbbbccc..",
    ".aaddddddddcecc.",
    ".aaddddddddccec.",
    ".aaddddddddcccc.",
    ".aaddddddddccc..",
    ".aabbbbbbbbb....",
    "..a.............",
    "................",
    "................",
    "................",
    "................",
};
constexpr FigureInk kGkInk957[] = {
    {'a', 214, 128, 122, 255}, {'b', 210, 142, 132, 255}, {'c', 236, 118, 128, 255}, {'d', 228, 142, 132, 255},
    {'e', 255, 196, 188, 255},
};
constexpr const char* kGkFig961[16] = {
    "................",
    "................",
    ".....a....b.....",
    ".....a....b.....",
    "......a..b......",
    "......a..b......",
    ".......ac.......",
    ".......ccc......",
    "......ccdc......",
    ".......ccc......",
    "......e..f......",
    "......e..f......",
    ".....e....f.....",
    ".....e....f.....",
    "....e......f....",
    "................",
};
constexpr FigureInk kGkInk961[] = {
    {'a', 220, 238, 250, 255}, {'b', 178, 216, 242, 255}, {'c', 246, 174, 84, 255}, {'d', 255, 236, 180, 255},
    {'e', 54, 210, 232, 255}, {'f', 232, 92, 154, 255},
};
constexpr const char* kGkFig962[16] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".......aba..ccc.",
    ".....ddaaedccccc",
    "....dddaaadc...c",
    "....dddaaadc.fgc",
    "....dddaaadc...c",
    ".....dhidddccccc",
    "......hi....ccc.",
    "......hi........",
    ".....hi.........",
    ".....hi.........",
    "................",
};
constexpr FigureInk kGkInk962[] = {
    {'a', 72, 212, 231, 255}, {'b', 198, 250, 255, 255}, {'c', 92, 255, 48, 255}, {'d', 132, 143, 148, 255},
    {'e', 118, 239, 246, 255}, {'f', 184, 255, 114, 255}, {'g', 128, 255, 72, 255}, {'h', 58, 66, 70, 255},
    {'i', 92, 102, 106, 255},
};

// Four cells as column and row, counted from 0, plus the base colour. Row 0 is the one drawn at
// the largest y.
struct TetrominoPiece {
    int cells[4][2];
    int r, g, b;
};

// Order matters: entry 0 belongs to tile 977 and entry 6 to tile 983.
constexpr TetrominoPiece kTetrominoes[7] = {
    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 64, 215, 244},  {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 244, 215, 68},
    {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 181, 102, 238}, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}, 103, 218, 142},
    {{{1, 0}, {2, 0}, {0, 1}, {1, 1}}, 238, 102, 141}, {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}, 98, 144, 244},
    {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 244, 169, 79},
};

void paintTetromino(Painter& p, const TetrominoPiece& piece)
{
    p.clear();
    int w = 0;
    int h = 0;
    // Measures the piece before drawing, because both the centring and the row flip need its full
    // size.
    for (const auto& c : piece.cells) {
        w = std::max(w, c[0] + 1);
        h = std::max(h, c[1] + 1);
    }
    // Cells are 3 pixels wide. A piece 3 by 2 cells starts at (3, 5); the straight one, 4 by 1,
    // starts at (2, 6) and ends at column 13, so it still fits.
    const int ox = (16 - 3 * w) / 2;
    const int oy = (16 - 3 * h) / 2;
    for (const auto& c : piece.cells) {
        const int x0 = ox + 3 * c[0];
        // Flips the rows. In a piece two cells high with oy = 5, cell row 0 starts at y = 8 and
        // cell row 1 at y = 5.
        const int y0 = oy + 3 * (h - 1 - c[1]);
        // Every cell gets a lighter first row and a darker last column, which keeps neighbouring
        // cells of one colour distinguishable.
        for (int i = 0; i < 3; ++i)
            p.px(x0 + i, y0, piece.r + 36, piece.g + 36, piece.b + 36, 240);
        for (int j = 1; j < 3; ++j) {
            p.px(x0, y0 + j, piece.r, piece.g, piece.b, 240);
            p.px(x0 + 1, y0 + j, piece.r, piece.g, piece.b, 240);
            p.px(x0 + 2, y0 + j, piece.r - 28, piece.g - 28, piece.b - 28, 240);
        }
    }
}

void paintSoftBall(Painter& p)
{
    p.clear();
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.3f;
            const float q = dx * dx + dy * dy;
            if (q > 39.0f)
                continue;
            // Squared distances above 29 and up to 39 form the pink rim; anything nearer gets the
            // grainy fill.
            if (q > 29.0f) {
                p.px(x, y, 244, 112, 212, 245);
            } else {
                const int h = static_cast<int>(pixelHash(x, y, 947) % 25u);
                // Centres the grain on zero, from -12 to 12, for the weaker channels. h = 0 gives
                // 100, 190, 220 and h = 24 gives 124, 202, 228, so red varies most.
                const int t = h - 12;
                p.px(x, y, 100 + h, 196 + t / 2, 224 + t / 3, 220);
            }
        }
    // The single pixel and the 3 by 3 block form one glint. It must follow the fill, which would
    // otherwise cover it.
    p.px(5, 3, 244, 255, 255, 245);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            p.px(x, y, 244, 255, 255, 245);
    // Row 13 of the ball is all rim, from column 5 to 10. This darker streak replaces it and goes
    // one pixel further on both sides.
    for (int x = 4; x <= 11; ++x)
        p.px(x, 13, 214, 76, 176, 235);
}

void paintTeaserWand(Painter& p)
{
    p.clear();
    for (int k = 0; k <= 10; ++k)
        opaquePx(p, 3 + k, 12 - k, 126, 76, 46);
    // Runs alongside the darker diagonal, one row less in y, and gives the stick a lit edge. It is
    // one pixel shorter, so both end at row 2.
    for (int k = 0; k <= 9; ++k)
        opaquePx(p, 3 + k, 11 - k, 188, 122, 76);
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 7; ++x)
            if ((x - 4) * (x - 4) + (y - 4) * (y - 4) < 10)
                p.px(x, y, 72, 238, 248, 220);
    opaquePx(p, 2, 2, 255, 255, 255);
    opaquePx(p, 6, 5, 242, 102, 230);
    // Lies one pixel outside the disc, as a loose spark.
    opaquePx(p, 4, 0, 180, 248, 255);
}

void paintDrillShell(Painter& p)
{
    p.clear();
    opaquePx(p, 8, 1, 246, 250, 252);
    // Row, first column and last column. The bit widens from three pixels in row 2 to seven in row
    // 7, following the single tip pixel in row 1.
    constexpr int kBit[6][3] = {{2, 8, 8}, {3, 7, 9}, {4, 7, 9}, {5, 6, 10}, {6, 6, 10}, {7, 5, 11}};
    for (const auto& row : kBit)
        for (int x = row[1]; x <= row[2]; ++x) {
            // The parity of column plus row gives a checker of dark and light metal.
            if ((x + row[0]) % 2 == 0)
                opaquePx(p, x, row[0], 92, 102, 112);
            else
                opaquePx(p, x, row[0], 212, 220, 226);
        }
    for (int y = 8; y <= 14; ++y) {
        opaquePx(p, 5, y, 156, 112, 35);
        // The casing spans columns 5 to 10, with its first column darker, so the bit's last row
        // overhangs it by one pixel.
        fillRect(p, 6, y, 10, y, 224, 174, 61);
    }
}

void paintRainbowStone(Painter& p)
{
    static constexpr uint8_t colors[6][3] = {
        {244, 54, 54}, {255, 156, 36}, {250, 232, 64}, {64, 220, 96}, {56, 142, 246}, {174, 72, 238},
    };
    p.clear();
    for (int y = 3; y <= 13; ++y) {
        const int e = (y - 8) * (y - 8);
        // Starts as an empty span, so a row that matched no branch would draw nothing. Rows 5 to
        // 11 take the first branch, 4 and 12 the second, 3 and 13 the third.
        int x0 = 0;
        int x1 = -1;
        if (e <= 9) {
            x0 = 3;
            x1 = 12;
        } else if (e <= 18) {
            x0 = 4;
            x1 = 12;
        } else if (e <= 25) {
            x0 = 5;
            x1 = 11;
        }
        for (int x = x0; x <= x1; ++x) {
            // Pixels with the same x + y share a colour, which gives diagonal bands: (3, 8) and
            // (4, 7) both sum to 11 and take entry 5.
            const uint8_t* c = colors[(x + y) % 6];
            opaquePx(p, x, y, c[0], c[1], c[2]);
        }
    }
    fillRect(p, 5, 3, 9, 3, 255, 255, 255);
}

void paintRainbowHeart(Painter& p)
{
    static constexpr uint8_t colors[6][3] = {
        {255, 70, 70}, {255, 174, 48}, {252, 236, 72}, {72, 224, 116}, {72, 154, 255}, {190, 84, 246},
    };
    p.clear();
    for (int y = 3; y <= 13; ++y) {
        // Scales rows so that v turns positive from row 7 on. The tapering body applies there,
        // while the two lobes fill the rows before it.
        const float v = (static_cast<float>(y) - 6.2f) / 7.0f;
        const float w = 1.0f - 0.78f * v;
        const float q = (v + 0.12f) * (v + 0.12f);
        // Spreads the six colours over the rows: 3 and 4 take entry 0, 5 and 6 entry 1, and row 13
        // reaches 60 / 11, which floors to 5. The min keeps the index inside the table should the
        // rows be extended; a row below 3 would make it negative.
        const int k = std::min(static_cast<int>(std::floor(static_cast<float>(6 * y - 18) / 11.0f)), 5);
        const uint8_t* c = colors[k];
        for (int x = 2; x <= 13; ++x) {
            const float u = (static_cast<float>(x) - 7.5f) / 5.5f;
            // Measures from the centre of the lobe on the pixel's own side, 0.48 away from the
            // middle, so one circle test serves both halves.
            const float lobeU = u < 0.0f ? u + 0.48f : u - 0.48f;
            const float lobe = lobeU * lobeU + q;
            // The body narrows with v: row 7 has w of about 0.91 and fills columns 3 to 12, while
            // row 13 has about 0.24 and keeps only 7 and 8.
            if ((v >= 0.0f && std::fabs(u) < w) || lobe < 0.28f)
                opaquePx(p, x, y, c[0], c[1], c[2]);
        }
    }
    opaquePx(p, 5, 4, 255, 255, 255);
    opaquePx(p, 6, 4, 255, 255, 255);
}

void paintCreativeBatteryIcon(Painter& p)
{
    p.clear();
    fillRect(p, 6, 1, 9, 2, 210, 232, 236);
    fillRect(p, 3, 3, 12, 13, 52, 246, 238);
    // One pixel smaller than the bright box on every side, which leaves that box visible as a
    // frame.
    fillRect(p, 4, 4, 11, 12, 16, 78, 88);
    for (int y = 5; y <= 11; ++y) {
        // Integer division moves the bolt one column every second row: rows 5 and 6 start at
        // column 8, rows 7 and 8 at 7, and row 11 at 5.
        const int x0 = 8 - (y - 5) / 2;
        opaquePx(p, x0, y, 255, 250, 120);
        opaquePx(p, x0 + 1, y, 255, 250, 120);
    }
}

// Relies on toolSprite for the base figure and then recolours single cells, so the accents must
// come second. The first three pairs are short diagonals, each one column back and one row on from
// the last.
void paintLunarGift(Painter& p)
{
    toolSprite(p, 196, 214, 255, kGkFig959);
    opaquePx(p, 10, 3, 74, 42, 112);
    opaquePx(p, 11, 4, 74, 42, 112);
    opaquePx(p, 9, 4, 255, 226, 132);
    opaquePx(p, 10, 5, 255, 226, 132);
    opaquePx(p, 8, 5, 112, 226, 246);
    opaquePx(p, 9, 6, 112, 226, 246);
    opaquePx(p, 6, 11, 248, 252, 255);
    opaquePx(p, 7, 11, 164, 214, 255);
}

void paintHornedGem(Painter& p)
{
    p.clear();
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c)
            if (kGlyph[kGlyphHornedGem + r][c] == '1')
                p.px(c + 2, r + 1, 48, 166, 246, 245);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y - 8);
            // Covers rows 6 to 10 and up to six columns. It is drawn over the glyph, and the four
            // bright pixels then go on top of it.
            if (dx * dx + dy * dy <= 8.0f)
                opaquePx(p, x, y, 146, 236, 255);
        }
    opaquePx(p, 7, 7, 240, 252, 255);
    opaquePx(p, 8, 7, 240, 252, 255);
    opaquePx(p, 7, 8, 255, 255, 255);
    opaquePx(p, 8, 8, 255, 255, 255);
}

void paintIceCream(Painter& p)
{
    p.clear();
    fillRect(p, 5, 8, 10, 9, 194, 126, 62);
    fillRect(p, 6, 10, 9, 11, 194, 126, 62);
    fillRect(p, 7, 12, 8, 13, 194, 126, 62);
    // The scoop comes after the cone and spans columns 4 to 11 in row 8, hiding the cone's first
    // row there so that the two join without a gap.
    for (int y = 2; y <= 8; ++y)
        for (int x = 3; x <= 12; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 5.5f;
            if (dx * dx + dy * dy < 21.0f)
                opaquePx(p, x, y, 250, 238, 218);
        }
    opaquePx(p, 6, 4, 255, 255, 250);
    opaquePx(p, 10, 6, 238, 184, 212);
}

void paintMedallion(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d > 48)
                continue;
            // Squared distances 37 to 48 make the gold rim: (13, 12) gives 41 and is gold, (12,
            // 12) gives 32 and is blue.
            if (d > 36)
                opaquePx(p, x, y, 236, 190, 64);
            else
                opaquePx(p, x, y, 24, 62, 98);
        }
    fillRect(p, 3, 9, 12, 9, 244, 242, 224);
    for (int y : {10, 11}) {
        opaquePx(p, 4, y, 244, 242, 224);
        opaquePx(p, 11, y, 244, 242, 224);
    }
}

} // namespace

// The soft-body toys, the teaser wand and the gadget and keepsake icons (620..983).
bool paintSoftbodyGadgetTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // The check on both ends keeps the table index between 0 and 6, so the range and the length of
    // kTetrominoes have to change together.
    if (tile >= 977 && tile <= 983) {
        paintTetromino(p, kTetrominoes[tile - 977]);
        return true;
    }
    switch (tile) {
    case 931: paintTeaserWand(p); return true;
    case 956: paintSoftBall(p); return true;
    case 620: paintFigure(p, kGkFig620, kGkInk620); return true;
    case 621: paintDrillShell(p); return true;
    case 936: paintFigure(p, kGkFig936, kGkInk936); return true;
    case 952: paintRainbowStone(p); return true;
    case 953: paintRainbowHeart(p); return true;
    case 954: paintCreativeBatteryIcon(p); return true;
    case 955: paintFigure(p, kGkFig955, kGkInk955); return true;
    case 957: paintFigure(p, kGkFig957, kGkInk957); return true;
    case 959: paintLunarGift(p); return true;
    case 960: paintHornedGem(p); return true;
    case 961: paintFigure(p, kGkFig961, kGkInk961); return true;
    case 962: paintFigure(p, kGkFig962, kGkInk962); return true;
    case 968: paintIceCream(p); return true;
    case 969: paintMedallion(p); return true;
    default: return false;
    }
}

} // namespace tevak2
