/*
 * Synthesises six sound effects, each from nothing but a sample rate and a seed. Every recipe
 * zeroes a buffer, mixes chirps, noise, modes or bubbles into it at sample offsets, treats the
 * whole mix, and moves it into finish. All variation comes from one Rng per call, so the order and
 * number of draws are part of the sound: an added or moved draw changes everything drawn after it
 * for the same seed. tripTakes, at the end, ties the recipes to their sound ids.
 */
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

// One full turn in radians: sin(kTripTwoPi * 9 * t) makes nine cycles while t goes from 0 to 1.
constexpr float kTripTwoPi = 6.2831853f;

// A rising charge built from three chirps that share the length d, ticks that crowd together
// towards d, and for about half the seeds a discharge right where the chirps stop.
Sound tripLaserCharge(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.6f);
    // The charge lasts at most 2.2 s of the 2.6 s buffer, which leaves 0.4 s or more for the
    // discharge and the reverb tail.
    const float d = drawnRange(1.5f, 2.2f, rng.uniform());
    const float f0 = drawnRange(160, 260, rng.uniform());
    const float fb = drawnRange(1800, 3200, rng.uniform());
    // The main sweep climbs from f0 to fb. Its level t^1.3 starts at 0, so the charge fades in
    // without a click, while the last function grows from 0.4 to 2.6.
    addChirp(buf, sr, 0, d, glide(f0, fb, 1.6f), [](float t) { return std::pow(t, 1.3f); }, 0.26f, 1,
             [](float t) { return 0.4f + 2.2f * t; });
    // A drone an octave below f0 with a 3% wobble: an f0 of 200 Hz gives 100 Hz moving between 97
    // and 103.
    addChirp(buf, sr, 0, d, [f0](float t) { return 0.5f * f0 * (1 + 0.03f * std::sin(kTripTwoPi * 9 * t)); },
             envSwell(0.95f, 1.6f, 1), 0.22f, 0, nullptr);
    // A faint whine that climbs from 0.9 to 1.5 times fb, so 1800 to 3000 Hz for an fb of 2000.
    // The t * t keeps it out of the early part, and the sine makes its level flutter between 0.4
    // and 1 times that curve.
    addChirp(buf, sr, 0, d, [fb](float t) { return 1.5f * fb * (0.6f + 0.4f * t); },
             [](float t) { return t * t * (0.7f + 0.3f * std::sin(kTripTwoPi * 23 * t)); }, 0.05f, 0, nullptr);
    // Ticks stop 20 ms before the charge ends. The loop below runs its body before its test, so
    // this guard is what would keep a very short charge free of ticks.
    const float end = d - 0.02f;
    if (end > 0.05f) {
        float c = 0.05f, gap = 0.16f;
        // Ticks fall at 0.05, 0.21, 0.348, 0.466 s and so on, each gap 14% shorter than the last.
        do {
            const float f = drawnRange(2400, 3100, rng.uniform());
            // The mode's last figure grows with c, from about 0.05 at the start towards 0.17 near
            // d, so the ticks build up along with the sweep.
            addModes(buf, sr, sampleAt(sr, c), {{f, 0.015f, 0.05f + 0.12f * c / d}}, rng, 0.0001f);
            c += gap;
            // The floor of 14 ms is what ends the loop. Gaps that only shrank by 0.86 would add up
            // to 0.16 / 0.14 = 1.14 s, so c would stall near 1.19 s and never reach an end of 1.48
            // s or more.
            gap = std::max(0.86f * gap, 0.014f);
        } while (c < end);
    }
    // The discharge, a noise burst with a chirp falling from 2600 to 400 Hz, starts on the sample
    // where the charge ends. At the latest it is over by 2.2 + 0.12 = 2.32 s, still inside the
    // buffer.
    if (rng.uniform() < 0.5f) {
        const int at = sampleAt(sr, d);
        addNoise(buf, sr, at, 0.05f, 0.4f, 3600, 0.8f, 0.0005f, 0.03f, rng, 0);
        addChirp(buf, sr, at, 0.12f, glide(2600, 400, 0.5f), envAD(0.12f, 0.001f, 0.04f), 0.25f, 0, nullptr);
    }
    // The reverb comes after every layer so that the ticks and the discharge ring in the same
    // space as the sweep.
    addReverb(buf, sr, 0.3f, 0.85f, 0.3f, 1.4f);
    return finish(std::move(buf), sr, 0.7f, 60);
}

