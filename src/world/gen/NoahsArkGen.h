#pragma once

#include "block/BlockId.h"

namespace tevak2 {

class Chunk;
class WorldGen;

// The ark world's generator: open sea to the horizon and one ship at the origin.
class ArkGenerator {
public:
    explicit ArkGenerator(const WorldGen& owner) : wg_(owner) {}

    // The ship at a cell: kBlockCount where the ship has no say.
    BlockId blockAt(int x, int y, int z) const;
    void generate(Chunk& chunk) const;

private:
    const WorldGen& wg_;
};

} // namespace tevak2
