/*
 * Draws item icons pixel by pixel into a Painter. The public functions clear the layer and then
 * work from back to front, so an outline or body comes first and highlights, eyes and rims go over
 * it. Two local helpers carry much of the work: one fills a horizontal run, the other stamps a
 * picture kept as rows of letters with a colour table. The egg is the one icon that takes its
 * colours and speckles from a table row and a hash; no function here keeps state between calls.
 */
#include "painter/IconPainters.h"

#include "painter/Painter.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

struct EggColours {
    int br, bg, bb;
    int sr, sg, sb;
};

// Rows named in the switch have a fixed pair. After it, 136 and above share one pale pair, 122 to
// 128 climb a blue ramp (row 125 gives c = 3 and the base 78, 147, 212), and the remaining rows
// hash the row number into both colours.
EggColours eggColoursOf(int row)
{
    switch (row) {
    case 105: return {88, 78, 72, 72, 214, 164};
    case 106: return {28, 32, 42, 238, 190, 46};
    case 107: return {20, 8, 35, 194, 82, 238};
    case 108: return {78, 160, 202, 224, 242, 250};
    case 109: return {188, 105, 34, 250, 202, 84};
    case 121: return {246, 46, 178, 54, 244, 206};
    case 129: return {245, 205, 40, 222, 62, 52};
    case 130: return {24, 22, 28, 230, 140, 220};
    case 131: return {104, 92, 206, 250, 162, 222};
    case 132: return {230, 128, 50, 250, 240, 228};
    case 133: return {250, 210, 78, 30, 30, 34};
    case 134: return {236, 236, 242, 22, 22, 28};
    case 135: return {26, 24, 28, 214, 30, 36};
    default: break;
    }
    if (row >= 136)
        return {150, 206, 246, 248, 250, 255};
    if (row >= 122 && row <= 128) {
        const int c = row - 122;
        return {30 + 16 * c, 84 + 21 * c, 170 + 14 * c, 140, 215, 250};
    }
    const uint32_t h = mix32(static_cast<uint32_t>(row) * 2654435769u + 85622374u);
    // A 7-bit slice is 0..127, so the base channels lie in 70..197 and the spot channels in
    // 120..247. Each spot slice shares four bits with the base slice of the same channel, which
    // ties the two colours together.
    return {static_cast<int>(h & 127u) + 70,         static_cast<int>((h >> 7) & 127u) + 70,
            static_cast<int>((h >> 14) & 127u) + 70, static_cast<int>((h >> 3) & 127u) + 120,
            static_cast<int>((h >> 10) & 127u) + 120, static_cast<int>((h >> 17) & 127u) + 120};
}

// Both ends are painted, so x0 = 4 and x1 = 11 give eight pixels; an x1 below x0 paints nothing.
void iconRow(Painter& p, int y, int x0, int x1, int r, int g, int b)
{
    for (int x = x0; x <= x1; ++x)
        p.px(x, y, r, g, b, 255);
}

// Rows of a fixed picture from row `firstRow` down; '.' stays transparent.
void iconFigure(Painter& p, int firstRow, const char* const* rows, int rowCount, const int (*colours)[3])
{
    for (int j = 0; j < rowCount; ++j)
        for (int x = 0; x < 16 && rows[j][x] != '\0'; ++x) {
            const char ch = rows[j][x];
            // The letter is the index into colours, 'a' being entry 0. This test admits letters up
            // to 'j' however short the table is, so a picture may use only letters its own table
            // covers.
            if (ch < 'a' || ch > 'j')
                continue;
            const int* c = colours[ch - 'a'];
            p.px(x, firstRow + j, c[0], c[1], c[2], 255);
        }
}

} // namespace

