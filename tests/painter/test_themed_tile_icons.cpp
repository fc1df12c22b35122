// The kit's item icon painters and the themed icon and face families of the tile
// painter: the edge cases where a threshold, an order of writes or a clear decides a pixel.

#include "block/Tile.h"
#include "painter/IconPainters.h"
#include "painter/Painter.h"
#include "painter/TilePainter.h"
#include "painter/TileRecipes.h"
#include "painter/ToolSprites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {
namespace {

using IconPagePixel = std::array<int, 4>;

// A one-layer atlas filled with junk, so a painter that forgets to clear shows.
struct IconPageLayer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1024, 0xA5);
    // Must be declared after bytes, since members are built in that order and the painter writes
    // into that buffer.
    Painter p{bytes, 0};

    IconPagePixel at(int x, int y) const
    {
        const size_t i = static_cast<size_t>(y * 64 + x * 4);
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
};

const std::vector<uint8_t>& iconPageAtlas()
{
    // Built once, on first use, and shared by the tests that read it: the tiles are painted in
    // number order on zeroed bytes. Being const, it cannot be changed by one test for the next.
    static const std::vector<uint8_t> atlas = [] {
        std::vector<uint8_t> a(static_cast<size_t>(kTileCount) * 1024, 0);
        for (int t = 0; t < kTileCount; ++t)
            paintTile(a, static_cast<Tile>(t));
        return a;
    }();
    return atlas;
}

// Coordinates must stay in 0..15: x = 16 would silently read the first pixel of the next row.
IconPagePixel iconPageAt(int tile, int x, int y)
{
    const std::vector<uint8_t>& a = iconPageAtlas();
    const size_t i = static_cast<size_t>(tile) * 1024 + static_cast<size_t>(y * 64 + x * 4);
    return {a[i], a[i + 1], a[i + 2], a[i + 3]};
}

// Compares all four channels, so the same colour at another alpha is not counted.
int iconPageCount(int tile, const IconPagePixel& colour)
{
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            n += iconPageAt(tile, x, y) == colour ? 1 : 0;
    return n;
}

// All four bytes are zero, so setting only the alpha of a junk-filled layer to 0 is not enough to
// match it.
constexpr IconPagePixel kIconPageClear{0, 0, 0, 0};

TEST(IconPainters, SpawnEggsStayInsideTheirBoxAndCarryTheDigitFourGlyph)
{
    // 150 is past the table's last row, 136, and still has to draw an egg inside the same box.
    for (int row : {0, 57, 105, 121, 122, 128, 136, 150}) {
        IconPageLayer egg;
        spawnEggIcon(egg.p, row);
        // The egg may paint only x 3..12 and y 2..14. The frame around it must be cleared, not
        // just skipped, because the layer starts as junk.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (y < 2 || y == 15 || x < 3 || x > 12) {
                    ASSERT_EQ(egg.at(x, y), kIconPageClear) << "row " << row << " at " << x << "," << y;
                }
        // This shine is the same for all the rows tried, so it does not come from the row's
        // colours.
        EXPECT_EQ(egg.at(6, 3), (IconPagePixel{245, 248, 255, 170}));
        IconPageLayer again;
        spawnEggIcon(again.p, row);
        EXPECT_EQ(egg.bytes, again.bytes);
    }
    // The shade pixels are two thirds of the base: rows 122 and 128 differ in base.
    IconPageLayer four;
    IconPageLayer fourLast;
    IconPageLayer noGlyph;
    spawnEggIcon(four.p, 122);
    spawnEggIcon(fourLast.p, 128);
    spawnEggIcon(noGlyph.p, 121);
    EXPECT_EQ(four.at(4, 9), (IconPagePixel{20, 56, 113, 190}));
    EXPECT_EQ(fourLast.at(4, 9), (IconPagePixel{84, 140, 169, 190}));
    // Five pixels of the glyph, in the same opaque colour for rows 122 and 128 although their
    // bases differ. Row 121 shows a translucent shine at (5, 5), a pixel the glyph takes in the
    // other two.
    for (const auto& glyph : {std::array<int, 2>{5, 5}, {5, 8}, {7, 8}, {9, 11}, {10, 8}}) {
        EXPECT_EQ(four.at(glyph[0], glyph[1]), (IconPagePixel{208, 241, 255, 255}));
        EXPECT_EQ(fourLast.at(glyph[0], glyph[1]), (IconPagePixel{208, 241, 255, 255}));
    }
    EXPECT_EQ(noGlyph.at(5, 5), (IconPagePixel{235, 240, 255, 150}));
    // Any row past the table draws the last row's colours.
    IconPageLayer last;
    IconPageLayer beyond;
    spawnEggIcon(last.p, 136);
    spawnEggIcon(beyond.p, 200);
    EXPECT_EQ(last.at(4, 9), beyond.at(4, 9));
    EXPECT_EQ(last.at(4, 9), (IconPagePixel{100, 137, 164, 190}));
}

