#pragma once

// The storms and disasters of Revav Ari. Declared with no effect until world
// dynamics land: no storm, so no tornado states.

#include "world/Cataclysm.h"
#include "world/Tornado.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

enum class CataclysmKind : uint8_t { Hurricane = 0, Tsunami = 1, Earthquake = 2 };

class CataclysmSystem {
public:
    CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado, uint32_t seed) {}
    CataclysmSystem(const CataclysmSystem&) = delete;
    CataclysmSystem& operator=(const CataclysmSystem&) = delete;

    void setFluid(Fluid* fluid) {}

    // Every changed block (its tornadoes' too); a disaster starting or ending; a
    // scheduled disaster coming within its warning lead.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(CataclysmKind kind, bool started, float magnitude)> onEvent;
    std::function<void(CataclysmKind kind, float secondsUntil)> onWarning;
    void tick(double now, float dt, const glm::vec3& playerPos, Player& player) {}
    float cameraShake() const { return 0.0f; }
    // 1 while a disaster runs, rising towards 1 as one approaches; 0 for none.
    float stormThreat() const { return 0.0f; }
    bool active(CataclysmKind kind) const { return false; }
    // Seconds until the next disaster of a kind; negative when none is due.
    float countdown(CataclysmKind kind) const { return -1.0f; }
    // The tornado states of the current storms, in order.
    const std::vector<TornadoState>& tornadoes() const { return m_tornadoes; }
    const HurricaneState& hurricane() const { return m_hurricane; }
    const TsunamiState& tsunami() const { return m_tsunami; }
    const EarthquakeState& earthquake() const { return m_earthquake; }

private:
    std::vector<TornadoState> m_tornadoes;
    HurricaneState m_hurricane;
    TsunamiState m_tsunami;
    EarthquakeState m_earthquake;
};

} // namespace tevak2
