// One chunk of the Latte islands: terrain, coffins, trees, rooms, the arrival
// platform, Torfeen's cage, Linkon Island's lift and the causeways.

#include "world/themed/LatteIslands.h"

#include "world/Chunk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tevak2::latte {

namespace {

// The same bit as the 0x80 test in latteReplaceable. It tells generated logs and leaves from other
// blocks of those types.
constexpr uint8_t kLatteTreeMark = 128;

// Splits the world into spacing by spacing cells with at most one tree each. The percent is the
// chance that a cell is tried at all, and letters lists the column letters the tree may grow on.
struct LatteTreeGrid {
    int spacing;
    uint32_t percent;
    const char* letters;
};

constexpr LatteTreeGrid kGrids[] = {
    {6, 85, "D"},
    {10, 55, "GT"},
    {15, 22, "PLOYMBRUC"},
};

struct LatteTree {
    int x;
    int z;
    int groundY;
    int trunk;
};

// Rounds down for negative values, so cells keep one size across zero: -40 / 144 truncates to 0,
// the remainder is non-zero and the signs differ, giving -1.
int latteFloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Writes clipped to one chunk; every write sets the state byte too.
struct LatteChunkWriter {
    Chunk& chunk;
    int x0;
    int z0;

    bool inside(int x, int y, int z) const
    {
        return x >= x0 && x < x0 + 16 && z >= z0 && z < z0 + 16 && y >= 0 && y <= 255;
    }
    // Unlike put, the two reads do no bounds check, so callers must know the position is in the
    // chunk first.
    BlockId get(int x, int y, int z) const { return chunk.getBlock(x - x0, y, z - z0); }
    uint8_t state(int x, int y, int z) const { return chunk.getBlockState(x - x0, y, z - z0); }
    void put(int x, int y, int z, BlockId id, uint8_t st = 0) const
    {
        if (!inside(x, y, z))
            return;
        chunk.setBlock(x - x0, y, z - z0, id);
        chunk.setBlockState(x - x0, y, z - z0, st);
    }
};

// Decides what a causeway may overwrite. The range test depends on the declaration order of
// BlockId, so an entry inserted between those two names becomes replaceable as well. Logs and
// leaves qualify only with the tree mark, which leaves the causeway's own posts alone, as they are
// written with state 0.
bool latteReplaceable(BlockId id, uint8_t state)
{
    if (id == BlockId::Air || id == BlockId::Water || id == BlockId::Coffin)
        return true;
    if (id >= BlockId::LatteWhippedCream && id <= BlockId::CaramelSand)
        return true;
    return (id == BlockId::BiscottiLog || id == BlockId::MatchaLeaves) && (state & 0x80u);
}

void latteTerrain(const LatteChunkWriter& w, uint32_t seed, int* heights)
{
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = w.x0 + lx, z = w.z0 + lz;
            const LatteColumn c = columnAt(seed, x, z);
            // Stored before any clipping and before anything is built, because rooms and platforms
            // later measure their foundations from the bare terrain.
            heights[lz * 16 + lx] = c.height;
            w.put(x, 0, z, BlockId::Bedrock);
            const int top = std::min(c.height, 255);
            for (int y = 1; y <= top; ++y) {
                BlockId id = BlockId::EspressoStone;
                // With a height of 60, the surface block is at 60, the subsurface at 57 to 59 and
                // stone from 1 to 56.
                if (y == c.height)
                    id = c.surface;
                else if (y >= c.height - 3)
                    id = c.subsurface;
                w.put(x, y, z, id);
            }
            // Starting no lower than 1 protects the bedrock. The loop does nothing where the
            // ground reaches sea level.
            for (int y = std::max(c.height + 1, 1); y <= kSeaLevel; ++y)
                w.put(x, y, z, BlockId::Water);
            if (c.land && c.height <= 254 && coffinAt(seed, x, z)) {
                // Mixes the seed and the world position into a state from 0 to 3, so a coffin gets
                // the same state each time its chunk is generated. Unsigned arithmetic keeps the
                // wraparound well defined.
                uint32_t h = ((seed ^ 0xC0FFu) + 0x9E3779B9u) ^ (static_cast<uint32_t>(x) * 374761393u)
                           ^ (static_cast<uint32_t>(z) * 668265263u);
                h ^= h >> 13;
                h *= 1274126177u;
                w.put(x, c.height + 1, z, BlockId::Coffin, static_cast<uint8_t>((h ^ (h >> 16)) & 3u));
            }
        }
    }
}

