/*
 * Turns doses into a load that drains over time, the load into an intensity, and the intensity
 * into strengths for a changing set of effect layers. consume raises the load; tick drains it,
 * eases the smoothed intensity and the strengths, and calls schedule when its timer runs out.
 * schedule sets target weights, tick moves the strengths toward them, and strength shapes the
 * result for the reader. The forage rolls stand apart: they hash a seed and a position and touch
 * no trip state.
 */
#include "game/sidemodes/MushroomTrip.h"

#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kTripDose = 0.24f;
constexpr float kTripLoadCap = 4.0f;
// A single dose drains in 0.24 / 0.006 = 40 seconds.
constexpr float kTripDecayPerSecond = 0.006f;
constexpr float kTripKnee = 0.84f;

// Intensity at which each layer may first be scheduled.
constexpr float kTripOnsets[kTripFxCount] = {
    0.0f,  0.3f,  0.55f, 0.7f,  0.35f, 0.8f,  0.6f,  0.25f, 0.0f, 0.4f, 0.2f,
    0.3f,  0.65f, 0.5f,  0.15f, 0.75f, 0.6f,  0.45f, 0.85f, 0.35f, 0.55f, 0.5f,
};

float tripSmoothstep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Two curves meet at intensity 1 where the load equals the knee. Below it one dose gives about
// 0.2; above it the curve flattens toward 3, so the capped load of 4 gives about 2.5.
float tripIntensityOf(float load)
{
    if (load <= kTripKnee)
        return tripSmoothstep(load / kTripKnee);
    return 1.0f + 2.0f * (1.0f - std::exp(-0.45f * (load - kTripKnee)));
}

float tripBoost(float is)
{
    return 1.0f + 0.35f * std::max(is - 1.0f, 0.0f);
}

// The casts to unsigned make negative coordinates wrap in a defined way, so a column gives the
// same roll each time for one seed.
uint32_t tripForageHash(uint32_t seed, int x, int z)
{
    return lowbias32(seed ^ static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u ^
                     0x4D555348u);
}

} // namespace

// The layer schedule draws from its own generator, so calls to rand01 do not shift which layers
// start.
MushroomTrip::MushroomTrip(uint32_t seed)
{
    rng_ = seed < 2 ? 1u : seed;
    const uint32_t layer = seed ^ 0xA5F1C3E7u;
    layerRng_ = layer < 2 ? 1u : layer;
}

