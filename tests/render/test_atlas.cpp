// Block and item atlases: override folders, item picture sources, white-background
// clearing, canonical tile names and the upload as array textures.

#include "support/GlTestSupport.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "render/AtlasBuilder.h"
#include "render/Texture.h"
#include "painter/TilePainter.h"
#include "render/rhi/Mipmaps.h"
#include "render/rhi/Rhi.h"
#include "render/rhi/gl/GlDevice.h"
#include "platform/Window.h"

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

// Bytes in one atlas layer: 16 x 16 texels of 4 RGBA bytes. The offsets and memcmp calls below
// rest on it, so another tile size would need more than this number changed.
constexpr size_t kLayer = 1024;

using Pixel = std::array<uint8_t, 4>;

// Layers lie one after another, rows from the top, so layer 2, x 3, y 1 starts at byte 2 * 1024 +
// 19 * 4 = 2124. Nothing checks the range: an x of 16 would read the next row without notice.
Pixel pixelAt(const std::vector<uint8_t>& atlas, int layer, int x, int y)
{
    const size_t i = static_cast<size_t>(layer) * kLayer + static_cast<size_t>(y * 16 + x) * 4;
    return {atlas[i], atlas[i + 1], atlas[i + 2], atlas[i + 3]};
}

// Compares raw bytes, so a change of colour under a zero alpha counts as a difference too.
bool sameLayer(const std::vector<uint8_t>& a, int layerA, const std::vector<uint8_t>& b, int layerB)
{
    return std::memcmp(a.data() + static_cast<size_t>(layerA) * kLayer, b.data() + static_cast<size_t>(layerB) * kLayer,
                       kLayer) == 0;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        // The process id keeps test programs that run side by side apart, and the serial keeps two
        // folders of one process apart.
        static int serial = 0;
        path = fs::temp_directory_path() /
               ("tevak2_atlas_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // A folder left by an earlier process with the same id would otherwise add its pictures to
        // the test's.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        // The overload with an error code reports a failed removal there instead of throwing, as
        // an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }

    // An RGBA PNG whose pixel (x, y) is colour(x, y).
    void png(const std::string& name, int w, int h, const std::function<Pixel(int, int)>& colour) const
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel p = colour(x, y);
                std::memcpy(&rgba[(static_cast<size_t>(y) * w + x) * 4], p.data(), 4);
            }
        }
        // A fatal assertion returns only from this helper: the test that called it is marked
        // failed but runs on without the picture.
        ASSERT_NE(stbi_write_png((path / name).c_str(), w, h, 4, rgba.data(), w * 4), 0) << name;
    }

    // At 16 x 16 the picture has the size of a tile, so these cases don't depend on scaling.
    void solid(const std::string& name, Pixel p) const
    {
        png(name, 16, 16, [p](int, int) { return p; });
    }

    // The file exists and carries a picture's name, so it gets past any check of names and fails
    // only when it is decoded.
    void garbage(const std::string& name) const { std::ofstream(path / name) << "not a picture"; }

    fs::path path;
};

// The untouched reference that the override tests copy, change and compare with. The size and
// layer count the builder hands back are dropped, as the callers use fixed numbers.
std::vector<uint8_t> generatedBlocks()
{
    int tileSize = 0;
    int layers = 0;
    return AtlasBuilder::buildPixelsInternal(tileSize, layers, false);
}

std::vector<uint8_t> generatedItems()
{
    int tileSize = 0;
    int layers = 0;
    return AtlasBuilder::buildItemPixelsInternal(tileSize, layers, false, false);
}

// The counts are written out, so adding a tile or an item fails here first. The 1069 also stands
// in the painter, name and upload tests, and the 979 in the upload test; they have to move
// together.
TEST(AtlasPixels, LayoutOfBothAtlases)
{
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> blocks = AtlasBuilder::buildPixels(tileSize, layers);
    EXPECT_EQ(tileSize, 16);
    EXPECT_EQ(layers, 1069);
    EXPECT_EQ(blocks.size(), 1069u * kLayer);
    const std::vector<uint8_t> items = AtlasBuilder::buildItemPixels(tileSize, layers);
    EXPECT_EQ(tileSize, 16);
    EXPECT_EQ(layers, 979);
    EXPECT_EQ(items.size(), 979u * kLayer);
}