std::vector<Room> latteRoomsNear(uint32_t seed, int x0, int z0)
{
    std::vector<Room> rooms;
    // Covers room centres up to 40 blocks outside the chunk, 56 being 40 + 16. For z0 = 0 this
    // visits cells -1 and 0.
    for (int cz = latteFloorDiv(z0 - 40, 144); cz <= latteFloorDiv(z0 + 56, 144); ++cz)
        for (int cx = latteFloorDiv(x0 - 40, 144); cx <= latteFloorDiv(x0 + 56, 144); ++cx) {
            Room r;
            if (roomAt(seed, cx, cz, r))
                rooms.push_back(r);
        }
    return rooms;
}

// Plans trees from the seed alone, without reading neighbouring chunks. Both chunks along a border
// therefore plan the same trunk, and each writes its own share of the crown.
std::vector<LatteTree> lattePlanTrees(uint32_t seed, int x0, int z0, const std::vector<Room>& rooms)
{
    std::vector<LatteTree> plan;
    for (const LatteTreeGrid& grid : kGrids) {
        const int s = grid.spacing;
        // The margin of 3 takes in trees rooted next door whose crowns, 2 blocks wide on each
        // side, hang into this chunk.
        for (int cz = latteFloorDiv(z0 - 3, s); cz <= latteFloorDiv(z0 + 19, s); ++cz) {
            for (int cx = latteFloorDiv(x0 - 3, s); cx <= latteFloorDiv(x0 + 19, s); ++cx) {
                // Adding the spacing to the seed gives each grid its own pattern.
                uint32_t v = ((seed ^ static_cast<uint32_t>(s + 32485)) + 0x9E3779B9u)
                           ^ (static_cast<uint32_t>(cz) * 668265263u) ^ (static_cast<uint32_t>(cx) * 374761393u);
                v ^= v >> 13;
                v *= 1274126177u;
                const uint32_t hi = v >> 16;
                const uint32_t wv = v ^ hi;
                if (wv % 100u >= grid.percent)
                    continue;
                // The offset within a cell runs from 1 to s - 2, so trunks of one grid in adjacent
                // cells stay at least 3 apart. For s = 6 it is 1 to 4.
                const int tx = s * cx + 1 + static_cast<int>((wv >> 8) % static_cast<uint32_t>(s - 2));
                const int tz = s * cz + 1 + static_cast<int>(hi % static_cast<uint32_t>(s - 2));
                const LatteColumn c = columnAt(seed, tx, tz);
                if (!c.land || c.surface == BlockId::CaramelSand || c.surface == BlockId::EspressoStone)
                    continue;
                if (!std::strchr(grid.letters, c.letter))
                    continue;
                bool inRoom = false;
                // A trunk has to be at least 4 blocks beyond the wall line. Its leaves reach 2
                // blocks back, which leaves one clear column beside the wall.
                for (const Room& r : rooms)
                    if (std::abs(tx - r.x) <= r.halfX + 3 && std::abs(tz - r.z) <= r.halfZ + 3)
                        inRoom = true;
                if (inRoom)
                    continue;
                // The trunk is 4 to 7 blocks tall.
                plan.push_back({tx, tz, c.height, 4 + static_cast<int>((v >> 24) & 3u)});
            }
        }
    }
    return plan;
}

