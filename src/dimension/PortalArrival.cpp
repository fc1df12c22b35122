/*
 * Chooses where a teleported body stands and builds the portals that lead back. Landing tries the
 * body's own column first, then a scored search of the cells around it, then the way up out of
 * solid ground. The two warp builders gather their edits in a Plan, which refuses a cell it may
 * not change, and touch the world only once a whole design has passed. For the Inferno a
 * breadth-first WarpWalk supplies the path to the portal, while the Zodazed builder tries fixed
 * layouts behind the traveller.
 */
#include "dimension/PortalArrival.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace tevak2::Portal {

namespace {

// A chunk that exists but has not reached Generated counts as not loaded. The shift rounds down,
// so x = -1 belongs to chunk -1 and not to chunk 0.
bool loadedAt(const World& w, int x, int z)
{
    const std::shared_ptr<Chunk> c = w.getChunk(ChunkPos{x >> 4, z >> 4});
    return c && c->state() >= Chunk::State::Generated;
}

bool portalBlock(BlockId b)
{
    return b == BlockId::SecondPortal || b == BlockId::InfernoPortal || b == BlockId::CirrusPortal ||
           b == BlockId::ZodazedPortal;
}

// Looks only at solid and liquid, so callers that must keep a body out of fire or portals test for
// those themselves.
bool open(BlockId b)
{
    const BlockDef& d = BlockRegistry::get(b);
    return !d.solid && !d.liquid;
}

// Air and fire are turned away first, so a caller that accepts either has to name it. Liquids and
// blocks of negative hardness are refused as well, whatever the mob mining rule says.
bool removable(BlockId b)
{
    if (b == BlockId::Air || b == BlockId::Fire)
        return false;
    const BlockDef& d = BlockRegistry::get(b);
    return !d.liquid && d.hardness >= 0.0f && (EntityManager::canMobMineBlock(b) || d.replaceable);
}

// True for a cell that is passable already or can be made so by removing its block. Portal cells
// are refused before either test, so a path is not cut through an existing portal.
bool clearable(const World& w, const glm::ivec3& c)
{
    if (c.y < 0 || c.y >= 256 || !loadedAt(w, c.x, c.z))
        return false;
    const BlockId b = w.getBlock(c.x, c.y, c.z);
    if (portalBlock(b))
        return false;
    return (open(b) && b != BlockId::Fire) || removable(b);
}

int floorInt(float v)
{
    return static_cast<int>(std::floor(v));
}

// A list of edits planned before anything is written; a cell is planned once.
struct Plan {
    // Holds the edits in the order they are to be written, while the map beside it answers what a
    // cell has already been promised to.
    std::vector<World::BlockChange> edits;
    std::map<std::tuple<int, int, int>, BlockId> planned;
};

// The Inferno rules: air or a removable block may be replaced.
bool planInferno(const World& w, Plan& p, const glm::ivec3& c, BlockId k)
{
    if (c.y < 0 || c.y > 255 || !loadedAt(w, c.x, c.z))
        return false;
    const auto key = std::make_tuple(c.x, c.y, c.z);
    // The plan is asked before the world. A second request for obsidian in the same cell passes
    // without a second edit, but a request for air after obsidian fails the design.
    if (const auto it = p.planned.find(key); it != p.planned.end())
        return it->second == k;
    const BlockId b = w.getBlock(c.x, c.y, c.z);
    // A cell that already holds the wanted block needs no edit, and passes even if that block
    // could not be removed.
    if (b == k)
        return true;
    if (b != BlockId::Air && !removable(b))
        return false;
    p.planned.emplace(key, k);
    p.edits.push_back({c.x, c.y, c.z, k, 0});
    return true;
}

bool zodazedReplaceable(BlockId b)
{
    return b == BlockId::Air || b == BlockId::ZodazedTurf || b == BlockId::ZodazedStone || b == BlockId::ZodazedBark ||
           b == BlockId::ZodazedCanopy || b == BlockId::ZodazedGlowcap;
}

// Works on a fixed list of replaceable blocks instead of the mining rules. Lapis and portal blocks
// are not on that list, but one that already stands where the design wants it is accepted by the
// equality test.
bool planZodazed(const World& w, Plan& p, const glm::ivec3& c, BlockId k)
{
    if (c.y < 0 || c.y > 255 || !loadedAt(w, c.x, c.z))
        return false;
    const BlockId b = w.getBlock(c.x, c.y, c.z);
    if (b == k)
        return true;
    if (!zodazedReplaceable(b))
        return false;
    const auto key = std::make_tuple(c.x, c.y, c.z);
    if (const auto it = p.planned.find(key); it != p.planned.end())
        return it->second == k;
    p.planned.emplace(key, k);
    p.edits.push_back({c.x, c.y, c.z, k, 0});
    return true;
}

const glm::ivec3 kDirections[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};

// The nodes form a tree through parent, an index into the same vector, with -1 at the start. Depth
// counts steps from the start.
struct SearchNode {
    glm::ivec3 pos;
    int32_t parent;
    int32_t depth;
};

struct WarpWalk {
    World& world;
    glm::ivec3 start;
    int lo, hi;
    std::vector<SearchNode> nodes;
    std::vector<int32_t> visited; // 97 x 97 columns x the allowed heights

