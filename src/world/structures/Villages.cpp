/*
 * Places sunken villages, at most one to a 256-block grid cell, and writes their blocks. A cell is
 * judged from the seed, the biome, the ground height and the water level, and each thread memoises
 * the verdict. The lookup queries and the emitter both go through that memo, so they agree on
 * where a village stands. The emitter works in offsets from the centre and plaza floor, and its
 * order matters: the bowl clears the space, plaza, huts, lamps and plants go in, and the tunnels
 * are cut last, each step overwriting what came before.
 */
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace tevak2 {

namespace {

// One judged village. The zeros are placeholders, so the fields mean something only after the cell
// was judged to have a village.
struct SunkenVillage {
    int x = 0;
    int z = 0;
    int g = 0; // plaza floor
    int w = 0; // water level above it
};

// Offsets from the village centre and plaza floor. minY is the floor layer, not open space: the
// water fills minY + 1 to maxY + 1, so a box from -6 to -4 gives a passage three blocks high at -5
// to -3.
struct VillageTunnelBox {
    int minX, minY, minZ, maxX, maxY, maxZ;
};

// Neighbouring boxes overlap, which is what joins them into one passage. Moving one box means
// checking that it still shares water with the next, and that the fixed fittings of the chamber
// still line up.
constexpr VillageTunnelBox kVillageTunnels[] = {
    {-1, -6, 7, 1, 0, 9},       // shaft down from the plaza
    {-10, -6, 7, 1, -4, 9},     // corridor toward -x
    {-11, -6, -2, -9, -4, 9},   // corridor toward -z
    {-11, -9, -3, -9, -4, -1},  // drop to the lower level
    {-11, -9, -3, 0, -7, -1},   // lower corridor toward +x
    {-2, -9, -9, 0, -7, -1},    // lower corridor toward -z
    {-4, -9, -13, 4, -5, -8},   // chamber
};

// Eight points about 14 blocks out, where the ground and water are tested as well as at the
// centre.
constexpr glm::ivec2 kVillageProbes[] = {{14, 0}, {10, 10}, {0, 14}, {-10, 10}, {-14, 0}, {-10, -10}, {0, -14}, {10, -10}};
// Each lamp stands about 7 blocks out, in the gap between two neighbouring huts; (5, 5) lies at 45
// degrees, between the huts at about 15 and 75.
constexpr glm::ivec2 kVillageLamps[] = {{5, 5}, {-2, 7}, {-7, 2}, {-5, -5}, {2, -7}, {7, -2}};

// One entry for each x offset from -4 to 4, the same read from either end.
constexpr BlockId kVillageChamberFloor[9] = {
    BlockId::LavenderMarble, BlockId::MossyCobblestone, BlockId::StoneBricks, BlockId::LavenderMarble, BlockId::StoneBricks,
    BlockId::LavenderMarble, BlockId::StoneBricks,      BlockId::MossyCobblestone, BlockId::LavenderMarble,
};

// Aquatic biomes count, except rivers and the sulfur sea.
bool villageWaterBiome(const WorldGen& gen, int x, int z)
{
    const Biome b = gen.biomeAt(x, z);
    return b != Biome::River && b != Biome::SulfurSea && WorldGen::biomeStats(b).aquatic;
}

// A water level above 62 is taken only from river samples of feature 2; everything else falls back
// to 62.
int villageWaterLevel(const WorldGen& gen, int x, int z)
{
    const RiverSample s = gen.riverSampleAt(x, z);
    return s.feature == 2 && s.waterY > 62 ? s.waterY : 62;
}

bool boymoderVillageInfoUncached(const WorldGen& gen, int cellX, int cellZ, SunkenVillage& v);

// Cells without a village are remembered too, so a rejected cell is not tested against the terrain
// again.
struct VillageMemo {
    bool exists = false;
    SunkenVillage v;
};

// Thread-local: a worker or the main thread remembers the cells it has judged,
// since compass queries and neighbouring chunks ask the same cells again.
// The memo holds one world's cells at a time.
thread_local std::unordered_map<uint64_t, VillageMemo> tVillageMemo;
// The map starts empty, so even a world whose id equals this start value finds nothing stale.
thread_local uint64_t tVillageMemoWorld = ~uint64_t{0};
constexpr size_t kVillageMemoLimit = 1u << 16;

// The village of one cell: its centre column, the ground height there and the
// water level above it; written only when the cell has a village.
bool boymoderVillageInfo(const WorldGen& gen, int cellX, int cellZ, int& x, int& z, int& g, int& w)
{
    // Tested before the memo, so a query from another mode does not clear the overworld's cells.
    if (gen.mode() != GenMode::Overworld)
        return false;
    if (gen.memoWorld() != tVillageMemoWorld) {
        tVillageMemo.clear();
        tVillageMemoWorld = gen.memoWorld();
    }
    // The casts to 32 bits stop a negative cellZ from spreading its sign into the upper half. Cell
    // (-1, 2) gives 0xFFFFFFFF00000002.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(cellX)) << 32) | static_cast<uint32_t>(cellZ);
    auto it = tVillageMemo.find(key);
    if (it == tVillageMemo.end()) {
        // The whole map is dropped when it is over the limit. This happens before the insertion,
        // so the iterator used below stays valid.
        if (tVillageMemo.size() > kVillageMemoLimit)
            tVillageMemo.clear();
        VillageMemo m;
        m.exists = boymoderVillageInfoUncached(gen, cellX, cellZ, m.v);
        it = tVillageMemo.emplace(key, m).first;
    }
    const VillageMemo& m = it->second;
    if (m.exists) {
        x = m.v.x;
        z = m.v.z;
        g = m.v.g;
        w = m.v.w;
    }
    return m.exists;
}

// Tests run from the cheap hash to the terrain lookups, and v is written only once all have
// passed. The result depends only on the world and the cell, which is what lets it be memoised.
bool boymoderVillageInfoUncached(const WorldGen& gen, int cellX, int cellZ, SunkenVillage& v)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    const uint32_t h = Structures::cellHash(gen.seed(), cellX, cellZ, 0xB0E1D3u);
    // Remainders 0 to 59 pass, so about 60 cells in 100 go on to the terrain tests.
    if (h % 100u >= 60u)
        return false;
    // The offset within the cell runs from 32 to 223. The bowl of radius 17 therefore stays inside
    // its own cell, and villages in different cells are at least 256 + 32 - 223 = 65 blocks apart
    // on one axis.
    const int x = cellX * 256 + 32 + static_cast<int>(h % 192u);
    const int z = cellZ * 256 + 32 + static_cast<int>((h >> 9) % 192u);
    if (!villageWaterBiome(gen, x, z))
        return false;
    const int g = gen.terrainHeightAt(x, z);
    const int w = villageWaterLevel(gen, x, z);
    // At least 10 blocks of water must stand over the plaza floor. The bowl and the kelp rely on
    // this depth to stay under the surface.
    if (w - g <= 9)
        return false;
    for (const glm::ivec2& p : kVillageProbes) {
        const int px = x + p.x;
        const int pz = z + p.y;
        if (!villageWaterBiome(gen, px, pz))
            return false;
        const int t = gen.terrainHeightAt(px, pz);
        // The rim may be shallower than the centre, but needs 7 blocks of water and ground within
        // 7 blocks of the plaza height, which limits how far the bowl must fill or dig.
        if (villageWaterLevel(gen, px, pz) - t < 7 || std::abs(t - g) > 7)
            return false;
    }
    v = {x, z, g, w};
    return true;
}

int villageRound(float v) { return static_cast<int>(std::lround(v)); }

// Writes at offsets from the plaza floor, where dy 0 is the floor itself. The fields are ordered
// x, g, z, and the initialiser must follow that. It holds a reference, so it must not outlive the
// StampWriter.
struct VillageWriter {
    const StampWriter& w;
    int x;
    int g;
    int z;
    void at(int dx, int dy, int dz, BlockId b) const { w.put(x + dx, g + dy, z + dz, b); }
};

// Levels a disc of radius 17 to the plaza height. Low ground is filled with sand and high ground
// is replaced by water, so everything built later starts from a flat floor with clear water above
// it.
void villageBowl(const WorldGen& gen, const SunkenVillage& v, const StampWriter& w)
{
    for (int dz = -17; dz <= 17; ++dz)
        for (int dx = -17; dx <= 17; ++dx) {
            const int r2 = dx * dx + dz * dz;
            if (r2 > 289)
                continue;
            const int cx = v.x + dx;
            const int cz = v.z + dz;
            // Columns outside the chunk cost a terrain lookup for nothing.
            if (cx < w.baseX || cx > w.baseX + 15 || cz < w.baseZ || cz > w.baseZ + 15)
                continue;
            const int t = gen.terrainHeightAt(cx, cz);
            // Starting two below the lower of floor and ground closes any gap under the floor.
            // With the floor at 40 and ground at 36, sand fills 34 to 39.
            for (int y = std::min(v.g, t) - 2; y <= v.g - 1; ++y)
                w.put(cx, y, cz, BlockId::Sand);
            w.put(cx, v.g, cz, r2 < 50 ? BlockId::CoralSand : BlockId::Sand);
            // Water reaches the old ground height or 7 above the floor, whichever is higher, and
            // stops one below the water level. With floor 40, ground 45 and level 62, it fills 41
            // to 47; ground at 50 raises that to 50.
            const int top = std::min(std::max(t, v.g + 7), v.w - 1);
            for (int y = v.g + 1; y <= top; ++y)
                w.put(cx, y, cz, BlockId::Water);
        }
}

void villagePlaza(const VillageWriter& p)
{
    for (int dz = -5; dz <= 5; ++dz) {
        // The middle five rows are raised by one, which is why the shrine's posts and the shell
        // under the chest start at 2.
        const int dy = std::abs(dz) > 2 ? 0 : 1;
        p.at(-2, dy, dz, BlockId::LavenderMarble);
        p.at(2, dy, dz, BlockId::LavenderMarble);
        for (int dx = -1; dx <= 1; ++dx)
            p.at(dx, dy, dz, BlockId::StoneBricks);
    }
    for (int dz : {-2, 2}) {
        for (int dx : {-2, 2}) {
            p.at(dx, 2, dz, BlockId::Lumenite);
            p.at(dx, 3, dz, BlockId::LavenderMarble);
            p.at(dx, 4, dz, BlockId::MossyCobblestone);
        }
        for (int dx = -2; dx <= 2; ++dx)
            p.at(dx, 5, dz, BlockId::LavenderMarble);
        p.at(0, 6, dz, BlockId::StoneBricksSlab);
    }
    p.at(0, 2, 0, BlockId::Seashell);
    // boymoderShrineChest must name this same block, 3 above the floor.
    p.w.putChest(p.x, p.g + 3, p.z);
    for (int dy = 1; dy <= 4; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            p.at(-5, dy, dz, BlockId::CrystalBookcase);
    struct Single {
        int dx, dy, dz;
        BlockId b;
    };
    static constexpr Single kSingles[] = {
        {-5, 3, -2, BlockId::Obsidian}, {-5, 2, -3, BlockId::Obsidian}, {-5, 3, 2, BlockId::Obsidian},
        {-5, 2, 3, BlockId::Obsidian},  {-4, 4, -1, BlockId::Obsidian}, {-4, 4, 1, BlockId::Obsidian},
        {5, 1, 0, BlockId::Obsidian},   {5, 2, 0, BlockId::PurpleIce},  {5, 3, 0, BlockId::PurpleIce},
        {5, 4, 0, BlockId::Snow},       {5, 5, 0, BlockId::Ice},        {5, 3, -1, BlockId::Ice},
        {5, 4, 1, BlockId::Ice},        {-5, 1, 0, BlockId::Lumenite},  {5, 1, 2, BlockId::Lumenite},
    };
    // Comes after the bookcases because the entry at (-5, 1, 0) replaces one of them with a light.
    for (const Single& s : kSingles)
        p.at(s.dx, s.dy, s.dz, s.b);
}

// Builds one 5 by 5 hut around the offset c, whose y component holds the z offset. For the hut at
// (3, 11) the z axis dominates, so the door is at (3, 9), facing the plaza.
void villageHut(const VillageWriter& p, const glm::ivec2& c)
{
    const bool alongZ = std::abs(c.x) < std::abs(c.y);
    // The door wall faces the village centre along the dominant axis.
    const int doorSide = alongZ ? (c.y > 0 ? -2 : 2) : (c.x > 0 ? -2 : 2);
    for (int l = -2; l <= 2; ++l)
        for (int m = -2; m <= 2; ++m) {
            const int hx = c.x + m;
            const int hz = c.y + l;
            p.at(hx, 0, hz, BlockId::Obsidian);
            const bool wall = std::abs(m) == 2 || std::abs(l) == 2;
            if (!wall) {
                for (int dy = 1; dy <= 3; ++dy)
                    p.at(hx, dy, hz, BlockId::Water);
            } else {
                const int along = alongZ ? l : m; // across the door axis
                const int across = alongZ ? m : l;
                const bool middle = across == 0;
                const bool door = middle && along == doorSide;
                // The middle of each wall gets glass at height 2, apart from the door's wall,
                // since the door is tested first.
                const bool window = middle || ((alongZ ? l : m) == 0 && std::abs(across) == 2);
                const bool corner = std::abs(m) == 2 && std::abs(l) == 2;
                if (door) {
                    p.at(hx, 1, hz, BlockId::Water);
                    p.at(hx, 2, hz, BlockId::Water);
                } else {
                    p.at(hx, 1, hz, BlockId::Obsidian);
                    p.at(hx, 2, hz, window ? BlockId::Glass : BlockId::Obsidian);
                }
                p.at(hx, 3, hz, corner ? BlockId::Obsidian : BlockId::InfernoBrick);
            }
            const bool centre = m == 0 && l == 0;
            p.at(hx, 4, hz, centre ? BlockId::Lumenite : (wall ? BlockId::RoofTilesSlab : BlockId::RoofTiles));
        }
    // Two ridge tiles lie on either side of the light along the door axis, leaving the light
    // itself uncovered.
    if (alongZ) {
        p.at(c.x, 5, c.y - 1, BlockId::RoofTiles);
        p.at(c.x, 5, c.y + 1, BlockId::RoofTiles);
    } else {
        p.at(c.x - 1, 5, c.y, BlockId::RoofTiles);
        p.at(c.x + 1, 5, c.y, BlockId::RoofTiles);
    }
}

// Scatters 40 plants in a ring around the huts. Everything derives from the seed, cell and n, so
// each chunk that emits the village computes the same plants.
void villageSeaPlants(const WorldGen& gen, int cellX, int cellZ, const SunkenVillage& v, const VillageWriter& p)
{
    const uint32_t base = Structures::cellHash(gen.seed(), cellX, cellZ, 0x212A579u);
    for (uint32_t n = 0; n < 40; ++n) {
        // The unsigned arithmetic is meant to wrap; with n at 0 the subtraction already does.
        const uint32_t q = Structures::structureMix(((base % 977u + 13u * n) * 374761393u) ^
                                                    (202193417u * n - 953640981u) ^ (base + 0x9E3779B9u));
        // Thousandths of a radian from 0 to 6.282, nearly a full turn, at a distance of 14.0 to
        // 16.9 blocks.
        const float angle = static_cast<float>(q % 6283u) * 0.001f;
        const float dist = 14.0f + 0.1f * static_cast<float>((q >> 13) % 30u);
        const int dx = villageRound(std::cos(angle) * dist);
        const int dz = villageRound(std::sin(angle) * dist);
        // Two bits decide: three of their four values give kelp, 2 to 6 blocks tall, and the
        // fourth gives coral.
        if (q & 0x300000u) {
            const int top = std::min(v.g + 2 + static_cast<int>((q >> 22) % 5u), v.w - 2);
            for (int y = v.g + 1; y <= top; ++y)
                p.w.put(v.x + dx, y, v.z + dz, BlockId::Kelp);
        } else {
            p.at(dx, 1, dz, BlockId::Coral);
        }
    }
}

// Lays all the shells first and then all the water. Done box by box, the shell of a later box
// would wall off the passage it shares with an earlier one.
void villageTunnels(const VillageWriter& p)
{
    for (const VillageTunnelBox& b : kVillageTunnels)
        for (int z = b.minZ - 1; z <= b.maxZ + 1; ++z)
            for (int x = b.minX - 1; x <= b.maxX + 1; ++x) {
                p.at(x, b.minY, z, BlockId::MossyCobblestone);
                // A corridor with maxY -4 gets stone up to -2, one layer over its water at -3. The
                // cap stops the shaft's stone at 0, level with the plaza floor, while its water
                // rises to 1 and keeps the mouth open.
                for (int y = b.minY + 1; y <= std::min(b.maxY, -2) + 2; ++y)
                    p.at(x, y, z, BlockId::Stone);
            }
    for (const VillageTunnelBox& b : kVillageTunnels)
        for (int z = b.minZ; z <= b.maxZ; ++z)
            for (int x = b.minX; x <= b.maxX; ++x)
                for (int y = b.minY + 1; y <= b.maxY + 1; ++y)
                    p.at(x, y, z, BlockId::Water);
}

void villageChamberFittings(const VillageWriter& p)
{
    // Lights on the four corners of the shaft's stone rim mark the way down.
    for (int dx : {-2, 2})
        for (int dz : {6, 10}) {
            p.at(dx, 0, dz, BlockId::StoneBricks);
            p.at(dx, 1, dz, BlockId::Lumenite);
        }
    for (int dz = -13; dz <= -8; ++dz)
        for (int dx = -4; dx <= 4; ++dx)
            p.at(dx, -9, dz, kVillageChamberFloor[dx + 4]);
    for (int dx = -3; dx <= 3; ++dx) {
        p.at(dx, -8, -13, BlockId::StoneBricks);
        p.at(dx, -5, -13, BlockId::LavenderMarble);
    }
    struct Fitting {
        int dx, dy, dz;
        BlockId b;
    };
    static constexpr Fitting kFittings[] = {
        {0, -7, -13, BlockId::LavenderMarble},  {-3, -7, -13, BlockId::LavenderMarble},
        {-3, -6, -13, BlockId::LavenderMarble}, {-3, -4, -13, BlockId::StoneBricks},
        {3, -7, -13, BlockId::LavenderMarble},  {3, -6, -13, BlockId::LavenderMarble},
        {3, -4, -13, BlockId::StoneBricks},     {-2, -7, -13, BlockId::PurpleIce},
        {-2, -6, -13, BlockId::Lumenite},       {-2, -4, -12, BlockId::Lumenite},
        {2, -7, -13, BlockId::PurpleIce},       {2, -6, -13, BlockId::Lumenite},
        {2, -4, -12, BlockId::Lumenite},        {-5, -8, -11, BlockId::MossyCobblestone},
        {-5, -7, -11, BlockId::Lumenite},       {-5, -6, -11, BlockId::LavenderMarble},
        {5, -8, -11, BlockId::MossyCobblestone}, {5, -7, -11, BlockId::Lumenite},
        {5, -6, -11, BlockId::LavenderMarble},  {1, -3, 7, BlockId::Lumenite},
        {-8, -3, 7, BlockId::Lumenite},         {-10, -3, 1, BlockId::Lumenite},
        {-2, -6, -2, BlockId::Lumenite},        {2, -5, -11, BlockId::Lumenite},
        {2, -4, 8, BlockId::PurpleIce},         {-12, -4, 1, BlockId::Coral},
        {0, -6, -13, BlockId::CrystalBookcase},
    };
    // These replace water and shell blocks already written, so they must follow villageTunnels.
    for (const Fitting& f : kFittings)
        p.at(f.dx, f.dy, f.dz, f.b);
}

} // namespace

bool Structures::villageNear(const WorldGen&, int, int, int, glm::ivec3&) { return false; }

bool Structures::nearestVillage(const WorldGen&, int, int, glm::ivec3&) { return false; }

// Reports a village whose centre is within 19 blocks on both axes. Centres in different cells are
// at least 65 apart on one axis, so no more than one can match and the scan order does not matter.
bool Structures::boymoderVillageAt(const WorldGen& gen, int x, int z, glm::ivec3& village)
{
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            SunkenVillage v;
            // The shift rounds down for negative coordinates too: x = -1 belongs to cell -1, where
            // a division would give 0.
            if (boymoderVillageInfo(gen, (x >> 8) + dx, (z >> 8) + dz, v.x, v.z, v.g, v.w) && std::abs(v.x - x) <= 19 &&
                std::abs(v.z - z) <= 19) {
                village = {v.x, v.g + 1, v.z};
                return true;
            }
        }
    return false;
}

