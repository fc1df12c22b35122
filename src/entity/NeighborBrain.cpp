// The neighbour model: how the overworld hostiles read the player and pick
// their tactics.

#include "entity/NeighborBrain.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr uint16_t kBow = 511;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Route cells are cubes 4 units wide, matching the division by 4 in bumpRoute. Cell (2, 16, -1)
// has its centre at (10, 66, -2).
glm::vec3 cellCentre(const glm::ivec3& c) { return (glm::vec3(c) + glm::vec3(0.5f)) * 4.0f; }

bool isNeighborMob(EntityType t)
{
    return t == EntityType::Zombie || t == EntityType::Skeleton || t == EntityType::Blastling ||
           t == EntityType::Spider;
}

} // namespace

// Exponential easing: one step of dt lands where two steps of dt/2 would, so the tells don't
// depend on frame rate, and the value can't overshoot the target. From 0 towards 1 at rate 0.45,
// one second gives about 0.36.
float NeighborBrain::approach(float current, float target, float rate, float dt)
{
    if (dt <= 0.0f)
        return current;
    return current + (target - current) * (1.0f - std::exp(-std::max(rate, 0.0f) * dt));
}

void NeighborBrain::observe(const NeighborObservation& obs)
{
    // A long frame counts as at most a quarter second, so a stall can't swing the tells. The
    // negated test below also turns away a NaN dt, which passes through the clamp.
    const float dt = std::clamp(obs.dt, 0.0f, 0.25f);
    if (!(dt > 0.0f))
        return;
    observedSeconds += dt;
    // The first observation supplies the reference height, so climbing and digging aren't measured
    // from an arbitrary start.
    if (!seeded) {
        seeded = true;
        baselineY = obs.pos.y;
    }
    const float speed = std::sqrt(obs.vel.x * obs.vel.x + obs.vel.z * obs.vel.z);
    runTell = approach(runTell, (speed > 5.2f || obs.sprinting) ? 1.0f : 0.0f, 0.45f, dt);
    shelterTellValue = approach(shelterTellValue, obs.sheltered ? 1.0f : 0.0f, 0.4f, dt);
    fleeTell = approach(fleeTell, (speed > 4.5f && obs.hunted) ? 1.0f : 0.0f, 0.75f, dt);

    // 0xFFFF is treated as an empty hand and must not reach the registry lookup.
    const ToolType tool = obs.heldItem == 0xFFFF ? ToolType::None : ItemRegistry::get(obs.heldItem).tool;
    // The bow is tested before the tool type, so it counts as ranged evidence whatever tool the
    // registry gives it. Holding one kind of weapon fades the other tell at 0.3, while a neutral
    // item fades both at only 0.05: a half-life of about 14 seconds instead of 2.3. Briefly
    // switching to something else therefore barely erases what was learned.
    if (obs.heldItem == kBow) {
        rangedTellValue = approach(rangedTellValue, 1.0f, 1.6f, dt);
        meleeTellValue = approach(meleeTellValue, 0.0f, 0.3f, dt);
    } else if (tool == ToolType::Sword || tool == ToolType::Axe) {
        meleeTellValue = approach(meleeTellValue, 1.0f, 1.6f, dt);
        rangedTellValue = approach(rangedTellValue, 0.0f, 0.3f, dt);
    } else {
        rangedTellValue = approach(rangedTellValue, 0.0f, 0.05f, dt);
        meleeTellValue = approach(meleeTellValue, 0.0f, 0.05f, dt);
    }

    baselineAge += dt;
    // While the player is hunted the reference height moves only every 4 seconds, so a climb or
    // descent has to happen within that window to register. Otherwise it follows the player, and
    // ordinary travel over hills leaves no tell.
    if (!obs.hunted || baselineAge > 4.0f) {
        baselineY = obs.pos.y;
        baselineAge = 0.0f;
    }
    if (!obs.hunted) {
        climbTell = approach(climbTell, 0.0f, 0.02f, dt);
        digTell = approach(digTell, 0.0f, 0.02f, dt);
        pressureValue = approach(pressureValue, 0.0f, 0.03f, dt);
    } else {
        // With a baseline of 64, reaching 66.6 is enough to raise the climb tell to 0.85. It then
        // fades at 0.02, taking about 26 seconds to fall to the 0.5 that tickNeighborConstruction
        // compares against.
        if (obs.pos.y - baselineY > 2.5f)
            climbTell = std::max(climbTell, 0.85f);
        if (baselineY - obs.pos.y > 3.0f)
            digTell = std::max(digTell, 0.85f);
        climbTell = approach(climbTell, 0.0f, 0.02f, dt);
        digTell = approach(digTell, 0.0f, 0.02f, dt);
        // Pressure grows faster the healthier the hunted player is: at full health it goes from 0
        // to 1 in about 29 seconds, at half health in twice that. A maximum of zero or less counts
        // as full health and avoids the division.
        const float f = obs.maxHealth <= 0.0f ? 1.0f : obs.health / obs.maxHealth;
        pressureValue = std::clamp(pressureValue + 0.035f * dt * f, 0.0f, 1.0f);
    }
    decayRoute(dt);
    // Weight is roughly seconds spent in a cell, with sheltered time counting 1.6 times, so
    // hideouts stand out as the strongest cells.
    bumpRoute(obs.pos, obs.sheltered ? dt * 1.6f : dt);
}