TEST(IconPainters, ArmourOrbMeatFishAndBucket)
{
    IconPageLayer boots;
    IconPageLayer zero;
    IconPageLayer seven;
    // Piece numbers 0 and 7 have no picture of their own and give the boots of piece 4, byte for
    // byte.
    armorPiece(boots.p, 4, 100, 50, 20);
    armorPiece(zero.p, 0, 100, 50, 20);
    armorPiece(seven.p, 7, 100, 50, 20);
    EXPECT_EQ(boots.bytes, zero.bytes);
    EXPECT_EQ(boots.bytes, seven.bytes);
    // The dark edge is 0.7 of the colour passed in: 100, 50, 20 become 70, 35, 14.
    EXPECT_EQ(boots.at(4, 11), (IconPagePixel{70, 35, 14, 255}));
    EXPECT_EQ(boots.at(4, 7), kIconPageClear);

    IconPageLayer chest;
    armorPiece(chest.p, 2, 100, 50, 20);
    EXPECT_EQ(chest.at(3, 4), (IconPagePixel{70, 35, 14, 255}));
    EXPECT_EQ(chest.at(3, 8), kIconPageClear);

    IconPageLayer orb;
    orbIcon(orb.p, 110, 200, 110, 190);
    // Both highlight pixels are neutral, not tinted by the orb's green, but they take the alpha of
    // 190 that was passed in.
    EXPECT_EQ(orb.at(5, 5), (IconPagePixel{255, 255, 255, 190}));
    EXPECT_EQ(orb.at(6, 5), (IconPagePixel{240, 240, 240, 190}));
    EXPECT_EQ(orb.at(3, 3), kIconPageClear);

    // The expected light red is 1.25 times the base: 196 gives 245, and 204 gives exactly 255, the
    // largest base that fits without a clamp.
    for (const auto& meat : {std::array<int, 2>{204, 255}, {196, 245}}) {
        IconPageLayer m;
        meatIcon(m.p, meat[0], 70, 78, true);
        EXPECT_EQ(m.at(7, 6)[0], meat[1]) << "red " << meat[0];
        EXPECT_EQ(m.at(13, 6), (IconPagePixel{235, 232, 220, 255}));
    }
    // Only the last argument changes against the second meat above: without it the bone pixel at
    // (13, 6) is clear.
    IconPageLayer boneless;
    meatIcon(boneless.p, 196, 70, 78, false);
    EXPECT_EQ(boneless.at(13, 6), kIconPageClear);

    IconPageLayer fish;
    fishIcon(fish.p, 120, 150, 180);
    EXPECT_EQ(fish.at(5, 8), (IconPagePixel{20, 20, 24, 255}));
    EXPECT_EQ(fish.at(10, 7), kIconPageClear);
    IconPageLayer greenFish;
    fishIcon(greenFish.p, 120, 40, 180);
    EXPECT_EQ(greenFish.at(4, 8), (IconPagePixel{120, 40, 180, 255}));

    IconPageLayer water;
    bucketIcon(water.p, true);
    // The grey bar spans x 4..11 of row 6 even in a filled bucket, so the water must not cover it;
    // the water's own colour shows lower down, as at (9, 10).
    for (int x = 4; x <= 11; ++x)
        EXPECT_EQ(water.at(x, 6), (IconPagePixel{120, 124, 132, 255}));
    EXPECT_EQ(water.at(9, 10), (IconPagePixel{48, 100, 188, 255}));
    EXPECT_EQ(water.at(5, 3), (IconPagePixel{140, 144, 152, 255}));
}

