/*
 * Carries out the portal crossing recorded in a PortalMotion. A crossing within one dimension only
 * has the view turned here; one into another dimension travels first, swapping pockets if needed,
 * and then places the player at the recorded exit. Both then share the launch, sound and particle
 * burst, after which the record is readied for the next crossing. A refused trip resets it and
 * reports false.
 */
#include "server/PortalCrossing.h"

#include "collision/PortalMotion.h"
#include "game/portalguns/PortalGun.h"
#include "player/PlayerController.h"
#include "server/PlayerTravel.h"
#include "server/PocketParking.h"
#include "server/WorldSession.h"
#include "world/SoundId.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

// The view along a direction; a zero direction leaves it.
void lookThroughPortal(Camera& cam, const glm::vec3& dir)
{
    // Written as a negated test so that a NaN length also leaves the view alone.
    if (!(glm::length(dir) > 1e-6f))
        return;
    cam.lookAt(cam.pos + dir);
    cam.pitch = std::clamp(cam.pitch, -89.0f, 89.0f);
}

// The far opening lies in another dimension: travel there. False when the
// travel was refused and the crossing is cancelled. The travel takes the
// companions along (not on a joined game, whose host moves them).
bool crossIntoOtherDimension(WorldSession& w, const Physics::PortalMotion& m,
                             const std::function<DimensionTable()>& table, bool joined)
{
    const DimId target = static_cast<DimId>(m.destinationDimension);
    PocketUnpark unparked;
    if (target == DimId::JorvPocket) {
        const Dimension* active = currentDimension(w);
        const uint32_t activeKey = active != nullptr && active->id == DimId::JorvPocket ? active->seed : 0;
        unparked = unparkPocket(w.dimensions, w.dimensionRuns, w.level.jorvPocketSeed, activeKey,
                                static_cast<uint32_t>(m.destinationInstance));
    }
    DimensionTable t = table();
    // The trip is ordinary and silent, and being silent it skips the quiet spell of an Inferno
    // landing.
    if (!travelToDimension(w, t, target, m.destinationPosition, joined, 0, true, joined)) {
        // A refused trip leaves the pockets as they were.
        reparkPocket(w.dimensions, w.dimensionRuns, w.level.jorvPocketSeed, unparked);
        return false;
    }
    // Set after the travel, so that the exit's position and speed replace whatever the travel
    // left.
    w.player.pos = m.destinationPosition;
    w.player.vel = m.destinationVelocity;
    w.player.syncCamera();
    lookThroughPortal(w.player.camera, m.destinationLook);
    return true;
}

} // namespace

void resetPortalMotion(Physics::PortalMotion& m)
{
    m.openings = nullptr;
    m.body = nullptr;
    m.dimension = 0;
    m.look = glm::vec3(0.0f, 0.0f, -1.0f);
    m.exit = -1;
    m.rotation = glm::mat3(1.0f);
    m.instance = 0;
    m.destinationDimension = -1;
    m.destinationInstance = 0;
    m.destinationPosition = glm::vec3(0.0f);
    m.destinationVelocity = glm::vec3(0.0f);
    m.destinationLook = glm::vec3(0.0f, 0.0f, -1.0f);
    // Swapping with an empty vector lets the storage go, which clear would keep.
    std::vector<Physics::PortalCrossing>().swap(m.crossings);
}

bool applyPortalCrossing(WorldSession& w, Physics::PortalMotion& m, const std::function<DimensionTable()>& table,
                         bool joined)
{
    if (m.exit < 0)
        return false;
    if (m.destinationDimension >= 0) {
        // The travel works from its own copy of the values it needs, so a change to m on the way
        // cannot alter the landing.
        const Physics::PortalMotion copy = [&m] {
            Physics::PortalMotion c;
            c.exit = m.exit;
            c.destinationDimension = m.destinationDimension;
            c.destinationInstance = m.destinationInstance;
            c.destinationPosition = m.destinationPosition;
            c.destinationVelocity = m.destinationVelocity;
            c.destinationLook = m.destinationLook;
            return c;
        }();
        if (!crossIntoOtherDimension(w, copy, table, joined)) {
            resetPortalMotion(m);
            return false;
        }
        // The look is already set from destinationLook, so an identity rotation keeps the turn
        // below from changing it again.
        m.rotation = glm::mat3(1.0f);
    }
    Player& p = w.player;
    Camera& cam = p.camera;
    lookThroughPortal(cam, m.rotation * cam.front());
    p.syncCamera();
    if (w.travelHooks.controller != nullptr)
        w.travelHooks.controller->launchPortalMomentum(p.vel);
    // The chamber run's grill sweep starts at the exit, not across the jump.
    w.activeWorld.run.lastPlayerPos = p.pos;
    w.events.sound(SoundId::PortalWhoosh, 0.6f);
    const glm::vec3 at = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    w.events.burst(at, kPortalShotColors[m.exit % 2 == 0 ? 0 : 1], 10, 2.2f);
    // With exit back at -1, a second call returns false until a new crossing is recorded.
    m.exit = -1;
    m.rotation = glm::mat3(1.0f);
    m.crossings.clear();
    return true;
}

} // namespace tevak2
