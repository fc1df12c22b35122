#include "server/RemoteWorlds.h"

#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "game/explosives/TntSystem.h"
#include "game/storms/TornadoSystem.h"
#include "server/ActiveWorld.h"
#include "server/DimensionDynamics.h"
#include "server/DimensionTable.h"
#include "server/GuestChamberRuns.h"
#include "server/GuestChecks.h"
#include "server/HostWorld.h"
#include "server/HostState.h"
#include "server/SurvivalItems.h"
#include "server/WorldSession.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "collision/Physics.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Tornado.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr float kPickupReach = 2.2f;
constexpr float kRideJump = 10.2f;
constexpr float kRideSpeedFactor = 4.0f;

bool rideableType(EntityType t)
{
    return t == EntityType::ToskoCube || t == EntityType::LegacyOhioMob || t == EntityType::Dungworm ||
           t == EntityType::ScatlingRaft || t == EntityType::Donkey;
}


// The hooks a stand-in's dimension hands to the network while it is stepped.
struct SavedHooks {
    decltype(EntityManager::onPlayerHurt) playerHurt;
    decltype(EntityManager::onPlayerHitUnblockable) contactHit;
    decltype(EntityManager::onLeafBacklash) backlash;
    decltype(EntityManager::onElementalCurse) curse;
    decltype(EntityManager::onRemotePlayerHit) remoteHit;

    explicit SavedHooks(EntityManager& em)
        : playerHurt(em.onPlayerHurt), contactHit(em.onPlayerHitUnblockable), backlash(em.onLeafBacklash), curse(em.onElementalCurse),
          remoteHit(em.onRemotePlayerHit)
    {
    }
    void restore(EntityManager& em) const
    {
        em.onPlayerHurt = playerHurt;
        em.onPlayerHitUnblockable = contactHit;
        em.onLeafBacklash = backlash;
        em.onElementalCurse = curse;
        em.onRemotePlayerHit = remoteHit;
    }
};

// The stand-in takes the guest's replicated place, body and mode; nothing of
// an earlier frame matters.
void fillStandIn(Player& p, Inventory& inv, const net::PlayerState& g)
{
    p.pos = finiteVec(g.pos) ? g.pos : glm::vec3(0.0f, -1000.0f, 0.0f);
    p.camera.yaw = std::isfinite(g.yaw) ? g.yaw : 0.0f;
    p.health = std::isfinite(g.health) ? g.health : 0.0f;
    if (std::isfinite(g.maxHealth) && g.maxHealth > 0.0f)
        p.maxHealth = g.maxHealth;
    p.onGround = g.onGround();
    p.mode = gameModeFrom(g.gameMode, GameMode::Adventure);
    if (finiteVec(g.bodyShape) && g.bodyShape.x > 0.0f)
        p.adoptBodyShape(g.bodyShape);
    p.size = p.modeBodySize();
    p.eyeHeight = p.modeEyeHeight(false);
    p.vel = finiteVec(g.vel) ? g.vel : glm::vec3(0.0f);
    p.syncCamera();
    inv.slot(0) = ItemStack(g.held == 0 ? ITEM_NONE : g.held, g.held == 0 || g.held == ITEM_NONE ? 0 : 1);
    inv.armor(0) = ItemStack(g.head, g.head == 0 || g.head == ITEM_NONE ? 0 : 1);
}

// What a stand-in came to hold in its step beyond the one held item and the
// head it started with (what it picked up, what the world put in its hands) is
// its guest's: the host hands it over, as it hands over a pickup, and the
// stand-in is emptied again. So is the experience it gathered.
void handOverStandInGains(net::Host& h, uint8_t guest, Player& standIn, Inventory& inv, uint16_t held, uint16_t head,
                          int32_t xpBefore)
{
    if (head != 0 && head != ITEM_NONE && inv.armor(0).id == head && inv.armor(0).count == 1)
        inv.armor(0) = ItemStack();
    bool heldKept = held == 0 || held == ITEM_NONE;
    const auto give = [&](ItemStack st) {
        if (st.empty() || st.count <= 0)
            return;
        if (!heldKept && st.id == held) {
            heldKept = true;
            if (--st.count <= 0)
                return;
        }
        h.sendStackGrant(guest, st);
    };
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        give(inv.slot(i));
    for (const ItemStack& st : inv.storage())
        give(st);
    for (int i = Inventory::ARMOR_BASE; i < Inventory::kSlotCount; ++i)
        give(inv.slot(i));
    inv.clearAll();
    if (standIn.xp > xpBefore)
        h.sendExperience(guest, standIn.xp - xpBefore);
    standIn.xp = xpBefore;
}

} // namespace

