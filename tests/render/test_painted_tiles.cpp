// Every block face and item icon of the game comes from a real painter: none is left
// at the placeholder picture of a painter still to come or at the missing-texture
// picture.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/AtlasBuilder.h"
#include "render/Painter.h"
#include "render/TilePainter.h"

#if __has_include("render/TilePlaceholder.h")
#include "render/TilePlaceholder.h"
// Defined when the placeholder header is on the include path. Without it isPlaceholder answers
// false for any tile, so standIns stays empty and every listed tile that is on show is reported as
// stale.
#define TEVAK2_HAS_TILE_PLACEHOLDER 1
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace tevak2 {
namespace {

// Tiles whose painters land beside this branch; they still show the placeholder here.
constexpr int kTilesStillPaintedByAStandIn[] = {
    117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132,
    136, 145, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 171, 172, 209, 210,
    213, 221, 222, 223, 227, 228, 229, 230, 232, 235, 236, 237, 238, 239, 241, 263,
    264, 284, 285, 286, 287, 288, 289, 290, 291, 304, 311, 312, 313, 314, 315, 316,
    317, 318, 340, 341, 342, 343, 344, 345, 346, 347, 348, 350, 351, 352, 353, 355,
    356, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372,
    373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 388,
    389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403, 404,
    405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420,
    421, 422, 423, 424, 425, 426, 427, 428, 429, 430, 431, 432, 433, 434, 435, 438,
    439, 440, 445, 446, 448, 449, 450, 451, 452, 464, 469, 473, 474, 475, 481, 482,
    522, 523, 524, 525, 531, 532, 533, 534, 537, 538, 539, 545, 548, 549, 550, 551,
    552, 553, 554, 555, 556, 557, 558, 559, 560, 561, 562, 563, 564, 565, 566, 567,
    568, 569, 572, 573, 574, 575, 576, 577, 578, 579, 580, 581, 582, 583, 584, 585,
    586, 587, 588, 589, 590, 591, 592, 593, 594, 595, 596, 597, 598, 599, 600, 601,
    602, 612, 613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623, 624, 625, 626,
    627, 628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642,
    643, 644, 645, 867, 868, 869, 870, 871, 918, 919, 920, 921, 922, 923, 924, 925,
    926, 927, 928, 929, 930, 931, 932, 933, 934, 935, 936, 952, 953, 954, 955, 956,
    957, 958, 959, 960, 961, 962, 963, 964, 965, 966, 967, 968, 970, 972, 973, 974,
    975, 976, 977, 978, 979, 980, 981, 982, 983, 1010, 1011, 1012, 1013, 1014, 1015, 1016,
    1017, 1018, 1019, 1020, 1021, 1022, 1023, 1033, 1034,
};

// A face that has no picture of its own.
constexpr int kNoPictureTile = 240;

// Paints the whole atlas once and then answers questions about single tiles. A tile owns 1024
// consecutive bytes, so tile 3 starts at byte 3072. Sorting a tile into missing, placeholder or
// real is a plain byte comparison with a reference picture.
struct PaintedTileCheck {
    std::vector<uint8_t> atlas = std::vector<uint8_t>(static_cast<size_t>(kTileCount) * 1024, 0);
    // Same layout as the atlas, so a placeholder is painted at its own tile index and compared
    // with the atlas at that index. This keeps the match right even if the picture varies with the
    // index.
    std::vector<uint8_t> scratch = std::vector<uint8_t>(static_cast<size_t>(kTileCount) * 1024, 0);
    std::vector<uint8_t> missing = std::vector<uint8_t>(1024, 0);

    // Paints every tile up front, so the queries read finished layers and can be asked in any
    // order.
    PaintedTileCheck()
    {
        for (int t = 0; t < kTileCount; ++t)
            paintTile(atlas, static_cast<Tile>(t));
        // The reference buffer holds a single picture, hence layer 0.
        Painter p{missing, 0};
        missingTexture(p);
    }

    // Does no range check, so t must stay below the number of layers in v. The cast comes before
    // the multiplication, which keeps the offset in size_t.
    const uint8_t* layer(const std::vector<uint8_t>& v, int t) const { return v.data() + static_cast<size_t>(t) * 1024; }

    // All 1024 bytes must agree; one differing byte makes the tile count as a picture of its own.
    bool isMissingPicture(int t) const { return std::memcmp(layer(atlas, t), missing.data(), 1024) == 0; }

    // Not const, because it paints the reference for t into scratch on demand.
    bool isPlaceholder(int t)
    {
#ifdef TEVAK2_HAS_TILE_PLACEHOLDER
        Painter p{scratch, t};
        paintPlaceholderTile(p);
        return std::memcmp(layer(atlas, t), layer(scratch, t), 1024) == 0;
#else
        (void)t;
        return false;
#endif
    }
};

bool allowedStandIn(int t)
{
    return std::find(std::begin(kTilesStillPaintedByAStandIn), std::end(kTilesStillPaintedByAStandIn), t) !=
           std::end(kTilesStillPaintedByAStandIn);
}

TEST(PaintedTiles, EveryBlockFaceAndItemIconHasARealPainter)
{
    BlockRegistry::init();
    ItemRegistry::init();
    PaintedTileCheck check;
    // A set checks a tile shared by several blocks or items once, and its ascending order makes
    // front() in the messages below the lowest tile number.
    std::set<int> shown;
    // Id 0 is left out here and in the item loop. Tiles at or past kTileCount are dropped because
    // the atlas has no layer to compare for them.
    for (int id = 1; id < BlockRegistry::count(); ++id)
        for (const uint16_t t : BlockRegistry::get(static_cast<BlockId>(id)).tiles)
            if (t != kNoPictureTile && t < kTileCount)
                shown.insert(t);
    for (int id = 1; id < ItemRegistry::count(); ++id) {
        const int t = AtlasBuilder::itemAtlasTile(ItemRegistry::get(static_cast<ItemId>(id)), kTileCount);
        if (t != kNoPictureTile && t < kTileCount)
            shown.insert(t);
    }
    // Keeps the test from passing on an almost empty set, where no tile would be left to fail.
    ASSERT_GT(shown.size(), 900u);
    std::vector<int> standIns, missing, unlisted;
    for (const int t : shown) {
        // The missing picture is tested first, so a tile lands in one list at most, and being on
        // the allowed list does not excuse it.
        if (check.isMissingPicture(t))
            missing.push_back(t);
        else if (check.isPlaceholder(t))
            (allowedStandIn(t) ? standIns : unlisted).push_back(t);
    }
    // GoogleTest evaluates the streamed message when the check fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(missing.empty()) << "first tile at the missing-texture picture: " << missing.front();
    EXPECT_TRUE(unlisted.empty()) << "first unlisted tile at a placeholder: " << unlisted.front();
    // A listed tile that a real painter now paints must leave the list.
    std::vector<int> stale;
    // Listed tiles that nothing shows are passed over. One at the missing-texture picture is not
    // in standIns either, so it fails both here and above.
    for (const int t : kTilesStillPaintedByAStandIn)
        if (shown.count(t) != 0 && std::find(standIns.begin(), standIns.end(), t) == standIns.end())
            stale.push_back(t);
    EXPECT_TRUE(stale.empty()) << "listed tile painted for real: " << stale.front();
}

} // namespace
} // namespace tevak2
