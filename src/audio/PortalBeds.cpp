/*
 * Builds looping background hums as stacks of synthesised layers. A table row pairs a sound id
 * with a length, a seed, finishing levels and a recipe, and portalBedTakes queues a closure for
 * each row. When such a closure runs, it makes a silent buffer and a freshly seeded generator, and
 * the recipe adds tones, noise and grains before ending in a reverb. The layers of a recipe share
 * one generator, so their order is part of the sound: a layer that draws more or fewer numbers
 * shifts the values of those after it.
 */
#include "audio/LoopSynth.h"
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"

#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

constexpr float kBedTwoPi = 6.2831853f;

using BedRecipe = void (*)(Buffer&, const LoopSpec&, Rng&);

// The returned grain copies its settings, so it stays valid after this function returns. The two
// draws sit in their own statement because C++ leaves the order of function arguments open, and a
// swapped order would change the sound for a given seed.
LoopGrain crackleGrain(float sr, float lowGain, float highGain, float brightness)
{
    return [=](Buffer& buf, int p, Rng& rng) {
        const float a = rng.uniform(), b = rng.uniform();
        addCrackle(buf, sr, p, 0.006f + 0.029f * a, constantCurve(280), lowGain + (highGain - lowGain) * b, rng,
                   brightness);
    };
}

LoopGrain pingGrain(float sr, float lowHz, float highHz, float t60, float amp)
{
    return [=](Buffer& buf, int p, Rng& rng) {
        const float a = rng.uniform(), b = rng.uniform(), c = rng.uniform();
        // With a range of 3500 to 7500 and a draw of 0.5, f is 5500 Hz and the second mode sits at
        // 15180 Hz. The draws b and c vary the decay and level of the first mode, while the second
        // keeps fixed shares of t60 and amp.
        const float f = lowHz + (highHz - lowHz) * a;
        addModes(buf, sr, p, {{f, t60 * (0.5f + 0.5f * b), amp * (0.4f + 0.6f * c)}, {2.76f * f, 0.4f * t60, 0.25f * amp}},
                 rng, 0.0004f);
    };
}

LoopGrain bedBubble(float sr, float radiusBase, float radiusSpread, float ampBase, float ampSpread)
{
    return [=](Buffer& buf, int p, Rng& rng) {
        const float a = rng.uniform(), b = rng.uniform();
        addBubble(buf, sr, p, radiusBase + radiusSpread * a, ampBase + ampSpread * b, rng);
    };
}

// A whole number of cycles brings the curve at t = 1 back to its value at t = 0, which a looping
// layer needs to join up. For example, bedWave(2600, 600, 1) swings between 2000 and 3200 and ends
// where it began.
Curve bedWave(float base, float depth, float cycles, float phase = 0)
{
    return [=](float t) { return base + depth * std::sin(kBedTwoPi * cycles * t + phase); };
}

// The tremolo rates are tied to this bed's length in kBeds: 0.625, 1.25 and 0.3125 Hz make 2, 4
// and 1 full swings in 3.2 seconds. Changing the length breaks that fit unless the rates change
// too.
void crucibleHum(Buffer& b, const LoopSpec& s, Rng& rng)
{
    loopTone(b, s, 110, 0.2f, 0, 0, 0.625f, 0.25f, 0, 0);
    loopTone(b, s, 220, 0.18f, 0, 0, 0.625f, 0.3f, 0, 0.4f);
    loopTone(b, s, 330, 0.05f);
    loopTone(b, s, 440, 0.06f, 0, 0, 1.25f, 0.4f, 0, 0);
    loopTone(b, s, 3520, 0.03f, 5, 5, 0.3125f, 0.5f, 0, 0);
    loopTone(b, s, 5274, 0.01f, 4, 4, 0.3125f, 0.6f, 0, 3.14159f);
    loopFM(b, s, 1320, 2640, 0.35f, 0.025f, 0.625f, 0.6f, 0, 0);
    loopNoise(b, s, rng, 0.03f, FilterType::BandPass, 0.8f, bedWave(2600, 600, 1), nullptr);
    loopNoise(b, s, rng, 0.05f, FilterType::LowPass, 0.707f, constantCurve(260), bedWave(0.75f, 0.25f, 2));
    loopReverb(b, s, 0.12f, 0.8f, 0.4f);
}

