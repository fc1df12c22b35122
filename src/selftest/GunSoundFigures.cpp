/*
 * Renders the sounds with ids 75 to 88 from a seed and a sample rate, and holds the table of their
 * registrations. render picks a recipe by id; the recipe seeds one Rng, layers synth calls into a
 * zeroed buffer and passes it to finish, with reverb before that in all but the three step sounds.
 * The Rng is shared by reference, so the order of draws, and of calls that take it, is part of the
 * result: swapping two can change what follows. addChirp takes no Rng and doesn't disturb that
 * order.
 */
#include "selftest/GunSoundFigures.h"

#include "audio/SynthKit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tevak2::gunsoundfigures {

using namespace synth;

// The ids match the cases in render one for one, so a new sound needs an entry in both and a
// larger array bound here.
const Registration kRegistrations[14] = {
    {75, 3, 43488, 0.75f}, {76, 3, 8416, 0.75f},  {77, 3, 45280, 0.8f},  {78, 3, 43441, 0.85f}, {79, 3, 43457, 0.85f},
    {80, 3, 43278, 0.9f},  {81, 3, 61730, 0.75f}, {82, 3, 8281, 0.85f},  {83, 3, 8280, 0.9f},   {84, 3, 45237, 0.95f},
    {85, 3, 32286, 0.85f}, {86, 4, 43351, 0.6f},  {87, 4, 8279, 0.6f},   {88, 4, 45143, 0.6f},
};

