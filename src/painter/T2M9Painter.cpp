/*
 * Paints the block tiles 646 to 761 plus 873 and 874, and passes 762 to 866 on to paintT2M9Icon.
 * paintT2M9Tile turns the Tile into its index and walks a chain of ranges, each helper laying a
 * base first and details over it. The helpers subtract their range's first number to index colour
 * tables without checking, so they depend on that chain for valid input. Machine tiles are looked
 * up in a table instead, and whatever it does not claim goes to paintT2M9DungeonBlock.
 * elementSymbol and elementColors serve both this file and the icons.
 */
#include "painter/T2M9Tiles.h"

#include "painter/MachineFaces.h"
#include "painter/Painter.h"
#include "painter/TileRecipes.h"
#include "painter/ThemedPainters.h"

#include <cmath>

namespace tevak2 {

// Entry e belongs with entry e of kElementShapes, and the ore, brick and icon tiles count through
// it in the same order. Moving an entry changes every one of those families.
const ElementColour elementColors[10] = {
    {242, 78, 42}, {70, 164, 246}, {244, 216, 58}, {76, 202, 92},  {124, 92, 202},
    {255, 178, 48}, {230, 238, 255}, {74, 42, 112}, {255, 226, 132}, {112, 226, 246},
};

namespace {

// The elemental chest's band colours, fire to ice.
constexpr ElementColour elementBandColors[10] = {
    {244, 76, 48}, {54, 142, 246}, {250, 222, 58}, {72, 196, 82},  {142, 104, 220},
    {248, 160, 48}, {170, 238, 246}, {98, 54, 144}, {244, 126, 170}, {112, 210, 246},
};

// One entry for each of the tiles 675 to 680, indexed by tile - 675.
constexpr ElementColour storageBlockColors[6] = {
    {82, 212, 146}, {210, 112, 36}, {94, 208, 246}, {100, 82, 110}, {238, 92, 218}, {238, 188, 70},
};

// One row run of a symbol: row y, columns x0..x1.
struct T2M9SymbolRun {
    int y, x0, x1;
};

// Points at one of the constant run arrays below and owns nothing; the count is carried along
// because the arrays differ in length.
struct T2M9ElementShape {
    const T2M9SymbolRun* runs;
    int count;
};

constexpr T2M9SymbolRun kFlameRuns[] = {{4, 8, 8}, {5, 7, 9}, {6, 7, 9}, {7, 6, 10}, {8, 7, 9}, {9, 7, 9}, {10, 8, 8}, {11, 8, 8}};
// A row with gaps needs one entry per piece: row 6 is five single pixels at columns 4, 6, 8, 10
// and 12.
constexpr T2M9SymbolRun kWaveRuns[] = {{6, 4, 4},  {6, 6, 6},  {6, 8, 8},  {6, 10, 10}, {6, 12, 12}, {7, 3, 3},  {7, 5, 5},
                                   {7, 7, 7},  {7, 9, 9},  {7, 11, 11}, {10, 3, 3}, {10, 5, 5}, {10, 7, 7}, {10, 9, 9},
                                   {10, 11, 11}, {11, 4, 4}, {11, 6, 6}, {11, 8, 8}, {11, 10, 10}, {11, 12, 12}};
constexpr T2M9SymbolRun kBoltRuns[] = {{3, 9, 9}, {4, 8, 8}, {5, 7, 7}, {6, 6, 6},  {7, 5, 5},  {8, 4, 4},
                                   {8, 7, 7}, {9, 8, 8}, {10, 9, 9}, {11, 10, 10}, {12, 11, 11}};
constexpr T2M9SymbolRun kLeafRuns[] = {{4, 7, 7}, {5, 5, 9}, {6, 4, 10}, {7, 4, 10}, {8, 4, 10}, {9, 4, 9}, {10, 4, 8}, {11, 5, 7}};
constexpr T2M9SymbolRun kCrescentRuns[] = {{4, 8, 9}, {5, 9, 10}, {6, 9, 11},  {7, 10, 11}, {8, 9, 11},
                                       {9, 9, 11}, {10, 8, 11}, {11, 4, 4}, {11, 6, 10}, {12, 5, 9}};
constexpr T2M9SymbolRun kSunRuns[] = {{2, 8, 8}, {3, 8, 8}, {4, 8, 8},  {5, 8, 8},  {6, 6, 10}, {7, 6, 10},
                                  {8, 2, 13}, {9, 6, 10}, {10, 6, 10}, {11, 8, 8}, {12, 8, 8}, {13, 8, 8}};
constexpr T2M9SymbolRun kSparkleRuns[] = {{2, 8, 8}, {3, 8, 8},  {4, 8, 8},  {4, 11, 11}, {5, 5, 5},  {5, 8, 8},  {5, 10, 10},
                                      {6, 6, 6}, {6, 8, 9},  {7, 7, 8},  {8, 2, 13},  {9, 6, 6},  {9, 8, 9},  {10, 5, 5},
                                      {10, 8, 8}, {10, 10, 10}, {11, 8, 8}, {11, 11, 11}, {12, 8, 8}, {13, 8, 8}};
constexpr T2M9SymbolRun kHorizonRuns[] = {{7, 6, 10}, {8, 3, 5}, {8, 7, 9}, {8, 11, 12}, {9, 6, 10}};
constexpr T2M9SymbolRun kSunriseRuns[] = {{4, 8, 8},  {5, 8, 8},   {6, 8, 8},  {7, 6, 6},   {7, 8, 8}, {7, 10, 10},
                                      {8, 7, 9},  {9, 6, 10},  {10, 4, 5}, {10, 8, 8},  {10, 11, 12}, {11, 3, 12}};
constexpr T2M9SymbolRun kSnowflakeRuns[] = {{3, 3, 3},  {3, 8, 8},  {3, 12, 12}, {4, 4, 4},   {4, 8, 8},   {4, 11, 11}, {5, 5, 5},
                                        {5, 8, 8},  {5, 10, 10}, {6, 6, 6},  {6, 8, 9},   {7, 7, 8},   {8, 3, 12},  {9, 6, 6},
                                        {9, 8, 9},  {10, 5, 5}, {10, 8, 8},  {10, 10, 10}, {11, 4, 4},  {11, 8, 8},  {11, 11, 11},
                                        {12, 3, 3}, {12, 8, 8}, {12, 12, 12}};

// Deduces the length from the array itself, so adding or removing a run needs no separate count to
// be updated.
template <int N>
constexpr T2M9ElementShape t2m9ShapeOf(const T2M9SymbolRun (&runs)[N])
{
    return {runs, N};
}

// The position is the element index that elementSymbol receives: 0 is the flame, 4 the crescent, 9
// the snowflake.
constexpr T2M9ElementShape kElementShapes[10] = {
    t2m9ShapeOf(kFlameRuns), t2m9ShapeOf(kWaveRuns),    t2m9ShapeOf(kBoltRuns),    t2m9ShapeOf(kLeafRuns),    t2m9ShapeOf(kCrescentRuns),
    t2m9ShapeOf(kSunRuns),   t2m9ShapeOf(kSparkleRuns), t2m9ShapeOf(kHorizonRuns), t2m9ShapeOf(kSunriseRuns), t2m9ShapeOf(kSnowflakeRuns),
};

// The 33 T2M9 machines: number, side tile, front tile, display kind.
struct T2M9Machine {
    int number, side, front, display;
};

// Numbers jump from 24 to 28, so a row's position is not its machine number. Rows are found by
// tile, and 705, 732 to 743, 754 and 755 are left out because other painters handle them.
constexpr T2M9Machine kT2M9Machines[] = {
    {0, 681, 682, 1},  {1, 683, 684, 1},  {2, 685, 686, 1},  {3, 687, 688, 2},  {4, 689, 690, 4},  {5, 691, 692, 1},
    {6, 693, 694, 0},  {7, 695, 696, 2},  {8, 697, 698, 3},  {9, 699, 700, 3},  {10, 701, 702, 4}, {11, 703, 704, 4},
    {12, 706, 707, 4}, {13, 708, 709, 0}, {14, 710, 711, 4}, {15, 712, 713, 4}, {16, 714, 715, 0}, {17, 716, 717, 4},
    {18, 718, 719, 4}, {19, 720, 721, 2}, {20, 722, 723, 4}, {21, 724, 725, 5}, {22, 726, 727, 1}, {23, 728, 729, 0},
    {24, 730, 731, 4}, {28, 744, 745, 4}, {29, 746, 747, 4}, {30, 748, 749, 0}, {31, 750, 751, 4}, {32, 752, 753, 2},
    {33, 756, 757, 4}, {34, 758, 759, 4}, {35, 760, 761, 5},
};

// The % operator keeps the sign of v, so a second step moves negatives into 0..m-1 for positive m:
// -17 with m = 16 gives -1, then 15.
int t2m9Mod(int v, int m)
{
    return ((v % m) + m) % m;
}

// Rounds to nearest, halves away from zero, so points left of and above a centre mirror those
// right of and below it. A plain cast would pull both sides toward the centre.
int t2m9Round(float v)
{
    return static_cast<int>(std::lround(v));
}

void t2m9Ring(Painter& p, int lo, int hi, int r, int g, int b)
{
    for (int i = lo; i <= hi; ++i) {
        p.px(i, lo, r, g, b, 255);
        p.px(i, hi, r, g, b, 255);
        p.px(lo, i, r, g, b, 255);
        p.px(hi, i, r, g, b, 255);
    }
}

// Callers pass limit = 255 - add, which caps the sum at 255 without a separate clamp: with 40 and
// 215, 214 becomes 254 and 215 becomes 255.
int t2m9Brighter(int c, int add, int limit)
{
    return c < limit ? c + add : 255;
}

void t2m9StoneBase(Painter& p)
{
    fillShaded(p, 126, 126, 131, 7, 0.2f, 6, 5);
}

// Finds the table row whose side or front is this tile and paints that face. Returns false with
// nothing drawn when no row matches, which lets paintT2M9Tile go on to the dungeon blocks.
bool paintT2M9Machine(Painter& p, int tile)
{
    for (const T2M9Machine& m : kT2M9Machines) {
        if (tile != m.side && tile != m.front)
            continue;
        const char* rows = nullptr;
        int tint[3] = {0, 0, 0};
        // The lookup uses the front tile whichever face is being painted, so the side and the
        // front pass the same tint to paintMachine.
        machineGlyph(static_cast<Tile>(m.front), rows, tint[0], tint[1], tint[2]);
        const bool front = tile == m.front;
        paintMachine(p, front, m.display, m.number, tint);
        // The identity goes on the front alone, and after paintMachine so that the face does not
        // cover it.
        if (front)
            paintMachineIdentity(p, static_cast<Tile>(m.front));
        return true;
    }
    return false;
}

void paintT2M9Sapling(Painter& p, ElementColour stem, ElementColour a, ElementColour b)
{
    p.clear();
    fillRect(p, 8, 6, 8, 14, stem.r, stem.g, stem.b);
    // Entry k is (4 + 5k mod 9, 3 + 7k mod 9), which gives every leaf pair its own row and
    // starting column. Leaves come after the stem and may cover it, as the second pixel of (7, 9)
    // does at column 8.
    constexpr int kLeafPairs[9][2] = {{4, 3}, {9, 10}, {5, 8}, {10, 6}, {6, 4}, {11, 11}, {7, 9}, {12, 7}, {8, 5}};
    for (const auto& l : kLeafPairs) {
        p.px(l[0], l[1], a.r, a.g, a.b, 255);
        p.px(l[0] + 1, l[1], b.r, b.g, b.b, 255);
    }
}

// Draws the seam rows first and the joints second, so a span that includes a seam row recolours it
// there. Both joint columns of entry k run through the inclusive rows of spans[k].
void paintT2M9PlankSeams(Painter& p, ElementColour seam, ElementColour joint, const int (&joints)[3][2], const int (&spans)[3][2])
{
    for (int y : {0, 5, 10, 15})
        fillRect(p, 0, y, 15, y, seam.r, seam.g, seam.b);
    for (int k = 0; k < 3; ++k)
        for (int y = spans[k][0]; y <= spans[k][1]; ++y)
            for (int x : joints[k])
                p.px(x, y, joint.r, joint.g, joint.b, 255);
}

void paintT2M9GoldwoodEnd(Painter& p)
{
    p.fillNoise(206, 154, 54, 7, 913);
    // Each ring is 32 steps of a full turn, 0.03125 being 1/32. At radius 6 the points lie about
    // 1.2 pixels apart; at radius 3 several steps round to the same pixel.
    for (int radius : {6, 3}) {
        for (int i = 0; i < 32; ++i) {
            const float a = static_cast<float>(i) * 6.28318f * 0.03125f;
            const float rf = static_cast<float>(radius);
            p.px(8 + t2m9Round(rf * std::cos(a)), 8 + t2m9Round(rf * std::sin(a)), 118, 72, 30, 255);
        }
    }
}

void paintT2M9GoldwoodLeaves(Painter& p)
{
    p.clear();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The hash depends on the coordinates alone, so the leaves come out the same every
            // time. A pixel stays cleared when bits 1 and 2 are both zero, which is about one in
            // four for evenly spread bits.
            const uint32_t v = mix32(131u * static_cast<uint32_t>(y) + 71u * static_cast<uint32_t>(x));
            if ((v & 6u) != 0)
                p.px(x, y, x % 2 ? 240 : 218, y % 2 ? 190 : 166, 46, 235);
        }
    }
}

