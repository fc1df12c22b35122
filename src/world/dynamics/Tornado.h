#pragma once

// One tornado: its state, the category and kind tables with their lookups, and
// the wind field it makes; then the tornado system that runs one tornado in a
// dimension, from the natural watch through warning, touchdown, a wandering
// track and decay, with its wind on the player, its terrain damage and its
// water lifting. The wind depends only on the state and the point, so host and
// clients compute the same forces. Main thread only.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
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
    uint8_t phase = 0; // TornadoPhase
    uint8_t category = 0;
    uint8_t kind = 1;  // TornadoKind
    uint8_t stage = 0; // TornadoStage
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
    uint8_t kind;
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

class World;
class EntityManager;
class FireSystem;
class Fluid;
struct Player;

class TornadoSystem {
public:
    static constexpr uint32_t kSevereCheckSeconds = 45;
    static constexpr uint32_t kStormCheckSeconds = 120;
    static constexpr uint32_t kFairCheckSeconds = 1500;
    static constexpr float kNoNaturalTornadoes = -1.0f;
    static constexpr int kFrameBlockBudget = 48;
    static constexpr int kMaxActiveDebris = 128;
    static constexpr uint8_t kMaxTornadoCategory = 5;

    TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed);
    TornadoSystem(const TornadoSystem&) = delete;
    TornadoSystem& operator=(const TornadoSystem&) = delete;

    // Every block the tornado changes; every phase change with its category.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(TornadoPhase phase, uint8_t category)> onPhase;
    Fluid* fluid = nullptr; // the dimension's, set by the dimension; no water lifting while null

    // One step; storminess 0..1, negative for no natural tornadoes; focus is
    // where natural tornadoes aim. The blocks changed.
    int tick(double now, float dt, float storminess, const glm::vec3& focus, Player* player);
    // Starts a tornado aimed at pos, replacing any running one. No warning when
    // warningSeconds is not a positive number; a negative approach distance
    // picks the default.
    void forceStart(const glm::vec3& pos, uint8_t category, float warningSeconds, TornadoKind kind,
                    float approachDistance = -1.0f);

    static uint32_t naturalCheckSeconds(float storminess);
    // -1 unless enabled and elapsedSeconds has reached minimumSeconds, else the
    // level clamped to 0..1.
    static float overworldStorminess(bool enabled, float elapsedSeconds, float minimumSeconds, float level);
    // The column is loaded and the sky above head height is open.
    static bool exposed(const World& world, const glm::vec3& pos);
    static float playerWindScale(float windWeight, float core);
    // The wind on a player (also for a state received from a host): whether it pushed.
    static bool applyPlayerWind(const World& world, Player& player, const TornadoState& state, float dt);
    static float baseContactDamage(uint8_t category);
    static bool inDamagingCore(const TornadoState& state, const glm::vec3& point);
    // Contact hits due this frame on a clock the caller keeps, one per second in the core.
    static int contactDamagePulses(const TornadoState& state, const glm::vec3& feet, bool exposed, bool damageable,
                                   float dt, float& clock);
    // The topmost solid, water, lava or fire cell of a column; -1 when unloaded or none.
    int surfaceY(int x, int z) const;

    // Whether a tornado of the category tears the block out.
    static bool canBreak(BlockId block, uint8_t category);
    static bool canBreak(BlockId block) { return canBreak(block, 2); }
    // Any face neighbour is open: not solid, replaceable or liquid.
    bool exposedBlock(const glm::ivec3& cell) const;
    // One terrain damage pass under the funnel: the blocks changed.
    int damageTerrain(double now);
    // One attempt to lift a water cell into the air: 1 when lifted.
    int liftWater(double now);

    TornadoState state;

private:
    uint32_t random();
    float uniform() { return static_cast<float>(random() & 0xFFFFu) / 65535.0f; }
    uint32_t hash(uint32_t salt) const;
    void beginActive();
    void beginWarning(const glm::vec3& focus, float storminess);
    void finish();
    void stepWarning(float dt);
    int stepActive(double now, float dt, Player* player);
    void stepShape();
    void stepTrack(float dt);
    void stepPlayer(Player& player, float dt);
    bool damageCell(const glm::ivec3& cell, double now, int& edits, int budget, int& debris, int debrisCap);

    World& m_world;
    EntityManager& m_entities;
    FireSystem& m_fire;
    uint32_t m_seed = 1;
    uint32_t m_rng = 1;
    uint32_t m_eventCounter = 0;
    uint32_t m_terrainCounter = 0;
    glm::vec3 m_anchor{0.0f};
    glm::vec3 m_startPos{0.0f};
    glm::vec3 m_baseVelocity{0.0f};
    glm::vec3 m_heading{1.0f, 0.0f, 0.0f};
    float m_swirlPhase = 0.0f;
    float m_phaseTimer = 0.0f;
    float m_warningTotal = 0.0f;
    float m_lifetime = 0.0f;
    float m_naturalClock = 0.0f;
    float m_terrainAccumulator = 0.0f;
    float m_contactClock = 0.0f;
    float m_groundTimer = 0.0f;
    float m_waterAccumulator = 0.0f;
    float m_cooldown = 45.0f;
};

} // namespace tevak2
