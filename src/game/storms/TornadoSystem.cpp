#include "game/storms/TornadoSystem.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

float twisterSmooth(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

float twisterLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float twisterAngle(uint32_t x)
{
    return static_cast<float>(x % 6284u) * 0.001f;
}

bool twisterActive(const TornadoState& s)
{
    return s.phase == TornadoPhase::Active;
}

// The kind a Random request takes for a category, from one draw.
TornadoKind twisterKindFor(uint8_t category, uint32_t r)
{
    const uint32_t v = r % 100u;
    using K = TornadoKind;
    if (category == 0)
        return v < 34 ? K::Landspout : v < 68 ? K::Rope : v < 91 ? K::Cone : K::MultiVortex;
    if (category <= 3)
        return v < 24 ? K::Rope : v < 54 ? K::Cone : v < 71 ? K::Wedge : v < 87 ? K::MultiVortex
                      : v < 97 ? K::RainWrapped : K::Landspout;
    return v < 34 ? K::Wedge : v < 62 ? K::RainWrapped : v < 84 ? K::MultiVortex : v < 95 ? K::Cone : K::Rope;
}

} // namespace

TornadoSystem::TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed)
    : m_world(world), m_entities(entities), m_fire(fire), m_seed(seed <= 1 ? 1u : seed), m_rng(m_seed ^ 0x0070A4D0u)
{
}

uint32_t TornadoSystem::random()
{
    m_rng = xorshift32(m_rng);
    return m_rng;
}

uint32_t TornadoSystem::hash(uint32_t salt) const
{
    return lowbias32(m_seed ^ salt ^ (m_eventCounter * 0x9E3779B9u) ^ (m_terrainCounter * 0x85EBCA6Bu));
}

uint32_t TornadoSystem::naturalCheckSeconds(float storminess)
{
    if (!(storminess >= 0.0f))
        return 0;
    if (storminess > 0.65f)
        return kSevereCheckSeconds;
    if (storminess > 0.3f)
        return kStormCheckSeconds;
    return kFairCheckSeconds;
}