void NeighborBrain::decayRoute(float dt)
{
    for (RouteCell& r : routes) {
        if (!r.active)
            continue;
        // The loss is linear: a cell at the cap of 6.0 that is never revisited is gone after 500
        // seconds.
        r.weight -= 0.012f * dt;
        if (r.weight <= 0.0f)
            r = RouteCell{};
    }
}

void NeighborBrain::bumpRoute(const glm::vec3& pos, float amount)
{
    // Floor is needed for negative coordinates. At x = -1 it gives cell -1, whereas a plain cast
    // would give 0 and merge the cells on both sides of the origin.
    const glm::ivec3 cell(static_cast<int>(std::floor(pos.x / 4.0f)), static_cast<int>(std::floor(pos.y / 4.0f)),
                          static_cast<int>(std::floor(pos.z / 4.0f)));
    int freeSlot = -1;
    int weakest = -1;
    // The scan continues past a free slot because the same cell may be stored further on; stopping
    // early would create duplicates.
    for (int i = 0; i < kRouteSlots; ++i) {
        RouteCell& r = routes[static_cast<size_t>(i)];
        if (r.active && r.cell == cell) {
            r.weight = std::min(r.weight + amount, 6.0f);
            return;
        }
        if (!r.active) {
            if (freeSlot < 0)
                freeSlot = i;
        } else if (weakest < 0 || r.weight < routes[static_cast<size_t>(weakest)].weight) {
            weakest = i;
        }
    }
    int slot = freeSlot;
    if (slot < 0) {
        // With no free slot, a new cell replaces the weakest only if that one has decayed to the
        // incoming amount or less. observe passes at most 0.4, so passing through a place can't
        // push out an established one.
        if (weakest < 0 || routes[static_cast<size_t>(weakest)].weight > amount)
            return;
        slot = weakest;
    }
    routes[static_cast<size_t>(slot)] = RouteCell{cell, amount, true};
}

void NeighborBrain::noteMobDeath(const glm::vec3&, float distance)
{
    // A death farther than 6.5 away is read as a ranged kill, otherwise as a melee kill. Using max
    // sets a floor of 0.8, so repeated deaths don't add up in the tell, though each one still adds
    // pressure.
    if (distance > 6.5f)
        rangedTellValue = std::max(rangedTellValue, 0.8f);
    else
        meleeTellValue = std::max(meleeTellValue, 0.8f);
    pressureValue = clamp01(pressureValue + 0.14f);
}

// Three landed hits slightly more than cancel the pressure added by one death.
void NeighborBrain::noteMobLandedHit() { pressureValue = clamp01(pressureValue - 0.05f); }

// Ramps from 0 to 1 over the first 3 observed seconds. The scores multiplied by it stay low until
// the player has been watched for a while.
float NeighborBrain::confidence() const { return clamp01(observedSeconds / 3.0f); }

float NeighborBrain::breach() const
{
    // Pressure only scales the shelter tell, so a player who never shelters gives 0. A tell of 0.8
    // yields 0.6 without pressure and 0.96 at full pressure.
    return clamp01(shelterTellValue * (0.75f + 0.45f * pressureValue)) * confidence();
}

float NeighborBrain::flank() const
{
    // At full confidence a melee tell of 0.8 gives 0.62 even without pressure, above the 0.55 that
    // neighborChaseTarget asks for.
    return clamp01(0.22f + 0.5f * meleeTellValue + 0.35f * pressureValue) * confidence();
}

