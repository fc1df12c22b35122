#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Chunk;
class WorldGen;

// Deterministic buildings and landmarks, stamped chunk by chunk during generation.
namespace Structures {

// Stamps every structure whose footprint overlaps the chunk, writing only blocks inside it.
void stamp(const WorldGen& gen, Chunk& chunk);
// An accepted surface structure site reaches within radius r of the column.
bool nearSurfaceStructure(const WorldGen& gen, int x, int z, int r);
// The centre of a village within radius of the column. Declared with no
// effect until villages are placed: no village is ever found.
bool villageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& centre);

// Spawning's structure queries. Declared with no effect until the sewer
// vaults, fortresses, firehouses, settlements and boymoder villages are
// placed: none is ever found.
bool nearestSepticVault(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool zodazedFortressAt(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestFirehouse(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestStronghold(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestScatlingSettlement(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestDungwormBurrow(const WorldGen& gen, int x, int z, glm::ivec3& cell);
// The Inferno's Jade castle of the column's cell, and the nearest Zodazed
// fortress. Declared with no effect until they are placed: none is found.
bool nearestJadeCastle(const WorldGen& gen, int x, int z, glm::ivec3& pos);
bool nearestZodazedFortress(const WorldGen& gen, int x, int z, glm::ivec3& pos);
bool boymoderVillageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& cell);
// The centre of hut 0-5 around a boymoder village centre, at the village's y.
glm::ivec3 boymoderHutCenter(const glm::ivec3& village, int index);

// The car dealership's site. Declared with no effect until the dealership is
// placed: none is ever found.
bool evcoDealershipSite(const WorldGen& gen, glm::ivec3& site);

// The loot kind of a generated container at the cell (0: none). Declared with no
// effect until structure loot lands: no container is a generated one.
uint8_t lootKindAt(const WorldGen& gen, const glm::ivec3& cell);

} // namespace Structures
} // namespace tevak2
