/*
 * Applies harm, rage, healing and hunger to a player's health. damage and onLanded take health at
 * once; tick counts down the invulnerability and rage timers they read, then heals or starves.
 * When rage pins a lethal blow at 1 health, rageHold makes tick keep it there until the rage ends.
 * In modes without survival rules no harm is taken and each tick refills health and hunger.
 */
#include "player/Survival.h"

#include "entity/Player.h"
#include "world/DimId.h"

#include <algorithm>

namespace tevak2 {

namespace {

float rageDamageFactor(const Player& p)
{
    // Rage makes blows heavier: 1.85 times at level 1, 5.25 times at level 5. Level 0 counts as 1.
    return 1.0f + 0.85f * static_cast<float>(std::max<int>(p.rageLevel, 1));
}

// Rage scales the blow and pins a lethal one at 1 health.
void takeRaged(Player& p, float amount)
{
    const float left = p.health - amount * rageDamageFactor(p);
    if (left <= 1.0f) {
        p.health = 1.0f;
        p.rageHold = true;
    } else {
        p.health = left;
    }
}

} // namespace

float Survival::damage(Player& p, float amount)
{
    return damage(p, amount, HarmKind::Other);
}

float Survival::damage(Player& p, float amount, HarmKind cause)
{
    if (!gmSurvivalRules(p.mode) || p.invulnTime > 0.0f)
        return amount;
    const float before = p.health;
    if (p.rageTime > 0.0f)
        takeRaged(p, amount);
    else
        p.health = std::max(p.health - amount, 0.0f);
    // The cause is recorded only when health really fell, so a blow on a player already pinned at
    // 1 leaves the earlier cause.
    if (p.health < before)
        p.lastHarm = cause;
    return p.health;
}

void Survival::onLanded(Player& p, float fallDistance, float healthFloor)
{
    const bool negated = p.fallDamageNegated;
    // Cleared before the early returns, so the protection is spent even by a landing too short to
    // hurt.
    p.fallDamageNegated = false;
    if (!gmSurvivalRules(p.mode) || p.noFallDamage || negated || !(fallDistance > 3.0f))
        return;
    // The first 3 blocks are free: a fall of 10 costs 7, times the attribute.
    const float hurt = (fallDistance - 3.0f) * p.attributes.get(AttributeId::FallDamage);
    if (!(hurt > 0.0f))
        return;
    const float before = p.health;
    if (p.invulnTime > 0.0f) {
        // absorbed
    } else if (p.rageTime > 0.0f) {
        takeRaged(p, hurt);
    } else {
        p.health = std::max(p.health - hurt, 0.0f);
    }
    // The floor helps a player who was above it: at 20 health, a hurt of 30 with a floor of 2
    // leaves 2. At or below the floor the fall counts in full.
    if (healthFloor > 0.0f && before > healthFloor)
        p.health = std::max(p.health, healthFloor);
    if (p.health < before)
        p.lastHarm = HarmKind::Fall;
    p.hurtTime = 0.4f;
}

void Survival::takePcpDose(Player& p)
{
    // A dose during rage raises the level, up to 5, and adds 60 seconds, up to 300. With 40
    // seconds left at level 1 it gives level 2 and 100 seconds.
    if (p.rageTime > 0.0f) {
        p.rageLevel = static_cast<uint8_t>(std::min<int>(p.rageLevel + 1, 5));
        p.rageTime = std::min(p.rageTime + 60.0f, 300.0f);
    } else {
        p.rageLevel = 1;
        p.rageHold = false;
        p.rageTime = 60.0f;
    }
}

void Survival::tick(Player& p, float dt)
{
    // A negative step would make the countdown timers grow.
    dt = std::max(dt, 0.0f);
    // Healed whole, no earlier hurt is to blame for a later death.
    if (p.health >= p.maxHealth)
        p.lastHarm = HarmKind::Other;
    p.invulnTime = std::max(p.invulnTime - dt, 0.0f);
    if (p.rageTime > 0.0f) {
        p.rageTime = std::max(p.rageTime - dt, 0.0f);
        // Pinned before the expiry check, so health is still 1 on the tick that ends the rage, and
        // healing resumes from there.
        if (p.rageHold)
            p.health = 1.0f;
        if (p.rageTime <= 0.0f) {
            p.rageLevel = 0;
            p.rageHold = false;
        }
    }
    if (!gmSurvivalRules(p.mode)) {
        p.health = p.maxHealth;
        p.hunger = p.maxHunger;
        return;
    }
    if (p.difficulty == Difficulty::Peaceful) {
        p.hunger = p.maxHunger;
        p.healTimer += dt;
        if (p.healTimer > 1.0f) {
            p.healTimer = 0.0f;
            if (!p.rageHold)
                p.health = std::min(p.health + 1.0f, p.maxHealth);
        }
        return;
    }
    if (p.hasEffect(EffectType::Nutrition)) {
        p.hungerTimer = 0.0f;
    } else {
        p.hungerTimer += dt;
        if (p.hungerTimer > 28.0f) {
            // Reset to zero rather than reduced by 28, so even a very long step costs one hunger
            // point.
            p.hungerTimer = 0.0f;
            p.hunger = std::max(p.hunger - 1.0f, 0.0f);
        }
    }
    p.healTimer += dt;
    if (p.healTimer <= 3.0f)
        return;
    // Healing and starving share this beat of about 3 seconds, with one health point at most per
    // beat.
    p.healTimer = 0.0f;
    if (!p.rageHold && p.hunger >= 18.0f && p.health < p.maxHealth) {
        p.health = std::min(p.health + 1.0f, p.maxHealth);
    } else if (p.hunger <= 0.0f) {
        const float floor = starvationFloor(p.difficulty);
        // Without this test the max below would lift a weaker player up to the floor: on Easy,
        // someone starving at 4 health stays at 4.
        if (p.health > floor) {
            p.health = std::max(p.health - 1.0f, floor);
            p.lastHarm = HarmKind::Starving;
        }
    }
}

float Survival::starvationFloor(Difficulty d)
{
    return d == Difficulty::Easy ? 10.0f : d == Difficulty::Normal ? 1.0f : 0.0f;
}

bool Survival::liquidConsumesAir(DimId dim, BlockId liquid)
{
    return !(dim == DimId::Poop && liquid == BlockId::WateryStool);
}

} // namespace tevak2
