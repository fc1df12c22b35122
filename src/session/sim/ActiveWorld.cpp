/*
 * Connects the active world's step to the running session. updateActiveWorld fills an
 * ActiveWorldRefs with the session's state and with callbacks for travel, sound, saving, edits and
 * portal shots, then runs the overload that works on those references alone. Once that step has
 * settled which chamber is shown, the chamber's glow boxes are rebuilt for the world pass.
 */
#include "session/sim/ActiveWorld.h"

#include "session/play/PortalShot.h"
#include "server/CarriedProp.h"
#include "session/story/ChamberAnnouncer.h"
#include "world/SoundId.h"
#include "session/travel/TravelScreen.h"
#include "session/world/LandingWarmup.h"
#include "server/PortalDimensions.h"
#include "session/world/SessionServices.h"
#include "session/WorldViews.h"
#include "session/Session.h"
#include "server/DimensionWiring.h"
#include "dimension/Dimension.h"

namespace tevak2 {

// Builds the model matrix column by column: the three axes scaled by the size, then the centre as
// translation. With unit axes, a size of (2, 1, 1) doubles the box along a1.
void pushGlowBox(std::vector<MobRenderer::GlowBox>& boxes, const glm::vec3& centre, const glm::vec3& a1,
                 const glm::vec3& a2, const glm::vec3& a3, const glm::vec3& size, const glm::vec4& colour)
{
    MobRenderer::GlowBox b;
    b.model[0] = glm::vec4(a1 * size.x, 0.0f);
    b.model[1] = glm::vec4(a2 * size.y, 0.0f);
    b.model[2] = glm::vec4(a3 * size.z, 0.0f);
    b.model[3] = glm::vec4(centre, 1.0f);
    b.color = colour;
    boxes.push_back(b);
}

void updateActiveWorld(Session& s, double now, float dt, double& liftCooldown)
{
    DimensionTable t = dimensionTable(s.world);
    ActiveWorldRefs r(t, s.world.player, s.world.inventory, s.world.level, s.world.events, s.world.activeWorld);
    // The callbacks capture pointers to the session and to the local table, so they are valid
    // during this call and must not be kept beyond it.
    Session* session = &s;
    DimensionTable* table = &t;
    r.client = s.frame.client != nullptr;
    r.pairs = &s.world.portalGun.pairs;
    r.controller = s.controller.get();
    r.input = &s.input;
    r.windowTimer = [session] { return session->world.clock ? session->world.clock() : session->world.now; };
    r.travel = [session, table](DimId d, const glm::vec3& pos) {
        const bool moved = travelToDimension(*session, d, pos, false, 0, false);
        // Travel changes the session's active dimension after the table was filled; without this,
        // later callbacks of the same step would look up the dimension just left.
        table->activeDim = session->world.activeDim;
        return moved;
    };
    r.releaseProp = [session] {
        releaseCarriedProp(session->world, currentDimension(session->world), session->world.activeWorld.carriedPropId);
    };
    r.announce = [session](int line, bool once) { return playAnnouncerLine(*session, line, once); };
    r.endQaWalk = [session] {
        endChamberQaWalk(session->world.activeWorld.qa, session->input, session->settings.key(Bind::MoveForward));
    };
    r.qaKey = [session](int move, bool down) {
        static constexpr Bind kMoves[4] = {Bind::MoveForward, Bind::MoveBack, Bind::MoveRight, Bind::Jump};
        // The mask keeps the index within the four moves, so 5 picks entry 1. The table's order is
        // what the caller's move numbers refer to.
        const int32_t key = session->settings.key(kMoves[move & 3]);
        // A key outside 0 to 348 is skipped before the cast to an unsigned index.
        if (key < 0 || key >= 349)
            return;
        session->input.heldKeys[static_cast<size_t>(key)] = down ? 1 : 0;
        session->input.keyNow[static_cast<size_t>(key)] = down ? 1 : 0;
    };
    r.sound = [session](int id, float volume) { session->audio.play(static_cast<SoundId>(id), volume); };
    r.soundAt = [session](int id, const glm::vec3& at, float volume) {
        session->audio.play3D(static_cast<SoundId>(id), at, volume);
    };
    r.warmUp = [session](const glm::vec3& at) { return warmUpChunksAt(*session, at); };
    r.save = [session] { return saveRunningWorld(*session); };
    r.home = [session] {
        WorldRefs w = worldRefs(*session, session->world.worldState);
        return findSpawn(w);
    };
    // The boxes are kept for the moves of the current dimension.
    r.updateHoles = [session, table] {
        session->world.activeWorld.portalHoles = portalHoleBoxes(*table, session->world.portalGun.pairs);
    };
    r.firePortal = [session](int colour) {
        firePortalShot(*session, colour == 0 ? PortalColor::Blue : PortalColor::Orange);
        // The double modulo keeps the slot in 0 to 8 even for a negative selection: -1 gives 8.
        // The result tells whether that slot's opening is open after the shot.
        const int slot = ((session->world.inventory.selectedHotbar() % 9) + 9) % 9;
        return session->world.portalGun.pairs[static_cast<size_t>(slot)].p[colour == 0 ? 0 : 1].open != 0;
    };
    r.instance = [session, table] {
        const Dimension* d = currentDimension(*table);
        return d != nullptr ? dimensionInstanceId(session->world.dimensionRuns, *d) : 0u;
    };
    r.recordEdit = [session](DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state) {
        session->world.edits.recordBlockEdit(dim, cell, block, state, 0);
    };
    // The gun's state follows the player: its blobs and the chambers' glow boxes
    // are drawn in the dimension the player is in.
    s.world.portalGun.dim = static_cast<int32_t>(s.world.activeDim);
    r.gun = &s.world.portalGun.liquid;
    s.worldPassContext.glowBoxes = &s.chamberGlowBoxes;
    updateActiveWorld(r, now, dt, liftCooldown);
    // Cleared on each call, so no boxes stay behind when the step leaves no chamber shown.
    s.chamberGlowBoxes.clear();
    if (s.world.activeWorld.shownChamber >= 0)
        chamberGlowBoxes(s.chamberGlowBoxes, r, s.world.activeWorld.shownChamber);
}

} // namespace tevak2
