// The themed tile families (latte, machine faces, T2M9, Zodazed): their claimed tile
// sets and the fixed pixels that pin each recipe's order of writes.

#include "block/Tile.h"
#include "painter/IconPainters.h"
#include "painter/MachineFaces.h"
#include "painter/Painter.h"
#include "painter/T2M9Tiles.h"
#include "painter/ThemedPainters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tevak2 {
namespace {

using ThemedPixel = std::array<int, 4>;

// A whole atlas, so a painter can be handed any tile; one layer is looked at.
struct ThemedAtlas {
    // One zeroed layer of 16 * 16 * 4 = 1024 bytes per tile. Starting at zero lets a test tell
    // untouched pixels from painted ones.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(kTileCount) * 1024, 0);
    int tile = 0;

    // The painter writes straight into bytes, so the atlas has to outlive it. The call also
    // selects the layer that at() and layer() read, while layerEmpty() takes its own tile.
    Painter painter(int t)
    {
        tile = t;
        return Painter{bytes, t};
    }
    ThemedPixel at(int x, int y) const
    {
        const size_t i = static_cast<size_t>(tile) * 1024 + static_cast<size_t>(y * 64 + x * 4);
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
    bool layerEmpty(int t) const
    {
        for (size_t i = 0; i < 1024; ++i)
            if (bytes[static_cast<size_t>(t) * 1024 + i] != 0)
                return false;
        return true;
    }
    // Returns a copy, so the lambdas below can hand out a layer after their local atlas is gone.
    std::vector<uint8_t> layer() const
    {
        const auto from = bytes.begin() + static_cast<long>(tile) * 1024;
        return {from, from + 1024};
    }
};

ThemedPixel opaque(int r, int g, int b)
{
    return {r, g, b, 255};
}

struct ThemedCase {
    int tile;
    int x, y;
    ThemedPixel want;
};

// Paints every case's tile through the themed chain and checks one pixel.
void expectPixels(const ThemedCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const ThemedCase& c = cases[i];
        // A fresh atlas per case keeps an earlier tile from colouring a later check.
        ThemedAtlas a;
        Painter p = a.painter(c.tile);
        // The latte painter is chosen by number, 875 to 923, with no claim to check. The other
        // three are tried in turn until one claims the tile. If none does, the ASSERT leaves only
        // this function: the remaining cases are skipped, but the calling test goes on.
        if (c.tile >= 875 && c.tile <= 923)
            paintLatteTile(p, c.tile);
        else
            ASSERT_TRUE(paintZodazedTile(p, static_cast<Tile>(c.tile)) ||
                        paintWorkshopTile(p, static_cast<Tile>(c.tile)) || paintT2M9Tile(p, static_cast<Tile>(c.tile)))
                << c.tile;
        EXPECT_EQ(a.at(c.x, c.y), c.want) << "tile " << c.tile << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST(ThemedPainters, EachFamilyClaimsOnlyItsOwnTiles)
{
    int claims[kTileCount] = {};
    for (int t = 0; t < kTileCount; ++t) {
        ThemedAtlas a;
        Painter p = a.painter(t);
        const Tile tile = static_cast<Tile>(t);
        // The three calls are summed, not chained with ||, so a tile claimed twice gives 2 and
        // shows up; a chain would stop at the first claim.
        const int n = (paintZodazedTile(p, tile) ? 1 : 0) + (paintWorkshopTile(p, tile) ? 1 : 0) +
                      (paintT2M9Tile(p, tile) ? 1 : 0);
        ASSERT_LE(n, 1) << t;
        claims[t] = n;
        // A refusing painter must leave the layer untouched, because the next one in the chain
        // draws on the same layer.
        if (n == 0) {
            ASSERT_TRUE(a.layerEmpty(t)) << "tile " << t << " was refused but written";
        }
    }
    const auto claimed = [&claims](int lo, int hi) {
        for (int t = lo; t <= hi; ++t)
            if (claims[t] != 1)
                return false;
        return true;
    };
    EXPECT_TRUE(claimed(937, 951) && claimed(971, 971) && claimed(984, 988) && claimed(990, 1009));
    EXPECT_TRUE(claimed(646, 866) && claimed(873, 874));
    for (int t : {31, 32, 33, 306, 307, 308, 336, 337, 338, 470, 471, 472, 541, 542, 543, 603, 611})
        EXPECT_EQ(claims[t], 1) << t;
    // Tiles directly beside the claimed ones, to catch a bound that is off by one: 936 and 952
    // frame the range 937..951.
    for (int t : {30, 34, 645, 867, 872, 936, 952, 970, 983, 989, 1010})
        EXPECT_EQ(claims[t], 0) << t;
}

TEST(ThemedPainters, MachineFacesAndBadges)
{
    // Tile 0 is only a marker here: its rows stand for the bare casing from paintMachine, drawn on
    // layer 1, and not for the tile with that number. The remaining rows belong to the family
    // painters.
    const ThemedCase kCases[] = {
        {31, 4, 12, opaque(192, 177, 106)}, // furnace front: status strip, firebox, no badge
        {31, 7, 5, opaque(34, 38, 42)},     {31, 5, 8, opaque(216, 112, 47)},  {31, 3, 2, {0, 0, 0, 0}},
        {32, 3, 13, opaque(188, 151, 75)},  {33, 8, 13, opaque(188, 151, 75)}, // brass plates without a badge
        {33, 8, 8, opaque(34, 49, 59)},     {33, 8, 5, opaque(118, 137, 141)}, {33, 3, 8, opaque(177, 190, 184)},
        {33, 3, 3, opaque(40, 55, 68)},     // the port: slot, centre, rim, outside
        {306, 4, 5, opaque(141, 155, 164)}, {306, 4, 3, opaque(200, 205, 215)}, {306, 10, 13, opaque(255, 255, 255)},
        {306, 12, 13, opaque(100, 102, 107)}, {306, 5, 3, opaque(120, 123, 129)},
        {308, 3, 2, opaque(17, 29, 39)},    {308, 4, 2, opaque(200, 205, 215)}, // badge over the casing row
        {0, 0, 0, opaque(149, 172, 181)},   {0, 15, 0, opaque(179, 197, 200)},  {0, 1, 15, opaque(37, 44, 48)},
    };
    for (const ThemedCase& c : kCases) {
        if (c.tile == 31 && c.x == 3 && c.y == 2)
            continue; // checked below: the furnace face keeps its casing there
        if (c.tile == 0) {
            ThemedAtlas a;
            Painter p = a.painter(1);
            paintMachine(p, false, 0, 0, nullptr);
            EXPECT_EQ(a.at(c.x, c.y), c.want) << "(" << c.x << ", " << c.y << ")";
            continue;
        }
        expectPixels(&c, 1);
    }
    ThemedAtlas furnace;
    Painter fp = furnace.painter(31);
    paintWorkshopTile(fp, Tile::FurnaceFront);
    // (17, 29, 39) is the badge colour that tile 308 shows at this very pixel.
    EXPECT_NE(furnace.at(3, 2), opaque(17, 29, 39)) << "the furnace has no badge";
    // Starts non-null so that the reset to null on a tile without a glyph can be seen; 123 below
    // means that r, g and b kept 1, 2 and 3.
    const char* rows = "x";
    int r = 1, g = 2, b = 3;
    EXPECT_FALSE(machineGlyph(Tile::FurnaceFront, rows, r, g, b));
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(r * 100 + g * 10 + b, 123);
    ASSERT_TRUE(machineGlyph(static_cast<Tile>(761), rows, r, g, b));
    EXPECT_EQ(std::strlen(rows), 100u);
}

TEST(ThemedPainters, MonitorPhaseAndDisplayFallback)
{
    // Finds the trace on the screen: for columns 5..10 the row holding the lit colour, or the
    // lowest such row if there are several, since y runs downwards. A column with none stays 0,
    // which no expected list contains.
    const auto litRows = [](int machine, int display) {
        ThemedAtlas a;
        Painter p = a.painter(1);
        paintMachine(p, true, display, machine, nullptr);
        std::array<int, 6> rows{};
        for (int x = 5; x <= 10; ++x)
            for (int y = 5; y <= 9; ++y)
                if (a.at(x, y) == opaque(117, 220, 171))
                    rows[x - 5] = y;
        return std::pair{rows, a.layer()};
    };
    // The expected rows follow 6 + (x + machine) % 3. Column 5 on machine 0 gives 6 + 5 % 3 = 8,
    // on machine 1 it gives 6 + 6 % 3 = 6, and machine 3 is back at the trace of machine 0.
    EXPECT_EQ(litRows(0, 4).first, (std::array<int, 6>{8, 6, 7, 8, 6, 7}));
    EXPECT_EQ(litRows(1, 4).first, (std::array<int, 6>{6, 7, 8, 6, 7, 8}));
    EXPECT_EQ(litRows(3, 4).first, litRows(0, 4).first);
    // Displays 6 and -1 have no picture of their own here: the whole layer equals that of display
    // 4.
    EXPECT_EQ(litRows(0, 6).second, litRows(0, 4).second);
    EXPECT_EQ(litRows(0, -1).second, litRows(0, 4).second);
    // Machines 0 and 5 share the tint but not the casing noise.
    EXPECT_NE(litRows(0, 4).second, litRows(5, 4).second);
}

TEST(ThemedPainters, T2M9BlocksAndIcons)
{
    const ThemedPixel fire = opaque(242, 78, 42);
    // In tile 660 the colour changes between x 0 and x 4 but not between y 0 and y 4, so a recipe
    // with x and y swapped fails.
    const ThemedCase kCases[] = {
        {652, 14, 8, opaque(118, 72, 30)},  {652, 2, 8, opaque(118, 72, 30)},   {652, 11, 8, opaque(118, 72, 30)},
        {652, 5, 8, opaque(118, 72, 30)},   {659, 15, 13, opaque(242, 150, 176)}, {660, 0, 0, opaque(174, 194, 255)},
        {660, 4, 0, opaque(104, 126, 224)}, {660, 0, 4, opaque(174, 194, 255)},  {660, 12, 8, opaque(104, 126, 224)},
        {680, 7, 7, opaque(255, 226, 108)}, {733, 8, 7, fire},                  {733, 0, 5, opaque(34, 36, 46)},
        {733, 4, 7, opaque(34, 36, 46)},    {705, 7, 3, opaque(54, 181, 207)},   {789, 8, 12, opaque(246, 250, 232)},
        {859, 4, 4, opaque(76, 202, 92)},   {770, 8, 8, opaque(94, 208, 246)},   {770, 7, 11, opaque(94, 208, 246)},
        {770, 8, 7, opaque(222, 232, 244)}, {847, 4, 12, fire},                  {847, 3, 13, fire},
        {848, 5, 12, opaque(70, 164, 246)}, {849, 6, 12, opaque(244, 216, 58)},  {866, 6, 6, opaque(255, 210, 252)},
        {762, 5, 6, opaque(255, 255, 230)}, {762, 3, 5, opaque(45, 44, 48)},     {762, 4, 7, opaque(90, 88, 96)},
    };
    expectPixels(kCases, std::size(kCases));
    // Icons stay transparent where they paint nothing, the tool corners included.
    for (int t = 762; t <= 866; ++t) {
        ThemedAtlas a;
        Painter p = a.painter(t);
        ASSERT_TRUE(paintT2M9Tile(p, static_cast<Tile>(t)));
        EXPECT_EQ(a.at(0, 15)[3], 0) << t;
        EXPECT_EQ(a.at(15, 15)[3], 0) << t;
    }
    // These two tools may differ in exactly two of the 256 pixels, so a change to the common art
    // that reaches only one of them is caught here.
    ThemedAtlas shears, strippers;
    Painter ps = shears.painter(783), pt = strippers.painter(781);
    paintT2M9Tile(ps, static_cast<Tile>(783));
    paintT2M9Tile(pt, static_cast<Tile>(781));
    int differ = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differ += shears.at(x, y) != strippers.at(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 2);
    EXPECT_EQ(strippers.at(3, 10), opaque(82, 82, 92));
    // Any element outside 0..8 draws the snowflake.
    const auto symbol = [](int e) {
        ThemedAtlas a;
        Painter p = a.painter(1);
        elementSymbol(p, e, 255, 255, 255);
        return a.layer();
    };
    // 9 is already outside the range and serves as the reference for the snowflake, 8 is the last
    // element with a picture of its own, and -1 checks the low end.
    EXPECT_EQ(symbol(10), symbol(9));
    EXPECT_EQ(symbol(-1), symbol(9));
    EXPECT_NE(symbol(8), symbol(9));
}

TEST(ThemedPainters, ZodazedTilesAndSchoolLettering)
{
    const ThemedPixel letter = opaque(231, 220, 181);
    const ThemedPixel dark = opaque(20, 60, 126), light = opaque(23, 67, 138);
    // Letters are three wide with one free column between, and a word is centred: "HOME" takes 4 *
    // 3 + 3 = 15 columns, leaving (16 - 15) / 2 = 0 on the left, and "101" takes 11, leaving (16 -
    // 11) / 2 = 2.
    const ThemedCase kCases[] = {
        {937, 0, 0, {18, 60, 150, 180}}, {937, 1, 0, {28, 85, 180, 180}},
        {942, 0, 5, dark}, {942, 8, 9, dark}, {942, 11, 2, dark}, {942, 15, 14, dark}, {942, 7, 5, light}, {942, 10, 0, light},
        {990, 8, 2, opaque(26, 51, 72)}, {990, 8, 8, opaque(26, 51, 72)}, {990, 8, 4, opaque(238, 229, 193)},
        {999, 15, 0, {136, 238, 253, 255}}, {999, 0, 15, {136, 238, 253, 255}}, {999, 15, 15, {27, 58, 110, 255}},
        {1006, 10, 10, opaque(251, 211, 121)}, {1006, 14, 14, opaque(251, 211, 121)},
        {991, 0, 2, letter}, {991, 14, 2, letter}, {991, 3, 2, opaque(25, 52, 77)}, // "HOME" fills x 0..14
        {991, 3, 9, letter}, // "101" starts at x 2
        {1000, 12, 2, opaque(238, 247, 220)}, {1000, 0, 0, {0, 0, 0, 0}},
    };
    for (const ThemedCase& c : kCases) {
        if (c.tile == 991 && c.x == 3 && c.y == 2)
            continue; // the gap column between H and O is noise, only checked for no letter
        expectPixels(&c, 1);
    }
    ThemedAtlas home;
    Painter hp = home.painter(991);
    paintZodazedTile(hp, static_cast<Tile>(991));
    // Columns 3 and 15 lie outside the letters: H takes 0..2 and E ends at 14.
    EXPECT_NE(home.at(3, 2), letter);
    EXPECT_NE(home.at(15, 2), letter);
    // The first digit begins at x 2 but leaves that cell blank in row 9, where its stroke is at x
    // 3.
    EXPECT_NE(home.at(2, 9), letter);
    // The compact Down and Up tiles carry no compass letter; the flow water is translucent.
    for (int t : {999, 1005}) {
        ThemedAtlas a;
        Painter p = a.painter(t);
        paintZodazedTile(p, static_cast<Tile>(t));
        // The square 10..14 is where tile 1006 carries its letter, in this same colour.
        for (int y = 10; y <= 14; ++y)
            for (int x = 10; x <= 14; ++x)
                EXPECT_NE(a.at(x, y), opaque(251, 211, 121)) << t;
        EXPECT_EQ(a.at(2, 13)[3], 220);
    }
}

TEST(ThemedPainters, LatteDispatchAndRecipes)
{
    const ThemedCase kCases[] = {
        {901, 0, 0, opaque(120, 124, 130)}, {901, 7, 7, opaque(238, 72, 66)},   {901, 8, 2, opaque(206, 36, 36)},
        {903, 7, 7, opaque(190, 228, 244)}, {903, 8, 8, opaque(190, 228, 244)}, {903, 7, 5, opaque(150, 208, 244)},
        {894, 0, 0, opaque(196, 194, 182)}, {894, 5, 4, opaque(255, 255, 246)}, {894, 5, 6, opaque(238, 240, 228)},
        {897, 1, 3, opaque(80, 72, 104)},   {897, 2, 3, opaque(54, 46, 78)},    {897, 3, 3, {0, 0, 0, 0}},
        {897, 3, 7, opaque(54, 46, 78)},    {902, 7, 0, opaque(70, 72, 78)},    {902, 2, 6, opaque(236, 150, 30)},
        {898, 7, 5, opaque(255, 236, 250)}, {898, 7, 10, opaque(20, 16, 26)},   {917, 7, 7, opaque(120, 196, 250)},
        {913, 4, 5, {200, 220, 230, 220}},  {916, 5, 2, {230, 230, 236, 160}},  {914, 5, 3, {255, 255, 255, 200}},
    };
    expectPixels(kCases, std::size(kCases));
    // Below the family: the missing picture; from 918: the spawn eggs of rows 129 on.
    ThemedAtlas below, missing, egg, eggDirect;
    // Each pair uses the same layer number, so the two pictures can differ only by recipe and not
    // by their place in the atlas. Tile 918 maps to egg row 129.
    Painter pb = below.painter(870), pm = missing.painter(870), pe = egg.painter(918), pd = eggDirect.painter(918);
    paintLatteTile(pb, 870);
    missingTexture(pm);
    paintLatteTile(pe, 918);
    spawnEggIcon(pd, 129);
    EXPECT_EQ(below.layer(), missing.layer());
    EXPECT_EQ(egg.layer(), eggDirect.layer());
    // These item pictures leave the checked corners clear, while tiles such as 894 and 901 are
    // opaque at (0, 0).
    for (int t = 911; t <= 917; ++t) {
        ThemedAtlas a;
        Painter p = a.painter(t);
        paintLatteTile(p, t);
        EXPECT_EQ(a.at(0, 0)[3], 0) << t;
        EXPECT_EQ(a.at(15, 15)[3], 0) << t;
    }
}

TEST(ThemedPainters, LatteNoiseRecipesKeepTheirBounds)
{
    ThemedAtlas veins;
    Painter pv = veins.painter(888);
    paintLatteTile(pv, 888);
    // Rows 0..2, 8, 9 and 15 must stay free of the two vein colours. The course of the veins is
    // noise, so only the bands are fixed.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (veins.at(x, y) == opaque(186, 136, 88) || veins.at(x, y) == opaque(150, 104, 64)) {
                EXPECT_TRUE((y >= 3 && y <= 7) || (y >= 10 && y <= 14)) << x << ", " << y;
            }
    ThemedAtlas leaves;
    Painter pl = leaves.painter(891);
    paintLatteTile(pl, 891);
    // Repeats the painter's own hash and so has to change with it. Pixel (1, 2) gives mix32(891 +
    // 1500 + 466 + 71) = mix32(2928); where the remainder by 7 is 0, the pixel is either a gap or
    // the one light colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (mix32(static_cast<uint32_t>(891 + 1500 + 233 * y + 71 * x)) % 7u == 0) {
                const ThemedPixel px = leaves.at(x, y);
                EXPECT_TRUE(px[3] == 0 || px == opaque(246, 238, 224)) << x << ", " << y;
            }
    // The gels are translucent apart from their white glints.
    for (const auto& gel : {std::array<int, 2>{906, 236}, {908, 240}, {910, 170}}) {
        ThemedAtlas a;
        Painter p = a.painter(gel[0]);
        paintLatteTile(p, gel[0]);
        int glints = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const ThemedPixel px = a.at(x, y);
                // A pixel whose alpha is not the gel's must be a glint: white and 20 more opaque,
                // capped at 255. So 170 becomes 190, while 236 would reach 256 and stops at 255.
                if (px[3] != gel[1]) {
                    EXPECT_EQ(px, (ThemedPixel{255, 255, 255, std::min(gel[1] + 20, 255)}));
                    ++glints;
                }
            }
        EXPECT_GE(glints, 1);
        EXPECT_LE(glints, 6);
    }
}

} // namespace
} // namespace tevak2
