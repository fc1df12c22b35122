#pragma once

// One mob, animal, character, projectile, drop or primed explosive of a
// dimension. Declared with no effect until the entity store lands: only the
// leading members, which the player's ray casts read, in their final order.

#include "entity/EntityType.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Entity {
    EntityType type = EntityType::Cow;
    uint8_t alive = 1;
    uint32_t netId = 0;
    uint8_t ownerPlayer = 0;
    float power = 1.0f;
    uint8_t leafBacklash = 0;
    uint32_t sourceNetId = 0;
    uint32_t spiritTarget = 0;
    glm::vec3 pos{0.0f}; // feet
    glm::vec3 vel{0.0f};
    glm::vec3 size{0.6f, 1.2f, 0.6f}; // width, height, depth
    float yaw = 0.0f;
    float health = 10.0f;
};

} // namespace tevak2
