/*
 * Carries living entities of the current dimension through linked portal openings, using the
 * entity's centre as the test point. Position, velocity and heading are rewritten in place first;
 * an entity bound for another dimension is then copied into that dimension's manager with those
 * new values, and its old record is marked dead.
 */
#include "server/EntityPortals.h"

#include "entity/EntityManager.h"
#include "dimension/Dimension.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// The far side of the pair that swallowed the centre, or -1.
int swallowingSide(const DimensionTable& t, const Dimension& here, const PortalPair& pair, const glm::vec3& c,
                   bool jadeBound)
{
    for (int side = 0; side < 2; ++side) {
        const PortalOpening& near = pair.p[side];
        const PortalOpening& far = pair.p[1 - side];
        if (!openingInDimension(near, here, t.runs) || !far.open || far.dim > 14)
            continue;
        // The far chunk must be loaded before the crossing, so an entity waits at the opening
        // until then.
        if (!openingChunkLoaded(t, far) || !portalSwallowed(near, c))
            continue;
        if (jadeBound && here.id == DimId::Jade && far.dim != static_cast<int32_t>(DimId::Jade))
            continue;
        return 1 - side;
    }
    return -1;
}

// Moves the entity through near into far's dimension: a new record there with
// every field but the network id, the old one marked gone.
void moveAcross(Entity& e, Dimension& to)
{
    Entity& copy = to.entities->spawn(e.type, e.pos);
    const uint32_t netId = copy.netId;
    // The whole-record assignment also overwrites the id that spawn just gave, so it is saved
    // before and put back after.
    copy = e;
    copy.netId = netId;
    e.alive = false;
}

} // namespace

void moveEntitiesThroughPortals(DimensionTable& t, const PortalPairs& pairs, bool jadeBound, bool client)
{
    if (client || !portalLinkedHere(t, pairs))
        return;
    Dimension* here = currentDimension(t);
    if (here == nullptr || !here->entities)
        return;
    if (jadeBound && here->id == DimId::Dungeon)
        return;
    std::vector<Entity>& list = here->entities->mutableEntities();
    for (size_t i = 0; i < list.size(); ++i) {
        Entity& e = list[i];
        if (!e.alive)
            continue;
        // Position is at the feet, so half the height is added here and taken off again after the
        // travel: feet at 64 and height 2 give centre 65.
        const glm::vec3 c(e.pos.x, e.pos.y + e.size.y * 0.5f, e.pos.z);
        for (const PortalPair& pair : pairs) {
            if (!pair.linked())
                continue;
            const int farSide = swallowingSide(t, *here, pair, c, jadeBound);
            if (farSide < 0)
                continue;
            const PortalOpening& far = pair.p[farSide];
            const PortalOpening& near = pair.p[1 - farSide];
            PortalTraveller tr;
            tr.center = c;
            tr.vel = e.vel;
            const PortalTraveller out = portalTravel(near, far, tr, std::max(e.size.x, e.size.z) * 0.5f + 0.06f);
            e.pos = out.center - glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
            e.vel = out.vel;
            // A nearly vertical exit has no usable heading and keeps the old yaw; velocity (0, 0,
            // 1) gives 90 degrees.
            if (std::abs(out.vel.x) > 0.01f || std::abs(out.vel.z) > 0.01f)
                e.yaw = std::atan2(out.vel.z, out.vel.x) * kRadiansToDegrees;
            e.onGround = false;
            Dimension* there = dimensionForOpening(t, far);
            if (there != nullptr && there != here && there->entities)
                moveAcross(list[i], *there);
            // The centre tested above is stale once the entity has moved, so no further pair may
            // use it.
            break;
        }
    }
}

} // namespace tevak2