namespace {

// Written out here rather than taken from the recipes' helpers, so that a
// drifted helper shows as well.
float range(float a, float b, float u)
{
    return a + (b - a) * u;
}

// Turns seconds into a sample index, cutting off the fraction: 0.065 s at 44100 Hz is 2866.5 and
// gives 2866.
int at(float sr, float seconds)
{
    return static_cast<int>(sr * seconds);
}

// At least one sample long, so a zero length still gives a buffer that isn't empty.
Buffer zeros(float sr, float seconds)
{
    return Buffer(static_cast<size_t>(std::max(static_cast<int>(sr * seconds), 1)), 0.0f);
}

// Adds sub on top of main and grows main with silence if sub reaches past its end: 100 samples at
// offset 950 turn 1000 into 1050. The offset must not be negative, since the cast to size_t would
// make it huge.
void mixInto(Buffer& main, const Buffer& sub, int offset, float gain)
{
    const auto o = static_cast<size_t>(offset);
    if (main.size() < o + sub.size())
        main.resize(o + sub.size(), 0.0f);
    for (size_t i = 0; i < sub.size(); ++i)
        main[o + i] += gain * sub[i];
}

Curve constant(float v)
{
    return [v](float) { return v; };
}

// Makes a grain callback that adds one bubble between the two sizes, at 0.4 to 1.0 of the given
// gain. It captures by value, so it may outlive this call.
Grain bubbles(float sr, float minMm, float maxMm, float gain)
{
    return [=](Buffer& buf, int p, Rng& rng, float intensity) {
        // Drawn into locals one by one, because C++ doesn't fix the order in which a call's
        // arguments are evaluated.
        const float u1 = rng.uniform();
        const float u2 = rng.uniform();
        addBubble(buf, sr, p, minMm + (maxMm - minMm) * u1, intensity * gain * (0.4f + 0.6f * u2), rng);
    };
}

// Makes the tail sound as if it moved away: it is read at about 0.83 speed, which lowers the
// pitch, and grows duller and quieter with the distance d.
void recedingTail(Buffer& tail, float sr)
{
    // The loop reads behind the place it writes, so without the copy it would pick up samples
    // already changed.
    const Buffer copy = tail;
    const size_t n = copy.size();
    Biquad lp;
    for (size_t i = 0; i < n; ++i) {
        const float p = static_cast<float>(i) * 0.8305085f;
        const auto k = static_cast<size_t>(p);
        // Linear interpolation between neighbours: output 100 reads position 83.05, which is
        // copy[83] plus 5 percent of the step to copy[84]. As p lags behind i, the zero branch is
        // met just by a one-sample buffer.
        const float x = k + 1 < n ? copy[k] + (copy[k + 1] - copy[k]) * (p - static_cast<float>(k)) : 0.0f;
        // d starts at 2 and grows by 70 per second of source read. At the end of a 0.45 s tail it
        // is about 28, so the gain is near 0.07 and the cutoff near 4900 Hz.
        const float d = p * 70.0f / sr + 2.0f;
        // The filter is retuned every 64 samples to spare work; index 0 counts, so it is set
        // before its first sample.
        if (i % 64 == 0)
            lp.lowPass(std::max(16000.0f / (1.0f + 0.08f * d), 1500.0f), sr);
        const float y = lp.process(x);
        tail[i] = y * (d > 2.0f ? 2.0f / d : 1.0f);
    }
}

// One recipe for both shot colours: blue picks higher pitches, brighter noise and a stronger
// crackle, while the draws are made in the same order.
Sound crucibleShot(float sr, uint32_t seed, bool blue)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.6f);
    // The draw shifts the base by up to 3 percent; a draw of 0.5 leaves 1180 or 860. The later
    // chirps are multiples of it, so they move together.
    const float f0 = (blue ? 1180.0f : 860.0f) * range(0.97f, 1.03f, rng.uniform());
    addNoise(b, sr, 0, 0.004f, 0.6f, blue ? 6500.0f : 5000.0f, 0.7f, 0.00005f, 0.0025f, rng, 1500);
    const float u2 = rng.uniform();
    const float u3 = rng.uniform();
    addModes(b, sr, 0, {{range(3100, 3400, u2), 0.035f, 0.30f}, {range(5000, 5400, u3), 0.025f, 0.18f}}, rng,
             0.0001f);
    addChirp(b, sr, 0, 0.2f, glide(1.6f * f0, 0.45f * f0, 0.55f), envAD(0.2f, 0.0015f, 0.05f), 0.55f, 1,
             [](float t) { return 0.2f + 2.4f * (1 - t); });
    addChirp(b, sr, 0, 0.14f, glide(3.05f * f0, 0.9f * f0, 0.6f), envAD(0.14f, 0.001f, 0.03f), 0.16f, 0, nullptr);
    addSweptNoise(b, sr, 0, 0.26f, glide(blue ? 8000.0f : 5600.0f, 1400, 0.7f), 2.2f, envAD(0.26f, 0.001f, 0.07f),
                  0.3f, rng, FilterType::BandPass);
    addChirp(b, sr, 0, 0.16f, glide(blue ? 125.0f : 100.0f, 46, 1), envAD(0.16f, 0.002f, 0.05f), 0.7f, 0, nullptr);
    addCrackle(b, sr, 0, 0.12f, [](float t) { return 20 + 260 * (1 - t); }, 0.12f, rng, blue ? 1.0f : 0.8f);
    // The tail gets its own buffer because recedingTail filters all it is given; run on b, it
    // would dull the whole shot. It is mixed back before the reverb, which then covers both.
    Buffer tail = zeros(sr, 0.45f);
    addChirp(tail, sr, 0, 0.45f, glide(0.5f * f0, 0.47f * f0, 1), envAD(0.45f, 0.02f, 0.14f), 0.22f, 1.5f,
             constant(0.6f));
    recedingTail(tail, sr);
    mixInto(b, tail, at(sr, 0.02f), 1);
    addReverb(b, sr, 0.24f, 0.84f, 0.32f, 1.3f);
    return finish(std::move(b), sr, 0.85f, 28);
}

