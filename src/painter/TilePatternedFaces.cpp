/*
 * Paints faces made of a noise base and a regular figure such as lines, discs, rings or templates.
 * The entry point looks up the base by tile index, fills it and hands the same index to the figure
 * switch, which draws over it. Tile 200 is an ore with a shaded base and so bypasses the table. An
 * unknown index returns false.
 */
#include "painter/TileRecipes.h"

#include <cmath>
#include <initializer_list>

namespace tevak2 {

namespace {

struct PatternBaseRow {
    int tile, r, g, b, amplitude, seed;
};

constexpr PatternBaseRow kPatternBases[] = {
    {174, 76, 70, 76, 12, 124}, {184, 58, 54, 60, 16, 128}, {175, 58, 52, 58, 10, 125},
    {185, 48, 44, 48, 12, 129}, {176, 68, 62, 68, 12, 126}, {186, 56, 50, 56, 14, 130},
    {189, 44, 46, 48, 12, 133}, {194, 210, 174, 72, 18, 157}, {199, 34, 38, 46, 8, 161},
    {202, 104, 74, 42, 18, 166}, {203, 150, 112, 66, 14, 167}, {205, 190, 158, 78, 14, 170},
    {206, 218, 188, 92, 10, 171}, {207, 74, 148, 54, 24, 172},
};

// A crack shaped like a flattened X, laid over the disc of tile 185. Only the letter A has an ink,
// so the dots leave the disc and noise as they are.
constexpr const char* kBrokenForgeCrack[16] = {
    "................",
    "................",
    "................",
    "................",
    "...A............",
    "....AA......A...",
    "......AA..AA....",
    "........AA......",
    "......AA..AA....",
    "....AA......A...",
    "...A............",
    "................",
    "................",
    "................",
    "................",
    "................",
};
constexpr Ink kBrokenForgeInk[] = {{'A', 18, 16, 18}};

constexpr const char* kPalmRing[16] = {
    "................",
    "................",
    "................",
    "................",
    "........A.......",
    ".......A...A....",
    "......A...A.....",
    ".....A...A......",
    "....A...A...A...",
    ".......A...A....",
    "......A...A.....",
    ".....A...A......",
    "........A.......",
    "................",
    "................",
    "................",
};
constexpr Ink kPalmRingInk[] = {{'A', 138, 102, 48}};

void patternRows(Painter& p, std::initializer_list<int> rows, int r, int g, int b)
{
    for (const int y : rows)
        fillRect(p, 0, y, 15, y, r, g, b);
}

void patternColumns(Painter& p, std::initializer_list<int> cols, int r, int g, int b)
{
    for (const int x : cols)
        fillRect(p, x, 0, x, 15, r, g, b);
}

void paintForgeDisc(Painter& p, int r, int g, int b)
{
    for (int y = 4; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x) {
            // The centre 7.5 lies between pixels 7 and 8, which keeps the disc symmetric on an
            // even grid. In column 4, row 7 gives 12.25 + 0.25 = 12.5 and is inside, while row 6
            // gives 14.5 and is not.
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            if (dx * dx + dy * dy < 13.0f)
                opaquePx(p, x, y, r, g, b);
        }
}

void paintServerRack(Painter& p)
{
    for (const int y0 : {2, 6, 10}) {
        fillRect(p, 2, y0, 13, y0, 18, 22, 28);
        opaquePx(p, 3, y0 + 1, 74, 218, 128);
        opaquePx(p, 5, y0 + 1, 48, 128, 236);
        fillRect(p, 8, y0 + 1, 12, y0 + 1, 92, 102, 118);
    }
    patternColumns(p, {0, 15}, 12, 14, 18);
}

void paintJungleRings(Painter& p)
{
    // R is a squared radius, so the rings have radii of about 2 and 6 pixels.
    for (const float R : {4.0f, 36.0f})
        for (int y = 1; y <= 14; ++y)
            for (int x = 1; x <= 14; ++x) {
                const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                // The strict comparison matters: a squared distance of 2.5 is exactly 1.5 away
                // from 4 and is left out, while 4.5 is kept. The inner ring is therefore just the
                // four pixels at columns and rows 6 and 9.
                if (std::fabs(dx * dx + dy * dy - R) < 1.5f)
                    opaquePx(p, x, y, 86, 58, 32);
            }
}

void paintPatternFigure(Painter& p, int tile)
{
    switch (tile) {
    case 174:
        patternRows(p, {0, 5, 10, 15}, 38, 34, 38);
        patternColumns(p, {0, 5, 10, 15}, 38, 34, 38);
        break;
    case 184:
        patternRows(p, {0, 5, 10, 15}, 30, 28, 32);
        for (int x = 2; x <= 13; ++x)
            opaquePx(p, x, 3 + (x - 2) / 2, 18, 16, 18);
        break;
    case 175:
        paintForgeDisc(p, 220, 78, 32);
        // The frame on columns and rows 3 and 12 encloses the disc, which spans 4 to 11, so the
        // two do not overlap.
        fillRect(p, 3, 3, 12, 3, 32, 30, 34);
        fillRect(p, 3, 12, 12, 12, 32, 30, 34);
        fillRect(p, 3, 3, 3, 12, 32, 30, 34);
        fillRect(p, 12, 3, 12, 12, 32, 30, 34);
        break;
    case 185:
        paintForgeDisc(p, 55, 34, 28);
        // The crack has to come after the disc, or the disc would hide its middle.
        overlayTemplate(p, kBrokenForgeCrack, kBrokenForgeInk, 1);
        break;
    case 176:
        for (int y = 7; y <= 12; ++y)
            for (int x = 4; x <= 11; ++x) {
                // n runs from 0 to 40, so red varies from 190 to 230 and green only from 60 to 80,
                // which keeps the glow orange.
                const int n = static_cast<int>(pixelHash(x, y, 127) % 41u);
                opaquePx(p, x, y, 190 + n, 70 + (n - 20) / 2, 24);
            }
        fillRect(p, 3, 6, 12, 6, 28, 24, 28);
        break;
    case 186:
        fillRect(p, 4, 7, 11, 12, 62, 38, 32);
        fillRect(p, 3, 6, 12, 6, 22, 20, 22);
        // A diagonal from (5, 4) to (12, 11). It comes last because it crosses both the panel and
        // the bar above it.
        for (int y = 4; y <= 11; ++y)
            opaquePx(p, y + 1, y, 16, 14, 16);
        break;
    case 189:
        // Starts at x = 0, 7 and 14, giving three dashes two pixels wide; the last one ends at
        // column 15.
        for (int x = 0; x < 16; x += 7) {
            opaquePx(p, x, 7, 220, 210, 120);
            if (x <= 14)
                opaquePx(p, x + 1, 7, 220, 210, 120);
        }
        break;
    case 194:
        // Columns are painted after rows and so win at the crossings; the bright dots come last
        // and cover parts of the line on row 13.
        patternRows(p, {3, 8, 13}, 150, 106, 42);
        patternColumns(p, {4, 11}, 132, 88, 34);
        for (const int x : {1, 5, 9, 13})
            for (const int y : {1, 4, 7, 10, 13})
                opaquePx(p, x, y, 242, 214, 106);
        break;
    case 199: paintServerRack(p); break;
    case 202: patternColumns(p, {3, 8, 13}, 58, 98, 46); break;
    case 203: paintJungleRings(p); break;
    case 205: patternRows(p, {1, 5, 9, 13}, 144, 116, 54); break;
    case 206: overlayTemplate(p, kPalmRing, kPalmRingInk, 1); break;
    // Tile 207 ends up here: diagonal stripes where x + y is a multiple of 5, such as (0, 5) and
    // (1, 4). A new row in kPatternBases without its own case would get them too.
    default:
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x + y) % 5 == 0)
                    opaquePx(p, x, y, 116, 188, 66);
        break;
    }
}

} // namespace

bool paintPatternedFaceTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if (tile == 200) {
        // The same base call as in paintElectricOre, so the two ores share their stone; only the
        // blobs and the sparks differ.
        fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
        oreBlobs(p, 186, 216, 224, 165);
        return true;
    }
    for (const PatternBaseRow& row : kPatternBases)
        if (row.tile == tile) {
            p.fillNoise(row.r, row.g, row.b, row.amplitude, row.seed);
            paintPatternFigure(p, tile);
            return true;
        }
    return false;
}

} // namespace tevak2