// The atlas as uploaded keeps every alpha and every visible texel; its first mip
// level draws the plants' blades in their own colours, where the clear texels
// between them, black before, halved the blades' light into dark streaks.
TEST(AtlasPixels, UploadedCutOutTilesKeepTheirColourInTheirMipLevels)
{
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> painted = AtlasBuilder::buildPixels(tileSize, layers);
    const std::vector<uint8_t> uploaded = AtlasBuilder::buildUploadPixels(tileSize, layers);
    ASSERT_EQ(uploaded.size(), painted.size());
    size_t changed = 0;
    for (size_t i = 0; i < painted.size(); i += 4) {
        // Alpha has to match for clear texels as well; the colour check below is for the visible
        // ones only.
        ASSERT_EQ(uploaded[i + 3], painted[i + 3]) << "texel " << i / 4;
        if (painted[i + 3] != 0) {
            ASSERT_EQ(std::memcmp(&uploaded[i], &painted[i], 3), 0) << "texel " << i / 4;
        }
        // Visible texels were just proved equal, so only clear ones can add to this count.
        // Requiring more than zero afterwards keeps the test from passing when the upload is a
        // plain copy of the painted atlas.
        changed += std::memcmp(&uploaded[i], &painted[i], 3) != 0 ? 1 : 0;
    }
    EXPECT_GT(changed, 0u);
    // The chain starts below the full size: its first entry is the 8 x 8 level, whose texels each
    // stand for a 2 x 2 block of the painted tile.
    const std::vector<rhi::MipLevel> mips = rhi::buildMipChain(tileSize, tileSize, layers, uploaded.data());
    ASSERT_FALSE(mips.empty());
    // The weights add up to 1, so the result stays on the 0 to 255 scale of the channels.
    const auto luma = [](const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; };
    for (const Tile tile : {Tile::TallGrass, Tile::Flower, Tile::Sugarcane, Tile::Torch}) {
        SCOPED_TRACE(static_cast<int>(tile));
        const size_t layer = static_cast<size_t>(tile);
        // Starts at the highest possible brightness and falls to that of the darkest visible
        // texel, the floor that the mip level is measured against.
        float darkest = 255.0f;
        for (size_t i = 0; i < 256; ++i) {
            const uint8_t* p = &painted[layer * kLayer + i * 4];
            if (p[3] != 0)
                darkest = std::min(darkest, luma(p));
        }
        const rhi::MipLevel& half = mips[0];
        int drawn = 0;
        for (size_t i = 0; i < static_cast<size_t>(half.width * half.height); ++i) {
            // Layers are packed here as in the atlas, but with 64 texels each, so the layer's
            // offset has to come from the level's own size and not from kLayer.
            const uint8_t* p = &half.rgba[(layer * half.width * half.height + i) * 4];
            if (p[3] < 128)
                continue; // the cut-out pass drops it
            ++drawn;
            // The tenth leaves room for rounding and filtering. With a darkest texel of 100 a mip
            // texel must reach 90; two such texels averaged with two black ones would give only
            // 50.
            EXPECT_GE(luma(p), 0.9f * darkest) << "texel " << i << " of the 8 x 8 level";
        }
        // Without this a level whose texels all fall under the alpha limit would pass, as the loop
        // would have checked nothing.
        EXPECT_GT(drawn, 0);
    }
}

TEST(TilePainter, PaintsOnlyItsOwnLayerTheSameWayEveryTime)
{
    const std::vector<uint8_t> whole = generatedBlocks();
    // Two full builds in one process must agree to the byte, which catches a painter that carries
    // random or leftover state from one run to the next.
    EXPECT_EQ(whole, generatedBlocks());
    // A sample of layers with both ends in it, 0 and 1068, where a write outside the layer would
    // also leave the buffer.
    for (int t : {0, 3, 240, 241, 700, 1068}) {
        // A new zeroed buffer for each tile makes a stray write show up as a non-zero byte.
        // Matching the full build also shows that the tile doesn't need its neighbours painted
        // first.
        std::vector<uint8_t> atlas(1069 * kLayer, 0);
        paintTile(atlas, static_cast<Tile>(t));
        EXPECT_TRUE(sameLayer(atlas, t, whole, t)) << "tile " << t;
        const auto layerStart = atlas.begin() + static_cast<std::ptrdiff_t>(t * kLayer);
        auto zero = [](uint8_t b) { return b == 0; };
        EXPECT_TRUE(std::all_of(atlas.begin(), layerStart, zero)) << "tile " << t << " wrote below its layer";
        // For tile 1068 this range is empty, as the one below the layer is for tile 0; all_of is
        // true for an empty range, so the ends need no special case.
        EXPECT_TRUE(std::all_of(layerStart + kLayer, atlas.end(), zero)) << "tile " << t << " wrote above its layer";
    }
}

TEST(TilePainter, EveryTileIsVisibleAndUnique)
{
    const std::vector<uint8_t> atlas = generatedBlocks();
    std::set<std::string> pictures;
    for (int t = 0; t < kTileCount; ++t) {
        // The sum is at most 256 * 255 = 65280, well within an int. One texel that isn't fully
        // clear is enough to pass.
        int alpha = 0;
        for (size_t i = 3; i < kLayer; i += 4)
            alpha += atlas[static_cast<size_t>(t) * kLayer + i];
        EXPECT_GT(alpha, 0) << "tile " << t;
        // The key is the layer's bytes with an explicit length, since a picture may hold zero
        // bytes that would end a C string early. The emplace reports false when an equal picture
        // is already in the set.
        EXPECT_TRUE(pictures.emplace(reinterpret_cast<const char*>(atlas.data() + t * kLayer), kLayer).second)
            << "tile " << t << " repeats an earlier picture";
    }
}

