/*
 * Moves the player for one step while they walk on walls and other gripped surfaces, and returns
 * false when the step is left to the caller. It first drops the walk if the player's state rules
 * it out, then tries to take a wall if none is held, and last lets gelwalk::step advance the body.
 * The player's gelWalking and gelUp carry the walk from one call to the next.
 */
#include "player/PlayerController.h"

#include "collision/GelWalk.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "collision/Physics.h"
#include "settings/Settings.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

// minLength has to be above zero, since it is what keeps a zero vector from being divided by its
// own length.
glm::vec3 normalisedOr(const glm::vec3& v, const glm::vec3& fallback, float minLength)
{
    const float len = glm::length(v);
    return len < minLength ? fallback : v / len;
}

// The feet of the upright body standing in the middle of a surface box.
glm::vec3 boxCentreFeet(const AABB& box)
{
    return {(box.min.x + box.max.x) * 0.5f, box.min.y, (box.min.z + box.max.z) * 0.5f};
}

} // namespace

bool PlayerController::doGelWalk(Input& input, float dt)
{
    Player& p = player;
    if (p.flying || p.mode == GameMode::Spectator || p.riding || p.inLiquid || p.zorvekGrabTime > 0.0f) {
        if (p.gelWalking) {
            // The box is built from the old gelUp, so the upright feet must be worked out before
            // gelUp is reset below.
            p.pos = boxCentreFeet(gelwalk::bodyBox(p.pos, p.gelUp, p.size));
            p.gelWalking = false;
            p.gelUp = glm::vec3(0.0f, 1.0f, 0.0f);
        }
        return false;
    }
    const World& w = *world;

    const glm::vec3 n = p.gelWalking ? normalisedOr(p.gelUp, glm::vec3(0.0f, 1.0f, 0.0f), 0.0001f)
                                     : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 front = p.camera.front();
    // Adding or taking the camera's up keeps a direction when the player looks straight along n.
    // Looking straight down at a floor, front alone would vanish in the projection below, while
    // the camera's up still points ahead.
    glm::vec3 forward = glm::dot(front, n) > 0.0f ? front - p.camera.up() : front + p.camera.up();
    forward = normalisedOr(forward - n * glm::dot(forward, n), glm::vec3(0.0f), 0.0001f);
    const glm::vec3 right = normalisedOr(glm::cross(forward, n), glm::vec3(0.0f), 0.0001f);
    const glm::vec2 move = movementInput(input);
    const glm::vec3 wish = forward * move.y + right * move.x;

    if (!p.gelWalking) {
        const glm::vec3 wall = gelwalk::wallToTake(w, p.pos, p.size, wish);
        if (glm::length(wall) < 0.0001f)
            return false;
        const int axis = std::fabs(wall.x) >= std::fabs(wall.z) ? 0 : 2;
        glm::vec3 base = p.pos;
        const float half = p.size.x * 0.5f;
        // Snaps the feet to the wall's face. With half = 0.3, a wall facing +x and x = 5.35, 5.35
        // - 0.38 = 4.97 floors to 4, and adding 1 gives the face at 5.
        base[axis] = wall[axis] > 0.0f ? std::floor(base[axis] - half - 0.08f) + 1.0f
                                       : std::floor(base[axis] + half + 0.08f);
        base.y += half + 0.02f;
        bool placed = false;
        // Tries heights from 0 to 1.1 above the base and takes the first where the turned body is
        // clear and has grip. If none fits, the player is still unchanged and false is returned.
        for (int i = 0; i < 12 && !placed; ++i) {
            const glm::vec3 candidate = base + glm::vec3(0.0f, 0.1f * static_cast<float>(i), 0.0f);
            if (!Physics::boxCollides(w, gelwalk::bodyBox(candidate, wall, p.size)) &&
                gelwalk::grip(w, candidate, wall, half)) {
                p.pos = candidate;
                placed = true;
            }
        }
        if (!placed)
            return false;
        p.gelWalking = true;
        p.gelUp = wall;
        p.vel = glm::vec3(0.0f);
        p.flying = false;
    }

    p.sprinting = p.sprintAllowed && move.y > 0.1f && bindDown(input, Bind::Sprint);
    p.sneaking = bindDown(input, Bind::Sneak);
    float speed = (p.sprinting ? 5.805f : 4.3f) * (p.sneaking ? 0.35f : 1.0f) *
                  p.movementSpeedMultiplier(p.sprinting) * p.movementScale();
    // Halved once, even when both effects are active.
    if (p.hasEffect(EffectType::DungeonDusk) || p.hasEffect(EffectType::DungeonDawn))
        speed *= 0.5f;

    const gelwalk::State next =
        gelwalk::step(w, {p.pos, p.gelUp, p.vel, true}, wish, bindPressed(input, Bind::Jump), speed, dt, p.size);
    p.pos = next.pos;
    p.vel = next.vel;
    // The fall height follows the walk, so a later drop is measured from where the player let go.
    p.fallStartY = p.pos.y;
    if (next.walking) {
        p.gelUp = next.up;
        p.onGround = true;
        p.camera.easeWorldUp(next.up, dt, 4.0f);
    } else {
        p.gelWalking = false;
        p.gelUp = glm::vec3(0.0f, 1.0f, 0.0f);
        p.onGround = false;
        // Letting go caps the downward speed, so -9 becomes -2, while slower falls and rising
        // speeds stay as they are.
        if (glm::length(p.vel) > 0.1f && p.vel.y < -2.0f)
            p.vel.y = -2.0f;
    }
    return true;
}

} // namespace tevak2
