// The Jade world's cities: a street grid over the city area and up to sixteen
// towers with storeys, staircases, chests and one to three cat creators.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tevak2 {

namespace {

int cityFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// The remainder for a positive m, kept in 0 to m - 1 for negative v too: cityMod(-12, 22) is 10,
// where % alone gives -12.
int cityMod(int v, int m) { return ((v % m) + m) % m; }

struct CityTower {
    int x;
    int z;
    int half;
    int storeys;
};

void cityStreets(const WorldGen& gen, int JX, int JZ, int G, const StampWriter& w)
{
    for (int z = JZ - 44; z <= JZ + 44; ++z)
        for (int x = JX - 44; x <= JX + 44; ++x) {
            if (x < w.baseX || x > w.baseX + 15 || z < w.baseZ || z > w.baseZ + 15 || !gen.jadeCityRegionAt(x, z))
                continue;
            // Distance to the nearest street centre line; the lines lie 22 apart, with one through
            // the city's centre. An x 20 blocks east gives |31 mod 22 - 11| = 2, still asphalt.
            // Distances 0 to 2 are street, 3 and 4 pavement; from 5 on the ground is left for the
            // towers.
            const int sx = std::abs(cityMod(x - JX + 11, 22) - 11);
            const int sz = std::abs(cityMod(z - JZ + 11, 22) - 11);
            if (sx < 3 || sz < 3) {
                w.put(x, G, z, BlockId::Asphalt);
                if (sx == 0 || sz == 0)
                    w.put(x, G - 1, z, BlockId::Pipe);
            } else if (sx < 5 || sz < 5) {
                w.put(x, G, z, BlockId::Schist);
            }
        }
}

// Depends on the seed, the tower's centre and the storey alone, so each chunk that holds part of a
// tower reaches the same verdict. The unsigned casts make negative coordinates and large products
// wrap.
uint32_t cityStoreyChestHash(uint32_t seed, int tx, int tz, int i)
{
    uint32_t c = (static_cast<uint32_t>(tx) * 374761393u - static_cast<uint32_t>(i) * 1469468125u) ^
                 (static_cast<uint32_t>(tz) * 668265263u + static_cast<uint32_t>(i) * 1809768135u) ^
                 ((seed ^ 0xC4E57u) + 0x9E3779B9u);
    c ^= c >> 13;
    c *= 1274126177u;
    return c ^ (c >> 16);
}

void cityTower(const WorldGen& gen, int G, const CityTower& t, BlockId W, BlockId alt, const StampWriter& w)
{
    const int h = t.half;
    if (t.x + h < w.baseX || t.x - h > w.baseX + 15 || t.z + h < w.baseZ || t.z - h > w.baseZ + 15)
        return;
    // Each storey takes five layers, a slab and four of room, and the last slab is the roof: four
    // storeys put slabs at G, G + 5, G + 10, G + 15 and G + 20, alternating between the two
    // bricks.
    for (int y = G; y <= G + 5 * t.storeys; ++y) {
        const int r = (y - G) % 5;
        for (int z = t.z - h; z <= t.z + h; ++z)
            for (int x = t.x - h; x <= t.x + h; ++x) {
                if (r == 0) {
                    w.put(x, y, z, ((y - G) / 5) % 2 == 0 ? W : alt);
                    continue;
                }
                const bool border = x == t.x - h || x == t.x + h || z == t.z - h || z == t.z + h;
                BlockId b = BlockId::Air;
                if (border)
                    b = (r == 2 || r == 3) && ((x + z + y) & 1) == 0 ? BlockId::Glass : W;
                if (z == t.z - h && (y == G + 1 || y == G + 2) && std::abs(x - t.x) <= 1)
                    b = BlockId::Air;
                w.put(x, y, z, b);
            }
    }
    for (int i = 0; i < t.storeys; ++i) {
        const int e = G + 5 * i;
        w.put(t.x, e + 4, t.z, BlockId::RoseGoldChandelier);
        // 42 of 100 hash values give a chest. With the smaller half of 5 the interior ends at x +
        // 4, so the chest still stands inside the wall.
        if (cityStoreyChestHash(gen.seed(), t.x, t.z, i) % 100u <= 41u && e <= 254)
            w.putChest(t.x + 4, e + 1, t.z - 3);
        // Four steps climb from e + 1 to e + 4, and the slab above is opened over them, which is
        // why this follows the layer loop. The top storey has no stairs, so the roof stays closed.
        if (i < t.storeys - 1) {
            for (int s = 0; s < 4; ++s)
                if (w.put(t.x - 4 + s, e + 1 + s, t.z + 3, BlockId::JadeCrystalBrickStairs))
                    w.putState(t.x - 4 + s, e + 1 + s, t.z + 3, 3);
            for (int x = t.x - 4; x <= t.x - 1; ++x)
                w.put(x, e + 5, t.z + 3, BlockId::Air);
        }
    }
}

void emitJadeCity(const WorldGen& gen, int JX, int JZ, const StampWriter& w)
{
    const int G = gen.terrainHeightAt(JX, JZ);
    cityStreets(gen, JX, JZ, G, w);
    std::vector<CityTower> towers;
    for (int oz : {-33, -11, 11, 33})
        for (int ox : {-33, -11, 11, 33}) {
            const int tx = JX + ox;
            const int tz = JZ + oz;
            if (!gen.jadeCityRegionAt(tx, tz))
                continue;
            // Separate bits of one hash choose the tower: f = 0x1022 gives half 6, storeys (2 | 4)
            // = 6 and lavender walls. Storeys range from 4 to 7.
            const uint32_t f = Structures::cellHash(gen.seed(), tx, tz, 0x70A3C17u);
            const CityTower t{tx, tz, 5 + static_cast<int>((f >> 12) & 1u), static_cast<int>((f & 3u) | 4u)};
            const bool lavender = (f >> 5) & 1u;
            // Recorded even when cityTower skips a tower outside the chunk: the creator draw below
            // needs the same list in every chunk, or neighbours would disagree on the spots.
            towers.push_back(t);
            cityTower(gen, G, t, lavender ? BlockId::LavenderBricks : BlockId::JadeCrystalBricks,
                      lavender ? BlockId::JadeCrystalBricks : BlockId::LavenderBricks, w);
        }
    std::vector<glm::ivec3> candidates;
    for (const CityTower& t : towers)
        for (int i = 0; i < t.storeys; ++i)
            candidates.push_back({t.x + t.half - 1, G + 5 * i + 1, t.z + t.half - 1});
    // Draws one to three spots, each in the high-x, high-z inner corner of a storey, clear of
    // chest and stairs. Erasing a drawn spot prevents repeats but shifts later indices, so the
    // list order is part of the result.
    const int k = static_cast<int>(Structures::cellHash(gen.seed(), JX, JZ, 0xCA7C0DEu) % 3u) + 1;
    for (int p = 0; p < k && !candidates.empty(); ++p) {
        const uint32_t c = Structures::cellHashMixed(gen.seed(), JX + 37 * p, JZ - 53 * p, 0xC47C0DEu);
        const size_t index = ((c >> 5) ^ (c >> 21)) % candidates.size();
        const glm::ivec3 at = candidates[index];
        w.put(at.x, at.y, at.z, BlockId::JadeCityCatCreator);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

} // namespace

void Structures::stampJadeCity(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Jade)
        return;
    // The margins exceed the streets' reach of 44 blocks and the towers' of 33 + 6, so a chunk at
    // a city's edge still finds its centre in a neighbouring cell.
    for (int cz = cityFloorDiv(w.baseZ - 46, kJadeCityCell); cz <= cityFloorDiv(w.baseZ + 62, kJadeCityCell); ++cz)
        for (int cx = cityFloorDiv(w.baseX - 46, kJadeCityCell); cx <= cityFloorDiv(w.baseX + 62, kJadeCityCell); ++cx) {
            int jx = 0;
            int jz = 0;
            if (gen.jadeCityCenter(cx, cz, jx, jz))
                emitJadeCity(gen, jx, jz, w);
        }
}

} // namespace tevak2
