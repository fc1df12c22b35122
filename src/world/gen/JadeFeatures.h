#pragma once

// Grid features of the Jade world that both chunk generation and ore
// prediction evaluate: each test is a pure function of the seed and its cell,
// so prediction names exactly what generation builds.

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

class WorldGen;

namespace jade {

// The mixing steps of WorldGen::cellHash applied to one value.
inline uint32_t mixBits(uint32_t h)
{
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return h;
}

constexpr uint32_t kOilSalt = 0x0C0DE011u;
constexpr int kPitCell = 72;

// Two cubes of dense rose flint on the gravel dunes, one test per chunk.
struct FlintBoulder {
    int px, pz;     // first cube's corner
    int a, c;       // cube sizes
    int offX, offZ; // second cube's corner relative to the first
    int base;       // ground the cubes stand on
};
bool flintBoulderOf(const WorldGen& gen, int chunkX, int chunkZ, FlintBoulder& out);

// A silicon crystal with three to five arms in the Sakura forest, one test per chunk.
struct SiliconCluster {
    int px, pz;
    int s;      // surface height at the centre
    uint32_t h; // chunk hash: arm count, directions and lengths
};
bool siliconClusterOf(const WorldGen& gen, int chunkX, int chunkZ, SiliconCluster& out);

// A bowl of vibraphone ore ringed with jade crystal, on the 72-block grid.
struct VibraphonePit {
    int cx, cz;
    int b;      // 0 or 1: widens both radii
    int ri, ro; // bowl and rim radius
    int depth;
};
// The hash test of a cell alone; vibraphonePitValid decides whether it is built.
bool vibraphonePitCandidate(const WorldGen& gen, int cellX, int cellZ, VibraphonePit& out);
bool vibraphonePitValid(const WorldGen& gen, const VibraphonePit& pit);

// One raised block of a lavender mesa; every 48-block cell holds 24. A slab
// reaches at most 16 blocks from its centre, so only the slabs of a column's
// own cell and its eight neighbours can cover it.
struct CliffSlab {
    int32_t cx, cz;
    float cosA, sinA;
    int32_t halfLength, halfWidth, raise;
};
constexpr int kSlabCell = 48;
constexpr int kSlabsPerCell = 24;
void buildCellSlabs(const WorldGen& gen, int cellX, int cellZ, CliffSlab* out);
bool slabCovers(const CliffSlab& slab, int x, int z);
// The highest raise among the 24 slabs of one cell that cover the column, or
// `raise` when that is higher.
int coveringRaise(const CliffSlab* slabs, int x, int z, int raise);

// The highest raise of the cliff slabs covering a column, 0 when none does:
// a lavender cliff column stands at its natural height plus this.
int cliffRaiseAt(const WorldGen& gen, int x, int z);

// The hash part of a city cell; the candidate is a city only when cityClear
// holds at its centre.
bool cityCandidate(const WorldGen& gen, int cellX, int cellZ, int& x, int& z);
bool cityClear(const WorldGen& gen, int x, int z);

// The hash test of an oil-field cell; the candidate still needs the clearance
// test of WorldGen::jadeOilFieldCenter.
bool oilFieldCandidate(const WorldGen& gen, int cellX, int cellZ, int& x, int& z);

// One of the ten elemental stone ores of a chunk (k = 0..9).
struct ElementalOre {
    BlockId ore;
    int x, z; // column
    int y0;   // where the upward walk starts
};
bool elementalOreOf(const WorldGen& gen, int chunkX, int chunkZ, int k, ElementalOre& out);

// A hollow sphere whose shell is partly kinetic ore, one test per chunk.
struct KineticGeode {
    int gx, gy, gz;
    int e; // 0..2: inner radius 3 + e, outer 4 + e
};
bool kineticGeodeOf(const WorldGen& gen, int chunkX, int chunkZ, KineticGeode& out);
bool kineticShellOre(uint32_t seed, int x, int y, int z);

// Per path point of an electric cave: bit 0 clear places conductive ore,
// bit 3 picks the side, bits 5.. the height offset.
uint32_t conductiveHash(uint32_t seed, int x, int y, int z);

} // namespace jade
} // namespace tevak2
