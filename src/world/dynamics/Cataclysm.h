#pragma once

// The Revav Ari disasters' constant definition, the states the cataclysm
// system keeps and replicates, and the force field of one disaster with its
// sampling at a point. Host and clients use the same functions, so both feel
// the same forces.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class CataclysmKind : uint8_t { Hurricane = 0, Tsunami = 1, Earthquake = 2 };

struct CataclysmDef {
    struct Hurricane {
        float radius;
        float tangentialAccel;
        float inflowAccel;
        float liftAccel;
        float terrainRate;
        float firstDelay;
        uint32_t firstRandom;
        float duration;
        float rearmDelay;
        uint32_t rearmRandom;
        float peakIntensity;
        float warningLead;
    };
    struct Tsunami {
        float firstDelay;
        uint32_t firstRandom;
        float rearmDelay;
        uint32_t rearmRandom;
        float warningLead;
        float speed;
        float halfDepth; // along the travel direction
        float halfWidth; // across it
        float height;
        float pushAccel;
        float backwashAccel;
        float liftAccel;
        float contactDamage;
        float duration;
        float terrainColumnsPerSecond;
        int columnsPerStep;
    };
    struct Earthquake {
        float radius;
        float magnitude;
        float shakeAccel;
        float heaveAccel;
        float fractureRate;
        float contactDamage;
        float duration;
    };

    uint8_t tornadoCount;
    uint8_t minTornadoCategory;
    uint8_t maxTornadoCategory;
    float tornadoFirstDelay;
    uint32_t tornadoFirstRandom; // modulus of the random part; 0 none
    float tornadoRearmDelay;
    uint32_t tornadoRearmRandom;
    float tornadoWarning;
    float tornadoApproachDistance;
    Hurricane hurricane;
    Tsunami tsunami;
    Earthquake earthquake;
};

const CataclysmDef& revavAriCataclysmDef();

// One disaster's force field. accelA, B, C: hurricane swirl, inflow, lift;
// tsunami push, backwash, lift; earthquake shake along x, along z, vertical.
struct CataclysmForce {
    CataclysmKind kind = CataclysmKind::Hurricane; // any other value samples as an earthquake
    glm::vec3 center{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float width = 1.0f;
    float intensity = 0.0f;
    float spin = 1.0f;
    float accelA = 0.0f;
    float accelB = 0.0f;
    float accelC = 0.0f;
    float ageSeconds = 0.0f;
    uint32_t seed = 1;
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
    glm::vec3 acceleration{0.0f};
    float strength = 0.0f; // 0..1
    bool affected = false;
};

// The field's acceleration at a point; exposure scales it (0 unaffected).
CataclysmSample sampleCataclysmForce(const CataclysmForce& force, const glm::vec3& point, float exposure);

} // namespace tevak2
