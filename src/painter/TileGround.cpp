/*
 * Draws terrain and ore tiles. paintGroundTile looks in a table of plain noise fills, then in a
 * table of ores that share one stone base, and last in a switch of individual recipes; the first
 * match draws and returns true, and false means no match and no drawing. Speckles come from hashes
 * of a pixel position or loop counter with fixed constants, so a tile does not depend on which
 * tiles were drawn before it.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

// Rows are filled by position, so changing the field order would silently swap colours, amplitude
// and seed.
struct GroundNoiseRow {
    int tile, r, g, b, amplitude, seed;
};

constexpr GroundNoiseRow kGroundNoiseFills[] = {
    {1, 134, 96, 67, 5, 2},
    {20, 64, 64, 66, 40, 20},
    {27, 28, 22, 42, 12, 27},
};

struct OreRow {
    int tile, r, g, b;
};

constexpr OreRow kOres[] = {
    {21, 40, 40, 40}, {22, 196, 152, 112}, {23, 248, 216, 76},
    {24, 110, 226, 226}, {25, 220, 36, 36}, {26, 40, 72, 200},
};

void paintStoneFace(Painter& p)
{
    fillShaded(p, 126, 126, 131, 7, 0.22f, 7, 5);
    for (uint32_t i = 0; i < 18; ++i) {
        // One hash supplies everything for a pebble: bits 0..3 are x, bits 8..11 are y, and the
        // bits from 16 up give a brightness of 0 to 53.
        const uint32_t m = seqHash(7919, 7919, i);
        const int x = static_cast<int>(m & 15u);
        const int y = static_cast<int>((m >> 8) & 15u);
        const int v = static_cast<int>((m >> 16) % 54u);
        opaquePx(p, x, y, 104 + v, 104 + v, 109 + v);
        // Bits 0 and 1 are also the low bits of x, so odd columns grow to the right and columns
        // with x % 4 of 2 or 3 grow down. At x 6 the pebble grows down alone. The edge tests keep
        // the extra pixel inside the tile.
        if ((m & 1u) && x != 15)
            opaquePx(p, x + 1, y, 94 + v, 94 + v, 98 + v);
        if ((m & 2u) && y != 15)
            opaquePx(p, x, y + 1, 116 + v, 116 + v, 120 + v);
    }
}

void paintGrassTopFace(Painter& p)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t h = seqHash(3, 2654435761u, static_cast<uint32_t>(16 * y + x));
            const int v = static_cast<int>(h % 9u);
            // Lightens slanted streaks such as (0, 0), (7, 0) and (4, 1). Blue gets half the boost
            // so that the streaks stay green.
            const int b = (x + 3 * y) % 7 == 0 ? 14 : 0;
            opaquePx(p, x, y, 76 + v + b, 127 + v + b, 63 + v + b / 2);
            if (h % 19u == 0) {
                opaquePx(p, x, y, 53, 101, 59);
                opaquePx(p, (x + 1) % 16, (y + 1) % 16, 129, 164, 84);
            }
        }
}

void paintGrassSideFace(Painter& p)
{
    // Same arguments as the row for tile 1 in kGroundNoiseFills, so the lower part matches that
    // tile; change both together.
    p.fillNoise(134, 96, 67, 5, 2);
    for (int x = 0; x < 16; ++x) {
        // The turf is 3 to 5 pixels deep per column. With d 5 it fills rows 0 to 4 and the dark
        // lip goes on row 5.
        const int d = 3 + static_cast<int>(seqHash(0, 61, static_cast<uint32_t>(x)) % 3u);
        for (int y = 0; y < d; ++y)
            opaquePx(p, x, y, 80 + 2 * y, 131 - 2 * y, 67);
        opaquePx(p, x, d, 53, 91, 47);
    }
}

void paintCobblestoneFace(Painter& p)
{
    p.fillNoise(120, 120, 124, 22, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (y % 5 == 0 || (x + 2 * (y / 4)) % 5 == 0)
                opaquePx(p, x, y, 70, 70, 74);
}

void paintSandFace(Painter& p)
{
    fillShaded(p, 219, 205, 158, 6, 0.12f, 5, 4);
    constexpr int grains[6][2] = {{0, 10}, {1, 4}, {5, 14}, {4, 6}, {7, 1}, {11, 12}};
    for (const auto& g : grains) {
        opaquePx(p, g[0], g[1], 196, 180, 132);
        opaquePx(p, g[0] + 1, g[1], 200, 184, 136);
    }
}

void paintGravelFace(Painter& p)
{
    fillShaded(p, 108, 102, 98, 8, 0.18f, 5, 6);
    for (uint32_t i = 0; i < 14; ++i) {
        const uint32_t m = seqHash(97, 97, i);
        const int x = static_cast<int>(m & 15u);
        const int y = static_cast<int>((m >> 8) & 15u);
        const int v = static_cast<int>((m >> 16) & 63u);
        // Wrapping makes a 2 by 2 stone at x 15 continue at x 0, so the pattern carries over
        // between neighbouring tiles.
        const int x1 = (x + 1) % 16, y1 = (y + 1) % 16;
        opaquePx(p, x, y, 96 + v, 92 + v, 90 + v);
        opaquePx(p, x1, y, 86 + v, 82 + v, 82 + v);
        opaquePx(p, x, y1, 80 + v, 76 + v, 76 + v);
        opaquePx(p, x1, y1, 90 + v, 86 + v, 86 + v);
    }
}

void paintSpongeFace(Painter& p)
{
    p.fillNoise(206, 200, 92, 16, 41);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (mix32(static_cast<uint32_t>(1 + 7 * x + 53 * y)) % 8u == 0)
                opaquePx(p, x, y, 150, 144, 60);
}

void paintIceFace(Painter& p)
{
    fillShaded(p, 150, 200, 235, 42, 0.1f, 5, 4);
    uint8_t* layer = p.layer();
    // Sets the fourth byte of all 256 pixels once the base is finished. The px calls below pass
    // the same 205 so that cracks and glints match its alpha.
    for (int i = 0; i < 256; ++i)
        layer[i * 4 + 3] = 205;
    // From the fifth point on the crack alternates between rows 15 and 0, so it joins up where two
    // of these tiles are stacked.
    constexpr int cracks[10][2] = {{2, 8}, {3, 9}, {4, 8}, {5, 9}, {3, 15}, {4, 0}, {5, 15}, {6, 0}, {7, 15}, {8, 0}};
    for (const auto& c : cracks)
        p.px(c[0], c[1], 190, 226, 248, 205);
    p.px(3, 3, 232, 246, 255, 205);
    p.px(4, 4, 224, 240, 252, 205);
}

void paintSnowFace(Painter& p)
{
    fillShaded(p, 238, 244, 250, 43, 0.05f, 4, 3);
    constexpr int sparkles[5][2] = {{6, 0}, {7, 4}, {8, 5}, {5, 4}, {15, 12}};
    for (const auto& s : sparkles)
        opaquePx(p, s[0], s[1], 255, 255, 255);
}

} // namespace

bool paintGroundTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const GroundNoiseRow& row : kGroundNoiseFills)
        if (row.tile == tile) {
            p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
            return true;
        }
    for (const OreRow& ore : kOres)
        if (ore.tile == tile) {
            fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
            // The blobs sit on the stone base, so the fill has to come first. The tile index is
            // passed along with the colour.
            oreBlobs(p, ore.r, ore.g, ore.b, tile);
            return true;
        }
    switch (tile) {
    case 0: paintStoneFace(p); return true;
    case 2: paintGrassTopFace(p); return true;
    case 3: paintGrassSideFace(p); return true;
    case 4: paintCobblestoneFace(p); return true;
    case 6: paintSandFace(p); return true;
    case 7: paintGravelFace(p); return true;
    case 41: paintSpongeFace(p); return true;
    case 42: paintIceFace(p); return true;
    case 43: paintSnowFace(p); return true;
    default: return false;
    }
}

} // namespace tevak2
