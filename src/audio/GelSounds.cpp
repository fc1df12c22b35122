/*
 * Synthesises gel sounds, ticks and jingles as float buffers and registers them. Each one-shot
 * recipe adds tones, and in most cases swept noise and bubbles, into a zeroed buffer and then
 * hands it to finish; the sliding bed uses the loop functions and finishLoop instead. Seeded
 * recipes take their random values from one local generator, so adding, removing or moving a draw
 * changes the ones after it and with them the sound.
 */
#include "audio/LoopSynth.h"
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"

#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

Sound gelSquish(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.32f);
    const float f0 = drawnRange(110, 140, rng.uniform());
    addChirp(buf, sr, 0, 0.09f, glide(f0, 55, 1), envAD(0.09f, 0.002f, 0.03f), 0.5f, 0, nullptr);
    const float fc = drawnRange(1700, 2200, rng.uniform());
    addSweptNoise(buf, sr, 0, 0.16f, glide(fc, 380, 0.8f), 1.6f, envAD(0.16f, 0.003f, 0.05f), 0.55f, rng,
                  FilterType::BandPass);
    for (int k = 0; k < 5; ++k) {
        // Start, radius and amplitude go into named values first because C++ leaves the order of
        // argument evaluation open; drawn inside the addBubble call, the same seed could sound
        // different between builds.
        const int start = sampleAt(sr, drawnRange(0.01f, 0.12f, rng.uniform()));
        const float radius = drawnRange(1.6f, 4.5f, rng.uniform());
        const float amp = drawnRange(0.1f, 0.22f, rng.uniform());
        addBubble(buf, sr, start, radius, amp, rng);
    }
    return finish(std::move(buf), sr, 0.7f, 40);
}

Sound gelPeel(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.3f);
    const float d = drawnRange(0.12f, 0.17f, rng.uniform());
    const float fc = drawnRange(2400, 3000, rng.uniform());
    // The envelope 4 * t * t * (1 - t) is zero at both ends and peaks late, at t = 2/3 with 0.59,
    // so the noise swells before it breaks off.
    addSweptNoise(buf, sr, 0, d, glide(320, fc, 1.3f), 2.4f, [](float t) { return 4 * t * t * (1 - t); }, 0.6f, rng,
                  FilterType::BandPass);
    const float radius = drawnRange(0.9f, 1.4f, rng.uniform());
    addBubble(buf, sr, static_cast<int>(d * sr * 0.95f), radius, 0.3f, rng);
    return finish(std::move(buf), sr, 0.6f, 60);
}

Sound gelBounce(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.5f);
    const float f0 = drawnRange(170, 200, rng.uniform());
    addChirp(buf, sr, 0, 0.36f, glide(f0, 2.6f * f0, 0.7f), envAD(0.36f, 0.004f, 0.12f), 0.6f, 1.5f,
             [](float t) { return 1.6f * (1 - t); });
    // Starts an octave below the main chirp and climbs less: f0 = 180 gives 90 to 162 Hz against
    // 180 to 468 Hz.
    addChirp(buf, sr, 0, 0.2f, glide(0.5f * f0, 0.9f * f0, 1), envAD(0.2f, 0.002f, 0.06f), 0.35f, 0, nullptr);
    addSweptNoise(buf, sr, 0, 0.08f, glide(2000, 500, 1), 1.4f, envAD(0.08f, 0.002f, 0.025f), 0.3f, rng,
                  FilterType::BandPass);
    for (int k = 0; k < 3; ++k) {
        const int start = sampleAt(sr, drawnRange(0, 0.05f, rng.uniform()));
        const float radius = drawnRange(2, 4, rng.uniform());
        addBubble(buf, sr, start, radius, 0.12f, rng);
    }
    return finish(std::move(buf), sr, 0.75f, 40);
}

Sound chamberTickTake(float sr, uint32_t seed, bool hurry)
{
    // Both tones scale with f, so hurry raises them together, the lower one from 511.5 to 744 Hz
    // at its start; the noise click stays the same.
    const float f = hurry ? 2400.0f : 1650.0f;
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.12f);
    addChirp(buf, sr, 0, 0.035f, glide(f, 0.82f * f, 1), envAD(0.035f, 0.0005f, 0.008f), 0.55f, 0, nullptr);
    addChirp(buf, sr, 0, 0.1f, glide(0.31f * f, 0.29f * f, 1), envAD(0.1f, 0.001f, 0.03f), 0.22f, 0, nullptr);
    addSweptNoise(buf, sr, 0, 0.02f, glide(5200, 3000, 1), 2, envAD(0.02f, 0.0005f, 0.004f), 0.35f, rng,
                  FilterType::BandPass);
    return finish(std::move(buf), sr, 0.6f, 200);
}