void jorvHum(Buffer& b, const LoopSpec& s, Rng& rng)
{
    const float sr = s.sampleRate;
    // Two bubble layers split the sizes: sparse ones with a radius setting from 2.5 up to 9, then
    // dense, quieter ones from 0.8 up to 2.2.
    loopGrains(b, s, 14, rng, bedBubble(sr, 2.5f, 6.5f, 0.12f, 0.18f));
    loopGrains(b, s, 60, rng, bedBubble(sr, 0.8f, 1.4f, 0.03f, 0.04f));
    // The cutoff stays between 200 and 760, since the two sines add at most 280 either way. Both
    // make whole cycles, 2 and 5, so the sum closes as well.
    loopNoise(b, s, rng, 0.14f, FilterType::LowPass, 0.9f,
              [](float t) { return 480 + 200 * std::sin(kBedTwoPi * 2 * t) + 80 * std::sin(kBedTwoPi * 5 * t + 1); },
              bedWave(0.7f, 0.3f, 3));
    loopGrains(b, s, 4, rng, crackleGrain(sr, 0.06f, 0.14f, 0.9f));
    loopFM(b, s, 98, 196, 1.1f, 0.09f, 0.278f, 0.4f, 6.9f, 0.25f);
    loopTone(b, s, 49, 0.08f);
    loopReverb(b, s, 0.1f, 0.78f, 0.45f);
}

void revavariHum(Buffer& b, const LoopSpec& s, Rng& rng)
{
    const float sr = s.sampleRate;
    for (int i = 1; i <= 12; ++i) {
        const float u = rng.uniform(), u2 = rng.uniform();
        const auto fi = static_cast<float>(i);
        // Partial i sounds at 47 * i with a level of 0.16 / i^0.8, so the first gets 0.16 and the
        // twelfth about 0.022. Tremolo rates climb in half-hertz steps from 6.5 to 12, each a
        // whole number of swings in the 4 second bed.
        loopTone(b, s, 47 * fi, 0.16f / std::pow(fi, 0.8f), 0, 0, 6 + 0.5f * fi, 0.15f, kBedTwoPi * u, kBedTwoPi * u2);
    }
    loopTone(b, s, 440, 0.05f, 4.5f, 55, 0.25f, 0.6f, 0, 0);
    loopTone(b, s, 662, 0.03f, 3, 40, 0.5f, 0.7f, 0, 2);
    loopGrains(b, s, 5.5f, rng, [sr](Buffer& buf, int p, Rng& g) {
        const float a = g.uniform(), c = g.uniform(), d = g.uniform();
        addModes(buf, sr, p, {{2200 + 1200 * a, 0.015f, 0.06f + 0.08f * c}, {4800 + 1200 * d, 0.008f, 0.04f}}, g, 0.0001f);
    });
    loopGrains(b, s, 1.1f, rng, [sr](Buffer& buf, int p, Rng& g) {
        const float a = g.uniform(), c = g.uniform();
        addModes(buf, sr, p, {{900 + 400 * a, 0.03f, 0.12f}, {2600 + 400 * c, 0.02f, 0.06f}}, g, 0.0002f);
        // These draws come after addModes has been handed the same generator, so moving them up
        // beside a and c could change the values they get.
        const float d = g.uniform(), e = g.uniform();
        addChirp(buf, sr, p + sampleAt(sr, 0.01f), 0.12f, glide(500 + 200 * d, 900 + 400 * e, 1), envSwell(0.5f, 1, 1),
                 0.05f, 3, constantCurve(0.3f));
    });
    loopGrains(b, s, 0.7f, rng, [sr](Buffer& buf, int p, Rng& g) {
        // One draw picks between two pitches with even odds. The second chirp follows at three
        // times the pitch and a third of the level, so 1760 is paired with 5280.
        const float base = g.uniform() < 0.5f ? 1760.0f : 2349.0f;
        addChirp(buf, sr, p, 0.05f, constantCurve(base), envAD(0.05f, 0.003f, 0.02f), 0.03f, 0, nullptr);
        addChirp(buf, sr, p, 0.05f, constantCurve(3 * base), envAD(0.05f, 0.003f, 0.02f), 0.01f, 0, nullptr);
    });
    loopNoise(b, s, rng, 0.035f, FilterType::BandPass, 1, constantCurve(4200), bedWave(0.8f, 0.2f, 24));
    loopReverb(b, s, 0.1f, 0.78f, 0.45f);
}

