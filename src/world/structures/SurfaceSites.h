#pragma once

// Where the overworld's surface buildings stand: one candidate per grid cell and
// kind from the world seed, checked against the terrain, then an
// order-independent conflict pass. Pure functions of the seed; safe on any thread.

#include <glm/vec2.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace tevak2 {

class WorldGen;

enum class SurfaceStructureKind : uint8_t {
    Village = 0, // placed by the villages, never here
    BunPalace = 1,
    FryDepot = 2,
    MapleMug = 3,
    IceCastle = 4,
    FarmersMarket = 5,
    BiscuitBarn = 6,
    DataCenter = 7,
    EVCODealership = 8,
    PellvarYacht = 9,
    SteelMill = 10,
    BordentownTruckStop = 11,
};

// An accepted site; (kind, cell) is its identity. x is world X, y world Z.
struct SurfaceStructureSite {
    SurfaceStructureKind kind = SurfaceStructureKind::Village;
    glm::ivec2 cell{0};
    glm::ivec2 center{0};
    int32_t radius = 0;

    bool operator==(const SurfaceStructureSite&) const = default;
};

struct SurfaceCandidate {
    SurfaceStructureSite site;
    uint32_t priority = 0;
};

// The world's single car dealership.
struct EvcoDealershipCell {
    glm::ivec2 cell{0};
    glm::ivec2 anchor{0};
};

namespace Structures {

// The structure grids' cell hash: the mixed value and the final value of (seed, a, b, salt).
uint32_t cellHashMixed(uint32_t seed, int a, int b, uint32_t salt);
uint32_t cellHash(uint32_t seed, int a, int b, uint32_t salt);
// The hash's second step on any value.
uint32_t structureMix(uint32_t v);

// Accepted sites whose square centre ± (radius + 2) meets the inclusive window;
// windows wider than 192 blocks are computed directly, others through the tile cache.
std::vector<SurfaceStructureSite> surfaceSitesNear(const WorldGen& gen, int minX, int maxX, int minZ, int maxZ);
// The same, always through the tile cache.
std::vector<SurfaceStructureSite> surfaceSitesNearTiled(const WorldGen& gen, int minX, int maxX, int minZ, int maxZ);
std::vector<SurfaceStructureSite> acceptedSurfaceSites(const WorldGen& gen, int minX, int maxX, int minZ, int maxZ,
                                                       bool tiled);
// The direct computation over the window, and its candidate gathering.
std::vector<SurfaceStructureSite> acceptedSurfaceSitesUncached(const WorldGen& gen, int minX, int maxX, int minZ,
                                                               int maxZ);
std::vector<SurfaceCandidate> collectSurfaceCandidates(const WorldGen& gen, int minX, int maxX, int minZ, int maxZ);
// How many site tiles the calling thread has built for the tile cache; tests
// read it to show which thread a long build ran on.
uint64_t siteTilesBuiltOnThisThread();

// Fills the tile cache for the tiles within `reach` blocks of each column
// (the players), so that site queries near them find them built; a worker's call.
void warmSurfaceSiteTiles(const WorldGen& gen, const std::vector<std::pair<int, int>>& columns, int reach);

// The anchor moved to the first spot, ring by ring in 4-block steps out to 48
// blocks, whose footprint (the centre, corners and edge midpoints r away)
// lies off river channels and valleys on ground at 64 or above; the anchor
// itself when it already does or no spot does.
glm::ivec2 dryAnchorNear(const WorldGen& gen, int x, int z, int r);

// The world's one dealership cell, searched once per world and then shared by
// every thread; the second form searches again.
EvcoDealershipCell evcoUniqueSite(const WorldGen& gen);
EvcoDealershipCell evcoUniqueSiteUncached(const WorldGen& gen);

// The candidate anchor of one kind in one cell, by the kind's own placement
// rule (chance, jitter, dry shift, biome test; the steel mill's patch centre,
// the dealership's unique cell). The conflict pass is not applied.
bool surfaceCandidateOfCell(const WorldGen& gen, SurfaceStructureKind kind, int cellX, int cellZ, int& x, int& z);

// Turns an offset by quarter turns (only the low two bits count).
glm::ivec2 rotateOffset(glm::ivec2 offset, int turns);

} // namespace Structures
} // namespace tevak2