// A shimmering chord of six partials over one base pitch f. The ratios 2.52 and 4.03 lie off the
// harmonic series, and each partial has its own detuning, start and wobble, so the partials drift
// against each other instead of fusing into one tone.
Sound tripShimmer(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 3.0f);
    const float f = drawnRange(520, 880, rng.uniform());
    for (float ratio : {1.0f, 1.5f, 2.0f, 2.52f, 3.0f, 4.03f}) {
        const float detune = drawnRange(0.995f, 1.005f, rng.uniform());
        // A start of at most 0.5 s plus the 2.3 s chirp ends by 2.8 s, within the 3 s buffer.
        const int start = sampleAt(sr, drawnRange(0, 0.5f, rng.uniform()));
        const float v = drawnRange(0.3f, 1.1f, rng.uniform());
        // With f at 600 and a ratio of 1.5 the partial sits at 900 Hz before detuning and wobbles
        // by 1.2%, about 11 Hz either way. The 2.3 in the sine repeats the chirp's length and has
        // to follow it if that changes. Dividing the level by the ratio makes high partials
        // quieter: 0.08 for the first, about 0.02 for the last.
        addChirp(buf, sr, start, 2.3f,
                 [f, ratio, detune, v](float t) { return f * ratio * detune * (1 + 0.012f * std::sin(kTripTwoPi * v * 2.3f * t)); },
                 envSwell(0.25f, 1.4f, 2), 0.08f / ratio, 0, nullptr);
    }
    // The sweep function starts at 0 and stays between 0 and 1, so the flanger eases in from one
    // end of its range.
    addFlange(buf, sr, 1, 7, [](float t) { return 0.5f - 0.5f * std::cos(kTripTwoPi * 0.8f * t); }, 0.4f);
    addReverb(buf, sr, 0.4f, 0.9f, 0.25f, 2.2f);
    return finish(std::move(buf), sr, 0.55f, 120);
}

// Builds an ordinary struck sound, decaying noise over three ringing modes, and plays it
// backwards: the fading tail becomes the swell and the strike becomes the abrupt end.
Sound tripReverseSwell(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.2f);
    const float centre = drawnRange(5000, 7500, rng.uniform());
    addNoise(buf, sr, 0, 1.8f, 0.5f, centre, 0.6f, 0.002f, 1.2f, rng, 0);
    // The three draws are taken in declarations of their own, which fixes which mode gets which
    // number and keeps them ahead of anything addModes draws from the same rng.
    const float u2 = rng.uniform(), u3 = rng.uniform(), u4 = rng.uniform();
    addModes(buf, sr, 0,
             {{drawnRange(310, 420, u2), 1.2f, 0.25f}, {drawnRange(900, 1100, u3), 0.9f, 0.18f},
              {drawnRange(2300, 2700, u4), 0.6f, 0.1f}},
             rng, 0.0004f);
    addReverb(buf, sr, 0.35f, 0.88f, 0.3f, 1.4f);
    // Reversing has to follow the reverb, so that the reverb's tail leads into the sound instead
    // of trailing it, and precede finish, which then gets the samples in playing order. The noise
    // fills only 1.8 s of the 2.2 s, so the first 0.4 s after the turn holds just what the modes
    // and the reverb left there.
    std::reverse(buf.begin(), buf.end());
    return finish(std::move(buf), sr, 0.6f, 80);
}

