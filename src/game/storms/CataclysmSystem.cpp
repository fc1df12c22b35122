/*
 * Runs the hurricane, tsunami and tornado cycles around a focus point. tick first warns from the
 * countdowns the previous call left, then advances the tornadoes, the hurricane and the tsunami,
 * pushes the player and the mobs with the states just computed, and edits the terrain last.
 * Countdowns stop at zero: a hurricane or tsunami draws its next delay when it ends, the tornadoes
 * when a new group starts. Timing and placement come from one shared random stream, so an added or
 * removed draw shifts the choices after it.
 */
#include "game/storms/CataclysmSystem.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/TornadoSystem.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

float disasterSmooth(float x)
{
    // The cubic leaves 0..1 for inputs outside that range, so the clamp comes first. An input of
    // 0.25 gives 0.15625, and the slope is zero at both ends, so fades start and stop without a
    // jolt.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

bool disasterHurts(const Player& p)
{
    // The range test comes first, so gmSurvivalRules is only asked about modes below
    // kGameModeCount; a mode past the end counts as one that can't be hurt.
    return static_cast<int>(p.mode) < kGameModeCount && gmSurvivalRules(p.mode);
}

} // namespace

// Seeds 0 and 1 both become 1 and so give the same run. rng_ is computed from seed_, which relies
// on seed_ being declared before rng_ in the class.
CataclysmSystem::CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado,
                                 uint32_t seed)
    : world_(world), entities_(entities), fire_(fire), tornado_(tornado), seed_(seed <= 1 ? 1u : seed),
      rng_(seed_ ^ 0xCA7AC115u)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    // The loop starts at 1 because tornado_ is the first funnel: a count of 3 builds two extra
    // systems. Each gets a seed one fixed stride below the previous one, so that they don't share
    // their draws.
    for (int i = 1; i < d.tornadoCount; ++i) {
        const uint32_t s = (0x3C6EF372u - static_cast<uint32_t>(i - 1) * 0x9E3779B9u) ^ seed_;
        auto t = std::make_unique<TornadoSystem>(world, entities, fire, s);
        // onBlockChanged is looked up when a block changes, not now, so a handler assigned after
        // construction still hears of these edits. The captured pointer ties the callback to this
        // object's lifetime.
        t->onBlockChanged = [this](const glm::ivec3& c, BlockId b, uint8_t st) {
            if (onBlockChanged)
                onBlockChanged(c, b, st);
        };
        extraTornadoes_.push_back(std::move(t));
    }
    tornadoes_.reserve(static_cast<size_t>(std::max<int>(d.tornadoCount, 1)));
    tornadoCountdown_ = randomDelay(d.tornadoFirstDelay, d.tornadoFirstRandom);
    hurricaneCountdown_ = randomDelay(d.hurricane.firstDelay, d.hurricane.firstRandom);
    tsunamiCountdown_ = randomDelay(d.tsunami.firstDelay, d.tsunami.firstRandom);
}

CataclysmSystem::~CataclysmSystem() = default;

uint32_t CataclysmSystem::random()
{
    rng_ = xorshift32(rng_);
    return rng_;
}

// Draws nothing from rng_, so terrain picks don't disturb the scheduling. Callers get fresh values
// by bumping terrainCounter_ for each column and by using a different salt for each quantity
// within it.
uint32_t CataclysmSystem::hash(uint32_t salt) const
{
    return lowbias32(seed_ ^ salt ^ (eventCounter_ * 0x9E3779B9u) ^ (terrainCounter_ * 0x85EBCA6Bu));
}

// Adds whole seconds from 0 to range - 1: base 60 with range 30 gives 60 to 89. A zero range
// returns the base without a draw, which also avoids a modulo by zero.
float CataclysmSystem::randomDelay(float base, uint32_t range)
{
    return range == 0 ? base : base + static_cast<float>(random() % range);
}

void CataclysmSystem::setFluid(Fluid* fluid)
{
    tornado_.fluid = fluid;
    for (auto& t : extraTornadoes_)
        t->fluid = fluid;
}

bool CataclysmSystem::active(CataclysmKind kind) const
{
    switch (kind) {
    case CataclysmKind::Hurricane: return hurricane_.active;
    case CataclysmKind::Tsunami: return tsunami_.active;
    case CataclysmKind::Earthquake: return earthquake_.active;
    }
    return false;
}

