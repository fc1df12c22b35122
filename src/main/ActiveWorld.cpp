/*
 * Runs the per-frame rules tied to the dimension the player is in: the carried prop, gel on
 * armour, the island name and the chamber steps. The work goes through ActiveWorldRefs, whose
 * callbacks stand for travel, sound, saving and the like, so the steps themselves do not need the
 * Session. The Session overload fills those refs anew on each call and then hands over to the
 * other overload. What must last from frame to frame lives in ActiveWorldState, which the refs
 * hold by reference.
 */
#include "main/ActiveWorld.h"

#include "main/ChamberRun.h"

#include "audio/SoundId.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/LiquidGun.h"
#include "game/PortalGun.h"
#include "main/DimensionTravel.h"
#include "main/LandingWarmup.h"
#include "main/PortalDimensions.h"
#include "main/SessionGlue.h"
#include "main/WorldSteps.h"
#include "main/Startup.h"
#include "player/Player.h"
#include "ui/Chat.h"
#include "ui/Inventory.h"
#include "util/Log.h"
#include "world/CrucibleChambers.h"
#include "world/Dimension.h"
#include "world/LevelData.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kHoldDistance = 1.8f;
// Coat gained per second on the gel. From nothing it takes about 2.5 seconds to reach the slick
// threshold and 12.5 to reach the full coat of 1.
constexpr float kLubePerSecond = 0.08f;
constexpr float kSlickAbove = 0.2f;
constexpr int kLineCube = 10;

// Looks the dimension up on each call instead of keeping it, so a change made earlier in the frame
// is seen. The table's own id serves when no dimension is found.
DimId activeId(const ActiveWorldRefs& r)
{
    const Dimension* d = currentDimension(r.dims);
    return d != nullptr ? d->id : r.dims.activeDim;
}

bool inWing(const ActiveWorldRefs& r)
{
    return activeId(r) == DimId::Crucible;
}

// The announcer is optional; without one nothing is said and the result is false.
bool announce(ActiveWorldRefs& r, int line, bool once)
{
    return r.announce && r.announce(line, once);
}

// The prop in the player's hands follows the view; a prop that is gone is
// forgotten, and a spectator lets go.
void carryProp(ActiveWorldRefs& r)
{
    ActiveWorldState& s = r.state;
    if (s.carriedPropId == 0)
        return;
    Dimension* d = currentDimension(r.dims);
    Entity* e = d != nullptr && d->entities ? d->entities->entityByNetId(s.carriedPropId) : nullptr;
    if (e == nullptr || !e->alive) {
        s.carriedPropId = 0;
        return;
    }
    Player& p = r.player;
    if (p.mode == GameMode::Spectator) {
        // The callback finds the prop by carriedPropId, so it has to run before the id is zeroed.
        // Zeroing it here as well ends the carry when no callback is set.
        if (r.releaseProp)
            r.releaseProp();
        s.carriedPropId = 0;
        return;
    }
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 dir = p.camera.front();
    // The plain hold: a point straight ahead, with the eye as its anchor. Outside JorvPocket, and
    // when portal pairs are known, carriedHoldPoint replaces both.
    CarryHold hold{eye + dir * kHoldDistance, eye};
    if (d->id != DimId::JorvPocket && r.pairs != nullptr)
        hold = carriedHoldPoint(d->world, *r.pairs, static_cast<int32_t>(d->id), eye, dir, kHoldDistance);
    s.carryAnchor = hold.anchor;
    e->heldByPlayer = true;
    // The hold point is meant for the prop's middle while pos is its underside, hence the half
    // height: a prop 1 high sits 0.5 below the point.
    e->pos = hold.point - glm::vec3(0.0f, e->size.y * 0.5f, 0.0f);
    // The prop takes on the player's velocity each frame, so it does not keep a fall speed of its
    // own while held.
    e->vel = p.vel;
    e->onGround = false;
    s.propTrails.erase(s.carriedPropId);
    if (d->id == DimId::Crucible)
        announce(r, kLineCube, true);
}

bool wearsArmour(const Inventory& inv)
{
    for (int i = 0; i < 4; ++i) {
        const ItemStack& a = inv.armor(i);
        if (a.count >= 1 && a.id != ITEM_NONE)
            return true;
    }
    return false;
}