void latteTrees(const LatteChunkWriter& w, const std::vector<LatteTree>& plan)
{
    for (const LatteTree& t : plan) {
        for (int y = t.groundY + 1; y <= t.groundY + t.trunk; ++y)
            w.put(t.x, y, t.z, BlockId::BiscottiLog, kLatteTreeMark);
        const int top = t.groundY + t.trunk;
        for (int dy = -1; dy <= 2; ++dy)
            for (int dz = -2; dz <= 2; ++dz)
                for (int dx = -2; dx <= 2; ++dx) {
                    // Shapes a flattened ball. Level with the trunk top, dx * dx + dz * dz may
                    // reach 6, so (2, 1) is kept and (2, 2) dropped; one layer above or below, the
                    // limit is 4. The second test spares the trunk.
                    if (2 * dy * dy + dx * dx + dz * dz > 6 || (dy <= 0 && dx == 0 && dz == 0))
                        continue;
                    const int x = t.x + dx, y = top + dy, z = t.z + dz;
                    // Leaves fill only air, so they cannot eat into terrain or another tree's
                    // trunk. The inside test must come first because get does not check.
                    if (w.inside(x, y, z) && w.get(x, y, z) == BlockId::Air)
                        w.put(x, y, z, BlockId::MatchaLeaves, kLatteTreeMark);
                }
    }
}

// Gives the height of the generated terrain, not of what stands there now, so trees and earlier
// structures do not shift a foundation.
int latteHeightAt(const LatteChunkWriter& w, uint32_t seed, const int* heights, int x, int z)
{
    if (x >= w.x0 && x < w.x0 + 16 && z >= w.z0 && z < w.z0 + 16)
        return heights[(z - w.z0) * 16 + (x - w.x0)];
    return columnAt(seed, x, z).height;
}

// Builds the part of a room that falls in this chunk, column by column: foundation, floor, walls
// or air, ceiling, then cleared space above. Each chunk the room touches repeats this with the
// same Room, so the parts meet.
void latteRoom(const LatteChunkWriter& w, uint32_t seed, const int* heights, const Room& r)
{
    const bool pool = r.kind == 1;
    const BlockId wall = pool ? BlockId::PoolTile : BlockId::LiminalWallpaper;
    const BlockId floor = pool ? BlockId::PoolTile : BlockId::DampCarpet;
    const int f = r.floorY, H = r.height;
    for (int z = r.z - r.halfZ; z <= r.z + r.halfZ; ++z) {
        for (int x = r.x - r.halfX; x <= r.x + r.halfX; ++x) {
            if (!w.inside(x, 0, z))
                continue;
            const int E = std::abs(x - r.x), F = std::abs(z - r.z);
            const int t = latteHeightAt(w, seed, heights, x, z);
            const bool wallCell = E == r.halfX || F == r.halfZ;
            // An ordinary doorway is three wide, offsets -1 to 1, in the middle of each wall. The
            // height test below limits it to three blocks, and the wall goes on above.
            bool door = wallCell && ((E == r.halfX && F < 2) || (E < 2 && F == r.halfZ));
            // Kind 2 opens both end walls of its longer axis across their full width. A square
            // room of this kind keeps just the ordinary doorways.
            if (r.kind == 2 && wallCell
                && ((r.halfX > r.halfZ && E == r.halfX) || (r.halfZ > r.halfX && F == r.halfZ)))
                door = true;
            // Fills down to the terrain where the room would hang in the air. Where the ground is
            // higher, this is the single layer at f - 1.
            for (int y = std::min(f - 1, t); y <= f - 1; ++y)
                w.put(x, y, z, pool ? BlockId::PoolTile : BlockId::EspressoStone);
            w.put(x, f, z, floor);
            for (int y = f + 1; y <= f + H - 1; ++y) {
                BlockId id = BlockId::Air;
                if (wallCell && !(door && y <= f + 3))
                    id = wall;
                else if (r.kind == 0 && E % 6 == 0 && F % 6 == 0 && !(E == 0 && F == 0))
                    id = wall;
                w.put(x, y, z, id);
            }
            w.put(x, f + H, z,
                  (E % 4 == 2 && F % 4 == 2 && !wallCell) ? BlockId::FluorescentLight : BlockId::CeilingTile);
            // Removes hillside and trees from above the ceiling. With f = 60, H = 6 and t = 70 it
            // clears 67 to 78.
            for (int y = f + H + 1; y <= std::max(f + H, t) + 8; ++y)
                if (w.inside(x, y, z) && w.get(x, y, z) != BlockId::Air)
                    w.put(x, y, z, BlockId::Air);
            // The basin starts 3 in from the wall line, leaving a two-wide ledge. It has to follow
            // the floor and foundation writes, since its water replaces both. The tile at f - 2 is
            // set here because the foundation may reach no deeper than f - 1.
            if (pool && E <= r.halfX - 3 && F <= r.halfZ - 3) {
                w.put(x, f - 2, z, BlockId::PoolTile);
                w.put(x, f - 1, z, BlockId::Water);
                w.put(x, f, z, BlockId::Water);
            }
        }
    }
    // Placed after the loop, which writes air here. Only the chunk that holds this cell keeps the
    // write, as put drops the others.
    w.put(r.x + r.halfX - 1, f + 1, r.z + r.halfZ - 1, BlockId::Chest);
}

