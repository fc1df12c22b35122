/*
 * Drives one tornado at a time through idle, warning and active phases. tick advances the current
 * phase; while idle it may start a natural tornado, and forceStart starts one on request. Either
 * way forceStart fixes the path, speed and lifetime up front, and beginActive takes them over when
 * the warning ends or at once. An active step ages the funnel, shapes and moves it, pushes
 * entities, changes blocks, and finally checks whether it is over. Phase timer, state and random
 * stream are shared by all these steps, so their order matters.
 */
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
    // Keeps the curve within 0..1 for ratios past either end; 0.5 stays 0.5, and 0.25 becomes
    // 0.15625.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

float twisterLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float twisterAngle(uint32_t x)
{
    // The remainder 0 to 6283 in thousandths covers one full turn in radians.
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
    // The thresholds are running totals out of 100: 34 percent landspout, 34 rope, 23 cone and 9
    // multi-vortex. A new kind has to shift the thresholds after it.
    if (category == 0)
        return v < 34 ? K::Landspout : v < 68 ? K::Rope : v < 91 ? K::Cone : K::MultiVortex;
    if (category <= 3)
        return v < 24 ? K::Rope : v < 54 ? K::Cone : v < 71 ? K::Wedge : v < 87 ? K::MultiVortex
                      : v < 97 ? K::RainWrapped : K::Landspout;
    // From category 4 up the broad kinds lead: 34 percent wedge, 28 rain-wrapped, 22 multi-vortex,
    // 11 cone and 5 rope.
    return v < 34 ? K::Wedge : v < 62 ? K::RainWrapped : v < 84 ? K::MultiVortex : v < 95 ? K::Cone : K::Rope;
}

} // namespace

TornadoSystem::TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed)
    : world_(world), entities_(entities), fire_(fire), seed_(seed <= 1 ? 1u : seed), rng_(seed_ ^ 0x0070A4D0u)
{
}

uint32_t TornadoSystem::random()
{
    rng_ = xorshift32(rng_);
    return rng_;
}

uint32_t TornadoSystem::hash(uint32_t salt) const
{
    return lowbias32(seed_ ^ salt ^ (eventCounter_ * 0x9E3779B9u) ^ (terrainCounter_ * 0x85EBCA6Bu));
}

// The result serves as odds and not as a timer: tick draws once per second with a chance of one in
// that number. Zero means no draws at all, and both a negative and a NaN storminess give it.
uint32_t TornadoSystem::naturalCheckSeconds(float storminess)
{
    if (!(storminess >= 0.0f))
        return 0;
    if (storminess > 0.65f)
        return kSevereCheckSeconds;
    // Both limits are exclusive: a storminess of exactly 0.65 still counts as a storm, and one of
    // 0.3 as fair weather.
    if (storminess > 0.3f)
        return kStormCheckSeconds;
    return kFairCheckSeconds;
}

float TornadoSystem::overworldStorminess(bool enabled, float elapsedSeconds, float minimumSeconds, float level)
{
    if (!enabled || !(elapsedSeconds >= minimumSeconds))
        return kNoNaturalTornadoes;
    // A level that isn't finite counts as calm, which still allows the rare fair-weather tornado,
    // unlike the value returned above.
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

// Light is read at head height, 1.7 above the feet. In an unloaded chunk the position counts as
// sheltered, so no wind acts there.
bool TornadoSystem::exposed(const World& world, const glm::vec3& pos)
{
    const int x = floorToInt(pos.x);
    const int z = floorToInt(pos.z);
    if (!world.getChunk({x >> 4, z >> 4}))
        return false;
    return world.getSky(x, floorToInt(pos.y + 1.7f), z) > 13;
}

// Resistance wears off towards the centre. A weight of 2 halves the wind up to a core value of
// 0.62, gives 0.75 at 0.77 and has no effect from 0.92 on. Weights of 1 or less, or NaN, leave the
// wind at full force.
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

// Returns whether the wind took hold, which stepPlayer needs before it counts contact time. The
// wind is sampled 0.9 above the feet, at about the middle of the body.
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
    // Scales x and z together, so the speed is limited without turning the player.
    if (h > cap) {
        player.vel.x *= cap / h;
        player.vel.z *= cap / h;
    }
    player.vel.y = std::clamp(player.vel.y, -cap, 0.82f * cap);
    player.tornadoWindTime = std::max(player.tornadoWindTime, 0.16f);
    // Without leaving the ground state the lift would act on a player still treated as standing; a
    // weak updraft or the outer edge doesn't do this.
    if (s.core > 0.12f && a.y > 4.0f)
        player.onGround = false;
    return true;
}