// Searches square rings of cells outward, up to 10 cells away, and leaves village untouched when
// none is found. On equal distances the first one found stays.
bool Structures::nearestBoymoderVillage(const WorldGen& gen, int x, int z, glm::ivec3& village)
{
    if (gen.mode() != GenMode::Overworld)
        return false;
    bool found = false;
    int64_t best = 0;
    for (int i = 0; i <= 10; ++i) {
        for (int dz = -i; dz <= i; ++dz)
            for (int dx = -i; dx <= i; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != i)
                    continue;
                SunkenVillage v;
                if (!boymoderVillageInfo(gen, (x >> 8) + dx, (z >> 8) + dz, v.x, v.z, v.g, v.w))
                    continue;
                const int64_t ex = static_cast<int64_t>(v.x) - x;
                const int64_t ez = static_cast<int64_t>(v.z) - z;
                const int64_t d = ex * ex + ez * ez;
                if (!found || d < best) {
                    best = d;
                    village = {v.x, v.g + 1, v.z};
                    found = true;
                }
            }
        // A village beyond ring i is more than 256 * i blocks away, so a best distance within that
        // cannot be beaten. A village found 200 blocks away still waits for ring 1, since ring 0
        // proves nothing, and then 256 ends the search.
        const int64_t reach = 256 * static_cast<int64_t>(i);
        if (found && reach * reach >= best)
            break;
    }
    return found;
}

