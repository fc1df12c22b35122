/*
 * Derives the player's working numbers from the plain record: eye and body size, effects, stat
 * levels, health limit, damage, speed, reach and jump. The multipliers are computed afresh on each
 * call from attributes, stat levels, timers and the effect list, so they need no refresh. The
 * health limit is stored instead, so applyStatBonuses has to run after its inputs change; gainStat
 * and the effect-clearing methods call it themselves.
 */
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The bonus formulas read levels through this, so a stored 500 counts as 180 and a negative one as
// 0.
int clampedLevel(const PlayerStat& s) { return std::clamp(s.level, 0, kStatMaxLevel); }

// XP from this level to the next: 26 at level 0, 52 at level 1, 98 at level 2.
float statCost(int level) { return 26.0f + 16.0f * static_cast<float>(level) + 10.0f * static_cast<float>(level * level); }

} // namespace

glm::vec3 Player::eyePos() const
{
    if (ragdolled)
        return ragdollEye;
    // The eye rises along the camera's up here, since the body may stand on a wall; a zero up
    // vector falls back to world up instead of dividing by zero.
    if (riding || gelWalking) {
        const float len = glm::length(camera.worldUp);
        const glm::vec3 up = len > 0.0f ? camera.worldUp / len : glm::vec3(0.0f, 1.0f, 0.0f);
        return pos + up * eyeHeight;
    }
    return pos + glm::vec3(0.0f, eyeHeight, 0.0f);
}

float Player::modeScale() const
{
    return worldScale * attributes.get(AttributeId::Scale) * (gmHalfSize(mode) ? 0.5f : 1.0f);
}

float Player::modeEyeHeight(bool sneakingPose) const
{
    // Order matters: sneaking is also set while sliding and crawling, so the lower poses are
    // tested first.
    const float base = crawling ? 0.55f : sliding ? 0.95f : sneakingPose ? 1.45f : 1.62f;
    return base * attributes.get(AttributeId::Height) * modeScale();
}

glm::vec3 Player::modeBodySize() const
{
    const float s = modeScale();
    const float width = 0.6f * attributes.get(AttributeId::Width) * s;
    // Only crawling shortens the body; sliding and sneaking lower just the eye.
    const float height = (crawling ? 0.8f : 1.8f) * attributes.get(AttributeId::Height) * s;
    return {width, height, width};
}

void Player::adoptBodyShape(const glm::vec3& wanted)
{
    // Scale becomes 1 so that width and height alone carry the shape. They are divided by the
    // world and mode factor that modeScale multiplies back in: in a half-size mode at world scale
    // 1, a wanted 1 is stored as 2. The wanted z is ignored, as bodies are square.
    attributes.v[static_cast<size_t>(AttributeId::Scale)] = 1.0f;
    const float b = std::max(worldScale * (gmHalfSize(mode) ? 0.5f : 1.0f), 0.001f);
    auto fit = [b](float want) {
        const float q = want / b;
        return std::isfinite(q) ? std::clamp(q, 0.0625f, 16.0f) : 1.0f;
    };
    attributes.v[static_cast<size_t>(AttributeId::Width)] = fit(wanted.x);
    attributes.v[static_cast<size_t>(AttributeId::Height)] = fit(wanted.y);
}

glm::vec3 Player::bodyShape() const
{
    const float s = modeScale();
    const float w = attributes.get(AttributeId::Width) * s;
    return {w, attributes.get(AttributeId::Height) * s, w};
}

void Player::addEffect(EffectType type, float seconds, int32_t amplifier)
{
    // The qualified name reaches the free function; a bare addEffect would find this member.
    tevak2::addEffect(effects, type, seconds, amplifier);
}

