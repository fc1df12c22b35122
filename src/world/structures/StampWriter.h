#pragma once

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

class Chunk;

// What every structure emitter writes through during generation: world
// coordinates, clipped to one chunk and to heights 1 to 255. Later writes win.
struct StampWriter {
    Chunk& chunk;
    int baseX; // chunk x * 16
    int baseZ; // chunk z * 16

    // False when the cell lies outside the chunk or the height range. Ids 71 and
    // 72 are the old growth stages of the sweet potato crop: written as block 70
    // with state 1 or 2.
    bool put(int x, int y, int z, BlockId id) const;
    bool putChest(int x, int y, int z) const { return put(x, y, z, BlockId::Chest); }
    // A state byte for a cell put has just written (stairs); nothing elsewhere.
    void putState(int x, int y, int z, uint8_t state) const;
};

} // namespace tevak2