float NeighborBrain::spread() const { return clamp01(0.85f * rangedTellValue + 0.25f * pressureValue) * confidence(); }

float NeighborBrain::trap() const
{
    // Running alone contributes at most 0.55, which doesn't exceed the 0.55 limit in
    // tickNeighborConstruction; some shelter or pressure is needed as well.
    return clamp01(0.55f * runTell + 0.45f * shelterTellValue + 0.25f * pressureValue) * confidence();
}

float NeighborBrain::patience() const
{
    return clamp01(0.45f * rangedTellValue + 0.35f * fleeTell + 0.3f * pressureValue) * confidence();
}

float NeighborBrain::routeConfidence() const
{
    float total = 0.0f;
    float peak = 0.0f;
    for (const RouteCell& r : routes) {
        if (r.active) {
            total += r.weight;
            peak = std::max(peak, r.weight);
        }
    }
    // Too little history counts as no route, and leaving here also keeps the division below away
    // from zero.
    if (total < 4.0f)
        return 0.0f;
    // Combines how much was recorded with how concentrated it is. A total of 6 with a peak of 3
    // gives 0.5 * 0.99, about 0.49; if no cell holds more than 12% of the total, the result is 0.
    return clamp01(total / 12.0f) * clamp01((peak / total - 0.12f) * 2.6f);
}

float NeighborBrain::ambush() const { return clamp01(routeConfidence() * (0.45f + 0.55f * runTell)); }

float NeighborBrain::climbCounter() const { return clamp01(climbTell); }

float NeighborBrain::digCounter() const { return clamp01(digTell); }

bool NeighborBrain::denPoint(glm::vec3& out) const
{
    const RouteCell* best = nullptr;
    for (const RouteCell& r : routes) {
        if (r.active && (best == nullptr || r.weight > best->weight))
            best = &r;
    }
    // Without a cell of at least 1.5 weight there is no den, and out is left untouched.
    if (best == nullptr || best->weight < 1.5f)
        return false;
    out = cellCentre(best->cell);
    return true;
}

bool NeighborBrain::cutoffPoint(const glm::vec3& playerPos, const glm::vec3& playerVel, glm::vec3& out) const
{
    const float speed = std::sqrt(playerVel.x * playerVel.x + playerVel.z * playerVel.z);
    // Below this speed the direction is mostly noise, so the heading stays zero and cells are
    // scored by weight and distance alone.
    const glm::vec3 heading = speed > 0.35f ? glm::vec3(playerVel.x / speed, 0.0f, playerVel.z / speed) : glm::vec3(0.0f);
    bool found = false;
    float bestScore = 0.0f;
    for (const RouteCell& r : routes) {
        if (!r.active || r.weight < 0.6f)
            continue;
        const glm::vec3 c = cellCentre(r.cell);
        const glm::vec3 to(c.x - playerPos.x, 0.0f, c.z - playerPos.z);
        const float d = glm::length(to);
        // Cells too near or too far to intercept at are skipped; the lower bound also makes the
        // division by d valid.
        if (d < 4.0f || d > 48.0f)
            continue;
        float score;
        if (speed > 0.35f) {
            // a is the cosine between the heading and the cell, so cells beside or behind the
            // player are dropped. At distance 20, weight 3 straight ahead scores 2.81 and beats
            // weight 4 at a cosine of 0.5, which scores 2.5.
            const float a = glm::dot(heading, to) / d;
            if (a < 0.15f)
                continue;
            score = r.weight * (a + 0.5f) / (1.0f + 0.03f * d);
        } else {
            score = r.weight / (1.0f + 0.03f * d);
        }
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            out = c;
        }
    }
    return found;
}

// The manager's side

