/*
 * Finds what a ray meets first among blocks and entities. The block search steps from cell to cell
 * along the ray and gives each aimable cell to a shape test, which can let the ray pass through
 * the open part of a partial block. The entity search tests the box of each eligible entity and
 * keeps the nearest. Both normalise the direction, so their distances can be compared, which the
 * unobstructed search uses to drop an entity behind a block.
 */
#include "player/Raycast.h"

#include "block/BlockRegistry.h"
#include "entity/Entity.h"
#include "collision/Physics.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr int kMaxCells = 512;
constexpr float kFar = 1e30f;
constexpr float kNoDrift = 1e-6f; // under 0.001 of a block over the longest walk

// The slab test of a ray against a box: entry distance (at least 0) and the
// face entered; false when the ray misses or the box lies behind it.
bool slabEntry(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi, float& tEntry,
               glm::ivec3& normal)
{
    // The ray is inside the box between its latest entry and earliest exit over the three axes.
    // From (0, 0.5, 0.5) along +x, a box spanning 2 to 3 in x and 0 to 1 otherwise gives entry 2
    // and normal (-1, 0, 0).
    float tNear = -kFar;
    float tFar = kFar;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing by so small a component would be useless.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
    }
    if (tNear > tFar || tFar < 0.0f)
        return false;
    normal = glm::ivec3(0);
    // When the ray starts inside the box no face is entered, so the normal stays zero and the
    // distance becomes 0.
    if (tNear > 0.0f && axis >= 0)
        normal[axis] = d[axis] > 0.0f ? -1 : 1;
    tEntry = std::max(tNear, 0.0f);
    return true;
}

struct CellTest {
    bool hit = false;
    float t = 0.0f;
    glm::ivec3 normal{0};
};

// The exact-shape tests of one aimable cell entered at entryT with entryNormal.
CellTest testCell(const World& world, const glm::ivec3& cell, BlockId id, const BlockDef& def, const glm::vec3& o,
                  const glm::vec3& d, float maxDist, float entryT, const glm::ivec3& entryNormal)
{
    CellTest out;
    switch (def.shape) {
    case BlockShape::Slab:
    case BlockShape::Stairs:
    case BlockShape::Furniture: {
        AABB boxes[Physics::kMaxBlockBoxes];
        const int n = Physics::blockCollisionBoxes(id, world.getBlockState(cell.x, cell.y, cell.z), cell, boxes);
        // Stays at kFar when every box is missed. That fails the reach test below, and the walk
        // continues into the next cell.
        float best = kFar;
        glm::ivec3 bestNormal(0);
        for (int i = 0; i < n; ++i) {
            float t = 0.0f;
            glm::ivec3 nrm(0);
            if (slabEntry(o, d, boxes[i].min, boxes[i].max, t, nrm) && t < best) {
                best = t;
                bestNormal = nrm;
            }
        }
        if (best <= maxDist)
            out = {true, best, bestNormal};
        return out;
    }
    case BlockShape::Chiseled: {
        // Holding the pointer keeps the volume alive while the ray runs through it.
        const std::shared_ptr<const BitVolume> volume = world.chiselAt(cell.x, cell.y, cell.z);
        if (!volume)
            return {true, entryT, entryNormal};
        // The ray is only shifted into the cell's own coordinates, so the returned distance is
        // still measured from the original origin.
        const Chisel::BitHit bit = Chisel::raycast(*volume, o - glm::vec3(cell), d, maxDist);
        // A zero normal is replaced by the face through which the ray entered the cell, itself
        // zero in the origin's cell.
        if (bit.hit)
            out = {true, bit.t, bit.normal == glm::ivec3(0) ? entryNormal : bit.normal};
        return out;
    }
    default:
        // Full cells need no reach test, because the walk stops before entering a cell beyond
        // maxDist.
        return {true, entryT, entryNormal};
    }
}

} // namespace

