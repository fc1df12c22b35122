/*
 * Moves a walking body with moveEntity, tries a climb if it was blocked sideways, then probes for
 * ground below the feet.
 */
#include "collision/StepUpMove.h"

#include <glm/geometric.hpp>

namespace tevak2 {

namespace Physics {

StepUpMoveResult moveWithStepUp(const MoveContext& ctx, glm::vec3& pos, const glm::vec3& size, glm::vec3& vel,
                                const glm::vec3& delta, float stepHeight)
{
    const glm::vec3 before = pos;
    StepUpMoveResult out;
    out.contacts = moveEntity(ctx, pos, size, vel, delta);
    out.grounded = out.contacts.onGround;
    const glm::vec3 horizontal(delta.x, 0.0f, delta.z);
    if (!out.grounded && (out.contacts.hitX || out.contacts.hitZ) && glm::length(horizontal) > 0.0001f) {
        glm::vec3 up;
        // The climb starts from the position before the move, using the full horizontal delta
        // rather than what was left after the collision.
        if (tryStepUp(ctx, before, size, horizontal, stepHeight, up)) {
            pos = up;
            out.grounded = true;
            out.contacts.hitX = out.contacts.hitZ = false;
            vel.y = 0.0f;
            out.stepped = true;
        }
    }
    // Rising bodies are skipped, so a jump keeps its upward speed while the feet are still near
    // the floor.
    if (!out.grounded && !out.stepped && vel.y <= 0.0f &&
        boxCollides(ctx, AABB::fromFeet(pos - glm::vec3(0.0f, 0.02f, 0.0f), size))) {
        out.grounded = true;
        vel.y = 0.0f;
    }
    return out;
}

} // namespace Physics

} // namespace tevak2
