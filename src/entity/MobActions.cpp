// The crafting mobs' work step: digging toward the player, pillaring and
// bridging with carried blocks, felling trees, mining ore and stone, and the
// Secondman's soil moving. Plus the beam aim of the numeral.

#include "entity/EntityManager.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

using detail::floorInt;
using K = EntityType;

namespace {

// Caps the stacks moveSoil may open; the building and mining steps in this namespace do not
// consult it.
constexpr int kMaxMobStacks = 16;
constexpr int kSoilStack = 64;

bool isBlockItem(uint16_t id) { return id < kBlockCount; }

glm::vec3 cellCentre(const glm::ivec3& c) { return glm::vec3(c) + glm::vec3(0.5f); }

// The tool in hand suits the block's sound material.
bool toolSuits(ToolType tool, SfxMaterial m)
{
    const int n = static_cast<int>(m);
    switch (tool) {
    case ToolType::Pickaxe: return n == 3;
    case ToolType::Axe: return n == 4;
    case ToolType::Shovel: return n == 1 || n == 2 || n == 5 || n == 6;
    default: return false;
    }
}

// Takes one item from the first non-empty stack of this id, then erases every stack at or below
// zero. The erase invalidates iterators and references into the inventory, so callers copy what
// they need first or return straight afterwards. If no stack matches, only the clean-up happens.
void takeOne(Entity& m, uint16_t id)
{
    for (auto it = m.inventory.begin(); it != m.inventory.end(); ++it) {
        if (it->id == id && it->count > 0) {
            --it->count;
            break;
        }
    }
    m.inventory.erase(std::remove_if(m.inventory.begin(), m.inventory.end(),
                                     [](const ItemStack& s) { return s.count <= 0; }),
                      m.inventory.end());
}

// Starts a block from zero progress and halts the walk. The block itself is broken by later
// mineStep calls, which pick the job up through isMining.
void startMining(Entity& m, const glm::ivec3& cell)
{
    m.isMining = true;
    m.miningTarget = cell;
    m.miningProgress = 0.0f;
    m.wishDir = glm::vec3(0.0f);
}

} // namespace

// Returns true when the work step has claimed the frame, so that stepAI skips the kind's
// behaviour; false lets the behaviour run as well. The steps stand in order of priority: a block
// already being mined, soil, construction, placing, digging, and then the peaceful jobs, which a
// hunting mob does not reach.
bool EntityManager::tickMobActions(Entity& m, Player& player, float dt, bool playerTargetable)
{
    // These run down before any early return, so cooldowns also pass while the mob is mining or
    // hunting. Stopping at zero keeps the later <= 0 tests simple.
    for (float* t : {&m.actionCd, &m.craftCd, &m.actionTimer, &m.lootScanCd})
        *t = std::max(*t - dt, 0.0f);
    const glm::vec3 flat(player.pos.x - m.pos.x, 0.0f, player.pos.z - m.pos.z);
    const float reach = glm::length(flat);
    // Stays zero when the mob stands almost exactly above or below the player, which avoids a
    // division by zero; digThrough checks for that case.
    const glm::vec3 toPlayer = reach > 0.01f ? flat / reach : glm::vec3(0.0f);
    const bool hostile = isHostile(m.type);
    // A mob counts as hunting only within 28 blocks measured flat, and only while it is alert or
    // angry. Height plays no part, so a player far above still counts and can set off pillaring.
    const bool hunting = hostile && playerTargetable && reach < 28.0f && player.mode != GameMode::Scare &&
                         (m.alert > 0.0f || m.angry);

    // An alerted skeleton drops its block, work target and loot target together and leaves the
    // frame to its behaviour. Clearing only some of these fields would let a later frame resume
    // half a job.
    if (m.type == K::Skeleton && (hunting || m.alert > 0.0f || m.angry)) {
        m.isMining = false;
        m.miningProgress = 0.0f;
        m.hasWorkTarget = false;
        m.felling = false;
        m.lootTargetNetId = 0;
        return false;
    }
    if (m.isMining && mineStep(m, dt, hostile, hunting))
        return true;
    // A successful soil move still returns false, because it takes a single call and need not hold
    // up the mob's movement.
    if (m.type == K::Secondman && moveSoil(m, player))
        return false;
    if (tickNeighborConstruction(m, player, reach, hunting))
        return true;
    // The cooldown is tested before the call, so blocks go down at least 0.6 seconds apart.
    // Placing also returns false, which lets the mob keep moving while it builds.
    if ((hunting || m.hasWorkTarget) && m.actionCd <= 0.0f && placeBuildingBlock(m, player, hunting))
        return false;
    if (digThrough(m, toPlayer, reach, hunting))
        return true;
    if (hunting) {
        m.lootTargetNetId = 0;
        return false;
    }
    if (tickMobLooting(m, dt) || tickMobCraftStation(m, player, dt))
        return true;
    if (m.actionTimer <= 0.0f && !m.hasWorkTarget)
        searchForWork(m);
    if (!m.hasWorkTarget)
        return false;
    return walkToWork(m, dt);
}