    // Feet and head cells must be clearable. The floor may be solid, air or a removable block,
    // because attempt lays obsidian under every path cell that has no solid floor; the walk can
    // therefore bridge a gap, but not cross a liquid surface.
    bool standable(const glm::ivec3& c) const
    {
        if (c.y < 2 || c.y > kInfernoRoofSafeLimit || !loadedAt(world, c.x, c.z))
            return false;
        if (!clearable(world, c) || !clearable(world, c + glm::ivec3(0, 1, 0)))
            return false;
        const BlockId below = world.getBlock(c.x, c.y - 1, c.z);
        return BlockRegistry::get(below).solid || below == BlockId::Air || removable(below);
    }

    // Gives the cell's slot, or null outside 48 columns either way of the start or outside lo to
    // hi. For a start 12 above lo, both offsets are 48 and the index is (12 * 97 + 48) * 97 + 48 =
    // 117612.
    int32_t* visitedAt(const glm::ivec3& c)
    {
        const int dx = c.x - start.x + 48, dz = c.z - start.z + 48;
        if (dx < 0 || dx > 96 || dz < 0 || dz > 96 || c.y < lo || c.y > hi)
            return nullptr;
        return &visited[(static_cast<size_t>(c.y - lo) * 97 + static_cast<size_t>(dz)) * 97 + static_cast<size_t>(dx)];
    }