TEST(TilePainter, MissingTileIsTheCheckerFallback)
{
    const std::vector<uint8_t> atlas = generatedBlocks();
    const int missing = tileIndex(Tile::Missing);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // True in exactly two of the four 8 x 8 quarters: (8, 0) and (0, 8) are magenta, (0,
            // 0) and (8, 8) are dark.
            const bool magenta = (x >= 8) != (y >= 8);
            const Pixel want = magenta ? Pixel{240, 20, 240, 255} : Pixel{20, 20, 20, 255};
            ASSERT_EQ(pixelAt(atlas, missing, x, y), want) << x << "," << y;
        }
    }
}

TEST(BlockOverrides, NamesCaseSortOrderSizesAndSkippedFiles)
{
    TempFolder dir;
    // Both names fit tile 0 when case is ignored, and 'S' sorts before 's', so the capital one
    // must win. The pair are two files only on a file system that tells case apart.
    dir.solid("STONE.png", {10, 20, 30, 255});
    dir.solid("stone.png", {200, 200, 200, 255});
    // The colour carries the source coordinates, so the result tells which source pixel was taken
    // and that it wasn't blended with its neighbours.
    dir.png("Dirt.png", 32, 32, [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 77, 255}; });
    // The alpha alternates from pixel to pixel, so smoothing while enlarging would show as values
    // between 0 and 255.
    dir.png("grass_top.png", 8, 8,
            [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 1, uint8_t((x + y) % 2 != 0 ? 0 : 255)}; });
    dir.png("grass_side.png", 16, 48, [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 2, 255}; });
    // Capitals are accepted in the stem but not in the extension: this file must leave its tile
    // alone.
    dir.solid("sand.PNG", {1, 1, 1, 255});
    // Sorts before gravel.png and fits the same tile, but can't be decoded. A tile may be marked
    // as taken only once a picture has been applied, or the good file after it would be lost.
    dir.garbage("Gravel.png");
    dir.solid("gravel.png", {1, 2, 3, 4});
    // A folder with a picture's name must be passed over, not opened.
    fs::create_directory(dir.path / "cobblestone.png");
    dir.solid("atlas.png", {9, 9, 9, 255});
    dir.solid("0001_stone.png", {9, 9, 9, 255});
    dir.solid("no_such_tile.png", {9, 9, 9, 255});

    // Tile 5 is named "atlas" here, the name of the export's reference sheet.
    std::array<std::string, kTileCount> names = AtlasBuilder::canonicalBlockTileNames();
    // Gives atlas.png a tile it would match. Without this the file would be skipped for having no
    // target, and the test would not show that the name itself is excluded.
    names[5] = "atlas";
    const std::vector<uint8_t> generated = generatedBlocks();
    std::vector<uint8_t> atlas = generated;
    // GoogleTest allows one stderr capture at a time, so each start needs its matching
    // GetCapturedStderr before the next capture begins.
    testing::internal::CaptureStderr();
    const int count = AtlasBuilder::applyBlockOverrides(atlas, dir.path.string(), names);
    const std::string log = testing::internal::GetCapturedStderr();
    // The five are STONE, Dirt, grass_top, grass_side and the readable gravel; the second stone
    // isn't counted, as its tile was taken.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(log, "[info]  block texture overrides: 5 from " + dir.path.string() + "\n");

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(pixelAt(atlas, 0, x, y), (Pixel{10, 20, 30, 255})) << "capitals sort first and win";
            // Halving takes every second source pixel: (5, 3) comes from (10, 6).
            EXPECT_EQ(pixelAt(atlas, 1, x, y), (Pixel{uint8_t(2 * x), uint8_t(2 * y), 77, 255})) << "32x32";
            // Each source pixel fills a 2 x 2 square, so (2, 0) and (3, 1) both come from source
            // (1, 0) and are clear. Their colour is still expected to be copied.
            const uint8_t alpha = (x / 2 + y / 2) % 2 != 0 ? 0 : 255;
            EXPECT_EQ(pixelAt(atlas, 2, x, y), (Pixel{uint8_t(x / 2), uint8_t(y / 2), 1, alpha})) << "8x8";
            // Width and height scale on their own: all 16 columns are kept and every third row is
            // taken, so row 15 comes from row 45.
            EXPECT_EQ(pixelAt(atlas, 3, x, y), (Pixel{uint8_t(x), uint8_t(3 * y), 2, 255})) << "16x48";
            EXPECT_EQ(pixelAt(atlas, 7, x, y), (Pixel{1, 2, 3, 4})) << "an unreadable twin does not block";
        }
    }
    // Tiles 0 to 3 and 7 were checked above; every other one must be untouched, tile 5 with its
    // "atlas" name among them.
    for (int t = 4; t < kTileCount; ++t) {
        if (t != 7) {
            ASSERT_TRUE(sameLayer(atlas, t, generated, t)) << "tile " << t << " changed";
        }
    }
}