void Player::startFoxfire(float seconds)
{
    // A new start drops the kill count, while refreshFoxfire keeps it and only renews the time.
    foxfireBonus = 0;
    for (ActiveEffect& e : effects) {
        if (e.type == EffectType::Foxfire) {
            e.timeLeft = seconds;
            e.amplifier = 0;
            e.tickClock = 0.0f;
            return;
        }
    }
    effects.push_back({EffectType::Foxfire, seconds, 0, 0.0f});
}

void Player::refreshFoxfire()
{
    for (ActiveEffect& e : effects) {
        if (e.type == EffectType::Foxfire) {
            e.timeLeft = 15.0f;
            e.tickClock = 0.0f;
            return;
        }
    }
}

bool Player::creditFoxfireKill()
{
    if (!hasEffect(EffectType::Foxfire))
        return false;
    const int32_t before = foxfireBonus;
    ++foxfireBonus;
    return before >= 3;
}

float Player::foxfireDamageBonus() const
{
    return hasEffect(EffectType::Foxfire) ? 2.0f * static_cast<float>(foxfireBonus) : 0.0f;
}

void Player::clearEffects()
{
    effects.clear();
    burnTime = 0.0f;
    // A penalty that took the whole maximum leaves health at 0, which applyStatBonuses does not
    // raise, so it is refilled below.
    if (maxHealthPenalty > 0.0f) {
        maxHealthPenalty = 0.0f;
        applyStatBonuses();
        if (health <= 0.0f)
            health = maxHealth;
    }
    foxfireBonus = 0;
    stunTime = 0.0f;
    shockTimer = 2.0f;
    moonCurseBlend = 0.0f;
    sunCurseBlend = 0.0f;
}

void Player::clearEffectsExceptCurse()
{
    if (!hasEffect(EffectType::RabbitCurse)) {
        clearEffects();
        applyStatBonuses();
        return;
    }
    const float penalty = maxHealthPenalty;
    maxHealthPenalty = 0.0f; // keeps clearEffects from refilling on the curse's account
    clearEffects();
    maxHealthPenalty = penalty;
    // The curse returns with this long duration, whatever time it had left.
    effects.push_back({EffectType::RabbitCurse, 1e9f, 0, 0.0f});
    applyStatBonuses();
}

bool Player::hasEffect(EffectType type) const
{
    return std::any_of(effects.begin(), effects.end(), [type](const ActiveEffect& e) { return e.type == type; });
}

int32_t Player::effectAmplifier(EffectType type) const
{
    for (const ActiveEffect& e : effects) {
        if (e.type == type)
            return e.amplifier;
    }
    // Also the answer for an effect at amplifier 0; hasEffect tells the two apart.
    return 0;
}

PlayerStat& Player::stat(StatKind kind)
{
    switch (kind) {
    case StatKind::Attack: return attackStat;
    case StatKind::Defense: return defenseStat;
    case StatKind::Speed: return speedStat;
    case StatKind::Health: return healthStat;
    case StatKind::Mining: return miningStat;
    }
    return attackStat;
}

const PlayerStat& Player::stat(StatKind kind) const
{
    return const_cast<Player*>(this)->stat(kind);
}

void Player::gainStat(StatKind kind, float amount)
{
    PlayerStat& s = stat(kind);
    // Written as a negation so that NaN is rejected too.
    if (!(amount > 0.0f) || s.level >= kStatMaxLevel)
        return;
    s.xp += amount / (1.0f + 0.45f * static_cast<float>(s.level));
    // One gain can pay for several levels: 100 XP at level 0 pays 26 and 52, leaving level 2 with
    // 22.
    while (s.level < kStatMaxLevel && s.xp >= statCost(s.level)) {
        s.xp -= statCost(s.level);
        ++s.level;
    }
    applyStatBonuses();
}