// Lays a square floor at c.y, supports it and clears the space above. Callers add their details
// afterwards, since the clearing would erase them.
void lattePlatform(const LatteChunkWriter& w, uint32_t seed, const int* heights, glm::ivec3 c, int radius,
                   BlockId top, int clearance)
{
    for (int z = c.z - radius; z <= c.z + radius; ++z) {
        for (int x = c.x - radius; x <= c.x + radius; ++x) {
            if (!w.inside(x, 0, z))
                continue;
            const int t = latteHeightAt(w, seed, heights, x, z);
            // The base is at least four layers thick where there is room above bedrock, and goes
            // deeper to meet low ground. With c.y = 70, terrain at 40 gives 40 to 69 and terrain
            // at 80 gives 66 to 69.
            for (int y = std::max(std::min(c.y - 4, t), 1); y <= c.y - 1; ++y)
                w.put(x, y, z, BlockId::EspressoStone);
            w.put(x, c.y, z, top);
            for (int y = c.y + 1; y <= c.y + clearance; ++y)
                w.put(x, y, z, BlockId::Air);
        }
    }
}

void latteArrival(const LatteChunkWriter& w, uint32_t seed, const int* heights)
{
    const int a = arrivalPoint(seed).y;
    lattePlatform(w, seed, heights, glm::ivec3(0, a, 0), 7, BlockId::LatteWhippedCream, 14);
    // The opening covers x = -1 to 0 and three rows, 2 by 3 cells, which is the smallest size that
    // cirrusPortalInterior accepts.
    for (int y = a + 1; y <= a + 5; ++y) {
        w.put(-2, y, -5, BlockId::Lumenite);
        w.put(1, y, -5, BlockId::Lumenite);
        const bool rim = y == a + 1 || y == a + 5;
        w.put(-1, y, -5, rim ? BlockId::Lumenite : BlockId::CirrusPortal);
        w.put(0, y, -5, rim ? BlockId::Lumenite : BlockId::CirrusPortal);
    }
}

void latteCage(const LatteChunkWriter& w, uint32_t seed, const int* heights)
{
    const glm::ivec3 c = cageCenter(seed);
    const int g = c.y;
    lattePlatform(w, seed, heights, c, 8, BlockId::EspressoStone, 13);
    for (int dz = -5; dz <= 5; ++dz) {
        for (int dx = -5; dx <= 5; ++dx) {
            const int x = c.x + dx, z = c.z + dz;
            if (std::abs(dx) == 5 || std::abs(dz) == 5)
                for (int y = g + 1; y <= g + 9; ++y)
                    w.put(x, y, z, BlockId::VantoshCage);
            // Above g = 245 the roof layer would pass the top of the world at 255.
            if (g <= 245)
                w.put(x, g + 10, z, BlockId::VantoshCage);
            w.put(x, g, z, BlockId::TaroFoam);
        }
    }
    // The lock goes in last so that no cage block written above can replace it.
    const glm::ivec3 lock = cageLockPos(seed);
    w.put(lock.x, lock.y, lock.z, BlockId::VantoshCageLock);
}

