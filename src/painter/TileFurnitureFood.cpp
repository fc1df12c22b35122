/*
 * Draws furniture, fixture, fire, crop and food tiles as 16 by 16 pixel pictures.
 * paintFurnitureFoodTile turns the tile into an index, runs the matching recipe on the given
 * Painter and returns true, or returns false without drawing when the index has no case here. A
 * recipe either lays down a full base or starts from p.clear(), then adds details. Later writes
 * land on earlier ones, so the order of calls inside a recipe is its layering.
 */
#include "painter/TileRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace tevak2 {

namespace {

void paintGrocerSign(Painter& p)
{
    fillRect(p, 0, 0, 7, 15, 28, 138, 72);
    fillRect(p, 8, 0, 15, 15, 104, 46, 142);
    // The four border strips lie inside the two halves filled above, so they must follow them.
    // Corners are inclusive: 0,0 to 15,0 is one full row.
    fillRect(p, 0, 0, 15, 0, 244, 220, 92);
    fillRect(p, 0, 15, 15, 15, 244, 220, 92);
    fillRect(p, 0, 0, 0, 15, 244, 220, 92);
    fillRect(p, 15, 0, 15, 15, 244, 220, 92);
    fillRect(p, 3, 4, 3, 11, 255, 255, 238);
    fillRect(p, 7, 4, 7, 11, 255, 255, 238);
    fillRect(p, 4, 8, 6, 8, 255, 255, 238);
    fillRect(p, 9, 4, 13, 4, 255, 255, 238);
    fillRect(p, 9, 5, 9, 11, 255, 255, 238);
    fillRect(p, 11, 5, 11, 11, 255, 255, 238);
}

void paintBedFace(Painter& p)
{
    p.fillNoise(105, 42, 48, 7, 624);
    fillRect(p, 0, 0, 15, 0, 54, 30, 25);
    fillRect(p, 0, 15, 15, 15, 54, 30, 25);
    fillRect(p, 0, 0, 0, 15, 54, 30, 25);
    fillRect(p, 15, 0, 15, 15, 54, 30, 25);
    fillRect(p, 3, 2, 12, 6, 178, 166, 142);
    fillRect(p, 4, 3, 11, 5, 231, 222, 192);
    for (int y = 8; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            if ((x + y) % 4 == 0)
                opaquePx(p, x, y, 170, 59, 65);
            // Adding 8 before the second remainder keeps the result in 0..7 when x is less than y:
            // x 2, y 13 gives -11, then -3, then 5. This test comes second, so the lighter thread
            // wins where both diagonals meet, as at (8, 8).
            if (((x - y) % 8 + 8) % 8 == 0)
                opaquePx(p, x, y, 236, 112, 102);
        }
    fillRect(p, 2, 7, 13, 7, 244, 190, 92);
}

void paintChairFace(Painter& p)
{
    p.fillNoise(123, 82, 48, 3, 804);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The integer division shifts the streaks at rows 6 and 12. Rows 0 to 5 are dark at x
            // 0 and 11 and light at 4 and 15; rows 6 to 11 are dark at 7 and light at 0 and 11.
            const int m = (3 * x + y / 6) % 11;
            if (m == 1)
                opaquePx(p, x, y, 143, 99, 61);
            else if (m == 0)
                opaquePx(p, x, y, 100, 64, 39);
        }
}

void paintCarpetFace(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int t = (x + y) % 2 == 1 ? 6 : 0;
            // Two sets of diagonals, 8 pixels apart, cross into a diamond lattice. Both conditions
            // need an even x + y, so the one pixel checker from t shows in the ground between the
            // lines, 47 against 53 in red.
            if ((x + y) % 8 == 0 || ((x - y) % 8 + 8) % 8 == 0)
                opaquePx(p, x, y, 68 + t, 109 + t, 127 + t);
            else
                opaquePx(p, x, y, 47 + t, 88 + t, 107 + t);
        }
}

void paintRugFace(Painter& p)
{
    p.fillNoise(126, 55, 61, 3, 805);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance to the nearest edge, from 0 on the rim to 7 in the middle; equal values
            // form square rings. Ring 0 keeps the noise base.
            const int e = std::min({x, 15 - x, y, 15 - y});
            if (e == 1 || e == 3)
                opaquePx(p, x, y, 214, 180, 114);
            else if (e == 2)
                opaquePx(p, x, y, 43, 52, 64);
            else if (std::abs(x - 8) + std::abs(y - 8) == 4)
                opaquePx(p, x, y, 223, 194, 146);
            else if (e >= 4 && (x + y) % 2 == 0)
                opaquePx(p, x, y, 146, 70, 70);
        }
}

void paintSafetyNet(Painter& p)
{
    p.clear();
    // Steps of 3 from 0 reach 15 exactly, so cords lie on all four edges and the mesh meets itself
    // when tiles sit side by side.
    for (int k = 0; k <= 15; k += 3)
        for (int i = 0; i < 16; ++i) {
            p.px(k, i, 206, 214, 220, 220);
            p.px(i, k, 206, 214, 220, 220);
        }
    fillRect(p, 0, 0, 15, 0, 70, 84, 94);
    fillRect(p, 0, 15, 15, 15, 70, 84, 94);
}