void paintT2M9Gravel(Painter& p, int tile)
{
    const bool light = tile == 657;
    if (light)
        p.fillNoise(149, 102, 158, 13, tile + 271);
    else
        p.fillNoise(124, 88, 145, 13, tile + 271);
    // Steps of 11 and 7 are odd, so wrapping at 16 puts one mark in each column and each row: k =
    // 0 is (3, 5), k = 1 is (14, 12), k = 2 is (9, 3).
    for (int k = 0; k < 22; ++k) {
        const int x = (3 + 11 * k) % 16, y = (5 + 7 * k) % 16;
        if (light)
            p.px(x, y, 119, 78, 137, 255);
        else
            p.px(x, y, 92, 62, 116, 255);
    }
}

void paintT2M9RoseFlint(Painter& p)
{
    fillShaded(p, 117, 58, 79, 919, 0.35f, 5, 4);
    constexpr int kChips[10][2] = {{3, 1}, {8, 2}, {13, 3}, {2, 4}, {1, 7}, {6, 8}, {11, 9}, {10, 12}, {15, 13}, {4, 14}};
    for (const auto& c : kChips) {
        p.px(c[0], c[1], 242, 150, 176, 255);
        p.px(c[0] + 1, c[1], 184, 92, 120, 255);
    }
}

