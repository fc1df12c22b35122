#pragma once

#include <glm/vec3.hpp>

namespace tevak2 {

class Chunk;
class WorldGen;

// The overworld's chunk generator and the cell tests it shares with
// decoration, structures and spawning.
class OverworldGenerator {
public:
    explicit OverworldGenerator(const WorldGen& owner) : m_wg(owner) {}

    void generate(Chunk& chunk) const;
    bool caveCarved(int x, int y, int z, int surface, bool ohio) const;
    bool seashellAt(int x, int z) const;
    bool raidAltarAtCell(int cellX, int cellZ, glm::ivec3& out) const;
    bool safeSpawnColumn(int x, int z, int radius) const;

private:
    const WorldGen& m_wg;
};

} // namespace tevak2