void EntityManager::observeNeighborPlayer(const Player& player, const Inventory& inventory, float dt)
{
    // Recorded before the dimension check, so the last position is kept up to date outside the
    // Overworld too.
    lastPlayerPos = player.pos;
    lastPlayerKnown = true;
    if (dim_ != DimId::Overworld || dt <= 0.0f)
        return;
    NeighborObservation obs;
    obs.pos = player.pos;
    obs.vel = player.vel;
    obs.dt = dt;
    obs.sprinting = player.sprinting;
    obs.sneaking = player.sneaking;
    obs.onGround = player.onGround;
    obs.inLiquid = player.inLiquid;
    obs.sheltered = isPlayerSheltered(player);
    // Hunted means that at least one living neighbour mob within 26 units is alert or angry.
    obs.hunted = std::any_of(entities_.begin(), entities_.end(), [&](const Entity& e) {
        return e.alive && isNeighborMob(e.type) && (e.alert > 0.0f || e.angry) &&
               glm::length(e.pos - player.pos) <= 26.0f;
    });
    obs.health = player.health;
    obs.maxHealth = player.maxHealth;
    obs.heldItem = inventory.slot(inventory.selectedHotbar()).id;
    neighborBrain.observe(obs);
}

bool EntityManager::neighborHolding(const Entity& e) const
{
    return dim_ == DimId::Overworld && isNeighborMob(e.type) &&
           e.neighborTactic == static_cast<uint8_t>(NeighborTactic::Hold);
}

bool EntityManager::neighborFlankPoint(const Entity& e, const Player& player, glm::vec3& out) const
{
    glm::vec3 d(player.vel.x, 0.0f, player.vel.z);
    // A nearly still player has no useful direction of travel, so the view direction decides what
    // counts as behind.
    if (glm::length(d) < 0.8f) {
        const glm::vec3 front = player.camera.front();
        d = glm::vec3(front.x, 0.0f, front.z);
    }
    const float len = glm::length(d);
    // Looking straight up or down leaves no horizontal direction to normalise.
    if (len < 0.01f)
        return false;
    d /= len;
    const glm::vec3 side(-d.z, 0.0f, d.x);
    const glm::vec3 rel(e.pos.x - player.pos.x, 0.0f, e.pos.z - player.pos.z);
    // Picks the side the mob is already on, so it doesn't cross in front of the player. With the
    // player at the origin heading along +x and the mob at z = 5, the point is (-3.4, 0, 2.6).
    const float t = glm::dot(side, rel) >= 0.0f ? 2.6f : -2.6f;
    const glm::vec3 point = player.pos - 3.4f * d + t * side;
    return findStandableNear(glm::vec3(point.x, player.pos.y, point.z),
                             static_cast<int>(std::floor(player.pos.y + 0.05f)), out);
}

glm::vec3 EntityManager::neighborChaseTarget(Entity& e, const Player& player, bool sees, float distance,
                                             const glm::vec3& fallback, float /*dt*/)
{
    if (dim_ != DimId::Overworld || !isNeighborMob(e.type))
        return fallback;
    const NeighborBrain& b = neighborBrain;
    // A tactic is kept until its timer runs out. The tests run in order of priority, and the
    // helpers that fill point come last in their conditions, so they run only once the cheaper
    // checks pass.
    if (e.tacticTimer <= 0.0f) {
        glm::vec3 point;
        NeighborTactic pick = NeighborTactic::Direct;
        if (!sees && b.ambush() > 0.45f && b.cutoffPoint(player.pos, player.vel, point))
            pick = NeighborTactic::Cutoff;
        else if (distance > 4.5f && sees && b.flank() > 0.55f && neighborFlankPoint(e, player, point))
            pick = NeighborTactic::Flank;
        else if (distance > 3.0f && distance < 9.0f && sees && b.patience() > 0.6f) {
            pick = NeighborTactic::Hold;
            point = e.pos;
        } else if (!sees && e.alert <= 0.0f && b.denPoint(point))
            pick = NeighborTactic::Cutoff;
        e.neighborTactic = static_cast<uint8_t>(pick);
        if (pick == NeighborTactic::Direct) {
            e.tacticPos = fallback;
            e.tacticTimer = 1.2f;
        } else {
            e.tacticPos = point;
            // The random part keeps mobs that chose together from all choosing again together.
            e.tacticTimer = 3.0f + 2.0f * uniform();
        }
    }
    // Clearing the timer makes the next call choose afresh, while this call already returns the
    // fallback.
    const auto endTactic = [&] {
        e.tacticTimer = 0.0f;
        e.neighborTactic = static_cast<uint8_t>(NeighborTactic::Direct);
        return fallback;
    };
    // Climb, Burrow and Trap, written by tickNeighborConstruction, share the default branch and
    // chase the fallback.
    switch (static_cast<NeighborTactic>(std::min<uint8_t>(e.neighborTactic, 7))) {
    case NeighborTactic::Flank:
    case NeighborTactic::Cutoff:
        if ((sees && distance < 3.2f) || detail::horizontalDistance(e.pos, e.tacticPos) <= 1.6f)
            return endTactic();
        return e.tacticPos;
    case NeighborTactic::Hold: {
        const int gathered = static_cast<int>(std::count_if(entities_.begin(), entities_.end(), [&](const Entity& o) {
            return &o != &e && o.alive && isNeighborMob(o.type) && glm::length(o.pos - player.pos) <= 10.0f;
        }));
        // The wait ends once two other neighbour mobs are within 10 units of the player; the mob
        // itself isn't counted.
        if (gathered >= 2)
            return endTactic();
        return e.pos;
    }
    default: return fallback;
    }
}

