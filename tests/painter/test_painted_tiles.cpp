// Every block face and item icon of the game comes from a real painter: none is left
// at the missing-texture picture that a tile no painter claims gets.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/AtlasBuilder.h"
#include "painter/Painter.h"
#include "painter/TilePainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace tevak2 {
namespace {

// A face that has no picture of its own.
constexpr int kNoPictureTile = 240;

struct PaintedTileCheck {
    std::vector<uint8_t> atlas = std::vector<uint8_t>(static_cast<size_t>(kTileCount) * 1024, 0);
    std::vector<uint8_t> missing = std::vector<uint8_t>(1024, 0);

    PaintedTileCheck()
    {
        for (int t = 0; t < kTileCount; ++t)
            paintTile(atlas, static_cast<Tile>(t));
        Painter p{missing, 0};
        missingTexture(p);
    }

    const uint8_t* layer(const std::vector<uint8_t>& v, int t) const { return v.data() + static_cast<size_t>(t) * 1024; }

    bool isMissingPicture(int t) const { return std::memcmp(layer(atlas, t), missing.data(), 1024) == 0; }
};

TEST(PaintedTiles, EveryBlockFaceAndItemIconHasARealPainter)
{
    BlockRegistry::init();
    ItemRegistry::init();
    PaintedTileCheck check;
    std::set<int> shown;
    for (int id = 1; id < BlockRegistry::count(); ++id)
        for (const uint16_t t : BlockRegistry::get(static_cast<BlockId>(id)).tiles)
            if (t != kNoPictureTile && t < kTileCount)
                shown.insert(t);
    for (int id = 1; id < ItemRegistry::count(); ++id) {
        const int t = AtlasBuilder::itemAtlasTile(ItemRegistry::get(static_cast<ItemId>(id)), kTileCount);
        if (t != kNoPictureTile && t < kTileCount)
            shown.insert(t);
    }
    ASSERT_GT(shown.size(), 900u);
    std::vector<int> missing;
    for (const int t : shown)
        if (check.isMissingPicture(t))
            missing.push_back(t);
    EXPECT_TRUE(missing.empty()) << missing.size() << " tiles at the missing-texture picture, the first "
                                 << missing.front();
}

} // namespace
} // namespace tevak2