// Shapes a chirp with two moving band filters into a vowel-like body, then sets noise, bubbles and
// a low thump around it.
Sound jorvShot(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.8f);
    const float f = range(170, 200, rng.uniform());
    const float d = range(0.32f, 0.38f, rng.uniform());
    Buffer body = zeros(sr, d);
    // Rises from f to 2.3 f over the first 22 percent, then falls to 0.75 f. For f = 180 that is
    // 180, 414 and 135 Hz. Both branches give 2.3 f at the joint, so the pitch doesn't jump.
    const Curve pitch = [f](float t) {
        if (t < 0.22f)
            return f * (1 + 1.3f * std::sin(1.5708f * t / 0.22f));
        return f * (2.3f - 1.55f * std::pow((t - 0.22f) / 0.78f, 0.7f));
    };
    addChirp(body, sr, 0, d, pitch, envAD(d, 0.006f, 0.6f * d), 1, 0.5f, [](float t) { return 3.2f - 2.2f * t; });
    Biquad first, second;
    const size_t n = body.size();
    for (size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {
            const float p = static_cast<float>(i) / static_cast<float>(n);
            // The centre goes from 420 up to 1320 Hz and back by 71 percent of the body, then
            // stays. Without the min the sine would turn negative and pull it below 420.
            first.bandPass(420 + 900 * std::sin(3.14159f * std::min(1.4f * p, 1.0f)), 3, sr);
            second.bandPass(1300 + 1100 * std::sin(3.14159f * std::min(1.2f * p, 1.0f)), 4, sr);
        }
        const float x = body[i];
        const float y1 = first.process(x);
        const float y2 = second.process(x);
        // Part of the unfiltered body is kept, so the sound doesn't vanish between the two bands.
        body[i] = 0.35f * x + 1.4f * y1 + 0.8f * y2;
    }
    mixInto(b, body, at(sr, 0.008f), 0.6f);
    addNoise(b, sr, 0, 0.04f, 0.5f, 900, 0, 0.0005f, 0.025f, rng, 0);
    addBubble(b, sr, 0, range(7, 10, rng.uniform()), 0.45f, rng);
    addGrains(b, sr, at(sr, 0.02f), 0.4f, 170, rng, bubbles(sr, 1, 4.5f, 0.16f));
    addCrackle(b, sr, at(sr, 0.02f), 0.3f, [](float t) { return 10 + 140 * (1 - t); }, 0.16f, rng, 0.85f);
    addChirp(b, sr, 0, 0.14f, glide(75, 44, 1), envAD(0.14f, 0.003f, 0.05f), 0.55f, 0, nullptr);
    addReverb(b, sr, 0.2f, 0.8f, 0.4f, 1.0f);
    return finish(std::move(b), sr, 0.85f, 28);
}

// The explosion alone, without reverb or finish, which revavariBlast applies to the whole. It goes
// on with the caller's Rng, so its draws depend on how many the charge-up used.
Buffer revavariBlastBody(float sr, Rng& rng)
{
    Buffer blast = zeros(sr, 1.6f);
    addNoise(blast, sr, 0, 0.012f, 1, 3000, 0.5f, 0.00005f, 0.008f, rng, 0);
    addChirp(blast, sr, 0, 0.9f, glide(72, 27, 0.6f), envAD(0.9f, 0.002f, 0.3f), 0.9f, 0, nullptr);
    addNoise(blast, sr, 0, 0.9f, 0.7f, 220, 0, 0.002f, 0.55f, rng, 0);
    addNoise(blast, sr, 0, 0.3f, 0.45f, 1400, 0.7f, 0.0008f, 0.12f, rng, 0);
    // Kept apart from blast, so that the distortion and the filter below touch the growl alone.
    Buffer growl = zeros(sr, 0.8f);
    addChirp(growl, sr, 0, 0.8f, glide(58, 44, 1), envAD(0.8f, 0.003f, 0.28f), 0.8f, 1.007f,
             [](float t) { return 0.6f + 4 * (1 - t); });
    // Soft clipping, scaled so that an input of 1 comes out at 1: 0.2 rises to about 0.54, while
    // loud samples flatten out.
    for (float& x : growl)
        x = std::tanh(3.0f * x) * 1.0049698f;
    // Must follow the clipping, which adds overtones; this filter takes down those above 2500 Hz.
    Biquad lp;
    lp.lowPass(2500, sr);
    for (float& x : growl)
        x = lp.process(x);
    mixInto(blast, growl, 0, 0.45f);
    float m[5];
    for (float& v : m)
        v = rng.uniform();
    addModes(blast, sr, 0,
             {{range(410, 430, m[0]), 0.7f, 0.22f},
              {range(1110, 1150, m[1]), 0.55f, 0.16f},
              {range(1960, 2010, m[2]), 0.4f, 0.12f},
              {range(3090, 3150, m[3]), 0.3f, 0.08f},
              {range(4380, 4450, m[4]), 0.2f, 0.05f}},
             rng, 0.0003f);
    addChirp(blast, sr, 0, 0.24f, glide(3400, 280, 0.5f), envAD(0.24f, 0.001f, 0.08f), 0.3f, 1,
             [](float t) { return 1.8f * (1 - t); });
    addCrackle(blast, sr, at(sr, 0.01f), 0.8f, [](float t) { return 6 + 180 * (1 - t); }, 0.2f, rng, 1);
    // This envelope is zero at both ends, so the late whistle starts and stops without a click.
    addChirp(blast, sr, at(sr, 0.3f), 0.7f, glide(1400, 520, 1),
             [](float t) { return (1 - t) * std::sin(3.14159f * t); }, 0.07f, 0, nullptr);
    return blast;
}

