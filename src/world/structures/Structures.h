#pragma once

#include "world/structures/LootKind.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Chunk;
class WorldGen;
struct RiverCrossing;

// Deterministic buildings and landmarks, stamped chunk by chunk during generation.
namespace Structures {

// Stamps every structure whose footprint overlaps the chunk, writing only blocks inside it.
void stamp(const WorldGen& gen, Chunk& chunk);
// An accepted surface structure site reaches within radius r of the column.
bool nearSurfaceStructure(const WorldGen& gen, int x, int z, int r);
// The older village query: always false, the output untouched.
bool villageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& centre);
bool nearestVillage(const WorldGen& gen, int x, int z, glm::ivec3& centre);

// Nearest-landmark queries: true with the landmark's position, false (output
// untouched) outside the landmark's world kinds or when none is in reach.
bool nearestDungeon(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestFirehouse(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestJadeCity(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestJadeCastle(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestZodazedFortress(const WorldGen& gen, int x, int z, glm::ivec3& out);
// The fortress of the column's own cell, written whenever there is one; true
// within 32 blocks on x and 48 on z of it.
bool zodazedFortressAt(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool cornPalaceCellEnabled(const WorldGen& gen, int cellX, int cellZ);
bool nearestCornPalace(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestStronghold(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestScatlingSettlement(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestSepticVault(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestPumpStation(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestGarbageCompactor(const WorldGen& gen, int x, int z, glm::ivec3& cell);
bool nearestDungwormBurrow(const WorldGen& gen, int x, int z, glm::ivec3& cell);
// The Weed world's stadium centre, two above its floor; false in every other world.
bool bisonStadiumLocation(const WorldGen& gen, glm::ivec3& out);

// The first bridged main-river crossing in square rings 0-24 of 1024-block cells.
bool nearestRiverBridge(const WorldGen& gen, int x, int z, RiverCrossing& out);
// The bridge of one 1024-block grid cell, if it has one.
bool riverBridgeOfCell(const WorldGen& gen, int cellX, int cellZ, RiverCrossing& out);

// The sunken villages of the overworld: the one whose centre lies within 19
// blocks of the column, the nearest, and the nearest within radius. Positions
// are one above the plaza floor.
bool boymoderVillageAt(const WorldGen& gen, int x, int z, glm::ivec3& village);
bool nearestBoymoderVillage(const WorldGen& gen, int x, int z, glm::ivec3& village);
bool boymoderVillageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& cell);
glm::ivec3 boymoderShrineChest(const glm::ivec3& village);
// The centre of hut 0-5 around a boymoder village centre, at the village's y.
glm::ivec3 boymoderHutCenter(const glm::ivec3& village, int index);

// The nearest accepted surface building of one kind (overworld only), never
// farther than the kind's own reach; y is one above the terrain at the anchor
// (the yacht's deck level 64).
bool nearestBunPalace(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestFryDepot(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestMapleMug(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestFarmersMarket(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestBordentownTruckStop(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestIceCastle(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestDataCenter(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestPellvarYacht(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestBiscuitBarn(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestSteelMill(const WorldGen& gen, int x, int z, glm::ivec3& out);

// The centre column (x, z) of the world's single car dealership (overworld
// only); the nearest queries, the older bus-station name among them, answer
// its ground cell for every asking column.
bool evcoDealershipSite(const WorldGen& gen, glm::ivec2& centre);
bool nearestEVCODealership(const WorldGen& gen, int x, int z, glm::ivec3& out);
bool nearestBusStation(const WorldGen& gen, int x, int z, glm::ivec3& out);

// The loot kind of a generated chest at the cell (a LootKind; 0 none), from the
// seed, the mode and the position alone.
LootKind lootKindAt(const WorldGen& gen, const glm::ivec3& cell);

} // namespace Structures
} // namespace tevak2
