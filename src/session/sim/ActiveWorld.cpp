#include "session/sim/ActiveWorld.h"

#include "session/play/PortalShot.h"
#include "server/CarriedProp.h"
#include "session/story/ChamberAnnouncer.h"
#include "session/story/ChamberDevices.h"

#include "session/story/ChamberRun.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "collision/LiquidGun.h"
#include "game/portalguns/PortalGun.h"
#include "session/travel/TravelScreen.h"
#include "session/world/LandingWarmup.h"
#include "server/PortalDimensions.h"
#include "session/world/SessionServices.h"
#include "session/WorldViews.h"
#include "session/Session.h"
#include "server/DimensionWiring.h"
#include "entity/Player.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "util/Log.h"
#include "world/crucible/CrucibleChambers.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/LatteIslands.h"
#include "level/LevelData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

constexpr float kHoldDistance = 1.8f;
constexpr float kLubePerSecond = 0.08f;
constexpr float kSlickAbove = 0.2f;
constexpr int kLineCube = 10;
constexpr int kSoundSplash = 25;
constexpr int kFirstGelBlock = 409; // propulsion_gel; the other coats follow in kind order
constexpr float kCageReach = 72.0f;
constexpr uint8_t kCagedBit = 0x80;
constexpr float kFreeBossAnger = 20.0f;

DimId activeId(const ActiveWorldRefs& r)
{
    const Dimension* d = currentDimension(r.dims);
    return d != nullptr ? d->id : r.dims.activeDim;
}

bool inWing(const ActiveWorldRefs& r)
{
    return activeId(r) == DimId::Crucible;
}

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
        if (r.releaseProp)
            r.releaseProp();
        s.carriedPropId = 0;
        return;
    }
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 dir = p.camera.front();
    CarryHold hold{eye + dir * kHoldDistance, eye};
    if (d->id != DimId::JorvPocket && r.pairs != nullptr)
        hold = carriedHoldPoint(d->world, *r.pairs, static_cast<int32_t>(d->id), eye, dir, kHoldDistance);
    s.carryAnchor = hold.anchor;
    e->heldByPlayer = true;
    e->pos = hold.point - glm::vec3(0.0f, e->size.y * 0.5f, 0.0f);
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
        p.lubricated = false;
        return;
    }
    const Dimension* d = currentDimension(r.dims);
    if (d != nullptr && p.onGround && !p.flying &&
        gelContactAt(d->world, p.pos, p.size.x * 0.5f, p.size.y).floor == GelKind::Lubricant)
        p.lubricantCoat = std::clamp(p.lubricantCoat + kLubePerSecond * dt, 0.0f, 1.0f);
    p.lubricated = p.lubricantCoat > kSlickAbove;
    if (p.lubricated)
        r.level.journalSignals |= kSignalArmourLube;
}

// ---- Gel blobs in flight ----

// A blob's segment through this dimension's fluid portal router.
GelPortalRouter gelRouter(Fluid* fluid)
{
    return [fluid](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& basis) -> GelPortalResult {
        if (fluid == nullptr || !fluid->parcelPortal)
            return GelPortalResult::None;
        FluidPortalRoute route;
        if (!fluid->parcelPortal(from, to, route))
            return GelPortalResult::None;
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
        if (r.particles == nullptr)
            break;
        const glm::vec3 colour = liquidModeColor(sp.mode);
        r.particles->spawnBurst(sp.pos + sp.normal * 0.12f, colour, sp.big ? 7 : 2, sp.big ? 2.6f : 1.2f);
        if (sp.big)
            r.particles->spawnBurst(sp.pos + sp.normal * 0.05f, colour * 0.45f + glm::vec3(0.55f), 3, 1.6f);
    }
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
    const GelPortalRouter router = gelRouter(d->fluid.get());
    stepGelBlobs(*r.gun, d->world, dt, seed, splats, &splashes, &router);
    const DimId dim = activeId(r);
    const uint32_t instance = dimensionInstanceId(r.dims.runs, *d);
    if (r.pairs != nullptr)
        std::erase_if(splats, [&](const GelSplat& g) { return splatOnOpenPortal(g, *r.pairs, dim, instance); });
    for (const GelSplat& e : applyGelSplats(d->world, splats)) {
        const BlockId block =
            e.kind == GelKind::None ? BlockId::Air : static_cast<BlockId>(kFirstGelBlock + static_cast<int>(e.kind));
        if (r.recordEdit)
            r.recordEdit(dim, e.cell, block, e.state);
    }
    splashEffects(r, splashes, now);
    if (!splats.empty())
        r.level.journalSignals |= kSignalGelSplat;
}

// ---- The Liminal Latte islands ----

void announceIsland(ActiveWorldRefs& r, double now)
{
    ActiveWorldState& s = r.state;
    if (now < s.nextIslandCheck)
        return;
    s.nextIslandCheck = now + 0.5;
    const glm::vec3 p = r.player.pos;
    const char* name = latte::islandNameAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z)));
    if (name != nullptr && name != s.lastIslandName) {
        s.lastIslandName = name;
        r.chat.addLine(std::string("[LIMINAL LATTE] ") + name);
    }
}

bool bossAlive(const EntityManager& em)
{
    for (const std::vector<Entity>* list : {&em.entities(), &em.pending()})
        for (const Entity& e : *list)
            if (e.alive && e.type == EntityType::Vantosh)
                return true;
    return false;
}