RaycastHit raycast(const World& world, const glm::vec3& origin, const glm::vec3& dir, float maxDist, bool hitLiquids)
{
    RaycastHit result;
    const float len = glm::length(dir);
    // Written as a negation so that NaN is rejected along with zero length.
    if (!(len > 0.0f) || !std::isfinite(len))
        return result;
    // A view at exactly +-90 degrees keeps a rounding residue across; walked as
    // it is, that residue steps an eye on a cell border into the neighbouring
    // column at once, so such components count as none.
    glm::vec3 d = dir / len;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[i]) < kNoDrift)
            d[i] = 0.0f;
    // floor, not a plain cast, since a cast would put -0.5 into cell 0 instead of -1.
    glm::ivec3 cell(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)),
                    static_cast<int>(std::floor(origin.z)));
    glm::ivec3 step(0);
    glm::vec3 tMax(kFar);
    glm::vec3 tDelta(kFar);
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f)
            continue;
        step[i] = d[i] > 0.0f ? 1 : -1;
        // Distance to the first border on this axis. From x = 0.25 with d.x = -0.5 it is 0.5, with
        // 2 between later borders. Axes without motion keep kFar and are not chosen within any
        // ordinary reach.
        tMax[i] = ((d[i] > 0.0f ? 1.0f : 0.0f) + std::floor(origin[i]) - origin[i]) / d[i];
        tDelta[i] = std::fabs(1.0f / d[i]);
    }
    float t = 0.0f;
    glm::ivec3 normal(0);
    for (int n = 0; n < kMaxCells; ++n) {
        const BlockId id = world.getBlock(cell.x, cell.y, cell.z);
        const BlockDef& def = BlockRegistry::get(id);
        if (def.selectable || (hitLiquids && def.liquid)) {
            // The origin's own cell is tested first, with distance 0 and a zero normal.
            const CellTest c = testCell(world, cell, id, def, origin, d, maxDist, t, normal);
            if (c.hit) {
                result.hit = true;
                result.cell = cell;
                result.normal = c.normal;
                result.distance = c.t;
                result.point = origin + d * c.t;
                return result;
            }
        }
        // On a tie z wins over y and y over x, so a ray through an edge visits one of the side
        // cells before the diagonal one.
        int axis = 2;
        if (tMax.x < tMax.y && tMax.x < tMax.z)
            axis = 0;
        else if (tMax.y < tMax.z)
            axis = 1;
        if (tMax[axis] > maxDist)
            return result;
        // Read before tMax advances: this is the distance at which the new cell is entered.
        t = tMax[axis];
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        normal = glm::ivec3(0);
        normal[axis] = -step[axis];
    }
    return result;
}

bool entityPickable(uint8_t type)
{
    // Left out are kinds 29 to 31, 33, 34, 129, 136 to 140, 152, 153 and everything from 156 up.
    const int k = type == 25 ? 6 : type;
    if (k == 32 || k == 112 || k == 141 || k == 150 || k == 151)
        return true;
    return (k >= 0 && k <= 28) || (k >= 35 && k <= 111) || (k >= 113 && k <= 128) || (k >= 130 && k <= 135) ||
           (k >= 142 && k <= 149) || k == 154 || k == 155;
}

EntityRayHit raycastEntitySurface(const std::vector<Entity>& entities, const glm::vec3& origin, const glm::vec3& dir,
                                  float maxDist)
{
    EntityRayHit best;
    const float len = glm::length(dir);
    if (!(len > 0.0f) || !std::isfinite(len))
        return best;
    const glm::vec3 d = dir / len;
    // Starts at the reach and shrinks with each hit. The strict comparison means an equally near
    // entity does not replace the earlier one.
    float bestT = maxDist;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!e.alive || !entityPickable(static_cast<uint8_t>(e.type)))
            continue;
        // pos is the centre of the box's bottom. The target grows by 0.05 on each side and 0.1 at
        // the top, so a width of 0.6 is aimed at as 0.7.
        const glm::vec3 half((e.size.x + 0.1f) * 0.5f, 0.0f, (e.size.z + 0.1f) * 0.5f);
        const glm::vec3 lo(e.pos.x - half.x, e.pos.y, e.pos.z - half.z);
        const glm::vec3 hi(e.pos.x + half.x, e.pos.y + e.size.y + 0.1f, e.pos.z + half.z);
        float t = 0.0f;
        glm::ivec3 nrm(0);
        if (!slabEntry(origin, d, lo, hi, t, nrm) || !(t < bestT))
            continue;
        bestT = t;
        best.hit = true;
        best.index = static_cast<int32_t>(i);
        best.netId = e.netId;
        best.distance = t;
        best.point = origin + d * t;
        best.normal = nrm;
    }
    return best;
}

int32_t raycastEntities(const std::vector<Entity>& entities, const glm::vec3& origin, const glm::vec3& dir,
                        float maxDist)
{
    return raycastEntitySurface(entities, origin, dir, maxDist).index;
}

int32_t raycastEntitiesUnobstructed(const World& world, const std::vector<Entity>& entities, const glm::vec3& origin,
                                    const glm::vec3& dir, float maxDist)
{
    const EntityRayHit e = raycastEntitySurface(entities, origin, dir, maxDist);
    if (!e.hit)
        return -1;
    // Liquids are not asked for, so an entity is not hidden by a liquid that is not itself
    // selectable.
    const RaycastHit b = raycast(world, origin, dir, maxDist, false);
    // The slack keeps entities pressed against a block reachable: with the entity at 3.0, a block
    // at 2.99 does not hide it, while one at 2.9 does.
    if (b.hit && e.distance > glm::length(b.point - origin) + 0.02f)
        return -1;
    return e.index;
}

} // namespace tevak2
