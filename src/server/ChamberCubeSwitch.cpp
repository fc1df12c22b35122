/*
 * Puts the cube the player carries onto a chamber button. The press is taken only when this is not
 * a client, the Crucible is active, the button lies in the player's own chamber and the carried
 * cube is alive; otherwise it returns false and changes nothing. A blocked spot returns true with
 * a message, and the cube stays in hand.
 */
#include "server/ChamberDevices.h"
#include "server/WorldEvents.h"

#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "server/ActiveWorld.h"
#include "server/DimensionTable.h"
#include "world/crucible/CrucibleChambers.h"

namespace tevak2 {

bool pressChamberButton(ActiveWorldRefs& r, const glm::ivec3& cell)
{
    ActiveWorldState& st = r.state;
    if (r.dims.activeDim != DimId::Crucible || st.carriedPropId == 0 || r.client)
        return false;
    const Player& p = r.player;
    const int chamber = crucible::chamberAt(p.pos);
    if (chamber < 0 || chamber != crucible::chamberAtBlock(cell.x, cell.y, cell.z))
        return false;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr || !d->entities)
        return false;
    Entity* cube = d->entities->entityByNetId(st.carriedPropId);
    if (cube == nullptr || !cube->alive || cube->type != EntityType::CrucibleCube)
        return false;
    AABB boxes[Physics::kMaxBlockBoxes];
    if (Physics::blockCollisionBoxes(BlockId::CrucibleButton, 0, cell, boxes) == 0)
        return false;
    // The cube stands 0.001 above the button's own box, so that the button does not count as a
    // collision in the test below.
    const float top = boxes[0].max.y + 0.001f;
    const glm::vec3 feet(cell.x + 0.5f, top, cell.z + 0.5f);
    const AABB target = AABB::fromFeet(feet, cube->size);
    bool blocked = Physics::boxCollides(d->world, target) || target.intersects(AABB::fromFeet(p.pos, p.size));
    for (const Entity& e : d->entities->entities()) {
        if (blocked)
            break;
        if (&e == cube || !e.alive || e.type != EntityType::CrucibleCube)
            continue;
        blocked = target.intersects(AABB::fromFeet(e.pos, e.size));
    }
    if (blocked) {
        r.events.say("[CUBE] The switch needs a clear spot.");
        return true;
    }
    cube->pos = feet;
    cube->vel = glm::vec3(0.0f);
    // Cleared together with the carried id; chamberButtons counts only cubes that are not held.
    cube->heldByPlayer = false;
    st.carriedPropId = 0;
    return true;
}

} // namespace tevak2
