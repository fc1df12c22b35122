/*
 * Edits and ray-tests blocks divided into 16 x 16 x 16 sub-cells, each holding a palette index
 * with 0 for empty. stroke is the world-facing entry: it copies or creates a volume, runs carve or
 * fill on that copy, and stores it only if a sub-cell changed. Both edits compare the material
 * lists before and after, and stroke turns the difference into a refund. raycast only reads a
 * volume.
 */
#include "world/dynamics/ChiselCarving.h"

#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/machines/MachineSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2::Chisel {

namespace {

// The charges of the explosives table: plain TNT and the themed run 149..168.
bool chiselExplosive(BlockId b)
{
    // The test relies on the numeric block ids, so renumbering the enum or adding a charge outside
    // the run means changing these bounds.
    const auto id = static_cast<uint16_t>(b);
    return b == BlockId::Tnt || (id >= 149 && id <= 168);
}

// The five gels, propulsion to lubricant.
bool chiselGel(BlockId b)
{
    const auto id = static_cast<uint16_t>(b);
    return id >= 409 && id <= 413;
}

struct ChiselSpan {
    glm::ivec3 lo;
    glm::ivec3 hi; // exclusive
};

// Cuts the group off at the block's border instead of shifting it: origin 14 with size 4 covers 14
// and 15 only. Sizes below 1 count as 1, and the origin is not snapped to a multiple of the size.
ChiselSpan chiselGroupSpan(const glm::ivec3& group, int size)
{
    const int s = std::clamp(size, 1, 16);
    ChiselSpan span;
    for (int a = 0; a < 3; ++a) {
        span.lo[a] = std::clamp(group[a], 0, 15);
        span.hi[a] = std::min(span.lo[a] + s, 16);
    }
    return span;
}

// Lists are compared by presence, not amount: a material is lost only when its last sub-cell is
// gone.
void chiselCompare(const std::vector<BlockId>& before, const std::vector<BlockId>& after, Edit& e)
{
    for (BlockId b : after)
        if (std::find(before.begin(), before.end(), b) == before.end())
            e.gained.push_back(b);
    for (BlockId b : before)
        if (std::find(after.begin(), after.end(), b) == after.end())
            e.lost.push_back(b);
}

bool chiselHas(const std::vector<BlockId>& list, BlockId b) { return std::find(list.begin(), list.end(), b) != list.end(); }

} // namespace

bool chiselable(BlockId block)
{
    if (block == BlockId::Air || block == BlockId::ChiseledBlock)
        return false;
    const BlockDef& def = BlockRegistry::get(block);
    // A definition carrying another id means the registry has none of its own for this block, so
    // it is refused.
    if (def.id != block || def.shape != BlockShape::Cube || !def.solid || def.liquid || def.hardness < 0.0f ||
        def.oriented)
        return false;
    if (BlockRegistry::explosionProof(block) || chiselExplosive(block) || chiselGel(block))
        return false;
    if (MachineSimulation::holdsContainer(block))
        return false;
    return block != BlockId::CraftingTable && block != BlockId::Gravestone && block != BlockId::Bed;
}

BitVolume solid(BlockId material)
{
    BitVolume v;
    // Slot 0 must stay Air because a zero sub-cell means empty; the material takes slot 1, the
    // value written everywhere below.
    v.palette = {BlockId::Air, material};
    std::fill(v.bits.begin(), v.bits.end(), uint8_t{1});
    v.rebuild();
    return v;
}

Edit carve(BitVolume& volume, const glm::ivec3& group, int size)
{
    Edit e;
    // Taken before any sub-cell changes, since the comparison at the end needs the old list.
    const std::vector<BlockId> before = volume.materials();
    const ChiselSpan span = chiselGroupSpan(group, size);
    for (int y = span.lo.y; y < span.hi.y; ++y)
        for (int z = span.lo.z; z < span.hi.z; ++z)
            for (int x = span.lo.x; x < span.hi.x; ++x) {
                uint8_t& b = volume.bits[BitVolume::index(x, y, z)];
                if (b != 0) {
                    b = 0;
                    ++e.changed;
                }
            }
    if (e.changed > 0) {
        // The sub-cells were written directly, so the volume is rebuilt before its materials are
        // read again.
        volume.rebuild();
        chiselCompare(before, volume.materials(), e);
    }
    return e;
}

Edit fill(BitVolume& volume, const glm::ivec3& group, int size, BlockId material)
{
    Edit e;
    if (!chiselable(material))
        return e;
    const std::vector<BlockId> before = volume.materials();
    size_t index = 0;
    // The search starts at 1 because slot 0 is the empty marker, which also lets index 0 mean not
    // found.
    for (size_t i = 1; i < volume.palette.size(); ++i)
        if (volume.palette[i] == material) {
            index = i;
            break;
        }
    if (index == 0) {
        // Sub-cells are bytes, so the palette is capped at 255 entries and the highest index is
        // 254. A full palette leaves the volume unchanged.
        if (volume.palette.size() >= 255)
            return e;
        index = volume.palette.size();
        volume.palette.push_back(material);
    }
    const ChiselSpan span = chiselGroupSpan(group, size);
    for (int y = span.lo.y; y < span.hi.y; ++y)
        for (int z = span.lo.z; z < span.hi.z; ++z)
            for (int x = span.lo.x; x < span.hi.x; ++x) {
                uint8_t& b = volume.bits[BitVolume::index(x, y, z)];
                if (b == 0) {
                    b = static_cast<uint8_t>(index);
                    ++e.changed;
                }
            }
    volume.rebuild();
    if (e.changed > 0)
        chiselCompare(before, volume.materials(), e);
    return e;
}

