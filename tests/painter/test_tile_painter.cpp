// The painting kit's primitives and the tile painter's recipes: edge cases that pin
// the hashes, the clamping and the order of writes, and the hash of the whole atlas.

#include "block/SpawnEggs.h"
#include "block/Tile.h"
#include "painter/IconPainters.h"
#include "painter/Painter.h"
#include "painter/ThemedPainters.h"
#include "painter/TileRecipes.h"
#include "painter/TilePainter.h"
#include "painter/ToolSprites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace tevak2 {
namespace {

using KitPixel = std::array<int, 4>;

// One layer (tile 1) of a two-layer atlas, with the other layer watched for writes.
struct KitLayer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(2048, 0);
    Painter p{bytes, 1};

    KitPixel at(int x, int y) const
    {
        const size_t i = 1024 + static_cast<size_t>(y * 64 + x * 4);
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
    bool otherLayerUntouched() const
    {
        for (size_t i = 0; i < 1024; ++i)
            if (bytes[i] != 0)
                return false;
        return true;
    }
    int opaqueCount() const
    {
        int n = 0;
        for (int i = 0; i < 256; ++i)
            n += bytes[1024 + i * 4 + 3] != 0 ? 1 : 0;
        return n;
    }
};

std::vector<uint8_t> paintedAtlas()
{
    std::vector<uint8_t> atlas(static_cast<size_t>(kTileCount) * 1024, 0);
    for (int t = 0; t < kTileCount; ++t)
        paintTile(atlas, static_cast<Tile>(t));
    return atlas;
}

KitPixel tilePixel(const std::vector<uint8_t>& atlas, int tile, int x, int y)
{
    const size_t i = static_cast<size_t>(tile) * 1024 + static_cast<size_t>(y * 64 + x * 4);
    return {atlas[i], atlas[i + 1], atlas[i + 2], atlas[i + 3]};
}

int opaqueInTile(const std::vector<uint8_t>& atlas, int tile)
{
    int n = 0;
    for (int i = 0; i < 256; ++i)
        n += atlas[static_cast<size_t>(tile) * 1024 + i * 4 + 3] != 0 ? 1 : 0;
    return n;
}

TEST(PainterKit, PixelWritesClampAndStayOnTheLayer)
{
    KitLayer k;
    k.p.px(-1, 3, 9, 9, 9, 9);
    k.p.px(16, 0, 9, 9, 9, 9);
    k.p.px(3, 16, 9, 9, 9, 9);
    EXPECT_EQ(k.opaqueCount(), 0);
    k.p.px(0, 0, 300, -5, 128, 999);
    EXPECT_EQ(k.at(0, 0), (KitPixel{255, 0, 128, 255}));
    k.p.fillNoise(10, 250, 128, 0, 5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(k.at(x, y), (KitPixel{10, 250, 128, 255}));
    k.p.clear();
    EXPECT_EQ(k.opaqueCount(), 0);
    EXPECT_TRUE(k.otherLayerUntouched());
}

TEST(PainterKit, HashesAndValueNoise)
{
    EXPECT_EQ(mix32(0), 0u);
    EXPECT_EQ(cellHash(0, 0, 0), 0u);
    EXPECT_NE(cellHash(1, 0, 0), cellHash(0, 1, 0));
    for (const int cells : {4, 8}) {
        const int cs = 16 / cells;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const float lattice = static_cast<float>(cellHash(i, j, 77) & 0xFFFFu) / 65535.0f;
                EXPECT_EQ(vnoise16(i * cs, j * cs, 77, cells), lattice);
            }
        for (int y = 0; y < 16; y += 3)
            for (int x = 0; x < 16; ++x) {
                const float v = vnoise16(x, y, 5, cells);
                EXPECT_EQ(v, vnoise16(x + 16, y, 5, cells));
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
    }
}

TEST(PainterKit, ShadedFillWithoutContrastIsColourPlusJitter)
{
    KitLayer k;
    fillShaded(k.p, 100, 120, 140, 9, 0.0f, 6, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int j = static_cast<int>(cellHash(x, y, 11) % 9u) - 4;
            ASSERT_EQ(k.at(x, y), (KitPixel{100 + j, 120 + j, 140 + j, 255})) << x << "," << y;
        }
}

TEST(PainterKit, OreBlobsTouchOnlyTheirPixelsAndEndOnTheBrightCentre)
{
    KitLayer k;
    oreBlobs(k.p, 200, 100, 50, 21);
    const int painted = k.opaqueCount();
    EXPECT_GT(painted, 9);
    EXPECT_LE(painted, 50);
    uint32_t q = 21u * 2654435761u + 4u * 40503u;
    q ^= q >> 16;
    q *= 0x7feb352du;
    q ^= q >> 15;
    q *= 0x846ca68bu;
    const uint32_t h = q ^ (q >> 16);
    const int cx = static_cast<int>(h % 12u) + 2, cy = static_cast<int>((h >> 8) % 12u) + 2;
    const int d = static_cast<int>(cellHash(cx, cy, 22) % 37u) - 18;
    EXPECT_EQ(k.at(cx, cy), (KitPixel{std::min(255, 260 + d), 160 + d, 110 + d, 255}));
}

TEST(PainterKit, GelTemplatesSpritesDiscsAndDots)
{
    KitLayer gel;
    gelCoat(gel.p, 90, 90, 90, 300, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(gel.at(x, y)[3], 255);

    KitLayer stamp;
    stamp.p.px(4, 4, 1, 2, 3, 255);
    const char* rows[16] = {"ab.", "b", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
    stampTemplate(stamp.p, rows, nullptr, 0);
    EXPECT_EQ(stamp.opaqueCount(), 0);
    const Ink inks[] = {{'a', 10, 20, 30}, {'a', 40, 50, 60}};
    stampTemplate(stamp.p, rows, inks, 2);
    EXPECT_EQ(stamp.at(0, 0), (KitPixel{40, 50, 60, 255}));
    EXPECT_EQ(stamp.opaqueCount(), 1);

    KitLayer tool;
    toolSprite(tool.p, 170, 134, 80, kPickaxeSprite);
    std::set<KitPixel> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (tool.at(x, y)[3] != 0)
                colours.insert(tool.at(x, y));
            else
                ASSERT_EQ(tool.at(x, y), (KitPixel{0, 0, 0, 0}));
    EXPECT_EQ(colours, (std::set<KitPixel>{{24, 30, 38, 255}, {212, 194, 167, 255}, {170, 134, 80, 255},
                                           {85, 67, 40, 255}, {92, 57, 36, 255}, {179, 123, 65, 255},
                                           {222, 182, 99, 255}}));

    KitLayer disc;
    greyDisc(disc.p, 5, 5, -1);
    EXPECT_EQ(disc.opaqueCount(), 0);
    greyDisc(disc.p, 5, 5, 0);
    EXPECT_EQ(disc.opaqueCount(), 1);
    disc.p.clear();
    greyDisc(disc.p, 0, 0, 2);
    EXPECT_EQ(disc.opaqueCount(), 6);
    EXPECT_TRUE(disc.otherLayerUntouched());

    KitLayer dot;
    twoToneDot(dot.p, 3, 5);
    twoToneDot(dot.p, 3, 4);
    twoToneDot(dot.p, -1, 4);
    EXPECT_EQ(dot.at(3, 5), (KitPixel{255, 218, 188, 255}));
    EXPECT_EQ(dot.at(3, 4), (KitPixel{236, 156, 142, 255}));
    EXPECT_EQ(dot.opaqueCount(), 2);
}

TEST(PainterKit, CableAndMissingAssetFallback)
{
    KitLayer cable;
    paintCable(cable.p, false);
    EXPECT_EQ(cable.at(6, 3), (KitPixel{244, 189, 103, 255}));
    EXPECT_EQ(cable.at(7, 3), (KitPixel{194, 113, 51, 255}));
    EXPECT_EQ(cable.at(1, 3), (KitPixel{76, 92, 108, 255}));
    EXPECT_EQ(cable.at(6, 8), (KitPixel{95, 110, 119, 255}));
    EXPECT_EQ(cable.at(6, 9), (KitPixel{19, 30, 39, 255}));

    KitLayer asset;
    EXPECT_FALSE(paintAssetTile(asset.p, "img/no/such_picture.png"));
    EXPECT_EQ(asset.opaqueCount(), 0);
}

// Counts of painted pixels that follow from the hashes and thresholds of a recipe.
TEST(TileRecipes, PixelCountsOfHashedAndShapedTiles)
{
    const std::vector<uint8_t> atlas = paintedAtlas();
    struct CountCase {
        int tile, opaque;
    };
    const CountCase cases[] = {
        {49, 13}, {50, 23}, {51, 46}, {52, 57}, {53, 65}, {54, 80}, {55, 90}, {56, 107}, {57, 121}, {58, 129},
        {349, 20}, {527, 36}, {529, 36}, {517, 156},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(opaqueInTile(atlas, c.tile), c.opaque) << "tile " << c.tile;
    for (int t = 50; t <= 58; ++t)
        for (int i = 0; i < 256; ++i)
            if (atlas[static_cast<size_t>(t - 1) * 1024 + i * 4 + 3] != 0) {
                ASSERT_NE(atlas[static_cast<size_t>(t) * 1024 + i * 4 + 3], 0) << "crack stages nest, tile " << t;
            }
}

// Pixels of one exact colour that a recipe's loops or tables place.
TEST(TileRecipes, PixelsOfOneColour)
{
    const std::vector<uint8_t> atlas = paintedAtlas();
    struct ColourCase {
        int tile;
        KitPixel colour;
        int count;
    };
    const ColourCase cases[] = {
        {203, {86, 58, 32, 255}, 12},   // jungle log end: the two rings that hit
        {328, {112, 70, 82, 255}, 66},  // sakura log end: 9 + 25 + 32 ring pixels
        {503, {2, 2, 5, 255}, 29},      // black-hole disc
        {492, {20, 20, 24, 255}, 8},    // cluster emblem
        {1067, {96, 100, 108, 255}, 8}, // rivets
        {515, {68, 109, 127, 255}, 56}, // carpet diagonals
    };
    for (const ColourCase& c : cases) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += tilePixel(atlas, c.tile, x, y) == c.colour ? 1 : 0;
        EXPECT_EQ(n, c.count) << "tile " << c.tile;
    }
}

TEST(TileRecipes, FixedPixelsOfTheRecipes)
{
    const std::vector<uint8_t> atlas = paintedAtlas();
    struct PixelCase {
        int tile, x, y;
        KitPixel want;
    };
    const PixelCase cases[] = {
        {4, 3, 0, {70, 70, 74, 255}},      // cobblestone mortar row
        {90, 7, 7, {220, 220, 225, 180}},  // cobweb centre line wins
        {90, 8, 8, {230, 230, 235, 220}},
        {67, 5, 6, {255, 225, 80, 255}},   // gold ingot top edge
        {66, 5, 6, {220, 220, 225, 255}},
        {96, 6, 3, {228, 224, 199, 245}},  // bow string
        {245, 0, 0, {8, 8, 10, 255}},      // coal block seams
        {245, 4, 7, {8, 8, 10, 255}},
        {245, 15, 12, {8, 8, 10, 255}},
        {255, 2, 2, {96, 102, 120, 255}},  // neodymium: column over row
        {255, 3, 2, {196, 204, 224, 255}},
        {256, 3, 2, {150, 200, 90, 236}},  // sludge bubble
        {258, 6, 6, {92, 70, 42, 255}},    // rubber log ring
        {320, 8, 5, {188, 255, 224, 255}}, // jade cracks: later write wins
        {320, 9, 5, {188, 255, 224, 255}},
        {303, 1, 6, {112, 152, 238, 255}}, // star on the altar outline
        {303, 2, 6, {202, 222, 255, 255}},
        {436, 2, 4, {92, 55, 28, 255}},    // fence post over rail
        {547, 8, 8, {246, 180, 72, 255}},  // valve hub
        {519, 8, 8, {24, 54, 62, 255}},    // sink drain
        {281, 7, 7, {214, 30, 44, 255}},   // slogan top centre
        {99, 6, 3, {111, 112, 115, 255}},  // iron pickaxe shade
        {99, 4, 2, {238, 239, 242, 255}},  // iron pickaxe light
        {18, 0, 0, {0, 0, 0, 165}},        // water alpha (colour checked below)
    };
    for (const PixelCase& c : cases) {
        const KitPixel got = tilePixel(atlas, c.tile, c.x, c.y);
        if (c.tile == 18)
            EXPECT_EQ(got[3], c.want[3]);
        else
            EXPECT_EQ(got, c.want) << "tile " << c.tile << " at " << c.x << "," << c.y;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(tilePixel(atlas, 42, x, y)[3], 205) << "ice";
            EXPECT_EQ(tilePixel(atlas, 463, x, y)[3], 238) << "watery stool";
            EXPECT_EQ(tilePixel(atlas, 1062, x, 3)[0], tilePixel(atlas, 1062, x, 3)[1] + 8) << "bricks mortar row";
        }
    for (int t = 484; t <= 503; ++t)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(tilePixel(atlas, t, 0, k), tilePixel(atlas, t, k, 0)) << "explosive frame " << t;
}

TEST(TileRecipes, DispatchOfTheFamilies)
{
    const std::vector<uint8_t> atlas = paintedAtlas();
    // The six ores share their stone between the blobs.
    int shared = 0;
    for (int i = 0; i < 256; ++i) {
        bool same = true;
        for (int t = 22; t <= 26; ++t)
            for (int c = 0; c < 4; ++c)
                same = same && atlas[21 * 1024 + i * 4 + c] == atlas[static_cast<size_t>(t) * 1024 + i * 4 + c];
        shared += same ? 1 : 0;
    }
    EXPECT_GT(shared, 100);
    // Tools of one kind differ only in the material shades.
    for (int t = 98; t <= 101; ++t)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(atlas[97 * 1024 + i * 4 + 3], atlas[static_cast<size_t>(t) * 1024 + i * 4 + 3]);
    // Templates of shared shape: same opaque pixels.
    for (const auto& pair : {std::array<int, 2>{1025, 1026}, {1025, 1028}, {1029, 1030}, {178, 208}})
        EXPECT_EQ(opaqueInTile(atlas, pair[0]), opaqueInTile(atlas, pair[1])) << pair[0] << " vs " << pair[1];
}

// Tiles whose painter is not the family their number range suggests: each paints
// exactly what the named painter paints on a fresh layer.
TEST(TileRecipes, HandOffsOfTheFamilyTable)
{
    struct HandOff {
        Tile tile;
        void (*paint)(Painter&);
    };
    const HandOff cases[] = {
        {Tile::IconBoymoderSpawnEgg, [](Painter& p) { spawnEggIcon(p, 135); }},
        {Tile::IconWinterSpawnEgg, [](Painter& p) { spawnEggIcon(p, 136); }},
        {Tile::IconCowSpawnEgg, [](Painter& p) { spawnEggIcon(p, 0); }},
        {Tile::IconOrielSpawnEgg, [](Painter& p) { spawnEggIcon(p, 121); }},
        {Tile::FurnaceFront, [](Painter& p) { paintWorkshopTile(p, Tile::FurnaceFront); }},
        {Tile::IconVezavaSpawnEgg, [](Painter& p) { spawnEggIcon(p, 129); }},
        {Tile::IconTeaserWand, [](Painter& p) { paintSoftbodyGadgetTile(p, Tile::IconTeaserWand); }},
        {Tile::IconSoftbodyI, [](Painter& p) { paintSoftbodyGadgetTile(p, Tile::IconSoftbodyI); }},
        {Tile::Missing, [](Painter& p) { missingTexture(p); }},
    };
    for (const HandOff& c : cases) {
        const int t = static_cast<int>(c.tile);
        std::vector<uint8_t> painted(static_cast<size_t>(t + 1) * 1024, 0);
        paintTile(painted, c.tile);
        std::vector<uint8_t> expected(painted.size(), 0);
        Painter p{expected, t};
        c.paint(p);
        EXPECT_EQ(painted, expected) << "tile " << t;
    }
}

// Every egg row's icon tile shows that row's egg, whichever run of tiles it sits in;
// the two eggs that show soft-body pieces keep those pictures.
TEST(TileRecipes, EveryEggRowPaintsItsIconTile)
{
    const std::vector<uint8_t> atlas = paintedAtlas();
    const auto& eggs = spawnEggDefs();
    for (size_t r = 0; r < eggs.size(); ++r) {
        const int t = tileIndex(eggs[r].icon);
        std::vector<uint8_t> expected(atlas.size(), 0);
        Painter p{expected, t};
        if (eggs[r].icon == Tile::IconSoftbodyI || eggs[r].icon == Tile::IconSoftbodyO)
            paintSoftbodyGadgetTile(p, eggs[r].icon);
        else
            spawnEggIcon(p, static_cast<int>(r));
        const auto layer = [t](const std::vector<uint8_t>& a) {
            return std::vector<uint8_t>(a.begin() + t * 1024, a.begin() + (t + 1) * 1024);
        };
        EXPECT_EQ(layer(atlas), layer(expected)) << "egg row " << r << " tile " << t;
    }
}

// The whole atlas, hashed (FNV-1a): any change of a recipe, a hash or the dispatch
// shows here. The missing-texture picture is the computed checker (the tree ships no
// image for it); tile 872 is the peanut-butter image of the asset folder.
TEST(TileRecipes, AtlasBytesAreTheRecordedOnes)
{
    const std::vector<uint8_t> first = paintedAtlas();
    EXPECT_EQ(first, paintedAtlas());
    uint64_t h = 1469598103934665603ull;
    for (const uint8_t b : first) {
        h ^= b;
        h *= 1099511628211ull;
    }
    EXPECT_EQ(h, 464015896109463607ull);
}

} // namespace
} // namespace tevak2
