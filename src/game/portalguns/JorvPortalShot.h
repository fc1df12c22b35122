#pragma once

// The local player's Jorv portal shot as the world pass reads it. Declared with
// no effect until the portal guns land: no shot is ever open.

#include "collision/PortalOpening.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

struct JorvPortalShot {
    const World* world = nullptr; // the world it was fired in
    PortalOpening opening;
    // The shot as the other players see it: which portal it makes, whether it
    // flies or has landed, where it is and where it landed, and the remaining
    // portal geometry as the shot keeps it.
    uint8_t portal = 0;
    bool inFlight = false;
    bool landed = false;
    glm::vec3 position{0.0f};
    glm::vec3 landing{0.0f};
    glm::vec2 extent{0.0f};
    float size = 1.0f;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float open = 0.0f;
    int32_t dim = 0;   // DimId it was fired in
    bool home = false; // its portal leads back to the stored return point

    // Fires the shot from a point along a direction. No effect until the portal
    // guns land.
    void fire(const glm::vec3& origin, const glm::vec3& direction, int32_t dimId, bool homeShot, float power);
    // Advances the shot; non-zero on a splash.
    int tick(World& w, float dt);
    // Forgets the shot and its portal.
    void reset() { *this = JorvPortalShot{}; }
};

} // namespace tevak2