// A charge-up of 0.40 to 0.46 s with ticks that speed up, then the blast body at the moment it
// ends. The 2.2 s buffer holds even the latest 1.6 s body without growing.
Sound revavariBlast(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 2.2f);
    const float d = range(0.40f, 0.46f, rng.uniform());
    addChirp(b, sr, 0, d, glide(220, 1900, 1.3f), [](float t) { return std::pow(t, 1.5f); }, 0.3f, 1,
             [](float t) { return 0.6f + 1.4f * t; });
    addChirp(b, sr, 0, d,
             [](float t) { return (600 + 700 * t) * (1 + 0.06f * std::sin(6.2831853f * t * (4 + 13 * t))); },
             [](float t) { return t; }, 0.12f, 0, nullptr);
    float tau = 0.0f;
    float gap = 0.06f;
    // Ticks start at 0, 0.06, 0.108 and 0.1464 s, each gap 0.8 of the last. Their number depends
    // on d, and so does the number of draws made before the blast.
    while (tau < d - 0.01f) {
        const float a = rng.uniform();
        const float c = rng.uniform();
        addModes(b, sr, at(sr, tau),
                 {{range(2200, 2900, a), 0.018f, 0.12f + 0.25f * tau / d}, {range(4300, 5200, c), 0.01f, 0.06f}},
                 rng, 0.0001f);
        tau += gap;
        // The floor keeps the loop finite: gaps shrinking by 0.8 without it add up to just 0.06 /
        // 0.2 = 0.3 s, short of the 0.39 s or more that the loop must reach.
        gap = std::max(0.8f * gap, 0.011f);
    }
    mixInto(b, revavariBlastBody(sr, rng), at(sr, d), 1);
    addReverb(b, sr, 0.3f, 0.88f, 0.3f, 1.8f);
    return finish(std::move(b), sr, 0.95f, 22);
}

// A short rising chirp, then a click at 65 ms, just before the chirp ends at 70 ms.
Sound crucibleStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.2f);
    const float u1 = rng.uniform();
    const float u2 = rng.uniform();
    addChirp(b, sr, 0, 0.07f, glide(850 + 100 * u1, 1400 + 200 * u2, 1), envSwell(0.6f, 1, 1), 0.3f, 3,
             constant(0.3f));
    const float u3 = rng.uniform();
    const float u4 = rng.uniform();
    addModes(b, sr, at(sr, 0.065f), {{range(3400, 3800, u3), 0.02f, 0.22f}, {range(5100, 5500, u4), 0.012f, 0.1f}},
             rng, 0.0001f);
    addNoise(b, sr, 0, 0.06f, 0.05f, 3000, 0.8f, 0.01f, 0.04f, rng, 0);
    return finish(std::move(b), sr, 0.6f, 28);
}

Sound jorvStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.3f);
    addSweptNoise(b, sr, 0, 0.12f, glide(380, 900, 1), 0.9f, envSwell(0.35f, 1, 1.5f), 0.22f, rng,
                  FilterType::LowPass);
    // Gives 3 to 6 bubbles for draws below 1; a draw of 0.5 gives 5.
    const int count = 3 + static_cast<int>(4 * rng.uniform());
    for (int k = 0; k < count; ++k) {
        const float p = rng.uniform();
        const float s = rng.uniform();
        const float m = rng.uniform();
        addBubble(b, sr, at(sr, 0.12f * p), 2 + 4.5f * s, range(0.15f, 0.35f, m), rng);
    }
    // The crackle's position is drawn inside the branch. No draw follows it, so skipping it shifts
    // nothing else.
    if (rng.uniform() < 0.5f) {
        const float w = rng.uniform();
        addCrackle(b, sr, at(sr, 0.02f + 0.08f * w), 0.02f, constant(300), 0.12f, rng, 0.9f);
    }
    return finish(std::move(b), sr, 0.6f, 28);
}