float CataclysmSystem::countdown(CataclysmKind kind) const
{
    switch (kind) {
    case CataclysmKind::Hurricane: return hurricane_.active ? -1.0f : hurricaneCountdown_;
    case CataclysmKind::Tsunami: return tsunami_.active ? -1.0f : tsunamiCountdown_;
    case CataclysmKind::Earthquake: return -1.0f;
    }
    return -1.0f;
}

// Infinite, NaN and negative values become 0, which starts an idle disaster on the next tick
// without a warning, as announce needs a positive time. While the disaster runs, the value set
// here is replaced by a new delay when it ends.
void CataclysmSystem::setCountdown(CataclysmKind kind, float seconds)
{
    const float s = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    if (kind == CataclysmKind::Hurricane)
        hurricaneCountdown_ = s;
    else if (kind == CataclysmKind::Tsunami)
        tsunamiCountdown_ = s;
}

float CataclysmSystem::stormThreat() const
{
    if (stormActive())
        return 1.0f;
    float threat = 0.0f;
    const float counts[3] = {hurricaneCountdown_, tsunamiCountdown_, tornadoCountdown_};
    const float leads[3] = {45.0f, 30.0f, 25.0f};
    // The nearest threat wins, not the sum. A hurricane 9 s away gives 1 - 9/45 = 0.8, and a
    // tsunami 15 s away gives 0.5, so the result is 0.8.
    for (int i = 0; i < 3; ++i)
        if (counts[i] >= 0.0f && counts[i] < leads[i])
            threat = std::max(threat, 1.0f - counts[i] / leads[i]);
    return threat;
}

// Copies the states, so the list is a snapshot that has to be rebuilt after any system moves or
// starts. stormActive and tornadoCountdown judge by this list and not by the systems themselves.
void CataclysmSystem::rebuildTornadoStates()
{
    tornadoes_.clear();
    if (tornado_.state().phase != TornadoPhase::Idle)
        tornadoes_.push_back(tornado_.state());
    for (const auto& t : extraTornadoes_)
        if (t->state().phase != TornadoPhase::Idle)
            tornadoes_.push_back(t->state());
}

void CataclysmSystem::announce(double)
{
    // A running disaster is given a time far beyond its lead, which takes the branch that clears
    // its flag. That rearms the warning for the next cycle.
    const float times[3] = {hurricane_.active ? 1e9f : hurricaneCountdown_, tsunami_.active ? 1e9f : tsunamiCountdown_,
                            tornadoes_.empty() ? tornadoCountdown_ : 1e9f};
    const float leads[3] = {45.0f, 30.0f, 25.0f};
    for (int k = 0; k < 3; ++k) {
        if (times[k] > leads[k]) {
            // The flag drops only while the time is above the lead, so each approach warns once.
            // Setting a countdown from 20 back to 40 for the hurricane stays within its 45 s lead
            // and doesn't warn again.
            announced_[k] = false;
        } else if (times[k] > 0.0f && !announced_[k]) {
            announced_[k] = true;
            if (onWarning)
                onWarning(static_cast<CataclysmKind>(k), times[k]);
        }
    }
}

// Starts only the systems that are idle and leaves running funnels alone, so calling it twice adds
// nothing. The immediate form skips the warning and brings the funnels in from closer by.
void CataclysmSystem::ensureTornadoes(const glm::vec3& focus, bool immediate)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    const float b = immediate ? 34.0f : 90.0f;
    const uint32_t range = static_cast<uint32_t>(d.maxTornadoCategory - d.minTornadoCategory + 1);
    const float warning = immediate ? 0.0f : d.tornadoWarning;
    if (tornado_.state().phase == TornadoPhase::Idle) {
        // The low byte gives an angle from 0 to about 0.64 rad. The extra funnels add their share
        // of a full turn to such an angle, so the group spreads around the focus instead of
        // bunching up.
        const float a = static_cast<float>(random() & 0xFFu) * 0.0025f;
        tornado_.forceStart(focus + glm::vec3(b * std::cos(a), 0.0f, b * std::sin(a)),
                             static_cast<uint8_t>(d.minTornadoCategory + eventCounter_ % range), warning,
                             TornadoKind::Rope, immediate ? 42.0f : d.tornadoApproachDistance);
        ++eventCounter_;
    }
    for (size_t i = 0; i < extraTornadoes_.size(); ++i) {
        TornadoSystem& t = *extraTornadoes_[i];
        if (t.state().phase != TornadoPhase::Idle)
            continue;
        const uint32_t c = static_cast<uint32_t>(i + 1);
        const float a = static_cast<float>(random() & 0xFFu) * 0.0025f +
                        kTwoPi * static_cast<float>(c) / static_cast<float>(d.tornadoCount);
        // Each further funnel aims 18 blocks farther out: in the immediate form the first extra
        // aims 52 blocks from the focus and the second 70.
        const float dist = 18.0f * static_cast<float>(c) + b;
        static constexpr TornadoKind kKinds[3] = {TornadoKind::Rope, TornadoKind::Landspout, TornadoKind::Cone};
        t.forceStart(focus + glm::vec3(dist * std::cos(a), 0.0f, dist * std::sin(a)),
                     static_cast<uint8_t>(d.minTornadoCategory + (eventCounter_ + c) % range), warning, kKinds[c % 3],
                     immediate ? 18.0f * static_cast<float>(c) + 42.0f : d.tornadoApproachDistance);
        ++eventCounter_;
    }
}

