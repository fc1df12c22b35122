/*
 * Takes the player through the test chambers: the lifts in, between and out, the gun on loan, the
 * spoken lines, the props, and the return of a body that slips out of bounds. chamberLookup finds
 * the current chamber and, on a change, clears the door, platform, turret and clock state, so it
 * has to run before chamberFrame, which would otherwise work on the old chamber's values. The
 * functions share r.state.run for the visit and r.level for lasting progress. When r.client is
 * set, lending the gun, issuing props and putting the body back are left to the host.
 */
#include "server/ChamberRun.h"
#include "server/WorldEvents.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "collision/GelWalk.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "util/Log.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr double kLiftCooldown = 2.0;
constexpr double kReturnAskEvery = 1.0;
constexpr int kLastChamber = 23;
constexpr int kSoundPlaceMetal = 61;
constexpr int kSoundWhoosh = 85;
constexpr int kSoundReclaim = 122;
constexpr int kSoundClear = 148;
constexpr int kSoundFinale = 149;
constexpr double kPropCheckEvery = 1.5;
constexpr float kNearPortal = 2.6f;
constexpr int kWing = static_cast<int>(DimId::Crucible);

// busyUntil, bannerUntil and returnAskedUntil are all measured on this clock, so code that sets or
// compares them has to use it and not now.
double windowTimer(const ActiveWorldRefs& r, double now)
{
    return r.windowTimer ? r.windowTimer() : now;
}

bool announce(ActiveWorldRefs& r, ChamberLine line, bool once = true)
{
    return r.announce && r.announce(static_cast<int>(line), once);
}

void sound(ActiveWorldRefs& r, int id, float volume)
{
    if (r.sound)
        r.sound(id, volume);
}

void burst(ActiveWorldRefs& r, const glm::vec3& at, const glm::vec3& colour, int count, float speed)
{
    r.events.burst(at, colour, count, speed);
}

void updateHoles(ActiveWorldRefs& r)
{
    if (r.updateHoles)
        r.updateHoles();
}

// Reads 0.2 below the feet, so standing at y 65.0 gives cell 64, and a body 0.1 above the floor
// still does. The floor call matters below zero, where a plain cast would turn -0.5 into 0.
glm::ivec3 cellBelowFeet(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y - 0.2f)),
            static_cast<int>(std::floor(p.z))};
}

bool onLiftPad(const ActiveWorldRefs& r)
{
    const Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return false;
    const glm::ivec3 c = cellBelowFeet(r.player.pos);
    return d->world.getBlock(c.x, c.y, c.z) == BlockId::CrucibleLift;
}

bool holdsPortalGun(const Inventory& inv)
{
    return inv.count(items::PortalGun) > 0 || inv.offhand().id == items::PortalGun;
}

// The camera looks along the chamber's spawn yaw, level, from the eye.
void faceChamber(Player& p, float yaw)
{
    p.camera.yaw = yaw;
    p.camera.pitch = 0.0f;
    p.syncCamera();
}

// The body stops where it is put: no speed, no fall, no gel grip, no portal fling.
void stopBody(ActiveWorldRefs& r, const glm::vec3& at)
{
    Player& p = r.player;
    p.gelWalking = false;
    p.gelUp = glm::vec3(0.0f, 1.0f, 0.0f);
    p.pos = at;
    p.vel = glm::vec3(0.0f);
    p.fallStartY = at.y;
    if (r.controller) {
        // A lying body would drag the player back to where it fell.
        r.controller->ragdoll.reset(p);
        r.controller->portalMomentum = false;
        r.controller->fallStartsHere();
    }
}

// Every open opening of the wing whose centre lies in chamber c closes.
void closeChamberOpenings(ActiveWorldRefs& r, int c)
{
    // Goes through all pairs, also those owned by guns. The chamber is told from the opening's
    // centre x alone, so a pair with one end in another chamber keeps that end.
    if (r.pairs != nullptr) {
        for (PortalPair& pair : *r.pairs) {
            for (PortalOpening& o : pair.p) {
                if (o.open && o.dim == kWing && r.layout.chamberAtX(o.center.x) == c)
                    o = PortalOpening{};
            }
        }
    }
    r.state.run.fixedPairSlot = -1;
    updateHoles(r);
}

