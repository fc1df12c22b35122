#pragma once

#include "world/Chunk.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace benchsupport {

// Roughly what generation leaves: bedrock, stone with scattered ores (diamonds
// low down), a dirt and grass cap on rolling ground, water up to sea level in
// the dips, a few trees; compacted, with its heightmap. The same position
// always gives the same chunk.
inline std::unique_ptr<tevak2::Chunk> generatedLikeChunk(tevak2::ChunkPos pos)
{
    using tevak2::BlockId;
    auto c = std::make_unique<tevak2::Chunk>(pos);
    uint32_t h = static_cast<uint32_t>(pos.x * 73856093) ^ static_cast<uint32_t>(pos.z * 19349663) ^ 0x9E3779B9u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return h;
    };
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const float wx = static_cast<float>(pos.x * 16 + x);
            const float wz = static_cast<float>(pos.z * 16 + z);
            const int top = 62 + static_cast<int>(std::lround(5.0 * std::sin(wx * 0.11) + 4.0 * std::cos(wz * 0.07)));
            c->setBlock(x, 0, z, BlockId::Bedrock);
            for (int y = 1; y < top - 3; ++y) {
                const uint32_t r = next() % 100;
                BlockId id = BlockId::Stone;
                if (r < 2)
                    id = BlockId::CoalOre;
                else if (r < 3)
                    id = BlockId::IronOre;
                else if (r < 4 && y < 16)
                    id = BlockId::DiamondOre;
                c->setBlock(x, y, z, id);
            }
            for (int y = top - 3; y < top; ++y)
                c->setBlock(x, y, z, BlockId::Dirt);
            c->setBlock(x, top, z, top < 62 ? BlockId::Sand : BlockId::Grass);
            for (int y = top + 1; y <= 62; ++y)
                c->setBlock(x, y, z, BlockId::Water);
            if (top > 63 && next() % 40 == 0) {
                for (int y = top + 1; y < top + 5; ++y)
                    c->setBlock(x, y, z, BlockId::WoodOak);
            }
        }
    }
    c->compact();
    c->computeHeightmap();
    return c;
}

} // namespace benchsupport
