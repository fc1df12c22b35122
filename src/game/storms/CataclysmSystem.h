#pragma once

// The disaster scheduler of Revav Ari: around the local player it keeps three
// announced cycles running (tornadoes through the dimension's tornado system,
// hurricanes whose eye circles the player, tsunamis sweeping across the area),
// pushes the player and the mobs with the active forces, deals tsunami contact
// damage, strips the terrain and floods the coast. Earthquakes are modelled but
// never scheduled. Main thread only.

#include "block/BlockId.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tevak2 {

class World;
class EntityManager;
class FireSystem;
class Fluid;
class TornadoSystem;
struct Player;

class CataclysmSystem {
public:
    CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado, uint32_t seed);
    ~CataclysmSystem();
    CataclysmSystem(const CataclysmSystem&) = delete;
    CataclysmSystem& operator=(const CataclysmSystem&) = delete;

    // Hands the fluid to every tornado system it drives (water lifting).
    void setFluid(Fluid* fluid);

    // Every changed block (its tornadoes' too); a disaster starting or ending; a
    // scheduled disaster coming within its warning lead (kind 2: the tornado lead-in).
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(CataclysmKind kind, bool started, float magnitude)> onEvent;
    std::function<void(CataclysmKind kind, float secondsUntil)> onWarning;

    // One step around the focus; the blocks changed.
    int tick(double now, float dt, const glm::vec3& focus, Player* player);
    // A hurricane, a tsunami and the tornadoes on the ground at once.
    void forceAll(const glm::vec3& focus);
    void startHurricane(const glm::vec3& focus);
    void startTsunami(const glm::vec3& focus);
    void startEarthquake(const glm::vec3& focus);
    void ensureTornadoes(const glm::vec3& focus, bool immediate);

    float cameraShake() const { return cameraShakeFor(tsunami_, earthquake_); }
    bool stormActive() const { return hurricane_.active || tsunami_.active || !tornadoes_.empty(); }
    // 1 while a storm runs, rising towards 1 as one approaches; 0 for none.
    float stormThreat() const;
    bool active(CataclysmKind kind) const;
    // Seconds until the next disaster of a kind; negative when none is scheduled.
    float countdown(CataclysmKind kind) const;
    // Seconds until the next tornadoes touch down; negative while some are out.
    float tornadoCountdown() const { return tornadoes_.empty() ? tornadoCountdown_ : -1.0f; }
    void setCountdown(CataclysmKind kind, float seconds);
    // The tornado states of the current storms, in order.
    const std::vector<TornadoState>& tornadoes() const { return tornadoes_; }
    const std::vector<TornadoState>& tornadoStates() const { return tornadoes_; }
    const HurricaneState& hurricane() const { return hurricane_; }
    const TsunamiState& tsunami() const { return tsunami_; }
    const EarthquakeState& earthquake() const { return earthquake_; }
    CataclysmForce hurricaneForce() const { return forceForHurricane(hurricane_); }
    CataclysmForce tsunamiForce() const { return forceForTsunami(tsunami_); }
    CataclysmForce earthquakeForce() const { return forceForEarthquake(earthquake_); }

    // The force fields of the three disasters' states, and their push on a
    // player (whether it pushed).
    static CataclysmForce forceForHurricane(const HurricaneState&);
    static CataclysmForce forceForTsunami(const TsunamiState&);
    static CataclysmForce forceForEarthquake(const EarthquakeState&);
    static bool applyPlayerForce(const World& world, Player& player, const CataclysmForce& force, float dt);
    // The shake a tsunami and an earthquake give the camera, 0..1.35.
    static float cameraShakeFor(const TsunamiState& tsunami, const EarthquakeState& quake)
    {
        float q = quake.active ? quake.magnitude * 0.125f * quake.intensity : 0.0f;
        if (tsunami.active)
            q = std::max(q, 0.22f * tsunami.intensity);
        return std::clamp(q, 0.0f, 1.35f);
    }
    // The hits due on a clock the caller keeps: one every interval while the
    // strength is above the threshold; a step counts at most 0.1 s.
    static int damagePulses(float strength, float threshold, float interval, float dt, bool enabled, float& clock)
    {
        if (!enabled || !std::isfinite(strength) || strength <= threshold || !std::isfinite(interval) ||
            interval <= 0.0f || !std::isfinite(dt) || dt <= 0.0f) {
            clock = 0.0f;
            return 0;
        }
        const float x = std::clamp(dt, 0.0f, 0.1f) + clock;
        const int pulses = static_cast<int>(std::floor(x / interval));
        clock = x - static_cast<float>(pulses) * interval;
        return pulses;
    }

    // The terrain effects of the disasters: one block set, the surface of a column.
    bool replaceLoaded(const glm::ivec3& cell, BlockId id, double now);
    int surfaceY(int x, int z) const;
    static bool canTsunamiReplace(BlockId block);
    int stripHurricaneTerrain(double now, const glm::vec3& focus, float dt);
    int floodTsunamiFront(double now, float dt);
    int fractureEarthquakeTerrain(double now, float dt);

private:
    uint32_t random();
    uint32_t hash(uint32_t salt) const;
    float randomDelay(float base, uint32_t range);
    void rebuildTornadoStates();
    void announce(double now);
    int stepTornadoes(double now, float dt, const glm::vec3& focus, Player* player);
    void stepHurricane(float dt, const glm::vec3& focus);
    void stepTsunami(float dt, const glm::vec3& focus);
    void applyForces(float dt, Player* player);

    World& world_;
    EntityManager& entities_;
    FireSystem& fire_;
    TornadoSystem& tornado_;
    std::vector<std::unique_ptr<TornadoSystem>> extraTornadoes_;
    std::vector<TornadoState> tornadoes_;
    HurricaneState hurricane_;
    TsunamiState tsunami_;
    EarthquakeState earthquake_;
    uint32_t seed_ = 1;
    uint32_t rng_ = 1;
    uint32_t eventCounter_ = 0;
    uint32_t terrainCounter_ = 0;
    float tsunamiCountdown_ = 0.0f;
    float tornadoCountdown_ = 0.0f;
    float hurricaneCountdown_ = 0.0f;
    bool announced_[3] = {false, false, false};
    float hurricaneTerrain_ = 0.0f;
    float tsunamiFlood_ = 0.0f;
    float quakeFracture_ = 0.0f;
    float tsunamiDamageClock_ = 0.0f;
};

} // namespace tevak2
