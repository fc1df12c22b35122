/*
 * Turns one trigger pull into a placed opening or a fizzle. The view ray is tested against blocks,
 * then in the Crucible against its scrubbing fields, then against mobs, and the nearer of block
 * and mob is offered to the placement code. An accepted opening must also overlap no other opening
 * of the shooter's pairs before it replaces the old one of its colour. What depends on the pairs
 * (pocket upkeep, fluids and the hole boxes) is refreshed after the replacement, so that order
 * matters.
 */
#include "session/play/PortalShot.h"

#include "audio/AudioManager.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/portalguns/PortalPlacement.h"
#include "net/Client.h"
#include "player/Raycast.h"
#include "session/play/PlayRefs.h"
#include "render/ParticleSystem.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/world/PortalSoundscape.h"
#include "server/PortalDimensions.h"
#include "server/PortalSurface.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "session/world/Streaming.h"
#include "ui/Chat.h"
#include "util/Log.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/dynamics/Fluid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kShotReach = 180.0f;
constexpr uint32_t kSignalChamberPortal = 0x8000000u;
constexpr int kAnnouncerFizzleLine = 11;

// With anyHit false the ray met nothing, so the burst and the placed sound are left out and the
// flat sound and chat line remain. A result other than NoRoom, Invalid included, gets the surface
// message.
void fizzleShot(PlayRefs& s, PortalPlacement result, bool anyHit, const glm::vec3& at, const glm::vec3& normal,
                const glm::vec3& colour, DimId dim)
{
    s.audio.play(SoundId::PortalFizzle, 0.35f);
    if (anyHit) {
        s.audio.play3D(SoundId::PortalFizzle, at, 0.6f);
        s.particles.spawnBurst(at + normal * 0.1f, colour * 0.6f, 8, 2.0f);
    }
    s.chat.addLine(result == PortalPlacement::NoRoom ? "[PORTAL] No room for an opening there."
                                                     : "[PORTAL] That surface will not hold a portal.");
    if (dim == DimId::Crucible && result == PortalPlacement::BadSurface)
        s.playAnnouncerLine(kAnnouncerFizzleLine, false);
}

// Fluids next to both openings look again, so they can pour through.
void wakeFluidsAround(PlayRefs& s, const PortalPair& pair)
{
    const DimensionTable table = dimensionTable(s.world);
    for (const PortalOpening& o : pair.p) {
        // The opening's own instance: a parked pocket or a dungeon run is not its slot's world.
        Dimension* d = dimensionForOpening(table, o);
        if (d == nullptr || !d->fluid)
            continue;
        const glm::ivec3 c(glm::floor(o.center));
        // Covers a 5 x 5 x 5 cube, 125 cells, around the cell that holds the opening's centre.
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y)
                for (int z = -2; z <= 2; ++z)
                    d->fluid->scheduleAround(c + glm::ivec3(x, y, z), s.world.now);
    }
}

} // namespace