void spawnEggIcon(Painter& p, int row)
{
    p.clear();
    const EggColours c = eggColoursOf(row);
    for (int y = 2; y <= 14; ++y)
        for (int x = 3; x <= 12; ++x) {
            const float tx = (static_cast<float>(x) - 7.5f) / 4.6f;
            const float ty = (static_cast<float>(y) - 8.3f) / 6.4f;
            // The ellipse is centred at 7.5, 8.3 with radii 4.6 and 6.4. It fits inside the loop
            // bounds, and pixels outside it stay clear.
            if (std::fma(tx, tx, ty * ty) > 1.0f)
                continue;
            const uint32_t h = mix32(static_cast<uint32_t>(131 * row + 97 * y + 31 * x));
            // Speckles come from two sources: three hash bits that are all zero, and diagonal
            // lines seven pixels apart in the middle rows. The row number shifts those diagonals,
            // so neighbouring rows differ.
            const bool spotted = (h & 0x38u) == 0 || (y >= 5 && y <= 12 && (row + x + y) % 7 == 0);
            const int d = static_cast<int>(cellHash(x, y, row + 700) % 33u) - 16;
            if (spotted)
                p.px(x, y, c.sr + d, c.sg + d, c.sb + d, 255);
            else
                p.px(x, y, c.br + d, c.bg + d, c.bb + d, 255);
        }
    // The glints and the two darker dots all fall inside the ellipse, so they leave the egg's
    // outline as it is.
    for (int x = 6; x <= 8; ++x)
        p.px(x, 3, 245, 248, 255, 170);
    p.px(5, 5, 235, 240, 255, 150);
    p.px(4, 9, c.br * 2 / 3, c.bg * 2 / 3, c.bb * 2 / 3, 190);
    p.px(11, 12, c.br * 2 / 3, c.bg * 2 / 3, c.bb * 2 / 3, 190);
    // The same rows that get the blue ramp in eggColoursOf carry a figure 4: a left stroke, a
    // two-pixel stem and a bar along y = 8. Change both ranges together. The left stroke covers
    // the glint at 5, 5.
    if (row >= 122 && row <= 128) {
        for (int y = 5; y <= 8; ++y)
            p.px(5, y, 208, 241, 255, 255);
        for (int y = 5; y <= 11; ++y) {
            p.px(8, y, 208, 241, 255, 255);
            p.px(9, y, 208, 241, 255, 255);
        }
        p.px(6, 8, 208, 241, 255, 255);
        p.px(7, 8, 208, 241, 255, 255);
        p.px(10, 8, 208, 241, 255, 255);
    }
}

void armorPiece(Painter& p, int piece, int r, int g, int b)
{
    p.clear();
    // The shade is 70 percent of the colour. Multiplying first matters in integers: 200 gives 1400
    // / 10 = 140, while 7 / 10 on its own would be 0.
    const int dr = 7 * r / 10;
    const int dg = 7 * g / 10;
    const int db = 7 * b / 10;
    switch (piece) {
    case 1:
        for (int y = 4; y <= 7; ++y)
            iconRow(p, y, 4, 11, r, g, b);
        iconRow(p, 8, 4, 11, dr, dg, db);
        break;
    case 2:
        for (int y = 4; y <= 12; ++y)
            iconRow(p, y, 4, 11, r, g, b);
        for (int y = 4; y <= 7; ++y) {
            p.px(3, y, dr, dg, db, 255);
            p.px(12, y, dr, dg, db, 255);
        }
        break;
    case 3:
        for (int y = 4; y <= 11; ++y)
            iconRow(p, y, 4, 11, r, g, b);
        for (int y = 8; y <= 11; ++y)
            p.px(8, y, dr, dg, db, 255);
        break;
    default:
        for (int y = 8; y <= 10; ++y)
            iconRow(p, y, 4, 11, r, g, b);
        iconRow(p, 11, 4, 11, dr, dg, db);
        break;
    }
}

void orbIcon(Painter& p, int r, int g, int b, int a)
{
    p.clear();
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            // The limit lets the disc reach columns 3 and 12 just at the two middle rows: 4.5
            // squared plus 0.5 squared is 20.5, below 21.
            if (dx * dx + dy * dy < 21.0f)
                p.px(x, y, r, g, b, a);
        }
    p.px(5, 5, 255, 255, 255, a);
    p.px(6, 5, 240, 240, 240, a);
}

void fishIcon(Painter& p, int r, int g, int b)
{
    p.clear();
    for (int y : {6, 10}) {
        p.px(7, y, r, g, b, 255);
        p.px(11, y, r, g, b, 255);
        p.px(12, y, r, g, b, 255);
    }
    for (int y : {7, 9}) {
        iconRow(p, y, 5, 9, r, g, b);
        p.px(11, y, r, g, b, 255);
        p.px(12, y, r, g, b, 255);
    }
    // This row spans x = 10, which the rows above and below leave empty, and so joins body and
    // tail. The eye has to follow it or would be painted over.
    iconRow(p, 8, 4, 11, r, g, b);
    p.px(5, 8, 20, 20, 24, 255);
}

