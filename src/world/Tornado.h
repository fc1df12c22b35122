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
    float radiusScale = 1.0f;
    float heightScale = 1.0f;
    float wanderScale = 1.0f;   // also the funnel wall's shape factor
    float funnelDensity = 1.0f; // debris factor
    uint8_t subVortices = 0;
};

inline const TornadoVariantDef& tornadoVariantDef(TornadoKind kind)
{
    static const TornadoVariantDef kVariants[6] = {
        {0.58f, 1.18f, 1.55f, 0.72f, 0}, {1.0f, 1.0f, 1.0f, 1.0f, 0},   {1.55f, 0.82f, 0.58f, 1.55f, 0},
        {1.18f, 1.06f, 1.3f, 1.3f, 4},   {1.34f, 0.96f, 0.82f, 1.42f, 0}, {0.76f, 0.92f, 1.42f, 0.62f, 0},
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

class World;
class EntityManager;
class FireSystem;
class Fluid;

class TornadoSystem {
public:
    TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed) {}
    TornadoSystem(const TornadoSystem&) = delete;
    TornadoSystem& operator=(const TornadoSystem&) = delete;

    TornadoState state;
    Fluid* fluid = nullptr; // the dimension's, set by the dimension
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
};

// The wind one tornado makes at a point, scaled by strength.
inline glm::vec3 sampleTornadoWind(const TornadoState& state, const glm::vec3& pos, float strength)
{
    return glm::vec3(0.0f);
}

struct TornadoCategoryDef {
    float bodySpeedCap = 36.0f; // blocks per second a carried body may reach
};

inline const TornadoCategoryDef& tornadoCategoryDef(uint8_t category)
{
    static const TornadoCategoryDef kCategories[6] = {{36}, {46}, {58}, {72}, {86}, {104}};
    return kCategories[std::min<uint8_t>(category, 5)];
}

} // namespace tevak2