// Advances the current block by one frame and returns true while the mob is busy with it. False
// means the job was dropped and the rest of the work step may go on.
bool EntityManager::mineStep(Entity& m, float dt, bool hostile, bool hunting)
{
    const BlockId b = world_.getBlock(m.miningTarget.x, m.miningTarget.y, m.miningTarget.z);
    const bool workBlock = m.hasWorkTarget && m.miningTarget == m.workTarget;
    // For a hostile mob the last test drops a work block once it hunts, and any other block once
    // it no longer hunts. Hunting with a work block, or neither, makes both sides equal and ends
    // the job; a mob that is not hostile skips this test.
    if (b == BlockId::Air || !canMobMineBlock(b) || (hostile && hunting == workBlock)) {
        m.isMining = false;
        m.miningProgress = 0.0f;
        // The work target is forgotten as well here, or the mob would return to it after the
        // chase.
        if (workBlock && hostile && hunting) {
            m.hasWorkTarget = false;
            m.felling = false;
        }
        tryMobCrafting(m, false);
        return false;
    }
    m.yaw = detail::yawOf(m.miningTarget.x + 0.5f - m.pos.x, m.miningTarget.z + 0.5f - m.pos.z);
    m.wishDir = glm::vec3(0.0f);
    autoEquipBestToolForBlock(m, b);
    const BlockDef& def = BlockRegistry::get(b);
    // The floor keeps the division below finite for blocks with zero hardness.
    const float h = std::max(def.hardness, 0.05f);
    // This is the bare-handed factor. A suitable tool replaces it rather than multiplying it, so
    // the mirrored multiplier does not stack with the tool's tier speed.
    float factor = (m.type == K::Zuvovoz && m.mirroredMiningMultiplier > 1.0f) ? m.mirroredMiningMultiplier : 1.0f;
    if (m.equipMain != ITEM_NONE) {
        const ItemDef& tool = ItemRegistry::get(m.equipMain);
        if (toolSuits(tool.tool, def.sfxMaterial))
            factor = toolTierSpeed(tool.toolTier);
    }
    const float before = m.miningProgress;
    // Progress runs from 0 to 1, and hardness is the time in seconds at factor 1. A block of
    // hardness 1.5 takes 1.5 seconds, or 0.375 seconds at factor 4.
    m.miningProgress += dt / h * factor;
    // Reports a crack when progress crosses a quarter mark, at most once per frame. A jump from
    // 0.2 to 0.6 reports once, with 0.6; the 0.5 mark is then already behind and gets no report of
    // its own.
    for (const float mark : {0.25f, 0.5f, 0.75f}) {
        if (before < mark && m.miningProgress >= mark) {
            if (onMobBlockCrack)
                onMobBlockCrack(m.miningTarget, b, m.miningProgress);
            break;
        }
    }
    if (m.miningProgress < 1.0f)
        return true;
    tryMobBreakBlock(m.miningTarget, true);
    m.isMining = false;
    m.miningProgress = 0.0f;
    const glm::ivec3 above = m.miningTarget + glm::ivec3(0, 1, 0);
    // Felling goes up the trunk one log at a time without walking, and 255 is the highest cell it
    // will try. The work target has to move along with the mining target, since a hostile mob that
    // is not hunting drops any block that is not its work target.
    if (m.felling && above.y <= 255 && isTreeLog(world_.getBlock(above.x, above.y, above.z))) {
        m.isMining = true;
        m.miningTarget = above;
        m.workTarget = above;
        m.hasWorkTarget = true;
    } else {
        m.felling = false;
        if (workBlock)
            m.hasWorkTarget = false;
    }
    tryMobCrafting(m, false);
    return true;
}