// Counts one hit per full second of contact on a clock the caller keeps. With 0.95 s on it, a step
// of 0.1 s gives one hit and leaves 0.05 s; any break in contact starts the second over.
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

// Water, lava and fire count as surface too, so a funnel crossing a lake rides on the water and
// not on its bed. The result -1 means the land isn't loaded or the column is empty.
int TornadoSystem::surfaceY(int x, int z) const
{
    if (!world_.landLoaded({x >> 4, z >> 4}))
        return -1;
    for (int y = 255; y >= 1; --y) {
        const BlockId b = world_.getBlock(x, y, z);
        if (b == BlockId::Water || b == BlockId::Lava || b == BlockId::Fire || world_.isSolid(x, y, z))
            return y;
    }
    return -1;
}

// Drops whatever tornado is running and ignores the cooldown. The position is the point the funnel
// heads for, not where it appears. A negative or non-finite approach distance asks for a random
// one.
void TornadoSystem::forceStart(const glm::vec3& pos, uint8_t category, float warningSeconds, TornadoKind kind,
                               float approachDistance)
{
    state_.pos = state_.velocity = glm::vec3(0.0f);
    state_.radius = state_.targetRadius = state_.height = state_.intensity = 0.0f;
    state_.secondsRemaining = state_.ageSeconds = 0.0f;
    state_.phase = TornadoPhase::Idle;
    ++eventCounter_;
    state_.category = std::min(category, kMaxTornadoCategory);

    uint32_t r = rng_;
    // Only a Random request spends this extra draw, so the same seed gives a different path than
    // it would with the kind named outright.
    if (kind == TornadoKind::Random) {
        r = xorshift32(rng_);
        kind = twisterKindFor(state_.category, r);
    } else if (static_cast<uint8_t>(kind) > 5) {
        kind = TornadoKind::Cone;
    }
    state_.kind = kind;
    state_.stage = TornadoStage::Developing;
    state_.visualSeed = xorshift32(r) | 1u;
    // The stream skips past the value just used for the visual seed, so the next draws don't
    // repeat it.
    rng_ = xorshift32(xorshift32(r));
    state_.rotation = (rng_ & 1u) ? 1.0f : -1.0f;

    const TornadoCategoryDef& c = tornadoCategoryDef(state_.category);
    const TornadoVariantDef& v = tornadoVariantDef(kind);
    state_.targetRadius = tornadoMatureRadius(state_.category, kind);
    state_.height = tornadoMatureHeight(state_.category, kind);
    const float R = state_.targetRadius;

    const float theta = twisterAngle(random());
    // Drawn even when the caller gives a distance, so that the stream moves on by the same amount
    // in both cases. A target radius of 40 gives 195 to 240 blocks.
    const float d0 = R * 1.75f + 125.0f + static_cast<float>(random() % 46u);
    const float warning = std::isfinite(warningSeconds) && warningSeconds > 0.0f ? warningSeconds : 0.0f;
    const float distance = std::isfinite(approachDistance) && approachDistance >= 0.0f ? approachDistance : d0;
    const glm::vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
    anchor_ = pos;
    // Starting upwind of the target by this distance makes the unbent course lead straight across
    // it.
    startPos_ = pos - dir * distance;
    const float speed = v.speedScale * twisterLerp(c.translationMin, c.translationMax, uniform());
    baseVelocity_ = dir * speed;
    heading_ = dir;
    // Wider funnels last longer: a radius of 36 multiplies the drawn duration by 0.1 + 0.96 =
    // 1.06.
    lifetime_ = (R / 360.0f + 0.96f) * twisterLerp(c.durationMin, c.durationMax, uniform());

    phaseTimer_ = warningTotal_ = warning;
    state_.pos = startPos_;
    state_.velocity = baseVelocity_;
    state_.radius = 0.035f * R;
    state_.intensity = warning > 0.0f ? 0.07f : 0.0f;
    state_.secondsRemaining = warning > 0.0f ? warning : lifetime_;
    if (warning > 0.0f) {
        state_.phase = TornadoPhase::Warning;
        if (onPhase)
            onPhase(TornadoPhase::Warning, state_.category);
    } else {
        // Comes last because it takes over the start position, velocity and lifetime set above.
        beginActive();
    }
}