void portalHumCrucible(Buffer& b, const LoopSpec& s, Rng& rng)
{
    for (int i = 1; i <= 9; ++i) {
        const float u = rng.uniform(), u2 = rng.uniform();
        const auto fi = static_cast<float>(i);
        // Odd partials are twice as strong as even ones before the 1 / i falloff: 0.12, 0.03, 0.04
        // for the first three. The tremolo cycles through 2, 3 and 1 times 0.588 Hz, and 0.588 Hz
        // makes two swings in 3.4 seconds.
        loopTone(b, s, 82.4f * fi, (i % 2 == 1 ? 0.12f : 0.06f) / fi, 0, 0, static_cast<float>((i % 3) + 1) * 0.588f,
                 0.25f, kBedTwoPi * u, kBedTwoPi * u2);
    }
    loopFM(b, s, 329.6f, 494.4f, 0.8f, 0.06f, 0.294f, 0.5f, 0.588f, 0.4f);
    loopNoise(b, s, rng, 0.16f, FilterType::BandPass, 3,
              [](float t) { return 1300 * std::pow(2.0f, 0.9f * std::sin(kBedTwoPi * 2 * t)); }, nullptr);
    loopNoise(b, s, rng, 0.08f, FilterType::LowPass, 0.707f, constantCurve(220), nullptr);
    loopGrains(b, s, 2.5f, rng, crackleGrain(s.sampleRate, 0.04f, 0.1f, 1));
    loopReverb(b, s, 0.15f, 0.82f, 0.35f);
}

void portalHumJorv(Buffer& b, const LoopSpec& s, Rng& rng)
{
    const float sr = s.sampleRate;
    // Sweeping the exponent instead of the frequency moves the band by equal ratios up and down,
    // here from about 309 to 875 around 520. The next layer does the same at 5 cycles against 3,
    // so the two sweeps drift in and out of step.
    loopNoise(b, s, rng, 0.2f, FilterType::BandPass, 2.5f,
              [](float t) { return 520 * std::pow(2.0f, 0.75f * std::sin(kBedTwoPi * 3 * t)); }, nullptr);
    loopNoise(b, s, rng, 0.14f, FilterType::BandPass, 3,
              [](float t) { return 1400 * std::pow(2.0f, 0.6f * std::sin(kBedTwoPi * 5 * t + 1.5708f)); }, nullptr);
    loopNoise(b, s, rng, 0.26f, FilterType::LowPass, 0.707f, constantCurve(170), bedWave(0.75f, 0.25f, 2));
    loopGrains(b, s, 22, rng, bedBubble(sr, 5, 9, 0.12f, 0.18f));
    loopGrains(b, s, 70, rng, bedBubble(sr, 1, 2, 0.03f, 0.04f));
    loopGrains(b, s, 6, rng, crackleGrain(sr, 0.05f, 0.12f, 0.85f));
    loopFM(b, s, 73.4f, 36.7f, 2, 0.1f, 0.5f, 0.4f, 7, 0.3f);
    loopReverb(b, s, 0.18f, 0.84f, 0.35f);
}

