#pragma once

// The sky lighting of one frame, a plain record.

#include <glm/vec3.hpp>

namespace tevak2 {

// Colours are linear RGB. Produced by the weather, adjusted per dimension, finished by
// the main loop, then read by the sky pass and the chunk uniforms.
struct SkyParams {
    float time = 0.5f;     // day cycle 0..1: 0.25 sunrise, 0.5 noon, 0.75 sunset
    float dayLight = 1.0f; // about 0..1 (up to 1.2 in a pocket); below 0.35 is night
    glm::vec3 zenith{0.28f, 0.48f, 0.86f};
    glm::vec3 horizon{0.66f, 0.80f, 0.96f};
    glm::vec3 fogColor{0.66f, 0.80f, 0.96f};
    glm::vec3 sunDir{0.0f, 1.0f, 0.0f}; // unit, towards the sun
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float starAlpha = 0.0f;
    float rain = 0.0f; // not read by the sky pass
    glm::vec3 sunsetTint{1.0f, 0.52f, 0.24f};
    float sunsetAmt = 0.0f;
    float cloudAmt = 0.0f;
    float fancySky = 0.0f;            // 1 with the detailed sky switched on
    float celestialVisibility = 1.0f; // 0 hides sun, moon and stars
};

} // namespace tevak2
