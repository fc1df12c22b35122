/*
 * Moves one shot through the world and looks for portal room where it stops. fire resets all state
 * and starts the flight; repeated tick calls then advance it until a block or the range ends it.
 * That last tick runs the search once, and later ticks only widen an opening that was found.
 */
#include "game/portalguns/JorvPortalShot.h"

#include "collision/Physics.h"
#include "player/Raycast.h"
#include "util/AABB.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kShotRange = 8.0f;
constexpr float kShotSpeed = 36.0f;

bool jorvRoomFree(const World& world, const glm::vec3& c)
{
    AABB box;
    box.min = glm::vec3(c.x - 0.6f, c.y - 1.0f, c.z - 0.6f);
    box.max = glm::vec3(c.x + 0.6f, c.y + 1.0f, c.z + 0.6f);
    return !Physics::boxCollides(world, box);
}

} // namespace

void JorvPortalShot::fire(const glm::vec3& origin, const glm::vec3& dir, int dim, bool home, float size)
{
    *this = JorvPortalShot{};
    const float len = glm::length(dir);
    if (!std::isfinite(len) || len < 0.001f)
        return;
    flying = true;
    returnHome = home;
    position = origin;
    direction = dir / len;
    opening.dim = dim;
    // Limits size to 0.2..2 before scaling by 0.72: 0.1 gives 0.144 and 5 gives 1.44.
    scale = size < 0.2f ? 0.144f : size > 2.0f ? 1.44f : 0.72f * size;
}

bool JorvPortalShot::tick(const World& w, float dt)
{
    if (!flying) {
        if (opening.open)
            opening.openT = std::min(opening.openT + 4.0f * std::max(dt, 0.0f), 1.0f);
        return false;
    }
    world = &w;
    const float clamped = dt < 0.0f ? 0.0f : std::min(dt, 0.1f);
    const float step = std::min(kShotSpeed * clamped, kShotRange - travelled);
    // The ray looks 0.7 past the step, and a hit leaves position unmoved, so the search starts
    // short of the block.
    const RaycastHit hit = raycast(w, position, direction, step + 0.7f, false);
    if (!hit.hit) {
        position += direction * step;
        travelled += step;
        // Slightly under 8, so rounding in the summed steps cannot keep a spent shot flying.
        if (travelled < 7.999f)
            return false;
    }
    flying = false;
    glm::vec3 normal(-direction.x, 0.0f, -direction.z);
    // A near-vertical shot leaves almost no horizontal part to normalize.
    if (glm::length(normal) < 0.01f)
        normal = glm::vec3(0.0f, 0.0f, 1.0f);
    normal = glm::normalize(normal);
    // Tries up to 2.75 back along the path and 1.5 upwards at each stop; without room the shot
    // ends with no portal.
    for (int k = 0; k < 12; ++k) {
        const float back = 0.25f * static_cast<float>(k);
        for (int j = 0; j < 13; ++j) {
            const glm::vec3 c(position.x - back * direction.x,
                              position.y - back * direction.y + 0.125f * static_cast<float>(j) - scale,
                              position.z - back * direction.z);
            if (!jorvRoomFree(w, c))
                continue;
            opening.open = 1;
            opening.center = c;
            opening.normal = normal;
            opening.right = glm::normalize(glm::cross(opening.up, normal));
            opening.openT = 0.02f;
            return true;
        }
    }
    return false;
}

} // namespace tevak2
