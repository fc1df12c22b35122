// The boymoder villages' pets: a Kith47 with variant bit 0x40 walks beside the
// nearest Winter, on the side its netId picks, or waits at home; a lost one
// (bit 0x20) is held at home. Hurting one turns the guards nearby.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::horizontalLength;
using K = EntityType;

void EntityManager::stepVillagePet(Entity& e, float)
{
    if ((e.variant & 0x20) != 0) {
        e.pos = e.homePos;
        e.vel = glm::vec3(0.0f);
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    if (e.hurtTime > 0.0f) {
        for (Entity& guard : entities_) {
            if (guard.alive && guard.type == K::Boymoder && glm::length(guard.pos - e.pos) <= 32.0f) {
                guard.angry = true;
                guard.alert = std::max(guard.alert, 20.0f);
            }
        }
    }
    const Entity* winter = nullptr;
    float bestDist = 40.0f;
    for (const Entity& o : entities_) {
        if (!o.alive || o.type != K::Winter)
            continue;
        const float d = glm::length(o.pos - e.pos);
        if (d < bestDist) {
            bestDist = d;
            winter = &o;
        }
    }
    glm::vec3 target = e.homePos;
    if (winter != nullptr) {
        const float side = (e.netId & 1u) != 0 ? 1.9f : -1.9f;
        const float a = winter->yaw / detail::kRadToDeg + side;
        target = winter->pos + glm::vec3(std::cos(a) * 1.6f, 0.0f, std::sin(a) * 1.6f);
    }
    const glm::vec3 to(target.x - e.pos.x, 0.0f, target.z - e.pos.z);
    const float d = horizontalLength(to);
    if (d > 0.6f) {
        const float speed = std::min(0.25f * d + 0.4f, 1.4f) * mobDef(e.type).moveSpeed;
        e.wishDir = smartGroundWish(e, to / d, speed);
        e.yaw = detail::yawOf(to.x, to.z);
    } else {
        e.wishDir = glm::vec3(0.0f);
    }
    if (winter != nullptr && d > 28.0f) {
        const glm::vec3 herPos = winter->pos;
        teleport(e, herPos);
    }
}

void villagePetFrame(Entity& e, const MobBrainCall& c)
{
    c.mobs.stepVillagePet(e, c.dt);
}

} // namespace tevak2
