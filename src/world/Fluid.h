#pragma once

// The fluid system of one dimension: scheduled flow, currents, whirlpools and
// airborne parcels. Declared with no effect until world dynamics land: nothing
// is scheduled and nothing pushes.

#include <glm/vec3.hpp>

namespace tevak2 {

// What the dimension's fluids do to one body box.
struct FluidPush {
    glm::vec3 current{0.0f}; // blocks per second
    float drag = 0.0f;       // 0..1, share of the body's cells that hold water
    glm::vec3 jet{0.0f};     // blocks per second, airborne fluid in those cells
    float jetCoverage = 0.0f;
};

class Fluid {
public:
    FluidPush pushAt(const glm::vec3& feet, const glm::vec3& size, double now) const { return {}; }
    void scheduleAround(const glm::ivec3& cell, double wallTime) {}
};

} // namespace tevak2