Sound revavariStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.25f);
    // Gives 4 to 7 taps for draws below 1. With gaps of 8 to 20 ms, even the seventh starts by
    // about 0.12 s.
    const int taps = 4 + static_cast<int>(4 * rng.uniform());
    float tau = 0.0f;
    for (int k = 0; k < taps; ++k) {
        const float a = rng.uniform();
        const float c = rng.uniform();
        const float e = rng.uniform();
        addModes(b, sr, at(sr, tau), {{range(1200, 2600, a), 0.02f, range(0.15f, 0.35f, c)}, {range(3000, 4200, e), 0.012f, 0.08f}},
                 rng, 0.0001f);
        tau += range(0.008f, 0.020f, rng.uniform());
    }
    addModes(b, sr, 0, {{range(180, 220, rng.uniform()), 0.05f, 0.3f}}, rng, 0.001f);
    addChirp(b, sr, at(sr, 0.04f), 0.05f, glide(700, 1100, 1), envSwell(0.5f, 1, 1), 0.12f, 0, nullptr);
    // This draw is made whether or not the ping is added; about one step in three gets it.
    if (rng.uniform() < 0.35f)
        addChirp(b, sr, at(sr, 0.1f), 0.035f, constant(2637), envAD(0.035f, 0.002f, 0.015f), 0.08f, 0, nullptr);
    return finish(std::move(b), sr, 0.6f, 28);
}

// A rush of noise for 0.10 to 0.13 s, then the impact: the layers from sample a on share that
// start, so the length drawn first moves them together.
Sound portalOpening(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 1.2f);
    const float d = range(0.10f, 0.13f, rng.uniform());
    // The cube swells the noise towards the impact, and the clamp closes it over the last 1.5 ms
    // so that it doesn't stop with a click. For d = 0.12 the closing starts at t = 0.9875.
    addSweptNoise(b, sr, 0, d, glide(350, 4200, 1.4f), 1.1f,
                  [d](float t) { return t * t * t * std::clamp(d * (1 - t) / 0.0015f, 0.0f, 1.0f); }, 0.55f, rng,
                  FilterType::BandPass);
    const int a = at(sr, d);
    addNoise(b, sr, a, 0.006f, 0.9f, 4200, 0.8f, 0.00005f, 0.003f, rng, 900);
    float u[4];
    for (float& v : u)
        v = rng.uniform();
    addModes(b, sr, a,
             {{range(1350, 1450, u[0]), 0.22f, 0.22f},
              {range(2280, 2400, u[1]), 0.17f, 0.16f},
              {range(3800, 4000, u[2]), 0.12f, 0.10f},
              {range(6000, 6400, u[3]), 0.08f, 0.06f}},
             rng, 0.0001f);
    addChirp(b, sr, a, 0.5f, glide(95, 36, 0.7f), envAD(0.5f, 0.003f, 0.16f), 0.7f, 0, nullptr);
    addNoise(b, sr, a, 0.3f, 0.35f, 170, 0, 0.002f, 0.2f, rng, 0);
    // The pitch climbs quickly from 300 Hz and levels off near 519.
    addChirp(b, sr, a, 0.55f, [](float t) { return 300 + 220 * (1 - std::exp(-6 * t)); },
             envAD(0.55f, 0.01f, 0.18f), 0.22f, 1, [](float t) { return 1.6f * (1 - t); });
    // Draws from the Rng it is handed, not a captured one; sr is the sole capture.
    const Grain ping = [sr](Buffer& buf, int p, Rng& r, float intensity) {
        const float g1 = r.uniform();
        const float g2 = r.uniform();
        addModes(buf, sr, p, {{3000 + 6000 * g1, 0.04f + 0.08f * g2, 0.07f * intensity}}, r, 0.0003f);
    };
    addGrains(b, sr, a, 0.6f, 70, rng, ping);
    addReverb(b, sr, 0.3f, 0.86f, 0.3f, 1.5f);
    return finish(std::move(b), sr, 0.9f, 24);
}

Sound portalFizzle(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.7f);
    const float base = range(150, 175, rng.uniform());
    Buffer buzz = zeros(sr, 0.45f);
    // Odd harmonics at 1/h strength approach a square wave: for base 160 they start at 160, 480,
    // 800, 1120 and 1440 Hz. They fall by the same ratio, so they stay in tune with each other.
    for (int k = 1; k <= 9; k += 2) {
        const auto h = static_cast<float>(k);
        addChirp(buzz, sr, 0, 0.45f, glide(base * h, (0.52f * base) * h, 0.8f), envAD(0.45f, 0.004f, 0.16f), 0.5f / h,
                 0, nullptr);
    }
    float g = 1.0f;
    float target = 1.0f;
    // Makes the buzz stutter: g follows target by 2 percent a sample, which covers about 99
    // percent of a change within 220 samples and avoids hard steps.
    for (size_t i = 0; i < buzz.size(); ++i) {
        // A new target every 220 samples, about 5 ms at 44100 Hz. The interval is in samples, so
        // another rate changes the stutter's speed and the number of draws made before the
        // crackle.
        if (i % 220 == 0)
            target = rng.uniform() < 0.3f ? 0.15f : 1.0f;
        g += 0.02f * (target - g);
        buzz[i] *= g;
    }
    mixInto(b, buzz, 0, 0.55f);
    addCrackle(b, sr, 0, 0.5f, [](float t) { return 15 + 420 * (1 - t) * (1 - t); }, 0.3f, rng, 1);
    addNoise(b, sr, 0, 0.4f, 0.22f, 5200, 0.9f, 0.005f, 0.2f, rng, 2500);
    addChirp(b, sr, at(sr, 0.03f), 0.3f, glide(950, 160, 0.8f), envAD(0.3f, 0.004f, 0.1f), 0.22f, 0, nullptr);
    addReverb(b, sr, 0.14f, 0.78f, 0.4f, 0.8f);
    return finish(std::move(b), sr, 0.75f, 28);
}