void latteLift(const LatteChunkWriter& w, uint32_t seed, const int* heights)
{
    const glm::ivec3 l = crucibleLiftPos(seed);
    lattePlatform(w, seed, heights, l, 3, BlockId::CrucibleMetal, 6);
    w.put(l.x, l.y, l.z, BlockId::CrucibleLift);
    if (l.y < 255)
        w.put(l.x, l.y + 1, l.z - 3, BlockId::CrucibleSign);
}

bool latteIsDeckBlock(BlockId id)
{
    return id == BlockId::Planks || id == BlockId::Fence || id == BlockId::PlanksSlab;
}

// Whether the chunk's part of a causeway band already holds deck blocks.
bool latteCausewayPresent(const LatteChunkWriter& w, const CausewayProfile& p)
{
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx) {
            // Measures from the block's centre: a is the distance along the causeway and b the
            // distance sideways from its middle line. With the start at (0, 0) and direction (1,
            // 0), block (10, 1) gives a = 10.5 and b = 1.5. This relies on the direction having
            // length 1.
            const float px = static_cast<float>(w.x0 + lx) + 0.5f, pz = static_cast<float>(w.z0 + lz) + 0.5f;
            const float a = (px - p.startX) * p.dirX + (pz - p.startZ) * p.dirZ;
            const float b = std::abs(p.dirX * (pz - p.startZ) - p.dirZ * (px - p.startX));
            if (a < -0.5f || a > p.length + 0.5f || b >= 2.6f)
                continue;
            // One plank, fence or slab in the band between these heights counts as present,
            // whoever put it there.
            for (int y = 42; y <= 105; ++y)
                if (latteIsDeckBlock(w.get(w.x0 + lx, y, w.z0 + lz)))
                    return true;
        }
    return false;
}

// Returns true only when a block was written, so callers can add the result to their changed flag.
bool latteReplaceAt(const LatteChunkWriter& w, int x, int y, int z, BlockId id)
{
    if (!w.inside(x, y, z))
        return false;
    if (!latteReplaceable(w.get(x, y, z), w.state(x, y, z)))
        return false;
    w.put(x, y, z, id);
    return true;
}