uint16_t packedHand(const net::Host& h, const net::PlayerState& guest)
{
    const uint16_t held = guest.held == 0 ? ITEM_NONE : guest.held;
    return guestPackHolds(guest.gameMode, held, h.givenCount(guest.id, held) > 0) ? held : ITEM_NONE;
}

uint16_t packedHead(const net::Host& h, const net::PlayerState& guest)
{
    const uint16_t head = guest.head == 0 ? ITEM_NONE : guest.head;
    return head != ITEM_NONE && guestPackHolds(guest.gameMode, head, h.givenCount(guest.id, head) > 0) ? head
                                                                                                             : ITEM_NONE;
}

std::vector<net::PlayerState> packedHands(const net::Host& h, std::vector<net::PlayerState> guests)
{
    for (net::PlayerState& g : guests) {
        g.held = packedHand(h, g);
        g.head = packedHead(h, g);
    }
    return guests;
}

namespace {

std::vector<EntityManager::ActivityAnchor> anchorsOf(const std::vector<net::PlayerState>& guests)
{
    std::vector<EntityManager::ActivityAnchor> out;
    for (const net::PlayerState& g : guests)
        out.push_back({g.pos, g.id, g.gameMode, g.health, g.held, g.vel, g.head});
    return out;
}

// One step of a dimension around its guests; the first is the stand-in.
void stepAround(WorldSession& w, Dimension& d, Player& standIn, Inventory& inv, const std::vector<net::PlayerState>& seen,
                float dt, bool raining)
{
    net::Host& h = *w.host;
    const std::vector<net::PlayerState> guests = packedHands(h, seen);
    EntityManager& em = *d.entities;
    const net::PlayerState& first = guests.front();
    inv.clearAll();
    fillStandIn(standIn, inv, first);
    const int32_t xpBefore = standIn.xp;
    standIn.difficulty = w.player.difficulty; // mobs there act at the world's difficulty
    const SavedHooks saved(em);
    bindRemotePlayerHurts(em, first.id, hostSink(h));
    // The stand-in keeps the boss's hold from frame to frame; the guest's game
    // is told when it begins and when the boss throws it.
    const float heldBefore = standIn.zorvekGrabTime;
    standIn.fallDamageNegated = false;
    em.update(standIn, inv, dt, w.now, w.weather.isNight(), remoteTargetable(first.gameMode, first.health),
              raining, anchorsOf(guests), w.weather.timeOfDay);
    if (heldBefore <= 0.0f && standIn.zorvekGrabTime > 0.0f)
        h.sendHurt(first.id, 0.0f, standIn.pos, EntityManager::kRemoteHitGrabHold);
    if (heldBefore > 0.0f && standIn.zorvekGrabTime <= 0.0f && standIn.fallDamageNegated)
        h.sendHurt(first.id, 0.0f, standIn.vel, EntityManager::kRemoteHitGrabFling);
    remoteRidesAndPickups(w, d, guests, dt);
    if (d.scatling)
        stepSeaAround(w, d, standIn, inv, guests, false);
    stepGuestOnlyDynamics(w, d, standIn, guests);
    if (d.tnt) {
        const float before = standIn.health;
        d.tnt->update(standIn, dt);
        if (standIn.health < before)
            h.sendHurt(first.id, before - standIn.health, standIn.pos, 255);
    }
    saved.restore(em);
    handOverStandInGains(h, first.id, standIn, inv, first.held, first.head, xpBefore);
    if (d.fire)
        d.fire->tick(w.now, raining);
    sendCredits(h, em);
}

// One frame of a guest's own pocket around the guest: its light, mobs, the mount
// it rides, fluids, fire, storm and explosives. What a stand-in with an empty
// inventory gained there goes to the guest, and so does the health it lost.
void stepPocket(WorldSession& w, Dimension& d, const net::PlayerState& seen, float dt)
{
    net::Host& h = *w.host;
    net::PlayerState owner = seen;
    owner.held = packedHand(h, seen);
    owner.head = packedHead(h, seen);
    EntityManager& em = *d.entities;
    d.world.processRelights(1);
    Player standIn;
    Inventory inv;
    fillStandIn(standIn, inv, owner);
    inv.slot(0) = ItemStack(); // a fresh inventory: whatever is in it afterwards was gained
    const int32_t xpBefore = standIn.xp;
    const SavedHooks saved(em);
    bindRemotePlayerHurts(em, owner.id, hostSink(h));
    em.update(standIn, inv, dt, w.now, w.weather.isNight(), remoteTargetable(owner.gameMode, owner.health),
              false, anchorsOf({owner}), w.weather.timeOfDay);
    remoteRidesAndPickups(w, d, {owner}, dt); // a mount there follows its rider as in a shared world
    handOverStandInGains(h, owner.id, standIn, inv, ITEM_NONE, owner.head, xpBefore);
    const float before = standIn.health;
    if (d.fluid)
        d.fluid->tick(w.now, 1.0f);
    // The genome's weather: any storm rains on the pocket's fires, and a storm of
    // kind 2 raises the disasters.
    const std::shared_ptr<const JorvGenome> genome = d.generator().jorvGenome();
    if (d.fire)
        d.fire->tick(w.now, genome && genome->env.storm != 0);
    if (d.tornado) {
        const float storminess = genome && genome->env.storm == 2 ? 1.0f : -1.0f;
        d.tornado->tick(w.now, dt, storminess, standIn.pos, &standIn); // its core hurts the owner
    }
    if (d.tnt)
        d.tnt->update(standIn, dt);
    if (standIn.health < before)
        h.sendHurt(owner.id, before - standIn.health, standIn.pos, 255);
    saved.restore(em);
    sendCredits(h, em);
}

} // namespace

