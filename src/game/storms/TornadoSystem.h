#pragma once

// The tornado system of a dimension: at most one tornado, from the natural
// watch through warning, touchdown, a wandering track and decay, with its wind
// on the player and on bodies, its terrain damage and its water lifting. Main
// thread only.

#include "block/BlockId.h"
#include "world/dynamics/Tornado.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class World;
class EntityManager;
class FireSystem;
class Fluid;
struct Player;

class TornadoSystem {
public:
    using Kind = TornadoKind;
    using Phase = TornadoPhase;
    using Stage = TornadoStage;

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

    // What the host sends its guests; a guest's copy is written through the mutable form.
    const TornadoState& state() const { return state_; }
    TornadoState& state() { return state_; }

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

    TornadoState state_;
    World& world_;
    EntityManager& entities_;
    FireSystem& fire_;
    uint32_t seed_ = 1;
    uint32_t rng_ = 1;
    uint32_t eventCounter_ = 0;
    uint32_t terrainCounter_ = 0;
    glm::vec3 anchor_{0.0f};
    glm::vec3 startPos_{0.0f};
    glm::vec3 baseVelocity_{0.0f};
    glm::vec3 heading_{1.0f, 0.0f, 0.0f};
    float swirlPhase_ = 0.0f;
    float phaseTimer_ = 0.0f;
    float warningTotal_ = 0.0f;
    float lifetime_ = 0.0f;
    float naturalClock_ = 0.0f;
    float terrainAccumulator_ = 0.0f;
    float contactClock_ = 0.0f;
    float groundTimer_ = 0.0f;
    float waterAccumulator_ = 0.0f;
    float cooldown_ = 45.0f;
};

} // namespace tevak2