// Either puts down one carried block or picks up one soil block, depending on what the mob holds.
// Returns true only when the world was changed.
bool EntityManager::moveSoil(Entity& m, const Player& player)
{
    // The chance is drawn per call and not scaled by time: on average one call in about 333 gets
    // past it.
    if (uniform() >= 0.003f)
        return false;
    const glm::ivec3 base = detail::cellOf(m.pos);
    // Any block item counts as carried, not just soil. A mob holding one therefore looks for a
    // place to put it and digs nothing more until its block items are gone.
    const bool carrying = std::any_of(m.inventory.begin(), m.inventory.end(),
                                      [](const ItemStack& s) { return isBlockItem(s.id) && s.count > 0; });
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -2; dz <= 2; ++dz) {
            for (int dx = -2; dx <= 2; ++dx) {
                const glm::ivec3 c = base + glm::ivec3(dx, dy, dz);
                const BlockId here = world_.getBlock(c.x, c.y, c.z);
                if (carrying) {
                    // Needs an empty cell with something beneath it, so blocks are not left
                    // hanging in the air.
                    if (here != BlockId::Air || world_.getBlock(c.x, c.y - 1, c.z) == BlockId::Air)
                        continue;
                    for (const ItemStack& s : m.inventory) {
                        if (!isBlockItem(s.id) || s.count < 1 || !tryMobPlaceBlock(m, player, c, blockOfItem(s.id)))
                            continue;
                        // The stack reference may dangle after this call, so the loop must be left
                        // at once, as the return does.
                        takeOne(m, s.id);
                        return true;
                    }
                    continue;
                }
                if (here != BlockId::Grass && here != BlockId::Dirt && here != BlockId::Sand)
                    continue;
                if (!tryMobBreakBlock(c, false))
                    continue;
                const uint16_t id = itemOfBlock(here);
                const auto stack = std::find_if(m.inventory.begin(), m.inventory.end(), [&](const ItemStack& s) {
                    return s.id == id && s.count < kSoilStack;
                });
                if (stack != m.inventory.end())
                    ++stack->count;
                else if (static_cast<int>(m.inventory.size()) < kMaxMobStacks)
                    m.inventory.emplace_back(id, 1);
                return true;
            }
        }
    }
    return false;
}