// Finds the nearest centre within the radius, the edge included. Only the surrounding 3 by 3 cells
// are read, which covers any radius up to 288. Despite its name, cell receives a block position
// one above the plaza floor.
bool Structures::boymoderVillageNear(const WorldGen& gen, int x, int z, int radius, glm::ivec3& cell)
{
    bool found = false;
    int64_t best = static_cast<int64_t>(radius) * radius;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            SunkenVillage v;
            if (!boymoderVillageInfo(gen, (x >> 8) + dx, (z >> 8) + dz, v.x, v.z, v.g, v.w))
                continue;
            const int64_t ex = static_cast<int64_t>(v.x) - x;
            const int64_t ez = static_cast<int64_t>(v.z) - z;
            const int64_t d = ex * ex + ez * ez;
            if (d <= best) {
                best = d;
                cell = {v.x, v.g + 1, v.z};
                found = true;
            }
        }
    return found;
}

// The village position is already one above the floor, so adding 2 gives the chest's height of 3.
glm::ivec3 Structures::boymoderShrineChest(const glm::ivec3& village) { return {village.x, village.y + 2, village.z}; }

// Steps of a sixth of a turn on a circle of radius 11, so indices 0 to 5 give the six huts and 6
// repeats the first. Index 0 lands at offset (11, 3). Only the offset is rounded, so the result is
// the same around the origin as around the real centre.
glm::ivec3 Structures::boymoderHutCenter(const glm::ivec3& village, int index)
{
    const float a = static_cast<float>(index) * 1.0471976f + 0.26f;
    return {village.x + villageRound(std::cos(a) * 11.0f), village.y, village.z + villageRound(std::sin(a) * 11.0f)};
}