void paintT2M9NylonCloth(Painter& p)
{
    p.fillNoise(142, 165, 255, 5, 920);
    // Which thread lies on top follows from the loop order. Crossing (4, 8) is painted dark at g =
    // 4 and light at g = 8, so it ends light, while (8, 4) ends dark. Separate loops for columns
    // and rows would lose this weave.
    for (int g : {0, 4, 8, 12}) {
        for (int k = 0; k < 16; ++k) {
            p.px(g, k, 104, 126, 224, 255);
            p.px(k, g, 174, 194, 255, 255);
        }
    }
}

void paintT2M9Ore(Painter& p, int tile)
{
    t2m9StoneBase(p);
    constexpr ElementColour kTechOres[3] = {{196, 92, 32}, {134, 238, 226}, {242, 102, 224}};
    // Tiles 662 to 664 take one layer of blobs from the local table; 665 to 674 are the ten
    // elements and get two.
    if (tile <= 664) {
        const ElementColour c = kTechOres[tile - 662];
        oreBlobs(p, c.r, c.g, c.b, tile + 940);
        return;
    }
    const ElementColour c = elementColors[tile - 665];
    oreBlobs(p, c.r, c.g, c.b, tile + 940);
    // The second layer is a lighter shade laid over the first, with its own last argument. Element
    // 0, (242, 78, 42), becomes (255, 118, 82).
    oreBlobs(p, t2m9Brighter(c.r, 40, 215), t2m9Brighter(c.g, 40, 215), t2m9Brighter(c.b, 40, 215), tile + 1940);
}