// The stem "Atlas" still finds the tile named "atlas", because names match without regard to case,
// while the exclusion of the reference sheet compares the exact lower-case stem.
TEST(BlockOverrides, OnlyTheExactStemAtlasIsExcluded)
{
    TempFolder dir;
    dir.solid("Atlas.png", {5, 6, 7, 255});
    std::array<std::string, kTileCount> names{};
    names[5] = "atlas";
    std::vector<uint8_t> atlas = generatedBlocks();
    testing::internal::CaptureStderr();
    EXPECT_EQ(AtlasBuilder::applyBlockOverrides(atlas, dir.path.string(), names), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixelAt(atlas, 5, 8, 8), (Pixel{5, 6, 7, 255}));
}

TEST(BlockOverrides, NothingAppliedLogsNothingAndChangesNothing)
{
    TempFolder dir;
    dir.solid("no_such_tile.png", {9, 9, 9, 255});
    // A valid PNG with a known name, so its size is the only ground for skipping it.
    dir.png("stone.png", 4097, 1, [](int, int) { return Pixel{9, 9, 9, 255}; }); // oversized: skipped
    dir.garbage("dirt.png");
    const std::vector<uint8_t> generated = generatedBlocks();
    std::vector<uint8_t> atlas = generated;
    testing::internal::CaptureStderr();
    EXPECT_EQ(AtlasBuilder::applyBlockOverrides(atlas, dir.path.string(), AtlasBuilder::canonicalBlockTileNames()), 0);
    // A folder that doesn't exist counts as one with nothing in it: zero overrides, with no
    // message and no exception.
    EXPECT_EQ(AtlasBuilder::applyBlockOverrides(atlas, (dir.path / "missing").string(),
                                                AtlasBuilder::canonicalBlockTileNames()),
              0);
    // One capture spans both calls, so neither may log, not even a line saying that zero files
    // were applied.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(atlas, generated);
}

TEST(ItemOverrides, ResourceIdsCaseAndSortOrder)
{
    TempFolder dir;
    // The same order rule as for blocks: the capital name sorts first and keeps the item, and the
    // later twin isn't counted.
    dir.solid("STICK.png", {11, 12, 13, 255});
    dir.solid("stick.png", {99, 99, 99, 255});
    dir.solid("elemental_chest.png", {21, 22, 23, 255});
    dir.solid("0001_stone.png", {9, 9, 9, 255});
    dir.solid("atlas.png", {9, 9, 9, 255});
    // The folder scan skips an upper-case extension, although itemTextureOverrideTarget accepts
    // "STICK.PNG" in the next test. The scan therefore has a filter of its own in front of the
    // name lookup.
    dir.solid("Dirt.PNG", {9, 9, 9, 255});
    const std::vector<uint8_t> generated = generatedItems();
    std::vector<uint8_t> items = generated;
    testing::internal::CaptureStderr();
    EXPECT_EQ(AtlasBuilder::applyItemOverrides(items, dir.path.string()), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info]  item texture overrides: 2 from " + dir.path.string() + "\n");
    EXPECT_EQ(pixelAt(items, items::Stick, 3, 9), (Pixel{11, 12, 13, 255}));
    // An item that stands for a block is found by the block's resource name, and its layer in the
    // item atlas is the item id, not a tile index.
    EXPECT_EQ(pixelAt(items, itemOfBlock(BlockId::ElementalChest), 15, 0), (Pixel{21, 22, 23, 255}));
    for (int id = 0; id < items::Count; ++id) {
        if (id != items::Stick && id != itemOfBlock(BlockId::ElementalChest)) {
            ASSERT_TRUE(sameLayer(items, id, generated, id)) << "item " << id << " changed";
        }
    }
}