    // The path from the start to the node, in walking order.
    std::vector<glm::ivec3> path(int32_t i) const
    {
        std::vector<glm::ivec3> out;
        // Follows parents back until the -1 of the start, so both the start and the given node are
        // in the path.
        for (; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
            out.push_back(nodes[static_cast<size_t>(i)].pos);
        std::reverse(out.begin(), out.end());
        return out;
    }

    // Plans air only where something is in the way; a passable plant, for instance, stays where it
    // is.
    bool planCell(Plan& p, const glm::ivec3& c) const
    {
        const BlockId b = world.getBlock(c.x, c.y, c.z);
        const BlockDef& d = BlockRegistry::get(b);
        if (d.solid || d.liquid || b == BlockId::Fire)
            return planInferno(world, p, c, BlockId::Air);
        return true;
    }

    // Tries one design, the path to the node plus a portal just beyond it in direction d. Each try
    // has its own Plan, so a refused one leaves nothing behind for the next.
    bool attempt(int32_t node, const glm::ivec3& d, ReturnWarp& out)
    {
        Plan p;
        for (const glm::ivec3& c : path(node)) {
            const glm::ivec3 below = c - glm::ivec3(0, 1, 0);
            if (!world.isSolid(below.x, below.y, below.z) && !planInferno(world, p, below, BlockId::Obsidian))
                return false;
            if (!planCell(p, c) || !planCell(p, c + glm::ivec3(0, 1, 0)))
                return false;
        }
        const glm::ivec3 n = nodes[static_cast<size_t>(node)].pos;
        const glm::ivec3 f = n + d;
        // A quarter turn from d gives the line of the frame. For d = (0, 0, 1), side is (-1, 0, 0)
        // and the four columns lie at x offsets -1, 0, 1 and 2 from f, with the portal in the
        // middle two.
        const glm::ivec3 side(-d.z, 0, d.x);
        const glm::ivec3 columns[4] = {f + side, f, f - side, f - 2 * side};
        for (const glm::ivec3& col : columns) {
            // The sill lies level with the path's floor, so the lowest portal cell can be entered
            // without a step up.
            if (!planInferno(world, p, {col.x, n.y - 1, col.z}, BlockId::Obsidian))
                return false;
        }
        for (int y = n.y; y <= n.y + 2; ++y) {
            for (int i = 0; i < 4; ++i) {
                const BlockId k = (i == 0 || i == 3) ? BlockId::Obsidian : BlockId::InfernoPortal;
                if (!planInferno(world, p, {columns[i].x, y, columns[i].z}, k))
                    return false;
            }
        }
        for (const glm::ivec3& col : columns) {
            if (!planInferno(world, p, {col.x, n.y + 3, col.z}, BlockId::Obsidian))
                return false;
        }
        // The first write comes only here, after the last cell has been accepted, so a failed
        // attempt leaves the world as it was.
        for (const World::BlockChange& e : p.edits) {
            world.setBlock(e.x, e.y, e.z, e.id);
            out.changed.emplace_back(e.x, e.y, e.z);
        }
        out.entry = f;
        out.success = true;
        return true;
    }
};

} // namespace

int columnLandingFeet(const World& world, int x, int z, float y)
{
    const int ty = static_cast<int>(y);
    // The variable is the head cell, with the floor two below it. For y = 64 the heads start at 90
    // and the lowest floor tried is 4; a floor at 70 with room above returns 71.
    for (int head = ty + 26; head - 2 >= ty - 60; --head) {
        const auto free = [&](int cy) { return !world.isSolid(x, cy, z) && !world.isLiquid(x, cy, z); };
        if (world.isSolid(x, head - 2, z) && free(head - 1) && free(head))
            return head - 1;
    }
    return -1;
}

// Scores every cell in the box that has a solid floor and room for feet and head, and keeps the
// lowest score. A target that is not finite, or a height range left empty by the limits, returns
// found = false.
SafeArrival findSafeArrival(const World& world, const glm::vec3& target, int radius, int reach, int ceiling)
{
    SafeArrival best;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return best;
    const int x0 = floorInt(target.x), z0 = floorInt(target.z);
    // The height is clamped while still a float, since converting a float beyond the range of int
    // is undefined.
    const int y0 = static_cast<int>(std::clamp(std::floor(target.y), -1.0e6f, 1.0e6f));
    radius = std::clamp(radius, 0, 16);
    reach = std::clamp(reach, 1, 256);
    ceiling = ceiling < 0 ? 253 : std::clamp(ceiling, 2, 253);
    const int lo = std::max(y0 - reach, 2);
    const int hi = std::min(y0 + reach, ceiling);
    if (lo > hi)
        return best;
    int64_t bestScore = int64_t(1) << 30;
    for (int dz = -radius; dz <= radius; ++dz) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = x0 + dx, z = z0 + dz;
            // One chunk look-up per column: the search reads up to 33 x 33 x 193 cells.
            const std::shared_ptr<Chunk> chunk = world.getChunk(ChunkPos{x >> 4, z >> 4});
            // Missing or half-made columns are skipped, so the answer depends on which chunks are
            // loaded at the time.
            if (!chunk || chunk->state() < Chunk::State::Generated)
                continue;
            const int lx = x & 15, lz = z & 15;
            for (int y = lo; y <= hi; ++y) {
                if (!BlockRegistry::get(chunk->getBlock(lx, y - 1, lz)).solid)
                    continue;
                const BlockId feet = chunk->getBlock(lx, y, lz), head = chunk->getBlock(lx, y + 1, lz);
                if (!open(feet) || !open(head) || feet == BlockId::Fire || head == BlockId::Fire || portalBlock(feet) ||
                    portalBlock(head))
                    continue;
                const int dy = y - y0;
                // Height weighs far more than distance, and going up more than going down: four
                // columns aside on the level costs 16, one down costs 16, and one up costs 16 + 12
                // + 16 = 44.
                int64_t score = dx * dx + dz * dz + 16 * std::abs(dy);
                if (dy > 0)
                    score += 12 * dy + 16;
                // The strict comparison lets the first cell found win a tie, so equal candidates
                // resolve the same way on each call.
                if (score < bestScore) {
                    bestScore = score;
                    best.found = true;
                    best.feet = {x, y, z};
                }
            }
        }
    }
    return best;
}