Sound jorvSplash(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 1.6f);
    // Runs first and takes the Rng, so any draws it makes come before those of the noise and
    // crackle below.
    splashInto(b, sr, rng, 1.1f, 0.8f);
    // The cutoff swings between 250 and 1550 Hz, ever faster: the phase 2t + 3.5t² goes from 2 to
    // 9 cycles per unit of t.
    addSweptNoise(b, sr, 0, 1.2f, [](float t) { return 900 + 650 * std::sin(6.2831853f * (2 * t + 3.5f * t * t)); },
                  4, envSwell(0.18f, 1.2f, 1.8f), 0.4f, rng, FilterType::BandPass);
    addChirp(b, sr, 0, 0.45f, glide(85, 38, 0.7f), envAD(0.45f, 0.004f, 0.15f), 0.65f, 0, nullptr);
    // 98 Hz with a 4 percent wobble, 6.3 cycles over 0.9 s, which is 7 a second.
    addChirp(b, sr, at(sr, 0.02f), 0.9f, [](float t) { return 98 * (1 + 0.04f * std::sin(39.58407f * t)); },
             envAD(0.9f, 0.05f, 0.35f), 0.28f, 2, [](float t) { return 0.4f + 2 * (1 - t); });
    addCrackle(b, sr, 0, 0.7f, [](float t) { return 8 + 120 * (1 - t); }, 0.2f, rng, 0.9f);
    addReverb(b, sr, 0.28f, 0.85f, 0.35f, 1.5f);
    return finish(std::move(b), sr, 0.9f, 24);
}

Sound portalWhoosh(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 1.3f);
    const float len = range(0.95f, 1.15f, rng.uniform());
    const float peak = range(0.36f, 0.44f, rng.uniform());
    // Climbs from 260 to 2340 Hz at the peak, then sinks to about 515. 2340 is 260 * 9, so the
    // branches meet; changing one factor alone would make the cutoff jump.
    const Curve cutoff = [peak](float t) {
        if (t < peak)
            return 260 * std::pow(9.0f, t / peak);
        return 2340 * std::pow(0.22f, (t - peak) / (1 - peak));
    };
    addSweptNoise(b, sr, 0, len, cutoff, 1.3f, envSwell(peak, 2.2f, 1.7f), 0.8f, rng, FilterType::BandPass);
    // Flanges what b holds so far, the swept noise; layers added below stay unflanged.
    addFlange(b, sr, 0.6f, 6, [](float t) { return 0.5f - 0.5f * std::cos(6.2831853f * 1.3f * t); }, 0.55f);
    addChirp(b, sr, 0, len, [](float t) { return 42 + 30 * std::sin(3.14159f * t); }, envSwell(peak, 1.5f, 1.4f),
             0.4f, 0, nullptr);
    // peak is a fraction of len, not seconds: 0.4 of 1.05 s puts the thump at 0.42 s, where the
    // cutoff is highest.
    const auto a = static_cast<int>(peak * (len * sr));
    addNoise(b, sr, a, 0.008f, 0.35f, 1800, 0.6f, 0.0002f, 0.006f, rng, 0);
    const float u3 = rng.uniform();
    const float u4 = rng.uniform();
    addModes(b, sr, a, {{range(55, 65, u3), 0.18f, 0.45f}, {range(120, 140, u4), 0.1f, 0.2f}}, rng, 0.003f);
    // Two slightly detuned pairs, which beat about 2 and 3 times a second at the start. They begin
    // halfway to the peak and rise by half their pitch.
    for (float f : {330.0f, 332.046f, 495.0f, 498.003f})
        addChirp(b, sr, a / 2, 0.8f * len, glide(f, 1.5f * f, 1.2f), envSwell(0.45f, 1.8f, 1.5f), 0.05f, 0, nullptr);
    addReverb(b, sr, 0.3f, 0.85f, 0.35f, 1.4f);
    return finish(std::move(b), sr, 0.85f, 28);
}