TEST(ItemOverrides, TargetOfAFileName)
{
    struct Case {
        const char* file;
        int item;
    };
    // The folder and one last extension are cut off and the rest must be a whole resource name. So
    // "stick.old.png" leaves "stick.old" and finds nothing, and a leading space isn't trimmed. The
    // two gel rows keep a block and an item with similar names apart. No match gives -1.
    const Case cases[] = {
        {"stick.png", items::Stick},
        {"STICK.PNG", items::Stick},
        {"Stick.png", items::Stick},
        {"some/folder/stick.png", items::Stick},
        {"stick", items::Stick},
        {"elemental_chest.png", itemOfBlock(BlockId::ElementalChest)},
        {"dirt.png", itemOfBlock(BlockId::Dirt)},
        {"repulsion_gel.png", itemOfBlock(BlockId::GelRepulsion)},
        {"bottled_repulsion_gel.png", items::RepulsionGel},
        {"0001_stone.png", -1},
        {"stick.old.png", -1},
        {" stick.png", -1},
        {".png", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtlasBuilder::itemTextureOverrideTarget(c.file), c.item) << '"' << c.file << '"';
}

TEST(ItemAtlas, WhiteBackgroundClearsOnlyWhatTouchesTheBorder)
{
    // One item layer built by hand: all white and opaque first, then dark shapes that decide which
    // white areas the clearing may reach from the border.
    std::array<uint8_t, kLayer> layer{};
    auto set = [&](int x, int y, Pixel p) { std::memcpy(&layer[static_cast<size_t>(y * 16 + x) * 4], p.data(), 4); };
    auto at = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y * 16 + x) * 4;
        return Pixel{layer[i], layer[i + 1], layer[i + 2], layer[i + 3]};
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            set(x, y, {255, 255, 255, 255});
    }
    // A dark outline enclosing a white highlight.
    for (int k = 4; k <= 11; ++k) {
        set(k, 4, {40, 40, 40, 255});
        set(k, 11, {40, 40, 40, 255});
        set(4, k, {40, 40, 40, 255});
        set(11, k, {40, 40, 40, 255});
    }
    // A white pixel joined to the background only diagonally.
    for (auto [x, y] : {std::pair{12, 13}, std::pair{14, 13}, std::pair{13, 12}, std::pair{13, 14}})
        set(x, y, {40, 40, 40, 255});
    // Two cups, open upwards and downwards: their insides join the background only
    // through their openings.
    for (int k = 0; k < 3; ++k) {
        set(1, 12 + k, {40, 40, 40, 255});
        set(3, 12 + k, {40, 40, 40, 255});
        set(1 + k, 14, {40, 40, 40, 255});
        set(12, k, {40, 40, 40, 255});
        set(14, k, {40, 40, 40, 255});
        set(12 + k, 0, {40, 40, 40, 255});
    }
    set(0, 0, {224, 224, 224, 255});
    set(0, 15, {223, 255, 255, 255});

    // Works in place on a single 1024-byte layer, so the expectations read the same buffer.
    AtlasBuilder::clearWhiteBackground(layer.data());

    EXPECT_EQ(at(0, 0), (Pixel{224, 224, 224, 0})) << "224 is near-white";
    // A red of 223 is enough to keep the pixel though green and blue are 255: each channel has to
    // reach 224. It lies on the border, so being out of reach can't be what kept it.
    EXPECT_EQ(at(0, 15), (Pixel{223, 255, 255, 255})) << "223 is not";
    EXPECT_EQ(at(2, 2), (Pixel{255, 255, 255, 0})) << "colour stays, alpha goes";
    EXPECT_EQ(at(15, 8), (Pixel{255, 255, 255, 0}));
    EXPECT_EQ(at(4, 4), (Pixel{40, 40, 40, 255}));
    // The dark ring runs from 4 to 11 on both axes with no gap, so the clearing never gets in,
    // though the colour is the same as outside.
    EXPECT_EQ(at(7, 7), (Pixel{255, 255, 255, 255})) << "enclosed highlight stays";
    // Its four side neighbours are dark and only the corners touch white, so spreading across
    // diagonals would clear it.
    EXPECT_EQ(at(13, 13), (Pixel{255, 255, 255, 255})) << "diagonal contact is no contact";
    // The cup's walls are columns 1 and 3 and its floor is row 14, so the only way in is from (2,
    // 11) downwards.
    EXPECT_EQ(at(2, 13)[3], 0) << "reached downwards";
    // The other cup is closed by row 0 and opens below, so it is entered from (13, 3) upwards. A
    // single sweep from top to bottom would miss it.
    EXPECT_EQ(at(13, 1)[3], 0) << "reached upwards";
}