// The chamber's pre-opened pair closes, unless a gun now sits in its slot and
// owns it.
void closeFixedPair(ActiveWorldRefs& r)
{
    ChamberRunState& run = r.state.run;
    if (run.fixedPairSlot < 0)
        return;
    const int k = run.fixedPairSlot;
    if (r.pairs != nullptr && k < static_cast<int>(r.pairs->size()) && r.inventory.slot(k).id != items::PortalGun)
        (*r.pairs)[static_cast<size_t>(k)].clear();
    run.fixedPairSlot = -1;
    updateHoles(r);
}

// Lifts

// Chamber c's lift has finished: on to the next chamber once its chunks are in.
void advanceChamber(ActiveWorldRefs& r, int c)
{
    const crucible::Chamber& next = r.layout.chamber(c + 1);
    // Nothing has been changed yet when the chunks are not in, so the departure stands and
    // departureLift can ask again after its cooldown.
    if (r.warmUp && !r.warmUp(next.start))
        return;
    if (r.releaseProp)
        r.releaseProp();
    // Has to come before stopBody: the chamber is taken from the player's position, which after
    // the move would be in the next one.
    closeChamberOpenings(r, r.layout.chamberAt(r.player.pos));

    ActiveWorldState& s = r.state;
    s.liftPadArmed = false;
    s.run.lift = crucible::LiftDeparture{};
    s.run.liftAsked = c;
    // A joined game's body is the host's to place, and its lift is cleared
    // when the host has placed it; its progress comes from the host too.
    if (r.client) {
        if (r.askPlacement)
            r.askPlacement(c, next.start);
    } else {
        stopBody(r, next.start);
        r.player.onGround = false;
        // Progress does not go down here: with 12 reached, riding on from chamber 4 gives max(12,
        // 5) and keeps 12.
        r.level.crucibleChamberReached = static_cast<uint8_t>(std::max<int>(r.level.crucibleChamberReached, c + 1));
        chamberLiftTaken(s, r.player, next, windowTimer(r, 0.0));
        sound(r, kSoundWhoosh, 0.42f);
        logInfo("crucible: test %02d cleared, checkpoint %02d", c, c + 1);
    }
    if (r.endQaWalk)
        r.endQaWalk();
    if (r.save)
        r.save();
}

// The last lift: home by the first stop of the trip that takes the player, with
// the portal gun kept for good.
void finale(ActiveWorldRefs& r)
{
    if (r.releaseProp)
        r.releaseProp();
    LevelData& level = r.level;
    const glm::vec3 home = r.home ? r.home() : glm::vec3(0.5f, 80.0f, 0.5f);
    const std::vector<crucible::ExitStop> stops =
        crucible::exitRoute(level.crucibleReturnValid, level.crucibleReturnDim, level.crucibleReturnPoint,
                            static_cast<int>(DimId::Overworld), home, kWing);
    bool moved = false;
    for (const crucible::ExitStop& stop : stops) {
        if (stop.dim < 0 || stop.dim >= kDimCount)
            continue;
        if (r.travel && r.travel(static_cast<DimId>(stop.dim), stop.feet)) {
            moved = true;
            break;
        }
    }
    // When no stop took the player, the level's progress and the lift's state are left as they
    // were, so the trip can be tried again.
    if (!moved)
        return;

    closeChamberOpenings(r, kLastChamber);
    level.crucibleReturnValid = false;
    if (!r.client)
        level.crucibleChamberReached = kLastChamber;
    // Either this flag or the cleared loan keeps chamberLeaveWing from taking the gun back now
    // that the player is outside.
    level.crucibleComplete = true;
    level.crucibleLoanerOut = false;
    level.journalSignals |= kSignalAllTestsCleared;
    // A client never grants the gun: the host's inventory reaches it.
    if (!r.client && !holdsPortalGun(r.inventory))
        r.inventory.addCollected(items::PortalGun, 1);

    ChamberRunState& run = r.state.run;
    run.lift = crucible::LiftDeparture{};
    run.clearedChamber = kLastChamber;
    run.bannerUntil = windowTimer(r, 0.0) + 5.0;
    run.queuedLine = static_cast<int>(ChamberLine::Finale);
    r.state.liftPadArmed = false;
    logInfo("crucible: all tests cleared, portal device unlocked");
    if (r.save)
        r.save();
}