// Zeroes the accumulators, so nothing saved up by an earlier tornado carries over into this one.
void TornadoSystem::beginActive()
{
    const float R = state_.targetRadius;
    state_.phase = TornadoPhase::Active;
    state_.stage = TornadoStage::Developing;
    state_.pos = startPos_;
    state_.velocity = baseVelocity_;
    state_.radius = std::max(0.06f * R, 1.0f);
    state_.intensity = 0.04f;
    state_.ageSeconds = 0.0f;
    warningTotal_ = 0.0f;
    state_.secondsRemaining = phaseTimer_ = lifetime_;
    terrainAccumulator_ = contactClock_ = groundTimer_ = waterAccumulator_ = 0.0f;
    // Taken from the visual seed, so wobble and track are tied to it. The low 16 bits map to 0 up
    // to a full turn.
    swirlPhase_ = static_cast<float>(state_.visualSeed & 0xFFFFu) / 65535.0f * kTwoPi;
    const int surface = surfaceY(floorToInt(state_.pos.x), floorToInt(state_.pos.z));
    // Without a surface below, the height passed to forceStart stays in force.
    if (surface >= 0)
        state_.pos.y = static_cast<float>(surface + 1);
    if (onPhase)
        onPhase(TornadoPhase::Active, state_.category);
}

void TornadoSystem::beginWarning(const glm::vec3& focus, float storminess)
{
    const uint32_t x = random();
    uint8_t category = 0;
    TornadoKind kind = TornadoKind::Random;
    if (storminess <= 0.3f) {
        // In fair weather the category stays at 0 or 1; the remainders 75 to 99 give 1, a quarter
        // of the cases.
        category = x % 100u > 74 ? 1 : 0;
        kind = (random() & 1u) ? TornadoKind::Landspout : TornadoKind::Rope;
    } else {
        const uint32_t v = x % 1000u;
        // Running totals out of 1000: 31.5, 28.5, 20, 11.5, 6 and 2.5 percent for categories 0 to
        // 5.
        category = v < 315 ? 0 : v < 600 ? 1 : v < 800 ? 2 : v < 915 ? 3 : v < 975 ? 4 : 5;
    }
    forceStart(focus, category, 12.0f, kind, -1.0f);
}

void TornadoSystem::finish()
{
    // Saved first, because the reset on the next line wipes it and the callback still reports it.
    const uint8_t category = state_.category;
    state_ = TornadoState{};
    warningTotal_ = 0.0f;
    contactClock_ = 0.0f;
    // Blocks natural tornadoes for 120 to 300 s.
    cooldown_ = static_cast<float>(random() % 181u) + 120.0f;
    if (onPhase)
        onPhase(TornadoPhase::Idle, category);
}

