// The superflat editors' lists, scrolling, sliders and layer limits.

#include "block/BlockRegistry.h"
#include "session/screens/SuperflatEditor.h"
#include "server/Superflat.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

// Checks the superflat editors' helper functions by direct calls, with no session or window: list
// contents, scroll limits, slider heights, layer limits and labels.
TEST(SuperflatEditor, BlockChooserListsEveryPlaceableBlockAndScrollsByRows)
{
    const std::vector<BlockId>& blocks = chooserBlocks();
    EXPECT_EQ(blocks.size(), 447u);
    EXPECT_EQ(blocks.front(), BlockId::Air);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), BlockId::CornGuardSpawner), 0);
    EXPECT_TRUE(std::is_sorted(blocks.begin(), blocks.end()));
    // One step moves a row of three entries, and the end stops with 30 still on the page: 447 - 30
    // = 417.
    EXPECT_EQ(scrollBlocks(0, 1), 3);
    EXPECT_EQ(scrollBlocks(0, -1), 0);
    EXPECT_EQ(scrollBlocks(0, 1000), 447 - 30);

    EXPECT_EQ(scrollLayers(0, 5, 7), 0) << "seven layers all fit";
    // With nine layers and seven in view, a step of 5 is cut to 9 - 7 = 2.
    EXPECT_EQ(scrollLayers(0, 5, 9), 2);
    EXPECT_EQ(scrollLayers(3, -9, 9), 0);
    EXPECT_EQ(scrollBiomes(0, 100, 12), 22 - 12);
    EXPECT_EQ(scrollBiomes(5, -100, 12), 0);
    EXPECT_GE(biomeRowsShown(620), 12);
}

TEST(SuperflatEditor, HeightsStayWithinOneToSixtyFourAndLayersWithinOneToTwentyFour)
{
    struct Case {
        float x;
        // Heights run from 1 to 64 over 630 units: halfway is 1 + 31.5 = 32.5, expected as 33, and
        // 5 units in is 1.5, expected as 2. Positions beyond either end take the end's height.
        int height;
    } cases[] = {{100, 1}, {50, 1}, {100 + 630, 64}, {2000, 64}, {100 + 315, 33}, {100 + 5, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(layerHeightAt(c.x, 100, 630), c.height) << c.x;

    BlockRegistry::init();
    std::vector<SuperflatLayer> layers{{BlockId::Bedrock, 1}};
    EXPECT_FALSE(removeSuperflatLayer(layers, 0)) << "the last layer stays";
    // Adds until it is refused, which takes 23 additions to the single starting layer.
    while (addSuperflatLayer(layers)) {
    }
    EXPECT_EQ(layers.size(), 24u);
    EXPECT_EQ(layers.back().block, BlockId::Grass);
    EXPECT_EQ(layers.back().count, 1);
    EXPECT_TRUE(removeSuperflatLayer(layers, 0));
    EXPECT_EQ(layers.size(), 23u);
    // With 23 layers left the highest index is 22.
    EXPECT_FALSE(removeSuperflatLayer(layers, 23)) << "an index past the end";
    EXPECT_EQ(serializeSuperflatLayers({{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}}),
              "bedrock:1,dirt:3,grass:1");
}

TEST(SuperflatEditor, NamesForTheChoosers)
{
    BlockRegistry::init();
    EXPECT_EQ(biomeLabel(2), "PLAINS");
    EXPECT_EQ(biomeLabel(7), "BLANK ROOM");
    // Numbers outside the list take the label of the nearest end, 0 or 65.
    EXPECT_EQ(biomeLabel(-4), biomeLabel(0));
    EXPECT_EQ(biomeLabel(400), biomeLabel(65));
    EXPECT_EQ(blockLabel(BlockId::Bedrock), "bedrock");
    EXPECT_EQ(blockLabel(BlockId::TallGrass).find('_'), std::string::npos);
}
