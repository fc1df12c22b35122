#pragma once

// One tornado: its state, the category and kind tables with their lookups, and
// the wind field it makes. The wind depends only on the state and the point, so
// host and clients compute the same forces.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

enum class TornadoKind : uint8_t {
    Rope = 0,
    Cone = 1,
    Wedge = 2,
    MultiVortex = 3,
    RainWrapped = 4,
    Landspout = 5,
    Count = 6,
    Random = 255, // a request only: the system picks a kind for the category
};
enum class TornadoPhase : uint8_t { Idle = 0, Warning = 1, Active = 2 };
enum class TornadoStage : uint8_t { Developing = 0, Mature = 1, Dissipating = 2 };

struct TornadoState {
    TornadoPhase phase = TornadoPhase::Idle;
    uint8_t category = 0;
    TornadoKind kind = TornadoKind::Cone;
    TornadoStage stage = TornadoStage::Developing;
    uint32_t visualSeed = 1; // odd; drives swirl phase, gusts and visuals
    float rotation = 1.0f;   // +1 or -1
    glm::vec3 pos{0.0f};     // centre of the funnel base
    glm::vec3 velocity{0.0f};
    float radius = 0.0f;
    float targetRadius = 0.0f;
    float height = 0.0f;
    float intensity = 0.0f;
    float secondsRemaining = 0.0f;
    float ageSeconds = 0.0f;
};

struct TornadoCategoryDef {
    const char* name;
    float baseRadius;
    float height;
    float reachMultiplier;
    float inflowAccel;
    float tangentialAccel;
    float updraftAccel;
    float maxWindSpeed; // cap on wind-driven body speed
    float terrainRate;  // damage passes per second
    int terrainBudget;  // base blocks one pass may change
    float maxLiftHardness;
    float contactDamage;
    float durationMin;
    float durationMax;
    float translationMin;
    float translationMax;
};

struct TornadoVariantDef {
    TornadoKind kind;
    const char* name;
    const char* displayName;
    float radiusScale;
    float heightScale;
    float speedScale;
    float reachScale;
    float tangentialScale;
    float updraftScale;
    float terrainScale;
    float wanderScale;   // path wobble in units of 10 degrees
    float funnelDensity; // particle factor of the funnel visual
    uint8_t subVortices;
    bool rainWrapped;
};

struct TornadoWindSample {
    glm::vec3 acceleration{0.0f};
    float strength = 0.0f; // 0..1, how far inside the field, times intensity
    float core = 0.0f;     // 0..1, how deep inside the core
    float distance = 0.0f; // horizontal distance from the axis, even when unaffected
    bool affected = false;
};

// Categories above 5 read row 5; kinds of 6 or more read the cone.
const TornadoCategoryDef& tornadoCategoryDef(uint8_t category);
const TornadoVariantDef& tornadoVariantDef(TornadoKind kind);
const char* tornadoKindName(TornadoKind kind);
const char* tornadoKindDisplayName(TornadoKind kind);
// Kind words, display names and a few aliases, ignoring case, spaces, '-' and '_';
// out is left alone on failure.
bool parseTornadoKind(const std::string& text, TornadoKind& out);
float tornadoMatureRadius(uint8_t category, TornadoKind kind);
float tornadoMatureHeight(uint8_t category, TornadoKind kind);
// The horizontal distance beyond which the wind is zero.
float tornadoReach(const TornadoState& state);
// The acceleration the tornado imparts at a point; exposure scales the whole
// result (1 in the open, 0 unaffected).
TornadoWindSample sampleTornadoWind(const TornadoState& state, const glm::vec3& point, float exposure = 1.0f);

} // namespace tevak2
