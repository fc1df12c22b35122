#pragma once

#include "world/gen/DecorFrame.h"

#include <cstdint>

namespace tevak2 {

class WorldGen;

// The decoration passes, in the order Decorator::decorate runs them. The frame
// walks the grids, draws each cell's hash with the pass's salt and seeds the
// chunk streams; a pass decides and stamps. x, z are world coordinates.
namespace decor {

// Column tests shared by the surface passes (DecorTrees.cpp).
// No river channel and no creek channel inside a creek region.
bool clearOfWaterCourses(const WorldGen& gen, int x, int z);
// Ground at sea level or higher, clear of water courses, no surface structure within 3.
bool columnPlaceable(const WorldGen& gen, int x, int z, int terrainHeight);

// Trees, bushes, stumps and boulders (DecorTrees.cpp).
// The tree of the column's biome rooted on the column, or nothing.
void stampTree(Stamper& st, const WorldGen& gen, int x, int z, uint32_t seed);
// One palm tree on a dry desert column; structures are not looked at.
void stampPalmTree(Stamper& st, const WorldGen& gen, int x, int z, uint32_t seed);
// A boulder of stone and cobblestone bedded into the ground; h is its cell hash.
void stampBoulder(Stamper& st, const WorldGen& gen, int x, int z, uint32_t h);
// Pass 1, 5-block cells: biome trees, jungle and rubber trees, Ohio meme pillars, the Taiwan foundry.
void treeCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 2, 9-block cells: boulders, stumps and bushes.
void shrubCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);

// Ponds, oases, ice features, water plants and cliff springs (DecorWater.cpp).
// Pass 3, 37-block cells.
void pondCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 5, each column of the chunk; k is the column's hash.
void waterPlantColumn(Stamper& st, const WorldGen& gen, int x, int z, uint32_t k);
// Pass 12, once per chunk.
void desertOasis(Stamper& st, const WorldGen& gen, uint32_t h);
// Pass 13, once per chunk.
void purpleIceRing(Stamper& st, const WorldGen& gen, uint32_t h);
// Pass 14, 82-block cells.
void purpleIceSpireCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 17, 40-block cells; the spring query draws its own hash.
void cliffSpringFalls(Stamper& st, const WorldGen& gen, int cx, int cz);

// Ores and the Ohio underground (DecorOres.cpp).
// Pass 6: the ore table from one chunk stream.
void oreVeins(Stamper& st, DecorStream& rng);
// Pass 7: uranium under the creeks.
void uraniumDeposits(Stamper& st, const WorldGen& gen, DecorStream& rng);
// Pass 8: meme ore in Ohio cave stone.
void ohioMemeOre(Stamper& st, const WorldGen& gen, DecorStream& rng);
// Pass 9, each column of the chunk.
void ohioCaveFloorColumn(Stamper& st, const WorldGen& gen, int x, int z);
// Pass 10, 13-block cells.
void ohioCavernCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 11, 17-block cells.
void ohioSinkholeCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);

// Ground patches and plants (DecorGround.cpp).
// Pass 16, each column of the chunk.
void groundColumn(Stamper& st, const WorldGen& gen, int x, int z);

// Themed surface objects (DecorThemed.cpp).
// Pass 4, 13-block cells; also the inferno's hairdryer pass.
void hairdryerCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 15, 1024-block cells.
void roadsideStoreCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h);
// Pass 1 in the Ohio and Taiwan biomes, at the tree cell's column.
void memePillar(Stamper& st, const WorldGen& gen, int x, int z);
void chipFoundry(Stamper& st, const WorldGen& gen, int x, int z);

} // namespace decor
} // namespace tevak2
