#pragma once

// The journey of the Fractal dimension; phase 3 is the shore's answers. Declared
// with no effect until the side modes land: it never leaves its first phase.

#include <glm/vec2.hpp>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;

class FractalJourney {
public:
    int phase() const { return 0; }
    float dissolution() const { return 0.0f; }
    // Back to the journey's start at that clock time.
    void reset(double now) {}

    float elapsed = 0.0f; // seconds of the journey
    glm::vec2 dropPos{0.5f};
    glm::vec2 dropVel{0.0f};
    float impactPulse = 0.0f;
};

// The Fractal dimension's own overlay over the journey, with the inventory and
// the item atlas. Declared with no effect until the side modes land.
inline void renderAveldra(HudRenderer&, FractalJourney&, Inventory&, Texture&, bool reduceMotion) {}

} // namespace tevak2
