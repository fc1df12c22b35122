#pragma once

#include "collision/Physics.h"

namespace tevak2 {

namespace Physics {

// Contacts of a walking body's move, after the ledge climb and the ground test.
struct StepUpMoveResult {
    MoveResult contacts; // hitX and hitZ are cleared by a climb
    bool grounded = false;
    bool stepped = false;
};

// Moves like moveEntity; a body that is blocked sideways before touching
// ground climbs onto a ledge up to stepHeight instead, and one that is not
// rising and rests within 0.02 below its feet counts as grounded. Either
// zeroes the vertical velocity.
StepUpMoveResult moveWithStepUp(const MoveContext& ctx, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                                const glm::vec3& delta, float stepHeight);

} // namespace Physics

} // namespace tevak2
