#pragma once

// One mob, animal, character, projectile, drop or primed explosive of a
// dimension, and the dimension's entity store. Declared with no effect until the
// entity store lands: the members the player's ray casts and the world pass read.

#include "entity/EntityType.h"
#include "world/Fluid.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;
class WorldGen;
enum class DimId : uint8_t;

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
    uint8_t onGround = 0;
    uint8_t variant = 0;
    uint16_t equipMain = 0xFFFF; // main-hand item, 0xFFFF none
    bool leashed = false;
    uint8_t leashHolder = 0; // player id
    float burnTime = 0.0f;   // seconds; burning while above 0
    float carPitch = 0.0f;
    float carRoll = 0.0f;
};

struct BloodPool {
    glm::vec3 pos{0.0f};
    float radius = 0.0f;
    float age = 0.0f;
};

class EntityManager {
public:
    EntityManager() = default;
    // The random stream starts at seed; a dimension passes its seed XOR 0xE17717.
    EntityManager(World& world, uint32_t seed, DimId dim) : rngState(seed), m_dim(dim) {}
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Stores the generator; the gravity scale follows a Jorv pocket's genome (1 here).
    float setWorldGen(const WorldGen* gen)
    {
        m_gen = gen;
        return 1.0f;
    }
    const WorldGen* worldGen() const { return m_gen; }
    DimId dim() const { return m_dim; }

    // What the dimension's fluids do to a body box.
    std::function<FluidPush(const glm::vec3& pos, const glm::vec3& size)> fluidPush;
    uint32_t rngState = 1;
    std::vector<Entity> entities;
    std::vector<BloodPool> bloodPools;

private:
    DimId m_dim{};
    const WorldGen* m_gen = nullptr;
};

inline bool isHostile(EntityType type)
{
    return false;
}

} // namespace tevak2
