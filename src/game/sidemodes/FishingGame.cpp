/*
 * Runs one fishing attempt as a state machine: beginCharge starts the charge, cast turns it into a
 * bobber position and random bite settings, and update counts down to the bite. While the fish
 * bites, hook compares the sweeping marker with the target drawn at the cast. Missed, caught and
 * failed attempts all end in Resolved, which update holds for about a second before reset returns
 * to Idle. The calls depend on phase_, so cast does nothing but return false unless a charge is
 * running.
 */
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
    phase_ = Phase::Idle;
    resultTimer_ = chargeTime_ = charge_ = biteDelay_ = biteTime_ = 0.0f;
}

void FishingGame::beginCharge()
{
    // A new charge may cut the result pause short, but it cannot interrupt a cast that is waiting
    // or biting.
    if (phase_ != Phase::Idle && phase_ != Phase::Resolved)
        return;
    phase_ = Phase::Charging;
    chargeTime_ = charge_ = resultTimer_ = 0.0f;
}

void FishingGame::update(float dt)
{
    // The cap keeps one long frame from using up the bite window, and a non-finite dt counts as no
    // time passed.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.1f) : 0.0f;
    switch (phase_) {
    case Phase::Charging:
        chargeTime_ += dt;
        // Swings between 0 and 1 for as long as the charge is held: full after about 1.14 s, back
        // at zero after about 2.28 s.
        charge_ = 0.5f - 0.5f * std::cos(2.75f * chargeTime_);
        break;
    case Phase::Waiting:
        biteDelay_ -= dt;
        if (biteDelay_ <= 0.0f) {
            phase_ = Phase::Bite;
            biteTime_ = 0.0f;
        }
        break;
    case Phase::Bite:
        biteTime_ += dt;
        if (biteTime_ >= kFishingBiteWindow) {
            phase_ = Phase::Resolved;
            resultTimer_ = 1.0f;
        }
        break;
    case Phase::Resolved:
        resultTimer_ -= dt;
        if (resultTimer_ <= 0.0f)
            reset();
        break;
    case Phase::Idle: break;
    }
}

bool FishingGame::cast(const World& world, glm::vec3 origin, glm::vec3 direction, uint32_t seed)
{
    if (phase_ != Phase::Charging)
        return false;
    const float g = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Written as a negated comparison so that a NaN direction fails along with a nearly vertical
    // one.
    if (!(g >= 0.001f)) {
        finish(Outcome::None);
        return false;
    }
    rng_ ^= seed + 0x9E3779B9u;
    const float reach = 4.0f + 14.0f * charge_;
    // Tries the exact range first, then nearer and farther: a reach of 11 tests 11, 10, 12, 9 and
    // 13.
    for (const int offset : kFishingOffsets) {
        const float d = std::clamp(reach + static_cast<float>(offset), 3.0f, 19.0f);
        const int y0 = std::min(static_cast<int>(std::floor(origin.y + direction.y * d)), 249);
        const int top = y0 + 6;
        // The scan stays within heights 1 to 255. With y0 at 70 it runs from 76 down to 42.
        const int bottom = std::max(y0, 29) - 28;
        if (top < bottom)
            continue;
        const int x = static_cast<int>(std::floor(origin.x + direction.x / g * d));
        const int z = static_cast<int>(std::floor(origin.z + direction.z / g * d));
        for (int y = top; y >= bottom; --y) {
            if (!fishingLiquid(world, x, y, z) || fishingLiquid(world, x, y + 1, z))
                continue;
            bobber_ = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.92f, static_cast<float>(z) + 0.5f};
            // The order of these draws decides which value each one gets, so swapping them changes
            // the outcome for a given seed.
            biteDelay_ = 1.25f + 2.35f * random01();
            markerSpeed_ = 1.05f + 0.75f * random01();
            target_ = 0.22f + 0.56f * random01();
            tolerance_ = 0.13f + 0.055f * random01();
            biteTime_ = 0.0f;
            phase_ = Phase::Waiting;
            return true;
        }
    }
    finish(Outcome::None);
    return false;
}

float FishingGame::timingMarker(float time, float speed)
{
    // A triangle wave: time 1.5 at speed 1.2 gives 1.8, which folds back to 0.2.
    const float e = std::fmod(std::max(time, 0.0f) * std::max(speed, 0.01f), 2.0f);
    return e <= 1.0f ? e : 2.0f - e;
}

float FishingGame::marker() const
{
    return timingMarker(biteTime_, markerSpeed_);
}

int FishingGame::rewardForError(float error, float tolerance)
{
    // With tolerance 0.16, an error of 0.02 earns 3, 0.08 earns 2 and 0.12 earns 1. NaN fails the
    // negated tests and earns 0.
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
    if (phase_ == Phase::Bite) {
        const float error = std::abs(marker() - target_);
        const bool miss = tolerance_ <= 0.0f || error > tolerance_;
        r.outcome = miss ? Outcome::Miss : Outcome::Catch;
        finish(r.outcome);
        r.reward = miss ? 0u : static_cast<uint32_t>(rewardForError(error, tolerance_));
        r.quality = std::clamp(1.0f - error / std::max(tolerance_, 0.001f), 0.0f, 1.0f);
        return r;
    }
    // Striking before the bite forfeits the cast. In the remaining phases the result stays None
    // and the phase does not change.
    if (phase_ == Phase::Waiting) {
        finish(Outcome::Miss);
        r.outcome = Outcome::Miss;
    }
    return r;
}

void FishingGame::finish(Outcome o)
{
    phase_ = Phase::Resolved;
    resultTimer_ = o == Outcome::Catch ? 1.4f : 1.0f;
}

uint32_t FishingGame::nextRandom()
{
    rng_ = xorshift32(rng_);
    return rng_;
}

float FishingGame::random01()
{
    return static_cast<float>(nextRandom() & 0xFFFFu) / 65535.0f;
}

} // namespace tevak2