// Inside the wing: standing on the lift starts the chamber's departure; stepping
// off keeps it while the player stays in that chamber.
void departureLift(ActiveWorldRefs& r, bool ride, float dt, double& liftCooldown)
{
    Player& p = r.player;
    ChamberRunState& run = r.state.run;
    // The lift is given -1 for a dead player, a spectator, or one off the pad in a chamber other
    // than the departing one. Stepping off the pad in chamber 4, after the departure began there,
    // still passes 4.
    int c = r.layout.chamberAt(p.pos);
    if (p.health <= 0.0f || p.mode == GameMode::Spectator || (!ride && run.lift.chamber != c))
        c = -1;
    if (run.lift.update(c, dt)) {
        const bool last = c == kLastChamber;
        sound(r, last ? kSoundFinale : kSoundClear, 0.72f);
        const glm::vec3 pad = glm::vec3(cellBelowFeet(p.pos));
        burst(r, pad + glm::vec3(0.5f, 1.04f, 0.5f), glm::vec3(0.42f, 1.0f, 0.74f), last ? 38 : 16, 0.7f);
    }
    if (!run.lift.ready() || liftCooldown > 0.0)
        return;
    // Set before the attempt, so chunks that are not in or a refused trip are tried again after
    // the cooldown and not on every frame.
    liftCooldown = kLiftCooldown;
    if (run.lift.chamber == kLastChamber)
        finale(r);
    else
        advanceChamber(r, run.lift.chamber);
}

// Outside the wing a lift pad takes the player in: to chamber 0 after the tests
// were completed, else to the highest chamber reached.
void padIntoWing(ActiveWorldRefs& r, bool ride, double& liftCooldown)
{
    // The pad has to be armed, which chamberLiftPads does while the player is off a pad, so
    // someone set down on a pad by the trip home is not taken straight back.
    if (!ride || !r.state.liftPadArmed || liftCooldown > 0.0)
        return;
    // Disarmed even if the trip is then refused: the player has to step off and on again.
    r.state.liftPadArmed = false;
    liftCooldown = kLiftCooldown;
    const int target = r.level.crucibleComplete ? 0 : std::min<int>(r.level.crucibleChamberReached, kLastChamber);
    const crucible::Chamber& c = r.layout.chamber(target);
    if (!r.travel || !r.travel(DimId::Crucible, c.start))
        return;
    r.state.run = ChamberRunState{};
    faceChamber(r.player, c.startYaw);
    sound(r, kSoundWhoosh, 0.8f);
}

// Inside a chamber

// The pedestal lends the gun to a player who has none; a client never grants
// it. True when the player holds the gun afterwards.
bool lendPortalGun(ActiveWorldRefs& r, const crucible::Chamber& chamber, float dt)
{
    // The chamber clock moves on here, ahead of the early returns, so it runs with or without a
    // gun. chamberPropsFrame advances it as well, so calling both in one frame would make timed
    // doors run out twice as fast.
    r.state.run.chamberClock += dt;
    if (holdsPortalGun(r.inventory))
        return true;
    if (!chamber.hasPedestal || !chamber.deviceAvailable || r.inventory.offhand().id == items::PortalGun)
        return false;
    if (r.client)
        return false;
    // A result above zero, or no gun to be found afterwards, counts as not lent: the loan flag
    // stays as it was and the next frame tries again.
    if (r.inventory.addCollected(items::PortalGun, 1) > 0 || !holdsPortalGun(r.inventory))
        return false;
    if (!r.level.crucibleComplete) {
        r.level.crucibleLoanerOut = true;
        announce(r, ChamberLine::Loan);
    }
    return true;
}