void firePortalShot(PlayRefs& s, PortalColor side)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const DimId dim = d->id;
    // Refused before the shot's time and colour are recorded, so nothing shows as fired. The flash
    // lasts 10 s and the text 2.5 s.
    if (dim == DimId::Jade) {
        s.audio.play(SoundId::Hurt, 0.72f);
        s.chat.addLine("[PORTAL] No fun allowed.");
        s.frame.hudPanels.noFunFlashUntil = s.world.now + 10.0;
        s.frame.hudPanels.noFunTextUntil = s.world.now + 2.5;
        return;
    }
    const int colourIndex = static_cast<int>(side);
    const glm::vec3 colour = kPortalShotColors[colourIndex];
    s.play.lastShotAt = s.world.now;
    s.play.lastShotColor = static_cast<uint8_t>(side);
    s.audio.play(side == PortalColor::Blue ? SoundId::CrucibleShotBlue : SoundId::CrucibleShotOrange, 0.7f);
    s.portalSounds.kick();
    const glm::vec3 eye = s.world.player.eyePos();
    const glm::vec3 front = s.world.player.camera.front();
    s.particles.spawnBurst(eye + front * 1.1f, colour, 6, 1.6f);

    const RaycastHit block = raycast(d->world, eye, front, kShotReach, false);
    // A miss counts as 181, one past the reach, so a mob found anywhere within the reach is nearer
    // than it.
    const float blockDistance = block.hit ? glm::length(block.point - eye) : kShotReach + 1.0f;
    if (dim == DimId::Crucible) {
        glm::vec3 stop(0.0f);
        // The field test runs no farther than the block that was hit, so a field behind a wall
        // does not stop a shot at the wall.
        const glm::vec3 end = block.hit ? block.point : eye + front * kShotReach;
        if (crucible::grillStopsShot(eye, end, &stop) >= 0) {
            s.audio.play(SoundId::PortalFizzle, 0.35f);
            s.audio.play3D(SoundId::PortalFizzle, stop, 0.6f);
            s.particles.spawnBurst(stop, colour * 0.5f + glm::vec3(0.2f, 0.4f, 0.5f), 12, 2.0f);
            s.chat.addLine("[PORTAL] The scrubbing field stops the shot.");
            return;
        }
    }
    // A joined game aims at the entities its client holds, a local one at the dimension's own.
    // mob.index is valid for this list alone.
    const std::vector<Entity>& mobs = s.frame.client ? s.frame.client->entities : d->entities->entities();
    const EntityRayHit mob = raycastEntitySurface(mobs, eye, front, kShotReach);

    PortalSurfaceContext context;
    context.world = &d->world;
    context.anywhere = s.play.portalAnywhere;
    context.panelOnly = dim == DimId::Crucible;
    const PortalSurface surface = portalSurfaceOf(context);
    const glm::vec3 up = s.world.player.camera.up();
    PortalOpening placed;
    // Stays Invalid when the ray meets neither block nor mob, which leads to the fizzle below
    // without a case of its own.
    PortalPlacement result = PortalPlacement::Invalid;
    glm::vec3 hitPoint = block.point;
    glm::vec3 hitNormal(block.normal);
    const bool mobCloser = mob.hit && mob.index >= 0 && mob.distance < blockDistance;
    if (mobCloser) {
        const Entity& e = mobs[static_cast<size_t>(mob.index)];
        result = placePortalOnEntity(placed, static_cast<int>(dim), mob.netId, e.pos, e.size, mob.point,
                                     glm::vec3(mob.normal), front, up);
        hitPoint = mob.point;
        hitNormal = glm::vec3(mob.normal);
    } else if (block.hit) {
        result = placePortal(placed, static_cast<int>(dim), block.cell, block.normal, block.point, front, surface, up,
                             s.play.portalSnap ? PortalPlacementMode::BlockSnap : PortalPlacementMode::Free);
    }
    // Dungeon and pocket worlds are told apart by an instance id; elsewhere the address is 0. It
    // is compared with the old opening's address further down, so both must be made by this rule.
    const uint32_t address =
        dim == DimId::Dungeon || dim == DimId::JorvPocket ? dimensionInstanceId(s.world.dimensionRuns, *d) : 0u;
    placed.address = address;

    const int slot = s.world.inventory.selectedHotbar();
    // The double modulo keeps the pair index in 0 to 8 even for a negative slot: -1 gives 8, and 9
    // gives 0.
    PortalPair& pair = s.world.portalGun.pairs[static_cast<size_t>(((slot % 9) + 9) % 9)];
    PortalOpening& target = pair.p[colourIndex];
    if (result == PortalPlacement::Placed) {
        // The opening being replaced is skipped, so a shot may land on top of it. Its partner in
        // the same pair is still checked, as are the other pairs.
        for (const PortalPair& other : s.world.portalGun.pairs)
            for (const PortalOpening& o : other.p)
                if (&o != &target && portalsOverlap(placed, o))
                    result = PortalPlacement::NoRoom;
    }
    if (result != PortalPlacement::Placed) {
        fizzleShot(s, result, mobCloser || block.hit, hitPoint, hitNormal, colour, dim);
        return;
    }
    if (dim == DimId::Crucible)
        s.world.level.journalSignals |= kSignalChamberPortal;
    // The old opening goes: a body standing inside it is stepped out of the wall.
    const glm::vec3 bodyCentre = s.world.player.pos + glm::vec3(0.0f, s.world.player.size.y * 0.5f, 0.0f);
    if (target.open && target.dim == static_cast<int32_t>(dim) && target.address == address &&
        portalSwallowed(target, bodyCentre)) {
        // The dot product is how far the body's centre stands in front of the old opening's plane.
        // For a body 0.6 wide with its centre 0.1 in front, the push is 0.3 - 0.1 + 0.06 = 0.26,
        // which leaves the centre 0.36 out, just clear of the wall.
        const float push = std::max(s.world.player.size.x, s.world.player.size.z) * 0.5f -
                           glm::dot(bodyCentre - target.center, target.normal) + 0.06f;
        s.world.player.pos += target.normal * push;
    }
    // Must follow the step out of the wall, which reads the old centre and normal from target.
    target = placed;
    if (s.world.args.profile)
        logInfo("portal placed: side=%d dim=%d address=%u center=(%.3f,%.3f,%.3f) normal=(%.1f,%.1f,%.1f)",
                colourIndex, static_cast<int>(dim), address, placed.center.x, placed.center.y, placed.center.z,
                placed.normal.x, placed.normal.y, placed.normal.z);
    if (s.pocketUpkeep)
        s.pocketUpkeep();
    // A lone opening leads nowhere, so fluids are woken once both ends exist.
    if (pair.linked())
        wakeFluidsAround(s, pair);
    s.audio.play3D(SoundId::CruciblePortalOpen, placed.center + placed.normal * 0.3f, 0.85f);
    s.particles.spawnBurst(placed.center + placed.normal * 0.25f, colour, 22, 2.6f);
    // The boxes are computed from the pairs, so they have to be rebuilt after a change or they
    // would still describe the replaced opening.
    s.world.activeWorld.portalHoles = portalHoleBoxes(dimensionTable(s.world), s.world.portalGun.pairs);
}

} // namespace tevak2
