/*
 * Resolves axis-aligned boxes against the block grid. forEachSolidBox is the shared scan: it turns
 * a box into a range of cells, skips those opened by portal holes and hands each solid box to a
 * visitor, and both the collision test and the movement step are built on it. moveEntity cuts a
 * move into short sub-steps and runs each through moveStep, or through detail::portalSubStep when
 * a portal motion carries the body. MoveContext only borrows the hole boxes and the motion by
 * pointer, so they must outlive its use.
 */
#include "collision/Physics.h"

#include "block/BlockRegistry.h"
#include "block/SlabFill.h"
#include "collision/CollisionScan.h"
#include "collision/PortalMotion.h"
#include "world/Chisel.h"
#include "world/World.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace tevak2 {

namespace {

// Longest move per axis between two collision tests. It is shorter than a block, so a fast body
// cannot pass over a full cube untested.
constexpr float kSubStep = 0.4f;
constexpr float kMaxSubSteps = 1.0e6f;
// Keeps a resolved box just clear of the face it was pushed against.
constexpr float kSkin = 0.001f;
// A box whose maximum lies on a cell boundary does not reach the next cell.
constexpr float kRangeEps = 0.001f;
// How far below the raised feet tryStepUp looks for something to stand on.
constexpr float kStepProbe = 0.025f;
// Far beyond any loaded world; keeps cell coordinates inside int.
constexpr double kCoordLimit = 1 << 30;

using Physics::detail::HoleList;

// Portal holes: cells whose centre lies strictly inside a hole box have no
// collision boxes.
bool inPortalHole(const HoleList& holes, int x, int y, int z)
{
    if (holes.count < 1)
        return false;
    // A cell is opened whole or not at all. A hole from x 3.2 to 4.8 opens cells 3 and 4, whose
    // centres are 3.5 and 4.5, if the other axes agree.
    const glm::vec3 c(x + 0.5f, y + 0.5f, z + 0.5f);
    for (int i = 0; i < holes.count; ++i) {
        const AABB& h = holes.boxes[i];
        if (c.x > h.min.x && c.x < h.max.x && c.y > h.min.y && c.y < h.max.y && c.z > h.min.z && c.z < h.max.z)
            return true;
    }
    return false;
}

// Both ends are inclusive, so one cell has lo equal to hi, and hi below lo on any axis means no
// cells.
struct CellRange {
    glm::ivec3 lo;
    glm::ivec3 hi;
    bool empty() const { return hi.x < lo.x || hi.y < lo.y || hi.z < lo.z; }
};

// The clamp comes before the cast because converting an out-of-range value to int is undefined.
int cellLow(float v) { return static_cast<int>(std::clamp(std::floor(static_cast<double>(v)), -kCoordLimit, kCoordLimit)); }

// A maximum of 5.0 gives cell 4, while 5.1 gives cell 5.
int cellHigh(float v)
{
    return static_cast<int>(std::clamp(std::floor(static_cast<double>(v - kRangeEps)), -kCoordLimit, kCoordLimit));
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Cells from floor(min) to floor(max - 0.001) on each axis. Heights outside
// 0..255 hold no blocks, so y is clamped to the world; a box that is not
// finite covers nothing.
CellRange cellRange(const AABB& box)
{
    if (!finite(box.min) || !finite(box.max))
        return {{0, 0, 0}, {-1, -1, -1}};
    CellRange r{{cellLow(box.min.x), cellLow(box.min.y), cellLow(box.min.z)},
                {cellHigh(box.max.x), cellHigh(box.max.y), cellHigh(box.max.z)}};
    // A box wholly below or above the world ends up with hi.y below lo.y and so counts as empty.
    r.lo.y = std::max(r.lo.y, 0);
    r.hi.y = std::min(r.hi.y, 255);
    return r;
}

// Calls visit(box) for every solid box of every cell in the box's range,
// y outermost, then z, then x; stops early when visit returns true.
template <typename Visit>
bool forEachSolidBox(const World& world, const HoleList& holes, const AABB& box, Visit&& visit)
{
    const CellRange r = cellRange(box);
    if (r.empty())
        return false;
    // One buffer is refilled for each cell, so a visitor must not keep a reference to a box after
    // it returns.
    AABB boxes[Physics::kMaxBlockBoxes];
    for (int y = r.lo.y; y <= r.hi.y; ++y) {
        for (int z = r.lo.z; z <= r.hi.z; ++z) {
            for (int x = r.lo.x; x <= r.hi.x; ++x) {
                const BlockId id = world.getBlock(x, y, z);
                const BlockDef& def = BlockRegistry::get(id);
                if (!def.solid || inPortalHole(holes, x, y, z))
                    continue;
                if (id == BlockId::ChiseledBlock) {
                    // Chiselled boxes are local to the cell and are shifted to its corner. A
                    // volume without boxes leaves the cell passable; if there is no volume, the
                    // block's registered shape is used below.
                    if (std::shared_ptr<const BitVolume> volume = world.chiselAt(x, y, z)) {
                        const glm::vec3 corner(x, y, z);
                        for (const AABB& b : volume->boxes) {
                            if (visit(AABB{b.min + corner, b.max + corner}))
                                return true;
                        }
                        continue;
                    }
                }
                const bool shaped = def.shape == BlockShape::Slab || def.shape == BlockShape::Stairs ||
                                    def.shape == BlockShape::Furniture;
                // Only these shapes have boxes that depend on the state, so the read is saved for
                // the others.
                const uint8_t state = shaped ? world.getBlockState(x, y, z) : 0;
                const int n = Physics::blockCollisionBoxes(id, state, {x, y, z}, boxes);
                for (int i = 0; i < n; ++i) {
                    if (visit(boxes[i]))
                        return true;
                }
            }
        }
    }
    return false;
}

// Cell-local box; scaled coordinates keep the furniture tables readable.
constexpr AABB local(float x0, float y0, float z0, float x1, float y1, float z1) { return {{x0, y0, z0}, {x1, y1, z1}}; }

constexpr AABB kFullCube = local(0, 0, 0, 1, 1, 1);

// Stair step ranges in x and z: L 0..0.5, H 0.5..1, F 0..1.
enum Span : uint8_t { L, H, F };
constexpr float kSpanMin[] = {0.0f, 0.5f, 0.0f};
static_assert(std::size(kSpanMin) == 3);
constexpr float kSpanMax[] = {0.5f, 1.0f, 1.0f};
static_assert(std::size(kSpanMax) == 3);

struct StepSpan {
    Span x;
    Span z;
};

// Per facing: the straight step, then the quarters of corner kinds 1 to 4.
constexpr StepSpan kStairSteps[][5] = {
    {{F, H}, {L, H}, {H, H}, {L, L}, {H, L}},
    {{L, F}, {L, H}, {L, L}, {H, H}, {H, L}},
    {{F, L}, {L, L}, {H, L}, {L, H}, {H, H}},
    {{H, F}, {H, H}, {H, L}, {L, H}, {L, L}},
};
static_assert(std::size(kStairSteps) == 4);

constexpr AABB kChairBoxes[] = {
    local(0.125f, 0, 0.125f, 0.25f, 0.4375f, 0.25f),
    local(0.75f, 0, 0.125f, 0.875f, 0.4375f, 0.25f),
    local(0.125f, 0, 0.75f, 0.25f, 1, 0.875f),
    local(0.75f, 0, 0.75f, 0.875f, 1, 0.875f),
    local(0.125f, 0.4375f, 0.125f, 0.875f, 0.5625f, 0.875f),
    local(0.25f, 0.71875f, 0.78125f, 0.75f, 0.8125f, 0.84375f),
    local(0.25f, 0.90625f, 0.78125f, 0.75f, 1, 0.84375f),
};
// furnitureBoxes passes this count as a literal, so the assertion stops the build when the table
// changes length without it.
static_assert(std::size(kChairBoxes) == 7);

constexpr AABB kDeskBoxes[] = {
    local(0.0625f, 0.75f, 0.0625f, 0.9375f, 0.875f, 0.9375f),
    local(0.125f, 0, 0.125f, 0.25f, 0.75f, 0.25f),
    local(0.75f, 0, 0.125f, 0.875f, 0.75f, 0.25f),
    local(0.125f, 0, 0.75f, 0.25f, 0.75f, 0.875f),
    local(0.75f, 0, 0.75f, 0.875f, 0.75f, 0.875f),
};
static_assert(std::size(kDeskBoxes) == 5);

// By side t = ((state & 3) + open) & 3.
constexpr AABB kSchoolDoorPanels[] = {
    local(0, 0, 0, 1, 1, 0.125f),
    local(0.875f, 0, 0, 1, 1, 1),
    local(0, 0, 0.875f, 1, 1, 1),
    local(0, 0, 0, 0.125f, 1, 1),
};
static_assert(std::size(kSchoolDoorPanels) == 4);
constexpr uint8_t kSchoolDoorOpen = 4;

// By side g = (state >> 5) & 3.
constexpr AABB kSchoolBoardPanels[] = {
    local(0, 0.15f, 0.875f, 1, 0.85f, 1),
    local(0, 0.15f, 0, 0.125f, 0.85f, 1),
    local(0, 0.15f, 0, 1, 0.85f, 0.125f),
    local(0.875f, 0.15f, 0, 1, 0.85f, 1),
};
static_assert(std::size(kSchoolBoardPanels) == 4);

// By state & 1: 0 lies along z, 1 along x.
constexpr AABB kCoffinBoxes[] = {
    local(0.18f, 0, 0, 0.82f, 0.55f, 1),
    local(0, 0, 0.18f, 1, 0.55f, 0.82f),
};
static_assert(std::size(kCoffinBoxes) == 2);

// Used for furniture that has no table of its own: a quarter block high and inset by a sixteenth.
constexpr AABB kLowFurniture = local(0.0625f, 0, 0.0625f, 0.9375f, 0.25f, 0.9375f);

// out must have room for count boxes; the count is returned so that callers can pass it straight
// on.
int writeBoxes(const AABB* boxes, int count, const glm::vec3& corner, AABB* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = {boxes[i].min + corner, boxes[i].max + corner};
    return count;
}

int stairBoxes(uint8_t state, const glm::vec3& corner, AABB* out)
{
    // Bits 0 and 1 hold the facing, bit 2 the upside-down flag and bits 3 to 5 the corner kind.
    const int facing = state & 3;
    const bool upsideDown = (state & 4) != 0;
    const int kind = (state >> 3) & 7;
    const float stepY0 = upsideDown ? 0.0f : 0.5f;
    const float baseY0 = upsideDown ? 0.5f : 0.0f;
    auto step = [&](StepSpan s) {
        return local(kSpanMin[s.x], stepY0, kSpanMin[s.z], kSpanMax[s.x], stepY0 + 0.5f, kSpanMax[s.z]);
    };
    AABB boxes[3];
    int n = 0;
    boxes[n++] = local(0, baseY0, 0, 1, baseY0 + 0.5f, 1);
    // Kinds 1 and 2 replace the straight step by one quarter, kinds 3 and 4 add a quarter to it,
    // and other values leave it straight. Facing 0 with kind 3 gives the half z 0.5 to 1 plus the
    // quarter x 0 to 0.5, z 0 to 0.5, an L seen from above.
    if (kind == 1 || kind == 2) {
        boxes[n++] = step(kStairSteps[facing][kind]);
    } else {
        boxes[n++] = step(kStairSteps[facing][0]);
        if (kind == 3 || kind == 4)
            boxes[n++] = step(kStairSteps[facing][kind]);
    }
    return writeBoxes(boxes, n, corner, out);
}

int furnitureBoxes(BlockId id, uint8_t state, const glm::vec3& corner, AABB* out)
{
    switch (id) {
    case BlockId::Chair:
        return writeBoxes(kChairBoxes, 7, corner, out);
    case BlockId::ZodazedSchoolDesk:
        return writeBoxes(kDeskBoxes, 5, corner, out);
    case BlockId::ZodazedSchoolDoor: {
        // Opening moves the panel on by one side, wrapping at four: state 7 is side 3 and open,
        // which gives panel 0.
        const int side = ((state & 3) + ((state & kSchoolDoorOpen) ? 1 : 0)) & 3;
        return writeBoxes(&kSchoolDoorPanels[side], 1, corner, out);
    }
    case BlockId::ZodazedSchoolBoard:
    case BlockId::ZodazedSchoolSign:
        return writeBoxes(&kSchoolBoardPanels[(state >> 5) & 3], 1, corner, out);
    case BlockId::Coffin:
        return writeBoxes(&kCoffinBoxes[state & 1], 1, corner, out);
    default:
        return writeBoxes(&kLowFurniture, 1, corner, out);
    }
}

// The body's box at its current position.
AABB bodyBox(const glm::vec3& pos, const glm::vec3& size) { return AABB::fromFeet(pos, size); }

// One sub-step: Y, then X, then Z, each from the position the previous left.
MoveResult moveStep(const World& world, const HoleList& holes, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                    const glm::vec3& d)
{
    MoveResult r;

    // Y has to be settled first. A standing body is pulled slightly into the floor, and if X were
    // tested before it is lifted out again, the floor would count as a wall.
    pos.y += d.y;
    {
        const AABB box = bodyBox(pos, size);
        bool hit = false;
        // The extremes over all overlapped boxes let one correction clear them together: landing
        // on tops at 0.5 and 1 puts the feet at 1.001.
        float top = -INFINITY;
        float bottom = INFINITY;
        forEachSolidBox(world, holes, box, [&](const AABB& b) {
            if (box.intersects(b)) {
                hit = true;
                top = std::max(top, b.max.y);
                bottom = std::min(bottom, b.min.y);
            }
            return false;
        });
        if (hit) {
            // A zero vertical move counts as downward, so a body that already overlaps a block is
            // lifted onto it and reported as grounded.
            if (d.y <= 0.0f) {
                pos.y = top + kSkin;
                r.onGround = true;
            } else {
                pos.y = bottom - size.y - kSkin;
            }
            vel.y = 0.0f;
            r.hitY = true;
        }
    }

    // X and Z share one rule; axis 0 is x, axis 2 is z.
    auto horizontal = [&](int axis, bool& flag) {
        pos[axis] += d[axis];
        const AABB box = bodyBox(pos, size);
        bool hit = false;
        float nearMin = INFINITY;
        float farMax = -INFINITY;
        forEachSolidBox(world, holes, box, [&](const AABB& b) {
            if (box.intersects(b)) {
                hit = true;
                nearMin = std::min(nearMin, b.min[axis]);
                farMax = std::max(farMax, b.max[axis]);
            }
            return false;
        });
        if (!hit)
            return;
        const float half = size[axis] * 0.5f;
        // With width 0.6 and a wall starting at x 5 the centre stops at 4.699. Without motion on
        // this axis the position stays, yet the velocity is cleared and the flag set.
        if (d[axis] > 0.0f)
            pos[axis] = nearMin - half - kSkin;
        else if (d[axis] < 0.0f)
            pos[axis] = farMax + half + kSkin;
        vel[axis] = 0.0f;
        flag = true;
    };
    horizontal(0, r.hitX);
    horizontal(2, r.hitZ);
    return r;
}

// Flags only accumulate, so a hit in an early sub-step is still reported when the later ones run
// free.
void merge(MoveResult& into, const MoveResult& r)
{
    into.onGround |= r.onGround;
    into.hitX |= r.hitX;
    into.hitY |= r.hitY;
    into.hitZ |= r.hitZ;
}

} // namespace

namespace Physics {

void MoveContext::setPortalHoles(const World* holesWorld, const AABB* boxes, int count)
{
    // Holes given for another world, a null pointer or a count below one clear whatever was lent
    // before, so stale holes cannot open cells here.
    const bool lent = holesWorld == &world && boxes != nullptr && count > 0;
    holes = lent ? boxes : nullptr;
    holeCount = lent ? std::min(count, kMaxPortalHoles) : 0;
}

void MoveContext::setPortalMotion(const World* motionWorld, PortalMotion* motion)
{
    carried = motionWorld == &world ? motion : nullptr;
}

int blockCollisionBoxes(BlockId id, uint8_t state, const glm::ivec3& cell, AABB out[kMaxBlockBoxes])
{
    const BlockDef& def = BlockRegistry::get(id);
    if (!def.solid)
        return 0;
    const glm::vec3 corner(cell);
    switch (def.shape) {
    case BlockShape::Slab: {
        // In the order of SlabFill.
        static constexpr AABB kHalves[] = {local(0, 0, 0, 1, 0.5f, 1), local(0, 0.5f, 0, 1, 1, 1), kFullCube};
        static_assert(std::size(kHalves) == 3);
        // The value of slabFill is used directly as the index, so the table must keep the order
        // lower half, upper half, full.
        return writeBoxes(&kHalves[static_cast<int>(slabFill(id, state))], 1, corner, out);
    }
    case BlockShape::Stairs:
        return stairBoxes(state, corner, out);
    case BlockShape::Furniture:
        return furnitureBoxes(id, state, corner, out);
    default:
        return writeBoxes(&kFullCube, 1, corner, out);
    }
}

// The visitor returns the overlap itself, so the scan ends at the first box that is hit.
bool boxCollides(const MoveContext& ctx, const AABB& box)
{
    return forEachSolidBox(ctx.world, detail::contextHoles(ctx), box,
                           [&](const AABB& b) { return box.intersects(b); });
}

MoveResult moveEntity(const MoveContext& ctx, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                      const glm::vec3& delta)
{
    MoveResult result;
    // A move that is not finite has no sub-step count; the body stays put.
    if (!finite(delta))
        return result;
    const World& world = ctx.world;
    PortalMotion* carried = detail::carriedBody(ctx, pos);
    // Cell reads in bulk: let them use this thread's chunk cache.
    World::ReadScope scope(world);

    // The longest axis sets the count: a delta of (1.0, -0.2, 0) needs ceil(2.5) = 3 sub-steps of
    // about (0.333, -0.067, 0).
    const float longest = std::max({std::abs(delta.x), std::abs(delta.y), std::abs(delta.z)});
    // Bounded so that an absurd delta cannot overflow the count.
    const int steps = static_cast<int>(std::clamp(std::ceil(longest / kSubStep), 1.0f, kMaxSubSteps));
    // Without a portal motion the step stays the same after a hit: the blocked axis is pushed back
    // again on each sub-step while the free axes go on, which makes the body slide along walls.
    glm::vec3 step = delta / static_cast<float>(steps);
    if (!carried) {
        const HoleList holes = detail::contextHoles(ctx);
        for (int i = 0; i < steps; ++i)
            merge(result, detail::moveStep(world, holes, pos, size, vel, step));
        return result;
    }
    // The holes and the crossing count live outside the loop because they carry over from one
    // sub-step to the next. If the body leaves the world, the hits gathered so far are dropped and
    // an empty result is returned.
    detail::CarryHoles holes;
    int crossings = 0;
    for (int i = 0; i < steps; ++i) {
        // The body left for another world: the caller carries it there.
        if (!detail::portalSubStep(world, *carried, holes, pos, size, vel, step, crossings, result))
            return MoveResult{};
    }
    return result;
}

bool tryStepUp(const MoveContext& ctx, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& move, float step,
               glm::vec3& stepped)
{
    // stepped is written even when the result is false, so callers must look at the result first;
    // pos is not changed. From feet y 1 with step 0.5 the raised box must be free at 1.5, and a
    // solid box must reach into 1.475 to 1.501. A top at 1.5 is accepted, one at 1.4 is not.
    stepped = {pos.x + move.x, pos.y + move.y + step, pos.z + move.z};
    const AABB raised = AABB::fromFeet(stepped, size);
    if (boxCollides(ctx, raised))
        return false;
    const AABB probe{{raised.min.x, stepped.y - kStepProbe, raised.min.z},
                     {raised.max.x, stepped.y + kSkin, raised.max.z}};
    return boxCollides(ctx, probe);
}

bool boxInLiquid(const World& world, const glm::vec3& pos, const glm::vec3& size)
{
    // The trimmed upper end matters here too: a box that ends exactly at a liquid cell's boundary
    // does not count as in it.
    const CellRange r = cellRange(AABB::fromFeet(pos, size));
    for (int y = r.lo.y; y <= r.hi.y; ++y) {
        for (int z = r.lo.z; z <= r.hi.z; ++z) {
            for (int x = r.lo.x; x <= r.hi.x; ++x) {
                if (world.isLiquid(x, y, z))
                    return true;
            }
        }
    }
    return false;
}

bool feetInLiquid(const World& world, const glm::vec3& pos)
{
    // A NaN would pass through the clamp in cellLow and make the cast to int undefined.
    if (!finite(pos))
        return false;
    // The cell is read 0.1 above the feet, so feet at y 4.95 already test cell 5.
    return world.isLiquid(cellLow(pos.x), cellLow(pos.y + 0.1f), cellLow(pos.z));
}

glm::vec3 zodazedCurrentVelocity(const World& world, const glm::vec3& pos, const glm::vec3& size)
{
    static constexpr float kHeights[] = {0.1f, 0.5f, 0.9f};
    static_assert(std::size(kHeights) == 3);
    static constexpr float kOffsets[] = {-0.49f, 0.0f, 0.49f};
    static_assert(std::size(kOffsets) == 3);
    if (!finite(pos) || !finite(size))
        return glm::vec3(0.0f);
    glm::vec3 best(0.0f);
    float bestSpeed = 0.0f;
    // Samples 27 points, three heights by nine offsets kept just inside the body's sides: a width
    // of 0.6 gives -0.294, 0 and 0.294.
    for (float f : kHeights) {
        for (float ox : kOffsets) {
            for (float oz : kOffsets) {
                const int x = cellLow(pos.x + ox * size.x);
                const int y = cellLow(pos.y + f * size.y);
                const int z = cellLow(pos.z + oz * size.z);
                const BlockId id = world.getBlock(x, y, z);
                float speed = 0.0f;
                if (id == BlockId::ZodazedFall)
                    speed = 8.0f;
                else if (id == BlockId::CompactZodazedFall)
                    speed = 32.0f;
                // The strongest current wins and currents are not added up; on equal speed the
                // first sample stays, which is the lowest.
                if (speed > bestSpeed) {
                    bestSpeed = speed;
                    // The remainder keeps the index within 0 to 5, so state 8 reads entry 2.
                    const int* step = kCellFaces[kFallFaces[world.getBlockState(x, y, z) % 6]].step;
                    best = glm::vec3(step[0], step[1], step[2]) * speed;
                }
            }
        }
    }
    return best;
}

float zodazedCurrent(const World& world, const glm::vec3& pos, const glm::vec3& size)
{
    // Only the winning current's y is returned, so a faster sideways one hides a slower vertical
    // one.
    return zodazedCurrentVelocity(world, pos, size).y;
}

bool cellInPortalHole(const MoveContext& ctx, int x, int y, int z)
{
    return inPortalHole(detail::contextHoles(ctx), x, y, z);
}

namespace detail {

HoleList contextHoles(const MoveContext& ctx)
{
    if (!ctx.holes || ctx.holeCount <= 0)
        return {};
    return {ctx.holes, std::min(ctx.holeCount, kMaxPortalHoles)};
}

// Wraps the file-local template behind a plain function pointer, so other source files can use the
// scan; context is passed back untouched, and a visit that returns true ends it.
bool scanSolidBoxes(const World& world, const HoleList& holes, const AABB& box, void* context, BoxVisitor visit)
{
    return forEachSolidBox(world, holes, box, [&](const AABB& solid) { return visit(context, solid); });
}

MoveResult moveStep(const World& world, const HoleList& holes, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                    const glm::vec3& d)
{
    // The full qualification reaches the file-local function; a bare moveStep would find this one
    // and call itself without end.
    return ::tevak2::moveStep(world, holes, pos, size, vel, d);
}

} // namespace detail

} // namespace Physics

} // namespace tevak2
