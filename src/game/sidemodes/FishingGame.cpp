#include "game/sidemodes/FishingGame.h"

#include "block/BlockRegistry.h"
#include "util/Numeric.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kFishingOffsets[5] = {0, -1, 1, -2, 2};
constexpr float kFishingBiteWindow = 3.5f;

bool fishingLiquid(const World& world, int x, int y, int z)
{
    return BlockRegistry::get(world.getBlock(x, y, z)).liquid;
}

} // namespace

void FishingGame::reset()
{
    m_phase = Phase::Idle;
    m_resultTimer = m_chargeTime = m_charge = m_biteDelay = m_biteTime = 0.0f;
}

void FishingGame::beginCharge()
{
    if (m_phase != Phase::Idle && m_phase != Phase::Resolved)
        return;
    m_phase = Phase::Charging;
    m_chargeTime = m_charge = m_resultTimer = 0.0f;
}

void FishingGame::update(float dt)
{
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    switch (m_phase) {
    case Phase::Charging:
        m_chargeTime += dt;
        m_charge = 0.5f - 0.5f * std::cos(2.75f * m_chargeTime);
        break;
    case Phase::Waiting:
        m_biteDelay -= dt;
        if (m_biteDelay <= 0.0f) {
            m_phase = Phase::Bite;
            m_biteTime = 0.0f;
        }
        break;
    case Phase::Bite:
        m_biteTime += dt;
        if (m_biteTime >= kFishingBiteWindow) {
            m_phase = Phase::Resolved;
            m_resultTimer = 1.0f;
        }
        break;
    case Phase::Resolved:
        m_resultTimer -= dt;
        if (m_resultTimer <= 0.0f)
            reset();
        break;
    case Phase::Idle: break;
    }
}

bool FishingGame::cast(const World& world, glm::vec3 origin, glm::vec3 direction, uint32_t seed)
{
    if (m_phase != Phase::Charging)
        return false;
    const float g = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(g >= 0.001f)) {
        finish(Outcome::None);
        return false;
    }
    m_rng ^= seed + 0x9E3779B9u;
    const float reach = 4.0f + 14.0f * m_charge;
    for (const int offset : kFishingOffsets) {
        const float d = std::clamp(reach + static_cast<float>(offset), 3.0f, 19.0f);
        const int y0 = std::min(static_cast<int>(std::floor(origin.y + direction.y * d)), 249);
        const int top = y0 + 6;
        const int bottom = std::max(y0, 29) - 28;
        if (top < bottom)
            continue;
        const int x = static_cast<int>(std::floor(origin.x + direction.x / g * d));
        const int z = static_cast<int>(std::floor(origin.z + direction.z / g * d));
        for (int y = top; y >= bottom; --y) {
            if (!fishingLiquid(world, x, y, z) || fishingLiquid(world, x, y + 1, z))
                continue;
            m_bobber = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.92f, static_cast<float>(z) + 0.5f};
            m_biteDelay = 1.25f + 2.35f * random01();
            m_markerSpeed = 1.05f + 0.75f * random01();
            m_target = 0.22f + 0.56f * random01();
            m_tolerance = 0.13f + 0.055f * random01();
            m_biteTime = 0.0f;
            m_phase = Phase::Waiting;
            return true;
        }
    }
    finish(Outcome::None);
    return false;
}

float FishingGame::timingMarker(float time, float speed)
{
    const float e = std::fmod(std::max(time, 0.0f) * std::max(speed, 0.01f), 2.0f);
    return e <= 1.0f ? e : 2.0f - e;
}

float FishingGame::marker() const
{
    return timingMarker(m_biteTime, m_markerSpeed);
}

int FishingGame::rewardForError(float error, float tolerance)
{
    if (!(tolerance > 0.0f) || !(error <= tolerance))
        return 0;
    const float r = error / tolerance;
    if (r <= 0.18f)
        return 3;
    return r <= 0.55f ? 2 : 1;
}

FishingGame::HookResult FishingGame::hook()
{
    HookResult r;
    if (m_phase == Phase::Bite) {
        const float error = std::abs(marker() - m_target);
        const bool miss = m_tolerance <= 0.0f || error > m_tolerance;
        r.outcome = miss ? Outcome::Miss : Outcome::Catch;
        finish(r.outcome);
        r.reward = miss ? 0u : static_cast<uint32_t>(rewardForError(error, m_tolerance));
        r.quality = std::clamp(1.0f - error / std::max(m_tolerance, 0.001f), 0.0f, 1.0f);
        return r;
    }
    if (m_phase == Phase::Waiting) {
        finish(Outcome::Miss);
        r.outcome = Outcome::Miss;
    }
    return r;
}

void FishingGame::finish(Outcome o)
{
    m_phase = Phase::Resolved;
    m_resultTimer = o == Outcome::Catch ? 1.4f : 1.0f;
}

uint32_t FishingGame::nextRandom()
{
    m_rng = xorshift32(m_rng);
    return m_rng;
}

float FishingGame::random01()
{
    return static_cast<float>(nextRandom() & 0xFFFFu) / 65535.0f;
}

} // namespace tevak2
