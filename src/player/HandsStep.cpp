/*
 * Runs the player's hands for one step: eating, using and hitting entities, breaking, placing and
 * the sword's charge. doInteractHands calls the stages in a fixed order, and an early stage that
 * takes the right button tells placeStep through the consumed flag. useConsumed holds the same
 * claim for updateSwordCharge. The slot choosers settle which hand acts, with -1 for neither, and
 * eatTimer and attackTimer carry progress between steps.
 */
#include "player/PlayerController.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "player/SwordCharge.h"
#include "inventory/Inventory.h"
#include "util/AABB.h"
#include "input/Input.h"
#include "collision/Physics.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kEntityReach = 3.2f;
// Stands in for foods that give no eating time of their own, and is the full length eatProgress
// measures against.
constexpr float kDefaultEatSeconds = 0.4f;

bool alwaysEdible(ItemId item)
{
    return item == items::MagicMushroom || item == items::PCP || item == items::FlyAgaric;
}

// Air is the answer for an empty slot, an item that is no block and a block without shape, so
// callers need a single comparison to know there is nothing to place.
BlockId placeableBlock(const ItemStack& s)
{
    if (s.empty())
        return BlockId::Air;
    const ItemDef& def = ItemRegistry::get(s.id);
    if (!def.isBlock || BlockRegistry::get(def.blockId).shape == BlockShape::Empty)
        return BlockId::Air;
    return def.blockId;
}

} // namespace

bool PlayerController::canEatItem(const Player& p, ItemId item)
{
    // Tested before the food points, so these items can be eaten at full hunger and even if they
    // give no food.
    if (alwaysEdible(item))
        return true;
    if (ItemRegistry::get(item).foodPoints == 0)
        return false;
    // Missing health is enough: a player with full hunger and 18 of 20 health may still eat.
    return p.mode == GameMode::Creative || p.hunger < p.maxHunger || p.health < p.maxHealth;
}

bool PlayerController::consumesFoodItem(GameMode mode) { return mode != GameMode::Creative; }

BlockId PlayerController::held() const
{
    // Without an inventory this answers Cobblestone, while blockInSlot answers Air.
    if (!inventory)
        return BlockId::Cobblestone;
    return blockInSlot(std::clamp(inventory->selectedHotbar(), 0, Inventory::kHotbarSize - 1));
}

BlockId PlayerController::blockInSlot(int32_t slot) const
{
    if (!inventory || slot < 0)
        return BlockId::Air;
    return placeableBlock(static_cast<const Inventory&>(*inventory).slot(slot));
}

// A block in the selected slot wins over the offhand. Otherwise the offhand block is used, unless
// the held item needs the right button for itself.
int32_t PlayerController::useSlotForPlacement() const
{
    if (!inventory)
        return -1;
    const int32_t sel = std::clamp(inventory->selectedHotbar(), 0, Inventory::kHotbarSize - 1);
    if (blockInSlot(sel) != BlockId::Air)
        return sel;
    const ItemId item = heldItem();
    // Food holds the button only while it can be eaten, so a player with full hunger and health
    // can place from the offhand with ordinary food in hand.
    if (canEatItem(player, item) || item == items::FlintAndSteel || item == items::EyeOfTheSecond ||
        item == items::CervicalDislocator)
        return -1;
    return blockInSlot(Inventory::OFFHAND) != BlockId::Air ? Inventory::OFFHAND : -1;
}

int32_t PlayerController::useSlotForEating() const
{
    if (!inventory)
        return -1;
    const int32_t sel = std::clamp(inventory->selectedHotbar(), 0, Inventory::kHotbarSize - 1);
    const ItemId item = heldItem();
    if (item != ITEM_NONE && canEatItem(player, item))
        return sel;
    // A block in the selected hand beats food in the offhand, which matches the order in
    // useSlotForPlacement, so one press does not both eat and build.
    if (blockInSlot(sel) != BlockId::Air)
        return -1;
    const ItemId off = offhandItem();
    if (off == ITEM_NONE || !canEatItem(player, off))
        return -1;
    // A sword keeps the right button for its charge unless the player is hungry.
    if (isSwordItem(item) && (player.mode == GameMode::Creative || player.hunger >= player.maxHunger))
        return -1;
    return Inventory::OFFHAND;
}

