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
// Main thread only: the portal hole list consulted by every scan is
// process-wide and unsynchronised.
namespace Physics {

// The most boxes any block has; the size of the array blockCollisionBoxes fills.
inline constexpr int kMaxBlockBoxes = 7;

// Collision boxes of one block in world coordinates (the cell's corner added);
// 0 for blocks that are not solid.
int blockCollisionBoxes(BlockId id, uint8_t state, const glm::ivec3& cell, AABB out[kMaxBlockBoxes]);

bool boxCollides(const World& world, const AABB& box);

// Moves by delta in sub-steps of at most 0.4 per axis, resolving Y, then X,
// then Z; writes the position and zeroes blocked velocity components.
MoveResult moveEntity(const World& world, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                      const glm::vec3& delta);

// Whether the body may stand at pos + move raised by step: free there and
// resting on something within 0.025 below its feet. Writes the raised
// position to stepped whatever the result.
bool tryStepUp(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& move, float step,
               glm::vec3& stepped);

bool boxInLiquid(const World& world, const glm::vec3& pos, const glm::vec3& size);
bool feetInLiquid(const World& world, const glm::vec3& pos);

// Velocity of the strongest Zodazed fall current at the body; zero without one.
glm::vec3 zodazedCurrentVelocity(const World& world, const glm::vec3& pos, const glm::vec3& size);
float zodazedCurrent(const World& world, const glm::vec3& pos, const glm::vec3& size);

} // namespace Physics

} // namespace tevak2