// True is returned only where wishDir has been zeroed for a jump or for mining. The trap branch
// returns false even after placing a block, so the chase movement stands.
bool EntityManager::tickNeighborConstruction(Entity& e, Player& player, float distance, bool hunting)
{
    if (dim_ != DimId::Overworld || !hunting || !isNeighborMob(e.type) || e.actionCd > 0.0f || e.isMining)
        return false;
    const auto stack = std::find_if(e.inventory.begin(), e.inventory.end(), [](const ItemStack& s) {
        // The id range is checked first so that only block items are converted by blockOfItem.
        return s.id < kBlockCount && s.count >= 1 && canMobBuildWith(blockOfItem(s.id));
    });
    const bool hasBlock = stack != e.inventory.end();
    const NeighborBrain& b = neighborBrain;
    if (distance < 5.0f && player.pos.y - e.pos.y > 2.0f && b.climbCounter() > 0.5f && e.onGround && hasBlock) {
        e.wishDir = glm::vec3(0.0f);
        // Max keeps a stronger upward speed if the mob already has one.
        e.vel.y = std::max(e.vel.y, 8.5f);
        e.neighborTactic = static_cast<uint8_t>(NeighborTactic::Climb);
        e.actionCd = 0.35f;
        return true;
    }
    if (distance < 4.0f && e.pos.y - player.pos.y > 2.5f && b.digCounter() > 0.5f) {
        // The cell directly under the mob's feet: at y = 70 it digs at 69, down towards the player
        // below.
        const glm::ivec3 cell(detail::floorInt(e.pos.x), detail::floorInt(e.pos.y) - 1, detail::floorInt(e.pos.z));
        if (cell.y >= 0 && cell.y <= 255 && canMobMineBlock(world_.getBlock(cell.x, cell.y, cell.z))) {
            e.isMining = true;
            e.miningTarget = cell;
            e.miningProgress = 0.0f;
            e.wishDir = glm::vec3(0.0f);
            e.neighborTactic = static_cast<uint8_t>(NeighborTactic::Burrow);
            return true;
        }
        return false;
    }
    const float playerSpeed = detail::horizontalLength(player.vel);
    if (distance > 1.8f && distance < 8.0f && b.trap() > 0.55f && playerSpeed >= 2.0f && hasBlock) {
        const glm::vec3 h = detail::flatUnit(player.vel);
        // Aims 2.5 units ahead of the player's movement; the speed check above ensures there is a
        // direction. The added 0.05 keeps feet at 63.98 in cell 64 instead of 63.
        const glm::ivec3 ahead(detail::floorInt(player.pos.x + 2.5f * h.x), detail::floorInt(player.pos.y + 0.05f),
                               detail::floorInt(player.pos.z + 2.5f * h.z));
        // Copied out so that nothing reads the iterator after removeMobItem changes the inventory.
        const uint16_t id = stack->id;
        const BlockId block = blockOfItem(id);
        // Foot level is tried first, then the cell above. If both fail, no item is spent and the
        // cooldown is 0.7 instead of 1.1, so the next attempt comes sooner.
        if (!tryMobPlaceBlock(e, player, ahead, block) &&
            !tryMobPlaceBlock(e, player, ahead + glm::ivec3(0, 1, 0), block)) {
            e.actionCd = 0.7f;
            return false;
        }
        removeMobItem(e, id, 1);
        e.actionCd = 1.1f;
        e.neighborTactic = static_cast<uint8_t>(NeighborTactic::Trap);
        return false;
    }
    return false;
}

} // namespace tevak2