void introLine(ActiveWorldRefs& r, int c, bool holdsGun, double now)
{
    ChamberRunState& run = r.state.run;
    const uint32_t bit = 1u << c;
    if ((run.introPlayed & bit) != 0 || windowTimer(r, now) < run.busyUntil || run.queuedLine >= 0)
        return;
    if (c == 3 && !holdsGun)
        return;
    const bool wakePlayed = (run.linesPlayed & 1u) != 0;
    const int line = chamberIntroLine(c, wakePlayed);
    const bool started = r.announce && r.announce(line, true);
    // Chamber 0 has two lines. Starting Wake leaves the bit clear, so once linesPlayed shows Wake
    // a later call picks Chamber0, and that one sets the bit. A line that did not start leaves the
    // bit clear too and is tried again.
    if (started && !(c == 0 && line == static_cast<int>(ChamberLine::Wake)))
        run.introPlayed |= bit;
}

// What placement sees of the wing: only the chamber panel takes an opening,
// unless a conversion coat on a plain block faces it; the cell in front must
// not be solid.
struct WingSurface {
    const World* world;
};

bool plainBlock(BlockId b)
{
    const BlockDef& def = BlockRegistry::get(b);
    return def.solid && !def.liquid && def.shape == BlockShape::Cube;
}

bool wingHoldsPortal(const void* context, const glm::ivec3& cell)
{
    const World& w = *static_cast<const WingSurface*>(context)->world;
    const BlockId b = w.getBlock(cell.x, cell.y, cell.z);
    if (plainBlock(b)) {
        // The neighbour cell to look in and the facing its gel must have, read from the low three
        // bits of the block state. Gel at +x counts when they are 2; gel above counts when they
        // are 0, 6 or 7.
        struct Coat {
            glm::ivec3 offset;
            int facing; // -1: any facing outside 1..5
        };
        static constexpr Coat kCoats[] = {{{1, 0, 0}, 2},  {{-1, 0, 0}, 3}, {{0, 1, 0}, -1},
                                          {{0, -1, 0}, 1}, {{0, 0, 1}, 4},  {{0, 0, -1}, 5}};
        for (const Coat& coat : kCoats) {
            const glm::ivec3 n = cell + coat.offset;
            if (w.getBlock(n.x, n.y, n.z) != BlockId::ConversionGel)
                continue;
            const int facing = w.getBlockState(n.x, n.y, n.z) & 7;
            if (coat.facing < 0 ? (facing < 1 || facing > 5) : facing == coat.facing)
                return true;
        }
    }
    return b == BlockId::CruciblePanel;
}

bool wingCellClear(const void* context, const glm::ivec3& cell)
{
    const World& w = *static_cast<const WingSurface*>(context)->world;
    return !w.isSolid(cell.x, cell.y, cell.z);
}

bool placeFixedOpening(ActiveWorldRefs& r, const World& world, const crucible::FixedPortal& f, PortalOpening& out)
{
    const WingSurface wing{&world};
    const PortalSurface surface{wingHoldsPortal, wingCellClear, &wing};
    const glm::vec3 n(f.normal);
    const glm::vec3 centre = glm::vec3(f.wall) + glm::vec3(0.5f, 1.0f, 0.5f) + n * 0.5f;
    if (r.layout.placePortal(out, kWing, f.wall, f.normal, centre, -n, surface, glm::vec3(0.0f, 1.0f, 0.0f),
                             PortalPlacementMode::BlockSnap) != PortalPlacement::Placed)
        return false;
    out.address = r.instance ? r.instance() : 0u;
    return true;
}