float TornadoSystem::overworldStorminess(bool enabled, float elapsedSeconds, float minimumSeconds, float level)
{
    if (!enabled || !(elapsedSeconds >= minimumSeconds))
        return kNoNaturalTornadoes;
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

bool TornadoSystem::exposed(const World& world, const glm::vec3& pos)
{
    const int x = floorToInt(pos.x);
    const int z = floorToInt(pos.z);
    if (!world.getChunk({x >> 4, z >> 4}))
        return false;
    return world.getSky(x, floorToInt(pos.y + 1.7f), z) > 13;
}

float TornadoSystem::playerWindScale(float windWeight, float core)
{
    if (!(windWeight > 1.0f))
        return 1.0f;
    const float k = 1.0f / windWeight;
    const float t = twisterSmooth((core - 0.62f) / 0.3f);
    return k + (1.0f - k) * t;
}

float TornadoSystem::baseContactDamage(uint8_t category)
{
    return tornadoCategoryDef(category).contactDamage;
}

bool TornadoSystem::inDamagingCore(const TornadoState& state, const glm::vec3& point)
{
    return twisterActive(state) && state.intensity >= 0.2f && sampleTornadoWind(state, point, 1.0f).core >= 0.38f;
}

bool TornadoSystem::applyPlayerWind(const World& world, Player& player, const TornadoState& state, float dt)
{
    if (!twisterActive(state) || player.mode == GameMode::Creative || player.mode == GameMode::Spectator ||
        !(dt > 0.0f) || !exposed(world, player.pos))
        return false;
    const TornadoWindSample s = sampleTornadoWind(state, player.pos + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f);
    if (!s.affected)
        return false;
    const glm::vec3 a = s.acceleration * playerWindScale(player.windResistance, s.core);
    player.vel += a * std::clamp(dt, 0.0f, 0.1f);
    const float cap = tornadoCategoryDef(state.category).maxWindSpeed;
    const float h = std::sqrt(player.vel.x * player.vel.x + player.vel.z * player.vel.z);
    if (h > cap) {
        player.vel.x *= cap / h;
        player.vel.z *= cap / h;
    }
    player.vel.y = std::clamp(player.vel.y, -cap, 0.82f * cap);
    player.tornadoWindTime = std::max(player.tornadoWindTime, 0.16f);
    if (s.core > 0.12f && a.y > 4.0f)
        player.onGround = false;
    return true;
}

int TornadoSystem::contactDamagePulses(const TornadoState& state, const glm::vec3& feet, bool exposed,
                                       bool damageable, float dt, float& clock)
{
    if (!exposed) {
        clock = 0.0f;
        return 0;
    }
    const TornadoWindSample s = sampleTornadoWind(state, feet + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f);
    if (!twisterActive(state) || state.intensity < 0.2f || s.core < 0.38f || !damageable ||
        !(tornadoCategoryDef(state.category).contactDamage > 0.0f) || !std::isfinite(dt) || !(dt > 0.0f)) {
        clock = 0.0f;
        return 0;
    }
    const float x = std::clamp(dt, 0.0f, 0.1f) + clock;
    const float pulses = std::floor(x);
    clock = x - pulses;
    return static_cast<int>(pulses);
}

int TornadoSystem::surfaceY(int x, int z) const
{
    if (!m_world.landLoaded({x >> 4, z >> 4}))
        return -1;
    for (int y = 255; y >= 1; --y) {
        const BlockId b = m_world.getBlock(x, y, z);
        if (b == BlockId::Water || b == BlockId::Lava || b == BlockId::Fire || m_world.isSolid(x, y, z))
            return y;
    }
    return -1;
}

void TornadoSystem::forceStart(const glm::vec3& pos, uint8_t category, float warningSeconds, TornadoKind kind,
                               float approachDistance)
{
    m_state.pos = m_state.velocity = glm::vec3(0.0f);
    m_state.radius = m_state.targetRadius = m_state.height = m_state.intensity = 0.0f;
    m_state.secondsRemaining = m_state.ageSeconds = 0.0f;
    m_state.phase = TornadoPhase::Idle;
    ++m_eventCounter;
    m_state.category = std::min(category, kMaxTornadoCategory);

    uint32_t r = m_rng;
    if (kind == TornadoKind::Random) {
        r = xorshift32(m_rng);
        kind = twisterKindFor(m_state.category, r);
    } else if (static_cast<uint8_t>(kind) > 5) {
        kind = TornadoKind::Cone;
    }
    m_state.kind = kind;
    m_state.stage = TornadoStage::Developing;
    m_state.visualSeed = xorshift32(r) | 1u;
    m_rng = xorshift32(xorshift32(r));
    m_state.rotation = (m_rng & 1u) ? 1.0f : -1.0f;

    const TornadoCategoryDef& c = tornadoCategoryDef(m_state.category);
    const TornadoVariantDef& v = tornadoVariantDef(kind);
    m_state.targetRadius = tornadoMatureRadius(m_state.category, kind);
    m_state.height = tornadoMatureHeight(m_state.category, kind);
    const float R = m_state.targetRadius;

    const float theta = twisterAngle(random());
    const float d0 = R * 1.75f + 125.0f + static_cast<float>(random() % 46u);
    const float warning = std::isfinite(warningSeconds) && warningSeconds > 0.0f ? warningSeconds : 0.0f;
    const float distance = std::isfinite(approachDistance) && approachDistance >= 0.0f ? approachDistance : d0;
    const glm::vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
    m_anchor = pos;
    m_startPos = pos - dir * distance;
    const float speed = v.speedScale * twisterLerp(c.translationMin, c.translationMax, uniform());
    m_baseVelocity = dir * speed;
    m_heading = dir;
    m_lifetime = (R / 360.0f + 0.96f) * twisterLerp(c.durationMin, c.durationMax, uniform());

    m_phaseTimer = m_warningTotal = warning;
    m_state.pos = m_startPos;
    m_state.velocity = m_baseVelocity;
    m_state.radius = 0.035f * R;
    m_state.intensity = warning > 0.0f ? 0.07f : 0.0f;
    m_state.secondsRemaining = warning > 0.0f ? warning : m_lifetime;
    if (warning > 0.0f) {
        m_state.phase = TornadoPhase::Warning;
        if (onPhase)
            onPhase(TornadoPhase::Warning, m_state.category);
    } else {
        beginActive();
    }
}

void TornadoSystem::beginActive()
{
    const float R = m_state.targetRadius;
    m_state.phase = TornadoPhase::Active;
    m_state.stage = TornadoStage::Developing;
    m_state.pos = m_startPos;
    m_state.velocity = m_baseVelocity;
    m_state.radius = std::max(0.06f * R, 1.0f);
    m_state.intensity = 0.04f;
    m_state.ageSeconds = 0.0f;
    m_warningTotal = 0.0f;
    m_state.secondsRemaining = m_phaseTimer = m_lifetime;
    m_terrainAccumulator = m_contactClock = m_groundTimer = m_waterAccumulator = 0.0f;
    m_swirlPhase = static_cast<float>(m_state.visualSeed & 0xFFFFu) / 65535.0f * kTwoPi;
    const int surface = surfaceY(floorToInt(m_state.pos.x), floorToInt(m_state.pos.z));
    if (surface >= 0)
        m_state.pos.y = static_cast<float>(surface + 1);
    if (onPhase)
        onPhase(TornadoPhase::Active, m_state.category);
}

void TornadoSystem::beginWarning(const glm::vec3& focus, float storminess)
{
    const uint32_t x = random();
    uint8_t category = 0;
    TornadoKind kind = TornadoKind::Random;
    if (storminess <= 0.3f) {
        category = x % 100u > 74 ? 1 : 0;
        kind = (random() & 1u) ? TornadoKind::Landspout : TornadoKind::Rope;
    } else {
        const uint32_t v = x % 1000u;
        category = v < 315 ? 0 : v < 600 ? 1 : v < 800 ? 2 : v < 915 ? 3 : v < 975 ? 4 : 5;
    }
    forceStart(focus, category, 12.0f, kind, -1.0f);
}

void TornadoSystem::finish()
{
    const uint8_t category = m_state.category;
    m_state = TornadoState{};
    m_warningTotal = 0.0f;
    m_contactClock = 0.0f;
    m_cooldown = static_cast<float>(random() % 181u) + 120.0f;
    if (onPhase)
        onPhase(TornadoPhase::Idle, category);
}

void TornadoSystem::stepWarning(float dt)
{
    m_phaseTimer = std::max(m_phaseTimer - dt, 0.0f);
    m_state.secondsRemaining = m_phaseTimer;
    const float p = m_warningTotal > 0.0f ? std::clamp(1.0f - m_phaseTimer / m_warningTotal, 0.0f, 1.0f) : 1.0f;
    m_state.intensity = 0.07f + 0.16f * twisterSmooth(p);
    m_state.radius = m_state.targetRadius * (0.035f + 0.045f * p);
    if (m_phaseTimer <= 0.0f)
        beginActive();
}

void TornadoSystem::stepShape()
{
    const float R = m_state.targetRadius;
    const float age = m_state.ageSeconds;
    const float develop = std::clamp(0.15f * m_lifetime, 7.0f, 14.0f);
    const float dissipate = std::clamp(0.2f * m_lifetime, 10.0f, 20.0f);
    if (age < develop) {
        m_state.stage = TornadoStage::Developing;
        m_state.intensity = 0.06f + 0.94f * twisterSmooth(age / develop);
        m_state.radius = m_state.intensity * R;
    } else if (m_phaseTimer <= dissipate) {
        m_state.stage = TornadoStage::Dissipating;
        const float s = twisterSmooth(m_phaseTimer / dissipate);
        m_state.intensity = s;
        m_state.radius = R * (0.32f + 0.68f * s);
    } else {
        m_state.stage = TornadoStage::Mature;
        const float w = std::sin(m_swirlPhase + 0.43f * age);
        m_state.intensity = std::clamp(0.965f + 0.035f * w, 0.9f, 1.0f);
        m_state.radius = R * (0.96f + 0.55f * 0.035f * w);
    }
}

void TornadoSystem::stepTrack(float dt)
{
    const float age = m_state.ageSeconds;
    const float wander = tornadoVariantDef(m_state.kind).wanderScale;
    const float alpha = wander * glm::radians(10.0f) *
                        (std::sin(m_swirlPhase + 0.105f * age) + 0.42f * std::sin(0.247f * age + 1.71f * m_swirlPhase));
    const float speed = glm::length(m_baseVelocity);
    const glm::vec3 b = speed > 0.01f ? m_baseVelocity / speed : glm::vec3(1.0f, 0.0f, 0.0f);
    const float ca = std::cos(alpha);
    const float sa = std::sin(alpha);
    const glm::vec3 turned(b.x * ca - b.z * sa, b.y, b.x * sa + b.z * ca);
    const float k = std::min(0.85f * dt, 1.0f);
    const glm::vec3 mixed = k * turned + (1.0f - k) * m_heading;
    const float ml = glm::length(mixed);
    if (ml > 1e-6f)
        m_heading = mixed / ml;
    m_state.velocity = m_heading * speed * (0.92f + 0.1f * std::sin(0.19f * age + 0.63f * m_swirlPhase));
    m_state.pos += m_state.velocity * dt;

    m_groundTimer += dt;
    if (m_groundTimer >= 0.2f) {
        m_groundTimer = std::fmod(m_groundTimer, 0.2f);
        const int surface = surfaceY(floorToInt(m_state.pos.x), floorToInt(m_state.pos.z));
        if (surface >= 0)
            m_state.pos.y += (static_cast<float>(surface + 1) - m_state.pos.y) * 0.55f;
    }
}

void TornadoSystem::stepPlayer(Player& player, float dt)
{
    const bool hit = applyPlayerWind(m_world, player, m_state, dt);
    const float damage = tornadoCategoryDef(m_state.category).contactDamage;
    const bool hurtable = static_cast<int>(player.mode) < kGameModeCount && gmSurvivalRules(player.mode);
    if (!hit || !inDamagingCore(m_state, player.pos + glm::vec3(0.0f, 0.9f, 0.0f)) || !hurtable ||
        !(damage > 0.0f) || !(dt > 0.0f)) {
        m_contactClock = 0.0f;
        return;
    }
    m_contactClock += dt;
    while (m_contactClock >= 1.0f) {
        m_contactClock -= 1.0f;
        if (m_entities.onPlayerHurt)
            m_entities.onPlayerHurt(damage, m_state.pos);
    }
}

int TornadoSystem::stepActive(double now, float dt, Player* player)
{
    m_phaseTimer = std::max(m_phaseTimer - dt, 0.0f);
    m_state.secondsRemaining = m_phaseTimer;
    m_state.ageSeconds += dt;
    stepShape();
    stepTrack(dt);
    if (player)
        stepPlayer(*player, dt);
    m_entities.applyTornadoWind(m_state, dt);

    int changed = 0;
    const TornadoCategoryDef& c = tornadoCategoryDef(m_state.category);
    const TornadoVariantDef& v = tornadoVariantDef(m_state.kind);
    m_terrainAccumulator += c.terrainRate * v.terrainScale * m_state.intensity * dt;
    if (m_terrainAccumulator >= 1.0f) {
        m_terrainAccumulator -= std::floor(m_terrainAccumulator);
        changed += damageTerrain(now);
    }
    m_waterAccumulator += 6.0f * (1.0f + 0.5f * static_cast<float>(m_state.category)) * m_state.intensity * dt;
    for (int i = 0; i < 12 && m_waterAccumulator >= 1.0f; ++i) {
        m_waterAccumulator -= 1.0f;
        changed += liftWater(now);
    }
    m_waterAccumulator = std::min(m_waterAccumulator, 4.0f);

    const float R = m_state.targetRadius;
    const float ax = m_state.pos.x - m_anchor.x;
    const float az = m_state.pos.z - m_anchor.z;
    if (m_phaseTimer <= 0.0f || std::sqrt(ax * ax + az * az) > 2.0f * R + 520.0f)
        finish();
    return changed;
}

int TornadoSystem::tick(double now, float dt, float storminess, const glm::vec3& focus, Player* player)
{
    const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    const float before = m_cooldown;
    m_cooldown = std::max(m_cooldown - step, 0.0f);
    switch (m_state.phase) {
    case TornadoPhase::Idle: {
        if (!(storminess >= 0.0f) || before - step > 0.0f)
            return 0;
        const uint32_t every = naturalCheckSeconds(storminess);
        if (every == 0)
            return 0;
        m_naturalClock += step;
        while (m_naturalClock >= 1.0f) {
            m_naturalClock -= 1.0f;
            if (random() % every == 0) {
                beginWarning(focus, storminess);
                break;
            }
        }
        return 0;
    }
    case TornadoPhase::Warning: stepWarning(step); return 0;
    case TornadoPhase::Active: return stepActive(now, step, player);
    }
    return 0;
}

} // namespace tevak2