// The press counts as used in every mode, but Creative keeps the item. Callers run this after
// their edit has succeeded, so a refused placement costs nothing.
void PlayerController::spendUse(int32_t slot)
{
    useConsumed = true;
    if (inventory && slot >= 0 && player.mode != GameMode::Creative)
        inventory->removeOne(slot);
}

bool PlayerController::shouldRepeatPlace(bool repeatEnabled, bool heldDown, bool pressed, float cooldown)
{
    // A fresh press ignores the cooldown, so quick clicking can place faster than holding.
    return pressed || (repeatEnabled && heldDown && cooldown <= 0.0f);
}

float PlayerController::placeRepeatInterval(const Player& p, bool pressed)
{
    // The first wait is longer, so a short click places one block. At a place speed of 2 the waits
    // are 0.125 and 0.06 seconds; the lower bound keeps a speed of 0 from dividing by zero.
    return (pressed ? 0.25f : 0.12f) / std::max(p.attributes.get(AttributeId::PlaceSpeed), 0.001f);
}

BlockId PlayerController::placementBlockFor(BlockId block)
{
    return block == BlockId::Torch ? BlockId::TorchLit : block;
}

// Tests the block's collision boxes for this state against the upright body, so half-height shapes
// block only where they really are. A block with no boxes gives n = 0 and never hits.
bool PlayerController::wouldHitPlayer(const glm::ivec3& cell, BlockId block, uint8_t state) const
{
    AABB boxes[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(block, state, cell, boxes);
    const AABB body = AABB::fromFeet(player.pos, player.size);
    for (int i = 0; i < n; ++i)
        if (boxes[i].intersects(body))
            return true;
    return false;
}

float PlayerController::attackCharge() const
{
    if (!inventory)
        return 1.0f;
    const float speed = ItemRegistry::get(heldItem()).attackSpeed;
    // With an attack speed of 1.6, a scale of 1 and 0.25 seconds since the last blow, the charge
    // is 0.4. It stops at 1 however long the player waits.
    return std::clamp(attackTimer * speed * player.attackSpeedScale, 0.0f, 1.0f);
}

float PlayerController::eatProgress() const
{
    return eatTimer > 0.0f ? std::clamp(eatTimer / kDefaultEatSeconds, 0.0f, 1.0f) : 0.0f;
}

bool PlayerController::buildingAllowed() const
{
    return buildsInMode(player.mode, dimension);
}

bool PlayerController::buildsInMode(GameMode mode, DimId dim)
{
    // Modes have to be listed to build, so a new mode cannot until it is added here. The Crucible
    // forbids building in all of them.
    switch (mode) {
    case GameMode::Survival:
    case GameMode::Creative:
    case GameMode::DaloQuorrin:
    case GameMode::Sol:
    case GameMode::SolQuorrin:
    case GameMode::Ultra:
    case GameMode::Terra: return dim != DimId::Crucible;
    default: return false;
    }
}

// Holding the right button on food; true while it keeps the press.
bool PlayerController::eatStep(const Input& input, float dt)
{
    Player& p = player;
    const int32_t slot = useSlotForEating();
    // Letting go of the button, or having nothing left to eat, throws away the progress made.
    if (slot < 0 || !input.mouseDown(1)) {
        eatTimer = 0.0f;
        return false;
    }
    // A slot of 0 or more is returned only when there is an inventory, so it can be used here
    // without another test.
    const ItemId item = static_cast<const Inventory&>(*inventory).slot(slot).id;
    // Claimed from the first step of eating, not just at the end, so the sword cannot start
    // charging in the meantime.
    useConsumed = true;
    p.blocking = false;
    eatTimer += dt;
    const ItemDef& def = ItemRegistry::get(item);
    const float needed = def.eatSeconds > 0.0f ? def.eatSeconds : kDefaultEatSeconds;
    if (eatTimer < needed)
        return true;

    // Hunger rises first because saturation is capped by the new value. With hunger 14 of 20, 5
    // food points and saturation 16 + 6, hunger becomes 19 and saturation stops at 19.
    p.hunger = std::min(p.hunger + static_cast<float>(def.foodPoints), p.maxHunger);
    p.saturation = std::min(p.saturation + def.saturation, p.hunger);
    const float before = p.health;
    if (!p.rageHold && p.foodHeals)
        p.health = std::min(p.health + static_cast<float>(def.healthPoints), p.maxHealth);
    if (item == items::CookedGubbyMeat) {
        // Taking the larger value refreshes the boost without stacking it: 30 seconds left become
        // 45, not 75.
        p.speedBoostTime = std::max(p.speedBoostTime, 45.0f);
        p.bigSpeedBoostTime = std::max(p.bigSpeedBoostTime, 45.0f);
    } else if (item == items::GubbyMeat) {
        p.speedBoostTime = std::max(p.speedBoostTime, 24.0f);
    }
    // Counts the health really gained, not what the food offers. From 18 of 20, a food worth 5
    // adds 2, which gives 1.4 plus the share for its food points.
    p.gainStat(StatKind::Health, 0.7f * (p.health - before) + 0.08f * static_cast<float>(def.foodPoints));
    if (consumesFoodItem(p.mode))
        inventory->removeOne(slot);
    // Starting from zero lets a button that stays down go on to the next item, if the player can
    // still eat.
    eatTimer = 0.0f;
    if (onAte)
        onAte(item);
    return true;
}

// The entity under the cross-hair, with its middle- and right-button uses.
int32_t PlayerController::entityStep(const Input& input, const glm::vec3& eye, const glm::vec3& dir,
                                     bool& consumed)
{
    if (!pickEntity)
        return -1;
    const int32_t entity = pickEntity(eye, dir, kEntityReach);
    if (entity < 0)
        return -1;
    if (input.mousePressed(2) && onCreativePick)
        onCreativePick(entity);
    // eatStep has already run for this press, so an entity that accepts the item also cancels the
    // bite and the shield raised before it.
    if (input.mousePressed(1) && useItem && useItem(entity)) {
        eatTimer = 0.0f;
        player.blocking = false;
        useConsumed = true;
        consumed = true;
    }
    return entity;
}

void PlayerController::attackStep(int32_t entity)
{
    Player& p = player;
    const ItemId item = heldItem();
    const ItemDef& def = ItemRegistry::get(item);
    const float c = attackCharge();
    // A critical needs a nearly full charge and a real fall: moving down, off the ground and out
    // of liquid.
    const bool critical = c > 0.9f && p.vel.y < -0.1f && !p.onGround && !p.inLiquid;
    float multiplier = 1.0f;
    if (critical)
        multiplier = item == items::FoxbladeSword && p.taillessJumpActive ? 2.0f : 1.5f;
    float bonus = 0.0f;
    if (item == items::FoxbladeSword && p.hasEffect(EffectType::Foxfire))
        bonus = 2.0f * static_cast<float>(p.foxfireBonus);
    // The charge counts squared, so early blows are weak: half a charge gives 0.2 + 0.8 * 0.25 =
    // 0.4 of the damage, and none still gives 0.2. The foxfire bonus is added before the
    // multipliers and grows with them.
    const float damage = (0.2f + 0.8f * c * c) * (def.attackDamage + bonus) * p.attackMultiplier() * multiplier *
                         weaponDamageScale(item, dimension);
    const bool sweep = c > 0.85f && def.tool == ToolType::Sword && !p.sprinting;
    glm::vec3 knock = p.camera.front();
    knock.y = 0.0f;
    const float len = glm::length(knock);
    // Looking straight up or down leaves no horizontal part, so the knock becomes zero instead of
    // a division by zero.
    knock = len > 1e-6f ? knock / len : glm::vec3(0.0f);
    knock *= p.sprinting ? 1.8f : 1.0f;
    if (attackEntity)
        attackEntity(entity, damage, knock, critical, sweep);
    // The blow costs its owner a quarter of its damage, so 8 dealt takes 2.
    if (p.hasEffect(EffectType::DungeonLeaf) && gmSurvivalRules(p.mode))
        Survival::damage(p, 0.25f * damage);
    p.gainStat(StatKind::Attack, damage <= 0.05f ? 0.011f : 0.22f * damage);
    // Reset after the charge has been read, or every blow would count as uncharged.
    attackTimer = 0.0f;
    breakProgress = 0.0f;
}

void PlayerController::doInteractHands(Input& input, float dt)
{
    Player& p = player;
    if (p.mode == GameMode::Spectator) {
        // Clears the last hit so that nothing later acts on a block the spectator no longer aims
        // at.
        target = RaycastHit{};
        return;
    }
    const ItemId item = heldItem();
    const bool liquids = item == items::Bucket || item == items::IceShovel || item == items::GlassBottle;
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 look = p.camera.front();
    target = raycast(*world, eye, look, p.reachDistance(), liquids);
    attackTimer += dt;
    creativeBreakCooldown = std::max(creativeBreakCooldown - dt, 0.0f);

    const ItemId off = offhandItem();
    // Worked out anew each step, before eating and entity use, because both may lower the shield
    // again. The attack below then sees the final value.
    p.blocking = input.mouseDown(1) && off != ITEM_NONE && ItemRegistry::get(off).shield;
    bool consumed = eatStep(input, dt);
    const int32_t entity = entityStep(input, eye, look, consumed);
    if (target.hit && p.sneaking && input.mousePressed(1) && openTierViewer &&
        openTierViewer(world->getBlock(target.cell.x, target.cell.y, target.cell.z))) {
        useConsumed = true;
        consumed = true;
    }
    // A blow needs a fresh press, so holding the button does not attack again.
    if (entity >= 0 && input.mousePressed(0) && !p.blocking)
        attackStep(entity);
    // A tool that takes the left button (the chisel, the guns) never mines too.
    if (p.leftButtonTool)
        breakProgress = 0.0f;
    else
        breakStep(input, dt, entity >= 0);
    // Called even when the press is already consumed, because the placing cooldown has to keep
    // running.
    placeStep(input, dt, consumed);
}

void PlayerController::updateSwordCharge(Input& input, float dt)
{
    Player& p = player;
    const ItemId held = heldItem();
    const bool modeAllows = p.mode != GameMode::Spectator && !gmHasMoveset(p.mode);
    const bool ready = isSwordItem(held) && held != items::LunarTrinityGift && modeAllows && !p.riding &&
                       !p.inLiquid && !p.sneaking && !p.blocking && p.health > 0.0f && !p.ragdolled;
    bool charging = false;
    if (ready)
        charging = input.mouseDown(1) && !useConsumed && eatTimer <= 0.0f;
    else if (sword.charging())
        sword.endRush(false);
    if (sword.update(charging, p.camera.front(), rushHitWall, dt) && onPuff)
        onPuff();
    // Cleared before the early returns, so one wall hit counts for a single update.
    rushHitWall = false;
    if (!sword.rushing() || !pickEntity)
        return;

    // The stored direction is flat: its y is the world's z.
    const glm::vec3 dir(sword.direction.x, 0.0f, sword.direction.y);
    // Covers the distance rushed in this step plus half the body and a margin, so a long step does
    // not carry the player past an entity. A body 0.6 wide adds 0.9 to the distance.
    const float reach = SwordCharge::kRushSpeed * dt + 0.5f * p.size.x + 0.6f;
    // The first ray leaves from a little under half the body's height; the second, from the eyes,
    // can find an entity the lower one missed.
    int32_t entity = pickEntity(p.pos + glm::vec3(0.0f, 0.45f * p.size.y, 0.0f), dir, reach);
    if (entity < 0)
        entity = pickEntity(p.eyePos(), dir, reach);
    if (entity < 0)
        return;
    const float damage = ItemRegistry::get(held).attackDamage * p.attackMultiplier() *
                         SwordCharge::damageScale(sword.rushed) * weaponDamageScale(held, dimension);
    if (attackEntity)
        attackEntity(entity, damage, dir, true, false);
    p.gainStat(StatKind::Attack, damage <= 0.05f ? 0.011f : 0.22f * damage);
    attackTimer = 0.0f;
    // The damage above depends on sword.rushed, so the rush is ended only once that has been used.
    sword.endRush(true);
    // The hit throws the player back against the rush. On the ground they also get an upward speed
    // of at least 4.5, and a higher one is kept.
    p.vel.x = -7.0f * dir.x;
    p.vel.z = -7.0f * dir.z;
    if (p.onGround)
        p.vel.y = std::max(p.vel.y, 4.5f);
    // Comes after the recoil is set, so it is given the new velocity and not that of the rush.
    launchPortalMomentum(p.vel);
    if (onSwordRushEnd)
        onSwordRushEnd();
}

} // namespace tevak2
