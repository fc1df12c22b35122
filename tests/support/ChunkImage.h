#pragma once

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

// What a chunk holds, for bit-for-bit comparison. A capture fills only the
// parts it names; the others stay empty and compare equal.
struct ChunkImage {
    std::vector<uint16_t> blocks;
    std::vector<uint8_t> states;
    std::array<uint16_t, 256> heights{};
    tevak2::Chunk::State state = tevak2::Chunk::State::Empty;
    std::vector<glm::ivec3> seeds;

    bool operator==(const ChunkImage&) const = default;
};

// Every block and state byte.
inline ChunkImage captureCells(const tevak2::Chunk& c)
{
    ChunkImage img;
    img.blocks.reserve(65536);
    img.states.reserve(65536);
    for (int y = 0; y < 256; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                img.blocks.push_back(static_cast<uint16_t>(c.getBlock(x, y, z)));
                img.states.push_back(c.getBlockState(x, y, z));
            }
        }
    }
    return img;
}

// The cells and the heightmap.
inline ChunkImage captureCellsAndHeights(const tevak2::Chunk& c)
{
    ChunkImage img = captureCells(c);
    for (int i = 0; i < 256; ++i)
        img.heights[i] = c.heightmap()[i];
    return img;
}

// Everything generation leaves: cells, heightmap, state and the fluid seeds,
// which the capture takes out of the chunk.
inline ChunkImage captureGenerated(tevak2::Chunk& c)
{
    ChunkImage img = captureCellsAndHeights(c);
    img.seeds = c.takeFluidSeeds();
    img.state = c.state();
    return img;
}

// A fresh chunk generated at pos, captured with the given capture.
template <class Capture>
ChunkImage generateImage(const tevak2::WorldGen& gen, tevak2::ChunkPos pos, Capture capture)
{
    tevak2::Chunk c(pos);
    gen.generateChunk(c);
    return capture(c);
}

// A fresh chunk generated at pos, its cells captured.
inline ChunkImage generateCells(const tevak2::WorldGen& gen, tevak2::ChunkPos pos)
{
    return generateImage(gen, pos, captureCells);
}

} // namespace testsupport
