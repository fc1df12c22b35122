/*
 * Updates the surroundings of the local player once a frame. updateActiveWorld runs the stages in
 * a fixed order over one ActiveWorldRefs, whose state record carries timers, the held prop and the
 * chamber run from frame to frame. Carrying, gel, lubrication, island events, lift pads and the
 * queued line come first in whichever dimension is current; the remaining chamber stages run only
 * inside the wing. Stages look the current dimension up again instead of passing it on, because a
 * stage may move the player to another one.
 */
#include "server/ActiveWorld.h"

#include "server/CarriedProp.h"
#include "server/ChamberDevices.h"
#include "server/ChamberRun.h"
#include "server/PortalDimensions.h"
#include "server/WorldEvents.h"

#include "block/ItemIds.h"
#include "collision/LiquidGun.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/portalguns/PortalGun.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/LatteIslands.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

constexpr float kHoldDistance = 1.8f;
constexpr float kLubePerSecond = 0.08f;
constexpr float kSlickAbove = 0.2f;
// The announcer line for a held prop in the wing; it is requested on each frame of carrying, and
// the once flag keeps it from repeating.
constexpr int kLineCube = 10;
constexpr int kSoundSplash = 25;
constexpr int kFirstGelBlock = 409; // propulsion_gel; the other coats follow in kind order
constexpr float kBossCageReach = 72.0f;
constexpr uint8_t kCagedBit = 0x80;
constexpr float kFreeBossAnger = 20.0f;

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
    // The state keeps the prop's net id and not a pointer, so the entity is looked up afresh each
    // frame and a vanished one simply clears the id.
    Dimension* d = currentDimension(r.dims);
    Entity* e = d != nullptr && d->entities ? d->entities->entityByNetId(s.carriedPropId) : nullptr;
    if (e == nullptr || !e->alive) {
        s.carriedPropId = 0;
        return;
    }
    Player& p = r.player;
    if (p.mode == GameMode::Spectator) {
        // The hook takes no argument, so the id is cleared only after it has run.
        if (r.releaseProp)
            r.releaseProp();
        s.carriedPropId = 0;
        return;
    }
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 dir = p.camera.front();
    // The plain hold lies straight ahead of the eye. Where portal pairs apply, carriedHoldPoint
    // replaces both the place and the point it is seen from, which is kept as the carry anchor.
    CarriedHold hold{eye + dir * kHoldDistance, eye};
    if (d->id != DimId::JorvPocket && r.pairs != nullptr)
        hold = carriedHoldPoint(d->world, *r.pairs, static_cast<int32_t>(d->id), eye, dir, kHoldDistance);
    s.carryAnchor = hold.sightFrom;
    e->heldByPlayer = true;
    // The position is the bottom of the body, so half the height is taken off to centre the prop
    // on the hold point; a prop 1 high sits 0.5 lower.
    e->pos = hold.center - glm::vec3(0.0f, e->size.y * 0.5f, 0.0f);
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
        // Only the flag is cleared; the coat itself stays, so armour put on again is slick at once
        // if the coat was above the limit.
        p.lubricated = false;
        return;
    }
    const Dimension* d = currentDimension(r.dims);
    // At 0.08 per second a dry coat passes the slick limit of 0.2 after about 2.5 seconds of
    // contact and is full after 12.5.
    if (d != nullptr && p.onGround && !p.flying &&
        gelContactAt(d->world, p.pos, p.size.x * 0.5f, p.size.y).floor == GelKind::Lubricant)
        p.lubricantCoat = std::clamp(p.lubricantCoat + kLubePerSecond * dt, 0.0f, 1.0f);
    p.lubricated = p.lubricantCoat > kSlickAbove;
    if (p.lubricated)
        r.level.journalSignals |= kSignalArmourLube;
}

// Gel blobs in flight

// A blob's segment through this dimension's fluid portal router.
GelPortalRouter gelRouter(Fluid* fluid)
{
    return [fluid](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& basis) -> GelPortalResult {
        if (fluid == nullptr || !fluid->parcelPortal)
            return GelPortalResult::None;
        FluidPortalRoute route;
        if (!fluid->parcelPortal(from, to, route))
            return GelPortalResult::None;
        // A route that ends in another fluid is reported as absorbed and leaves pos and basis
        // untouched; they are filled only for an exit in this same fluid.
        if (route.target != fluid)
            return GelPortalResult::Absorbed;
        pos = route.pos;
        basis = route.basis;
        return GelPortalResult::Routed;
    };
}

