// The superflat layer text.

#include "server/Superflat.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Reduces a config to block and count pairs, in layer order, so a whole stack compares with one
// equality check.
std::vector<std::pair<BlockId, int>> layersOf(const SuperflatConfig& c)
{
    std::vector<std::pair<BlockId, int>> out;
    for (const SuperflatLayer& l : c.layers)
        out.emplace_back(l.block, l.count);
    return out;
}

const std::vector<std::pair<BlockId, int>> kDefault{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}};

} // namespace

TEST(Superflat, ParsesLayerText)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* text;
        std::vector<std::pair<BlockId, int>> layers;
    };
    // Counts are cut so the stack totals at most 256: 200 stone leaves 56 of the 100 dirt and
    // nothing for grass. A count may have a space before it or letters after it, but a name with a
    // leading space is not matched. An unknown name drops only its own layer; the default stack
    // returns when no layer is left.
    const Case cases[] = {
        {"bedrock:1,dirt:3,grass:1", kDefault},
        {"stone", {{BlockId::Stone, 1}}},
        {"stone:0", kDefault},
        {"stone:many", kDefault},
        {"stone:-4", kDefault},
        {"stone:99999999999", kDefault},
        {"stone:300", {{BlockId::Stone, 256}}},
        {"stone:200,dirt:100,grass:5", {{BlockId::Stone, 200}, {BlockId::Dirt, 56}}},
        {"stone: 7x", {{BlockId::Stone, 7}}},
        {"stone:a:2", kDefault},
        {" stone:2", kDefault},
        {"diamond:3", kDefault},
        {"nosuchblock:2,grass:2", {{BlockId::Grass, 2}}},
        {"", kDefault},
        {",,,", kDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layersOf(parseSuperflatConfig(c.text, 2)), c.layers) << c.text;

    // Biome numbers outside the known range, on either side, fall back to Plains, while 0 is a
    // real biome and is kept.
    EXPECT_EQ(parseSuperflatConfig("stone", 70).biome, Biome::Plains);
    EXPECT_EQ(parseSuperflatConfig("stone", -1).biome, Biome::Plains);
    EXPECT_EQ(parseSuperflatConfig("stone", 0).biome, Biome::Ocean);
}

TEST(Superflat, SerialisesLayers)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const SuperflatConfig defaults;
    EXPECT_EQ(serializeSuperflatLayers(defaults.layers), "bedrock:1,dirt:3,grass:1");
    EXPECT_EQ(layersOf(parseSuperflatConfig(serializeSuperflatLayers(defaults.layers), 2)), kDefault);
    // An empty list is written as the default stack, and a count of 0 as 1, since the parser would
    // not take "stone:0" as a layer.
    EXPECT_EQ(serializeSuperflatLayers({}), "bedrock:1,dirt:3,grass:1");
    EXPECT_EQ(serializeSuperflatLayers({{BlockId::Stone, 0}, {BlockId::Sand, 12}}), "stone:1,sand:12");
}
