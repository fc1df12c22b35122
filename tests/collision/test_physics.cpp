/*
 * Checks collision and movement: the boxes that each block and state collide with, overlap tests
 * against a world, moving a body, stepping up, and currents in liquids. The box tests come first
 * because the later results rest on those shapes. moveEntity updates position and velocity in
 * place and reports the axes that were hit; after a hit the body rests 0.001 clear of the surface,
 * which is where expected values such as 65.001 come from. Positions are the middle of the body's
 * feet, and sizes are full widths and heights.
 */
#include "block/BlockRegistry.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/Chisel.h"
#include "world/World.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tevak2 {
namespace {

const glm::vec3 kMoverBody(0.6f, 1.8f, 0.6f);

// Copies the filled part of the fixed buffer into a vector, so that results can be compared whole.
// With the default cell the boxes are in the cell's own coordinates, from 0 to 1.
std::vector<AABB> blockBoxes(BlockId id, uint8_t state, glm::ivec3 cell = {0, 0, 0})
{
    AABB out[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(id, state, cell, out);
    return std::vector<AABB>(out, out + n);
}

AABB box(float x0, float y0, float z0, float x1, float y1, float z1) { return {{x0, y0, z0}, {x1, y1, z1}}; }

float volume(const AABB& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z); }

// Shared faces count as inside, so a full cube fits in its own cell.
bool inside(const AABB& inner, const AABB& outer)
{
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.min.z >= outer.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

// Both corners are included, so equal corners fill a single cell.
void fill(World& w, glm::ivec3 lo, glm::ivec3 hi, BlockId id, uint8_t state = 0)
{
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x)
                w.setBlockWithState(x, y, z, id, state);
        }
    }
}

TEST(BlockBoxes, EveryBlockAndStateStaysInItsCell)
{
    BlockRegistry::init();
    const AABB cellBox = box(0, 0, 0, 1, 1, 1);
    // A negative x shows that the corner is added with its sign.
    const glm::ivec3 corner(-3, 70, 5);
    for (int id = 0; id < kBlockCount; ++id) {
        const bool solid = BlockRegistry::get(static_cast<BlockId>(id)).solid;
        for (int state = 0; state < 256; ++state) {
            const std::vector<AABB> boxes = blockBoxes(static_cast<BlockId>(id), static_cast<uint8_t>(state));
            // A block has no boxes exactly when it isn't solid, whatever its state. The assertions
            // end the whole test at the first failure, so one wrong shape isn't reported for all
            // 256 states.
            ASSERT_EQ(boxes.empty(), !solid) << id << " state " << state;
            ASSERT_LE(boxes.size(), static_cast<size_t>(Physics::kMaxBlockBoxes));
            for (const AABB& b : boxes) {
                ASSERT_TRUE(inside(b, cellBox)) << id << " state " << state;
                // A box flat along any axis would have no inside to collide with.
                ASSERT_TRUE(b.min.x < b.max.x && b.min.y < b.max.y && b.min.z < b.max.z) << id;
            }
            // In world coordinates the cell's corner is added.
            const std::vector<AABB> placed = blockBoxes(static_cast<BlockId>(id), static_cast<uint8_t>(state), corner);
            ASSERT_EQ(placed.size(), boxes.size());
            for (size_t i = 0; i < boxes.size(); ++i)
                ASSERT_EQ(placed[i], (AABB{boxes[i].min + glm::vec3(corner), boxes[i].max + glm::vec3(corner)}));
        }
    }
}

