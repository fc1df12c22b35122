#pragma once

// The host's disaster records of a dimension as a client receives them: up to
// four tornadoes and one hurricane, tsunami and earthquake. Its wire form and
// bounds are in net/WireCodecs.h.

#include "net/MobState.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2::net {

struct CataclysmHurricaneState {
    uint8_t active = 0;
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    float intensity = 0.0f;
    float rotation = 1.0f;
    float ageSeconds = 0.0f;
    uint32_t seed = 1;
};

struct CataclysmTsunamiState {
    uint8_t active = 0;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    glm::vec3 front{0.0f};
    float intensity = 0.0f;
    float ageSeconds = 0.0f;
    float secondsRemaining = 0.0f;
    uint32_t seed = 1;
};

struct CataclysmEarthquakeState {
    uint8_t active = 0;
    glm::vec3 epicenter{0.0f};
    float magnitude = 0.0f;
    float intensity = 0.0f;
    float ageSeconds = 0.0f;
    float secondsRemaining = 0.0f;
    uint32_t seed = 1;
};

struct CataclysmSnapshot {
    uint32_t tick = 0; // the network tick of the message that carried it; 0 in host records
    uint32_t worldEpoch = 0;
    uint8_t sourceDimension = 0;
    glm::vec3 hostPosition{0.0f, 80.0f, 0.0f};
    bool valid = false;
    uint8_t tornadoCount = 0;
    std::array<TornadoState, 4> tornadoes{};
    CataclysmHurricaneState hurricane;
    CataclysmTsunamiState tsunami;
    CataclysmEarthquakeState earthquake;
};

} // namespace tevak2::net