TEST(IconPainters, MealsAreTheirFixedPictures)
{
    IconPageLayer burger;
    bunPalaceIcon(burger.p);
    EXPECT_EQ(burger.at(8, 4), (IconPagePixel{245, 245, 245, 255}));
    EXPECT_EQ(burger.at(4, 10), (IconPagePixel{50, 35, 25, 255}));
    // A free pixel near the corner shows that the junk was cleared before the picture was drawn.
    EXPECT_EQ(burger.at(2, 3), kIconPageClear);
    IconPageLayer twice;
    fry_depotIcon(twice.p);
    EXPECT_EQ(twice.at(4, 12), (IconPagePixel{245, 180, 0, 255}));
    EXPECT_EQ(twice.at(3, 12), (IconPagePixel{100, 75, 55, 255}));
    EXPECT_EQ(twice.at(8, 15), kIconPageClear);
}

// Pixels that the recipes' edge cases fix.
TEST(ThemedTiles, PixelsOfTheEdgeCases)
{
    struct IconPageCase {
        int tile, x, y;
        IconPagePixel want;
    };
    // The rows are independent reads from the shared atlas. Some look at two tiles in one place,
    // as 504 and 507 at (2, 6), so a common body that loses its per-tile colour shows up.
    const IconPageCase cases[] = {
        {239, 2, 12, {248, 212, 42, 255}},   // power plant stripe starts yellow
        {239, 13, 12, {24, 26, 30, 255}},     // and ends black
        {227, 12, 3, {194, 202, 198, 255}},   // the chip's extra top pin
        {227, 12, 12, kIconPageClear},
        {222, 6, 7, {255, 255, 255, 255}},    // milk over the bucket
        {222, 9, 10, {220, 224, 222, 255}},
        {304, 4, 5, {174, 216, 246, 255}},    // light upper left of the star
        {315, 11, 4, {246, 214, 54, 255}},    // gem on the dilby pickaxe
        {286, 8, 7, {230, 220, 255, 255}},    // shard mark between dark pixels
        {286, 7, 7, {24, 14, 42, 255}},
        {291, 10, 8, {250, 236, 206, 255}},   // a mark standing alone
        {285, 4, 4, {38, 220, 112, 255}},     // shard edge and cream
        {285, 5, 4, {238, 232, 210, 255}},
        {297, 11, 5, {196, 148, 170, 255}},   // fading zigzag's last dot
        {292, 7, 3, {24, 30, 40, 255}},       // emblem face reaches row 3
        {292, 2, 7, {206, 174, 74, 255}},
        {292, 1, 7, kIconPageClear},
        {439, 5, 6, {72, 178, 226, 210}},     // translucent visor
        {446, 11, 10, {210, 250, 255, 255}},  // the key's opaque bit
        {353, 5, 6, kIconPageClear},                  // strict disc test
        {438, 12, 11, {62, 82, 92, 255}},     // float over the line
        {451, 13, 7, {66, 52, 96, 255}},      // path leaves the map
        {451, 13, 8, kIconPageClear},
        {459, 8, 5, {190, 240, 255, 210}},    // panel disc
        {460, 5, 5, {44, 34, 74, 255}},       // checker leaves (5, 5)
        {460, 6, 5, {120, 90, 220, 255}},
        {504, 2, 6, {166, 178, 188, 255}},    // rim of 504, fill of 507
        {507, 2, 6, {24, 34, 45, 255}},
        {504, 1, 2, kIconPageClear},
        {533, 13, 8, kIconPageClear},                 // outside the blob's loop
        {532, 2, 6, {220, 220, 236, 255}},    // widest rung
        {532, 14, 6, {220, 220, 236, 255}},
        {548, 7, 6, {132, 255, 142, 170}},    // gas over the core
        {548, 6, 6, {20, 32, 22, 255}},
        {549, 6, 6, {154, 94, 38, 255}},
        {552, 13, 5, {242, 218, 120, 255}},
        {567, 8, 8, {244, 255, 174, 255}},
        {550, 11, 1, {92, 132, 70, 255}},     // moss and mortar
        {550, 8, 1, {20, 38, 28, 255}},
        {564, 2, 3, {232, 170, 36, 255}},
        {564, 2, 4, {34, 42, 40, 255}},
        {572, 2, 5, {232, 206, 142, 255}},
        {566, 0, 0, {82, 188, 88, 255}},      // pitch speckle
        {566, 4, 0, {42, 156, 68, 255}},
        {594, 11, 4, {126, 244, 106, 255}},   // wave at c = 8
        {595, 7, 10, {150, 10, 24, 255}},
        {596, 1, 6, {206, 226, 238, 255}},
        {598, 5, 7, {72, 212, 246, 255}},
        {599, 8, 6, {32, 34, 32, 255}},
        {600, 15, 15, {224, 34, 44, 255}},
        {600, 15, 14, {238, 238, 226, 255}},
        {554, 9, 9, {58, 218, 86, 210}},
        {555, 8, 5, {88, 200, 76, 230}},
        {555, 13, 9, kIconPageClear},
        {560, 3, 13, {96, 58, 24, 255}},
        {560, 7, 7, {72, 46, 22, 255}},
        {561, 2, 2, {224, 204, 144, 255}},
        {585, 11, 4, {226, 226, 204, 255}},
        {588, 11, 9, {52, 70, 66, 255}},
        {588, 12, 9, {200, 119, 156, 255}},
        {574, 8, 2, kIconPageClear},
        {574, 8, 3, {142, 127, 56, 255}},
        {575, 8, 5, {226, 164, 62, 255}},
        {575, 2, 8, {226, 164, 62, 255}},
        {577, 7, 8, {116, 112, 76, 255}},
        {577, 4, 5, {208, 116, 44, 255}},
        {578, 13, 8, kIconPageClear},
        {582, 3, 3, {224, 212, 42, 255}},
        {582, 8, 8, {255, 208, 54, 255}},
        {589, 6, 5, kIconPageClear},
        {589, 7, 7, {186, 244, 230, 255}},
        {571, 5, 6, {216, 92, 58, 255}},
        {571, 6, 1, {102, 208, 76, 255}},
        {580, 8, 5, {64, 176, 72, 255}},
        {580, 12, 9, kIconPageClear},
        {581, 6, 3, {224, 188, 42, 255}},
        {590, 3, 13, {206, 158, 72, 255}},
        {590, 12, 3, {104, 80, 54, 255}},
        {612, 7, 9, {128, 108, 168, 255}},
        {612, 6, 3, kIconPageClear},
        {615, 5, 7, {142, 96, 50, 255}},
        {615, 6, 7, {128, 84, 44, 255}},
        {616, 8, 13, {226, 182, 62, 255}},
        {977, 2, 6, {100, 251, 255, 240}},    // I piece, blue clamped
        {977, 4, 7, {36, 187, 216, 240}},
        {931, 4, 0, {180, 248, 255, 255}},
        {931, 7, 7, {188, 122, 76, 255}},
        {969, 8, 2, {24, 62, 98, 255}},       // the medallion's broken rim
        {969, 9, 2, {236, 190, 64, 255}},
        {968, 4, 8, {250, 238, 218, 255}},
        {952, 3, 5, {250, 232, 64, 255}},     // rainbow bands run along x + y
        {952, 12, 12, {244, 54, 54, 255}},
        {953, 7, 3, {255, 70, 70, 255}},      // the heart's top row and its point
        {953, 7, 13, {190, 84, 246, 255}},
        {1020, 3, 8, {174, 125, 235, 255}},   // r = 5 reaches column 3
        {1012, 5, 8, {24, 65, 38, 255}},      // empty socket outline
        {1013, 4, 8, {80, 33, 18, 255}},
        {1017, 13, 13, {245, 222, 154, 255}}, // sixth progress dot
        {1011, 15, 6, {174, 225, 238, 255}},
        {965, 13, 13, {238, 62, 58, 255}},
        {967, 12, 12, {72, 248, 124, 255}},
        {989, 0, 15, {118, 142, 151, 255}},
    };
    // EXPECT rather than ASSERT, so that one changed recipe does not hide the other wrong pixels.
    for (const IconPageCase& c : cases)
        EXPECT_EQ(iconPageAt(c.tile, c.x, c.y), c.want) << "tile " << c.tile << " at " << c.x << "," << c.y;
}

