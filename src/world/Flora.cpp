#include "world/Flora.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"

#include <algorithm>

namespace tevak2::Flora {
namespace {

// The soil a grass-type block becomes under cover; air for other blocks.
BlockId buriedSoil(BlockId id)
{
    switch (id) {
    case BlockId::Grass: return BlockId::Dirt;
    case BlockId::OhioGrass: return BlockId::CursedDirt;
    case BlockId::SolGrass: return BlockId::SolSoil;
    case BlockId::SakuraGrass: return BlockId::SakuraDirt;
    case BlockId::CirrusGrass: return BlockId::CirrusDirt;
    case BlockId::ZodazedTurf: return BlockId::ZodazedSoil;
    default: return BlockId::Air;
    }
}

} // namespace

void settleGenerated(Chunk& chunk)
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            // The heightmap is one past the topmost block; that block has only air above.
            int top = std::min<int>(chunk.height(x, z), 256) - 1;
            BlockId above = BlockId::Air;
            for (int y = top; y >= 2; --y) {
                BlockId id = chunk.getBlock(x, y, z);
                BlockId soil = buriedSoil(id);
                if (soil != BlockId::Air) {
                    const BlockDef& cover = BlockRegistry::get(above);
                    if (cover.opaque || cover.liquid) {
                        chunk.setBlock(x, y, z, soil);
                        id = soil;
                    }
                }
                above = id;
            }
        }
    }
}

} // namespace tevak2::Flora
