#pragma once

#include "collision/Physics.h"

// Shared by the collision and portal halves of Physics; not for other callers.
namespace tevak2::Physics::detail {

// The holes one scan honours: a cell whose centre lies strictly inside a box
// has no collision boxes.
struct HoleList {
    const AABB* boxes = nullptr;
    int count = 0;
};

// The context's holes, capped at kMaxPortalHoles; none for a null list.
HoleList contextHoles(const MoveContext& ctx);

// Visits every solid box in the cell range of a box; stops when visit returns true.
using BoxVisitor = bool (*)(void* context, const AABB& solid);
bool scanSolidBoxes(const World& world, const HoleList& holes, const AABB& box, void* context, BoxVisitor visit);
MoveResult moveStep(const World& world, const HoleList& holes, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                    const glm::vec3& d);

// The holes a carried body makes for itself at the openings it straddles; they
// stand in for the context's holes for the rest of its move.
struct CarryHoles {
    static constexpr int kMaxBoxes = 48;
    AABB boxes[kMaxBoxes];
    HoleList list; // points into boxes, hence no copies

    CarryHoles() = default;
    CarryHoles(const CarryHoles&) = delete;
    CarryHoles& operator=(const CarryHoles&) = delete;
};

// The context's carried record when it applies to the body whose feet are `pos`; null otherwise.
PortalMotion* carriedBody(const MoveContext& ctx, const glm::vec3& pos);
// One sub-step of a carried body: crossing test, movement and flags. Zeroes
// blocked axes of `step`, may rotate it, and counts crossings. False when the
// body left for another dimension or instance: the move ends there.
bool portalSubStep(const World& world, PortalMotion& motion, CarryHoles& holes, glm::vec3& pos, const glm::vec3& size,
                   glm::vec3& vel, glm::vec3& step, int& crossings, MoveResult& result);

} // namespace tevak2::Physics::detail
