#include "player/PlayerController.h"

#include "block/ItemRegistry.h"
#include "player/Player.h"
#include "ui/Inventory.h"
#include "util/Input.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kEntityReach = 3.2f;

} // namespace

// Aiming and breaking; eating, attacking, using and placing arrive with the
// rest of the hands.
void PlayerController::doInteractHands(Input& input, float dt)
{
    Player& p = player;
    if (p.mode == GameMode::Spectator) {
        target = RaycastHit{};
        return;
    }
    const ItemId held = heldItem();
    const bool liquids = held == items::Bucket || held == items::IceShovel || held == items::GlassBottle;
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 look = p.camera.front();
    target = raycast(*world, eye, look, p.reachDistance(), liquids);
    attackTimer += dt;
    creativeBreakCooldown = std::max(creativeBreakCooldown - dt, 0.0f);
    const bool entityTargeted = pickEntity && pickEntity(eye, look, kEntityReach) >= 0;
    breakStep(input, dt, entityTargeted);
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
    else if (sword.active())
        sword.endRush(false);
    if (sword.update(charging, p.camera.front(), rushHitWall, dt) && onPuff)
        onPuff();
    rushHitWall = false;
    if (!sword.rushing() || !pickEntity)
        return;

    const glm::vec3 dir(sword.direction.x, 0.0f, sword.direction.y);
    const float reach = SwordCharge::kRushSpeed * dt + 0.5f * p.size.x + 0.6f;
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
    sword.endRush(true);
    p.vel.x = -7.0f * dir.x;
    p.vel.z = -7.0f * dir.z;
    if (p.onGround)
        p.vel.y = std::max(p.vel.y, 4.5f);
    launchPortalMomentum(p.vel);
    if (onSwordRushEnd)
        onSwordRushEnd();
}

} // namespace tevak2