TEST(ItemAtlas, PictureSourceOfAnItem)
{
    // The registries have to be filled before the lookups below, which read the expected tiles out
    // of them.
    BlockRegistry::init();
    ItemRegistry::init();
    const uint16_t stoneTop = BlockRegistry::get(BlockId::Stone).tiles[FACE_POS_Y];
    const uint16_t grassTop = BlockRegistry::get(BlockId::Grass).tiles[FACE_POS_Y];
    const uint16_t missing = tileIndex(Tile::Missing);
    auto item = [](uint16_t icon, bool isBlock, BlockId block) {
        ItemDef d;
        d.icon = icon;
        d.isBlock = isBlock;
        d.blockId = block;
        return d;
    };
    struct Case {
        ItemDef def;
        uint16_t tile;
    };
    // An item's own icon wins, even for a block (17). Only the Missing icon on a block item falls
    // back to the block's top face, and air has none to give. An icon past the last tile, 1069 or
    // 60000, gives Missing and doesn't try the block.
    const Case cases[] = {
        {item(missing, true, BlockId::Stone), stoneTop},
        {item(missing, true, BlockId::Grass), grassTop},
        {item(missing, false, BlockId::Stone), missing},
        {item(missing, true, BlockId::Air), missing},
        {item(17, true, BlockId::Stone), 17},
        {item(1068, false, BlockId::Air), 1068},
        {item(1069, false, BlockId::Air), missing},
        {item(60000, true, BlockId::Stone), missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtlasBuilder::itemAtlasTile(c.def, kTileCount), c.tile) << "icon " << c.def.icon;

    // Every layer of the item atlas is a copy of its source tile.
    const std::vector<uint8_t> blocks = generatedBlocks();
    const std::vector<uint8_t> items = generatedItems();
    for (int id = 0; id < items::Count; ++id) {
        // The same function that the table above checks predicts the source of each real layer, so
        // a wrong copy in the builder shows up here and a wrong choice shows up there.
        const int tile = AtlasBuilder::itemAtlasTile(ItemRegistry::get(static_cast<ItemId>(id)), kTileCount);
        ASSERT_TRUE(sameLayer(items, id, blocks, tile)) << "item " << id << " tile " << tile;
    }
}

TEST(TileNames, RealTableAndFixedNames)
{
    const std::vector<std::string> names = AtlasBuilder::blockTileNames();
    ASSERT_EQ(names.size(), 1069u);
    EXPECT_EQ(names[tileIndex(Tile::Stone)], "stone");
    EXPECT_EQ(names[tileIndex(Tile::Dirt)], "dirt") << "all six faces of dirt beat the bottom of grass";
    EXPECT_EQ(names[tileIndex(Tile::GrassTop)], "grass_top");
    EXPECT_EQ(names[tileIndex(Tile::GrassSide)], "grass_side");
    EXPECT_EQ(names[tileIndex(Tile::OakLogSide)], "oak_log_side");
    EXPECT_EQ(names[tileIndex(Tile::OakLogEnd)], "oak_log_end");
    EXPECT_EQ(names[tileIndex(Tile::IconStick)], "");
    const char* const words[] = {"up", "north", "south", "west", "east"};
    for (int d = 0; d < 5; ++d) {
        // The plain "up" tile sits apart at 971 while the other directions follow 1000 + d; the
        // compact ones run on without a gap. For d = 2 the tiles are 1002 and 1007, both ending in
        // "south".
        EXPECT_EQ(names[d == 0 ? 971 : 1000 + d], std::string("zodazed_fall_") + words[d]);
        EXPECT_EQ(names[1005 + d], std::string("compact_zodazed_fall_") + words[d]);
    }
    EXPECT_EQ(names[985], "zodazed_school_door_upper");
    EXPECT_EQ(names[989], "wire_socket");
    EXPECT_EQ(names[990], "zodazed_school_clock");
    for (int room = 0; room < 8; ++room)
        EXPECT_EQ(names[991 + room], "zodazed_school_room_" + std::to_string(room));
    EXPECT_EQ(names[946], "zodazed_fall") << "direction 0 keeps its block-given name";
    EXPECT_EQ(names[999], "compact_zodazed_fall");
    // The slot where "up" would fall if it followed the pattern; it must stay without a name and,
    // as checked below, unused.
    EXPECT_EQ(names[1000], "");

    const std::array<bool, kTileCount> used = AtlasBuilder::usedBlockTiles();
    // Checked one way only: a name implies use, but a used tile may have no name.
    for (int t = 0; t < kTileCount; ++t) {
        if (!names[t].empty()) {
            EXPECT_TRUE(used[t]) << "named tile " << t << " " << names[t];
        }
    }
    // Starts at 1 to leave out air. Together with the check below that Missing is unused, it also
    // requires that no other block has a face left on Missing.
    for (int b = 1; b < kBlockCount; ++b) {
        for (uint16_t t : BlockRegistry::get(static_cast<BlockId>(b)).tiles)
            EXPECT_TRUE(used[t]) << "block " << b << " tile " << t;
    }
    EXPECT_TRUE(used[946]);
    EXPECT_TRUE(used[999]);
    EXPECT_FALSE(used[1000]);
    EXPECT_FALSE(used[tileIndex(Tile::Missing)]);
    EXPECT_FALSE(used[tileIndex(Tile::IconStick)]);
}

TEST(TileNames, PriorityRules)
{
    // The six tiles are given in the order west, east, bottom, top, north, south, as the "dice"
    // row and its expected names show.
    auto block = [](const char* name, std::array<uint16_t, 6> tiles) {
        BlockDef d;
        d.name = name;
        std::copy(tiles.begin(), tiles.end(), d.tiles);
        return d;
    };
    // Marks a face that should lend its block's name to no tile, so a row can test a few faces by
    // themselves.
    const uint16_t m = tileIndex(Tile::Missing);
    // A row's index is its block id, so the order matters: "first" beats "second" only by coming
    // earlier, and "under" and "lid" come before the rows that must outrank them.
    const std::vector<BlockDef> table = {
        block("air", {7, 7, 7, 7, 7, 7}),               // row 0 names nothing
        block("under", {m, m, 10, m, m, m}),             // bottom only
        block("cube", {10, 10, 10, 10, 10, 10}),         // all six beat the earlier bottom
        block("log", {20, 20, 21, 21, 20, 20}),          // sides and ends
        block("dice", {30, 31, 32, 33, 34, 35}),         // one tile a face
        block("hood", {40, 40, m, 40, 40, 40}),          // top and four sides
        block("pair", {m, m, m, m, 41, 41}),             // north and south
        block("wings", {42, 42, m, m, m, m}),            // west and east
        block("first", {m, m, m, 50, m, m}),             // equal priorities: the lower id keeps it
        block("second", {m, m, m, 50, m, m}),
        block("lid", {m, m, m, 51, m, m}),               // a later side name outranks a top name
        block("wall", {51, 51, m, m, 51, 51}),
        block("room", {991, 991, 991, 991, 991, 991}),   // fixed names win over block names
        block("fall", {946, 946, 946, 946, 946, 946}),   // direction 0 keeps the block's name
        block("hidden", {m, m, m, m, m, m}),
    };
    const std::array<std::string, kTileCount> names =
        AtlasBuilder::canonicalTileNamesOf(table.data(), static_cast<int>(table.size()));
    // Covering all six faces gives the bare name, exactly the four sides "_side" and both ends
    // "_end". Other mixes take the name of one face: "hood" has the sides and the top, so it is
    // "hood_west" and not "hood_side". Tile 999 is empty here because no row uses it, while the
    // real table names it.
    const std::pair<int, const char*> expected[] = {
        {7, ""},
        {10, "cube"},
        {20, "log_side"},
        {21, "log_end"},
        {30, "dice_west"},
        {31, "dice_east"},
        {32, "dice_bottom"},
        {33, "dice_top"},
        {34, "dice_north"},
        {35, "dice_south"},
        {40, "hood_west"},
        {41, "pair_north"},
        {42, "wings_west"},
        {50, "first_top"},
        {51, "wall_side"},
        {991, "zodazed_school_room_0"},
        {946, "fall"},
        {240, ""},
        {999, ""},
    };
    for (const auto& [tile, name] : expected)
        EXPECT_EQ(names[tile], name) << "tile " << tile;
}

struct ArrayTextureInfo {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<uint8_t> level0;
};

// Needs the device's context to be current. A missing texture or one of another kind returns zero
// sizes and no texels, so the caller's size checks fail instead of the GL calls running on a wrong
// target.
ArrayTextureInfo readBack(rhi::gl::GLDevice& device, const Texture& texture)
{
    ArrayTextureInfo info;
    const rhi::gl::GLDevice::TextureRecord* record = device.texture(texture.handle);
    if (record == nullptr || record->target != GL_TEXTURE_2D_ARRAY)
        return info;
    glBindTexture(GL_TEXTURE_2D_ARRAY, record->name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_WIDTH, &info.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_HEIGHT, &info.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &info.layers);
    info.level0.resize(static_cast<size_t>(info.width) * info.height * info.layers * 4);
    // Rows are packed without padding, which is what the buffer's size assumes. It is pixel-store
    // state of the context and stays set afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // For an array texture one call returns level 0 of all layers in order, the same layout as the
    // CPU atlas, so the two can be compared directly.
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, info.level0.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return info;
}

TEST(AtlasUpload, BlockAndItemArrayTextures)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    // Declared before the device and the textures, so it is destroyed after them and the context's
    // window outlives what was made with it.
    Window window(64, 64, "tevak2 atlas test", false, true, false);
    std::unique_ptr<rhi::Device> device =
        rhi::createDevice(rhi::Backend::gl, {window.handle, window.fbWidth, window.fbHeight});
    // The cast holds because the GL backend was asked for by name just above; readBack needs the
    // concrete type to reach the texture records.
    auto& gl = static_cast<rhi::gl::GLDevice&>(*device);

    {
        const Texture blocks = AtlasBuilder::build(*device);
        ASSERT_NE(blocks.handle.id, 0u);
        EXPECT_EQ(blocks.width, 16);
        EXPECT_EQ(blocks.height, 16);
        const ArrayTextureInfo info = readBack(gl, blocks);
        EXPECT_EQ(info.width, 16);
        EXPECT_EQ(info.height, 16);
        EXPECT_EQ(info.layers, 1069);
        int tileSize = 0;
        int layers = 0;
        EXPECT_TRUE(info.level0 == AtlasBuilder::buildUploadPixels(tileSize, layers)) << "uploaded texels differ";
        // Against the painted atlas only the colour of clear texels differs.
        const std::vector<uint8_t> painted = AtlasBuilder::buildPixels(tileSize, layers);
        ASSERT_EQ(info.level0.size(), painted.size());
        size_t differing = 0;
        // Visible texels must match in all four bytes. For clear ones only the alpha is compared,
        // as the upload may give them a colour.
        for (size_t i = 0; i < painted.size(); i += 4)
            differing += painted[i + 3] != 0 ? std::memcmp(&info.level0[i], &painted[i], 4) != 0
                                             : info.level0[i + 3] != 0;
        EXPECT_EQ(differing, 0u);
    }

    // Starts with five junk bytes, so the comparison below fails if the builder appends to the
    // vector instead of replacing its contents.
    std::vector<uint8_t> itemPixels(5, 1);
    int itemTileSize = 0;
    const Texture itemsTexture = AtlasBuilder::buildItems(*device, &itemPixels, &itemTileSize);
    ASSERT_NE(itemsTexture.handle.id, 0u);
    EXPECT_EQ(itemTileSize, 16);
    int tileSize = 0;
    int layers = 0;
    EXPECT_TRUE(itemPixels == AtlasBuilder::buildItemPixels(tileSize, layers));
    const ArrayTextureInfo info = readBack(gl, itemsTexture);
    EXPECT_EQ(info.layers, 979);
    // Unlike the block atlas, the item atlas is uploaded exactly as painted, clear texels
    // included.
    EXPECT_TRUE(info.level0 == itemPixels);

    // Both output pointers may be left out; the texture must still be made.
    const Texture withoutOutputs = AtlasBuilder::buildItems(*device);
    EXPECT_NE(withoutOutputs.handle.id, 0u);
}