TEST(ThemedTiles, CountsOfShapesAndColours)
{
    struct IconPageTally {
        int tile;
        IconPagePixel colour;
        int count;
    };
    // Exact colour counts pin the size of a shape without listing its pixels: tile 522 has 30
    // pixels in one tone and 10 in the lighter one. A pixel gained or lost in either tone changes
    // a number.
    const IconPageTally cases[] = {
        {522, {236, 156, 142, 255}, 30}, {522, {255, 218, 188, 255}, 10}, {523, {255, 218, 188, 255}, 22},
        {524, {255, 218, 188, 255}, 8},  {525, {255, 218, 188, 255}, 10}, {459, {190, 240, 255, 210}, 37},
        {958, {248, 252, 255, 255}, 29}, {341, {200, 54, 108, 255}, 37},  {953, {255, 255, 255, 255}, 2},
    };
    for (const IconPageTally& c : cases)
        EXPECT_EQ(iconPageCount(c.tile, c.colour), c.count) << "tile " << c.tile;
    // Totals of the rose gold pieces.
    for (const auto& total : {std::array<int, 2>{523, 86}, {524, 40}, {525, 40}})
        EXPECT_EQ(iconPageCount(total[0], {236, 156, 142, 255}) + iconPageCount(total[0], {255, 218, 188, 255}), total[1]);
}

