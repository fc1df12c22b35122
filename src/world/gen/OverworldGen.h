#pragma once

#include <glm/vec3.hpp>

namespace tevak2 {

class Chunk;
class WorldGen;

// The overworld's chunk generator and the cell tests it shares with
// decoration, structures and spawning.
class OverworldGenerator {
public:
    explicit OverworldGenerator(const WorldGen& owner) : wg_(owner) {}

    void generate(Chunk& chunk) const;
    bool caveCarved(int x, int y, int z, int surface, bool ohio) const;
    bool seashellAt(int x, int z) const;
    bool raidAltarAtCell(int cellX, int cellZ, glm::ivec3& out) const;
    bool safeSpawnColumn(int x, int z, int radius) const;
    // Adds a fluid seed for each lava cell (y 8..92, at most 64) with air
    // below it or beside it inside the chunk, so generated lava starts flowing.
    static void seedFlowingLava(Chunk& chunk);

private:
    const WorldGen& wg_;
};

} // namespace tevak2