float MushroomTrip::rand01()
{
    // 24 bits fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(TripMarkov::nextRandom(rng_) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

float MushroomTrip::layerRand01()
{
    return static_cast<float>(TripMarkov::nextRandom(layerRng_) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

void MushroomTrip::consume(int breakthroughDoses, bool breakthroughs, bool unlimited)
{
    load_ += kTripDose;
    if (!unlimited)
        load_ = std::min(load_, kTripLoadCap);
    doses_ += 1;
    sinceDose_ = 0.0f;
    // A fresh dose brings the next layer change to at most 1.5 seconds away.
    scheduleTimer_ = std::min(scheduleTimer_, 1.5f);
    if (!breakthroughs) {
        breakthrough_ = false;
        return;
    }
    const int n = breakthroughDoses < 2 ? 1 : breakthroughDoses;
    // Both the count and the remaining load must suffice. With n = 5 the load must be at least
    // 0.95; five quick doses give 1.2, while doses spread too thinly drain below it. The flag
    // stays set until it is taken, reset, or cancelled by a dose with breakthroughs off.
    if (doses_ >= n && load_ >= 0.19f * static_cast<float>(n))
        breakthrough_ = true;
}

float MushroomTrip::intensity() const
{
    return tripIntensityOf(load_);
}

// Compares against the highest intensity of this trip, which tick keeps until the load is gone.
// The six-second wait follows each new dose.
bool MushroomTrip::comingDown() const
{
    return load_ > 0.0f && sinceDose_ > 6.0f && tripIntensityOf(load_) < 0.9f * peak_;
}

void MushroomTrip::tick(float dt)
{
    dt = std::max(dt, 0.0f);
    load_ = std::max(load_ - kTripDecayPerSecond * dt, 0.0f);
    // A dose streak ends here: after one dose, 0.24 falls below 0.2 in about 7 seconds and the
    // count starts again.
    if (load_ < 0.2f)
        doses_ = 0;
    // The end of a trip clears the schedule but leaves both generators, the phantoms and a pending
    // breakthrough alone.
    if (load_ <= 0.0f) {
        peak_ = sinceDose_ = elapsed_ = scheduleTimer_ = smoothedIntensity_ = 0.0f;
        strengths_.fill(0.0f);
        weights_.fill(0.0f);
        lastStart_.fill(0.0f);
        return;
    }
    const float in = tripIntensityOf(load_);
    peak_ = std::max(peak_, in);
    // The rise is limited to 0.15 a second, but a fall in the raw intensity is followed at once.
    smoothedIntensity_ = std::min(smoothedIntensity_ + 0.15f * dt, in);
    sinceDose_ += dt;
    elapsed_ += dt;
    for (int i = 0; i < kTripFxCount; ++i) {
        float& s = strengths_[static_cast<size_t>(i)];
        const float w = weights_[static_cast<size_t>(i)];
        // The min and max stop at the weight, so a strength reaches exactly zero when its layer
        // retires; the WorldSwap test in schedule relies on that.
        if (s < w)
            s = std::min(s + 0.25f * dt, w);
        else if (s > w)
            s = std::max(s - 0.2f * dt, w);
    }
    scheduleTimer_ -= dt;
    if (scheduleTimer_ <= 0.0f)
        schedule();
}

void MushroomTrip::schedule()
{
    const float is = smoothedIntensity_;
    const bool down = comingDown();
    // Waits 5.4 to 12.6 seconds near zero intensity and 1.8 to 4.2 seconds from 1.5 upward.
    scheduleTimer_ = (9.0f - 6.0f * std::min(is / 1.5f, 1.0f)) * (0.6f + 0.8f * layerRand01());
    // Intensity 1 asks for 4 layers (4.2 rounded), intensity 2 for 6, and a comedown for none.
    const int target = down ? 0
                            : std::min(static_cast<int>(std::lround(1.0f + 3.2f * std::min(is, 1.0f) +
                                                                    2.0f * std::max(is - 1.0f, 0.0f))),
                                       kTripFxCount);
    int activeLayers[kTripFxCount];
    int active = 0;
    for (int i = 0; i < kTripFxCount; ++i)
        if (weights_[static_cast<size_t>(i)] > 0.0f)
            activeLayers[active++] = i;
    bool retire = target < active;
    if (!retire && active > 0)
        retire = layerRand01() < 0.5f;
    if (retire && active > 0) {
        const uint32_t pick = TripMarkov::nextRandom(layerRng_) % static_cast<uint32_t>(active);
        weights_[static_cast<size_t>(activeLayers[pick])] = 0.0f;
    }
    // On the comedown a retired layer gets no replacement. Otherwise a retirement falls through
    // and starts a layer in its place.
    if (retire && down)
        return;
    if (!retire && active >= target)
        return;
    int candidates[kTripFxCount];
    int count = 0;
    for (int i = 0; i < kTripFxCount; ++i) {
        if (weights_[static_cast<size_t>(i)] > 0.0f || kTripOnsets[i] > is)
            continue;
        // Starting this layer rolls a new swapSeed_, so it must have faded out fully before it can
        // start again.
        if (i == static_cast<int>(TripFx::WorldSwap) && strengths_[static_cast<size_t>(i)] > 0.0f)
            continue;
        candidates[count++] = i;
    }
    if (count == 0)
        return;
    // Of two random picks the one started longer ago wins, which favours variety without a fixed
    // order; the picks may coincide.
    const int a = candidates[TripMarkov::nextRandom(layerRng_) % static_cast<uint32_t>(count)];
    const int b = candidates[TripMarkov::nextRandom(layerRng_) % static_cast<uint32_t>(count)];
    const int chosen = lastStart_[static_cast<size_t>(b)] < lastStart_[static_cast<size_t>(a)] ? b : a;
    weights_[static_cast<size_t>(chosen)] = 0.45f + 0.55f * layerRand01();
    // The small offset keeps a layer started at time zero distinct from one that never started.
    lastStart_[static_cast<size_t>(chosen)] = elapsed_ + 0.001f;
    if (chosen == static_cast<int>(TripFx::WorldSwap))
        swapSeed_ = lowbias32(layerRng_ ^ static_cast<uint32_t>(elapsed_ * 1000.0f)) | 1u;
}

float MushroomTrip::strength(TripFx fx) const
{
    const float is = smoothedIntensity_;
    if (is <= 0.0f)
        return 0.0f;
    const int i = static_cast<int>(fx);
    if (i < 0 || i >= kTripFxCount)
        return 0.0f;
    const float on = kTripOnsets[i];
    // Each layer fades in around its onset: for 0.5 the ramp runs from 0.3 to 0.7 and is half open
    // at 0.5.
    const float lo = 0.6f * on;
    const float width = std::max(on + 0.2f - lo, 0.0001f);
    const float s = tripBoost(is) * rawStrength(i) * tripSmoothstep((is - lo) / width);
    const float base = std::min(is, 1.0f);
    // These three layers keep a minimum while the trip lasts, even when the schedule has not
    // picked them.
    switch (fx) {
    case TripFx::VertA0: return std::max(s, 0.55f * base);
    case TripFx::FragA1: return std::max(s, 0.3f * base);
    case TripFx::Post1: return std::max(s, 0.25f * base);
    default: return s;
    }
}

float MushroomTrip::weight(TripFx fx) const
{
    const int i = static_cast<int>(fx);
    return i >= 0 && i < kTripFxCount ? weights_[static_cast<size_t>(i)] : 0.0f;
}

bool MushroomTrip::takeBreakthrough()
{
    const bool was = breakthrough_;
    breakthrough_ = false;
    return was;
}

// The generators, the phantom id counter and the weed clock carry on across a reset.
void MushroomTrip::reset()
{
    breakthrough_ = false;
    load_ = peak_ = sinceDose_ = elapsed_ = scheduleTimer_ = smoothedIntensity_ = 0.0f;
    doses_ = 0;
    strengths_.fill(0.0f);
    weights_.fill(0.0f);
    lastStart_.fill(0.0f);
    swapSeed_ = 0;
    phantoms_.clear();
    chat_.clear();
    chat_.loaded = false;
    spawnTimer_ = soundTimer_ = 0.0f;
}

// Inverts tripIntensityOf. Above the knee the formula is solved directly, so 2 gives about 2.38;
// the cap at 2.999 keeps the logarithm's argument above zero. Below it, bisection returns the
// upper bound, whose intensity is not under x.
float MushroomTrip::loadForIntensity(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    if (x >= 1.0f)
        return kTripKnee + std::log(1.0f - 0.5f * (std::min(x, 2.999f) - 1.0f)) / -0.45f;
    float lo = 0.0f;
    float hi = kTripKnee;
    for (int k = 0; k < 40; ++k) {
        const float mid = 0.5f * (lo + hi);
        if (tripSmoothstep(mid / kTripKnee) < x)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

void MushroomTrip::debugSimulate(float x, bool down, uint32_t seed)
{
    reset();
    rng_ = seed < 2 ? 1u : seed;
    const uint32_t layer = seed ^ 0xA5F1C3E7u;
    layerRng_ = layer < 2 ? 1u : layer;
    x = std::clamp(x, 0.0f, 2.99f);
    // A comedown needs a higher peak to fall from: 0.5 first climbs to 1.3, and 2 would need 3.6,
    // so it is capped at 2.99.
    const float c = down ? std::max(1.8f * x, x + 0.8f) : x;
    const float held = loadForIntensity(std::min(c, 2.99f));
    load_ = held;
    doses_ = 1;
    for (int k = 0; k < 1800; ++k) {
        tick(1.0f / 30.0f);
        // Undoes the tick's drain, so 60 simulated seconds pass at a constant load while the
        // layers settle.
        load_ = held;
    }
    if (!down)
        return;
    const float floorLoad = loadForIntensity(x);
    // Bounded: the load falls 0.0015 per step, so this ends within a few thousand steps.
    while (load_ > floorLoad)
        tick(0.25f);
}

int MushroomTrip::forageKind(uint32_t seed, int x, int z)
{
    // Of 72 outcomes four give 1, one gives 2, four give 3 and 63 give 0. forageDrop repeats this
    // roll and must keep the range 5 to 8 in step with kind 3.
    const uint32_t r = tripForageHash(seed, x, z) % 72u;
    if (r < 4)
        return 1;
    if (r == 4)
        return 2;
    return r <= 8 ? 3 : 0;
}

bool MushroomTrip::forageDrop(uint32_t seed, int x, int z)
{
    const uint32_t r = tripForageHash(seed, x, z) % 72u;
    return r >= 5 && r <= 8;
}

int MushroomTrip::infernoForageKind(uint32_t seed, int x, int y, int z)
{
    const uint32_t h = lowbias32(seed ^ static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du ^
                                 static_cast<uint32_t>(z) * 0x85EBCA77u ^ 0x4E4D5553u);
    // Height counts here too, and the odds are dense: 18 in 20 give 3, one gives 2 and one gives
    // 0.
    const uint32_t r = h % 20u;
    if (r < 18)
        return 3;
    return r == 18 ? 2 : 0;
}

} // namespace tevak2