void paintT2M9StorageBlock(Painter& p, int tile)
{
    const ElementColour c = storageBlockColors[tile - 675];
    p.fillNoise(c.r, c.g, c.b, 8, tile + 255);
    t2m9Ring(p, 1, 14, 42, 52, 58);
    // The centre square is the base colour raised by 38: tile 675 goes from (82, 212, 146) to
    // (120, 250, 184).
    fillRect(p, 5, 5, 10, 10, t2m9Brighter(c.r, 38, 217), t2m9Brighter(c.g, 38, 217), t2m9Brighter(c.b, 38, 217));
}

void paintT2M9ElementBricks(Painter& p, int tile)
{
    const int e = tile - 733;
    const ElementColour c = elementColors[e];
    // The bricks use half the element's colour so that the symbol, drawn last at full strength,
    // stands out against them.
    p.fillNoise(c.r / 2, c.g / 2, c.b / 2, 8, tile + 249);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool seamRow = y % 5 == 0;
            // Seams lie on rows 0, 5, 10 and 15. Upright joints are 8 apart and shift by 4 in the
            // middle course: columns 0 and 8 in rows 1..4 and 11..14, columns 4 and 12 in rows
            // 6..9.
            if (seamRow || t2m9Mod(x - 4 * ((y / 5) % 2), 8) == 0)
                p.px(x, y, 34, 36, 46, 255);
        }
    }
    elementSymbol(p, e, c.r, c.g, c.b);
}

