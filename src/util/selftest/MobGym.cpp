/*
 * Lets mobs idle near a stand-alone player and measures what they do. The run steps an
 * EntityManager in ticks of 0.05 seconds, finds the watched mobs again by net id after each
 * update, and folds their acts, turning, pace and spread into one result. Changes are measured
 * against the sample kept from the tick before, so the first samples are taken ahead of the first
 * update.
 */
#include "util/selftest/MobGym.h"

#include "player/Player.h"
#include "ui/Inventory.h"
#include "world/Chunk.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tevak2::mobgym {

namespace {

float wrapDegrees(float a)
{
    // The result lies in [-180, 180). std::fmod keeps the sign of its input, so -190 becomes -10,
    // then 350, then 170.
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

struct Last {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t chain = 0;
    bool known = false;
};

} // namespace

// Puts loaded chunks straight into the Stitched state; a key whose chunk cannot be had is passed
// over.
void lit(World& world)
{
    for (const ChunkPos& p : world.loadedKeys())
        if (auto chunk = world.getChunk(p))
            chunk->setState(Chunk::State::Stitched);
}

void FacingSamples::take(const Entity& e)
{
    const float speed = std::sqrt(e.vel.x * e.vel.x + e.vel.z * e.vel.z);
    // Slow or airborne mobs give no sample, which also keeps a speed of zero out of the division
    // below.
    if (speed < 0.6f || !e.onGround)
        return;
    const float y = e.yaw * 0.017453292f;
    // The cosine of the angle between heading and travel. Rounding can push it just past 1, where
    // std::acos would give NaN.
    const float d = std::clamp((e.vel.x * std::cos(y) + e.vel.z * std::sin(y)) / speed, -1.0f, 1.0f);
    sum += std::acos(d) * 57.29578f;
    ++count;
}

IdleResult idle(EntityManager& em, const std::vector<uint32_t>& ids, float seconds, bool night,
                const glm::vec3& playerPos)
{
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Peaceful;
    player->pos = playerPos;
    player->camera.pos = playerPos + glm::vec3(0.0f, 1.62f, 0.0f);
    auto inventory = std::make_unique<Inventory>();
    static const std::vector<EntityManager::ActivityAnchor> kNoAnchors;

    IdleResult r;
    std::vector<Last> last(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const int at = em.indexOfNetId(ids[i]);
        if (at < 0)
            continue;
        const Entity& e = em.entities()[static_cast<size_t>(at)];
        last[i] = Last{e.pos, e.yaw, e.strollChain, true};
    }
    // Time is computed from k, not summed, so rounding errors do not build up; one second makes 20
    // ticks.
    for (int k = 0; 0.05f * static_cast<float>(k) < seconds; ++k) {
        em.update(*player, *inventory, 0.05f, 0.05 * k + 1.0, night, true, false, kNoAnchors, 0.3f);
        std::vector<const Entity*> living(ids.size(), nullptr);
        glm::vec3 middle(0.0f);
        int alive = 0;
        // The spread is measured from the middle of the living mobs, so this pass must finish
        // before the next begins.
        for (size_t i = 0; i < ids.size(); ++i) {
            const int at = em.indexOfNetId(ids[i]);
            if (at < 0 || !em.entities()[static_cast<size_t>(at)].alive)
                continue;
            living[i] = &em.entities()[static_cast<size_t>(at)];
            middle += living[i]->pos;
            ++alive;
        }
        if (alive > 0)
            middle /= static_cast<float>(alive);
        for (size_t i = 0; i < ids.size(); ++i) {
            const Entity* e = living[i];
            if (e == nullptr)
                continue;
            if (e->idleAct <= 5)
                ++r.ticks[e->idleAct];
            r.dipTicks += e->grazePose == 1 ? 1 : 0;
            r.airTicks += e->onGround ? 0 : 1;
            Last& l = last[i];
            // A mob that was not found at the start has no earlier sample, so its first sighting
            // adds no turn or distance.
            if (l.known) {
                // Wrapping makes a step from 179 to -179 degrees count as 2, not 358.
                r.maxTurn = std::max(r.maxTurn, std::abs(wrapDegrees(e->yaw - l.yaw)));
                if (e->strollChain < l.chain)
                    ++r.chained;
                r.walked += std::hypot(e->pos.x - l.pos.x, e->pos.z - l.pos.z);
            }
            if (e->idleAct == static_cast<uint8_t>(IdleAct::Amble) && e->strolling) {
                r.minPace = std::min(r.minPace, e->strollSpeed);
                r.maxPace = std::max(r.maxPace, e->strollSpeed);
            }
            r.maxSpread = std::max(r.maxSpread, std::hypot(e->pos.x - middle.x, e->pos.z - middle.z));
            r.facing.take(*e);
            l = Last{e->pos, e->yaw, e->strollChain, true};
        }
    }
    return r;
}

} // namespace tevak2::mobgym