void Player::applyStatBonuses()
{
    const float old = maxHealth;
    const float base = attributes.get(AttributeId::MaxHealth);
    const float raw = base + static_cast<float>(clampedLevel(healthStat)) + std::max(maxHealthBonus, 0.0f);
    // The cap of 200, or the base if larger, applies before the penalty: 20 + 180 + 30 is cut to
    // 200, and a penalty of 10 leaves 190.
    const float now = std::max(std::min(raw, std::max(base, 200.0f)) - std::max(maxHealthPenalty, 0.0f), 0.0f);
    maxHealth = now;
    // A living player gains the growth as health, so 15 of 20 becomes 20 of 25; a shrinking limit
    // only trims.
    if (old > 0.0f && old < now && health > 0.0f)
        health += now - old;
    health = std::min(health, now);
}

float Player::boostFactor() const
{
    return bigSpeedBoostTime > 0.0f ? 1.75f : speedBoostTime > 0.0f ? 1.35f : 1.0f;
}

float Player::speedEffectFactor() const
{
    for (const ActiveEffect& e : effects) {
        if (e.type == EffectType::Speed)
            return e.amplifier < 0 ? 1.0f : 1.0f + 0.2f * static_cast<float>(e.amplifier + 1);
    }
    return 1.0f;
}

float Player::rageSpeedFactor() const
{
    return rageTime > 0.0f ? 1.0f + 0.85f * static_cast<float>(std::max<int>(rageLevel, 1)) : 1.0f;
}

float Player::attackMultiplier() const
{
    float e = std::max(attackScale, 0.0f) * (1.0f + 0.025f * static_cast<float>(clampedLevel(attackStat)));
    for (const ActiveEffect& fx : effects) {
        // A negative amplifier is skipped and the search goes on, whereas speedEffectFactor stops
        // at the first Speed entry.
        if (fx.type == EffectType::Strength && fx.amplifier >= 0) {
            e *= 1.0f + 0.3f * static_cast<float>(fx.amplifier + 1);
            break;
        }
    }
    if (rageTime > 0.0f)
        e *= 1.0f + 1.15f * static_cast<float>(std::max<int>(rageLevel, 1));
    return e;
}

float Player::damageFromBase(float base) const
{
    return (std::max(base, 0.0f) + foxfireDamageBonus()) * attackMultiplier();
}

float Player::damageScaleForBase(float base) const
{
    const float e = attackMultiplier();
    // The factor that turns base into damageFromBase(base): base 4 with a Foxfire bonus of 4 and
    // multiplier 1.5 gives 3. Without a positive base the bonus is left out.
    return base > 0.0f ? (base + foxfireDamageBonus()) * e / base : e;
}

float Player::speedMultiplier() const
{
    return boostFactor() * speedEffectFactor() * rageSpeedFactor() *
           (1.0f + 0.035f * static_cast<float>(clampedLevel(speedStat)));
}

float Player::movementSpeedMultiplier(bool withSpeedStat) const
{
    float m = speedScale * heldSpeedScale * boostFactor() * speedEffectFactor() * rageSpeedFactor();
    if (withSpeedStat)
        m *= 1.0f + 0.035f * static_cast<float>(clampedLevel(speedStat));
    return m;
}

float Player::miningMultiplier() const
{
    return 1.0f + 0.04f * static_cast<float>(clampedLevel(miningStat));
}

int32_t Player::naturalDefensePoints() const
{
    // One point per two full levels: level 7 gives 3.
    return defenseStat.level < 0 ? 0 : std::min(defenseStat.level / 2, 90);
}

float Player::reachDistance() const
{
    return (5.0f + 0.0625f * static_cast<float>(clampedLevel(miningStat))) * modeScale() *
           attributes.get(AttributeId::BlockReach);
}

float Player::jumpVelocityScale() const
{
    // Jump height grows with the square of launch speed, so the root keeps it in proportion to the
    // body: four times the height needs twice the speed.
    return jumpScale * attributes.get(AttributeId::JumpStrength) *
           std::sqrt(std::max(modeScale() * attributes.get(AttributeId::Height), 0.0f));
}

} // namespace tevak2