// The reference to an array of four makes the compiler refuse any other length.
std::vector<Mode> clickModes(const float (&u)[4])
{
    return {{range(1700, 1900, u[0]), 0.04f, 0.35f},
            {range(3000, 3300, u[1]), 0.03f, 0.22f},
            {range(4600, 4900, u[2]), 0.02f, 0.12f},
            {range(260, 300, u[3]), 0.05f, 0.3f}};
}

Sound crucibleEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.95f);
    // Drawn first though used last, for the time of the second click, 80 to 100 ms in. Moving it
    // would shift the draws of both clicks.
    const float u1 = rng.uniform();
    float u[4];
    for (float& v : u)
        v = rng.uniform();
    addModes(b, sr, 0, clickModes(u), rng, 0.0002f);
    float e[4];
    for (float& v : e)
        v = rng.uniform();
    addModes(b, sr, at(sr, range(0.08f, 0.10f, u1)), clickModes(e), rng, 0.0002f);
    Buffer hum = zeros(sr, 0.42f);
    addChirp(hum, sr, 0, 0.42f, glide(380, 1250, 0.8f), envSwell(0.7f, 1.2f, 1.0f), 0.3f, 3, constant(0.35f));
    // Fades the hum between 0.5 and 1.0 of its level, from 60 times a second up to about 230 at
    // its end, which sounds rough rather than pulsing.
    for (size_t i = 0; i < hum.size(); ++i) {
        const float tau = static_cast<float>(i) / sr;
        hum[i] *= 0.75f + 0.25f * std::sin(6.2831853f * (60 * tau + 202 * tau * tau));
    }
    mixInto(b, hum, at(sr, 0.06f), 1);
    addChirp(b, sr, at(sr, 0.3f), 0.6f, constant(220), envSwell(0.35f, 1, 1.2f), 0.16f, 0, nullptr);
    addChirp(b, sr, at(sr, 0.3f), 0.6f, constant(440), envSwell(0.35f, 1, 1.2f), 0.08f, 0, nullptr);
    addChirp(b, sr, at(sr, 0.32f), 0.55f, constant(3520), envSwell(0.4f, 1, 1.2f), 0.025f, 0, nullptr);
    addChirp(b, sr, at(sr, 0.56f), 0.045f, constant(2093), envAD(0.045f, 0.003f, 0.02f), 0.12f, 0, nullptr);
    addChirp(b, sr, at(sr, 0.62f), 0.06f, constant(3136), envAD(0.06f, 0.003f, 0.025f), 0.1f, 0, nullptr);
    addNoise(b, sr, 0, 0.5f, 0.06f, 2400, 0.7f, 0.05f, 0.3f, rng, 0);
    addReverb(b, sr, 0.16f, 0.8f, 0.35f, 0.9f);
    return finish(std::move(b), sr, 0.75f, 28);
}

Sound jorvEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 0.9f);
    const float u1 = rng.uniform();
    const float u2 = rng.uniform();
    addModes(b, sr, 0, {{range(240, 280, u1), 0.05f, 0.4f}, {range(900, 1000, u2), 0.03f, 0.2f}}, rng, 0.0006f);
    addSweptNoise(b, sr, 0, 0.38f, [](float t) { return 300 + 650 * std::sin(3.14159f * t); }, 0.8f,
                  envSwell(0.4f, 1, 1.5f), 0.35f, rng, FilterType::LowPass);
    addGrains(b, sr, at(sr, 0.03f), 0.55f, 220, rng, bubbles(sr, 1, 6, 0.2f));
    // Four larger bubbles over the finer grains, placed at random between 0.05 and 0.40 s.
    for (int k = 0; k < 4; ++k) {
        const float p = rng.uniform();
        const float s = rng.uniform();
        addBubble(b, sr, at(sr, 0.05f + 0.35f * p), 5 + 4 * s, 0.3f, rng);
    }
    addCrackle(b, sr, at(sr, 0.06f), 0.06f, constant(400), 0.25f, rng, 0.9f);
    addCrackle(b, sr, at(sr, 0.3f), 0.08f, constant(400), 0.3f, rng, 0.9f);
    // 98 Hz with a 3 percent wobble, 4.2 cycles in 0.6 s, again 7 a second.
    addChirp(b, sr, at(sr, 0.25f), 0.6f, [](float t) { return 98 * (1 + 0.03f * std::sin(26.38938f * t)); },
             envSwell(0.4f, 1.2f, 1.2f), 0.22f, 2, constant(1.2f));
    addReverb(b, sr, 0.15f, 0.78f, 0.4f, 0.8f);
    return finish(std::move(b), sr, 0.75f, 28);
}