// A chamber with a pre-opened pair gets it in the highest hotbar pair that no
// gun owns and that is not fully open.
void fixedPair(ActiveWorldRefs& r, const crucible::Chamber& chamber)
{
    ChamberRunState& run = r.state.run;
    if (!chamber.hasFixedPortals || run.fixedPairSlot >= 0 || r.pairs == nullptr)
        return;
    const Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    int slot = -1;
    // From the last slot down: with a gun in slot 8 and pair 7 linked, slot 6 is taken. A pair
    // with just one opening also passes and is replaced below. The pairs must number at least
    // nine, as they are indexed unchecked.
    for (int k = 8; k >= 0; --k) {
        if (r.inventory.slot(k).id != items::PortalGun && !(*r.pairs)[static_cast<size_t>(k)].linked()) {
            slot = k;
            break;
        }
    }
    if (slot < 0)
        return;
    // Both openings are made in a local pair first, so when the second does not fit, the player's
    // pairs are untouched and a later frame tries again.
    PortalPair pair;
    if (!placeFixedOpening(r, d->world, chamber.fixedPortals[0], pair.p[0]) ||
        !placeFixedOpening(r, d->world, chamber.fixedPortals[1], pair.p[1]))
        return;
    (*r.pairs)[static_cast<size_t>(slot)] = pair;
    run.fixedPairSlot = slot;
    updateHoles(r);
}

template <class Fn>
bool anyLiving(const EntityManager& m, EntityType type, Fn&& fits)
{
    // Pending entities are searched as well, so something spawned but not yet in the main list is
    // not spawned twice.
    for (const std::vector<Entity>* list : {&m.entities(), &m.pending()}) {
        for (const Entity& e : *list) {
            if (e.alive && e.type == type && fits(e))
                return true;
        }
    }
    return false;
}

bool within(const glm::vec3& a, const glm::vec3& b, float d)
{
    const glm::vec3 v = a - b;
    return v.x * v.x + v.y * v.y + v.z * v.z <= d * d;
}

// The overseer, a cube under every dropper and the turrets, put back where
// they are missing.
void chamberProps(ActiveWorldRefs& r, int c, const crucible::Chamber& chamber, double now)
{
    ChamberRunState& run = r.state.run;
    if (r.client || now < run.nextPropCheck)
        return;
    run.nextPropCheck = now + kPropCheckEvery;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr || !d->entities)
        return;
    EntityManager& m = *d->entities;

    if (!anyLiving(m, EntityType::Tevak8dos, [&](const Entity& e) { return within(e.pos, chamber.overseer, 3.0f); }))
        m.spawn(EntityType::Tevak8dos, chamber.overseer);

    for (const crucible::Dropper& dropper : chamber.droppers) {
        // homePos ties a cube to its dropper wherever it has been moved. A held cube counts even
        // outside the chamber; one lying in another chamber does not, and a new one is issued.
        const bool present = anyLiving(m, EntityType::CrucibleCube, [&](const Entity& e) {
            return within(e.homePos, dropper.pos, 0.6f) && (e.heldByPlayer || r.layout.chamberAt(e.pos) == c);
        });
        if (present)
            continue;
        Entity& cube = m.spawn(EntityType::CrucibleCube, dropper.pos);
        cube.homePos = dropper.pos;
        // Bit 0 of variant marks the companion cube and the other bits are kept: 4 becomes 5 for a
        // companion, and 5 becomes 4 for a plain one.
        cube.variant = static_cast<uint8_t>(dropper.companion ? (cube.variant | 1u) : (cube.variant & ~1u));
        const glm::vec3 at = dropper.pos + glm::vec3(0.5f);
        burst(r, at, glm::vec3(0.86f, 0.88f, 0.92f), 18, 1.4f);
        if (r.soundAt)
            r.soundAt(kSoundPlaceMetal, at, 0.7f);
        run.cubeIssued[static_cast<size_t>(c)] = true;
        if (dropper.companion)
            announce(r, ChamberLine::Cube);
    }

    // Turrets are issued once a visit: the bit stays set until chamberLookup clears it on a change
    // of chamber, so one lost in between is not put back. One that is still there from before is
    // found by its homePos and not doubled.
    const uint32_t bit = 1u << c;
    if ((run.turretsIssued & bit) != 0)
        return;
    run.turretsIssued |= bit;
    for (const crucible::Turret& turret : chamber.turrets) {
        if (anyLiving(m, EntityType::CrucibleTurret, [&](const Entity& e) { return within(e.homePos, turret.pos, 0.6f); }))
            continue;
        Entity& t = m.spawn(EntityType::CrucibleTurret, turret.pos);
        t.yaw = turret.yaw;
        t.homePos = turret.pos;
    }
}

} // namespace