bool remoteTargetable(uint8_t gameMode, float health)
{
    const bool hunted = gameMode == 0 || gameMode == 2 || (gameMode >= 5 && gameMode <= 9);
    return hunted && health > 0.0f;
}

bool stepRemoteRide(EntityManager& em, const net::PlayerState& rider, const RemoteRide& ride, float dt)
{
    const int i = em.indexOfNetId(ride.netId);
    if (i < 0)
        return false;
    Entity& mount = em.mutableEntities()[static_cast<size_t>(i)];
    if (!mount.alive || !rideableType(mount.type))
        return false;
    glm::vec2 wish = rider.rideMove;
    if (!std::isfinite(wish.x) || !std::isfinite(wish.y))
        wish = glm::vec2(0.0f);
    const float most = kRideSpeedFactor * mobDef(mount.type).moveSpeed;
    const float len = glm::length(wish);
    if (len > most)
        wish *= most / len;
    mount.vel.x = wish.x;
    mount.vel.z = wish.y;
    if (std::isfinite(rider.yaw))
        mount.yaw = rider.yaw;
    if (rider.rideJump != 0 && mount.onGround)
        mount.vel.y = kRideJump;
    const glm::vec3 delta = mount.vel * dt;
    Physics::moveEntity(Physics::MoveContext(em.world()), mount.pos, mount.size, mount.vel, delta);
    return true;
}

bool remotePickup(EntityManager& em, const net::PlayerState& who, const std::function<void(const ItemStack&)>& grant)
{
    // A guest lying dead reaches for nothing, as the host's own dead player does not.
    if (!finiteVec(who.pos) || !(who.health > 0.0f))
        return false;
    const glm::vec3 reachFrom = who.pos + glm::vec3(0.0f, 0.6f, 0.0f);
    for (Entity& e : em.mutableEntities()) {
        if (!e.alive || e.type != EntityType::DroppedItem || e.pickupDelay > 0.0f)
            continue;
        const glm::vec3 centre = e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
        if (glm::distance(centre, reachFrom) > kPickupReach)
            continue;
        ItemStack stack = e.item;
        if (stack.empty() && e.thrownBlock)
            stack = ItemStack(e.itemId, e.itemCount);
        e.alive = false;
        if (!stack.empty() && grant)
            grant(stack);
        return true;
    }
    return false;
}

void remoteRidesAndPickups(WorldSession& w, Dimension& d, const std::vector<net::PlayerState>& guests, float dt)
{
    if (!w.host || !d.entities)
        return;
    net::Host& h = *w.host;
    EntityManager& em = *d.entities;
    for (const net::PlayerState& g : guests) {
        const auto ride = w.hostPlayers.rides.find(g.id);
        // A guest lying dead has fallen off, as the host's own dead player does.
        if (ride != w.hostPlayers.rides.end() && ride->second.dim == static_cast<uint8_t>(d.id) &&
            (!(g.health > 0.0f) || !stepRemoteRide(em, g, ride->second, dt)))
            w.hostPlayers.rides.erase(ride);
        const uint8_t id = g.id;
        remotePickup(em, g, [&h, id](const ItemStack& stack) { h.sendStackGrant(id, stack); });
    }
}

RemoteStandIns::RemoteStandIns() = default;
RemoteStandIns::~RemoteStandIns() = default;
RemoteStandIns::RemoteStandIns(RemoteStandIns&&) noexcept = default;
RemoteStandIns& RemoteStandIns::operator=(RemoteStandIns&&) noexcept = default;

Player& RemoteStandIns::player(int dim)
{
    auto& p = players_[static_cast<size_t>(dim)];
    if (!p)
        p = std::make_unique<Player>();
    return *p;
}

Inventory& RemoteStandIns::inventory(int dim)
{
    auto& inv = inventories_[static_cast<size_t>(dim)];
    if (!inv)
        inv = std::make_unique<Inventory>();
    return *inv;
}