void paintT2M9Heatsync(Painter& p)
{
    p.fillNoise(58, 68, 78, 5, 995);
    fillRect(p, 2, 1, 13, 1, 72, 232, 244);
    // Five upright fins between the bars in rows 1 and 14. Red alternates by row, and green is
    // lower on the fins at x = 4 and 10.
    for (int y = 2; y <= 13; ++y)
        for (int x : {1, 4, 7, 10, 13})
            p.px(x, y, y % 2 ? 182 : 150, (x == 4 || x == 10) ? 174 : 196, 190, 255);
    fillRect(p, 2, 14, 13, 14, 238, 92, 48);
}

void paintT2M9SakuraDirt(Painter& p)
{
    p.fillNoise(132, 78, 84, 13, 973);
    for (int l = 0; l < 30; ++l) {
        const int y = t2m9Mod(5 + 7 * l, 16);
        // 3 - 5l goes negative from l = 1, hence the wrapping helper. At l = 4 the dark pixel is
        // (15, 1) and its light neighbour wraps round to (0, 1).
        p.px(t2m9Mod(3 - 5 * l, 16), y, 86, 48, 58, 255);
        if (l % 4 == 0)
            p.px(t2m9Mod(4 - 5 * l, 16), y, 188, 112, 124, 255);
    }
}