void portalHumInferno(Buffer& b, const LoopSpec& s, Rng& rng)
{
    // This tone and the next lie 0.6 Hz apart, so their sum swells and dips slowly instead of
    // holding a steady level.
    loopTone(b, s, 41, 0.3f);
    loopTone(b, s, 41.6f, 0.25f);
    loopTone(b, s, 61.5f, 0.12f, 0, 0, 0.227f, 0.5f, 0, 0);
    loopTone(b, s, 82, 0.1f, 0, 0, 0.455f, 0.6f, 0, 1);
    // The saws get their own buffer because the low pass below must shape them alone and leave the
    // tones already in b untouched.
    Buffer saw(s.length, 0.0f);
    loopSaw(saw, s, 55, 0.5f, 0.23f, 8, 0, 1);
    loopSaw(saw, s, 55.4f, 0.4f, 0.45f, 10, 1, 1);
    // The cutoff moves by a factor of 1.9 each way, from about 158 to 570.
    const Buffer f = loopFilter(saw, s, FilterType::LowPass, 4,
                                [](float t) { return 300 * std::pow(1.9f, std::sin(kBedTwoPi * t)); });
    for (size_t i = 0; i < s.length; ++i)
        b[i] += 0.35f * f[i];
    loopNoise(b, s, rng, 0.38f, FilterType::LowPass, 0.707f, constantCurve(90), bedWave(0.8f, 0.2f, 1));
    loopNoise(b, s, rng, 0.08f, FilterType::BandPass, 1, bedWave(320, 60, 3), nullptr);
    loopNoise(b, s, rng, 0.03f, FilterType::BandPass, 6, bedWave(2800, 500, 2), [](float t) {
        // x stays within 0 to 1, and cubing it narrows the swells: a midway 0.5 drops to 0.125
        // while the peak remains 1.
        const float x = 0.5f + 0.5f * std::sin(kBedTwoPi * 4 * t + 0.7f);
        return x * x * x;
    });
    loopGrains(b, s, 2.5f, rng, crackleGrain(s.sampleRate, 0.03f, 0.06f, 0.6f));
    loopReverb(b, s, 0.25f, 0.9f, 0.35f);
}

void portalHumSecond(Buffer& b, const LoopSpec& s, Rng& rng)
{
    const float sr = s.sampleRate;
    struct Partial {
        float freq, gain, tremoloHz, tremoloPhase;
    };
    // The upper four levels fall as 0.6 / 7, / 9, / 11 and / 13, or about 0.086 down to 0.046.
    // Tremolo rates of 0.24 and 0.48 Hz make about one and two swings in the 4.2 second bed, and
    // the phases step by 1.3 so the partials do not swell together.
    static constexpr Partial kPartials[] = {{130.8f, 0.12f, 0.24f, 0},
                                            {196, 0.6f / 7, 0.48f, 1.3f},
                                            {277.2f, 0.6f / 9, 0.24f, 2.6f},
                                            {370, 0.6f / 11, 0.48f, 3.9f},
                                            {529.6f, 0.6f / 13, 0.24f, 5.2f}};
    for (const Partial& p : kPartials)
        loopTone(b, s, p.freq, p.gain, 0.24f, 6, p.tremoloHz, 0.7f, 0, p.tremoloPhase);
    loopNoise(b, s, rng, 0.16f, FilterType::BandPass, 1.5f,
              [](float t) {
                  // The exponent cannot pass 1.4 in either direction, which keeps the centre
                  // between about 362 and 1352.
                  return 700 * std::pow(1.6f, std::sin(kBedTwoPi * t) + 0.4f * std::sin(kBedTwoPi * 3 * t + 2));
              },
              nullptr);
    loopNoise(b, s, rng, 0.025f, FilterType::BandPass, 1, constantCurve(6200), bedWave(0.6f, 0.4f, 2));
    // The thumps' tails fold back into the loop's start.
    Buffer thumps(s.length, 0.0f);
    // Each row holds a start in seconds and a level. The second pair starts 2.1 seconds after the
    // first, half of this bed's 4.2, so the double thump stays evenly spaced when the loop
    // repeats.
    const float hits[4][2] = {{0, 0.5f}, {0.32f, 0.5f}, {2.1f, 0.38f}, {2.42f, 0.38f}};
    for (const auto& h : hits)
        addChirp(thumps, sr, sampleAt(sr, h[0]), 0.5f, glide(48, 32, 1), envAD(0.5f, 0.012f, 0.14f), h[1], 0, nullptr);
    // Without this check a zero length would make the modulo below divide by zero.
    if (s.length > 0)
        for (size_t j = 0; j < thumps.size(); ++j)
            b[j % s.length] += thumps[j];
    loopGrains(b, s, 3, rng, pingGrain(sr, 2500, 6500, 0.5f, 0.05f));
    loopReverb(b, s, 0.32f, 0.92f, 0.3f);
}

