#pragma once

// The Scatling sea's tides, vents, raids and rafts. Declared with no effect until
// the sea system lands: nothing moves and no event is raised.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include "world/themed/ScatlingCampaign.h"

#include <functional>

namespace tevak2 {

class World;
class EntityManager;
class WorldGen;
class Inventory;
struct Player;

class ScatlingSystem {
public:
    ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed);
    ScatlingSystem(const ScatlingSystem&) = delete;
    ScatlingSystem& operator=(const ScatlingSystem&) = delete;

    // 0 tide high, 1 tide neutral or low, 2 methane vents opened or closed, 3 a
    // raid at the settlement, 4 a dredging rig found something.
    enum class Event : uint8_t { TideHigh = 0, TideLow = 1, Vents = 2, Raid = 3, Dredged = 4 };

    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> editHook;
    std::function<void(Event event, bool announce, const glm::vec3& pos)> eventHook;
    std::function<void(float damage, const glm::vec3& pos)> hurtHook;
    void tick(double now, float dt, Player& player, Inventory& inventory);
    // The sewer campaign's progress as the level keeps it.
    void setCampaign(const ScatlingCampaignState& campaign);
};

} // namespace tevak2
