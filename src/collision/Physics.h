#pragma once

#include "block/BlockId.h"
#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

// Contacts of one move; each flag is set when any sub-step reported it.
struct MoveResult {
    bool onGround = false;
    bool hitX = false;
    bool hitY = false;
    bool hitZ = false;
};

// Moves axis-aligned bodies through the block grid of one dimension. A body is
// its feet position (centre of its bottom face), full size and velocity; its
// box is AABB::fromFeet. Every overlap test is strict: touching is no contact.
// There is no state of its own: a call reads its move context and the world,
// so it may run on any thread that may read that world.
namespace Physics {

struct PortalMotion;

// The most boxes any block has; the size of the array blockCollisionBoxes fills.
inline constexpr int kMaxBlockBoxes = 7;
// The most portal holes one context lends to a move; boxes past it are ignored.
inline constexpr int kMaxPortalHoles = 256;

// What a collision scan consults besides the blocks of its world. Portal holes
// are boxes whose cells (those with their centre strictly inside) have no
// collision boxes: the cells behind the openings of that world. `carried` is
// the hook record of the one body that moveEntity carries through linked
// openings; it applies only to the body whose feet vector is carried->body,
// so one context can serve every move of a frame. The context borrows the
// hole array and the record for the call. A plain World converts to a context
// without holes or a carried body.
struct MoveContext {
    const World& world;
    const AABB* holes = nullptr; // null or a count of 0 or less: no holes
    int holeCount = 0;
    PortalMotion* carried = nullptr;

    MoveContext(const World& w) : world(w) {}
    MoveContext(const World& w, const AABB* holeBoxes, int count, PortalMotion* motion = nullptr)
        : world(w), holes(holeBoxes), holeCount(count), carried(motion)
    {
    }

    // Lends the holes of a world, at most kMaxPortalHoles of them; holes of
    // another world, a null world or a count of 0 or less switch them off.
    void setPortalHoles(const World* holesWorld, const AABB* boxes, int count);
    // Lends the carried body's record for moves in its world; a null world or
    // record, or another world, removes it.
    void setPortalMotion(const World* motionWorld, PortalMotion* motion);
};

// Collision boxes of one block in world coordinates (the cell's corner added);
// 0 for blocks that are not solid.
int blockCollisionBoxes(BlockId id, uint8_t state, const glm::ivec3& cell, AABB out[kMaxBlockBoxes]);

bool boxCollides(const MoveContext& ctx, const AABB& box);
// Whether the context's portal holes open the cell (its centre strictly inside one).
bool cellInPortalHole(const MoveContext& ctx, int x, int y, int z);

// Moves by delta in sub-steps of at most 0.4 per axis, resolving Y, then X,
// then Z; writes the position and zeroes blocked velocity components. The
// context's carried body crosses linked openings on the way (PortalMotion.h).
MoveResult moveEntity(const MoveContext& ctx, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                      const glm::vec3& delta);

// Whether the body may stand at pos + move raised by step: free there and
// resting on something within 0.025 below its feet. Writes the raised
// position to stepped whatever the result.
bool tryStepUp(const MoveContext& ctx, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& move, float step,
               glm::vec3& stepped);

bool boxInLiquid(const World& world, const glm::vec3& pos, const glm::vec3& size);
bool feetInLiquid(const World& world, const glm::vec3& pos);

// Velocity of the strongest Zodazed fall current at the body; zero without one.
glm::vec3 zodazedCurrentVelocity(const World& world, const glm::vec3& pos, const glm::vec3& size);
float zodazedCurrent(const World& world, const glm::vec3& pos, const glm::vec3& size);

} // namespace Physics

} // namespace tevak2
