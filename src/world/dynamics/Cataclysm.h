#pragma once

// The force field of a hurricane, tsunami or earthquake. Declared with no
// effect until world dynamics land: no point is in a field.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct CataclysmForce {
    uint8_t kind = 0; // 0 hurricane, 1 tsunami, 2 earthquake
};

// The three disasters' states as the cataclysm system keeps and replicates them.
struct HurricaneState {
    bool active = false;
    glm::vec3 eye{0.0f};
    float radius = 0.0f;
    float intensity = 0.0f;
    float rotation = 1.0f;
    float ageSeconds = 0.0f;
    uint32_t seed = 1;
};

struct TsunamiState {
    bool active = false;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    glm::vec3 front{0.0f};
    float intensity = 0.0f;
    float ageSeconds = 0.0f;
    float secondsRemaining = 0.0f;
    uint32_t seed = 1;
};

struct EarthquakeState {
    bool active = false;
    glm::vec3 epicenter{0.0f};
    float magnitude = 0.0f;
    float intensity = 0.0f;
    float ageSeconds = 0.0f;
    float duration = 0.0f;
    uint32_t seed = 1;
};

struct CataclysmSample {
    glm::vec3 accel{0.0f};
    float strength = 0.0f;
    bool affected = false;
};

CataclysmSample sampleCataclysmForce(const CataclysmForce& force, const glm::vec3& point, float weight);

} // namespace tevak2
