#pragma once

// Asteroid strikes of the Weed dimension: every few minutes a rock falls along
// a slanted line onto a loaded surface spot near the focus, blasts it, hollows
// an ellipsoidal crater over the following steps and leaves magma and fire at
// its bottom. Main thread only.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <functional>

namespace tevak2 {

class World;
class EntityManager;
class FireSystem;
struct Player;

class AsteroidSystem {
public:
    static constexpr int kFrameBlockBudget = 96;

    enum class Phase : uint8_t { Idle = 0, Warning = 1, Impact = 2 };

    struct State {
        Phase phase = Phase::Idle;
        glm::vec3 target{0.0f};   // on top of the struck surface block
        glm::vec3 position{0.0f}; // where the rock is drawn
        float secondsRemaining = 0.0f;
        uint32_t eventCounter = 0; // one more for every start
    };

    AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed);
    AsteroidSystem(const AsteroidSystem&) = delete;
    AsteroidSystem& operator=(const AsteroidSystem&) = delete;

    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(Phase phase, const glm::vec3& target)> onPhase;
    // effect 0: a trail puff at the falling rock, 1: the impact
    std::function<void(const glm::vec3& pos, uint8_t effect)> onEffect;

    // One step; the blocks changed.
    int tick(double now, float dt, const glm::vec3& focus, Player* player);
    // A strike near around; false when no loaded surface is found (nothing changes).
    bool forceStart(const glm::vec3& around, float fallSeconds);
    const State& state() const { return state_; }

    bool impacting() const { return state_.phase == Phase::Impact; }
    uint32_t impactNumber() const { return state_.eventCounter; }
    glm::vec3 impactPoint() const { return state_.target; }
    // Seconds until the falling rock lands; negative while none falls.
    float warningSecondsLeft() const { return state_.phase == Phase::Warning ? state_.secondsRemaining : -1.0f; }
    size_t craterCellsLeft() const { return crater_.size(); }

    static bool canBreak(BlockId block);
    // The topmost solid cell of a column from y 254 down; -1 when none or unloaded.
    int surfaceY(int x, int z) const;
    bool selectLoadedTarget(const glm::vec3& around, glm::vec3& out);
    int beginImpact(double now, Player* player);
    int drainCrater(double now);
    // Lays the magma and fire in the crater's floor and ends the strike.
    void finishImpact(double now);
    uint32_t random();

private:
    bool loaded(int x, int z) const;
    void setCell(const glm::ivec3& cell, BlockId block, double now);

    World& world_;
    EntityManager& entities_;
    FireSystem& fire_;
    uint32_t rng_ = 1;
    State state_;
    std::deque<glm::ivec3> crater_;
    float countdown_ = 45.0f;
    float fallSeconds_ = 6.0f;
    float trailClock_ = 0.0f;
};

} // namespace tevak2