// A bed's state holds its facing (bits 1-2) and head half (bit 3): whichever
// way it faces it lies in the lower half, drawn and collided alike.
TEST(BlockBoxes, SlabFormsReadOnlyTheTwoLowBits)
{
    BlockRegistry::init();
    const AABB lower = box(0, 0, 0, 1, 0.5f, 1);
    const AABB upper = box(0, 0.5f, 0, 1, 1, 1);
    const AABB full = box(0, 0, 0, 1, 1, 1);
    struct Case {
        BlockId id;
        uint8_t state;
        AABB expected;
    };
    // The low two bits choose lower half, upper half or, for both 2 and 3, the full cube. 0xFD
    // ends in 01 and gives the upper half; 6 ends in 10 and gives the full cube. Beds don't follow
    // this code: states 2, 6 and 14 also end in 10 but stay in the lower half.
    const Case cases[] = {
        {BlockId::StoneSlab, 0, lower},     {BlockId::StoneSlab, 1, upper},   {BlockId::StoneSlab, 2, full},
        {BlockId::StoneSlab, 3, full},      {BlockId::StoneSlab, 0xFC, lower}, {BlockId::StoneSlab, 0xFD, upper},
        {BlockId::Bed, 2, lower},           {BlockId::Bed, 6, lower},         {BlockId::Bed, 14, lower},
        {BlockId::Bed, 8, lower},           {BlockId::Trampoline, 0, lower},  {BlockId::Trampoline, 2, full},
        {BlockId::SafetyNet, 0x81, upper},  {BlockId::PlanksSlab, 6, full},
    };
    for (const Case& c : cases) {
        const std::vector<AABB> boxes = blockBoxes(c.id, c.state);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.expected) << static_cast<int>(c.id) << " state " << int(c.state);
    }
}

TEST(BlockBoxes, StairsBuildEveryCornerKind)
{
    BlockRegistry::init();
    for (int facing = 0; facing < 4; ++facing) {
        for (int upside = 0; upside < 2; ++upside) {
            auto stair = [&](int kind) {
                // The state packs the facing in bits 0-1, upside down in bit 2 and the corner kind
                // from bit 3 up.
                return blockBoxes(BlockId::StoneStairs, static_cast<uint8_t>(facing | (upside << 2) | (kind << 3)));
            };
            const std::vector<AABB> straight = stair(0);
            ASSERT_EQ(straight.size(), 2u);
            // An upside-down stair swaps the two halves: the full slab takes the upper half and
            // the step hangs in the lower one.
            const float baseY = upside ? 0.5f : 0.0f;
            const float stepY = upside ? 0.0f : 0.5f;
            // The order of the boxes matters to the checks that follow: the slab is first, the
            // step second, and an added quarter last.
            EXPECT_EQ(straight[0], box(0, baseY, 0, 1, baseY + 0.5f, 1));
            EXPECT_EQ(straight[1].min.y, stepY);
            EXPECT_EQ(straight[1].max.y, stepY + 0.5f);
            // The step is one block long, half a block deep and half a block high: 1 * 0.5 * 0.5 =
            // 0.25.
            EXPECT_FLOAT_EQ(volume(straight[1]), 0.25f);
            // Three bits can hold kinds up to 7, but only 0 to 4 have shapes; the rest fall back
            // to the straight stair.
            for (int kind = 5; kind < 8; ++kind)
                EXPECT_EQ(stair(kind), straight) << "kind " << kind;
            // Kinds 1 and 2 keep a quarter of the straight step; 3 and 4 add a
            // quarter beside it.
            for (int kind = 1; kind <= 4; ++kind) {
                const std::vector<AABB> boxes = stair(kind);
                SCOPED_TRACE(testing::Message() << "facing " << facing << " upside " << upside << " kind " << kind);
                // Kinds 1 and 2 put the quarter in place of the step, so there are still two
                // boxes. Kinds 3 and 4 keep the step and add the quarter as a third.
                ASSERT_EQ(boxes.size(), kind <= 2 ? 2u : 3u);
                EXPECT_EQ(boxes[0], straight[0]);
                const AABB& quarter = boxes.back();
                // A quarter is half a block along each axis: 0.5 * 0.5 * 0.5 = 0.125.
                EXPECT_FLOAT_EQ(volume(quarter), 0.125f);
                EXPECT_EQ(quarter.min.y, stepY);
                if (kind <= 2) {
                    EXPECT_TRUE(inside(quarter, straight[1]));
                } else {
                    EXPECT_EQ(boxes[1], straight[1]);
                    // The added quarter may share a face with the step, as touching boxes don't
                    // intersect.
                    EXPECT_FALSE(quarter.intersects(straight[1]));
                }
            }
            // Within each pair the two kinds must differ, or a corner would look the same
            // whichever way it turns.
            EXPECT_NE(stair(1).back(), stair(2).back());
            EXPECT_NE(stair(3).back(), stair(4).back());
        }
    }
    // Rows of the layout, by (facing, kind): the step's x and z ranges.
    EXPECT_EQ(blockBoxes(BlockId::StoneStairs, 0)[1], box(0, 0.5f, 0.5f, 1, 1, 1));
    EXPECT_EQ(blockBoxes(BlockId::StoneStairs, 1)[1], box(0, 0.5f, 0, 0.5f, 1, 1));
    EXPECT_EQ(blockBoxes(BlockId::StoneStairs, 2 | (2 << 3))[1], box(0.5f, 0.5f, 0, 1, 1, 0.5f));
    // Facing 1 has its step on the low x half, so kind 4 adds the quarter on the high x side, at
    // the low z end.
    EXPECT_EQ(blockBoxes(BlockId::StoneStairs, 1 | (4 << 3))[2], box(0.5f, 0.5f, 0, 1, 1, 0.5f));
    EXPECT_EQ(blockBoxes(BlockId::StoneStairs, 3 | (3 << 3))[2], box(0, 0.5f, 0.5f, 0.5f, 1, 1));
}

