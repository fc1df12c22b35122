/*
 * Answers the gameplay requests that guests have queued at the host. handleGameplayRequests drains
 * the queue, pairs each request with its sender's replicated state and with the dimension it
 * names, and sends back what answerGameplayRequest decides. A result starts as a refusal carrying
 * the request's id and kind; only a drop that passes the sender, item and position tests turns it
 * into a success.
 */
#include "main/GameplayRequests.h"

#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "main/Startup.h"
#include "net/Session.h"
#include "world/Dimension.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kDrop = 1;
constexpr uint8_t kSpectator = 3;
constexpr float kDropReach = 8.0f;
constexpr int32_t kMostDropped = 4096;

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world)
{
    net::GameplayResult out;
    out.id = r.id;
    out.kind = r.kind;
    const uint8_t mode = sender.gameMode >= 10 ? 2 : sender.gameMode;
    if (r.kind != kDrop || !sender.present || mode == kSpectator)
        return out; // the other kinds are refused until their game side lands
    // The stack must be the item the sender holds, in a count a stack may have.
    if (r.item == ITEM_NONE || r.item != sender.heldItem || r.count < 1 || r.count > kMostDropped)
        return out;
    // Finiteness is tested first because a NaN distance compares false against the reach and would
    // slip through.
    if (!finite(r.pos) || !finite(r.vec) || glm::distance(sender.pos, r.pos) > kDropReach)
        return out;
    if (world.spawnDrop)
        world.spawnDrop(r);
    out.ok = 1;
    out.consumedItem = r.item;
    // The tests above leave 1 to 4096, so the narrowing loses nothing.
    out.consumedCount = static_cast<uint16_t>(r.count);
    return out;
}

void handleGameplayRequests(Session& s)
{
    // The host must exist here; hostStep checks that before it calls.
    net::Host& h = *s.frame.host;
    const std::vector<net::GameplayRequest> requests = h.drainGameplayRequests();
    if (requests.empty())
        return;
    const std::vector<net::PlayerState> states = h.remoteStates();
    for (const net::GameplayRequest& r : requests) {
        GameplaySender sender;
        for (const net::PlayerState& p : states) {
            if (p.id == r.client && p.dim == r.dim) {
                sender = {true, p.pos, p.heldItem, p.gameMode};
                break;
            }
        }
        // The range test comes before the indexing because the dimension number is the guest's
        // own.
        Dimension* d = r.dim < kDimCount ? s.dimensions[r.dim].get() : nullptr;
        GameplayWorld world;
        if (d != nullptr && d->entities)
            world.spawnDrop = [d](const net::GameplayRequest& q) {
                d->entities->spawnDrop(q.pos, ItemStack(q.item, q.count), q.vec);
            };
        else
            sender.present = false; // no world to carry it out in
        h.sendGameplayResult(r.client, answerGameplayRequest(r, sender, world));
    }
}

} // namespace tevak2