// Replaces a hurricane already running, age included. The countdown is left as it is, since
// stepHurricane draws a new one at the end.
void CataclysmSystem::startHurricane(const glm::vec3& focus)
{
    hurricane_ = HurricaneState{};
    hurricane_.active = true;
    hurricane_.eye = focus + glm::vec3(82.0f, 0.0f, 0.0f);
    hurricane_.radius = revavAriCataclysmDef().hurricane.radius;
    const uint32_t r = xorshift32(rng_);
    hurricane_.rotation = (r & 1u) ? 1.0f : -1.0f;
    rng_ = xorshift32(r);
    // Setting the lowest bit keeps the seed from being zero.
    hurricane_.seed = rng_ | 1u;
    hurricaneTerrain_ = 0.0f;
    if (onEvent)
        onEvent(CataclysmKind::Hurricane, true, revavAriCataclysmDef().hurricane.peakIntensity);
}

// Replaces any running tsunami. The front starts 80 blocks behind the focus along its heading, so
// it sweeps over that point once speed times age reaches 80.
void CataclysmSystem::startTsunami(const glm::vec3& focus)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    ++eventCounter_;
    const float theta = static_cast<float>(random() % 6284u) * 0.001f;
    tsunami_ = TsunamiState{};
    tsunami_.direction = glm::vec3(std::cos(theta), 0.0f, std::sin(theta));
    tsunami_.origin = tsunami_.front = focus - 80.0f * tsunami_.direction;
    tsunami_.intensity = 1.0f;
    tsunami_.secondsRemaining = d.tsunami.duration;
    tsunami_.seed = random() | 1u;
    tsunamiDamageClock_ = 0.0f;
    tsunamiFlood_ = 0.0f;
    tsunami_.active = true;
    if (onEvent)
        onEvent(CataclysmKind::Tsunami, true, d.tsunami.height);
}

void CataclysmSystem::startEarthquake(const glm::vec3& focus)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    ++eventCounter_;
    earthquake_ = EarthquakeState{};
    earthquake_.active = true;
    const uint32_t a = random();
    const uint32_t b = random();
    // The remainder is cast to int before 40 is taken off, as unsigned arithmetic would wrap below
    // zero. The offsets run from -40 to 40.
    earthquake_.epicenter = focus + glm::vec3(static_cast<float>(static_cast<int>(a % 81u) - 40), 0.0f,
                                               static_cast<float>(static_cast<int>(b % 81u) - 40));
    earthquake_.magnitude = d.earthquake.magnitude;
    earthquake_.intensity = 0.08f;
    earthquake_.duration = d.earthquake.duration;
    earthquake_.seed = random() | 1u;
    quakeFracture_ = 0.0f;
    if (onEvent)
        onEvent(CataclysmKind::Earthquake, true, d.earthquake.magnitude);
}

void CataclysmSystem::forceAll(const glm::vec3& focus)
{
    startHurricane(focus);
    startTsunami(focus);
    ensureTornadoes(focus, true);
    // Without this the new funnels would be missing from tornadoes() and stormActive() until the
    // next tick.
    rebuildTornadoStates();
}

int CataclysmSystem::stepTornadoes(double now, float dt, const glm::vec3& focus, Player* player)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    tornadoCountdown_ = std::max(tornadoCountdown_ - dt, 0.0f);
    bool idle = tornado_.state().phase == TornadoPhase::Idle;
    for (const auto& t : extraTornadoes_)
        idle = idle && t->state().phase == TornadoPhase::Idle;
    // A new group needs both a spent countdown and every funnel idle. The countdown is redrawn at
    // the start and runs on while the funnels are out, so if it expires first, the next group
    // follows as soon as the last funnel ends.
    if (idle && tornadoCountdown_ <= 0.0f) {
        ensureTornadoes(focus, false);
        tornadoCountdown_ = randomDelay(d.tornadoRearmDelay, d.tornadoRearmRandom);
    }
    // The negative storminess turns off the systems' own random spawning; warnings and active
    // funnels still advance.
    int edits = tornado_.tick(now, dt, -1.0f, focus, player);
    for (auto& t : extraTornadoes_)
        edits += t->tick(now, dt, -1.0f, focus, player);
    rebuildTornadoStates();
    return edits;
}