// Speech-like murmuring without words: a run of syllables, each made of two moving noise bands in
// the manner of vowel formants, some closed with a hiss.
Sound tripWhisper(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.0f);
    // The cast cuts off the fraction, so a draw of 0.6 gives 3 + 2 = 5 syllables, and draws below
    // 1 give 3 to 6.
    const int syllables = 3 + static_cast<int>(4.0f * rng.uniform());
    float c = 0.05f;
    for (int k = 0; k < syllables; ++k) {
        const float len = drawnRange(0.1f, 0.26f, rng.uniform());
        const float f1 = drawnRange(500, 900, rng.uniform());
        const float a2 = drawnRange(1300, 2500, rng.uniform());
        const float b2 = drawnRange(1100, 2700, rng.uniform());
        const float r = drawnRange(0.8f, 1.2f, rng.uniform());
        // Both bands share one start and one length, which makes them read as a single syllable.
        // The lower moves by at most 20%, for example from 700 to 770 Hz with an r of 1.1; the
        // upper glides freely between two drawn pitches.
        addSweptNoise(buf, sr, sampleAt(sr, c), len, glide(f1, f1 * r, 1), 4, envSwell(0.3f, 1.2f, 1.6f), 0.35f, rng,
                      FilterType::BandPass);
        addSweptNoise(buf, sr, sampleAt(sr, c), len, glide(a2, b2, 1), 6, envSwell(0.35f, 1.2f, 1.8f), 0.28f, rng,
                      FilterType::BandPass);
        // The hiss starts at 80% of the syllable and lasts 60 ms: for a syllable of 0.2 s it runs
        // from 0.16 to 0.22 s, slightly past the end. The chance is drawn for every syllable, hiss
        // or not.
        if (rng.uniform() < 0.4f)
            addNoise(buf, sr, sampleAt(sr, c + 0.8f * len), 0.06f, 0.22f, 6200, 1.2f, 0.004f, 0.04f, rng, 0);
        const float gap = drawnRange(0.02f, 0.12f, rng.uniform());
        // The next syllable starts after this one's full length plus a gap of at least 20 ms, so
        // the vowel bands of two syllables do not overlap.
        c = c + len + gap;
    }
    addReverb(buf, sr, 0.35f, 0.8f, 0.4f, 1.2f);
    return finish(std::move(buf), sr, 0.5f, 200);
}

// A string of bubbles that get smaller one by one, over a soft low tone that slides upwards.
Sound tripBloop(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.2f);
    const int bubbles = 3 + static_cast<int>(5.0f * rng.uniform());
    for (int i = 0; i < bubbles; ++i) {
        const auto fi = static_cast<float>(i);
        // Bubbles are 110 ms apart with up to 50 ms of jitter. The jitter is shorter than the
        // spacing, so they keep their order.
        const int start = sampleAt(sr, 0.02f + 0.11f * fi + drawnRange(0, 0.05f, rng.uniform()));
        const float r = drawnRange(2.5f, 9, rng.uniform());
        const float amp = drawnRange(0.25f, 0.45f, rng.uniform());
        // Each bubble loses 8% of its drawn radius per step: the seventh, with fi = 6, keeps 0.52
        // of it. The factor would turn negative at fi = 13, which limits how far the bubble count
        // can be raised.
        addBubble(buf, sr, start, r * (1 - 0.08f * fi), amp, rng);
    }
    const float from = drawnRange(90, 130, rng.uniform());
    const float to = drawnRange(260, 420, rng.uniform());
    addChirp(buf, sr, 0, 0.5f, glide(from, to, 0.7f), envAD(0.5f, 0.01f, 0.18f), 0.28f, 0, nullptr);
    addReverb(buf, sr, 0.25f, 0.8f, 0.35f, 1.0f);
    return finish(std::move(buf), sr, 0.65f, 50);
}