TEST(TileNames, EveryUsedTileHasItsOwnFileName)
{
    const std::vector<std::string> names = AtlasBuilder::blockTileNames();
    const std::array<bool, kTileCount> used = AtlasBuilder::usedBlockTiles();
    std::map<std::string, int> owner;
    for (int t = 0; t < kTileCount; ++t) {
        if (!used[t] || names[t].empty())
            continue;
        // Override files match names without regard to case, so two tiles whose names differ only
        // in case would claim the same file.
        std::string lower = names[t];
        // The lambda takes an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // A failed emplace returns the entry already there, which lets the message name both
        // tiles.
        const auto [it, fresh] = owner.emplace(lower, t);
        EXPECT_TRUE(fresh) << "tiles " << it->second << " and " << t << " are both " << names[t];
    }
    // The live log keeps its names; the retired one gets its item's, still read as a log.
    EXPECT_EQ(names[tileIndex(Tile::RubberLogSide)], "rubber_log_side");
    EXPECT_EQ(names[tileIndex(Tile::RubberLogTop)], "rubber_log_end");
    EXPECT_EQ(names[tileIndex(Tile::RetiredRubberLogSide)], "retired_rubber_log_side");
    EXPECT_EQ(names[tileIndex(Tile::RetiredRubberLogEnd)], "retired_rubber_log_end");
}

