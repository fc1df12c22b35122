#pragma once

// The odd-card boss's pursuit car: one car step on the boss's car fields
// (nitro kept in its condition, the snapped height in its gear); true when it
// hit a wall. The seat of that car, at the car's own scale.

#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;
struct Entity;

// The car's input for what the boss asks: the brake backs it up.
CarInput bossCarInput(const EntityManager::ZuvovozCarInput& asked);
bool stepBossCar(Entity& boss, const CarInput& input, const Dimension& d, float dt);
// The same over any world probe (a check's hand-built world).
bool stepBossCar(Entity& boss, const CarInput& input, const VehicleWorldProbe& probe, float dt);
glm::vec3 bossCarSeat(const Entity& boss);

} // namespace tevak2