// The funnel stays at its start point while it grows from 3.5 to 8 percent of its full radius and
// from intensity 0.07 to 0.23. The step that empties the timer also begins the active phase;
// movement starts on the next tick.
void TornadoSystem::stepWarning(float dt)
{
    phaseTimer_ = std::max(phaseTimer_ - dt, 0.0f);
    state_.secondsRemaining = phaseTimer_;
    const float p = warningTotal_ > 0.0f ? std::clamp(1.0f - phaseTimer_ / warningTotal_, 0.0f, 1.0f) : 1.0f;
    state_.intensity = 0.07f + 0.16f * twisterSmooth(p);
    state_.radius = state_.targetRadius * (0.035f + 0.045f * p);
    if (phaseTimer_ <= 0.0f)
        beginActive();
}

void TornadoSystem::stepShape()
{
    const float R = state_.targetRadius;
    const float age = state_.ageSeconds;
    // A lifetime of 60 s gives 9 s of growth and 12 s of decay, leaving it mature from 9 to 48 s.
    // The clamps keep both phases visible in short lives and brief in long ones.
    const float develop = std::clamp(0.15f * lifetime_, 7.0f, 14.0f);
    const float dissipate = std::clamp(0.2f * lifetime_, 10.0f, 20.0f);
    if (age < develop) {
        state_.stage = TornadoStage::Developing;
        state_.intensity = 0.06f + 0.94f * twisterSmooth(age / develop);
        state_.radius = state_.intensity * R;
    } else if (phaseTimer_ <= dissipate) {
        state_.stage = TornadoStage::Dissipating;
        const float s = twisterSmooth(phaseTimer_ / dissipate);
        state_.intensity = s;
        // The radius shrinks only to 32 percent while the intensity goes to zero, so the funnel
        // weakens more than it narrows.
        state_.radius = R * (0.32f + 0.68f * s);
    } else {
        state_.stage = TornadoStage::Mature;
        const float w = std::sin(swirlPhase_ + 0.43f * age);
        state_.intensity = std::clamp(0.965f + 0.035f * w, 0.9f, 1.0f);
        state_.radius = R * (0.96f + 0.55f * 0.035f * w);
    }
}

void TornadoSystem::stepTrack(float dt)
{
    const float age = state_.ageSeconds;
    const float wander = tornadoVariantDef(state_.kind).wanderScale;
    // The two sines add up to at most 1.42, so a wander scale of 1 bends the course by at most
    // 14.2 degrees. The turn is measured from the original heading, so it can't build up into a
    // circle.
    const float alpha = wander * glm::radians(10.0f) *
                        (std::sin(swirlPhase_ + 0.105f * age) + 0.42f * std::sin(0.247f * age + 1.71f * swirlPhase_));
    const float speed = glm::length(baseVelocity_);
    const glm::vec3 b = speed > 0.01f ? baseVelocity_ / speed : glm::vec3(1.0f, 0.0f, 0.0f);
    const float ca = std::cos(alpha);
    const float sa = std::sin(alpha);
    const glm::vec3 turned(b.x * ca - b.z * sa, b.y, b.x * sa + b.z * ca);
    const float k = std::min(0.85f * dt, 1.0f);
    const glm::vec3 mixed = k * turned + (1.0f - k) * heading_;
    const float ml = glm::length(mixed);
    // Opposite vectors can cancel out; the old heading is then kept instead of dividing by nearly
    // zero.
    if (ml > 1e-6f)
        heading_ = mixed / ml;
    state_.velocity = heading_ * speed * (0.92f + 0.1f * std::sin(0.19f * age + 0.63f * swirlPhase_));
    state_.pos += state_.velocity * dt;

    groundTimer_ += dt;
    if (groundTimer_ >= 0.2f) {
        // Keeps the remainder, so the ground checks stay on their rhythm.
        groundTimer_ = std::fmod(groundTimer_, 0.2f);
        const int surface = surfaceY(floorToInt(state_.pos.x), floorToInt(state_.pos.z));
        // Closes 55 percent of the gap per check, so the funnel glides over cliffs: of a 10-block
        // step 4.5 blocks remain after one check.
        if (surface >= 0)
            state_.pos.y += (static_cast<float>(surface + 1) - state_.pos.y) * 0.55f;
    }
}

