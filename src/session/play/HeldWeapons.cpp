/*
 * Runs one pass of the player's held items: heldWeaponsStep finds the current dimension, runs the
 * dislocator, the left-button claim and the shotgun, then sets the vehicle flag and moves the
 * portals. State that outlives a pass sits in PlayState (last look angles, the dislocator, which
 * slots held a gun) and in the world session (the shotgun, the portal pairs). A blank pass
 * withholds buttons and the reload key, while both weapons still tick and the portals still
 * follow. Pairs change slot with their gun before attached openings move with their props.
 */
#include "session/play/HeldWeapons.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "session/play/PlayInput.h"
#include "session/play/SideModeWeapons.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "server/WorldSession.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "game/sidemodes/Heist.h"
#include "session/world/Streaming.h"
#include "util/KeyCodes.h"
#include "game/portalguns/PortalGun.h"
#include "server/DimensionTable.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "session/state/FrameState.h"

#include <glm/geometric.hpp>

#include <cmath>

#include <glm/common.hpp>

namespace tevak2 {

namespace {

ItemId heldItem(const PlayRefs& s)
{
    return s.world.inventory.slot(s.world.inventory.selectedHotbar()).id;
}

// R reloads outside Ultra, where it belongs to the arsenal.
bool reloadPressed(const PlayRefs& s)
{
    return s.world.player.mode != GameMode::Ultra && s.input.keyPressed(kKeyR);
}

// The cervical dislocator is equipped on its first pass in hand and
// ticks every pass it is held.
void dislocator(PlayRefs& s, bool blank)
{
    PlayState& ps = s.play;
    const Player& p = s.world.player;
    const float yaw = p.camera.yaw;
    const float turn = yawTurnSince(ps.lastYaw, yaw);
    const float nod = yawTurnSince(ps.lastPitch, p.camera.pitch);
    // Stored before the in-hand check, so the angles stay current while something else is held.
    // Otherwise the first pass after switching to the dislocator would report all the turning done
    // in between as one swing.
    ps.lastYaw = yaw;
    ps.lastPitch = p.camera.pitch;
    const bool inHand = heldItem(s) == items::CervicalDislocator && p.mode != GameMode::Spectator;
    if (!inHand) {
        // Clearing the flag makes the next pass in hand run dislocatorEquip again, so putting the
        // item away and taking it back counts as a fresh equip.
        ps.dislocatorInHand = false;
        return;
    }
    if (!ps.dislocatorInHand) {
        dislocatorEquip(ps.dislocator);
        s.audio.play(SoundId::ShotgunPump, 0.35f);
        ps.dislocatorInHand = true;
    }
    DislocatorInput in;
    in.dt = s.world.stepLength;
    in.sprint = p.sprinting;
    in.grounded = p.onGround;
    in.moveSpeed = glm::length(glm::vec2(p.vel.x, p.vel.z));
    in.lookYaw = turn;
    in.lookPitch = nod;
    // Motion and look are filled in even on a blank pass; only trigger, reload and aim keep their
    // defaults, so the tick goes on without taking commands.
    if (!blank) {
        in.trigger = s.input.mouseDown(0);
        in.reload = reloadPressed(s);
        in.aim = s.input.mouseDown(1);
    }
    const DislocatorTick t = tickDislocator(ps.dislocator, in);
    if (t.fired)
        dislocationStep(s);
    if (t.cycled)
        s.audio.play(SoundId::ShotgunPump, 0.55f);
    if (t.vialOut)
        s.audio.play(SoundId::BreakGlass, 0.25f);
    if (t.vialIn)
        s.audio.play(SoundId::ShotgunPump, 0.3f);
}

// The tools that take the left button; in the overworld, until the
// world is locked, so does a block of the dealership under the ray.
void leftButtonTools(PlayRefs& s, const Dimension& d, bool blank)
{
    Player& p = s.world.player;
    const ItemId held = heldItem(s);
    bool tool = leftButtonTool(held, p.mode);
    const PlayState& ps = s.play;
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    // The ray must have hit a block, since the cell is tested against the dealership's footprint
    // by x and z alone; height plays no part here.
    const bool heist = d.id == DimId::Overworld && s.world.worldState.dealershipFound && !s.world.level.nightmareLocked &&
                       ps.hit.hit && insideDealership({site.x, site.z}, ps.hit.cell.x, ps.hit.cell.z);
    // The shotgun is left out because leftButtonTool already claims the button for it and its
    // click is handled in shotgun().
    if (heist && held != items::Shotgun) {
        tool = true;
        // Tests the button being down, not freshly pressed, so the building is reported again on
        // each pass while the button is held.
        if (!blank && s.input.mouseDown(0))
            s.heistTargetSound(HeistTarget::Building, -1, ps.hit.cell);
    }
    // Rewritten on every pass that gets here, so the claim lapses by itself once the item is
    // switched or the ray leaves the dealership.
    p.leftButtonTool = tool;
}

// The pump shotgun loads, reloads and fires; without it in hand a
// running reload stops.
void shotgun(PlayRefs& s, bool blank)
{
    if (heldItem(s) != items::Shotgun) {
        shotgunCancelReload(s.world.worldState.shotgun);
        return;
    }
    const int32_t shells = s.world.inventory.count(items::ShotgunShell);
    const int32_t slugs = s.world.inventory.count(items::DrillShell);
    if (s.world.player.mode == GameMode::Spectator)
        return;
    // Ticks before the blank check, so a pump or reload already under way goes on, and may take
    // rounds from the inventory, while a screen has the input.
    const ShotgunTick t = tickShotgun(s.world.worldState.shotgun, s.world.stepLength, shells, slugs);
    if (t.pumped)
        s.audio.play(SoundId::ShotgunPump, 0.55f);
    if (t.shellLoaded) {
        takeShotgunRound(s.world.inventory, t.drillLoaded, s.world.player.mode);
        s.audio.play(SoundId::ShotgunPump, 0.28f);
    }
    if (blank)
        return;
    // The counts again: a shell just loaded has left the inventory.
    const int32_t reserve = s.world.inventory.count(items::ShotgunShell);
    const int32_t drills = s.world.inventory.count(items::DrillShell);
    if (reloadPressed(s))
        shotgunBeginReload(s.world.worldState.shotgun, reserve, drills);
    if (!s.input.mousePressed(0))
        return;
    // A press that can't fire does nothing unless the gun is both empty and idle; then it plays a
    // quieter pump and starts a reload. The idle test keeps repeated clicks from restarting a
    // reload in progress.
    if (shotgunCanFire(s.world.worldState.shotgun)) {
        shotgunShotStep(s);
    } else if (s.world.worldState.shotgun.shells <= 0 && s.world.worldState.shotgun.phase == ShotgunPhase::Idle) {
        s.audio.play(SoundId::ShotgunPump, 0.22f);
        shotgunBeginReload(s.world.worldState.shotgun, reserve, drills);
    }
}

} // namespace

float yawTurnSince(float lastYaw, float yaw)
{
    // From 10 to 25 gives 15. From 179 to -179 the difference is -358, so the result is 0 rather
    // than the true 2 degrees: one small turn is lost instead of a huge one being reported. NaN
    // and infinity also give 0. The dislocator uses this for pitch too.
    const float turn = yaw - lastYaw;
    if (!std::isfinite(turn) || std::fabs(turn) > 180.0f)
        return 0.0f;
    return turn;
}

bool leftButtonTool(uint16_t item, GameMode mode)
{
    if (mode == GameMode::Spectator)
        return false;
    return item == items::PortalGun || item == items::JorvsPortalGun || item == items::Shotgun ||
           item == items::Chisel || item == items::CervicalDislocator;
}

bool takeShotgunRound(Inventory& inventory, bool slug, GameMode mode)
{
    // Returns before touching the inventory, so Creative succeeds even with no rounds carried.
    if (mode == GameMode::Creative)
        return true;
    return inventory.remove(slug ? items::DrillShell : items::ShotgunShell, 1) > 0;
}

void followPortalGunSlots(std::array<PortalPair, 9>& pairs, std::array<bool, 9>& held,
                          const std::array<bool, 9>& gunNow)
{
    // Slot numbers in ascending order, which is what pairs the k-th loss with the k-th gain. No
    // slot can be in both lists, so a hand-over never overwrites a pair still waiting to be moved.
    std::array<int, 9> lost{}, gained{};
    int lostCount = 0, gainedCount = 0;
    for (int i = 0; i < 9; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (held[slot] && !gunNow[slot])
            lost[static_cast<size_t>(lostCount++)] = i;
        else if (gunNow[slot] && !held[slot])
            gained[static_cast<size_t>(gainedCount++)] = i;
        held[slot] = gunNow[slot];
    }
    // If the gun moves from slot 2 to slot 5, lost is {2} and gained is {5}: pair 2 is copied over
    // pair 5, then cleared. Gained slots beyond the number lost keep whatever pair they had.
    for (int k = 0; k < lostCount; ++k) {
        PortalPair& from = pairs[static_cast<size_t>(lost[static_cast<size_t>(k)])];
        if (k < gainedCount)
            pairs[static_cast<size_t>(gained[static_cast<size_t>(k)])] = from;
        // Cleared after the copy and whether or not there was a taker, so the same openings never
        // stay under two slots.
        from.clear();
    }
}

bool anyAttachedPortal(const std::array<PortalPair, 9>& pairs)
{
    for (const PortalPair& pair : pairs)
        for (const PortalOpening& o : pair.p)
            if (o.open && (o.anchorEntity != 0 || o.anchorPending))
                return true;
    return false;
}

std::vector<PortalProp> portalPropsOf(const std::vector<Entity>& entities)
{
    std::vector<PortalProp> props;
    props.reserve(entities.size());
    // Id 0 is skipped because an opening's anchorEntity of 0 means it is not attached. Dead
    // entities are kept with live false, and followAttachedPortals passes over them.
    for (const Entity& e : entities)
        if (e.netId != 0)
            props.push_back({e.netId, e.pos, e.alive});
    return props;
}

void followAttachedPortals(std::array<PortalPair, 9>& pairs, const std::vector<PortalProp>& props, int32_t dim,
                           uint32_t group)
{
    constexpr float kFindReach = 0.15f;
    for (PortalPair& pair : pairs)
        for (PortalOpening& o : pair.p) {
            if (!o.open || (o.anchorEntity == 0 && !o.anchorPending) || o.dim != dim || o.address != group)
                continue;
            const PortalProp* prop = nullptr;
            if (o.anchorPending) {
                // The opening's centre is the prop's position plus the offset, so subtracting the
                // offset gives where the prop should be standing.
                const glm::vec3 at = o.center - o.anchorOffset;
                // The first live prop in list order within reach wins, not the nearest.
                for (const PortalProp& p : props)
                    if (p.live && glm::length(p.pos - at) <= kFindReach) {
                        prop = &p;
                        break;
                    }
                // Nothing found: the opening stays pending and where it is, and the search runs
                // again next pass.
                if (prop == nullptr)
                    continue;
                // From here on the prop is found by id, so it can move any distance between passes
                // without being lost.
                o.anchorEntity = prop->netId;
                o.anchorPending = 0;
            } else {
                for (const PortalProp& p : props)
                    if (p.live && p.netId == o.anchorEntity) {
                        prop = &p;
                        break;
                    }
                if (prop == nullptr)
                    continue;
            }
            const glm::vec3 moved = prop->pos + o.anchorOffset;
            // The block cells move by whole blocks only: a centre going from x 3.9 to 4.1 shifts
            // them by 1, from 4.1 to 4.8 by 0. Floor is needed for negative coordinates, where
            // plain truncation would put -0.2 and 0.2 in the same cell. It must be worked out
            // before the centre is overwritten.
            const glm::ivec3 shift = glm::ivec3(glm::floor(moved)) - glm::ivec3(glm::floor(o.center));
            o.center = moved;
            o.cellLow += shift;
            o.cellHigh += shift;
            for (int i = 0; i < o.supportCount && i < PortalOpening::kMaxSupports; ++i)
                o.supports[i] += shift;
        }
}

void heldWeaponsStep(PlayRefs& s, bool blank)
{
    // Without a current dimension the whole pass is skipped, so the remembered look angles and gun
    // slots stay as they were.
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    dislocator(s, blank);
    leftButtonTools(s, *d, blank);
    shotgun(s, blank);
    // The vehicle flag, then the portals follow their guns and props.
    s.world.player.inVehicle = s.vehicleSeat.drivenCar >= 0 || s.world.bus.driving;
    std::array<bool, 9> guns{};
    for (int i = 0; i < 9; ++i)
        guns[static_cast<size_t>(i)] = s.world.inventory.slot(i).id == items::PortalGun;
    followPortalGunSlots(s.world.portalGun.pairs, s.play.portalGunSlots, guns);
    // Spares building the prop list on passes where no opening rides on anything.
    if (!anyAttachedPortal(s.world.portalGun.pairs))
        return;
    // A portal rides on whatever the shot struck: on a joined game the host's
    // creatures as mirrored here, else the dimension's own.
    const uint32_t group = d->id == DimId::JorvPocket ? d->seed
                           : d->id == DimId::Dungeon  ? s.world.dimensionRuns.dungeonGroup
                                                      : 0;
    const std::vector<Entity>* carriers = s.frame.client ? &s.frame.client->entities
                                          : d->entities   ? &d->entities->entities()
                                                          : nullptr;
    if (carriers != nullptr)
        followAttachedPortals(s.world.portalGun.pairs, portalPropsOf(*carriers), static_cast<int32_t>(d->id), group);
}

} // namespace tevak2