ReturnWarp buildInfernoReturnWarp(World& world, const glm::ivec3& start)
{
    ReturnWarp out;
    // Limits the walk to 12 below and 16 above the start, inside the allowed heights. A start at
    // 64 gives 52 to 80; a start at 5 is treated as 14 and gives 2 to 21.
    const int lo = std::max(std::max(start.y, 14) - 12, 2);
    const int hi = std::min(std::min(start.y, 211) + 16, kInfernoRoofSafeLimit);
    if (lo > hi)
        return out;
    WarpWalk walk{world, start, lo, hi, {}, {}};
    if (!walk.standable(start))
        return out;
    walk.visited.assign(static_cast<size_t>(97) * 97 * static_cast<size_t>(hi - lo + 1), -1);
    walk.nodes.reserve(4096);
    walk.nodes.push_back({start, -1, 0});
    // A start at height 228 passes standable but lies above the highest hi, 227, and then has no
    // slot; hence the null test.
    if (int32_t* v = walk.visitedAt(start))
        *v = 0;
    // The node list is also the queue. Nodes are appended in order of depth, so the first attempt
    // that succeeds has the shortest walk, and the loop ends when no unvisited cell can be
    // reached.
    for (size_t i = 0; i < walk.nodes.size(); ++i) {
        // Copied, not referenced, because the push_back below may move the vector's storage.
        const SearchNode node = walk.nodes[i];
        // Portals are tried only from three steps out, which keeps the frame off the landing
        // cell's immediate neighbours.
        if (node.depth > 2) {
            for (const glm::ivec3& d : kDirections) {
                if (walk.attempt(static_cast<int32_t>(i), d, out))
                    return out;
            }
        }
        for (const glm::ivec3& d : kDirections) {
            // A level step is queued before a step up and a step down, so flat paths are preferred
            // among those of equal length.
            for (const int step : {0, 1, -1}) {
                const glm::ivec3 c = node.pos + d + glm::ivec3(0, step, 0);
                int32_t* v = walk.visitedAt(c);
                if (v == nullptr || *v >= 0 || !walk.standable(c))
                    continue;
                *v = static_cast<int32_t>(walk.nodes.size());
                walk.nodes.push_back({c, static_cast<int32_t>(i), node.depth + 1});
            }
        }
    }
    return out;
}

