/*
 * Paints masonry, ore, pipe and similar faces, one recipe per tile index, and returns false for an
 * unknown index. The two brick tiles share a course painter that adds only mortar and flecks, so
 * their noise base is filled in the dispatcher; the other recipes lay down their own base. Details
 * follow the base because later pixels cover earlier ones.
 */
#include "painter/TileRecipes.h"

#include <initializer_list>

namespace tevak2 {

namespace {

// Mortar of the two brick faces; other pixels go to the caller's rule.
bool masonryMortar(int x, int y)
{
    // Full mortar rows at 0, 5, 10 and 15 leave courses four pixels high.
    if (y % 5 == 0)
        return true;
    // Each course moves the upright joints by half a brick: rows 1 to 4 have them at x = 0 and 8,
    // rows 6 to 9 at x = 4 and 12. For y = 7 the shift is 4 * 1, and x = 4 gives 8 % 8 = 0.
    return (x + 4 * (y / 5)) % 8 == 0;
}

void paintBrickCourses(Painter& p, int mr, int mg, int mb, bool corn)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Mortar is tested first so that flecks never break a joint. Pixels that match no
            // branch keep the noise filled by the caller.
            if (masonryMortar(x, y))
                opaquePx(p, x, y, mr, mg, mb);
            else if (!corn && (7 * y + 11 * x) % 32 == 0)
                opaquePx(p, x, y, 144, 146, 152);
            else if (corn && (x + y) % 7 == 0)
                opaquePx(p, x, y, 255, 224, 82);
        }
}

void paintFluffyManure(Painter& p)
{
    p.fillNoise(196, 174, 118, 11, 711);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 38 && (x + y) % 4 == 0)
                opaquePx(p, x, y, 238, 224, 172);
            // This is a separate test, not an else, so a dark fleck can replace a highlight
            // painted just above.
            if (mix32(static_cast<uint32_t>(97 * x + 43 * y)) % 32u == 0)
                opaquePx(p, x, y, 122, 92, 46);
        }
}

void paintCrystalBookcase(Painter& p)
{
    p.fillNoise(30, 92, 70, 6, 802);
    for (const int y : {1, 7, 14})
        fillRect(p, 0, y, 15, y, 18, 48, 38);
    for (int k = 0; k <= 5; ++k) {
        const int x = 2 + 2 * k;
        opaquePx(p, x, 3, 220, 198, 144);
        opaquePx(p, x, 4, 74, 136 + 8 * k, 170);
        opaquePx(p, x, 5, 28, 68, 58);
    }
    for (int k = 0; k <= 5; ++k) {
        const int x = 2 + 2 * k;
        opaquePx(p, x, 10, 220, 198, 144);
        opaquePx(p, x, 11, 114, 136 + 8 * k, 170);
        opaquePx(p, x, 12, 28, 68, 58);
    }
    for (int i = 0; i <= 11; ++i)
        p.px(2 + (7 * i) % 12, 2 + (5 * i) % 12, 116, 255, 200, 230);
}

void paintSecondCloud(Painter& p)
{
    p.fillNoise(166, 126, 214, 16, 803);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((5 * x + 7 * y) % 16 == 0)
                opaquePx(p, x, y, 202, 166, 242);
    // The bars come after the dots and cover those on rows 0, 5, 10 and 15.
    for (const int y : {0, 5, 10, 15})
        fillRect(p, 0, y, 15, y, 112, 76, 166);
    for (const int x : {5, 6, 10, 11})
        opaquePx(p, x, 6, 242, 222, 255);
}

void paintCornGuardSpawner(Painter& p)
{
    p.fillNoise(48, 38, 24, 8, 809);
    for (const int k : {1, 5, 9, 13}) {
        fillRect(p, k, 1, k, 14, 212, 170, 52);
        fillRect(p, 1, k, 14, k, 212, 170, 52);
    }
    for (int y = 5; y <= 11; ++y)
        fillRect(p, 5, y, 10, y, 242, 250 - 8 * y, 48);
    opaquePx(p, 7, 7, 24, 22, 18);
    opaquePx(p, 9, 7, 24, 22, 18);
}

void paintElectricOre(Painter& p)
{
    fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
    oreBlobs(p, 72, 224, 255, 925383);
    constexpr int sparks[7][2] = {{9, 2}, {9, 11}, {4, 3}, {10, 13}, {13, 13}, {8, 4}, {11, 6}};
    for (const auto& s : sparks) {
        opaquePx(p, s[0], s[1], 244, 255, 158);
        opaquePx(p, s[0] + 1, s[1], 100, 246, 255);
    }
}

void paintSewagePipe(Painter& p)
{
    p.fillNoise(54, 64, 58, 8, 6204001);
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            // Squared distance from (8, 8), which avoids a square root. Pixel (8, 3) has 25 and
            // belongs to the rim, (8, 4) has 16 and belongs to the dark opening, and corners above
            // 37 keep the noise.
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d >= 23 && d <= 37)
                opaquePx(p, x, y, 104, 118, 106);
            else if (d <= 22)
                opaquePx(p, x, y, 24, 42, 30);
        }
    fillRect(p, 0, 1, 15, 1, 128, 142, 126);
    fillRect(p, 0, 14, 15, 14, 28, 34, 30);
}

void paintPipeValve(Painter& p)
{
    p.fillNoise(50, 58, 52, 6, 659886);
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 13; ++x) {
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            if (d >= 21 && d <= 39)
                opaquePx(p, x, y, 188, 72, 42);
        }
    for (int k = 3; k <= 12; ++k) {
        opaquePx(p, 8, k, 224, 98, 54);
        opaquePx(p, k, 8, 224, 98, 54);
    }
    // The hub comes last because both spokes pass through this pixel.
    opaquePx(p, 8, 8, 246, 180, 72);
}

} // namespace

bool paintMasonryFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 478:
        p.fillNoise(103, 105, 112, 9, 710);
        paintBrickCourses(p, 56, 59, 66, false);
        return true;
    case 508:
        p.fillNoise(226, 174, 44, 10, 801);
        paintBrickCourses(p, 126, 82, 28, true);
        return true;
    case 479: paintFluffyManure(p); return true;
    case 509: paintCrystalBookcase(p); return true;
    case 510: paintSecondCloud(p); return true;
    case 521: paintCornGuardSpawner(p); return true;
    case 540: paintElectricOre(p); return true;
    case 546: paintSewagePipe(p); return true;
    case 547: paintPipeValve(p); return true;
    default: return false;
    }
}

} // namespace tevak2
