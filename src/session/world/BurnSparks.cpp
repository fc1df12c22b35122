/*
 * Spends one budget of bodies per pass in a fixed order: the local player, then mobs, then remote
 * players. When many bodies burn, those at the end of the order go without sparks.
 */
#include "session/world/BurnSparks.h"

#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/InterpBuffer.h"
#include "net/SessionRecords.h"
#include "render/ParticleSystem.h"

namespace tevak2 {

void emitBurnSparks(int& budget, ParticleSystem& particles, const glm::vec3& position, float height)
{
    if (budget-- <= 0)
        return;
    particles.spawnBurst(position + glm::vec3(0.0f, height, 0.0f), {1.0f, 0.28f, 0.03f}, 2, 0.8f);
    particles.spawnBurst(position + glm::vec3(0.0f, height + 0.25f, 0.0f), {0.18f, 0.16f, 0.15f}, 1, 0.45f);
}

void burnSparksPass(ParticleSystem& particles, const Player& player, const Dimension& dim,
                    const RemoteBurners& remotes, const std::vector<Entity>* shown)
{
    int budget = kBurnSparkBodies;
    if (player.burnTime > 0.0f)
        emitBurnSparks(budget, particles, player.pos, 0.85f);
    // A given list replaces the dimension's own mobs, so the two are never both drawn.
    if (shown == nullptr && dim.entities)
        shown = &dim.entities->entities();
    if (shown != nullptr)
        for (const Entity& e : *shown)
            if (e.alive && e.burnTime > 0.0f)
                emitBurnSparks(budget, particles, e.pos, e.size.y * 0.55f);
    if (remotes.players == nullptr)
        return;
    for (const net::RemotePlayer& r : *remotes.players) {
        if (r.dim != remotes.dim || (r.flags & 2) == 0)
            continue;
        // The record's own position is the starting value, used as it is when there is no
        // interpolation buffer. The yaw is only there because sample takes one.
        glm::vec3 pos = r.pos;
        float yaw = r.yaw;
        if (remotes.interp != nullptr)
            remotes.interp->sample(r.id, remotes.now, pos, yaw);
        emitBurnSparks(budget, particles, pos, 0.9f);
    }
}

} // namespace tevak2