void splashEffects(ActiveWorldRefs& r, const std::vector<LiquidSplash>& splashes, double now)
{
    for (const LiquidSplash& sp : splashes) {
        const glm::vec3 colour = liquidModeColor(static_cast<LiquidMode>(sp.mode));
        r.events.burst(sp.pos + sp.normal * 0.12f, colour, sp.big ? 7 : 2, sp.big ? 2.6f : 1.2f);
        if (sp.big)
            r.events.burst(sp.pos + sp.normal * 0.05f, colour * 0.45f + glm::vec3(0.55f), 3, 1.6f);
    }
    // Particles are made for each splash, but sound is limited to one per 0.09 seconds, placed and
    // made loud by the first splash of the list.
    if (splashes.empty() || now < r.state.nextGelSplash)
        return;
    r.state.nextGelSplash = now + 0.09;
    if (r.soundAt)
        r.soundAt(kSoundSplash, splashes.front().pos, splashes.front().big ? 0.22f : 0.1f);
}

// Blobs fly, pass through linked openings, and coat the faces they hit except
// where an open portal covers the face.
void gelBlobs(ActiveWorldRefs& r, double now, float dt)
{
    if (r.gun == nullptr || r.gun->blobs.empty())
        return;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    std::vector<GelSplat> splats;
    std::vector<LiquidSplash> splashes;
    const auto seed = static_cast<uint32_t>(now * 997.0);
    const GelPortalRouter routeGelThroughPortals = gelRouter(d->fluid.get());
    stepGelBlobs(*r.gun, d->world, dt, seed, splats, &splashes, &routeGelThroughPortals);
    const DimId dim = activeWorldDim(r);
    const uint32_t instance = dimensionInstanceId(r.dims.runs, *d);
    // Covered splats go before the coats are applied, so they are neither written nor recorded and
    // do not count for the journal signal.
    if (r.pairs != nullptr)
        std::erase_if(splats, [&](const GelSplat& g) { return splatOnOpenPortal(g, *r.pairs, dim, instance); });
    for (const GelSplat& e : applyGelSplats(d->world, splats)) {
        // A splat of kind None stands for a cleared coat and is recorded as air; for the others
        // the block ids must stay in the order of GelKind.
        const BlockId block =
            e.kind == GelKind::None ? BlockId::Air : static_cast<BlockId>(kFirstGelBlock + static_cast<int>(e.kind));
        if (r.recordEdit)
            r.recordEdit(dim, e.cell, block, e.state);
    }
    splashEffects(r, splashes, now);
    if (!splats.empty())
        r.level.journalSignals |= kSignalGelSplat;
}

// The Liminal Latte islands

void announceIsland(ActiveWorldRefs& r, double now)
{
    ActiveWorldState& s = r.state;
    if (now < s.nextIslandCheck)
        return;
    s.nextIslandCheck = now + 0.5;
    const glm::vec3 p = r.player.pos;
    const char* name = latte::islandNameAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z)));
    // Names are compared by address, which needs islandNameAt to return the same pointer for the
    // same island. Between islands the null result keeps the last name, so going out and back to
    // one island is not announced twice.
    if (name != nullptr && name != s.lastIslandName) {
        s.lastIslandName = name;
        r.events.say(std::string("[LIMINAL LATTE] ") + name);
    }
}

bool bossAlive(const EntityManager& em)
{
    // The pending list counts too, or a boss spawned but not yet moved into the main list would be
    // made a second time.
    for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
        for (const Entity& e : *list)
            if (e.alive && e.type == EntityType::Vantosh)
                return true;
    return false;
}

// The boss waits at its cage while its lock says it is there: caged while the
// lock is shut, free and angry once it is open, gone for good once defeated.
// The host's guests there count as its own player does.
void keepBossAtCage(ActiveWorldRefs& r, double now)
{
    ActiveWorldState& s = r.state;
    // A joined game leaves the boss to its host; elsewhere the check runs every two seconds.
    if (r.client || now < s.nextCageCheck)
        return;
    s.nextCageCheck = now + 2.0;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    std::vector<glm::vec3> players = r.guestsHere;
    players.push_back(r.player.pos);
    keepIslandBossAtCage(*d, players);
}