void CataclysmSystem::stepHurricane(float dt, const glm::vec3& focus)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    hurricaneCountdown_ = std::max(hurricaneCountdown_ - dt, 0.0f);
    if (!hurricane_.active && hurricaneCountdown_ <= 0.0f)
        startHurricane(focus);
    if (!hurricane_.active)
        return;
    HurricaneState& h = hurricane_;
    h.ageSeconds += dt;
    const float left = std::max(d.hurricane.duration - h.ageSeconds, 0.0f);
    // Three factors multiply: a slow swell between 0.8 and 1, a rise over the first 4 s and a fall
    // over the last 7 s. At 2 s the rise factor is 0.5.
    h.intensity = (0.9f + 0.1f * std::sin(0.37f * h.ageSeconds)) * d.hurricane.peakIntensity *
                  disasterSmooth(std::min(h.ageSeconds / 4.0f, 1.0f)) * disasterSmooth(std::min(left / 7.0f, 1.0f));
    const float beta = 0.055f * h.ageSeconds + 0.01f * static_cast<float>(seed_ & 0xFFu);
    // The eye is placed afresh from the current focus, so it stays 82 blocks away however the
    // player moves. At 0.055 rad/s a full circle takes about 114 s.
    h.eye = focus + glm::vec3(82.0f * std::cos(beta), 0.0f, 82.0f * std::sin(beta));
    if (left <= 0.0f) {
        h.active = false;
        h.intensity = 0.0f;
        hurricaneCountdown_ = randomDelay(d.hurricane.rearmDelay, d.hurricane.rearmRandom);
        hurricaneTerrain_ = 0.0f;
        if (onEvent)
            onEvent(CataclysmKind::Hurricane, false, 0.0f);
    }
}

void CataclysmSystem::stepTsunami(float dt, const glm::vec3& focus)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    tsunamiCountdown_ = std::max(tsunamiCountdown_ - dt, 0.0f);
    if (!tsunami_.active && tsunamiCountdown_ <= 0.0f)
        startTsunami(focus);
    if (!tsunami_.active)
        return;
    TsunamiState& t = tsunami_;
    t.ageSeconds += dt;
    t.secondsRemaining = std::max(d.tsunami.duration - t.ageSeconds, 0.0f);
    // Worked out from the fixed origin and the age, so rounding doesn't build up over the steps.
    // Unlike the hurricane's eye, the wave doesn't follow the focus.
    t.front = t.origin + t.direction * d.tsunami.speed * t.ageSeconds;
    // The smaller ratio rules: a rise over 1.4 s, then a fall over the last 2.2 s. In between both
    // exceed 1 and the smoothing clamps them to full strength.
    t.intensity = disasterSmooth(std::min(t.secondsRemaining / 2.2f, t.ageSeconds / 1.4f));
    if (t.secondsRemaining <= 0.0f) {
        t.active = false;
        tsunamiCountdown_ = randomDelay(d.tsunami.rearmDelay, d.tsunami.rearmRandom);
        if (onEvent)
            onEvent(CataclysmKind::Tsunami, false, d.tsunami.height);
    }
}

// Uses the states stepped earlier in the same tick. Whenever the tsunami is off, or there is no
// player it can hurt, the damage clock goes back to zero, so old contact time can't hasten a later
// hit.
void CataclysmSystem::applyForces(float dt, Player* player)
{
    const CataclysmForce hf = hurricaneForce();
    if (player)
        applyPlayerForce(world_, *player, hf, dt);
    entities_.applyCataclysmForce(hf, dt);
    if (!tsunami_.active) {
        tsunamiDamageClock_ = 0.0f;
        return;
    }
    const CataclysmForce tf = tsunamiForce();
    float strength = 0.0f;
    if (player) {
        applyPlayerForce(world_, *player, tf, dt);
        strength = sampleCataclysmForce(tf, player->pos + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f).strength;
    }
    entities_.applyCataclysmForce(tf, dt);
    if (!player || !disasterHurts(*player)) {
        tsunamiDamageClock_ = 0.0f;
        return;
    }
    // A hit needs 0.75 s of unbroken contact above strength 0.34; dropping to the threshold clears
    // the clock inside damagePulses.
    const int pulses = damagePulses(strength, 0.34f, 0.75f, dt, true, tsunamiDamageClock_);
    for (int i = 0; i < pulses; ++i)
        if (entities_.onPlayerHurt)
            entities_.onPlayerHurt(revavAriCataclysmDef().tsunami.contactDamage, tsunami_.front);
}