Sound revavariEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer b = zeros(sr, 1.25f);
    float u[4];
    for (float& v : u)
        v = rng.uniform();
    addModes(b, sr, 0,
             {{range(130, 150, u[0]), 0.12f, 0.8f},
              {range(300, 330, u[1]), 0.08f, 0.45f},
              {range(700, 760, u[2]), 0.05f, 0.25f},
              {range(1900, 2100, u[3]), 0.04f, 0.12f}},
             rng, 0.0015f);
    addNoise(b, sr, 0, 0.03f, 0.4f, 1800, 0.6f, 0.0003f, 0.015f, rng, 300);
    // Six clicks 70 ms apart from 0.12 s on. The jitter is at most 10 ms, so they can't change
    // places.
    for (int k = 0; k < 6; ++k) {
        const float a = rng.uniform();
        const float c = rng.uniform();
        const float e = rng.uniform();
        addModes(b, sr, at(sr, (0.12f + 0.07f * static_cast<float>(k)) + 0.01f * a),
                 {{range(2300, 2700, c), 0.016f, 0.22f}, {range(5200, 5800, e), 0.008f, 0.08f}}, rng, 0.0001f);
    }
    // Eight harmonics at 1/h strength make a sawtooth-like motor; the first rises from 18 to 50
    // Hz, the eighth from 144 to 400.
    for (int h = 1; h <= 8; ++h) {
        const auto fh = static_cast<float>(h);
        addChirp(b, sr, at(sr, 0.1f), 0.9f, glide(18 * fh, 50 * fh, 0.6f), envSwell(0.7f, 1, 1), 0.16f / fh, 0,
                 nullptr);
    }
    const float dingGains[3] = {0.1f, 0.033333335f, 0.02f};
    // Two dings of 1568 Hz with its third and fifth harmonics, 4704 and 7840 Hz, at a third and a
    // fifth of the gain.
    for (float start : {0.58f, 0.72f}) {
        for (int j = 0; j < 3; ++j)
            addChirp(b, sr, at(sr, start), 0.06f, constant(1568.0f * static_cast<float>(2 * j + 1)),
                     envAD(0.06f, 0.003f, 0.03f), dingGains[j], 0, nullptr);
    }
    addChirp(b, sr, at(sr, 0.4f), 0.75f,
             [](float t) { return (300 + 500 * std::sqrt(t)) * (1 + 0.05f * std::sin(56.54867f * t)); },
             envSwell(0.6f, 1, 1.3f), 0.12f, 0, nullptr);
    addReverb(b, sr, 0.17f, 0.8f, 0.4f, 0.9f);
    return finish(std::move(b), sr, 0.8f, 28);
}

} // namespace

// Ids outside 75 to 88 give a default Sound. 78 and 79 share crucibleShot and differ in the blue
// flag; note that the recipes take the rate before the seed, the reverse of this signature.
Sound render(SoundId id, uint32_t seed, float sampleRate)
{
    switch (static_cast<int>(id)) {
    case 75: return crucibleEquip(sampleRate, seed);
    case 76: return jorvEquip(sampleRate, seed);
    case 77: return revavariEquip(sampleRate, seed);
    case 78: return crucibleShot(sampleRate, seed, true);
    case 79: return crucibleShot(sampleRate, seed, false);
    case 80: return portalOpening(sampleRate, seed);
    case 81: return portalFizzle(sampleRate, seed);
    case 82: return jorvShot(sampleRate, seed);
    case 83: return jorvSplash(sampleRate, seed);
    case 84: return revavariBlast(sampleRate, seed);
    case 85: return portalWhoosh(sampleRate, seed);
    case 86: return crucibleStep(sampleRate, seed);
    case 87: return jorvStep(sampleRate, seed);
    case 88: return revavariStep(sampleRate, seed);
    default: return {};
    }
}

} // namespace tevak2::gunsoundfigures