// Tuning through radio static: a noise band that sweeps up and down, a whistle partway through and
// four short blips over it. All of it then goes through one low-pass and a soft clipper, which
// gives the layers the same narrow, overdriven sound.
Sound tripRadio(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.4f);
    const float d = drawnRange(1.6f, 2.2f, rng.uniform());
    // The band's centre moves between 900 and 3500 Hz. The squared term speeds the sweep up: 0.7 +
    // 0.9 = 1.6 cycles by t = 1, most of them in the later part.
    addSweptNoise(
        buf, sr, 0, d,
        [](float t) { return 900 + 2600 * (0.5f + 0.5f * std::sin(kTripTwoPi * (0.7f * t + 0.9f * t * t))); }, 1.2f,
        envSwell(0.15f, 1, 0.8f), 0.4f, rng, FilterType::BandPass);
    // Where in the static the whistle comes, as a share of d: a d of 2 s and a p of 0.5 put it at
    // 1 s.
    const float p = drawnRange(0.35f, 0.65f, rng.uniform());
    // Drawn before the call because C++ leaves the order of evaluating function arguments open.
    // Draws written inside glide's arguments could swap the two pitches from one compiler to
    // another.
    const float u3 = rng.uniform(), u4 = rng.uniform();
    addChirp(buf, sr, static_cast<int>(d * sr * p), 0.35f, glide(drawnRange(700, 1400, u3), drawnRange(700, 1400, u4), 1),
             envSwell(0.5f, 1, 1), 0.12f, 0, nullptr);
    // The blips begin 50 ms into the whistle. Each lasts 60 ms and they are 70 ms apart, so the
    // last ends 0.05 + 0.21 + 0.06 = 0.32 s after the whistle's start, inside its 0.35 s.
    const float t0 = d * p + 0.05f;
    for (int k = 0; k < 4; ++k) {
        // Named first for the same reason as the whistle's pitches: a always feeds the start of
        // the glide and b its end.
        const float a = rng.uniform(), b = rng.uniform();
        addSweptNoise(buf, sr, sampleAt(sr, t0 + 0.07f * static_cast<float>(k)), 0.06f,
                      glide(drawnRange(600, 900, a), drawnRange(1500, 2400, b), 1), 5, envSwell(0.4f, 2, 1.6f), 0.22f,
                      rng, FilterType::BandPass);
    }
    Biquad lowPass;
    // The cutoff must stay under half the sample rate. At 44100 Hz it is 3200; at 6000 Hz the
    // second term wins with 2700.
    lowPass.lowPass(std::min(3200.0f, 0.45f * sr), sr);
    // The filter carries its state from sample to sample, so the buffer has to pass through once,
    // in order. The factor after tanh is 1 / tanh(1.8), which brings a filtered sample of 1 back
    // to 1 while quieter ones come out relatively louder.
    for (float& x : buf)
        x = std::tanh(1.8f * lowPass.process(x)) * 1.0561825f;
    return finish(std::move(buf), sr, 0.5f, 300);
}

} // namespace

// Registers every recipe above under its sound id. The lambdas hold sr by value, so they stay
// valid if they are called after this function has returned.
void tripTakes(TakeList& list, float sr)
{
    registerVariants(list, SoundId::TripLaserCharge, 4, 6750, [sr](uint32_t s) { return tripLaserCharge(sr, s); });
    registerVariants(list, SoundId::TripShimmer, 3, 23066, [sr](uint32_t s) { return tripShimmer(sr, s); });
    registerVariants(list, SoundId::TripReverseSwell, 3, 11870, [sr](uint32_t s) { return tripReverseSwell(sr, s); });
    registerVariants(list, SoundId::TripWhisper, 4, 46314, [sr](uint32_t s) { return tripWhisper(sr, s); });
    registerVariants(list, SoundId::TripBloop, 4, 45312, [sr](uint32_t s) { return tripBloop(sr, s); });
    registerVariants(list, SoundId::TripRadio, 3, 10961, [sr](uint32_t s) { return tripRadio(sr, s); });
}

} // namespace tevak2::recipes
