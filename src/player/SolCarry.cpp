/*
 * Lets the player lift a creature or a block, carry it overhead and throw it. doSolCarry runs once
 * per tick: with nothing carried it looks for a fresh click and calls solPickUp, otherwise it
 * keeps the load at the hands until a release, a time limit or death. Creatures are handled
 * through the callbacks solGrab, solCarry and solRelease. dropCarried clears the shared carry
 * fields at the end.
 */
#include "player/PlayerController.h"

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

bool emptyHand(const Inventory* inventory)
{
    if (!inventory)
        return true;
    return inventory->slot(std::clamp(inventory->selectedHotbar(), 0, Inventory::kHotbarSize - 1)).empty();
}

} // namespace

bool PlayerController::carrying() const { return carriedMob != 0 || carriedBlock != BlockId::Air; }

// Hoists the creature in front, or with an empty hand rips the block under
// the cross-hair out of the world; true when something was picked up.
bool PlayerController::solPickUp(const glm::vec3& origin, const glm::vec3& dir, float reach)
{
    // A creature is tried first and needs no empty hand. If the grab returns 0, the block under
    // the cross-hair is tried instead.
    const SolGrabTarget t = solGrabTarget ? solGrabTarget(origin, dir, reach) : SolGrabTarget{};
    if (t.entity >= 0 && solGrab) {
        const uint32_t id = solGrab(t.entity);
        if (id != 0) {
            carriedMob = id;
            carryHoldLimit = t.holdSeconds;
            carryingBird = t.bird;
            carryTime = 0.0f;
            grabLatch = true;
            return true;
        }
    }
    if (!emptyHand(inventory) || !target.hit)
        return false;
    const glm::ivec3 cell = target.cell;
    const BlockId block = world->getBlock(cell.x, cell.y, cell.z);
    const BlockDef& def = BlockRegistry::get(block);
    // Negative hardness marks blocks that cannot be ripped out.
    if (!def.solid || def.hardness < 0.0f)
        return false;
    // Read before editBlock, since afterwards the cell holds air and the state would be lost.
    const uint8_t state = world->getBlockState(cell.x, cell.y, cell.z);
    if (!editBlock(cell, BlockId::Air, 0))
        return false;
    carriedBlock = block;
    carriedBlockState = state;
    carryTime = 0.0f;
    // 0 means no time limit, so a block can be held as long as the button is.
    carryHoldLimit = 0.0f;
    grabLatch = true;
    if (onBlockSmashed)
        onBlockSmashed(cell, block, state);
    return true;
}

// Only forgets the load. Callers that want it released or thrown into the world must call
// solRelease or onBlockThrown first.
void PlayerController::dropCarried(bool latch)
{
    carriedMob = 0;
    carriedBlock = BlockId::Air;
    carriedBlockState = 0;
    carryTime = 0.0f;
    carryHoldLimit = 0.0f;
    carryingBird = false;
    grabLatch = latch;
}

bool PlayerController::doSolCarry(Input& input, float dt, const glm::vec3& origin, const glm::vec3& dir)
{
    Player& p = player;
    grabHighlight = -1;
    const float s = p.modeScale();
    const float reach = SolMoveset::kGrabReach * s;
    glm::vec3 aim(dir.x, 0.0f, dir.z);
    const float aimLen = glm::length(aim);
    // Looking straight up or down leaves no horizontal direction, and the fallback avoids a
    // division by almost zero.
    aim = aimLen > 0.01f ? aim / aimLen : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 hands = p.pos + glm::vec3(0.0f, 1.95f * s, 0.0f) + 0.18f * aim;
    const bool down = input.mouseDown(1);
    const bool pressed = input.mousePressed(1);

    if (!carrying()) {
        if (solGrabTarget)
            grabHighlight = solGrabTarget(origin, dir, reach).entity;
        if (!down)
            grabLatch = false;
        if (!pressed || grabLatch)
            return false;
        return solPickUp(origin, dir, reach);
    }

    carryTime += dt;
    // A missing solCarry callback counts as a lost creature too.
    if (carriedMob != 0 && !(solCarry && solCarry(carriedMob, hands, sol.facingYaw))) {
        dropCarried(down); // gone or broke free: no throw
        return true;
    }

    const bool expired = (carryHoldLimit > 0.0f && carryTime >= carryHoldLimit) || p.health <= 0.0f;
    bool release = false;
    bool thrown = false;
    if (carriedMob != 0 && carryingBird) {
        // A bird stays on through the glide until the next click.
        if (!down)
            grabLatch = false;
        // The latch set at pick-up keeps the grabbing click from also being the throw; the button
        // must come up first.
        const bool click = pressed && !grabLatch;
        release = expired || click;
        thrown = click;
    } else {
        release = expired || !down;
        thrown = !down;
    }
    if (!release)
        return true;

    glm::vec3 vel(0.0f);
    // With jump factor 1 and a run of 10, the throw is 23 along the view plus 2.5 upward. Running
    // backwards takes nothing off. An expired carry drops with zero velocity.
    if (!expired)
        vel = dir * (16.0f * sol.tuning.jump + 0.7f * std::max(sol.forwardSpeed, 0.0f)) +
              glm::vec3(0.0f, 2.5f * sol.tuning.jump, 0.0f);
    if (carriedMob != 0) {
        if (solRelease)
            solRelease(carriedMob, vel, !expired);
    } else if (onBlockThrown) {
        onBlockThrown(hands, vel, carriedBlock);
    }
    // When the carry expired with no release, the latch stays set until the button is seen up.
    dropCarried(!thrown);
    return true;
}

} // namespace tevak2