void Structures::emitBoymoderVillage(const WorldGen& gen, int cellX, int cellZ, const StampWriter& w)
{
    SunkenVillage v;
    if (!boymoderVillageInfo(gen, cellX, cellZ, v.x, v.z, v.g, v.w))
        return;
    const VillageWriter p{w, v.x, v.g, v.z};
    villageBowl(gen, v, w);
    villagePlaza(p);
    for (int k = 0; k < 6; ++k) {
        const glm::ivec3 c = boymoderHutCenter({0, 0, 0}, k);
        villageHut(p, {c.x, c.z});
    }
    for (const glm::ivec2& l : kVillageLamps) {
        p.at(l.x, 1, l.y, BlockId::StoneBricks);
        p.at(l.x, 2, l.y, BlockId::StoneBricks);
        p.at(l.x, 3, l.y, BlockId::Lumenite);
    }
    villageSeaPlants(gen, cellX, cellZ, v, p);
    // The lowest layer is 9 below the plaza floor, so this keeps it at y 1 or higher; shallower
    // villages go without tunnels. They follow the huts because the shaft cuts the corner at (1,
    // 9) of the hut centred on (3, 11), which would otherwise block it.
    if (v.g > 9) {
        villageTunnels(p);
        villageChamberFittings(p);
    }
}

} // namespace tevak2
