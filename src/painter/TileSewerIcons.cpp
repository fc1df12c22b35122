/*
 * Draws small item icons pixel by pixel onto a Painter. paintSewerIconTile turns a tile into its
 * index and picks a painter or an inline drawing, and its result tells the caller whether the
 * index was one of its own. The painter functions clear first and then lay down layers, so a later
 * call replaces earlier pixels and the order of calls is part of the picture. Nothing is kept
 * between calls; fixed numbers and small tables decide the shapes.
 */
#include "painter/TileRecipes.h"

#include <cmath>

namespace tevak2 {

namespace {

// Sixteen rows of sixteen cells. The letters a and b have their colours in kPurifierKeyInks; the
// dot has no entry there. A new letter in the rows needs an ink as well.
constexpr const char* kPurifierKey[16] = {
    "................", "................", ".....aaa........", "....aa.aa.......",
    "...aa...aa......", "...a.....a......", "...aa...aa......", "....aa.ba.......",
    ".....aab........", "........b.......", "........b.......", ".........b......",
    ".........b..b...", "..........b.....", "..........b.b...", "................",
};
constexpr FigureInk kPurifierKeyInks[] = {{'a', 86, 236, 228, 255}, {'b', 186, 244, 230, 255}};

void paintCanister(Painter& p, bool methane)
{
    p.clear();
    if (methane)
        fillRect(p, 4, 4, 11, 13, 70, 154, 82);
    else
        fillRect(p, 4, 4, 11, 13, 126, 138, 142);
    fillRect(p, 5, 3, 10, 3, 196, 210, 202);
    // The body and cap are shared by both variants, and the details must follow because they lie
    // on top of the body. The green pane goes through px since it needs an alpha of 210, which the
    // fillRect calls here do not pass.
    if (methane) {
        fillRect(p, 6, 6, 6, 11, 142, 246, 128);
        for (int y = 7; y <= 11; ++y)
            for (int x = 8; x <= 10; ++x)
                p.px(x, y, 58, 218, 86, 210);
    } else {
        fillRect(p, 6, 6, 6, 11, 184, 196, 202);
    }
}

void paintSewerFish(Painter& p, int r, int g, int b)
{
    // Row offset for columns 3 to 12, read as kWave[x - 3], so the table needs one entry per
    // column of the loop. Column 3 gets rows 9 and 10, column 5 gets rows 7 and 8.
    constexpr int kWave[10] = {1, 0, -1, -1, -1, 0, 1, 1, 1, 0};
    p.clear();
    for (int x = 3; x <= 12; ++x) {
        opaquePx(p, x, 8 + kWave[x - 3], r, g, b);
        opaquePx(p, x, 9 + kWave[x - 3], r, g, b);
    }
    opaquePx(p, 2, 7, r, g, b);
    opaquePx(p, 2, 9, r, g, b);
    opaquePx(p, 11, 7, 244, 244, 214);
}

// k runs from 0 to 5 and both tints the case and picks the emblem. At k = 5 the colour is 200,
// 119, 156, so every channel stays within a byte.
void paintRaftKit(Painter& p, int k)
{
    p.clear();
    fillRect(p, 3, 4, 12, 13, 90 + 22 * k, 164 - 9 * k, 86 + 14 * k);
    // Row 3 lies just outside the case, while row 13 replaces its last row. Stopping at columns 4
    // and 11 leaves the corners bare.
    for (int x = 4; x <= 11; ++x) {
        opaquePx(p, x, 3, 224, 190, 92);
        opaquePx(p, x, 13, 48, 42, 28);
    }
    switch (k) {
    case 0: fillRect(p, 5, 6, 10, 10, 72, 42, 22); break;
    case 1: fillRect(p, 8, 6, 8, 11, 64, 244, 132); break;
    case 2:
        for (int i = 0; i <= 6; ++i)
            opaquePx(p, 11 - i, 4 + i, 226, 226, 204);
        break;
    case 3: fillRect(p, 6, 5, 9, 10, 255, 224, 76); break;
    case 4: fillRect(p, 5, 6, 10, 11, 108, 126, 122); break;
    // Takes k = 5: five short bars that step right to column 11 and back again, forming an
    // arrowhead.
    default:
        fillRect(p, 4, 7, 6, 7, 52, 70, 66);
        fillRect(p, 7, 8, 9, 8, 52, 70, 66);
        fillRect(p, 10, 9, 11, 9, 52, 70, 66);
        fillRect(p, 7, 10, 9, 10, 52, 70, 66);
        fillRect(p, 4, 11, 6, 11, 52, 70, 66);
        break;
    }
}

void paintSepticResin(Painter& p)
{
    p.clear();
    for (int y = 4; y <= 13; ++y)
        for (int x = 3; x <= 12; ++x)
            if ((x - 8) * (x - 8) + (y - 9) * (y - 9) < 19)
                p.px(x, y, x % 2 == 1 ? 106 : 88, y % 2 == 1 ? 200 : 178, 76, 230);
    opaquePx(p, 6, 6, 204, 246, 132);
}

void paintDungwormEgg(Painter& p)
{
    p.clear();
    for (int y = 2; y <= 14; ++y) {
        // Shrinking the row distance by 0.72 makes the oval taller than wide. Row 3 gives q of
        // about 18.7 and keeps columns 7 to 9; row 9 gives 0 and keeps 4 to 12. Row 14 is still
        // five pixels wide, so the end of the loop cuts the egg flat.
        const float e = static_cast<float>(y - 9) * 0.72f;
        const float q = e * e;
        for (int x = 3; x <= 12; ++x)
            if (q + static_cast<float>((x - 8) * (x - 8)) < 21.0f)
                opaquePx(p, x, y, x % 2 == 1 ? 160 : 142, y % 2 == 0 ? 112 : 127, 56);
    }
    opaquePx(p, 6, 6, 72, 38, 22);
    opaquePx(p, 10, 8, 72, 38, 22);
    opaquePx(p, 7, 11, 72, 38, 22);
}

void paintPumpGear(Painter& p)
{
    p.clear();
    for (int y = 3; y <= 13; ++y)
        for (int x = 3; x <= 13; ++x) {
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            // Keeps a ring: straight out from the centre, offset 3 gives 9 and stays empty, while
            // 4 and 5 give 16 and 25 and are filled.
            if (d >= 11 && d <= 26)
                opaquePx(p, x, y, 190, 124, 48);
        }
    // Offsets of 6 land on 2 and 14, outside the ring, and become teeth; offsets of 3 sit in the
    // hollow. The centre is painted here too, so the green hub has to come afterwards.
    for (int k = -6; k <= 6; k += 3) {
        opaquePx(p, 8 + k, 8, 226, 164, 62);
        opaquePx(p, 8, 8 + k, 226, 164, 62);
    }
    opaquePx(p, 8, 8, 66, 212, 118);
}

void paintScrip(Painter& p)
{
    p.clear();
    for (int y = 3; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x)
            opaquePx(p, x, y, 208, x % 2 == 0 ? 190 : 204, 92);
    for (int i = 0; i <= 4; ++i) {
        opaquePx(p, 5 + i, 5 + i, 70, 116, 64);
        opaquePx(p, 10 - i, 5 + i, 70, 116, 64);
    }
}

void paintDredgedScrap(Painter& p)
{
    constexpr int kPlates[4][2] = {{4, 5}, {8, 3}, {11, 7}, {6, 10}};
    p.clear();
    // The four 4 by 4 plates do not overlap. Each brightens from its first corner (62, 82) to its
    // last (116, 112), which keeps neighbouring plates apart where they touch.
    for (const auto& o : kPlates)
        for (int j = 0; j <= 3; ++j)
            for (int i = 0; i <= 3; ++i)
                opaquePx(p, o[0] + i, o[1] + j, 62 + 18 * i, 82 + 10 * j, 76);
    opaquePx(p, 4, 5, 208, 116, 44);
}

void paintPreFlushRelic(Painter& p)
{
    p.clear();
    for (int y = 2; y <= 13; ++y)
        for (int x = 3; x <= 12; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 28)
                opaquePx(p, x, y, 62, x % 2 == 1 ? 220 : 184, 198);
    fillRect(p, 5, 6, 9, 6, 246, 224, 98);
    fillRect(p, 5, 10, 9, 10, 246, 224, 98);
    opaquePx(p, 8, 8, 255, 255, 220);
}

void paintTrophy(Painter& p)
{
    p.clear();
    for (int i = 0; i <= 5; ++i) {
        const int y = 3 + i;
        // Half the cup's width, shrinking from 5.0 to 2.25. Pixel centres are measured from 7.5,
        // so row 3 fills columns 3 to 12, row 4 fills 4 to 11 and row 8 fills 6 to 9.
        const float w = std::fma(-0.55f, static_cast<float>(i), 5.0f);
        for (int x = 3; x <= 12; ++x)
            if (std::fabs(static_cast<float>(x) - 7.5f) < w)
                opaquePx(p, x, y, y % 2 == 0 ? 244 : 224, x % 2 == 1 ? 212 : 190, 42);
    }
    // Starts on the cup's last row, so it must be drawn after the cup to show there.
    for (int y = 8; y <= 12; ++y) {
        opaquePx(p, 7, y, 226, 164, 28);
        opaquePx(p, 8, y, 255, 208, 54);
    }
    for (int x = 4; x <= 11; ++x) {
        opaquePx(p, x, 13, 226, 164, 28);
        opaquePx(p, x, 14, 176, 112, 20);
    }
    // Columns 2 and 13 lie just beyond the widest cup row, so the handles frame it without
    // covering it.
    for (int y = 3; y <= 7; ++y) {
        opaquePx(p, 2, y, 226, 164, 28);
        opaquePx(p, 13, y, 226, 164, 28);
    }
    opaquePx(p, 8, 5, 255, 248, 164);
}

} // namespace

// The sewer world's item icons: canisters, resin, boots, fish, raft and kits, finds and rewards.
bool paintSewerIconTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // The range maps to k, so 583 becomes 0 and 588 becomes 5. These indexes must stay consecutive
    // and in the order of the switch in paintRaftKit.
    if (tile >= 583 && tile <= 588) {
        paintRaftKit(p, tile - 583);
        return true;
    }
    switch (tile) {
    case 553:
    case 554: paintCanister(p, tile == 554); return true;
    case 555: paintSepticResin(p); return true;
    case 556:
        p.clear();
        fillRect(p, 2, 6, 6, 13, 42, 116, 76);
        fillRect(p, 9, 6, 13, 13, 42, 116, 76);
        // Replaces the last row of both boots and also fills the gap at columns 7 and 8, joining
        // them with one sole.
        fillRect(p, 2, 13, 13, 13, 30, 54, 46);
        fillRect(p, 4, 8, 4, 11, 120, 224, 168);
        fillRect(p, 11, 8, 11, 11, 120, 224, 168);
        return true;
    case 557: paintSewerFish(p, 114, 76, 42); return true;
    case 558: paintSewerFish(p, 238, 190, 46); return true;
    case 559: paintSewerFish(p, 132, 104, 72); return true;
    case 560:
        p.clear();
        for (int y = 7; y <= 12; ++y)
            for (int x = 2; x <= 13; ++x)
                opaquePx(p, x, y, x % 2 == 0 ? 194 : 222, 142, 42);
        // The lashings run from row 6 to row 13, one pixel past the deck on both sides, and must
        // follow it to show across it.
        for (int x : {3, 6, 9, 12})
            fillRect(p, x, 6, x, 13, 96, 58, 24);
        opaquePx(p, 8, 3, 232, 222, 166);
        fillRect(p, 7, 3, 7, 7, 72, 46, 22);
        return true;
    case 561: {
        p.clear();
        fillRect(p, 2, 2, 13, 13, 224, 204, 144);
        fillRect(p, 3, 2, 12, 2, 106, 72, 38);
        fillRect(p, 3, 13, 12, 13, 106, 72, 38);
        constexpr int kRoute[][2] = {{6, 5}, {5, 6}, {6, 7}, {5, 8}, {6, 9}, {5, 10}, {6, 11}};
        for (const auto& r : kRoute)
            opaquePx(p, r[0], r[1], 76, 116, 64);
        fillRect(p, 9, 5, 10, 9, 148, 42, 38);
        return true;
    }
    case 574: paintDungwormEgg(p); return true;
    case 575: paintPumpGear(p); return true;
    case 576: paintScrip(p); return true;
    case 577: paintDredgedScrap(p); return true;
    case 578: paintPreFlushRelic(p); return true;
    case 582: paintTrophy(p); return true;
    case 589: paintFigure(p, kPurifierKey, kPurifierKeyInks); return true;
    default: return false;
    }
}

} // namespace tevak2
