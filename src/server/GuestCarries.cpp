/*
 * Moves what each guest carries to hands worked out from the host's own record of that guest, and
 * ends the carry when the guest, the creature or the time gives out. Each step looks up the guest
 * first, then updates the hands, moves the creature and counts its holding time. The hands saved
 * by the last good step mark where a block falls once the guest is gone.
 */
#include "server/GuestCarries.h"

#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/SolGrab.h"
#include "net/PlayerState.h"
#include "server/GuestChecks.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

glm::vec3 guestHands(const net::PlayerState& g)
{
    // A body scale that is not finite or not positive counts as 1. At scale 1, yaw 0 and position
    // (0, 64, 0), the hands are at (0.18, 65.95, 0).
    const float s = std::isfinite(g.bodyShape.y) && g.bodyShape.y > 0.0f ? g.bodyShape.y : 1.0f;
    const float yaw = std::isfinite(g.yaw) ? glm::radians(g.yaw) : 0.0f;
    return g.pos + glm::vec3(0.0f, 1.95f * s, 0.0f) + 0.18f * glm::vec3(std::cos(yaw), 0.0f, std::sin(yaw));
}

glm::vec3 heldThrow(const glm::vec3& velocity)
{
    if (!finiteVec(velocity))
        return glm::vec3(0.0f);
    const float speed = glm::length(velocity);
    // Scaling keeps the direction: (0, 128, 0) becomes (0, 64, 0). A zero speed takes the other
    // branch, so nothing divides by it.
    return speed > kMostSolThrow ? velocity * (kMostSolThrow / speed) : velocity;
}

void stepGuestCarries(GuestCarries& carries, const std::vector<net::PlayerState>& guests,
                      const std::function<EntityManager*(uint8_t guest, uint8_t dim)>& entitiesOf, float dt)
{
    for (auto it = carries.begin(); it != carries.end();) {
        GuestCarry& c = it->second;
        const net::PlayerState* who = nullptr;
        for (const net::PlayerState& g : guests)
            if (g.id == it->first && g.dimension == c.dim && g.health > 0.0f && finiteVec(g.pos))
                who = &g;
        EntityManager* em = entitiesOf ? entitiesOf(it->first, c.dim) : nullptr;
        if (who == nullptr) {
            if (em != nullptr && c.netId != 0)
                em->releaseMobByNetId(c.netId, glm::vec3(0.0f));
            else if (em != nullptr)
                em->spawnDrop(c.hands, itemOfBlock(c.block), 1);
            it = carries.erase(it);
            continue;
        }
        c.hands = guestHands(*who);
        // A failed carry ends the entry without a release. Passing this test also means em is not
        // null for the creature code below.
        if (c.netId != 0 && (em == nullptr || !em->carryMobByNetId(c.netId, c.hands, who->yaw))) {
            it = carries.erase(it);
            continue;
        }
        if (c.netId != 0) {
            c.held += std::max(dt, 0.0f);
            const int i = em->indexOfNetId(c.netId);
            const float tolerance = i >= 0 ? mobGrabHoldSeconds(em->entities()[static_cast<size_t>(i)].type) : 0.0f;
            // A tolerance of 0 sets no time limit; with 3 seconds, the creature is released once
            // held reaches 3.5.
            if (tolerance > 0.0f && c.held >= tolerance + kGuestCarryGrace) {
                em->releaseMobByNetId(c.netId, glm::vec3(0.0f));
                it = carries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace tevak2