void portalHumCirrus(Buffer& b, const LoopSpec& s, Rng& rng)
{
    Buffer choir(s.length, 0.0f);
    // The voices come in close pairs, such as 219.11 and 220.76 Hz, whose small gaps make the
    // choir shimmer. A random phase for each voice keeps them from starting aligned.
    static constexpr float kVoices[8][2] = {{219.11226f, 5},  {220.76378f, 5.3f}, {276.08145f, 5.6f},
                                            {278.16238f, 5.9f}, {328.27002f, 5},  {330.7443f, 5.3f},
                                            {438.22452f, 5.6f}, {441.52756f, 5.9f}};
    for (const auto& v : kVoices) {
        const float u = rng.uniform();
        loopSaw(choir, s, v[0], 0.18f, v[1], 14, kBedTwoPi * u, 1.15f);
    }
    auto vowel = [](float base, float depth) {
        // The inner lambda copies base and depth because the outer parameters are gone once it is
        // returned. The curve moves downwards from base: vowel(730, 400) starts at 530 and runs
        // between 330 and 730.
        return [base, depth](float t) { return base - depth * (0.5f + 0.5f * std::sin(kBedTwoPi * t)); };
    };
    // The three bands run in parallel, each filtering the raw choir. Feeding one band's output to
    // the next would leave little but their overlap.
    const Buffer f1 = loopFilter(choir, s, FilterType::BandPass, 7, vowel(730, 400));
    const Buffer f2 = loopFilter(choir, s, FilterType::BandPass, 9, vowel(1090, 220));
    const Buffer f3 = loopFilter(choir, s, FilterType::BandPass, 14, vowel(2440, 200));
    for (size_t i = 0; i < s.length; ++i)
        b[i] += 2.4f * f1[i] + 1.8f * f2[i] + 0.9f * f3[i] + 0.04f * choir[i];
    loopTone(b, s, 1760, 0.025f, 0, 0, 0.21f, 0.8f, 0, 0);
    loopTone(b, s, 2640, 0.018f, 0, 0, 0.42f, 0.8f, 0, 1.7f);
    loopTone(b, s, 3520, 0.012f, 0, 0, 0.63f, 0.8f, 0, 3.1f);
    loopTone(b, s, 5280, 0.006f, 0, 0, 0.21f, 0.9f, 0, 4.4f);
    loopNoise(b, s, rng, 0.05f, FilterType::BandPass, 0.7f, constantCurve(5200), nullptr);
    loopNoise(b, s, rng, 0.04f, FilterType::BandPass, 1.2f, bedWave(1300, 300, 2), bedWave(0.6f, 0.4f, 3, 1));
    loopReverb(b, s, 0.38f, 0.9f, 0.2f);
}

void portalHumZodazed(Buffer& b, const LoopSpec& s, Rng& rng)
{
    // The second frequency is 3.5 times the first here and in the third FM layer, but twice the
    // first in the second one.
    loopFM(b, s, 523.3f, 1831.5f, 0.6f, 0.07f, 0.25f, 0.6f, 0.75f, 0.7f);
    loopFM(b, s, 784, 1568, 0.4f, 0.05f, 0.5f, 0.5f, 0.5f, 0.6f);
    loopFM(b, s, 659.3f, 2307.5f, 0.5f, 0.035f, 0.25f, 0.5f, 1, 0.8f);
    loopTone(b, s, 65.4f, 0.18f, 0, 0, 0.25f, 0.4f, 0, 0);
    loopTone(b, s, 98, 0.12f, 0, 0, 0.5f, 0.5f, 0, 1);
    loopTone(b, s, 130.8f, 0.05f, 0, 0, 0.75f, 0.5f, 0, 0);
    loopNoise(b, s, rng, 0.08f, FilterType::BandPass, 0.8f, bedWave(900, 300, 1), bedWave(0.6f, 0.4f, 2, 0.5f));
    loopGrains(b, s, 3.5f, rng, pingGrain(s.sampleRate, 3500, 7500, 0.25f, 0.05f));
    loopReverb(b, s, 0.32f, 0.88f, 0.3f);
}

