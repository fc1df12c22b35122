#pragma once

// The storms and disasters of Revav Ari. Declared with no effect until world
// dynamics land: no storm, so no tornado states.

#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

enum class CataclysmKind : uint8_t { Hurricane = 0, Tsunami = 1, Earthquake = 2 };

class World;
class EntityManager;
class FireSystem;
class Fluid;
class TornadoSystem;
struct Player;

class CataclysmSystem {
public:
    CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado, uint32_t seed);
    CataclysmSystem(const CataclysmSystem&) = delete;
    CataclysmSystem& operator=(const CataclysmSystem&) = delete;

    void setFluid(Fluid* fluid);

    // Every changed block (its tornadoes' too); a disaster starting or ending; a
    // scheduled disaster coming within its warning lead.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(CataclysmKind kind, bool started, float magnitude)> onEvent;
    std::function<void(CataclysmKind kind, float secondsUntil)> onWarning;
    void tick(double now, float dt, const glm::vec3& playerPos, Player& player);
    float cameraShake() const;
    // 1 while a disaster runs, rising towards 1 as one approaches; 0 for none.
    float stormThreat() const;
    bool active(CataclysmKind kind) const;
    // Seconds until the next disaster of a kind; negative when none is due.
    float countdown(CataclysmKind kind) const;
    void setCountdown(CataclysmKind kind, float seconds);
    // The tornado states of the current storms, in order.
    const std::vector<TornadoState>& tornadoes() const { return m_tornadoes; }
    const HurricaneState& hurricane() const { return m_hurricane; }
    const TsunamiState& tsunami() const { return m_tsunami; }
    const EarthquakeState& earthquake() const { return m_earthquake; }

    // The force fields of the three disasters' states, and their push on a
    // player (whether it pushed; nothing pushes until the system lands).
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

private:
    std::vector<TornadoState> m_tornadoes;
    HurricaneState m_hurricane;
    TsunamiState m_tsunami;
    EarthquakeState m_earthquake;
};

} // namespace tevak2