void paintTrampoline(Painter& p)
{
    p.fillNoise(32, 44, 54, 5, 807);
    // Corners are written more than once and the last write counts. (0, 15) and (15, 0) turn dark
    // at i 0 and light again at i 15, so the light edges own both shared corners.
    for (int i = 0; i < 16; ++i) {
        opaquePx(p, i, 0, 176, 186, 194);
        opaquePx(p, i, 15, 76, 82, 88);
        opaquePx(p, 0, i, 176, 186, 194);
        opaquePx(p, 15, i, 76, 82, 88);
    }
    fillRect(p, 4, 4, 11, 11, 46, 132, 186);
}

void paintSinkFace(Painter& p)
{
    p.fillNoise(200, 208, 212, 7, 808);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Squared distance needs no root. With centre (8, 8), a pixel at (12, 10) gives 16 + 4
            // = 20 and is rim, while (13, 8) gives 25 and keeps the base.
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d > 21)
                continue;
            if (d < 6)
                opaquePx(p, x, y, 54, 116, 142);
            else
                opaquePx(p, x, y, 132, 176, 190);
        }
    opaquePx(p, 8, 8, 24, 54, 62);
}

void paintFaucet(Painter& p)
{
    p.clear();
    fillRect(p, 6, 3, 6, 12, 150, 162, 170);
    fillRect(p, 7, 3, 12, 3, 224, 230, 234);
    fillRect(p, 7, 5, 7, 12, 224, 230, 234);
    fillRect(p, 7, 4, 12, 4, 126, 140, 150);
    opaquePx(p, 12, 5, 82, 154, 210);
    p.px(12, 7, 82, 154, 210, 180);
}

void paintFireBlock(Painter& p)
{
    p.clear();
    for (int y = 1; y <= 15; ++y) {
        const float t = static_cast<float>(15 - y) / 14.0f;
        const float w = std::fma(5.8f, t, 1.4f);
        // The centre line sways by at most 1.15 pixels around 7.5, depending on the row alone, so
        // the flame has the same shape on each call.
        const float c = 7.5f + 1.15f * std::sin(1.35f * static_cast<float>(y));
        const float e = w - 1.4f;
        const float core = 0.48f * w;
        for (int x = 1; x <= 14; ++x) {
            const float d = std::fabs(static_cast<float>(x) - c);
            if (d > w)
                continue;
            const uint32_t h = mix32(static_cast<uint32_t>(83 * x + 197 * y + 61822));
            // In the outer 1.4 pixels, hashes divisible by 16 leave holes that roughen the
            // outline. Those are also divisible by 4, so the holes are taken from pixels that
            // could otherwise have had the dark red.
            if (d > e && h % 16u == 0)
                continue;
            // Tested before the core colour, otherwise the core would hide this pale centre on the
            // wider rows.
            if (y >= 10 && d < 1.7f)
                p.px(x, y, 255, 246, 170, 245);
            else if (d < core)
                p.px(x, y, 255, 205, 45, 245);
            else if (h % 4u != 0)
                p.px(x, y, 255, 112, 18, 235);
            else
                p.px(x, y, 205, 35, 8, 220);
        }
    }
}

void paintGarlicCrop(Painter& p, int s)
{
    p.clear();
    // s is the growth stage, 0 to 2. The stalk always starts at row 14 and its top is row 9, 7 or
    // 5.
    for (int y = 14; y >= 9 - 2 * s; --y) {
        opaquePx(p, 7, y, 72, 154, 62);
        opaquePx(p, 8, y, 116, 204, 84);
    }
    // Draws s + 2 leaf pixels per side, running outward and down. At s 2 the last pair is (3, 11)
    // and (12, 10).
    for (int k = 0; k <= s + 1; ++k) {
        opaquePx(p, 6 - k, 10 - s + k, 94, 188, 74);
        opaquePx(p, 9 + k, 9 - s + k, 94, 188, 74);
    }
    // The bulb appears at the last stage and is drawn last because it covers the foot of the
    // stalk.
    if (s == 2)
        fillRect(p, 6, 11, 10, 14, 236, 226, 202);
}

void paintFlyAgaric(Painter& p)
{
    p.clear();
    fillRect(p, 6, 8, 9, 13, 230, 224, 205);
    for (int y = 3; y <= 9; ++y)
        for (int x = 2; x <= 13; ++x) {
            const float u = (static_cast<float>(x) - 7.5f) / 5.8f;
            const float v = (static_cast<float>(y) - 8.5f) / 5.2f;
            // Keeps pixels inside an ellipse with radii 5.8 and 5.2. Its centre is at row 8.5 and
            // the loop ends at row 9, which leaves a dome. The dome covers the top two rows of the
            // stem.
            if (std::fma(u, u, v * v) > 1.0f)
                continue;
            // n is 0 to 44 and moves red over 178..222. The signed divisions move green and blue
            // by at most 4 and 3, so the cap changes in brightness but stays red.
            const int n = static_cast<int>(pixelHash(x, y, 43) % 45u);
            opaquePx(p, x, y, 178 + n, 34 + (n - 22) / 5, 30 + (n - 22) / 6);
        }
    constexpr int spots[4][2] = {{5, 5}, {9, 4}, {11, 7}, {7, 7}};
    for (const auto& s : spots) {
        opaquePx(p, s[0], s[1], 248, 242, 218);
        opaquePx(p, s[0] + 1, s[1], 235, 227, 203);
    }
}