Sound chamberJingle(float sr, bool finale)
{
    static constexpr float kNotes[4] = {392, 523.25f, 587.33f, 783.99f};
    const float spacing = finale ? 0.23f : 0.11f;
    const float len = finale ? 0.82f : 0.45f;
    // Leaves room for the last tail: the finale's low tone ends at 0.68 + 1.1 = 1.78 s, the short
    // form's third note at 0.22 + 0.45 = 0.67 s.
    Buffer buf = zeroBuffer(sr, finale ? 2.0f : 0.9f);
    for (int i = 0; i < (finale ? 4 : 3); ++i) {
        const float f = kNotes[i];
        const int start = static_cast<int>(spacing * (sr * static_cast<float>(i)));
        addChirp(buf, sr, start, len, constantCurve(f), envAD(len, 0.014f, 0.18f), 0.48f, 0, nullptr);
        addChirp(buf, sr, start, 0.26f, constantCurve(2 * f), envAD(0.26f, 0.006f, 0.08f), 0.15f, 0, nullptr);
    }
    if (finale)
        addChirp(buf, sr, sampleAt(sr, 0.68f), 1.1f, constantCurve(196), envAD(1.1f, 0.08f, 0.36f), 0.35f, 0, nullptr);
    return finish(std::move(buf), sr, 0.65f, 28);
}

Sound gelSlideBed(float sr)
{
    // buf is sized from the same spec as the loop calls, which write spec.length samples into it
    // without checking its size.
    const LoopSpec spec{sr, static_cast<size_t>(static_cast<int>(sr * 3.2f))};
    Buffer buf(spec.length, 0.0f);
    Rng rng = Rng::fromSeed(28250);
    // The curves make 3 and 5 whole cycles as t goes from 0 to 1, so cutoff and level meet at the
    // loop point. With 3.25 cycles the cutoff would jump there from 1650 back to 1300 Hz.
    loopNoise(buf, spec, rng, 0.32f, FilterType::BandPass, 0.9f,
              [](float t) { return 1300 + 350 * std::sin(6.2831853f * 3 * t); },
              [](float t) { return 0.75f + 0.25f * std::sin(6.2831853f * 5 * t + 0.3f); });
    loopNoise(buf, spec, rng, 0.14f, FilterType::BandPass, 1.4f, constantCurve(4200), nullptr);
    // At 9 per second a 3.2 s loop gets about 29 bubbles on average.
    loopGrains(buf, spec, 9, rng, [sr](Buffer& b, int p, Rng& g) {
        const float radius = drawnRange(0.8f, 2.6f, g.uniform());
        const float amp = drawnRange(0.05f, 0.14f, g.uniform());
        addBubble(b, sr, p, radius, amp, g);
    });
    return finishLoop(std::move(buf), sr, 0.5f, 60);
}

} // namespace

void gelTakes(TakeList& list, float sr)
{
    registerVariants(list, SoundId::GelSquish, 4, 28181, [sr](uint32_t s) { return gelSquish(sr, s); });
    registerVariants(list, SoundId::GelPeel, 3, 28199, [sr](uint32_t s) { return gelPeel(sr, s); });
    registerVariants(list, SoundId::GelBounce, 3, 28219, [sr](uint32_t s) { return gelBounce(sr, s); });
    registerVariants(list, SoundId::CrucibleTick, 1, 29121, [sr](uint32_t s) { return chamberTickTake(sr, s, false); });
    registerVariants(list, SoundId::CrucibleTickHurry, 1, 29122, [sr](uint32_t s) { return chamberTickTake(sr, s, true); });
    addSingle(list, SoundId::CrucibleClear, [sr] { return chamberJingle(sr, false); });
    addSingle(list, SoundId::CrucibleFinale, [sr] { return chamberJingle(sr, true); });
    addSingle(list, SoundId::GelSlide, [sr] { return gelSlideBed(sr); });
}

} // namespace tevak2::recipes
