#pragma once

// What a ray from an eye hits: the first block cell (slabs, stairs, furniture
// and carved cells by their exact shapes), the nearest entity, and the nearest
// entity that no block hides. Directions need not be normalised; distances
// are along the normalised direction, in blocks.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;
struct Entity;

struct RaycastHit {
    bool hit = false;
    glm::ivec3 cell{0};
    glm::ivec3 normal{0}; // face entered, toward the origin; zero when the origin's own cell is hit
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

struct EntityRayHit {
    bool hit = false;
    int32_t index = -1; // into the entity list
    uint32_t netId = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::ivec3 normal{0};
};

// Stops at aimable blocks, and at liquids when hitLiquids is set; no hit after 512 cells.
RaycastHit raycast(const World& world, const glm::vec3& origin, const glm::vec3& dir, float maxDist,
                   bool hitLiquids);
EntityRayHit raycastEntitySurface(const std::vector<Entity>& entities, const glm::vec3& origin, const glm::vec3& dir,
                                  float maxDist);
// The index of the entity hit, or -1.
int32_t raycastEntities(const std::vector<Entity>& entities, const glm::vec3& origin, const glm::vec3& dir,
                        float maxDist);
// As raycastEntities, but -1 when a block lies more than 0.02 in front of the entity.
int32_t raycastEntitiesUnobstructed(const World& world, const std::vector<Entity>& entities, const glm::vec3& origin,
                                    const glm::vec3& dir, float maxDist);

// Whether an entity kind can be aimed at (kind 25 counts as 6).
bool entityPickable(uint8_t type);

} // namespace tevak2