// Tries a pillar when the goal is high and close, otherwise a bridge in the walking direction.
// True means that the mob jumped or a block was placed; the goal is the player while hunting and
// the work cell otherwise.
bool EntityManager::placeBuildingBlock(Entity& m, const Player& player, bool hunting)
{
    const auto stack = std::find_if(m.inventory.begin(), m.inventory.end(), [](const ItemStack& s) {
        return isBlockItem(s.id) && s.count >= 1 && canMobBuildWith(blockOfItem(s.id));
    });
    if (stack == m.inventory.end())
        return false;
    // Copied out because takeOne may erase the stack the iterator points to.
    const uint16_t id = stack->id;
    const BlockId block = blockOfItem(id);
    const glm::vec3 goal = hunting ? player.pos : cellCentre(m.workTarget);
    const auto placed = [&](const glm::ivec3& cell) {
        if (!tryMobPlaceBlock(m, player, cell, block))
            return false;
        takeOne(m, id);
        m.actionCd = 0.6f;
        return true;
    };
    // Pillaring takes two stages over several frames. On solid ground the mob only jumps, spending
    // no block and no cooldown. Once it is airborne, the cell 0.2 below its feet is tried:
    // standing at y 64 that is cell 63, and with the feet at 65.1 it is cell 64.
    if (goal.y - m.pos.y > 1.4f && detail::horizontalDistance(goal, m.pos) < 1.8f) {
        const glm::ivec3 under(floorInt(m.pos.x), floorInt(m.pos.y - 0.2f), floorInt(m.pos.z));
        const BlockDef& def = BlockRegistry::get(world_.getBlock(under.x, under.y, under.z));
        if (m.onGround && def.shape != BlockShape::Empty && !def.replaceable) {
            m.vel.y = std::max(m.vel.y, 8.5f);
            return true;
        }
        // A block that cannot go under the feet leaves the frame to the bridge.
        if (placed(under))
            return true;
    }
    const float wish = glm::length(m.wishDir);
    if (wish > 0.05f) {
        // Looks one block ahead and half a block down, which is the floor cell the next step would
        // land on. The wish is the one already in the record, since the behaviour plans a new one
        // after this step.
        const glm::ivec3 cell = detail::cellOf(m.pos + m.wishDir / wish + glm::vec3(0.0f, -0.5f, 0.0f));
        // Both this cell and the one below must be air, so a drop of a single block is walked down
        // rather than bridged.
        if (world_.getBlock(cell.x, cell.y, cell.z) == BlockId::Air &&
            world_.getBlock(cell.x, cell.y - 1, cell.z) == BlockId::Air)
            return placed(cell);
    }
    return false;
}

// Picks a block just ahead and starts mining it. A hunter within 4 blocks of the player does so
// even while moving freely; otherwise the mob must be stuck, meaning it wants to walk and stands
// on the ground but moves slower than 0.22.
bool EntityManager::digThrough(Entity& m, const glm::vec3& toPlayer, float reach, bool hunting)
{
    const float wish = glm::length(m.wishDir);
    const bool stuck = wish > 0.1f && m.onGround && detail::horizontalLength(m.vel) < 0.22f;
    if (!((hunting && reach < 4.0f) || (stuck && (hunting || m.hasWorkTarget))))
        return false;
    const glm::vec3 u = wish > 0.1f ? m.wishDir / wish : toPlayer;
    if (glm::length(u) <= 0.01f)
        return false;
    // Head height is tried before foot height. Once the upper block is gone a later call finds the
    // lower one, which opens a passage two blocks high.
    const glm::ivec3 head = detail::cellOf(m.pos + 0.7f * u + glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::ivec3 feet = detail::cellOf(m.pos + 0.7f * u);
    if (canMobMineBlock(world_.getBlock(head.x, head.y, head.z)))
        startMining(m, head);
    else if (canMobMineBlock(world_.getBlock(feet.x, feet.y, feet.z)))
        startMining(m, feet);
    else
        return false;
    return true;
}

// Scans the box around the mob for the cheapest job and stores it as the work target; walkToWork
// does the rest. If nothing is found the old state stays untouched.
void EntityManager::searchForWork(Entity& m)
{
    // Set before the scan, so a fruitless search also waits 4 to 8 seconds before these 1183 cells
    // are read again.
    m.actionTimer = 4.0f + 4.0f * uniform();
    const int stone = countMobItem(m, static_cast<uint16_t>(BlockId::Stone)) +
                      countMobItem(m, static_cast<uint16_t>(BlockId::Cobblestone));
    const bool wantStone = stone < 8;
    const glm::ivec3 base = detail::cellOf(m.pos);
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    bool log = false;
    glm::ivec3 target{0};
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dz = -6; dz <= 6; ++dz) {
            for (int dx = -6; dx <= 6; ++dx) {
                // Leaves out the block under the mob's own feet, so that it does not dig away its
                // footing.
                if (dx == 0 && dy == -1 && dz == 0)
                    continue;
                const glm::ivec3 c = base + glm::ivec3(dx, dy, dz);
                const BlockId b = world_.getBlock(c.x, c.y, c.z);
                const int n = static_cast<int>(b);
                float weight = 0.0f;
                // Only the lowest log of a trunk qualifies, because mineStep fells upward from the
                // target and would leave any logs below it standing.
                const bool isLog =
                    isTreeLog(b) && isStandingTree(c) && !isTreeLog(world_.getBlock(c.x, c.y - 1, c.z));
                if (isLog)
                    weight = 0.45f;
                else if (n >= 18 && n <= 21)
                    weight = 0.8f;
                else if ((b == BlockId::Stone || b == BlockId::Cobblestone) && wantStone)
                    weight = 1.6f;
                else
                    continue;
                // Distance times weight, lowest wins, so a smaller weight makes a job worth a
                // longer walk. A log 6 blocks away scores 2.7 and beats stone 2 blocks away at
                // 3.2. On a tie the cell scanned first stays.
                const float score = weight * glm::length(cellCentre(c) - m.pos);
                if (score < best) {
                    best = score;
                    target = c;
                    found = true;
                    log = isLog;
                }
            }
        }
    }
    if (found) {
        m.workTarget = target;
        m.hasWorkTarget = true;
        m.felling = log;
    }
}

