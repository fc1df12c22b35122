/*
 * Paints two groups of block tiles on the 16 x 16 canvas behind a Painter. Both entry points turn
 * the Tile into its index, run the matching recipe and return true, or return false without
 * painting. The first searches a table of noise-and-spot blocks before its switch; the second has
 * only a switch. Within a recipe later steps paint over earlier ones, so their order is part of
 * the picture.
 */
#include "painter/TileRecipes.h"

namespace tevak2 {

namespace {

// A pixel becomes a spot of colour sr, sg, sb when mix32(c + p * x + q * y) is a multiple of m. So
// m = 8 gives about one spot in eight pixels and m = 4 one in four; m must not be zero.
struct SpottedBlockRow {
    int tile, r, g, b, amplitude, seed;
    uint32_t c, p, q, m;
    int sr, sg, sb;
};

constexpr SpottedBlockRow kSpottedBlocks[] = {
    {79, 110, 40, 42, 22, 60, 2, 31, 7, 8, 70, 24, 26},
    {81, 180, 150, 70, 18, 62, 9, 17, 41, 4, 250, 230, 140},
    {84, 60, 24, 20, 10, 65, 5, 13, 53, 8, 240, 120, 40},
    {85, 220, 224, 170, 14, 66, 1, 29, 11, 8, 200, 200, 150},
};

void fillInfernoRect(Painter& p, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            opaquePx(p, x, y, r, g, b);
}

void paintAshSand(Painter& p)
{
    p.fillNoise(82, 64, 54, 14, 61);
    for (uint32_t i = 0; i < 5; ++i) {
        // Both offsets lie in 0 to 11, so a 3 x 3 patch stays within columns and rows 1 to 14 and
        // never touches the tile edge. Patches may overlap.
        const int a = static_cast<int>(mix32(53u * i) % 12u);
        const int b = static_cast<int>(mix32(91u * i) % 12u);
        fillInfernoRect(p, a + 1, b + 1, a + 3, b + 3, 50, 38, 32);
    }
}

void paintInfernoBrick(Painter& p)
{
    p.fillNoise(54, 26, 30, 8, 63);
    for (int y = 0; y < 16; y += 4)
        fillInfernoRect(p, 0, y, 15, y, 30, 14, 16);
    // One upright joint per row: rows 0 to 3 and 8 to 11 have it at x = 0, the others at x = 8,
    // which staggers the courses. Row 5 gives 5 % 8 = 5, hence x = 8.
    for (int y = 0; y < 16; ++y)
        opaquePx(p, y % 8 >= 4 ? 8 : 0, y, 30, 14, 16);
}

void paintTntFace(Painter& p, int tile)
{
    if (tile == 38) {
        p.fillNoise(178, 44, 34, 10, 38);
        fillInfernoRect(p, 0, 6, 15, 9, 232, 232, 232);
        fillInfernoRect(p, 6, 7, 10, 7, 60, 60, 60);
        opaquePx(p, 8, 8, 60, 60, 60);
    } else if (tile == 39) {
        p.fillNoise(180, 60, 50, 8, 39);
        fillInfernoRect(p, 6, 6, 9, 9, 50, 50, 50);
    } else {
        p.fillNoise(120, 40, 32, 8, 40);
    }
}

void paintSpawnerCage(Painter& p)
{
    p.clear();
    // Bars fall on columns and rows 0, 4, 8 and 12; the 3 x 3 gaps between them keep the cleared
    // state.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x % 4 == 0 || y % 4 == 0)
                opaquePx(p, x, y, 40, 44, 48);
}

void paintTorchSprite(Painter& p)
{
    p.clear();
    for (int y = 7; y <= 15; ++y) {
        opaquePx(p, 7, y, 166, 113, 62);
        opaquePx(p, 8, y, 87, 56, 37);
    }
    // Rows 7 and 8 already hold shaft colours, so this lighter part has to come second to cover
    // them.
    for (int y = 5; y <= 8; ++y) {
        opaquePx(p, 7, y, 201, 159, 87);
        opaquePx(p, 8, y, 123, 94, 54);
    }
    opaquePx(p, 7, 4, 48, 39, 40);
    opaquePx(p, 8, 4, 33, 29, 35);
}

void paintCactusFace(Painter& p, int tile)
{
    if (tile == 44) {
        p.fillNoise(70, 120, 50, 12, 44);
        fillInfernoRect(p, 1, 0, 1, 15, 50, 96, 38);
        fillInfernoRect(p, 14, 0, 14, 15, 50, 96, 38);
    } else {
        p.fillNoise(78, 130, 56, 10, 45);
        fillInfernoRect(p, 6, 6, 9, 9, 60, 110, 46);
    }
}

void paintSugarcane(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y)
        for (int x = 6; x <= 9; ++x) {
            // The same offset of 0 to 28 is added to the three channels, so pixels differ in
            // brightness: red runs from 106 to 134.
            const int o = static_cast<int>(pixelHash(x, y, 46) % 29u);
            opaquePx(p, x, y, 106 + o, 166 + o, 76 + o);
        }
}

void paintFlowerSprite(Painter& p)
{
    p.clear();
    fillInfernoRect(p, 7, 7, 8, 15, 60, 130, 50);
    // The petals surround (7, 5) and (8, 5), which get the centre colour below.
    constexpr int petals[6][2] = {{7, 4}, {8, 4}, {6, 5}, {9, 5}, {7, 6}, {8, 6}};
    for (const auto& q : petals)
        opaquePx(p, q[0], q[1], 220, 60, 70);
    opaquePx(p, 7, 5, 250, 220, 80);
    opaquePx(p, 8, 5, 250, 220, 80);
}

void paintTallGrass(Painter& p)
{
    p.clear();
    for (int x = 2; x <= 14; x += 3)
        for (int y = x % 3 + 5; y <= 15; ++y) {
            const int o = static_cast<int>(pixelHash(x, y, 48) % 33u);
            opaquePx(p, x, y, 54 + o, 124 + o, 40 + o);
        }
}

} // namespace

bool paintInfernoTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    for (const SpottedBlockRow& row : kSpottedBlocks)
        if (row.tile == tile) {
            p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (mix32(row.c + row.p * static_cast<uint32_t>(x) + row.q * static_cast<uint32_t>(y)) % row.m == 0)
                        opaquePx(p, x, y, row.sr, row.sg, row.sb);
            return true;
        }
    switch (tile) {
    case 80: paintAshSand(p); return true;
    case 82: paintInfernoBrick(p); return true;
    case 83:
        p.fillNoise(110, 40, 42, 18, 60);
        oreBlobs(p, 235, 230, 225, 64);
        return true;
    case 86:
        p.fillNoise(96, 108, 96, 10, 67);
        fillInfernoRect(p, 0, 0, 15, 0, 60, 70, 60);
        fillInfernoRect(p, 0, 15, 15, 15, 60, 70, 60);
        fillInfernoRect(p, 4, 4, 11, 11, 30, 50, 40);
        return true;
    case 38:
    case 39:
    case 40: paintTntFace(p, tile); return true;
    case 89: paintSpawnerCage(p); return true;
    default: return false;
    }
}

bool paintPlantTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    switch (tile) {
    case 28: paintTorchSprite(p); return true;
    case 44:
    case 45: paintCactusFace(p, tile); return true;
    case 46: paintSugarcane(p); return true;
    case 47: paintFlowerSprite(p); return true;
    case 48: paintTallGrass(p); return true;
    default: return false;
    }
}

} // namespace tevak2
