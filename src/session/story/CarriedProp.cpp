/*
 * Puts down the prop the player carries. releaseCarriedProp clears the carried id, finds the
 * entity in the current dimension and uses propLanding to choose where it lands, then stops it and
 * clears its held flag. With no carried id, or an entity that is gone, no prop is moved.
 */
#include "session/story/CarriedProp.h"

#include "entity/EntityManager.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "entity/Player.h"
#include "world/crucible/CrucibleChambers.h"
#include "dimension/Dimension.h"

namespace tevak2 {

glm::vec3 propLanding(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& home,
                      const AABB& carrier, const glm::vec3& eye, const DropBounds* bounds)
{
    if (const std::optional<glm::vec3> spot = findPropDropSpot(world, pos, size, carrier, eye, bounds))
        return *spot;
    // A home of exactly (0, 0, 0) counts as unset, so such a prop stays where it is.
    return home != glm::vec3(0.0f) ? home : pos;
}

void releaseCarriedProp(Session& s)
{
    const uint32_t id = s.activeWorld.carriedPropId;
    if (id == 0)
        return;
    // Cleared before the lookup, so an id whose entity no longer exists is dropped too.
    s.activeWorld.carriedPropId = 0;
    Dimension* d = currentDimension(s.world);
    Entity* prop = d != nullptr && d->entities ? d->entities->entityByNetId(id) : nullptr;
    if (prop == nullptr)
        return;
    const Player& p = s.world.player;
    std::optional<DropBounds> bounds;
    // Inside a Crucible chamber the search is given that chamber's box; a negative chamber index
    // leaves it unbounded.
    if (s.world.activeDim == DimId::Crucible) {
        if (const int c = crucible::chamberAt(p.pos); c >= 0)
            bounds = DropBounds{crucible::chamber(c).lo, crucible::chamber(c).hi};
    }
    const AABB carrier{p.pos - glm::vec3(p.size.x * 0.5f, 0.0f, p.size.z * 0.5f),
                       p.pos + glm::vec3(p.size.x * 0.5f, p.size.y, p.size.z * 0.5f)};
    prop->pos = propLanding(d->world, prop->pos, prop->size, prop->homePos, carrier, p.eyePos(),
                            bounds ? &*bounds : nullptr);
    prop->vel = glm::vec3(0.0f);
    prop->heldByPlayer = false;
}

} // namespace tevak2