int CataclysmSystem::tick(double now, float dt, const glm::vec3& focus, Player* player)
{
    // Long stalls count as 0.1 s and a NaN or infinite dt as 0, so one bad frame can't skip a
    // disaster's course or corrupt the timers.
    const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    announce(now);
    int edits = stepTornadoes(now, step, focus, player);
    stepHurricane(step, focus);
    stepTsunami(step, focus);
    earthquake_ = EarthquakeState{};
    applyForces(step, player);
    edits += stripHurricaneTerrain(now, focus, step);
    edits += floodTsunamiFront(now, step);
    return edits;
}

bool CataclysmSystem::applyPlayerForce(const World& world, Player& player, const CataclysmForce& force, float dt)
{
    // The negated comparison also turns away a NaN dt, which dt <= 0 would let through.
    if (player.mode == GameMode::Creative || player.mode == GameMode::Spectator || !(dt > 0.0f))
        return false;
    float exposure = 1.0f;
    if (force.kind == CataclysmKind::Hurricane) {
        const int x = floorToInt(player.pos.x);
        const int y = floorToInt(player.pos.y + 1.7f);
        const int z = floorToInt(player.pos.z);
        if (!world.getChunk({x >> 4, z >> 4}))
            return false;
        // Shelter matters only for the hurricane. Open sky at head height gives full exposure,
        // cover 0.16, and liquid cuts either to 35 percent: 0.35 in open water, 0.056 under a
        // roof.
        exposure = world.getSky(x, y, z) > 13 ? 1.0f : 0.16f;
        if (world.isLiquid(x, y, z))
            exposure *= 0.35f;
    }
    const CataclysmSample s = sampleCataclysmForce(force, player.pos + glm::vec3(0.0f, 0.9f, 0.0f), exposure);
    if (!s.affected)
        return false;
    player.vel += s.acceleration * std::clamp(dt, 0.0f, 0.1f);
    const float cap = force.kind == CataclysmKind::Tsunami ? 96.0f : 82.0f;
    const float h = std::sqrt(player.vel.x * player.vel.x + player.vel.z * player.vel.z);
    // Both components shrink by the same factor, which keeps the direction. With the hurricane's
    // cap of 82, a speed of (60, 80), 100 in length, becomes (49.2, 65.6).
    if (h > cap) {
        player.vel.x *= cap / h;
        player.vel.z *= cap / h;
    }
    player.vel.y = std::clamp(player.vel.y, -72.0f, 78.0f);
    // Taking the maximum keeps a longer time already set from being cut short.
    player.tornadoWindTime = std::max(player.tornadoWindTime, 0.22f);
    if (s.acceleration.y > 12.0f)
        player.onGround = false;
    return true;
}

CataclysmForce CataclysmSystem::forceForHurricane(const HurricaneState& h)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    // The values are matched by position, so their order must follow that of CataclysmForce. An
    // inactive hurricane is passed on with zero intensity, whatever its state still holds.
    return {CataclysmKind::Hurricane, h.eye, {1.0f, 0.0f, 0.0f}, h.radius, 1.0f, h.active ? h.intensity : 0.0f, h.rotation,
            d.hurricane.tangentialAccel, d.hurricane.inflowAccel, d.hurricane.liftAccel, h.ageSeconds, h.seed};
}

CataclysmForce CataclysmSystem::forceForTsunami(const TsunamiState& t)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    return {CataclysmKind::Tsunami, t.front, t.direction, d.tsunami.halfWidth, d.tsunami.halfDepth, t.active ? t.intensity : 0.0f, 1.0f,
            d.tsunami.pushAccel, d.tsunami.backwashAccel, d.tsunami.liftAccel, t.ageSeconds, t.seed};
}

CataclysmForce CataclysmSystem::forceForEarthquake(const EarthquakeState& q)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    return {CataclysmKind::Earthquake, q.epicenter, {1.0f, 0.0f, 0.0f}, d.earthquake.radius, 1.0f, q.active ? q.intensity : 0.0f, 1.0f,
            d.earthquake.shakeAccel, d.earthquake.shakeAccel * 0.86f, d.earthquake.heaveAccel, q.ageSeconds, q.seed};
}

} // namespace tevak2