void meatIcon(Painter& p, int r, int g, int b, bool bone)
{
    p.clear();
    // The disc would put two more pixels in row 12; stopping at 11 gives the meat a flat
    // underside.
    for (int y = 5; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 8.5f;
            if (dx * dx + dy * dy < 13.0f)
                p.px(x, y, r, g, b, 255);
        }
    // Columns 5 to 10 are the disc's exact width in this row. Only red is raised, by a quarter,
    // and capped: 220 would become 275 and is held at 255.
    iconRow(p, 6, 5, 10, std::min(5 * r / 4, 255), g, b);
    if (bone) {
        p.px(11, 4, 235, 232, 220, 255);
        p.px(12, 4, 235, 232, 220, 255);
        p.px(12, 5, 235, 232, 220, 255);
        p.px(13, 6, 235, 232, 220, 255);
    }
}

void bucketIcon(Painter& p, bool filled)
{
    p.clear();
    for (int y = 6; y <= 8; ++y)
        iconRow(p, y, 4, 11, 170, 174, 182);
    for (int y = 9; y <= 11; ++y)
        iconRow(p, y, 5, 10, 170, 174, 182);
    iconRow(p, 12, 6, 9, 170, 174, 182);
    if (filled) {
        constexpr int kWaterShade[4][4] = {{0, 7, 1, 12}, {10, 13, 0, 5}, {14, 0, 4, 12}, {11, 10, 14, 12}};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const int v = kWaterShade[j][i];
                p.px(6 + i, 7 + j, 36 + v, 88 + v, 176 + v, 255);
            }
    }
    // The darker rim replaces the top row of the body. The water starts one row lower, at y = 7,
    // so the rim looks the same whether the bucket is full or empty.
    iconRow(p, 6, 4, 11, 120, 124, 132);
    p.px(4, 4, 140, 144, 152, 255);
    p.px(5, 3, 140, 144, 152, 255);
    p.px(10, 3, 140, 144, 152, 255);
    p.px(11, 4, 140, 144, 152, 255);
}

void bunPalaceIcon(Painter& p)
{
    static constexpr const char* kBurgerRows[] = {
        "......aaaa......", "....aaaabaaa....", "...aababaabaa...", "...aaaaaaaaaa...",
        "...cccccccccc...", "..dededededede..", "...ffffffffff...", "..gghfgghgfhgg..",
        "..iiiiiiiiiiii..", "...aaaaaaaaaa...", "...jjjjjjjjjj...",
    };
    static constexpr int kBurgerInks[][3] = {
        {210, 150, 80}, {245, 245, 245}, {220, 30, 20}, {70, 160, 40}, {90, 180, 50},
        {240, 200, 30}, {95, 70, 50},    {50, 35, 25},  {80, 55, 40}, {190, 130, 60},
    };
    p.clear();
    // The count must match the table, since the pointer carries no length. Eleven rows from y = 3
    // end at y = 13.
    iconFigure(p, 3, kBurgerRows, 11, kBurgerInks);
}

void fry_depotIcon(Painter& p)
{
    static constexpr const char* kDoubleRows[] = {
        ".......aa.......", ".....abaaba.....", "....abaababa....", "....aaaaaaaa....",
        "...cddcddcddc...", "...eeeeeeeeee...", "....aaaaaaaa....", "....ffffffff....",
        "...gggggggggg...", "...egeeeeeeee...", "....aaaaaaaa....", "....ffffffff....",
    };
    static constexpr int kDoubleInks[][3] = {
        {220, 160, 80}, {245, 245, 245}, {235, 170, 130}, {100, 190, 50},
        {100, 75, 55},  {195, 135, 65},  {245, 180, 0},
    };
    p.clear();
    // Twelve rows from y = 3 end at y = 14. The ink table stops at 'g', so a new letter in the
    // picture needs a new ink first.
    iconFigure(p, 3, kDoubleRows, 12, kDoubleInks);
}

} // namespace tevak2
