#pragma once

#include "block/BlockId.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <memory>

namespace benchsupport {

// Flat stone ground with its top at 64 over 3 x 3 chunks around the origin, a
// few slabs and posts to walk into.
inline void buildStoneGround(tevak2::World& w)
{
    using tevak2::BlockId;
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<tevak2::Chunk>(tevak2::ChunkPos{cx, cz});
            for (int y = 0; y < 64; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        c->setBlock(x, y, z, BlockId::Stone);
            for (int i = 0; i < 16; i += 3) {
                c->setBlock(i, 64, (i * 7) & 15, BlockId::StoneSlab);
                c->setBlock((i * 5) & 15, 64, i, BlockId::Planks);
                c->setBlock((i * 5) & 15, 65, i, BlockId::Planks);
            }
            c->compact();
            c->setState(tevak2::Chunk::State::Stitched);
            w.insertChunk(c);
        }
    }
}

} // namespace benchsupport