TEST(BlockBoxes, FurnitureAndOtherShapes)
{
    BlockRegistry::init();
    const std::vector<AABB> chair = blockBoxes(BlockId::Chair, 0x5A);
    ASSERT_EQ(chair.size(), 7u);
    EXPECT_EQ(chair[3].max.y, 1.0f);
    const std::vector<AABB> desk = blockBoxes(BlockId::ZodazedSchoolDesk, 3);
    ASSERT_EQ(desk.size(), 5u);
    EXPECT_EQ(desk[0], box(0.0625f, 0.75f, 0.0625f, 0.9375f, 0.875f, 0.9375f));

    struct Case {
        BlockId id;
        uint8_t state;
        AABB expected;
    };
    // A door's low two bits are its facing and bit 2 opens it. Opening gives the panel of the next
    // facing: state 4 matches state 1, and 3 | 4 wraps round to match state 0. Boards and signs
    // hold their facing from bit 5 up, so 0x1F is still facing 0. The fence and the chiseled block
    // without a volume collide as full cubes.
    const Case cases[] = {
        {BlockId::ZodazedSchoolDoor, 0, box(0, 0, 0, 1, 1, 0.125f)},
        {BlockId::ZodazedSchoolDoor, 4, box(0.875f, 0, 0, 1, 1, 1)},
        {BlockId::ZodazedSchoolDoor, 1, box(0.875f, 0, 0, 1, 1, 1)},
        {BlockId::ZodazedSchoolDoor, 2, box(0, 0, 0.875f, 1, 1, 1)},
        {BlockId::ZodazedSchoolDoor, 3, box(0, 0, 0, 0.125f, 1, 1)},
        {BlockId::ZodazedSchoolDoor, 3 | 4, box(0, 0, 0, 1, 1, 0.125f)},
        {BlockId::ZodazedSchoolBoard, 0x1F, box(0, 0.15f, 0.875f, 1, 0.85f, 1)},
        {BlockId::ZodazedSchoolBoard, 1 << 5, box(0, 0.15f, 0, 0.125f, 0.85f, 1)},
        {BlockId::ZodazedSchoolSign, 2 << 5, box(0, 0.15f, 0, 1, 0.85f, 0.125f)},
        {BlockId::ZodazedSchoolSign, 3 << 5, box(0.875f, 0.15f, 0, 1, 0.85f, 1)},
        {BlockId::Coffin, 0, box(0.18f, 0, 0, 0.82f, 0.55f, 1)},
        {BlockId::Coffin, 3, box(0, 0, 0.18f, 1, 0.55f, 0.82f)},
        {BlockId::Campfire, 0, box(0.0625f, 0, 0.0625f, 0.9375f, 0.25f, 0.9375f)},
        {BlockId::CampfireLit, 7, box(0.0625f, 0, 0.0625f, 0.9375f, 0.25f, 0.9375f)},
        {BlockId::CrucibleButton, 0, box(0.0625f, 0, 0.0625f, 0.9375f, 0.25f, 0.9375f)},
        {BlockId::Stone, 9, box(0, 0, 0, 1, 1, 1)},
        {BlockId::Fence, 0, box(0, 0, 0, 1, 1, 1)},
        {BlockId::ChiseledBlock, 0, box(0, 0, 0, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        const std::vector<AABB> boxes = blockBoxes(c.id, c.state);
        ASSERT_EQ(boxes.size(), 1u) << static_cast<int>(c.id);
        EXPECT_EQ(boxes[0], c.expected) << static_cast<int>(c.id) << " state " << int(c.state);
    }
    // These blocks let a body pass through. 409 is a gel coat, and 60000 lies far past the last
    // block, where the answer must be no boxes.
    for (BlockId id : {BlockId::Water, BlockId::ZodazedFall, BlockId::Torch, BlockId::ItemTransferWire,
                       static_cast<BlockId>(409), BlockId::Air, static_cast<BlockId>(60000)})
        EXPECT_TRUE(blockBoxes(id, 0).empty()) << static_cast<int>(id);
}

TEST(Collision, TouchingIsNotOverlapping)
{
    World w;
    w.setBlock(0, 64, 0, BlockId::Stone);
    const AABB cube = box(0, 64, 0, 1, 65, 1);
    // Boxes that share a face, an edge or a corner with the block.
    const AABB touching[] = {
        box(0, 65, 0, 1, 66, 1), box(1, 64, 0, 2, 65, 1), box(-1, 64, 0, 0, 65, 1), box(0, 64, 1, 1, 65, 2),
        box(0, 63, 0, 1, 64, 1), box(1, 65, 0, 2, 66, 1), box(1, 64, 1, 2, 65, 2), box(-1, 65, -1, 0, 66, 0),
    };
    for (const AABB& b : touching) {
        EXPECT_FALSE(Physics::boxCollides(w, b));
        // Pushed 0.001 into the block, the same box overlaps it.
        const glm::vec3 centre = (cube.min + cube.max) * 0.5f;
        // sign gives 0 on an axis where the centres agree, so the push is along one axis for a
        // shared face, two for an edge and three for a corner. The box resting on top moves only
        // by -0.001 in y.
        const glm::vec3 toward = glm::sign(centre - (b.min + b.max) * 0.5f) * 0.001f;
        EXPECT_TRUE(Physics::boxCollides(w, {b.min + toward, b.max + toward}));
    }
    // A body standing with its feet at 65 touches the top of the block without colliding with it.
    EXPECT_FALSE(Physics::boxCollides(w, AABB::fromFeet({0.5f, 65.0f, 0.5f}, kMoverBody)));
    EXPECT_FALSE(Physics::boxCollides(w, box(0, 300, 0, 1, 301, 1)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A box with a NaN corner must overlap nothing.
    EXPECT_FALSE(Physics::boxCollides(w, box(nan, 64, 0, 1, 65, 1)));
}

TEST(Collision, ChiseledCellsCollideOnlyWhereSolid)
{
    World w;
    // Stone everywhere but the octant x 0..0.5, y 0.5..1, z 0..0.5.
    BitVolume carved;
    carved.palette = {BlockId::Air, BlockId::Stone};
    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x)
                carved.bits[BitVolume::index(x, y, z)] = (x < 8 && y >= 8 && z < 8) ? 0 : 1;
        }
    }
    ASSERT_EQ(w.setChisel(0, 64, 0, carved, 0), BlockId::ChiseledBlock);
    // The three probes lie in the carved octant, in the stone right below it, and in the opposite
    // corner of the upper half, which is still solid.
    EXPECT_FALSE(Physics::boxCollides(w, box(0.1f, 64.6f, 0.1f, 0.4f, 64.9f, 0.4f)));
    EXPECT_TRUE(Physics::boxCollides(w, box(0.1f, 64.1f, 0.1f, 0.4f, 64.4f, 0.4f)));
    EXPECT_TRUE(Physics::boxCollides(w, box(0.6f, 64.6f, 0.6f, 0.9f, 64.9f, 0.9f)));

    // Without a volume a chiseled cell is a full cube.
    w.setBlock(3, 64, 0, BlockId::ChiseledBlock);
    ASSERT_EQ(w.chiselAt(3, 64, 0), nullptr);
    EXPECT_TRUE(Physics::boxCollides(w, box(3.1f, 64.6f, 0.1f, 3.4f, 64.9f, 0.4f)));

    // A body falls onto the carved floor of a lower-half volume.
    BitVolume lowerHalf;
    lowerHalf.palette = {BlockId::Air, BlockId::Stone};
    // The first half of the entries is the lower half of the cell, so the stone's top is at 64.5.
    for (int i = 0; i < BitVolume::kBits / 2; ++i)
        lowerHalf.bits[i] = 1;
    ASSERT_EQ(w.setChisel(6, 64, 6, lowerHalf, 0), BlockId::ChiseledBlock);
    glm::vec3 pos(6.5f, 67.0f, 6.5f);
    glm::vec3 vel(0.0f, -10.0f, 0.0f);
    const glm::vec3 small(0.3f, 0.5f, 0.3f);
    // The move aims for y = 62, far below the cell. The carved floor stops the body at 64.5 plus
    // the 0.001 gap, and the landing clears its falling speed.
    const MoveResult r = Physics::moveEntity(w, pos, small, vel, {0.0f, -5.0f, 0.0f});
    EXPECT_TRUE(r.onGround && r.hitY);
    EXPECT_NEAR(pos.y, 64.501f, 1e-4f);
    EXPECT_EQ(vel.y, 0.0f);
}

TEST(Movement, ZeroDeltaResolvesAnEmbeddedBody)
{
    World w;
    w.setBlock(0, 64, 0, BlockId::Stone);
    // The feet start 0.7 below the top of the block. Even with nothing to move, the body is lifted
    // out and counts as having landed.
    glm::vec3 pos(0.5f, 64.3f, 0.5f);
    glm::vec3 vel(1.0f, 2.0f, 3.0f);
    MoveResult r = Physics::moveEntity(w, pos, kMoverBody, vel, glm::vec3(0.0f));
    EXPECT_TRUE(r.onGround && r.hitY);
    EXPECT_FALSE(r.hitX || r.hitZ);
    EXPECT_NEAR(pos.y, 65.001f, 1e-4f);
    // Only the axis that was hit loses its speed. The upward 2 is cleared as well, since the lift
    // counts as a hit in y.
    EXPECT_EQ(vel, glm::vec3(1.0f, 0.0f, 3.0f));

    // Deep inside a solid mass the lift still overlaps: both sideways axes hit.
    fill(w, {-2, 60, -2}, {2, 75, 2}, BlockId::Stone);
    pos = {0.5f, 64.3f, 0.5f};
    vel = {1.0f, 2.0f, 3.0f};
    r = Physics::moveEntity(w, pos, kMoverBody, vel, glm::vec3(0.0f));
    EXPECT_TRUE(r.onGround && r.hitY && r.hitX && r.hitZ);
    // Both sideways axes report a hit and lose their speed, yet the body isn't moved sideways.
    EXPECT_EQ(pos.x, 0.5f);
    EXPECT_EQ(pos.z, 0.5f);
    EXPECT_EQ(vel, glm::vec3(0.0f));
}

TEST(Movement, CeilingStopsARisingBody)
{
    World w;
    w.setBlock(0, 70, 0, BlockId::Stone);
    glm::vec3 pos(0.5f, 66.0f, 0.5f);
    glm::vec3 vel(0.0f, 9.0f, 0.0f);
    // The head starts at 67.8 and the stone's underside is at 70, so 2.2 of the 5 blocks are
    // covered. A hit from below sets hitY but isn't a landing.
    const MoveResult r = Physics::moveEntity(w, pos, kMoverBody, vel, {0.0f, 5.0f, 0.0f});
    EXPECT_TRUE(r.hitY);
    EXPECT_FALSE(r.onGround);
    EXPECT_NEAR(pos.y, 70.0f - 1.8f - 0.001f, 1e-4f);
    EXPECT_EQ(vel.y, 0.0f);
}

// However long the move and wherever it starts, a sub-step never jumps a
// one-block wall or a door panel an eighth of a block thick.
TEST(Movement, FastMovesNeverTunnel)
{
    struct Obstacle {
        BlockId id;
        uint8_t state;
        float lowFace;   // met by a body moving along +x
        float highFace;  // met by a body moving along -x
        float bodyWidth;
    };
    // A sub-step is at most 0.4, so body width plus obstacle thickness must exceed it.
    const Obstacle obstacles[] = {
        {BlockId::Stone, 0, 20.0f, 21.0f, 0.6f},
        {BlockId::Stone, 0, 20.0f, 21.0f, 0.05f},
        {BlockId::ZodazedSchoolDoor, 3, 20.0f, 20.125f, 0.6f},
    };
    // The distances are mostly uneven against a 0.4 sub-step, and together with the ten starting
    // gaps they let the sub-steps land at many offsets from the face.
    const float distances[] = {0.41f, 0.9f, 3.7f, 9.99f, 25.0f, 40.0f};
    for (const Obstacle& o : obstacles) {
        World w;
        fill(w, {20, 60, -5}, {20, 70, 5}, o.id, o.state);
        const float half = o.bodyWidth * 0.5f;
        const glm::vec3 size(o.bodyWidth, 1.8f, o.bodyWidth);
        for (float dir : {1.0f, -1.0f}) {
            const float face = dir > 0 ? o.lowFace : o.highFace;
            for (float d : distances) {
                for (int phase = 0; phase < 10; ++phase) {
                    // The body's leading face starts 0.5 + phase/20 before the obstacle.
                    const float lead = face - dir * (0.5f + 0.05f * phase);
                    // The position is the middle of the body, half a width behind its leading
                    // face.
                    glm::vec3 pos(lead - dir * half, 64.0f, 0.5f);
                    glm::vec3 vel(dir * d, 0.0f, 0.0f);
                    const MoveResult r = Physics::moveEntity(w, pos, size, vel, {dir * d, 0.0f, 0.0f});
                    // A move no longer than the gap can't reach the obstacle, so there is no hit
                    // to expect. With 0.41 this holds for all ten phases, as the smallest gap is
                    // 0.5.
                    if (d <= 0.5f + 0.05f * phase)
                        continue;
                    SCOPED_TRACE(testing::Message() << "obstacle " << static_cast<int>(o.id) << " width "
                                                    << o.bodyWidth << " dir " << dir << " d " << d << " phase "
                                                    << phase);
                    EXPECT_TRUE(r.hitX);
                    // Adding half the width gives the leading face, which must rest 0.001 short of
                    // the obstacle on the side the body came from.
                    EXPECT_NEAR(pos.x + dir * half, face - dir * 0.001f, 1e-4f);
                    EXPECT_EQ(vel.x, 0.0f);
                }
            }
        }
    }

    // Falling fast onto a floor.
    World floor;
    fill(floor, {0, 10, 0}, {0, 10, 0}, BlockId::Stone);
    glm::vec3 pos(0.5f, 100.0f, 0.5f);
    glm::vec3 vel(0.0f, -80.0f, 0.0f);
    // The full fall would end at y = 5, below the single block whose top is at 11.
    const MoveResult r = Physics::moveEntity(floor, pos, kMoverBody, vel, {0.0f, -95.0f, 0.0f});
    EXPECT_TRUE(r.onGround);
    EXPECT_NEAR(pos.y, 11.001f, 1e-4f);
}

TEST(Movement, CornersResolveAxisByAxis)
{
    // An inside corner stops both sideways axes.
    World room;
    // The two walls meet at x = 5 and z = 5. Moving by 4 on both axes would carry the body well
    // past them, but it stops with its edges 0.001 short, its middle at 4.699.
    fill(room, {5, 65, 0}, {5, 67, 5}, BlockId::Stone);
    fill(room, {0, 65, 5}, {5, 67, 5}, BlockId::Stone);
    glm::vec3 pos(3.0f, 65.0f, 3.0f);
    glm::vec3 vel(4.0f, 0.0f, 4.0f);
    MoveResult r = Physics::moveEntity(room, pos, kMoverBody, vel, {4.0f, 0.0f, 4.0f});
    EXPECT_TRUE(r.hitX && r.hitZ);
    EXPECT_FALSE(r.hitY || r.onGround);
    EXPECT_NEAR(pos.x, 5.0f - 0.3f - 0.001f, 1e-4f);
    EXPECT_NEAR(pos.z, 5.0f - 0.3f - 0.001f, 1e-4f);
    EXPECT_EQ(vel, glm::vec3(0.0f));

    // An outside corner met diagonally in one sub-step: X moves first while
    // the box is still clear in z, so only Z is pushed back.
    World pillar;
    pillar.setBlock(5, 65, 5, BlockId::Stone);
    pos = {4.5f, 65.0f, 4.5f};
    vel = {1.0f, 0.0f, 1.0f};
    // A move of 0.39 fits in one sub-step. X goes first and brings that edge to 5.19 while the z
    // edge is still at 4.8, clear of the pillar. Moving z then makes them overlap, so z alone is
    // pushed back and loses its speed. With the axes in the other order the results would swap.
    r = Physics::moveEntity(pillar, pos, kMoverBody, vel, {0.39f, 0.0f, 0.39f});
    EXPECT_FALSE(r.hitX);
    EXPECT_TRUE(r.hitZ);
    EXPECT_NEAR(pos.x, 4.89f, 1e-4f);
    EXPECT_NEAR(pos.z, 5.0f - 0.3f - 0.001f, 1e-4f);
    EXPECT_EQ(vel, glm::vec3(1.0f, 0.0f, 0.0f));

    // Sliding along a wall keeps the motion parallel to it.
    pos = {3.0f, 65.0f, 4.69f};
    vel = {2.0f, 0.0f, 1.0f};
    r = Physics::moveEntity(room, pos, kMoverBody, vel, {1.0f, 0.0f, 0.5f});
    EXPECT_TRUE(r.hitZ);
    EXPECT_FALSE(r.hitX);
    EXPECT_NEAR(pos.x, 4.0f, 1e-4f);
    EXPECT_EQ(vel.x, 2.0f);
}

TEST(Movement, NonFiniteMoveLeavesTheBodyAlone)
{
    World w;
    glm::vec3 pos(0.5f, 64.0f, 0.5f);
    glm::vec3 vel(1.0f, 2.0f, 3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN component voids the whole move: nothing is hit, and neither position nor velocity
    // changes, so the NaN can't spread into the body.
    const MoveResult r = Physics::moveEntity(w, pos, kMoverBody, vel, {nan, 0.0f, 0.0f});
    EXPECT_FALSE(r.onGround || r.hitX || r.hitY || r.hitZ);
    EXPECT_EQ(pos, glm::vec3(0.5f, 64.0f, 0.5f));
    EXPECT_EQ(vel, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(StepUp, HeightLimits)
{
    struct Case {
        const char* name;
        BlockId obstacle;
        float step;
        bool ceiling;
        bool expected;
    };
    // The slab's top is at 64.5 and the block's at 65, while the feet start at 64.001. A step of
    // 0.501 ends 0.002 above the slab; 0.45 would end inside it. Too much height fails as well,
    // since there must be ground close below: 1.02 ends 0.021 above the block and passes, 1.03
    // ends 0.031 above it and doesn't.
    const Case cases[] = {
        {"slab, just enough", BlockId::PlanksSlab, 0.501f, false, true},
        {"slab, too low", BlockId::PlanksSlab, 0.45f, false, false},
        {"slab, hovering above", BlockId::PlanksSlab, 0.53f, false, false},
        {"slab under a ceiling", BlockId::PlanksSlab, 0.501f, true, false},
        {"block, slab step", BlockId::Stone, 0.501f, false, false},
        {"block, full step", BlockId::Stone, 1.001f, false, true},
        {"block, within the probe", BlockId::Stone, 1.02f, false, true},
        {"block, beyond the probe", BlockId::Stone, 1.03f, false, false},
    };
    for (const Case& c : cases) {
        World w;
        fill(w, {0, 63, 0}, {2, 63, 0}, BlockId::Stone);
        w.setBlock(1, 64, 0, c.obstacle);
        if (c.ceiling)
            w.setBlock(1, 66, 0, BlockId::Stone);
        glm::vec3 stepped(-1.0f);
        EXPECT_EQ(Physics::tryStepUp(w, {0.5f, 64.001f, 0.5f}, kMoverBody, {0.8f, 0, 0}, c.step, stepped), c.expected)
            << c.name;
        // Written whatever the answer.
        EXPECT_NEAR(stepped.x, 1.3f, 1e-5f) << c.name;
        EXPECT_NEAR(stepped.y, 64.001f + c.step, 1e-4f) << c.name;
        EXPECT_NEAR(stepped.z, 0.5f, 1e-5f) << c.name;
    }
}

TEST(Liquids, CellsUnderTheBodyAndAtItsFeet)
{
    World w;
    w.setBlock(0, 64, 0, BlockId::Water);
    // The feet are a block below the water, but the head reaches 64.8 and so lies in its cell.
    EXPECT_TRUE(Physics::boxInLiquid(w, {0.5f, 63.0f, 0.5f}, kMoverBody));
    // Standing exactly on top of the water's cell does not reach into it.
    EXPECT_FALSE(Physics::boxInLiquid(w, {0.5f, 65.0f, 0.5f}, kMoverBody));
    EXPECT_FALSE(Physics::boxInLiquid(w, {1.5f, 64.0f, 0.5f}, kMoverBody));
    // Half a width of 0.3 makes the difference: from 1.25 the side reaches 0.95, inside the
    // water's cell, while from 1.5 it only reaches 1.2.
    EXPECT_TRUE(Physics::boxInLiquid(w, {1.25f, 64.0f, 0.5f}, kMoverBody));
    // The cell a tenth of a block above the feet.
    EXPECT_FALSE(Physics::feetInLiquid(w, {0.5f, 64.95f, 0.5f}));
    // The water fills y 64 to 65. With the tenth added, 64.95 samples 65.05 and 63.85 samples
    // 63.95, both outside; 63.95 samples 64.05 and is inside.
    EXPECT_TRUE(Physics::feetInLiquid(w, {0.5f, 64.5f, 0.5f}));
    EXPECT_FALSE(Physics::feetInLiquid(w, {0.5f, 63.85f, 0.5f}));
    EXPECT_TRUE(Physics::feetInLiquid(w, {0.5f, 63.95f, 0.5f}));
}

TEST(Liquids, ZodazedCurrentTakesTheFirstStrongestSample)
{
    World w;
    // The body spans cells x 0 and 1; the first sample lies in cell x 0.
    const glm::vec3 feet(1.0f, 64.0f, 0.5f);
    // With no fall in reach there is no current at all.
    EXPECT_EQ(Physics::zodazedCurrentVelocity(w, feet, kMoverBody), glm::vec3(0.0f));
    fill(w, {0, 64, 0}, {0, 65, 0}, BlockId::ZodazedFall, 1);
    fill(w, {1, 64, 0}, {1, 65, 0}, BlockId::ZodazedFall, 0);
    // State 1 flows up and state 0 down, both at 8. Neither is stronger, so the first sample, in
    // cell x 0, decides. zodazedCurrent gives only the vertical part.
    EXPECT_EQ(Physics::zodazedCurrent(w, feet, kMoverBody), 8.0f);
    // State 6 wraps to direction 0, so the first sample now pulls down.
    fill(w, {0, 64, 0}, {0, 65, 0}, BlockId::ZodazedFall, 6);
    EXPECT_EQ(Physics::zodazedCurrent(w, feet, kMoverBody), -8.0f);
    // A compact fall anywhere among the samples wins.
    w.setBlockWithState(1, 65, 0, BlockId::CompactZodazedFall, 5);
    // A compact fall flows at 32, which beats the 8 found earlier in the sampling order. State 5
    // points east, so the whole current lies along x and the vertical part is 0.
    EXPECT_EQ(Physics::zodazedCurrentVelocity(w, feet, kMoverBody), glm::vec3(32.0f, 0.0f, 0.0f));
    EXPECT_EQ(Physics::zodazedCurrent(w, feet, kMoverBody), 0.0f);
}

} // namespace
} // namespace tevak2