// Works through three layers, the floor and the two body heights, and each cell is visited once,
// so the returned list has no duplicates. Columns that are not loaded are passed over and the
// others still handled.
std::vector<glm::ivec3> floorInfernoLanding(World& world, const glm::ivec3& feet)
{
    constexpr int kFloorReach = 2;
    std::vector<glm::ivec3> changed;
    const auto put = [&](const glm::ivec3& c, BlockId k) {
        world.setBlock(c.x, c.y, c.z, k);
        changed.push_back(c);
    };
    for (int dz = -kFloorReach; dz <= kFloorReach; ++dz) {
        for (int dx = -kFloorReach; dx <= kFloorReach; ++dx) {
            const glm::ivec3 col = feet + glm::ivec3(dx, 0, dz);
            if (col.y < 1 || col.y + 1 > 255 || !loadedAt(world, col.x, col.z))
                continue;
            const glm::ivec3 under = col - glm::ivec3(0, 1, 0);
            const BlockId floor = world.getBlock(under.x, under.y, under.z);
            const BlockDef& f = BlockRegistry::get(floor);
            if (!f.solid && !portalBlock(floor) &&
                (floor == BlockId::Air || floor == BlockId::Fire || floor == BlockId::Lava || removable(floor)))
                put(under, BlockId::Obsidian);
            for (const int up : {0, 1}) {
                const glm::ivec3 c = col + glm::ivec3(0, up, 0);
                // The traveller's own two cells are left out of the lava rule, since obsidian
                // there would fill the space the body takes up.
                const BlockId b = world.getBlock(c.x, c.y, c.z);
                // Lava at the body's height is walled off, fire put out.
                if (b == BlockId::Fire)
                    put(c, BlockId::Air);
                else if (b == BlockId::Lava && c != feet && c != feet + glm::ivec3(0, 1, 0))
                    put(c, BlockId::Obsidian);
            }
        }
    }
    return changed;
}

// Tries up to 49 layouts, nearer ones first and, at each distance, the least sideways shift first,
// and writes the first that fits entirely.
ReturnWarp buildZodazedReturnWarp(World& world, const glm::ivec3& feet, const glm::vec3& facing)
{
    ReturnWarp out;
    glm::ivec3 b;
    // Takes the axis the traveller faces most and steps against it. Equal parts fall to z, and a
    // zero facing gives (0, 0, 1).
    if (std::abs(facing.x) > std::abs(facing.z))
        b = facing.x > 0.0f ? glm::ivec3(-1, 0, 0) : glm::ivec3(1, 0, 0);
    else
        b = facing.z > 0.0f ? glm::ivec3(0, 0, -1) : glm::ivec3(0, 0, 1);
    const glm::ivec3 p(-b.z, 0, b.x);
    const glm::ivec3 up(0, 1, 0);
    for (int dist = 3; dist <= 9; ++dist) {
        for (const int o : {0, -1, 1, -2, 2, -3, 3}) {
            Plan plan;
            bool ok = true;
            for (int s = 1; s < dist && ok; ++s) {
                // The corridor slides sideways in proportion to its length, with integer division
                // rounding toward zero. With dist 4 and o 3, the steps lie at offsets 0, 1 and 2,
                // and the frame spans offsets 2 to 5 with its opening at 3 and 4.
                const glm::ivec3 c = feet + s * b + (o * s / dist) * p;
                ok = planZodazed(world, plan, c - up, BlockId::ZodazedStone) &&
                     planZodazed(world, plan, c, BlockId::Air) && planZodazed(world, plan, c + up, BlockId::Air);
            }
            const glm::ivec3 base = feet + dist * b;
            for (int i = 0; i < 4 && ok; ++i) {
                const glm::ivec3 col = base + (o - 1 + i) * p;
                const BlockId inner = (i == 1 || i == 2) ? BlockId::ZodazedPortal : BlockId::BlockOfLapisLazuli;
                ok = planZodazed(world, plan, {col.x, feet.y - 1, col.z}, BlockId::BlockOfLapisLazuli) &&
                     planZodazed(world, plan, {col.x, feet.y + 3, col.z}, BlockId::BlockOfLapisLazuli);
                for (int y = feet.y; y <= feet.y + 2 && ok; ++y)
                    ok = planZodazed(world, plan, {col.x, y, col.z}, inner);
            }
            if (!ok)
                continue;
            for (const World::BlockChange& e : plan.edits)
                out.changed.emplace_back(e.x, e.y, e.z);
            world.setBlocks(plan.edits, false);
            out.success = true;
            return out;
        }
    }
    return out;
}

} // namespace tevak2::Portal

