#pragma once

#include "block/BlockId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Chunk;
class WorldGen;
enum class Biome : uint8_t;
struct ChunkPos;

// An ore that generating a Jade chunk will place, at world coordinates.
struct JadeOrePrediction {
    BlockId ore = BlockId::Air;
    glm::ivec3 position{0};
};

// A charged cave of the Jade world: its mouth, heading and the cells it runs through.
struct JadeElectricCave {
    glm::ivec3 mouth{0};
    glm::ivec2 dir{0};
    std::vector<glm::ivec3> path;
};

// The Jade world's generator: lowland biomes, the lavender cliffs, the
// cities, oil fields, moon asteroid landings and the electric caves.
// Outside the Jade world its queries answer false or -1, except
// naturalHeight and lowlandBiomeAt, which have no mode test.
class JadeGenerator {
public:
    explicit JadeGenerator(const WorldGen& owner) : wg_(owner) {}

    void generate(Chunk& chunk) const;

    Biome lowlandBiomeAt(int x, int z) const;
    int naturalHeight(int x, int z) const;
    bool lavenderCliffRegionAt(int x, int z) const;
    int lavenderCliffHeightAt(int x, int z) const;
    int lavenderCliffBaseHeightAt(int x, int z) const;
    bool cityCenter(int cellX, int cellZ, int& outX, int& outZ) const;
    bool cityRegionAt(int x, int z) const;
    bool oilFieldCenter(int cellX, int cellZ, int& outX, int& outZ) const;
    bool nearestOilField(int x, int z, int& outX, int& outZ) const;
    bool moonAsteroidLanding(int chunkX, int chunkZ, int& outX, int& outZ) const;
    bool nearestMoonAsteroidLanding(int x, int z, int& outX, int& outZ) const;
    // Cells of 32 blocks; solved once per generator and cell, shared by all threads.
    bool electricCave(int cellX, int cellZ, JadeElectricCave& out) const;
    std::vector<JadeOrePrediction> predictOres(ChunkPos pos) const;

private:
    const WorldGen& wg_;
};

} // namespace tevak2
