// The entity manager's frame update: players and watchers, drop merging, the
// dimension's rules, riding, world steps, then the per-entity pass
// (EntityPass.cpp), passengers, collisions and the removal of dead records.

#include "entity/EntityManager.h"

#include "block/ItemRegistry.h"
#include "entity/BloodPools.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/UpdateContext.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tevak2 {

using detail::floorInt;
using detail::horizontalLength;

namespace {

// Runs one frame of entity work in a fixed order: shared frame state first, then drops and rules,
// then the step of each living entity, then contacts between them. Entities that end during the
// frame are marked by clearing alive and stay in entities_ until eraseDead at the very end, so
// indexes held during the frame keep their meaning and later steps test alive themselves.
// rebuildAnchors must run before rebuildWatchers, which reads its list and takes index 0 as the
// local player. settlePassengers waits until the vehicles have moved.
constexpr uint16_t kCagedAnimalItem = 744;

bool isFilledCage(const Entity& e) { return e.item.id == kCagedAnimalItem && e.item.caged.occupied(); }

// A filled cage is kept out because merging only adds counts, and the occupant of the absorbed
// cage would be lost.
bool isLooseDrop(const Entity& e)
{
    return e.alive && e.type == EntityType::DroppedItem && !e.debris && !e.thrownBlock && !isFilledCage(e);
}

bool isRideable(EntityType t)
{
    switch (canonicalEntityType(t)) {
    case EntityType::ToskoCube:
    case EntityType::Dungworm:
    case EntityType::ScatlingRaft:
    case EntityType::Donkey: return true;
    default: return false;
    }
}

// Packs the low 21 bits of each coordinate into one key, so negatives work: x 1, y 0, z -1 gives 1
// << 42 | 0x1FFFFF. Cells 2^21 apart share a key, but the distance test in mergeDrops rejects such
// pairs.
uint64_t cellKey(int x, int y, int z)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0x1FFFFF) << 42) |
           (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0x1FFFFF) << 21) |
           (static_cast<uint64_t>(static_cast<uint32_t>(z) & 0x1FFFFF));
}

bool finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