void simulateDungeonRuns(WorldSession& w, float dt)
{
    if (!w.host)
        return;
    const std::vector<net::PlayerState> states = w.host->clientStates();
    const bool hostInRun = w.activeDim == DimId::Dungeon && !w.args.dedicated;
    const bool raining = w.weather.rainIntensity > 0.4f;
    for (const uint32_t run : w.dungeons.openRunIds()) {
        if (hostInRun && w.dimensionRuns.dungeonGroup == run)
            continue; // the host's own world step runs it
        const std::shared_ptr<Dimension> d = w.dungeons.dimensionForRun(run);
        if (!d || !d->entities)
            continue;
        std::vector<net::PlayerState> guests;
        for (const net::PlayerState& p : states)
            if (dungeonRunOf(w, p.id) == run)
                guests.push_back(p);
        if (guests.empty())
            continue;
        // A run only guests stand in goes on as a shared world does: every guest
        // there picks up and rides, a blast hurts, fires burn out.
        Player standIn;
        Inventory inv;
        stepAround(w, *d, standIn, inv, guests, dt, raining);
    }
}

void simulateRemoteDimensions(WorldSession& w, RemoteStandIns& standIns, float dt)
{
    if (!w.host)
        return;
    const std::vector<net::PlayerState> states = w.host->clientStates();
    for (int dim = 0; dim < kDimCount; ++dim) {
        if (dim == static_cast<int>(DimId::JorvPocket) || dim == static_cast<int>(w.activeDim))
            continue;
        Dimension* d = w.dimensions[static_cast<size_t>(dim)].get();
        if (d == nullptr || !d->entities)
            continue;
        // A guest in the maze stands in its own run, stepped with the runs.
        std::vector<net::PlayerState> guests;
        for (const net::PlayerState& p : states)
            if (p.dimension == dim && (dim != static_cast<int>(DimId::Dungeon) || dungeonRunOf(w, p.id) == 0))
                guests.push_back(p);
        if (guests.empty())
            continue;
        const bool raining = w.weather.rainIntensity > 0.4f || dim == static_cast<int>(DimId::RevavAri);
        stepAround(w, *d, standIns.player(dim), standIns.inventory(dim), guests, dt, raining);
        if (dim == static_cast<int>(DimId::Latte)) {
            standIns.latteCageWait -= dt;
            if (standIns.latteCageWait <= 0.0f) {
                standIns.latteCageWait = 2.0f;
                std::vector<glm::vec3> at;
                for (const net::PlayerState& g : guests)
                    at.push_back(g.pos);
                keepIslandBossAtCage(*d, at);
            }
        }
        if (dim == static_cast<int>(DimId::Crucible))
            runGuestChambers(w, *d, w.guestChambers, -1, w.now, dt);
    }
}

void simulateRemotePockets(WorldSession& w, const HostTravelState& travel, float dt)
{
    if (!w.host)
        return;
    net::Host& h = *w.host;
    const std::vector<net::PlayerState> states = h.clientStates();
    auto& pockets = w.hostPlayers.pockets;
    for (auto it = pockets.begin(); it != pockets.end();) {
        const uint8_t owner = it->first;
        const net::PlayerState* who = nullptr;
        for (const net::PlayerState& p : states)
            if (p.id == owner)
                who = &p;
        Dimension* d = it->second.get();
        // Where the host has put the owner; its replicated state may still name
        // the world it came from.
        const uint8_t ownerDim = who != nullptr ? h.clientDimension(owner) : 0xFF;
        const auto back = travel.fractalReturns.find(owner);
        const bool away = ownerDim == static_cast<uint8_t>(DimId::Fractal) &&
                          back != travel.fractalReturns.end() &&
                          back->second.dim == static_cast<uint8_t>(DimId::JorvPocket);
        if (away) {
            ++it; // kept for the owner's return
            continue;
        }
        if (ownerDim != static_cast<uint8_t>(DimId::JorvPocket) || d == nullptr) {
            if (d != nullptr && d->cm)
                d->cm->saveDirty();
            w.hostPlayers.rides.erase(owner);
            it = pockets.erase(it);
            continue;
        }
        net::PlayerState centre = *who;
        if (who->dimension != static_cast<uint8_t>(DimId::JorvPocket))
            centre.pos = glm::vec3(0.5f, static_cast<float>(d->generator().jorvArrivalY()) + 1.01f, 0.5f);
        if (d->cm)
            d->cm->update(std::vector<glm::vec3>{centre.pos}, 4, 2, false);
        if (d->entities)
            stepPocket(w, *d, centre, dt);
        ++it;
    }
}

} // namespace tevak2