bool EntityManager::walkToWork(Entity& m, float dt)
{
    if (world_.getBlock(m.workTarget.x, m.workTarget.y, m.workTarget.z) == BlockId::Air) {
        m.hasWorkTarget = false;
        m.felling = false;
        return false;
    }
    const glm::vec3 centre = cellCentre(m.workTarget);
    if (glm::length(centre - m.pos) < 2.6f) {
        startMining(m, m.workTarget);
        return true;
    }
    m.wishDir = pathFollowWish(m, centre, 0.75f * mobDef(m.type).moveSpeed, dt, 0.0f);
    // No path left and no wait for a new one means the target cannot be reached for now. Dropping
    // it lets searchForWork choose again when its timer allows.
    if (m.repathTimer <= 0.0f && m.path.empty()) {
        m.hasWorkTarget = false;
        m.felling = false;
    }
    return true;
}

// Packs the beam into the colour field: length in 1/256 blocks in the upper 16 bits, steepness in
// the lower 16, with the heading in yaw. A level beam of 10 blocks stores 2560 and 32768. Length
// is capped at 16384, or 64 blocks, so it fits its half.
void aimNumeralBeam(Entity& e, const glm::vec3& target)
{
    const glm::vec3 origin = e.pos + glm::vec3(0.0f, 0.78f * e.size.y, 0.0f);
    const glm::vec3 d = target - origin;
    const float len = glm::length(d);
    const float rise = len > 0.001f ? d.y / len : 0.0f;
    const auto reachBits = static_cast<uint32_t>(std::lround(std::min(len * 256.0f, 16384.0f)));
    const auto riseBits =
        static_cast<uint32_t>(std::clamp(std::lround((rise + 1.0f) * 32767.5f), 0L, 65535L));
    e.cosmeticColor = (reachBits << 16) | riseBits;
    e.yaw = detail::yawOf(d.x, d.z);
}

// Unpacks what aimNumeralBeam stored, so the scales and the 0.78 height of the origin must match
// there. Steepness is the sine of the angle, hence the flat share is the root of 1 minus its
// square: 10 blocks at 0.6 end 6 up and 8 across. A target beyond the cap yields a point on the
// way to it.
glm::vec3 numeralBeamEnd(const Entity& e)
{
    const float len = static_cast<float>(e.cosmeticColor >> 16) / 256.0f;
    const float rise = static_cast<float>(e.cosmeticColor & 0xFFFFu) / 32767.5f - 1.0f;
    const float across = std::sqrt(std::max(1.0f - rise * rise, 0.0f));
    const float yaw = e.yaw / detail::kRadToDeg;
    return {e.pos.x + len * across * std::cos(yaw), e.pos.y + 0.78f * e.size.y + len * rise,
            e.pos.z + len * across * std::sin(yaw)};
}

} // namespace tevak2