// The boss waits at its cage while its lock says it is there: caged while the
// lock is shut, free and angry once it is open, gone for good once defeated.
void keepBossAtCage(ActiveWorldRefs& r, double now)
{
    ActiveWorldState& s = r.state;
    if (r.client || now < s.nextCageCheck)
        return;
    s.nextCageCheck = now + 2.0;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr || !d->entities)
        return;
    const glm::ivec3 centre = latte::cageCenter(d->seed);
    const glm::ivec3 lock = latte::cageLockPos(d->seed);
    if (glm::length(r.player.pos - glm::vec3(centre)) >= kCageReach)
        return;
    if (d->world.getBlock(lock.x, lock.y, lock.z) != BlockId::VantoshCageLock)
        return;
    const uint8_t fate = d->world.getBlockState(lock.x, lock.y, lock.z);
    if (fate > 1 || bossAlive(*d->entities))
        return;
    Entity& boss = d->entities->spawn(EntityType::Vantosh, glm::vec3(centre) + glm::vec3(0.5f, 1.0f, 0.5f));
    if (fate == 0) {
        boss.variant = static_cast<uint8_t>(boss.variant | kCagedBit);
    } else {
        boss.angry = true;
        boss.alert = kFreeBossAnger;
    }
}

// The island events run in the islands; elsewhere the last name is forgotten so
// that it is announced again on return.
void latteEvents(ActiveWorldRefs& r, double now)
{
    if (activeId(r) != DimId::Latte) {
        r.state.lastIslandName = nullptr;
        return;
    }
    announceIsland(r, now);
    keepBossAtCage(r, now);
}

} // namespace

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

bool splatOnOpenPortal(const GelSplat& splat, const std::array<PortalPair, 9>& pairs, DimId dim, uint32_t instance)
{
    static const glm::vec3 kFaceNormals[6] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    const int face = splat.state < 6 ? splat.state : 0;
    const glm::vec3 centre = glm::vec3(splat.cell) + glm::vec3(0.5f) + kFaceNormals[face] * 0.5f;
    for (const PortalPair& pair : pairs)
        for (const PortalOpening& o : pair.p) {
            if (!o.open || o.dim != static_cast<int32_t>(dim) || o.address != instance)
                continue;
            if (std::abs(glm::dot(centre - o.center, o.normal)) < 0.3f && portalContains(o, centre, 0.15f))
                return true;
        }
    return false;
}

void updateActiveWorld(ActiveWorldRefs& r, double now, float dt, double& liftCooldown)
{
    r.state.glowBoxes.clear();
    carryProp(r);
    gelBlobs(r, now, dt);
    lubricateArmour(r, dt);
    latteEvents(r, now);
    chamberLiftPads(r, dt, liftCooldown);
    chamberQueuedLine(r, now);
    if (!inWing(r)) {
        chamberLeaveWing(r);
        return;
    }
    chamberContainment(r);
    const int c = chamberLookup(r);
    if (c < 0)
        return;
    chamberFrame(r, c, now, dt);
    chamberButtons(r, c);
    chamberQaStaging(r, c, now);
    chamberDevices(r, c, now, dt);
    r.state.run.lastPlayerPos = r.player.pos;
    chamberGlowBoxes(r, c, now);
    chamberWallLine(r);
}

} // namespace tevak2

// ---- The session's update ----

namespace tevak2 {

void updateActiveWorld(Session& s, double now, float dt, double& liftCooldown)
{
    DimensionTable t = dimensionTable(s.world);
    ActiveWorldRefs r(t, s.world.player, s.world.inventory, s.world.level, s.chat, s.activeWorld);
    Session* session = &s;
    DimensionTable* table = &t;
    r.client = s.frame.client != nullptr;
    r.pairs = &s.world.portalGun.pairs;
    r.controller = s.controller.get();
    r.particles = &s.particles;
    r.input = &s.input;
    r.windowTimer = [session] { return session->world.clock ? session->world.clock() : session->world.now; };
    r.travel = [session, table](DimId d, const glm::vec3& pos) {
        const bool moved = travelToDimension(*session, d, pos, false, 0, false);
        table->activeDim = session->world.activeDim;
        return moved;
    };
    r.releaseProp = [session] {
        releaseCarriedProp(session->world, currentDimension(session->world), session->activeWorld.carriedPropId);
    };
    r.announce = [session](int line, bool once) { return playAnnouncerLine(*session, line, once); };
    r.endQaWalk = [session] {
        endChamberQaWalk(session->activeWorld.qa, session->input, session->settings.key(Bind::MoveForward));
    };
    r.qaKey = [session](int move, bool down) {
        static constexpr Bind kMoves[4] = {Bind::MoveForward, Bind::MoveBack, Bind::MoveRight, Bind::Jump};
        const int32_t key = session->settings.key(kMoves[move & 3]);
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
        session->activeWorld.portalHoles = portalHoleBoxes(*table, session->world.portalGun.pairs);
    };
    r.firePortal = [session](int colour) {
        firePortalShot(*session, colour == 0 ? PortalColor::Blue : PortalColor::Orange);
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
    s.worldPassContext.glowBoxes = &s.activeWorld.glowBoxes;
    updateActiveWorld(r, now, dt, liftCooldown);
}

} // namespace tevak2