// The wind pushes even outside the damaging core. Damage needs a full second inside it, and
// leaving it, or a mode without survival rules, clears the clock.
void TornadoSystem::stepPlayer(Player& player, float dt)
{
    const bool hit = applyPlayerWind(world_, player, state_, dt);
    const float damage = tornadoCategoryDef(state_.category).contactDamage;
    const bool hurtable = static_cast<int>(player.mode) < kGameModeCount && gmSurvivalRules(player.mode);
    if (!hit || !inDamagingCore(state_, player.pos + glm::vec3(0.0f, 0.9f, 0.0f)) || !hurtable ||
        !(damage > 0.0f) || !(dt > 0.0f)) {
        contactClock_ = 0.0f;
        return;
    }
    contactClock_ += dt;
    while (contactClock_ >= 1.0f) {
        contactClock_ -= 1.0f;
        if (entities_.onPlayerHurt)
            entities_.onPlayerHurt(damage, state_.pos);
    }
}

int TornadoSystem::stepActive(double now, float dt, Player* player)
{
    phaseTimer_ = std::max(phaseTimer_ - dt, 0.0f);
    state_.secondsRemaining = phaseTimer_;
    state_.ageSeconds += dt;
    // Shape and track go before the wind and terrain work, which read the new radius, intensity
    // and position.
    stepShape();
    stepTrack(dt);
    if (player)
        stepPlayer(*player, dt);
    entities_.applyTornadoWind(state_, dt);

    int changed = 0;
    const TornadoCategoryDef& c = tornadoCategoryDef(state_.category);
    const TornadoVariantDef& v = tornadoVariantDef(state_.kind);
    terrainAccumulator_ += c.terrainRate * v.terrainScale * state_.intensity * dt;
    if (terrainAccumulator_ >= 1.0f) {
        // Keeps only the fraction, so one step makes a single call to damageTerrain however many
        // units were saved up.
        terrainAccumulator_ -= std::floor(terrainAccumulator_);
        changed += damageTerrain(now);
    }
    waterAccumulator_ += 6.0f * (1.0f + 0.5f * static_cast<float>(state_.category)) * state_.intensity * dt;
    // Spends at most 12 units per step. At full intensity a category 3 funnel gathers 6 * 2.5 = 15
    // per second, or 1.5 in a 0.1 s step.
    for (int i = 0; i < 12 && waterAccumulator_ >= 1.0f; ++i) {
        waterAccumulator_ -= 1.0f;
        changed += liftWater(now);
    }
    waterAccumulator_ = std::min(waterAccumulator_, 4.0f);

    const float R = state_.targetRadius;
    const float ax = state_.pos.x - anchor_.x;
    const float az = state_.pos.z - anchor_.z;
    // Checked last because finish wipes the state used above. Besides running out of time, the
    // funnel ends once it is farther than twice its radius plus 520 blocks from its target point.
    if (phaseTimer_ <= 0.0f || std::sqrt(ax * ax + az * az) > 2.0f * R + 520.0f)
        finish();
    return changed;
}

// Returns the blocks changed, which can be other than zero only in the active phase. Storminess
// affects the idle phase alone, so a caller passing a negative value still gets forced tornadoes
// run to their end.
int TornadoSystem::tick(double now, float dt, float storminess, const glm::vec3& focus, Player* player)
{
    const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    const float before = cooldown_;
    cooldown_ = std::max(cooldown_ - step, 0.0f);
    switch (state_.phase) {
    case TornadoPhase::Idle: {
        if (!(storminess >= 0.0f) || before - step > 0.0f)
            return 0;
        const uint32_t every = naturalCheckSeconds(storminess);
        if (every == 0)
            return 0;
        naturalClock_ += step;
        // One draw per whole second, independent of the frame rate. The loop stops at a success,
        // so a second draw can't restart the tornado just begun.
        while (naturalClock_ >= 1.0f) {
            naturalClock_ -= 1.0f;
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
