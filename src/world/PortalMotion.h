#pragma once

#include "util/AABB.h"
#include "util/Physics.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class World;
struct PortalPair;

// Rotated boxes against the block grid and each other, and the portal layer
// of collision: openings make the cells behind them passable, and one body at
// a time is carried through linked openings while moveEntity moves it.
// Main thread only: the hole list and the hook are process-wide and unlocked.
namespace Physics {

struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};                    // full extents along the box's own axes
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // stored x, y, z, w; need not be normalised; zero acts as identity
};

struct PortalCrossing {
    int exit = -1;           // index 0..17 of the exit opening
    glm::vec3 position{0.0f}; // the body's feet after the crossing
};

// The hook record of the one body carried through openings. Belongs to the
// caller, who reads exit, the destination fields and crossings after the move.
struct PortalMotion {
    static constexpr int kPairs = 9;

    const PortalPair* openings = nullptr; // kPairs pairs; opening 2i is p[0] of pair i, 2i + 1 its p[1]; null: no crossings
    glm::vec3* body = nullptr;            // the feet position the hook applies to
    int dimension = 0;                    // DimId of the body's world
    glm::vec3 look{0.0f, 0.0f, -1.0f};
    int exit = -1;                        // exit opening of the last crossing
    glm::mat3 rotation{1.0f};             // product of the rotations of every crossing made
    int instance = 0;                     // instance of the body's world; 0 where there is one
    // Written when a crossing leads into another dimension or instance.
    int destinationDimension = -1;
    int destinationInstance = 0;
    glm::vec3 destinationPosition{0.0f};
    glm::vec3 destinationVelocity{0.0f};
    glm::vec3 destinationLook{0.0f, 0.0f, -1.0f};
    std::vector<PortalCrossing> crossings;

    PortalMotion() = default;
    PortalMotion(PortalMotion&& other) noexcept;
    // Copies every field and takes over the crossing list, leaving the source's empty.
    PortalMotion& operator=(PortalMotion&& other) noexcept;
};

AABB orientedBoxBounds(const OrientedBox& box);
// Separating-axis test. On contact writes the normal (from a towards b) and
// the penetration depth to the outputs that are given; on a miss leaves them.
bool orientedBoxesIntersect(const OrientedBox& a, const OrientedBox& b, glm::vec3* normal = nullptr,
                            float* depth = nullptr);
bool orientedBoxCollides(const World& world, const OrientedBox& box);
// Moves in sub-steps of at most 0.3 per axis, pushing the box out of every
// block it enters and removing velocity into the contacts.
MoveResult moveOrientedBox(const World& world, OrientedBox& box, glm::vec3& velocity, const glm::vec3& delta);

// The per-frame holes of one world: at most 256 boxes are copied; a null
// world or a count of 0 switches the holes off.
void setPortalHoles(const World* world, const AABB* boxes, int count);
// Installs the hook for one world and body; nulls remove it.
void setPortalMotion(const World* world, PortalMotion* motion);

// Shared by the two halves of Physics; not for other callers.
namespace detail {

// The hole list every block scan consults: cells whose centre lies strictly
// inside a box have no collision boxes in that world.
struct HoleList {
    const World* world = nullptr;
    const AABB* boxes = nullptr;
    int count = 0;
};
extern HoleList activeHoles; // main thread only

// Visits every solid box in the cell range of a box; stops when visit returns true.
using BoxVisitor = bool (*)(void* context, const AABB& solid);
bool scanSolidBoxes(const World& world, const AABB& box, void* context, BoxVisitor visit);
MoveResult moveStep(const World& world, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel, const glm::vec3& d);

// The installed hook when it applies to the body whose feet are `pos`; null otherwise.
PortalMotion* portalHookFor(const World& world, const glm::vec3& pos);
// One sub-step of a hooked body: crossing test, movement and flags. Zeroes
// blocked axes of `step`, may rotate it, and counts crossings. False when the
// body left for another dimension or instance: the move ends there.
bool portalSubStep(const World& world, PortalMotion& motion, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                   glm::vec3& step, int& crossings, MoveResult& result);

} // namespace detail

} // namespace Physics

} // namespace tevak2
