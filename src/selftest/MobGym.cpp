/*
 * Measures how mobs move by ticking an entity manager in 0.05 s steps and sampling them after each
 * tick. One run watches mobs the caller already placed; the other two spawn their own in a fresh
 * seeded manager, one to roam and one to walk to a player held at a goal. Mobs are tracked by net
 * id and looked up again after every update, so one that dies or disappears is simply skipped.
 */
#include "selftest/MobGym.h"

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/DimId.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tevak2::mobgym {

namespace {

// Brings an angle into the range -180 to 180, so a turn across the seam stays small: yaw 170 to
// -170 differs by -340, which becomes 20.
float wrapDegrees(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn first.
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// A mob as the previous tick left it; until known is set there is nothing to compare against.
struct Last {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t chain = 0;
    bool known = false;
};

} // namespace

void lit(World& world)
{
    for (const ChunkPos& p : world.loadedKeys())
        if (auto chunk = world.getChunk(p))
            chunk->setState(Chunk::State::Stitched);
}

// Adds the angle in degrees between where the mob faces and where it moves over the ground. Yaw 0
// faces +x and yaw 90 faces +z, so a mob at yaw 0 moving along +z adds 90.
void FacingSamples::take(const Entity& e)
{
    const float speed = std::sqrt(e.vel.x * e.vel.x + e.vel.z * e.vel.z);
    // Slow or airborne mobs are left out; the speed floor also keeps the division below away from
    // zero.
    if (speed < 0.6f || !e.onGround)
        return;
    const float y = e.yaw * 0.017453292f;
    // Rounding can push the cosine just past 1, where acos gives NaN and would spoil the whole
    // sum.
    const float d = std::clamp((e.vel.x * std::cos(y) + e.vel.z * std::sin(y)) / speed, -1.0f, 1.0f);
    sum += std::acos(d) * 57.29578f;
    ++count;
}

IdleResult idle(EntityManager& em, const std::vector<uint32_t>& ids, float seconds, bool night,
                const glm::vec3& playerPos)
{
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Peaceful;
    player->pos = playerPos;
    player->camera.pos = playerPos + glm::vec3(0.0f, 1.62f, 0.0f);
    auto inventory = std::make_unique<Inventory>();
    static const std::vector<EntityManager::ActivityAnchor> kNoAnchors;

    IdleResult r;
    std::vector<Last> last(ids.size());
    // Taking a snapshot before the first tick lets that tick's turn and step count too. An id not
    // found here starts comparing one tick after it first appears.
    for (size_t i = 0; i < ids.size(); ++i) {
        const int at = em.indexOfNetId(ids[i]);
        if (at < 0)
            continue;
        const Entity& e = em.entities()[static_cast<size_t>(at)];
        last[i] = Last{e.pos, e.yaw, e.strollChain, true};
    }
    // One second gives 20 ticks, k = 0 to 19; the clock handed to the manager starts at 1.0.
    for (int k = 0; 0.05f * static_cast<float>(k) < seconds; ++k) {
        em.update(*player, *inventory, 0.05f, 0.05 * k + 1.0, night, true, false, kNoAnchors, 0.3f);
        // The middle needs every living position, so mobs are gathered in one pass and measured in
        // a second. The pointers are used only until the next update.
        std::vector<const Entity*> living(ids.size(), nullptr);
        glm::vec3 middle(0.0f);
        int alive = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const int at = em.indexOfNetId(ids[i]);
            if (at < 0 || !em.entities()[static_cast<size_t>(at)].alive)
                continue;
            living[i] = &em.entities()[static_cast<size_t>(at)];
            middle += living[i]->pos;
            ++alive;
        }
        if (alive > 0)
            middle /= static_cast<float>(alive);
        for (size_t i = 0; i < ids.size(); ++i) {
            const Entity* e = living[i];
            if (e == nullptr)
                continue;
            if (e->idleAct <= 5)
                ++r.ticks[e->idleAct];
            r.dipTicks += e->grazePose == 1 ? 1 : 0;
            r.airTicks += e->onGround ? 0 : 1;
            Last& l = last[i];
            if (l.known) {
                r.maxTurn = std::max(r.maxTurn, std::abs(wrapDegrees(e->yaw - l.yaw)));
                // Any drop in the chain counter counts once, whatever its size: 3 to 1 adds one.
                if (e->strollChain < l.chain)
                    ++r.chained;
                // Summed tick by tick, so a walk out and back counts both legs.
                r.walked += std::hypot(e->pos.x - l.pos.x, e->pos.z - l.pos.z);
            }
            if (e->idleAct == static_cast<uint8_t>(IdleAct::Amble) && e->strolling) {
                r.minPace = std::min(r.minPace, e->strollSpeed);
                r.maxPace = std::max(r.maxPace, e->strollSpeed);
            }
            // The middle is recomputed each tick, so a group drifting together does not spread:
            // mobs at x 0 and 4 give 2 wherever they go.
            r.maxSpread = std::max(r.maxSpread, std::hypot(e->pos.x - middle.x, e->pos.z - middle.z));
            r.facing.take(*e);
            l = Last{e->pos, e->yaw, e->strollChain, true};
        }
    }
    return r;
}

namespace {

// Null covers both a mob no longer in the manager and one still listed but dead.
Entity* living(EntityManager& em, uint32_t netId)
{
    const int at = em.indexOfNetId(netId);
    if (at < 0)
        return nullptr;
    Entity& e = em.mutableEntities()[static_cast<size_t>(at)];
    return e.alive ? &e : nullptr;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

const std::vector<EntityManager::ActivityAnchor> kNoAnchors;

} // namespace

// Lets the mobs roam and reports how many ever fell below fallHeight, how many ever stood in
// liquid, and how far they ended from their starts.
WanderResult wander(World& world, EntityType type, const std::vector<glm::vec3>& starts, float seconds,
                    float fallHeight, uint32_t seed)
{
    lit(world);
    WanderResult r;
    r.total = starts.size();
    // The player's place is derived from starts[0], so an empty list must leave here.
    if (starts.empty())
        return r;
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->difficulty = Difficulty::Peaceful;
    player->pos = starts[0] + glm::vec3(60.0f, 0.0f, 60.0f);
    player->camera.pos = player->pos + glm::vec3(0.0f, 1.62f, 0.0f);
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(world, seed, DimId::Overworld);
    std::vector<uint32_t> ids;
    for (const glm::vec3& at : starts) {
        Entity& e = em->spawn(type, at);
        e.onGround = true;
        ids.push_back(e.netId);
    }
    // These flags are never cleared, so a mob that falls and climbs back still counts, and only
    // once.
    std::vector<bool> fell(ids.size(), false), wet(ids.size(), false);
    FacingSamples facing;
    for (int k = 0; 0.05f * static_cast<float>(k) < seconds; ++k) {
        em->update(*player, *inventory, 0.05f, 0.05 * k + 1.0, false, true, false, kNoAnchors, 0.3f);
        for (size_t i = 0; i < ids.size(); ++i) {
            const Entity* e = living(*em, ids[i]);
            if (!e)
                continue;
            facing.take(*e);
            if (e->pos.y < fallHeight)
                fell[i] = true;
            // Sampling 0.2 above the feet reads block 64 for a mob at height 63.9. floor is needed
            // for negative positions: x -0.5 lies in block -1, where a plain cast gives 0.
            const BlockId feet = world.getBlock(static_cast<int>(std::floor(e->pos.x)),
                                                static_cast<int>(std::floor(e->pos.y + 0.2f)),
                                                static_cast<int>(std::floor(e->pos.z)));
            if (BlockRegistry::get(feet).liquid)
                wet[i] = true;
        }
    }
    double moved = 0.0;
    for (size_t i = 0; i < ids.size(); ++i) {
        r.fell += fell[i] ? 1 : 0;
        r.wet += wet[i] ? 1 : 0;
        // Straight distance from start to end, not path length. A lost mob adds nothing but stays
        // in the divisor: one moved 6 and one dead average 3.
        if (const Entity* e = living(*em, ids[i]))
            moved += flatDistance(e->pos, starts[i]);
    }
    r.facing = facing.mean();
    r.moved = moved / static_cast<double>(r.total < 2 ? 1 : r.total);
    return r;
}

// Times each mob's walk to the goal, where the player stands as the target. Ends early once all
// have arrived.
ChaseResult chase(World& world, EntityType type, const glm::vec3& goal, const std::vector<glm::vec3>& starts,
                  float seconds, uint32_t seed)
{
    lit(world);
    ChaseResult r;
    r.total = static_cast<int>(starts.size());
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Survival;
    player->pos = goal;
    player->camera.pos = goal + glm::vec3(0.0f, 1.62f, 0.0f);
    player->health = player->maxHealth = 1'000'000.0f;
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(world, seed, DimId::Overworld);
    em->onPlayerHurt = [](float, const glm::vec3&) {};
    // arrived stays negative until the goal is reached, because an arrival on the first tick is
    // recorded as 0.0. progress is the last spot counted as headway and progressClock the time it
    // was set.
    struct Chaser {
        uint32_t id = 0;
        double arrived = -1.0;
        glm::vec3 progress{0.0f};
        double progressClock = 0.0;
    };
    std::vector<Chaser> chasers;
    for (const glm::vec3& at : starts) {
        Entity& e = em->spawn(type, at);
        e.onGround = true;
        e.alert = 60.0f;
        e.focusPos = goal;
        // No digging or building, no looting, no crafting: only the walk counts.
        e.actionCd = 1'000'000.0f;
        e.lootScanCd = 1'000'000.0f;
        e.craftCd = 1'000'000.0f;
        chasers.push_back({e.netId, -1.0, at, 0.0});
    }
    FacingSamples facing;
    for (int k = 0; 0.05f * static_cast<float>(k) < seconds; ++k) {
        // Reset before every update so that knockback and damage from the mobs cannot move or kill
        // the target.
        player->pos = goal;
        player->vel = glm::vec3(0.0f);
        player->health = 1'000'000.0f;
        const double now = 0.05 * k + 1.0;
        em->update(*player, *inventory, 0.05f, now, true, true, false, kNoAnchors, 0.3f);
        bool allArrived = true;
        for (Chaser& c : chasers) {
            // Arrival is final: what the mob does afterwards is not sampled.
            if (c.arrived >= 0.0)
                continue;
            const Entity* e = living(*em, c.id);
            if (!e) {
                // A dead chaser can never arrive, so its loss makes the run last the full time.
                allArrived = false;
                continue;
            }
            facing.take(*e);
            // The height test keeps a mob directly under or over the goal from counting as
            // arrived.
            if (flatDistance(e->pos, goal) < 2.2f && std::abs(e->pos.y - goal.y) < 1.6f) {
                c.arrived = 0.05 * k;
                continue;
            }
            allArrived = false;
            // Measured from the last headway spot, not the last tick, so slow movement adds up:
            // 0.2 per tick in a line counts on the third.
            if (glm::distance(e->pos, c.progress) > 0.5f) {
                c.progress = e->pos;
                c.progressClock = now;
            } else if (now - c.progressClock > 2.0) {
                // Only time beyond the first two seconds without headway is added, summed over all
                // chasers.
                r.stuckSeconds += 0.05;
            }
        }
        if (allArrived)
            break;
    }
    double sum = 0.0;
    for (size_t i = 0; i < chasers.size(); ++i) {
        const Chaser& c = chasers[i];
        if (c.arrived >= 0.0) {
            ++r.reached;
            sum += c.arrived;
            continue;
        }
        const Entity* e = living(*em, c.id);
        if (!e) {
            std::printf("[mobgym]   chaser %zu died\n", i);
            continue;
        }
        std::printf("[mobgym]   chaser %zu stopped at (%.1f,%.1f,%.1f) wish (%.2f,%.2f) path %zu/%zu\n", i, e->pos.x,
                    e->pos.y, e->pos.z, e->wishDir.x, e->wishDir.z, static_cast<size_t>(e->pathIndex), e->path.size());
    }
    // The mean covers arrivals only, and is 0 when none arrived.
    r.meanSeconds = r.reached > 0 ? sum / r.reached : 0.0;
    r.facing = facing.mean();
    return r;
}

} // namespace tevak2::mobgym