float distSq(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

void clearRidingState(Player& player)
{
    player.riding = false;
    player.rideVelocity = glm::vec3(0.0f);
    player.rideUp = glm::vec3(0.0f, 1.0f, 0.0f);
    player.rideJump = false;
}

void EntityManager::update(Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, bool raining, const std::vector<ActivityAnchor>& anchors,
                           float dayTime)
{
    World::ReadScope scope(world_);

    // Set before the rules run, since applyDimensionRules reads this member and not the player.
    difficulty = static_cast<uint8_t>(player.difficulty);
    pathBudget = 4;
    rebuildAnchors(player, anchors);
    rebuildWatchers(player, dt);
    isNight = night;
    // Taken before settleRiding and observeNeighborPlayer, so runWorldSteps sees the player as he
    // was at this point of the frame.
    Player copy = player;
    flushPending();
    mergeDrops();
    applyDimensionRules();
    settleRiding(player);
    observeNeighborPlayer(player, inventory, dt);
    runWorldSteps(copy, dt, time, night);

    StepContext ctx{player, inventory, dt, time, night, playerTargetable, raining, anchors, dayTime};
    updating_ = true;
    // The count is fixed before the loop, so records appended during the pass wait for the next
    // frame. The list must not shrink while the loop runs; alive is tested at each turn because an
    // earlier step may have ended a later entity.
    const int n = static_cast<int>(entities_.size());
    for (int i = 0; i < n; ++i) {
        if (entities_[static_cast<size_t>(i)].alive)
            stepEntity(i, ctx);
    }

    settlePassengers();
    resolveBallCollisions(dt);
    resolvePlayerMobCollisions(player, dt);
    // A grab lasts only while some living Zorvek exists, whichever one began it. Dead records are
    // still in the list here, hence the alive test.
    if (player.zorvekGrabTime > 0.0f) {
        const bool zorvek = std::any_of(entities_.begin(), entities_.end(), [](const Entity& e) {
            return e.alive && e.type == EntityType::Zorvek;
        });
        if (!zorvek)
            player.zorvekGrabTime = 0.0f;
    }
    if (!remoteGrabs_.empty() && std::none_of(entities_.begin(), entities_.end(), [](const Entity& e) {
            return e.alive && e.type == EntityType::Zorvek;
        }))
        remoteGrabs_.clear();
    // Cleared before the flush, so the pending work is handled outside the pass, and before
    // eraseDead shifts the indexes.
    updating_ = false;
    flushPending();
    eraseDead();
}

// The local player goes in first, so anchors_ is never empty and index 0 is his. Of anchors closer
// than 0.1 to each other, the first one kept wins.
void EntityManager::rebuildAnchors(const Player& player, const std::vector<ActivityAnchor>& passed)
{
    anchors_.clear();
    ActivityAnchor local;
    local.pos = player.pos;
    anchors_.push_back(local);
    localSize_ = player.size;
    for (const ActivityAnchor& a : passed) {
        // A NaN position would fail every distance comparison and so pass the duplicate test
        // below.
        if (!finite(a.pos))
            continue;
        const bool near = std::any_of(anchors_.begin(), anchors_.end(),
                                      [&](const ActivityAnchor& b) { return distSq(a.pos, b.pos) < 0.01f; });
        if (!near)
            anchors_.push_back(a);
    }
}

// Builds the new list aside because the old one still holds last frame's positions and speeds,
// matched by playerId. A spectator gets no entry, so his smoothing starts afresh when he returns
// to play.
void EntityManager::rebuildWatchers(const Player& player, float dt)
{
    std::vector<IdleWatcher> next;
    next.reserve(anchors_.size());
    for (size_t i = 0; i < anchors_.size(); ++i) {
        const ActivityAnchor& a = anchors_[i];
        IdleWatcher w;
        w.pos = a.pos;
        w.playerId = i == 0 ? 0 : a.playerId;
        if (i == 0) {
            if (player.mode == GameMode::Spectator)
                continue;
            w.speed = horizontalLength(player.vel);
        } else {
            if (a.gameMode == static_cast<uint32_t>(GameMode::Spectator))
                continue;
            if (dt > 0.0001f) {
                const auto old = std::find_if(idleWatchers.begin(), idleWatchers.end(),
                                              [&](const IdleWatcher& o) { return o.playerId == a.playerId; });
                if (old != idleWatchers.end()) {
                    const float measured = detail::horizontalDistance(old->pos, a.pos) / dt;
                    // Smooths the measured speed: an old speed of 2 and 0.5 blocks in 0.1 s (5 per
                    // second) give 1.4 + 1.5 = 2.9. At 40 or more the move counts as a jump in
                    // position and the speed restarts from zero.
                    w.speed = measured < 40.0f ? 0.7f * old->speed + 0.3f * measured : 0.0f;
                }
            }
        }
        next.push_back(w);
    }
    idleWatchers = std::move(next);
}

// Sorts loose drops into cells so that each one is compared only with its neighbours. The earlier
// record absorbs the later one, and an emptied record is only marked dead, so the indexes stored
// in cells stay valid.
void EntityManager::mergeDrops()
{
    std::unordered_map<uint64_t, std::vector<int>> cells;
    for (size_t i = 0; i < entities_.size(); ++i) {
        const Entity& e = entities_[i];
        if (isLooseDrop(e) && e.itemId != ITEM_NONE && e.itemCount > 0)
            cells[cellKey(floorInt(e.pos.x), floorInt(e.pos.y), floorInt(e.pos.z))].push_back(static_cast<int>(i));
    }
    if (cells.empty())
        return;
    for (size_t i = 0; i < entities_.size(); ++i) {
        Entity& a = entities_[i];
        if (!isLooseDrop(a))
            continue;
        const int maxStack = ItemRegistry::get(a.itemId).maxStack;
        if (maxStack <= 1 || a.itemCount >= maxStack)
            continue;
        const glm::ivec3 c = detail::cellOf(a.pos);
        // One cell each way is enough: drops at most 1.0 apart cannot lie more than one cell from
        // each other on an axis.
        for (int dy = -1; dy <= 1 && a.itemCount < maxStack; ++dy) {
            for (int dz = -1; dz <= 1 && a.itemCount < maxStack; ++dz) {
                for (int dx = -1; dx <= 1 && a.itemCount < maxStack; ++dx) {
                    const auto it = cells.find(cellKey(c.x + dx, c.y + dy, c.z + dz));
                    if (it == cells.end())
                        continue;
                    for (const int j : it->second) {
                        if (a.itemCount >= maxStack)
                            break;
                        // Taking only later indexes handles each pair once and keeps a drop from
                        // merging with itself.
                        if (j <= static_cast<int>(i))
                            continue;
                        Entity& b = entities_[static_cast<size_t>(j)];
                        // The looseness is tested again because an earlier merge in this call may
                        // have emptied b.
                        if (!isLooseDrop(b) || b.itemId != a.itemId || distSq(a.pos, b.pos) > 1.0f)
                            continue;
                        // With a limit of 64, a at 60 and b at 10, 4 move: a becomes 64 and b
                        // keeps 6. itemCount and item.count must change together.
                        const int moved = std::min(b.itemCount, maxStack - a.itemCount);
                        a.itemCount += moved;
                        a.item.count += moved;
                        a.item.id = a.itemId;
                        b.itemCount -= moved;
                        b.item.count -= moved;
                        // What is left of b is drawn towards a, at 3 units of speed per block of
                        // distance.
                        if (b.itemCount > 0)
                            b.vel += (a.pos - b.pos) * 3.0f;
                        else
                            b.alive = false;
                    }
                }
            }
        }
    }
}

// Clears alive directly instead of calling killMob, and runs before the pass, so these entities
// are not stepped again. Villagers go whatever the dimension or difficulty.
void EntityManager::applyDimensionRules()
{
    const bool peaceful = difficulty == static_cast<uint8_t>(Difficulty::Peaceful);
    for (Entity& e : entities_) {
        if (!e.alive)
            continue;
        if (peaceful && isHostile(e.type) && e.type != EntityType::Vantosh)
            e.alive = false;
        else if (e.type == EntityType::Villager)
            e.alive = false;
        else if (e.type == EntityType::HomeroomRaider && dim_ == DimId::Poop)
            e.alive = false;
    }
}

// Keeps both sides in agreement: at most one entity stays ridden, the first valid one in list
// order, and a player left without a mount stops riding.
void EntityManager::settleRiding(Player& player)
{
    bool kept = false;
    for (Entity& e : entities_) {
        if (!e.ridden)
            continue;
        const bool keep = player.riding && e.alive && e.tamed && isRideable(e.type) && !kept;
        e.ridden = keep;
        kept = kept || keep;
    }
    if (player.riding && !kept)
        clearRidingState(player);
}

void EntityManager::runWorldSteps(const Player& player, float dt, double time, bool night)
{
    // With no rule attached, spawning is on. Blood pools are updated either way.
    const bool spawning = mobSpawningRule == nullptr || *mobSpawningRule;
    Player copy = player;
    if (spawning) {
        if (dim_ != DimId::NoahsArk && dim_ != DimId::Dungeon)
            ensureVillageResidents(copy, time);
        ensureBoymoderVillage(copy, time);
    }
    bloodPools_.update(dt);
    if (spawning) {
        if (dim_ != DimId::Dungeon)
            trySpawn(copy, time, night);
        if (dim_ != DimId::NoahsArk && dim_ != DimId::Dungeon)
            tickSpawners(copy, time);
    }
}

// Seats each passenger 0.02 above its vehicle's top: a vehicle at y 64 with height 1.5 puts it at
// 65.52. A vehicleNetId of 0 means no vehicle, and it is reset when the vehicle is dead, gone or
// not a ToskoCube.
void EntityManager::settlePassengers()
{
    for (Entity& p : entities_) {
        if (!p.alive || p.vehicleNetId == 0)
            continue;
        const Entity* vehicle = nullptr;
        for (const Entity& v : entities_) {
            if (v.alive && v.netId == p.vehicleNetId) {
                vehicle = &v;
                break;
            }
        }
        if (vehicle == nullptr || canonicalEntityType(vehicle->type) != EntityType::ToskoCube) {
            p.vehicleNetId = 0;
            continue;
        }
        p.pos = vehicle->pos + glm::vec3(0.0f, vehicle->size.y + 0.02f, 0.0f);
        p.vel = vehicle->vel;
        p.yaw = vehicle->yaw;
        p.onGround = vehicle->onGround;
    }
}

void EntityManager::eraseDead()
{
    // Released before the erase, while the dead records can still supply their netId.
    if (softBalls.release)
        for (const Entity& e : entities_)
            if (!e.alive && canonicalEntityType(e.type) == EntityType::SoftbodyBall)
                softBalls.release(e.netId);
    // Survivors keep their order but move down, so no index or reference into entities_ may be
    // held across this call.
    entities_.erase(std::remove_if(entities_.begin(), entities_.end(), [](const Entity& e) { return !e.alive; }),
                     entities_.end());
}

} // namespace tevak2