namespace tevak2 {

namespace {

// A body sent into the ground with no dry place to stand near it (under a
// lake, say) comes up its column to the first room for feet and head, which
// may be water; none when that room holds another liquid or fire, or the
// column is solid to the top.
std::optional<glm::vec3> roomUpTheColumn(const World& world, const glm::vec3& pos)
{
    const int x = static_cast<int>(std::floor(pos.x)), z = static_cast<int>(std::floor(pos.z));
    const int y0 = static_cast<int>(std::clamp(std::floor(pos.y), -1.0f, 256.0f));
    // Only a body with solid ground at its feet or head is moved; one in open space or water gets
    // no answer here.
    if (!world.isSolid(x, y0, z) && !world.isSolid(x, y0 + 1, z))
        return std::nullopt;
    const auto swimmable = [&](int y) {
        const BlockId b = world.getBlock(x, y, z);
        return b != BlockId::Fire && (!world.isLiquid(x, y, z) || b == BlockId::Water);
    };
    // For feet at 40 under ground that is solid up to 61, the first room is at 62, and water there
    // is accepted. The first room decides: if it is unfit, nothing higher is tried.
    for (int y = y0 + 1; y < 255; ++y)
        if (!world.isSolid(x, y, z) && !world.isSolid(x, y + 1, z))
            return swimmable(y) && swimmable(y + 1) ? std::optional<glm::vec3>(glm::vec3(pos.x, static_cast<float>(y), pos.z))
                                                     : std::nullopt;
    return std::nullopt;
}

// A free cell asked for is kept: the stand is the first floor down its own
// column within reach, so the body lands in the cell it was sent to rather
// than on a nearer-scored stand beside it. None when the cell is not free or
// no floor lies within reach.
std::optional<glm::vec3> standDownTheColumn(const World& world, const glm::vec3& pos, int reach)
{
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z))
        return std::nullopt;
    const int x = static_cast<int>(std::floor(pos.x)), z = static_cast<int>(std::floor(pos.z));
    const int y0 = static_cast<int>(std::clamp(std::floor(pos.y), -1.0f, 256.0f));
    if (!Portal::loadedAt(world, x, z))
        return std::nullopt;
    const auto roomy = [&](int y) {
        const BlockId b = world.getBlock(x, y, z);
        return Portal::open(b) && b != BlockId::Fire && !Portal::portalBlock(b);
    };
    if (!roomy(y0) || !roomy(y0 + 1))
        return std::nullopt;
    // Each cell on the way down must be free too, so water, fire or a portal ends the search. From
    // 70.5 with a floor block at 65, the feet end at 66.0; a floor directly below keeps the 70.5.
    for (int y = y0; y >= std::max(y0 - reach, 2); --y) {
        if (!roomy(y))
            return std::nullopt;
        if (BlockRegistry::get(world.getBlock(x, y - 1, z)).solid)
            return glm::vec3(pos.x, y == y0 ? pos.y : static_cast<float>(y), pos.z);
    }
    return std::nullopt;
}

} // namespace

glm::vec3 safeLandingNear(const World& world, const glm::vec3& pos)
{
    if (const std::optional<glm::vec3> here = standDownTheColumn(world, pos, 8))
        return *here;
    const Portal::SafeArrival a = Portal::findSafeArrival(world, pos, 4, 8, -1);
    // A position that is not finite comes back unchanged, since the column search would have to
    // turn it into cell coordinates.
    if (!a.found)
        return std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z)
                   ? roomUpTheColumn(world, pos).value_or(pos)
                   : pos;
    const glm::ivec3 at(static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.y)),
                        static_cast<int>(std::floor(pos.z)));
    // In the same column the body keeps its exact x and z. Any other column uses the middle of the
    // cell, so feet at (-3, 64, 7) become (-2.5, 64, 7.5).
    if (a.feet.x == at.x && a.feet.z == at.z)
        return glm::vec3(pos.x, a.feet.y == at.y ? pos.y : static_cast<float>(a.feet.y), pos.z);
    return glm::vec3(a.feet.x + 0.5f, static_cast<float>(a.feet.y), a.feet.z + 0.5f);
}

} // namespace tevak2