// liftAsked must still hold the chamber just left, as advanceChamber sets it; it becomes
// clearedChamber and is then reset to -1. This does not move the body, which the host path puts at
// next.start first, so that the camera is synced at the new place.
void chamberLiftTaken(ActiveWorldState& s, Player& p, const crucible::Chamber& next, double timer)
{
    s.lastSafeSpot = next.start;
    s.containmentArmed = true;
    faceChamber(p, next.startYaw);
    s.run.clearedChamber = s.run.liftAsked;
    s.run.bannerUntil = timer + 1.85;
    s.run.liftAsked = -1;
}

int chamberIntroLine(int c, bool wakePlayed)
{
    switch (c) {
    case 0:
        return static_cast<int>(wakePlayed ? ChamberLine::Chamber0 : ChamberLine::Wake);
    case 1:
        return static_cast<int>(ChamberLine::Chamber1);
    case 2:
        return static_cast<int>(ChamberLine::Timed);
    case 3:
        return static_cast<int>(ChamberLine::Chamber2);
    case 4:
        return static_cast<int>(ChamberLine::Chamber3);
    case 5:
        return static_cast<int>(ChamberLine::Chamber4);
    default:
        // From chamber 6 on, the line number follows from the chamber: 6 gives 14 and 23 gives 31.
        // The values of ChamberLine have to keep those places in chamber order.
        return c + 8;
    }
}

void chamberLiftPads(ActiveWorldRefs& r, float dt, double& liftCooldown)
{
    Player& p = r.player;
    const bool pad = onLiftPad(r);
    if (!pad)
        r.state.liftPadArmed = true;
    const bool ride = pad && p.onGround && p.health > 0.0f && p.mode != GameMode::Spectator;
    if (inChamberWing(r))
        departureLift(r, ride, dt, liftCooldown);
    else
        padIntoWing(r, ride, liftCooldown);
}

void chamberQueuedLine(ActiveWorldRefs& r, double now)
{
    ChamberRunState& run = r.state.run;
    const int finaleLine = static_cast<int>(ChamberLine::Finale);
    // The finale line is queued as the player leaves the wing, so it alone may be spoken outside;
    // another line waits until the player is back in.
    if (run.queuedLine < 0 || (run.queuedLine != finaleLine && !inChamberWing(r)))
        return;
    if (windowTimer(r, now) < run.busyUntil)
        return;
    const int line = run.queuedLine;
    // Emptied before the call, so a line that announce refuses is dropped and not repeated. The
    // finale passes false for once, which lets a second completion ask for it again.
    run.queuedLine = -1;
    if (r.announce)
        r.announce(line, line != finaleLine);
}

void chamberLeaveWing(ActiveWorldRefs& r)
{
    ActiveWorldState& s = r.state;
    // Left armed, containment could pull the body back to a safe spot from the visit that has just
    // ended.
    s.containmentArmed = false;
    if (s.run.chamber != -1 || s.run.fixedPairSlot >= 0) {
        closeFixedPair(r);
        s.run.chamber = -1;
    }
    if (!r.level.crucibleLoanerOut || r.level.crucibleComplete)
        return;
    // Cleared before the gun is looked for, so a later call does not take another one. The message
    // and the sound follow only when a gun was removed.
    r.level.crucibleLoanerOut = false;
    if (r.inventory.remove(items::PortalGun, 1) < 1)
        return;
    r.events.say("<TEVAK8DOS> You left the testing center with Crucible property. I have taken it back. Your "
                   "progress is saved. Your dignity is not.");
    sound(r, kSoundReclaim, 1.0f);
}