// Lubricant gel under armoured feet coats the armour; nothing here wipes it off.
void lubricateArmour(ActiveWorldRefs& r, float dt)
{
    Player& p = r.player;
    if (!wearsArmour(r.inventory)) {
        // Only the effect goes with the armour. The coat value stays, so armour put on later is
        // slick at once if the coat is still above the threshold.
        p.lubricated = false;
        return;
    }
    const Dimension* d = currentDimension(r.dims);
    // The gel is looked up last, after the cheap tests, and only for a player standing on the
    // ground and not flying.
    if (d != nullptr && p.onGround && !p.flying &&
        gelContactAt(d->world, p.pos, p.size.x * 0.5f, p.size.y).floor == GelKind::Lubricant)
        p.lubricantCoat = std::clamp(p.lubricantCoat + kLubePerSecond * dt, 0.0f, 1.0f);
    p.lubricated = p.lubricantCoat > kSlickAbove;
    // Sets one bit with OR, so repeating it every slick frame changes nothing further.
    if (p.lubricated)
        r.level.journalSignals |= kSignalArmourLube;
}

// The island events run in the islands; elsewhere the last name is forgotten so
// that it is announced again on return.
void latteEvents(ActiveWorldRefs& r)
{
    if (activeId(r) != DimId::Latte)
        r.state.lastIslandName = nullptr;
}

} // namespace

// Builds the box's transform: the first three columns are the axes scaled by size and the fourth
// is the centre. With unit axes and size.x = 2, the local point (0.5, 0, 0) lands 1 from the
// centre along a1. The axes are not normalised here, so longer ones enlarge the box.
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

void updateActiveWorld(ActiveWorldRefs& r, double now, float dt, double& liftCooldown)
{
    // The list lives in the state and outlasts the frame, so without this the boxes would pile up.
    r.state.glowBoxes.clear();
    carryProp(r);
    lubricateArmour(r, dt);
    latteEvents(r);
    chamberLiftPads(r, dt, liftCooldown);
    chamberQueuedLine(r, now);
    // Lift pads and queued lines run in every dimension, so they come before this test. The test
    // looks the dimension up afresh and so goes by where the player is after them.
    if (!inWing(r)) {
        chamberLeaveWing(r);
        return;
    }
    chamberContainment(r);
    const int c = chamberLookup(r);
    // A negative index means no chamber, and the two steps below need one.
    if (c < 0)
        return;
    chamberFrame(r, c, now, dt);
    chamberWallLine(r);
}

} // namespace tevak2

// ---- The session's update ----

namespace tevak2 {

void updateActiveWorld(Session& s, double now, float dt, double& liftCooldown)
{
    DimensionTable t = dimensionTable(s);
    ActiveWorldRefs r(t, s.player, s.inventory, s.level, s.chat, s.activeWorld);
    Session* session = &s;
    // Callbacks capture this pointer to a local, so they must not be kept or called after this
    // function returns.
    DimensionTable* table = &t;
    r.client = s.frame.client != nullptr;
    r.pairs = &s.portalGun.pairs;
    r.controller = s.controller.get();
    r.particles = &s.particles;
    r.input = &s.input;
    r.windowTimer = [session] { return session->clock ? session->clock() : session->frame.now; };
    r.travel = [session, table](DimId d, const glm::vec3& pos) {
        const bool moved = travelToDimension(*session, d, pos, false, 0, false);
        // The move is made on the session, while the rest of this frame reads the table. Copying
        // the id keeps the two in step.
        table->activeDim = session->frame.activeDim;
        return moved;
    };
    // The release that finds the prop a landing spot comes with the announcer;
    // until then the prop is let go where it hangs.
    r.releaseProp = [session] {
        if (Dimension* d = currentDimension(*session); d != nullptr && d->entities) {
            if (Entity* e = d->entities->entityByNetId(session->activeWorld.carriedPropId))
                e->heldByPlayer = false;
        }
        session->activeWorld.carriedPropId = 0;
    };
    r.sound = [session](int id, float volume) { session->audio.play(static_cast<SoundId>(id), volume); };
    r.soundAt = [session](int id, const glm::vec3& at, float volume) {
        session->audio.play3D(static_cast<SoundId>(id), at, volume);
    };
    r.warmUp = [session](const glm::vec3& at) { return warmUpChunksAt(*session, at); };
    r.save = [session] { return saveRunningWorld(*session); };
    r.home = [session] {
        WorldRefs w = worldRefs(*session, session->worldState);
        return findSpawn(w);
    };
    // The boxes are kept for the moves of the current dimension.
    r.updateHoles = [session, table] {
        session->activeWorld.portalHoles = portalHoleBoxes(*table, session->portalGun.pairs);
    };
    r.instance = [session, table] {
        const Dimension* d = currentDimension(*table);
        return d != nullptr ? dimensionInstanceId(session->dimensionRuns, *d) : 0u;
    };
    // Points at the state's own vector, not at a local, so it stays usable after this call.
    s.worldPassContext.glowBoxes = &s.activeWorld.glowBoxes;
    updateActiveWorld(r, now, dt, liftCooldown);
}

} // namespace tevak2
