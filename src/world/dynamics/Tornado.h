#pragma once

// One tornado's state, the lookups its visuals read and the tornado system of a
// dimension. Declared with no effect until world dynamics land: the category and
// kind rows the visuals need, no simulation and no wind.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace tevak2 {

enum class TornadoKind : uint8_t { Rope = 0, Cone = 1, Wedge = 2, MultiVortex = 3, RainWrapped = 4, Landspout = 5 };

struct TornadoState {
    uint8_t phase = 0; // 0 idle, 1 warning, 2 active
    uint8_t category = 0;
    uint8_t kind = 1;
    uint8_t stage = 0;
    uint32_t visualSeed = 1;
    float rotation = 1.0f;
    glm::vec3 pos{0.0f};
    glm::vec3 velocity{0.0f};
    float radius = 0.0f;
    float targetRadius = 0.0f;
    float height = 0.0f;
    float intensity = 0.0f;
    float secondsRemaining = 0.0f;
    float ageSeconds = 0.0f;
};

struct TornadoVariantDef {
    const char* displayName = "CONE";
    float reachScale = 1.0f;
    float radiusScale = 1.0f;
    float heightScale = 1.0f;
    float wanderScale = 1.0f;   // also the funnel wall's shape factor
    float funnelDensity = 1.0f; // debris factor
    uint8_t subVortices = 0;
    bool dark = false; // darkens the sky more; no variant is marked yet
};

inline const TornadoVariantDef& tornadoVariantDef(TornadoKind kind)
{
    static const TornadoVariantDef kVariants[6] = {
        {"ROPE", 0.95f, 0.58f, 1.18f, 1.55f, 0.72f, 0},
        {"CONE", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0},
        {"WEDGE", 1.16f, 1.55f, 0.82f, 0.58f, 1.55f, 0},
        {"MULTI-VORTEX", 1.08f, 1.18f, 1.06f, 1.3f, 1.3f, 4},
        {"RAIN-WRAPPED", 1.22f, 1.34f, 0.96f, 0.82f, 1.42f, 0},
        {"LANDSPOUT", 0.92f, 0.76f, 0.92f, 1.42f, 0.62f, 0},
    };
    const auto k = static_cast<uint8_t>(kind);
    return kVariants[k < 6 ? k : 1];
}

inline float tornadoMatureRadius(uint8_t category, TornadoKind kind)
{
    static const float kBase[6] = {18, 25, 34, 46, 60, 76};
    return kBase[std::min<uint8_t>(category, 5)] * tornadoVariantDef(kind).radiusScale;
}

inline float tornadoMatureHeight(uint8_t category, TornadoKind kind)
{
    static const float kHeight[6] = {58, 70, 86, 104, 126, 150};
    return kHeight[std::min<uint8_t>(category, 5)] * tornadoVariantDef(kind).heightScale;
}

inline const char* tornadoKindDisplayName(TornadoKind kind)
{
    return tornadoVariantDef(kind).displayName;
}

class World;
class EntityManager;
class FireSystem;
class Fluid;
struct Player;

class TornadoSystem {
public:
    TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed);
    TornadoSystem(const TornadoSystem&) = delete;
    TornadoSystem& operator=(const TornadoSystem&) = delete;

    // Watch, touchdown and lifting under a storminess of -1..1: nothing forms yet.
    void tick(double now, float dt, float storminess, const glm::vec3& playerPos, Player& player);
    // Starts a tornado at a point with a category, a duration factor and a kind
    // (255 any). No effect until the weather systems land.
    void forceStart(const glm::vec3& pos, uint8_t category, float factor, uint8_t kind);
    // Whether a position stands open to the tornado's wind: nothing is, yet.
    bool exposed(const World& world, const glm::vec3& pos) const;
    bool inDamagingCore(const glm::vec3& pos) const;

    // A joined game's share of a host's tornado: its wind on the local player
    // (whether it pushed), and the contact hits due this frame on a clock the
    // caller keeps. No wind and no hit until the weather systems land.
    static bool applyPlayerWind(const World& world, Player& player, const TornadoState& state, float dt);
    static int contactDamagePulses(const TornadoState& state, const glm::vec3& feet, bool exposed, bool damageable,
                                   float dt, float& clock);
    // What one contact hit of a category deals.
    static float baseContactDamage(uint8_t category);

    // -1 while disabled or before the first full day of play, then the rain
    // intensity clamped to 0..1.
    static float overworldStorminess(bool enabled, float playTime, float dayLength, float rain)
    {
        if (!enabled || playTime < dayLength)
            return -1.0f;
        return std::clamp(rain, 0.0f, 1.0f);
    }

    TornadoState state;
    Fluid* fluid = nullptr; // the dimension's, set by the dimension
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
};

// The wind one tornado makes at a point, scaled by strength.
glm::vec3 sampleTornadoWind(const TornadoState& state, const glm::vec3& pos, float strength);

struct TornadoCategoryDef {
    float bodySpeedCap = 36.0f; // blocks per second a carried body may reach
    float reachMultiplier = 3.0f;
    float contactDamage = 1.2f;
};

inline const TornadoCategoryDef& tornadoCategoryDef(uint8_t category)
{
    static const TornadoCategoryDef kCategories[6] = {{36, 3.0f, 1.2f},  {46, 3.1f, 2.2f},  {58, 3.2f, 3.6f},
                                                      {72, 3.3f, 5.4f},  {86, 3.42f, 7.6f}, {104, 3.55f, 10.0f}};
    return kCategories[std::min<uint8_t>(category, 5)];
}

// The horizontal distance beyond which a tornado's wind is zero.
inline float tornadoReach(const TornadoState& state)
{
    return std::max(state.radius * tornadoCategoryDef(state.category).reachMultiplier *
                        tornadoVariantDef(static_cast<TornadoKind>(state.kind)).reachScale,
                    1.0f);
}

inline float TornadoSystem::baseContactDamage(uint8_t category)
{
    return tornadoCategoryDef(category).contactDamage;
}

} // namespace tevak2
