#pragma once

#include "util/AABB.h"
#include "collision/Physics.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class World;
struct PortalPair;

// Rotated boxes against the block grid and each other, and the portal layer
// of collision: openings make the cells behind them passable (the holes of a
// MoveContext), and the context's carried body is taken through linked
// openings while moveEntity moves it.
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

// The hook record of the one body carried through openings, lent to moves in
// MoveContext::carried. Belongs to the caller, who reads exit, the destination
// fields and crossings after the move.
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
bool orientedBoxCollides(const MoveContext& ctx, const OrientedBox& box);
// Moves in sub-steps of at most 0.3 per axis, pushing the box out of every
// block it enters and removing velocity into the contacts.
MoveResult moveOrientedBox(const MoveContext& ctx, OrientedBox& box, glm::vec3& velocity, const glm::vec3& delta);

} // namespace Physics

} // namespace tevak2
