#pragma once

// The pocket-dimension gun's shot: it flies at most 8 blocks and opens a
// portal where it comes to rest, backing off along its path and rising until
// a body fits.

#include "collision/PortalOpening.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class World;

struct JorvPortalShot {
    bool flying = false;
    bool returnHome = false; // the portal leads home rather than to a new pocket
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    float travelled = 0.0f;
    float scale = 0.72f; // the landing search starts this far below the centre
    PortalOpening opening; // its dim is the dimension the shot was fired in
    const World* world = nullptr; // the world it was fired in, for the views that draw it

    // Restarts the shot; a direction of zero or undefined length leaves it idle.
    void fire(const glm::vec3& origin, const glm::vec3& dir, int dim, bool home, float size);
    // Advances the shot; true exactly on the tick in which the portal opens.
    bool tick(const World& world, float dt);
    void reset() { *this = JorvPortalShot{}; }
};

} // namespace tevak2