void portalHumJade(Buffer& b, const LoopSpec& s, Rng& rng)
{
    static constexpr float kPartials[7][2] = {{262, 0.16f}, {263.6f, 0.14f}, {723, 0.09f}, {725.2f, 0.07f},
                                              {1412, 0.05f}, {2330, 0.028f}, {3480, 0.014f}};
    // Two draws per partial set its starting phases. The k % 3 pattern then gives tremolo rates of
    // 0.278, 0.556 and 0.834 Hz, close to 1, 2 and 3 swings in 3.6 seconds.
    for (int k = 0; k < 7; ++k) {
        const float u = rng.uniform(), u2 = rng.uniform();
        loopTone(b, s, kPartials[k][0], kPartials[k][1], 0, 0, static_cast<float>((k % 3) + 1) * 0.278f, 0.35f,
                 kBedTwoPi * u, kBedTwoPi * u2);
    }
    for (int k = 1; k <= 6; ++k)
        loopTone(b, s, 50.0f * static_cast<float>(k), 0.05f / static_cast<float>(k));
    loopFM(b, s, 131, 131, 0.5f, 0.07f, 0.556f, 0.5f, 0, 0);
    loopGrains(b, s, 5, rng, pingGrain(s.sampleRate, 3000, 7500, 0.2f, 0.04f));
    loopNoise(b, s, rng, 0.04f, FilterType::BandPass, 1.2f, constantCurve(1800), bedWave(0.7f, 0.3f, 2));
    loopReverb(b, s, 0.22f, 0.86f, 0.3f);
}

struct BedRow {
    SoundId id;
    // Several recipes choose modulation rates to fit this length, so adjust both together.
    float seconds;
    uint32_t seed;
    float peak;
    float highPassHz;
    BedRecipe recipe;
};

// Queued takes keep references to these rows, so the table must outlive them, which its static
// storage ensures.
const BedRow kBeds[] = {
    {SoundId::CrucibleHum, 3.2f, 43424, 0.5f, 30, crucibleHum},
    {SoundId::JorvHum, 3.6f, 8352, 0.5f, 30, jorvHum},
    {SoundId::RevavariHum, 4.0f, 45216, 0.5f, 30, revavariHum},
    {SoundId::PortalHumCrucible, 3.4f, 43504, 0.5f, 30, portalHumCrucible},
    {SoundId::PortalHumJorv, 4.0f, 8432, 0.55f, 30, portalHumJorv},
    {SoundId::PortalHumInferno, 4.4f, 3711, 0.55f, 22, portalHumInferno},
    {SoundId::PortalHumSecond, 4.2f, 24269, 0.5f, 24, portalHumSecond},
    {SoundId::PortalHumCirrus, 4.8f, 44666, 0.5f, 30, portalHumCirrus},
    {SoundId::PortalHumZodazed, 4.0f, 61669, 0.5f, 30, portalHumZodazed},
    {SoundId::PortalHumJade, 3.6f, 6878, 0.5f, 30, portalHumJade},
};

// Queues the one take of a bed: its loop built from the row's seed, then peaked and high-passed.
void registerLoopBed(TakeList& list, const BedRow& row, float sr)
{
    // The row is captured by reference and sr by value, so a caller may not pass a temporary row
    // if the closure runs after this function returns.
    addSingle(list, row.id, [&row, sr] {
        // The cast drops any fraction of a sample: 3.2 seconds at 44100 gives 141120.
        const LoopSpec spec{sr, static_cast<size_t>(sr * row.seconds)};
        // Seeding inside the closure makes a bed independent of which others were built before it,
        // or how often.
        Rng rng = Rng::fromSeed(row.seed);
        // Recipes add to what is already there, so the buffer has to start at zero.
        Buffer buf(spec.length, 0.0f);
        row.recipe(buf, spec, rng);
        return finishLoop(std::move(buf), sr, row.peak, row.highPassHz);
    });
}

} // namespace

void portalBedTakes(TakeList& list, float sr)
{
    // Iterating by reference matters: a copied row would die at the end of each pass while its
    // closure still pointed to it.
    for (const BedRow& row : kBeds)
        registerLoopBed(list, row, sr);
}

} // namespace tevak2::recipes
