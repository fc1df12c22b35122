// Companions follow a player into another dimension: the mount, the leashed
// animals and the tamed cubes nearby move to free spots around the arrival.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdlib>

namespace tevak2 {

using detail::floorInt;

namespace {

// One reason is enough: being the ride, being ridden when the owner is player 0, being a tamed
// cube within 48 of the origin, or being on a leash. A rideNetId of 0 means no ride and must not
// match an entity by accident.
bool isCompanion(const Entity& e, const glm::vec3& origin, uint8_t ownerPlayer, uint32_t rideNetId)
{
    if (e.netId == rideNetId && rideNetId != 0)
        return true;
    if (ownerPlayer == 0 && e.ridden)
        return true;
    if (canonicalEntityType(e.type) == EntityType::ToskoCube && e.tamed && glm::length(e.pos - origin) <= 48.0f)
        return true;
    return e.leashed;
}

} // namespace

// Tells whether a body with its feet at p fits there. The chunk test comes before the block reads,
// and cy of at least 1 keeps the ground cell below at 0 or higher. A top that reaches 256 is
// refused: feet at 254 with a height of 2 fail.
bool EntityManager::companionSpotFree(const glm::vec3& p, const glm::vec3& size, bool needGround) const
{
    const int cx = floorInt(p.x);
    const int cy = floorInt(p.y);
    const int cz = floorInt(p.z);
    if (!chunkReady({cx, 0, cz}) || cy < 1 || p.y + size.y >= 256.0f)
        return false;
    const AABB box = AABB::fromFeet(p, size);
    if (Physics::boxCollides(Physics::MoveContext(world_), box))
        return false;
    // Liquid is looked for only in the cell that holds the feet.
    if (BlockRegistry::get(world_.getBlock(cx, cy, cz)).liquid)
        return false;
    if (needGround && !BlockRegistry::get(world_.getBlock(cx, cy - 1, cz)).solid)
        return false;
    for (const Entity& o : entities_) {
        if (o.alive && detail::bodyBox(o).intersects(box))
            return false;
    }
    return true;
}

// The whole search with ground underfoot runs before the one without, so a floor spot five blocks
// out wins over a midair spot at the arrival itself. Within a pass the rings widen from the
// arrival column, each tried from 2 above to 4 below. On failure out is left untouched.
bool EntityManager::findCompanionSpot(const glm::vec3& arrival, const glm::vec3& size, glm::vec3& out) const
{
    static constexpr int kHeights[7] = {2, 1, 0, -1, -2, -3, -4};
    for (const bool needGround : {true, false}) {
        for (int r = 0; r <= 5; ++r) {
            for (const int dy : kHeights) {
                for (int dz = -r; dz <= r; ++dz) {
                    for (int dx = -r; dx <= r; ++dx) {
                        // Only the edge of the square is new at each r: at r = 2 that is 16 of the
                        // 25 columns, the inner 9 having been tried already.
                        if (std::max(std::abs(dx), std::abs(dz)) != r)
                            continue;
                        const glm::vec3 p = arrival + glm::vec3(dx, dy, dz);
                        if (companionSpotFree(p, size, needGround)) {
                            out = p;
                            return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

// Returns pairs of old and new net id, so the caller can follow a companion, such as the ride, to
// its copy. A transfer to the same manager would copy entities into the list being walked, so it
// returns empty.
std::vector<std::pair<uint32_t, uint32_t>> EntityManager::transferCompanionsTo(EntityManager& destination,
                                                                               const glm::vec3& origin,
                                                                               const glm::vec3& arrival,
                                                                               uint8_t ownerPlayer, uint32_t rideNetId)
{
    std::vector<std::pair<uint32_t, uint32_t>> moved;
    if (&destination == this)
        return moved;
    for (size_t i = 0; i < entities_.size(); ++i) {
        Entity& old = entities_[i];
        if (!old.alive || old.ownerPlayer != ownerPlayer || old.type == EntityType::Villager)
            continue;
        if (old.type == EntityType::HomeroomRaider && destination.dim() == DimId::Poop)
            continue;
        if (!isCompanion(old, origin, ownerPlayer, rideNetId))
            continue;
        glm::vec3 spot;
        // Without a free spot the companion stays alive where it was and is not in the returned
        // list.
        if (!destination.findCompanionSpot(arrival, old.size, spot))
            continue;
        const Entity copySource = old; // the destination may be walking its own list
        Entity& fresh = destination.spawn(copySource.type, spot);
        // The id given by spawn is saved before the whole entity is overwritten and then put back;
        // otherwise the copy would carry an id belonging to the old manager.
        const uint32_t newId = fresh.netId;
        fresh = copySource;
        fresh.netId = newId;
        fresh.pos = spot;
        fresh.vel = glm::vec3(0.0f);
        fresh.onGround = false;
        fresh.homePos = arrival;
        fresh.focusPos = arrival;
        fresh.wishDir = glm::vec3(0.0f);
        // The path, the home and focus points and the vehicle id refer to places and entities of
        // the old world, so they are cleared or set to the arrival.
        fresh.path.clear();
        fresh.pathIndex = 0;
        fresh.repathTimer = 0.0f;
        fresh.stuckTime = 0.0f;
        fresh.stickyUp = glm::vec3(0.0f, 1.0f, 0.0f);
        fresh.vehicleNetId = 0;
        fresh.ridden = ownerPlayer == 0 && copySource.ridden;
        moved.emplace_back(copySource.netId, newId);
        // The old body is marked dead, not erased, so the loop's indices hold. Clearing ridden and
        // leashed ends its ties to the player.
        Entity& gone = entities_[i];
        gone.alive = false;
        gone.ridden = false;
        gone.leashed = false;
    }
    return moved;
}

} // namespace tevak2