TEST(ThemedTiles, SharedBodiesDifferOnlyWhereTheirRecipesSay)
{
    // The power plant face keeps the base noise on its "+" pixels.
    std::vector<uint8_t> noise(1024, 0);
    Painter base{noise, 0};
    // Draws the base noise on its own with the arguments the recipe uses. It matches although this
    // is layer 0 and the tile is 241, so the noise depends on the arguments and the pixel, not on
    // the layer.
    base.fillNoise(104, 114, 126, 10, 245);
    const std::vector<uint8_t>& atlas = iconPageAtlas();
    for (const auto& plus : {std::array<int, 2>{5, 2}, {14, 2}, {2, 3}, {14, 14}}) {
        const size_t i = static_cast<size_t>(plus[1] * 64 + plus[0] * 4);
        // The noise's own alpha is left out of the comparison; the tile has to be opaque, which
        // the loop below checks for all 256 pixels.
        EXPECT_EQ(iconPageAt(241, plus[0], plus[1]), (IconPagePixel{noise[i], noise[i + 1], noise[i + 2], 255}));
    }
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(atlas[241 * 1024 + i * 4 + 3], 255);
    // The caged animal adds only its pixels to the empty cage.
    int changed = 0;
    // A pixel counts when its red or its alpha differs, so 22 is the number of pixels changed in
    // at least one of those two channels.
    for (size_t i = 0; i < 1024; i += 4)
        changed += atlas[590 * 1024 + i] != atlas[591 * 1024 + i] || atlas[590 * 1024 + i + 3] != atlas[591 * 1024 + i + 3];
    EXPECT_EQ(changed, 22);
    // Dilby tools: the gem is the only pixel apart from the plain sprite.
    std::vector<uint8_t> plain(1024, 0);
    Painter sprite{plain, 0};
    // The colour has to be the one tile 318 uses, or the tinted pixels of the whole sprite would
    // differ and not just the gem.
    toolSprite(sprite, 44, 218, 178, kSwordSprite);
    int differ = 0;
    for (size_t i = 0; i < 1024; i += 4)
        differ += plain[i] != atlas[318 * 1024 + i] || plain[i + 3] != atlas[318 * 1024 + i + 3];
    EXPECT_EQ(differ, 1);
    // Raft kits share everything outside the case colour and the emblem.
    EXPECT_EQ(iconPageAt(583, 4, 13), iconPageAt(588, 4, 13));
    EXPECT_EQ(iconPageAt(583, 3, 3), kIconPageClear);
    // The air item's tile, claimed by no body, is the missing-texture checker.
    EXPECT_EQ(iconPageAt(240, 8, 0), (IconPagePixel{240, 20, 240, 255}));
    // Eight rows down the checker turns from magenta to near black, which tells it from a plain
    // fill.
    EXPECT_EQ(iconPageAt(240, 8, 8), (IconPagePixel{20, 20, 20, 255}));
    // Sockets of one dimension share the noise between the ring and the diamond.
    EXPECT_EQ(iconPageAt(1012, 0, 0), iconPageAt(1018, 0, 0));
    EXPECT_NE(iconPageAt(1012, 8, 8), iconPageAt(1018, 8, 8));
}

