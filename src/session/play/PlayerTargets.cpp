/*
 * Lets the local player's picks and blows treat other players like creatures. Proxies of the
 * player kind are copied out as bodies, a ray is tested against the creatures and then the bodies,
 * and a body's index is offset by the size of the creature list. playerAtIndex undoes that offset
 * by walking the proxies in the same order, so the proxy list must stay unchanged between pick and
 * lookup. strikePlayer then passes the blow to the host or, when hosting, to the guest.
 */
#include "session/play/PlayerTargets.h"

#include "entity/Entity.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/Raycast.h"
#include "server/WorldSession.h"
#include "session/play/PlayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "world/World.h"

#include <glm/geometric.hpp>

namespace tevak2 {

namespace {

constexpr uint8_t kPlayerProxy = 1;
constexpr uint8_t kAttackOnPlayer = 1;
constexpr uint8_t kHitByPlayer = 255;

bool inSession(const PlayRefs& s)
{
    return s.frame.client != nullptr || s.world.host != nullptr;
}

glm::vec3 centreOf(const Entity& e)
{
    return e.pos + glm::vec3(0.0f, 0.5f * e.size.y, 0.0f);
}

// The nearest hit of a list along the ray, with its distance; -1 for none.
int32_t nearestOn(const World* world, const std::vector<Entity>& list, const glm::vec3& eye, const glm::vec3& dir,
                  float reach, float& distance)
{
    const EntityRayHit hit = raycastEntitySurface(list, eye, dir, reach);
    if (!hit.hit)
        return -1;
    if (world != nullptr) {
        const RaycastHit block = raycast(*world, eye, dir, reach, false);
        // The slack of 0.02 keeps a body flush with a block face from counting as hidden. With the
        // block hit at 3.00, a body at 3.01 is still hit and one at 3.05 is not.
        if (block.hit && hit.distance > glm::length(block.point - eye) + 0.02f)
            return -1;
    }
    distance = hit.distance;
    return hit.index;
}

} // namespace

std::vector<Entity> otherPlayerBodies(const HostStepState& state, bool session)
{
    std::vector<Entity> bodies;
    if (!session)
        return bodies;
    for (const ProxyEntity& p : state.proxies)
        if (p.kind == kPlayerProxy)
            bodies.push_back(p.entity);
    return bodies;
}

std::vector<Entity> otherPlayerBodies(const PlayRefs& s)
{
    return otherPlayerBodies(s.hostState, inSession(s));
}

int32_t pickCreatureOrPlayer(const World* world, const std::vector<Entity>& creatures,
                             const std::vector<Entity>& players, const glm::vec3& eye, const glm::vec3& dir, float reach)
{
    float toCreature = 0.0f, toPlayer = 0.0f;
    const int32_t creature = nearestOn(world, creatures, eye, dir, reach, toCreature);
    const int32_t player = players.empty() ? -1 : nearestOn(world, players, eye, dir, reach, toPlayer);
    // A tie goes to the creature, because the player must be strictly nearer. With 5 creatures,
    // body 2 comes back as index 7.
    if (player >= 0 && (creature < 0 || toPlayer < toCreature))
        return static_cast<int32_t>(creatures.size()) + player;
    return creature;
}

bool playerAtIndex(const PlayRefs& s, size_t listSize, int32_t index, ProxyEntity& out)
{
    if (index < 0 || static_cast<size_t>(index) < listSize || !inSession(s))
        return false;
    size_t j = static_cast<size_t>(index) - listSize;
    for (const ProxyEntity& p : s.hostState.proxies) {
        if (p.kind != kPlayerProxy)
            continue;
        // Counts down over player proxies alone: index 7 past a list of 5 starts j at 2, passes
        // two players and stops at the third.
        if (j-- == 0) {
            out = p;
            return true;
        }
    }
    return false;
}

glm::vec3 strikePlayer(PlayRefs& s, const ProxyEntity& target, float damage, const glm::vec3& knockback, bool sweep)
{
    if (s.frame.client) {
        // The host decides: only while players may hurt each other, in reach, in its world.
        s.frame.client->sendAttack(kAttackOnPlayer, target.id, damage, knockback, sweep);
    } else if (s.world.host && s.play.pvp && target.id <= 0xFF && damage > 0.0f) {
        // The cast cannot wrap onto another guest, since ids above 255 fail the condition above.
        const auto guest = static_cast<uint8_t>(target.id);
        if (s.world.host->sameClientWorld(0, guest))
            s.world.host->sendHurt(guest, damage, s.world.player.pos, kHitByPlayer);
    }
    return centreOf(target.entity);
}

} // namespace tevak2