// Clips the ray to the unit cube, then steps from sub-cell to sub-cell in order of distance. t
// stays in units of dir, which need not be normalised.
BitHit raycast(const BitVolume& volume, const glm::vec3& origin, const glm::vec3& dir, float maxT)
{
    BitHit out;
    if (volume.filled() <= 0)
        return out;
    float tEntry = 0.0f;
    float tExit = maxT;
    glm::ivec3 normal{0};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // the axis sets no limit.
        if (std::abs(dir[a]) < 1e-9f) {
            if (origin[a] < 0.0f || origin[a] > 1.0f)
                return out;
            continue;
        }
        const float t0 = (0.0f - origin[a]) / dir[a];
        const float t1 = (1.0f - origin[a]) / dir[a];
        const float tNear = std::min(t0, t1);
        const float tFar = std::max(t0, t1);
        // The latest entry among the axes is where the ray gets inside, and that axis gives the
        // face. An origin inside the cube leaves tEntry and the normal at zero.
        if (tNear > tEntry && tNear > 0.0f) {
            tEntry = tNear;
            normal = glm::ivec3(0);
            normal[a] = dir[a] > 0.0f ? -1 : 1;
        }
        tExit = std::min(tExit, tFar);
    }
    if (tEntry > tExit)
        return out;

    // The small nudge moves the start past the entry face before rounding down; the clamp below
    // handles a start at exactly 1.0, which would give 16.
    const glm::vec3 start = origin + dir * (tEntry + 1e-6f);
    glm::ivec3 cell;
    glm::ivec3 step;
    glm::vec3 delta;
    glm::vec3 next;
    for (int a = 0; a < 3; ++a) {
        cell[a] = std::clamp(static_cast<int>(std::floor(start[a] * 16.0f)), 0, 15);
        step[a] = dir[a] > 0.0f ? 1 : (dir[a] < 0.0f ? -1 : 0);
        if (step[a] == 0) {
            delta[a] = std::numeric_limits<float>::infinity();
            next[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        delta[a] = 1.0f / std::abs(16.0f * dir[a]);
        // The next border is the upper side when moving up, else the lower. From origin 0 along
        // +1, cell 3 has its border at 4/16, so next is 0.25.
        const float boundary = static_cast<float>(cell[a] + (step[a] > 0 ? 1 : 0)) / 16.0f;
        next[a] = (boundary - origin[a]) / dir[a];
        if (next[a] < tEntry)
            next[a] = tEntry;
    }
    float t = tEntry;
    // A straight line crosses at most 15 borders per axis, so it visits no more than 46 sub-cells
    // and the limit does not cut a ray short.
    for (int i = 0; i < 51; ++i) {
        if (cell.x < 0 || cell.x > 15 || cell.y < 0 || cell.y > 15 || cell.z < 0 || cell.z > 15)
            return out;
        if (volume.bits[BitVolume::index(cell.x, cell.y, cell.z)] != 0) {
            out.hit = true;
            out.t = t;
            out.bit = cell;
            out.normal = normal;
            return out;
        }
        // The nearest border decides the axis; on a tie y goes before x, and z before both.
        int axis = 2;
        if (next.x < next.y && next.x < next.z)
            axis = 0;
        else if (next.y < next.z)
            axis = 1;
        if (next[axis] > maxT)
            return out;
        t = next[axis];
        cell[axis] += step[axis];
        normal = glm::ivec3(0);
        normal[axis] = -step[axis];
        next[axis] += delta[axis];
    }
    return out;
}

StrokeResult stroke(World& world, const Target& target, BlockId material, bool allowNewMaterial)
{
    StrokeResult r;
    const glm::ivec3 c = target.cell;
    if (c.y < 0 || c.y > 255)
        return r;
    if (world.editRefused(c.x, c.y, c.z))
        return r;
    const BlockId b = world.getBlock(c.x, c.y, c.z);
    const bool carving = material == BlockId::Air;
    BitVolume v;
    if (b == BlockId::ChiseledBlock) {
        const std::shared_ptr<const BitVolume> stored = world.chiselAt(c.x, c.y, c.z);
        if (!stored)
            return r;
        // The stored volume is shared and const, so the edit works on a copy and an early return
        // leaves the world as it was.
        v = *stored;
    } else if (carving) {
        if (!chiselable(b))
            return r;
        v = solid(b);
    } else {
        const BlockDef& def = BlockRegistry::get(b);
        // Filling may start in air or in a replaceable block that is not liquid, and then begins
        // from the default volume.
        if (b != BlockId::Air && (!def.replaceable || def.liquid))
            return r;
    }

    Edit e;
    bool fresh = false;
    if (carving) {
        e = carve(v, target.group, target.size);
    } else {
        // Must be checked before filling, because afterwards the material would already be present
        // and no cost would be charged.
        fresh = !chiselHas(v.materials(), material);
        if (fresh && !allowNewMaterial)
            return r;
        e = fill(v, target.group, target.size, material);
    }
    if (e.changed <= 0)
        return r;

    // An already chiseled cell gets a new state byte with each applied stroke, wrapping from 255
    // to 0; a newly chiseled one starts at 1.
    const uint8_t state =
        b == BlockId::ChiseledBlock ? static_cast<uint8_t>(world.getBlockState(c.x, c.y, c.z) + 1) : uint8_t{1};
    // The resulting block and state are taken from the world after the write, not assumed to be
    // the values passed in.
    r.became = world.setChisel(c.x, c.y, c.z, std::move(v), state);
    r.state = world.getBlockState(c.x, c.y, c.z);
    r.refund = e.lost;
    if (fresh)
        r.cost = material;
    r.applied = true;
    return r;
}

} // namespace tevak2::Chisel