bool latteStampCauseway(const LatteChunkWriter& w, const CausewayProfile& p, const Causeway& c, bool onlyMissing)
{
    // The margin of 3 exceeds the band's half width of 2.6, so this quick rejection cannot cut off
    // an edge of the deck.
    const float minX = std::min(c.startX, c.endX) - 3.0f, maxX = std::max(c.startX, c.endX) + 3.0f;
    const float minZ = std::min(c.startZ, c.endZ) - 3.0f, maxZ = std::max(c.startZ, c.endZ) + 3.0f;
    if (static_cast<float>(w.x0 + 16) < minX || static_cast<float>(w.x0) > maxX
        || static_cast<float>(w.z0 + 16) < minZ || static_cast<float>(w.z0) > maxZ)
        return false;
    if (onlyMissing && latteCausewayPresent(w, p))
        return false;
    const int N = static_cast<int>(p.heights.size()) - 1;
    bool changed = false;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = w.x0 + lx, z = w.z0 + lz;
            const float px = static_cast<float>(x) + 0.5f, pz = static_cast<float>(z) + 0.5f;
            const float a = (px - p.startX) * p.dirX + (pz - p.startZ) * p.dirZ;
            const float b = std::abs(p.dirX * (pz - p.startZ) - p.dirZ * (px - p.startX));
            if (a < -0.5f || a > p.length + 0.5f || b >= 2.6f)
                continue;
            // Heights are indexed by whole blocks along the causeway. Clamping covers the half
            // block allowed past each end; the profile needs at least one height.
            const int i = std::clamp(static_cast<int>(std::round(a)), 0, N);
            const float W = p.heights[i];
            const int n = static_cast<int>(std::floor(W));
            // Clears five blocks of headroom, but only of replaceable blocks. Water is left as it
            // is, and existing deck blocks survive a second pass.
            for (int y = n; y <= n + 4; ++y) {
                if (!w.inside(x, y, z))
                    continue;
                const BlockId cur = w.get(x, y, z);
                if (cur != BlockId::Air && cur != BlockId::Water && latteReplaceable(cur, w.state(x, y, z))) {
                    w.put(x, y, z, BlockId::Air);
                    changed = true;
                }
            }
            if (w.inside(x, n - 1, z) && w.get(x, n - 1, z) != BlockId::Planks)
                changed |= latteReplaceAt(w, x, n - 1, z, BlockId::Planks);
            if (b >= 1.6f) {
                if (w.inside(x, n, z) && w.get(x, n, z) != BlockId::Fence)
                    changed |= latteReplaceAt(w, x, n, z, BlockId::Fence);
                // Every twelfth step the rail becomes a lamp post, with a second fence and a light
                // on top.
                if (i % 12 == 6) {
                    if (w.inside(x, n + 1, z) && w.get(x, n + 1, z) != BlockId::Fence)
                        changed |= latteReplaceAt(w, x, n + 1, z, BlockId::Fence);
                    if (w.inside(x, n + 2, z) && w.get(x, n + 2, z) != BlockId::FluorescentLight)
                        changed |= latteReplaceAt(w, x, n + 2, z, BlockId::FluorescentLight);
                }
            } else if (W - static_cast<float>(n) > 0.25f) {
                if (w.inside(x, n, z) && w.get(x, n, z) != BlockId::PlanksSlab)
                    changed |= latteReplaceAt(w, x, n, z, BlockId::PlanksSlab);
            }
            if (i % 8 == 0 && b >= 0.6f && b < 1.6f) {
                // Drives a post down through air and water. At the first other block it makes one
                // last replacement, if that block allows it, and stops, so the post is set into
                // soft ground but does not bore through it. Stopping at 1 spares the bedrock.
                for (int y = n - 2; y >= 1; --y) {
                    const BlockId cur = w.get(x, y, z);
                    if (cur == BlockId::Air || cur == BlockId::Water) {
                        w.put(x, y, z, BlockId::BiscottiLog);
                        changed = true;
                        continue;
                    }
                    changed |= latteReplaceAt(w, x, y, z, BlockId::BiscottiLog);
                    break;
                }
            }
        }
    }
    return changed;
}

} // namespace

// Also works on a chunk that already has blocks: with onlyMissing set, a causeway is skipped if
// its band here already holds deck blocks. The result tells whether any block was written.
bool stampCauseways(Chunk& chunk, uint32_t seed, bool onlyMissing)
{
    const ChunkPos cp = chunk.pos();
    const LatteChunkWriter w{chunk, cp.x * 16, cp.z * 16};
    bool changed = false;
    for (int n = 0; n < 2; ++n)
        changed |= latteStampCauseway(w, causewayProfile(seed, n), causeway(seed, n), onlyMissing);
    return changed;
}

// The order matters. Terrain fills heights, which the rooms and platforms read, and the room list
// has to exist before trees are planned around it. Rooms and platforms then overwrite trees in
// their way, and causeways come last because what they write depends on the blocks already
// standing.
void generate(Chunk& chunk, uint32_t seed)
{
    const ChunkPos cp = chunk.pos();
    const LatteChunkWriter w{chunk, cp.x * 16, cp.z * 16};
    int heights[256];
    latteTerrain(w, seed, heights);
    const std::vector<Room> rooms = latteRoomsNear(seed, w.x0, w.z0);
    const std::vector<LatteTree> plan = lattePlanTrees(seed, w.x0, w.z0, rooms);
    latteTrees(w, plan);
    for (const Room& r : rooms)
        latteRoom(w, seed, heights, r);
    latteArrival(w, seed, heights);
    latteCage(w, seed, heights);
    latteLift(w, seed, heights);
    stampCauseways(chunk, seed, false);
}

} // namespace tevak2::latte