void paintWheatCrackers(Painter& p)
{
    p.clear();
    fillRect(p, 3, 4, 13, 12, 148, 104, 54);
    // Inset by one pixel, so the darker rectangle below remains as a crust.
    fillRect(p, 4, 5, 12, 11, 218, 174, 92);
    for (const int y : {6, 9})
        for (const int x : {5, 8, 11})
            opaquePx(p, x, y, 100, 70, 40);
    opaquePx(p, 6, 5, 250, 220, 146);
}

void paintBlastlingBalls(Painter& p)
{
    p.clear();
    for (const int cx : {5, 11})
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 2; ++dx)
                if (dx * dx + dy * dy < 11)
                    opaquePx(p, cx + dx, 9 + dy, 72, 190, 68);
    opaquePx(p, 4, 8, 22, 62, 20);
    opaquePx(p, 10, 8, 22, 62, 20);
}

void paintBeans(Painter& p, int tile)
{
    p.clear();
    // The index chooses the colour alone; the shape is shared by both bean tiles.
    const bool coffee = tile == 529;
    const int r = coffee ? 92 : 208, g = coffee ? 48 : 190, b = coffee ? 28 : 142;
    for (const int x0 : {3, 8}) {
        fillRect(p, x0, 7, x0 + 3, 9, r, g, b);
        fillRect(p, x0 + 1, 6, x0 + 3, 6, r, g, b);
        fillRect(p, x0 + 1, 10, x0 + 3, 10, r, g, b);
    }
}

void paintGarlicBulb(Painter& p)
{
    p.clear();
    for (int y = 6; y <= 13; ++y)
        for (int x = 4; x <= 11; ++x)
            if ((x - 8) * (x - 8) + (y - 10) * (y - 10) < 18)
                opaquePx(p, x, y, 238, 230, 206);
    // Drawn after the bulb because the stem runs down into its rows 6 and 7.
    fillRect(p, 8, 2, 8, 7, 88, 164, 70);
    opaquePx(p, 6, 9, 190, 176, 154);
    opaquePx(p, 9, 9, 255, 250, 232);
}

void paintCoffeeCup(Painter& p)
{
    p.clear();
    fillRect(p, 3, 6, 10, 6, 94, 48, 28);
    fillRect(p, 3, 7, 10, 12, 238, 236, 226);
    fillRect(p, 12, 8, 13, 11, 214, 214, 208);
    constexpr int steam[4][2] = {{5, 2}, {7, 3}, {5, 4}, {7, 5}};
    for (const auto& s : steam)
        p.px(s[0], s[1], 220, 220, 220, 150);
}

void paintGoldenApple(Painter& p)
{
    p.clear();
    for (int y = 5; y <= 13; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 8.0f, dy = static_cast<float>(y) - 9.5f;
            // The disc spans x 5..11, and green grows with x + y from 208 at (5, 7) to 219 at (11,
            // 12), which tints the lower right more yellow.
            if (dx * dx + dy * dy < 15.5f)
                opaquePx(p, x, y, 246, 196 + x + y, 40);
        }
    opaquePx(p, 8, 4, 116, 72, 28);
    opaquePx(p, 9, 3, 116, 72, 28);
    opaquePx(p, 10, 3, 92, 202, 74);
    opaquePx(p, 11, 3, 92, 202, 74);
    for (int y = 7; y <= 10; ++y)
        opaquePx(p, 5, y, 255, 244, 128);
}

} // namespace

bool paintFurnitureFoodTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 480: paintGrocerSign(p); return true;
    case 506: paintBedFace(p); return true;
    case 514: paintChairFace(p); return true;
    case 515: paintCarpetFace(p); return true;
    case 516: paintRugFace(p); return true;
    case 517: paintSafetyNet(p); return true;
    case 518: paintTrampoline(p); return true;
    case 519: paintSinkFace(p); return true;
    case 520: paintFaucet(p); return true;
    case 505: paintFireBlock(p); return true;
    case 511:
    case 512:
    // Subtracting 511 gives the stage, so the three crop indices must stay consecutive and in
    // growth order.
    case 513: paintGarlicCrop(p, tile - 511); return true;
    case 477: paintFlyAgaric(p); return true;
    case 483: paintWheatCrackers(p); return true;
    case 526: paintBlastlingBalls(p); return true;
    case 527:
    case 529: paintBeans(p, tile); return true;
    case 528: paintGarlicBulb(p); return true;
    case 530: paintCoffeeCup(p); return true;
    case 544: paintGoldenApple(p); return true;
    default: return false;
    }
}

} // namespace tevak2