// Two computed soft-body pictures against their drawn result.
TEST(ThemedTiles, TetrominoAndTeaserWandMatchTheirGrids)
{
    struct IconPageInk {
        char key;
        IconPagePixel colour;
    };
    struct IconPageGrid {
        int tile;
        const char* rows[16];
        IconPageInk inks[6];
    };
    // In 977 the light edge is the base plus 36 and the dark one the base minus 28: blue 244 + 36
    // = 280 is clamped to 255, and 244 - 28 = 216. The four cells are three wide, each ending in a
    // dark column, and span x 2..13.
    const IconPageGrid grids[] = {
        {977,
         {"................", "................", "................", "................", "................",
          "................", "..aaaaaaaaaaaa..", "..bbcbbcbbcbbc..", "..bbcbbcbbcbbc..", "................",
          "................", "................", "................", "................", "................",
          "................"},
         {{'a', {100, 251, 255, 240}}, {'b', {64, 215, 244, 240}}, {'c', {36, 187, 216, 240}}}},
        {931,
         {"....a...........", "....b...........", "..cbbbb.....de..", "..bbbbb....de...", ".bbbbbbb..de....",
          "..bbbbf..de.....", "..bbbbb.de......", ".......de.......", "......de........", ".....de.........",
          "....de..........", "...de...........", "...e............", "................", "................",
          "................"},
         {{'a', {180, 248, 255, 255}},
          {'b', {72, 238, 248, 220}},
          {'c', {255, 255, 255, 255}},
          {'d', {188, 122, 76, 255}},
          {'e', {126, 76, 46, 255}},
          {'f', {242, 102, 230, 255}}}},
    };
    for (const IconPageGrid& g : grids)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                IconPagePixel want = kIconPageClear;
                // The second grid needs six inks, the first only three; the unused entries are
                // zeroed and skipped by their key '\0'. A '.' matches no ink and so expects a
                // clear pixel.
                for (const IconPageInk& ink : g.inks)
                    if (ink.key != '\0' && ink.key == g.rows[y][x])
                        want = ink.colour;
                // ASSERT stops at the first wrong pixel, so a picture shifted by one does not
                // print a message for each pixel that moved.
                ASSERT_EQ(iconPageAt(g.tile, x, y), want) << "tile " << g.tile << " at " << x << "," << y;
            }
}

TEST(ThemedTiles, IconsClearWhateverTheLayerHeld)
{
    for (int tile : {221, 284, 347, 448, 453, 481, 522, 553, 574, 579, 612, 620, 931, 952, 956, 977}) {
        // The buffer ends right after the tile's layer, so junk.end() is also the end of the
        // layer: tile 221 gets 222 layers.
        std::vector<uint8_t> junk(static_cast<size_t>(tile + 1) * 1024, 0x5A);
        paintTile(junk, static_cast<Tile>(tile));
        // The atlas layer was painted over zeros and this one over 0x5A, so a byte the recipe
        // neither clears nor writes differs between them. Blending with the old content would show
        // as well.
        EXPECT_TRUE(std::equal(junk.begin() + tile * 1024, junk.end(), iconPageAtlas().begin() + tile * 1024)) << "tile " << tile;
    }
}

} // namespace
} // namespace tevak2
