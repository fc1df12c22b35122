/*
 * Picks the shot a punch parries and throws it back, working on a shared entity list by index. The
 * index parryProjectile returns goes to deflectProjectile, and both put the entity through isShot,
 * so an index that has come to name something else or a dead shot is refused. The index holds its
 * meaning only while the list is neither reordered nor shortened between the two calls.
 */
#include "game/UltraParry.h"

#include "entity/Entity.h"
#include "player/UltraMoveset.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kParryCos = 0.45f;
constexpr float kMinDeflectSpeed = 22.0f;

bool isShot(const Entity& e)
{
    return e.alive && (e.type == EntityType::Arrow || e.type == EntityType::Projectile ||
                       e.type == EntityType::Fireball);
}

} // namespace

int32_t parryProjectile(const std::vector<Entity>& entities, const glm::vec3& eye, const glm::vec3& look, float range)
{
    int32_t best = -1;
    // The extra 0.01 lets a shot at exactly range win the strict comparison below; a tie keeps the
    // earlier entity.
    float bestDistance = range + 0.01f;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!isShot(e) || !UltraMoveset::parryCone(eye, look, e.pos, e.vel, range, kParryCos))
            continue;
        const float d = glm::length(e.pos - eye);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

bool deflectProjectile(std::vector<Entity>& entities, int32_t index, const glm::vec3& dir)
{
    if (index < 0 || static_cast<size_t>(index) >= entities.size())
        return false;
    Entity& e = entities[static_cast<size_t>(index)];
    if (!isShot(e))
        return false;
    const float len = glm::length(dir);
    // A direction too short to normalise would divide by almost zero, so the shot goes along -z
    // instead.
    const glm::vec3 unit = len > 0.0001f ? dir / len : glm::vec3(0.0f, 0.0f, -1.0f);
    // A shot at 20 blocks/s leaves at 35, while one at 10 would leave at 17.5 and is raised to 22.
    e.vel = unit * std::max(1.75f * glm::length(e.vel), kMinDeflectSpeed);
    e.pos += 0.35f * unit;
    e.ownerPlayer = 0;
    e.shooterNetId = 0;
    return true;
}

} // namespace tevak2