// The island events run in the islands; elsewhere the last name is forgotten so
// that it is announced again on return.
void latteEvents(ActiveWorldRefs& r, double now)
{
    if (activeWorldDim(r) != DimId::Latte) {
        r.state.lastIslandName = nullptr;
        return;
    }
    announceIsland(r, now);
    keepBossAtCage(r, now);
}

} // namespace

bool keepIslandBossAtCage(Dimension& latte, const std::vector<glm::vec3>& players)
{
    if (!latte.entities)
        return false;
    const glm::ivec3 centre = latte::cageCenter(latte.seed);
    const glm::ivec3 lock = latte::cageLockPos(latte.seed);
    const bool near = std::any_of(players.begin(), players.end(), [&](const glm::vec3& p) {
        return glm::length(p - glm::vec3(centre)) < kBossCageReach;
    });
    if (!near || latte.world.getBlock(lock.x, lock.y, lock.z) != BlockId::VantoshCageLock)
        return false;
    // State 0 is a shut lock and 1 an open one; a higher state means the boss is gone and nothing
    // is made.
    const uint8_t fate = latte.world.getBlockState(lock.x, lock.y, lock.z);
    if (fate > 1 || bossAlive(*latte.entities))
        return false;
    Entity& boss = latte.entities->spawn(EntityType::Vantosh, glm::vec3(centre) + glm::vec3(0.5f, 1.0f, 0.5f));
    if (fate == 0) {
        // Setting the bit with an or keeps the other bits of the variant that spawn chose.
        boss.variant = static_cast<uint8_t>(boss.variant | kCagedBit);
    } else {
        boss.angry = true;
        boss.alert = kFreeBossAnger;
    }
    return true;
}

DimId activeWorldDim(const ActiveWorldRefs& r)
{
    const Dimension* d = currentDimension(r.dims);
    return d != nullptr ? d->id : r.dims.activeDim;
}

bool inChamberWing(const ActiveWorldRefs& r)
{
    return activeWorldDim(r) == DimId::Crucible;
}

bool splatOnOpenPortal(const GelSplat& splat, const std::array<PortalPair, 9>& pairs, DimId dim, uint32_t instance)
{
    // A state outside 0 to 5 is read as face 0. The face centre is the cell's centre moved half a
    // block along that direction: cell (4, 5, 6) with direction (0, 1, 0) gives (4.5, 6, 6.5).
    const uint8_t face = splat.state < 6 ? splat.state : 0;
    const glm::vec3 centre = glm::vec3(splat.cell) + glm::vec3(0.5f) + glm::vec3(gelDir(face)) * 0.5f;
    for (const PortalPair& pair : pairs)
        for (const PortalOpening& o : pair.p) {
            if (!o.open || o.dim != static_cast<int32_t>(dim) || o.address != instance)
                continue;
            // The splat must lie within 0.3 of the opening's plane, on either side, before its
            // outline is tested.
            if (std::abs(glm::dot(centre - o.center, o.normal)) < 0.3f && portalContains(o, centre, 0.15f))
                return true;
        }
    return false;
}

void updateActiveWorld(ActiveWorldRefs& r, double now, float dt, double& liftCooldown)
{
    // Reset first, so that each early return below leaves no chamber shown.
    r.state.shownChamber = -1;
    carryProp(r);
    gelBlobs(r, now, dt);
    lubricateArmour(r, dt);
    latteEvents(r, now);
    chamberLiftPads(r, dt, liftCooldown);
    chamberQueuedLine(r, now);
    // Asked only after the lift pads have run, so a player they have just carried is judged by the
    // dimension it is in now.
    if (!inChamberWing(r)) {
        chamberLeaveWing(r);
        return;
    }
    chamberContainment(r, now);
    const int c = chamberLookup(r);
    if (c < 0)
        return;
    chamberFrame(r, c, now, dt);
    chamberButtons(r, c);
    chamberQaStaging(r, c, now);
    chamberDevices(r, c, now, dt);
    // Stored after the devices, which therefore still see the position of the frame before.
    r.state.run.lastPlayerPos = r.player.pos;
    r.state.shownChamber = c;
    chamberWallLine(r);
}

} // namespace tevak2