TEST(TileNames, SharedBlockNamesFallBackToTheItemNameOrTheId)
{
    auto block = [](const char* name, uint16_t tile) {
        BlockDef d;
        d.name = name;
        // The same tile on all six faces gives the bare block name, so no face suffix gets mixed
        // into what is tested.
        std::fill(std::begin(d.tiles), std::end(d.tiles), tile);
        return d;
    };
    const std::vector<BlockDef> blocks = {block("air", tileIndex(Tile::Missing)), block("log", 10), block("log", 11),
                                          block("log", 12), block("old_log", 13)};
    // Indexed by block id. Block 1 comes first and keeps "log"; blocks 2 and 3 have to find
    // another name, and neither item name will do, so their ids are appended. Block 4's empty
    // entry doesn't matter, as its own name is free.
    const std::vector<std::string> items = {"air", "log", "old_log", "log", ""};
    const auto named = AtlasBuilder::canonicalTileNamesOf(blocks.data(), int(blocks.size()), &items);
    EXPECT_EQ(named[10], "log");
    EXPECT_EQ(named[11], "log_2") << "its item name is taken by block 4";
    EXPECT_EQ(named[12], "log_3") << "its item name is its block name";
    EXPECT_EQ(named[13], "old_log");
    // Without item names a shared block name goes straight to the id, so tile 11 ends up the same
    // by a shorter way.
    const auto bare = AtlasBuilder::canonicalTileNamesOf(blocks.data(), int(blocks.size()));
    EXPECT_EQ(bare[11], "log_2");
}

// The two logs have separate names, so a file for one must never reach the other. One file is
// given for each, on different faces, and both must land.
TEST(BlockOverrides, TheLiveLogsFileChangesOnlyTheLiveLog)
{
    TempFolder dir;
    dir.solid("rubber_log_side.png", {12, 34, 56, 255});
    dir.solid("retired_rubber_log_end.png", {65, 43, 21, 255});
    const std::vector<uint8_t> generated = generatedBlocks();
    std::vector<uint8_t> atlas = generated;
    testing::internal::CaptureStderr();
    EXPECT_EQ(AtlasBuilder::applyBlockOverrides(atlas, dir.path.string(), AtlasBuilder::canonicalBlockTileNames()), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixelAt(atlas, tileIndex(Tile::RubberLogSide), 8, 8), (Pixel{12, 34, 56, 255}));
    EXPECT_EQ(pixelAt(atlas, tileIndex(Tile::RetiredRubberLogEnd), 8, 8), (Pixel{65, 43, 21, 255}));
    // Covers the other face of each log too: the live end and the retired side have no file and
    // must stay as generated.
    for (int t = 0; t < kTileCount; ++t) {
        if (t != tileIndex(Tile::RubberLogSide) && t != tileIndex(Tile::RetiredRubberLogEnd)) {
            ASSERT_TRUE(sameLayer(atlas, t, generated, t)) << "tile " << t << " changed";
        }
    }
}

} // namespace
} // namespace tevak2
