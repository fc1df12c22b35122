#pragma once

// The force field of a hurricane, tsunami or earthquake. Declared with no
// effect until world dynamics land: no point is in a field.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct CataclysmForce {
    uint8_t kind = 0; // 0 hurricane, 1 tsunami, 2 earthquake
};

struct CataclysmSample {
    glm::vec3 accel{0.0f};
    bool affected = false;
};

inline CataclysmSample sampleCataclysmForce(const CataclysmForce& force, const glm::vec3& point, float weight)
{
    return {};
}

} // namespace tevak2