void paintT2M9ElementalChest(Painter& p)
{
    p.fillNoise(24, 28, 42, 4, 1207);
    for (int y : {2, 13}) {
        for (int x = 1; x <= 14; ++x) {
            // Spreads ten colours over 14 pixels; multiplying before dividing keeps the steps
            // even. x = 1 gives 0, x = 5 gives 40 / 14 = 2 and x = 14 gives 9, so the index never
            // leaves the table.
            const ElementColour c = elementBandColors[(x - 1) * 10 / 14];
            p.px(x, y, c.r, c.g, c.b, 255);
        }
    }
    // The side strips fill rows 3 to 12, stopping short of the colour bands on rows 2 and 13.
    fillRect(p, 1, 3, 1, 12, 104, 226, 214);
    fillRect(p, 14, 3, 14, 12, 210, 120, 240);
    fillRect(p, 5, 6, 10, 6, 238, 242, 250);
    fillRect(p, 6, 7, 9, 9, 238, 242, 250);
    fillRect(p, 7, 10, 8, 10, 238, 242, 250);
    p.px(7, 11, 238, 242, 250, 255);
}

void paintT2M9WoodAndCloth(Painter& p, int tile)
{
    switch (tile) {
    case 646: {
        p.fillNoise(222, 150, 168, 8, 910);
        constexpr int kJoints[3][2] = {{0, 8}, {7, 15}, {0, 8}};
        // These spans take in rows 5, 10 and 15, so the joint colour replaces the seam there. The
        // spans of tile 647 stop one row earlier and leave its seams whole.
        constexpr int kSpans[3][2] = {{1, 5}, {6, 10}, {11, 15}};
        paintT2M9PlankSeams(p, {126, 72, 92}, {154, 88, 108}, kJoints, kSpans);
        break;
    }
    case 647: {
        p.fillNoise(218, 166, 54, 8, 919);
        constexpr int kJoints[3][2] = {{0, 9}, {5, 14}, {0, 9}};
        constexpr int kSpans[3][2] = {{1, 4}, {6, 9}, {11, 14}};
        paintT2M9PlankSeams(p, {112, 72, 24}, {244, 202, 92}, kJoints, kSpans);
        break;
    }
    case 648:
        p.fillNoise(126, 68, 92, 7, 911);
        for (int x : {1, 4, 7, 10, 13})
            fillRect(p, x, 0, x, 15, 76, 42, 62);
        break;
    case 649:
        paintT2M9Sapling(p, {96, 156, 82}, {228, 104, 158}, {124, 202, 102});
        break;
    case 650:
        paintT2M9Sapling(p, {170, 112, 42}, {246, 202, 72}, {218, 152, 42});
        break;
    case 651:
        p.fillNoise(166, 102, 36, 9, 912);
        for (int x : {2, 7, 12})
            fillRect(p, x, 0, x, 15, 238, 188, 64);
        break;
    case 652:
        paintT2M9GoldwoodEnd(p);
        break;
    case 653:
        paintT2M9GoldwoodLeaves(p);
        break;
    case 654:
        p.fillNoise(98, 70, 92, 8, 914);
        for (int y : {1, 5, 9, 13})
            fillRect(p, 0, y, 15, y, 170, 118, 156);
        // The dot at row 13 falls on a stripe and shows because the stripes are already down.
        for (int y : {3, 8, 13})
            p.px(12, y, 236, 226, 242, 255);
        break;
    case 655:
        p.fillNoise(152, 112, 142, 7, 915);
        t2m9Ring(p, 2, 13, 86, 58, 82);
        fillRect(p, 6, 6, 9, 9, 224, 216, 232);
        break;
    case 656: {
        fillShaded(p, 185, 150, 202, 916, 0.22f, 5, 3);
        // Each speck sits at x = 5y mod 16, for example (14, 6) from 30 mod 16; rows 4, 5, 10 and
        // 15 have none.
        constexpr int kSpecks[12][2] = {{0, 0}, {5, 1}, {10, 2}, {15, 3}, {14, 6}, {3, 7},
                                        {8, 8}, {13, 9}, {7, 11}, {12, 12}, {1, 13}, {6, 14}};
        for (const auto& s : kSpecks)
            p.px(s[0], s[1], 232, 206, 240, 255);
        break;
    }
    case 657:
    case 658:
        paintT2M9Gravel(p, tile);
        break;
    case 659:
        paintT2M9RoseFlint(p);
        break;
    case 660:
        paintT2M9NylonCloth(p);
        break;
    default: // 661, the yarn block
        p.fillNoise(137, 215, 255, 6, 921);
        for (int y : {1, 4, 7, 10, 13})
            for (int x = 0; x < 16; ++x)
                p.px(x, y, x % 2 ? 88 : 70, 164, 214, 255);
        break;
    }
}

