// The ark of the flood world stands whole on both sides of its keel: the
// stern castle and its upper cabin, the hull's posts, the deck and the lamps.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

using namespace tevak2;

namespace {

// The block a freshly generated chunk holds at a world cell.
BlockId arkBlock(const WorldGen& gen, const glm::ivec3& c)
{
    Chunk chunk(ChunkPos{c.x >> 4, c.z >> 4});
    gen.generateChunk(chunk);
    return chunk.getBlock(c.x & 15, c.y, c.z & 15);
}

} // namespace

TEST(NoahsArk, ShipCellsOnBothSides)
{
    BlockRegistry::init();
    const WorldGen gen(1337u, GenMode::NoahsArk, SuperflatConfig{});
    const struct {
        glm::ivec3 at;
        BlockId block;
    } cells[] = {
        {{40, 66, 10}, BlockId::Planks},    {{40, 66, -10}, BlockId::Planks}, {{40, 66, 9}, BlockId::Air},
        {{40, 68, 10}, BlockId::Planks},    {{43, 70, 6}, BlockId::Planks},   {{43, 70, -6}, BlockId::Planks},
        {{43, 71, 6}, BlockId::Glass},      {{43, 70, 5}, BlockId::Air},      {{40, 74, 0}, BlockId::TorchLit},
        {{16, 60, 0}, BlockId::WoodOak},    {{16, 63, 0}, BlockId::TorchLit}, {{-32, 63, 0}, BlockId::TorchLit},
        {{-16, 58, 0}, BlockId::WoodOak},   {{17, 60, 0}, BlockId::Air},      {{0, 64, 0}, BlockId::Planks},
        {{-40, 60, 0}, BlockId::Glass},     {{16, 66, 14}, BlockId::TorchLit}, {{36, 69, 0}, BlockId::WoodOak},
    };
    for (const auto& c : cells)
        EXPECT_EQ(arkBlock(gen, c.at), c.block) << c.at.x << "," << c.at.y << "," << c.at.z;
}