void chamberContainment(ActiveWorldRefs& r, double now)
{
    Player& p = r.player;
    if (p.mode == GameMode::Spectator || p.health <= 0.0f)
        return;
    const Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    // On gel the body may stand sideways or upside down, so its box comes from gelUp; centre, size
    // and feet point are then taken from the box and not from p.pos.
    const AABB box = p.gelWalking ? gelwalk::bodyBox(p.pos, p.gelUp, p.size) : AABB::fromFeet(p.pos, p.size);
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    const glm::vec3 size = box.max - box.min;
    bool nearPortal = false;
    if (r.pairs != nullptr) {
        for (const PortalPair& pair : *r.pairs)
            for (const PortalOpening& o : pair.p)
                nearPortal = nearPortal || (o.open && o.dim == kWing && within(o.center, centre, kNearPortal));
    }
    // The containment test takes the box by its feet point: the bottom centre.
    const glm::vec3 feet(centre.x, box.min.y, centre.z);
    ActiveWorldState& s = r.state;
    if (r.layout.bodyContained(d->world, feet, size, nearPortal)) {
        // A spot on a gelled wall or ceiling is not kept as safe, because stopBody drops the grip
        // and the player would fall from there.
        if (!p.gelWalking) {
            s.lastSafeSpot = p.pos;
            s.containmentArmed = true;
        }
        return;
    }
    if (!s.containmentArmed)
        return;
    if (r.client) {
        // Held where it is until the host's placement comes; asked again after a while.
        p.vel = glm::vec3(0.0f);
        p.gelWalking = false;
        const double at = windowTimer(r, now);
        // The wait begins only when the request was accepted; otherwise the next frame asks again.
        if (at >= s.returnAskedUntil && r.askPlacement && r.askPlacement(-1, s.lastSafeSpot))
            s.returnAskedUntil = at + kReturnAskEvery;
        return;
    }
    stopBody(r, s.lastSafeSpot);
    p.syncCamera();
    s.run.lastPlayerPos = p.pos;
}

int chamberLookup(ActiveWorldRefs& r)
{
    ChamberRunState& run = r.state.run;
    const int c = r.layout.chamberAt(r.player.pos);
    if (c != run.chamber) {
        // Leaving chamber 1 closes its pre-opened pair and frees the slot, since fixedPair does
        // nothing while fixedPairSlot is set.
        if (run.chamber == 1)
            closeFixedPair(r);
        run.chamber = c;
        run.nextPropCheck = 0.0;
        run.pressedButtons = 0;
        run.openDoors = 0;
        run.latchedDoors = 0;
        run.doorOpenUntil = {};
        run.timerTicks = {};
        run.platformClocks = {};
        run.platformFlags = {};
        run.platformEntities = {};
        run.turretsIssued = 0;
        run.chamberClock = 0.0;
        if (c >= 0 && !r.client)
            r.level.crucibleChamberReached = static_cast<uint8_t>(std::max<int>(r.level.crucibleChamberReached, c));
    }
    run.lastPlayerPos = r.player.pos;
    return c;
}

void chamberFrame(ActiveWorldRefs& r, int c, double now, float dt)
{
    if (c < 0 || c > kLastChamber)
        return;
    const crucible::Chamber& chamber = r.layout.chamber(c);
    // The loan comes first: introLine needs to know whether the gun is held, and fixedPair must
    // see the gun's slot to keep off it.
    const bool holds = lendPortalGun(r, chamber, dt);
    introLine(r, c, holds, now);
    fixedPair(r, chamber);
    chamberProps(r, c, chamber, now);
}

void chamberPropsFrame(ActiveWorldRefs& r, int c, double now, float dt)
{
    if (c < 0 || c > kLastChamber)
        return;
    r.state.run.chamberClock += dt;
    chamberProps(r, c, r.layout.chamber(c), now);
}

void chamberWallLine(ActiveWorldRefs& r)
{
    if (r.input == nullptr || !r.input->mouseDown(0))
        return;
    // With either gun in hand the press is not taken as an attempt on the wall, so the line stays
    // unspoken.
    const ItemId held = r.inventory.slot(r.inventory.selectedHotbar()).id;
    if (held == items::PortalGun || held == items::LiquidDispersalGun)
        return;
    const Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    const Player& p = r.player;
    if (raycast(d->world, p.eyePos(), p.camera.front(), p.reachDistance(), false).hit)
        announce(r, ChamberLine::Unbreakable);
}

} // namespace tevak2