// The branches run in ascending order, and the test against 742 stands for 733 to 742, because 732
// is taken first and the caller has already dealt with 705 and the machine tiles.
void paintT2M9DungeonBlock(Painter& p, int tile)
{
    if (tile == 732) {
        fillShaded(p, 34, 38, 48, 981, 0.18f, 4, 3);
        constexpr int kStuds[8][2] = {{0, 0}, {15, 0}, {4, 4}, {11, 4}, {8, 8}, {7, 8}, {12, 12}, {3, 12}};
        for (const auto& s : kStuds)
            p.px(s[0], s[1], 68, 78, 96, 255);
    } else if (tile <= 742) {
        paintT2M9ElementBricks(p, tile);
    } else if (tile == 743) {
        p.fillNoise(50, 42, 64, 5, 993);
        fillRect(p, 1, 2, 14, 2, 230, 192, 64);
        fillRect(p, 1, 13, 14, 13, 230, 192, 64);
        fillRect(p, 6, 6, 10, 11, 238, 202, 72);
        fillRect(p, 7, 7, 9, 9, 28, 30, 38);
    } else if (tile == 754) {
        p.fillNoise(64, 74, 86, 6, 994);
        t2m9Ring(p, 1, 14, 98, 244, 224);
        // The two diagonals mirror each other about the tile's centre, x against 15 - x, and end
        // two pixels inside the ring.
        for (int x = 3; x <= 12; ++x) {
            p.px(x, x, 168, 116, 244, 255);
            p.px(15 - x, x, 168, 116, 244, 255);
        }
    } else if (tile == 755) {
        paintT2M9Heatsync(p);
    } else {
        paintT2M9ElementalChest(p);
    }
}

} // namespace

// Draws just the symbol's own pixels over what is already there, so callers paint their background
// first. An index outside 0..9 falls back to shape 9 instead of reading past the table.
void elementSymbol(Painter& p, int e, int r, int g, int b)
{
    const T2M9ElementShape& shape = kElementShapes[(e >= 0 && e <= 8) ? e : 9];
    for (int i = 0; i < shape.count; ++i)
        fillRect(p, shape.runs[i].x0, shape.runs[i].y, shape.runs[i].x1, shape.runs[i].y, r, g, b);
}

// Returns false without drawing for a tile outside 646..866, 873 and 874, and otherwise reports
// that the tile was painted.
bool paintT2M9Tile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    if ((tile < 646 || tile > 866) && tile != 873 && tile != 874)
        return false;
    if (tile >= 762 && tile <= 866)
        return paintT2M9Icon(p, tile);
    // 873 and 874 are tested ahead of the ranges because they lie past the others. From there each
    // upper bound relies on the tests before it, so 662..674 are the ores and 675..680 the storage
    // blocks; reordering them would send helpers bad table indices.
    if (tile == 873)
        paintT2M9SakuraDirt(p);
    else if (tile == 874)
        paintT2M9ElementalChest(p);
    else if (tile <= 661)
        paintT2M9WoodAndCloth(p, tile);
    else if (tile <= 674)
        paintT2M9Ore(p, tile);
    else if (tile <= 680)
        paintT2M9StorageBlock(p, tile);
    else if (tile == 705)
        paintCable(p, true);
    else if (paintT2M9Machine(p, tile))
        return true;
    else
        paintT2M9DungeonBlock(p, tile);
    return true;
}

} // namespace tevak2
