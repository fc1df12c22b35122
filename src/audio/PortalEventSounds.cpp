/*
 * Renders four one-shot portal sounds, each from a sample rate and a seed. Each function seeds its
 * own generator, lays noise, chirps and resonant modes into a zeroed buffer, then adds reverb and
 * hands the buffer to finish. Random draws happen in code order, so reordering layers changes the
 * result for a given seed. Where a sound has a moment of impact, one sample index is computed for
 * it and shared by the layers that must strike together.
 */
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

Sound portalOpening(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.2f);
    const float d = drawnRange(0.10f, 0.13f, rng.uniform());
    // The gain grows with the cube of t, and the clamp fades out the last 1.5 ms. Since d * (1 -
    // t) is the time left in seconds, the factor is 0.5 when 0.75 ms remain, and the sweep ends at
    // zero instead of clicking.
    addSweptNoise(buf, sr, 0, d, glide(350, 4200, 1.4f), 1.1f,
                  [d](float t) { return t * t * t * std::clamp(d * (1 - t) / 0.0015f, 0.0f, 1.0f); }, 0.55f, rng,
                  FilterType::BandPass);
    // The impact follows directly on the rising sweep, so it moves with the drawn length d.
    const int a = sampleAt(sr, d);
    addNoise(buf, sr, a, 0.006f, 0.9f, 4200, 0.8f, 0.00005f, 0.003f, rng, 900);
    const float u2 = rng.uniform(), u3 = rng.uniform(), u4 = rng.uniform(), u5 = rng.uniform();
    addModes(buf, sr, a,
             {{drawnRange(1350, 1450, u2), 0.22f, 0.22f}, {drawnRange(2280, 2400, u3), 0.17f, 0.16f},
              {drawnRange(3800, 4000, u4), 0.12f, 0.1f}, {drawnRange(6000, 6400, u5), 0.08f, 0.06f}},
             rng, 0.0001f);
    addChirp(buf, sr, a, 0.5f, glide(95, 36, 0.7f), envAD(0.5f, 0.003f, 0.16f), 0.7f, 0, nullptr);
    addNoise(buf, sr, a, 0.3f, 0.35f, 170, 0, 0.002f, 0.2f, rng, 0);
    // The pitch rises quickly and levels off, from 300 to about 509 at the midpoint and 519 at the
    // end.
    addChirp(buf, sr, a, 0.55f, [](float t) { return 300 + 220 * (1 - std::exp(-6 * t)); }, envAD(0.55f, 0.01f, 0.18f),
             0.22f, 1, [](float t) { return 1.6f * (1 - t); });
    addGrains(buf, sr, a, 0.6f, 70, rng, [sr](Buffer& b, int p, Rng& g, float i) {
        const float g1 = g.uniform(), g2 = g.uniform();
        addModes(b, sr, p, {{3000 + 6000 * g1, 0.04f + 0.08f * g2, 0.07f * i}}, g, 0.0003f);
    });
    addReverb(buf, sr, 0.3f, 0.86f, 0.3f, 1.5f);
    return finish(std::move(buf), sr, 0.9f, 24);
}

Sound portalFizzle(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.7f);
    const float base = drawnRange(150, 175, rng.uniform());
    Buffer buzz = zeroBuffer(sr, 0.45f);
    // Only odd multiples of base are stacked, with levels of 0.5 / k. A base of 160 slides to
    // 83.2, and its ninth multiple from 1440 to 748.8.
    for (int k = 1; k <= 9; k += 2) {
        const auto kf = static_cast<float>(k);
        addChirp(buzz, sr, 0, 0.45f, glide(base * kf, (0.52f * base) * kf, 0.8f), envAD(0.45f, 0.004f, 0.16f), 0.5f / kf,
                 0, nullptr);
    }
    // The level never jumps: it moves 2 % of the way to the drawn target per sample.
    float level = 1.0f, target = 1.0f;
    for (size_t i = 0; i < buzz.size(); ++i) {
        // A new target is drawn every 220 samples, about 5 ms at 44100, with a 30 % chance of a
        // dropout. Within that span the level closes almost 99 % of the gap, so a drop from 1
        // reaches about 0.16. The interval counts samples, so its duration depends on sr.
        if (i % 220 == 0)
            target = rng.uniform() < 0.3f ? 0.15f : 1.0f;
        level += 0.02f * (target - level);
        buzz[i] *= level;
    }
    // The buzz joins the other layers here, after the flutter, so that the dropouts affect it
    // alone.
    mixLayer(buf, buzz, 0, 0.55f);
    addCrackle(buf, sr, 0, 0.5f, [](float t) { return 15 + 420 * (1 - t) * (1 - t); }, 0.3f, rng, 1);
    addNoise(buf, sr, 0, 0.4f, 0.22f, 5200, 0.9f, 0.005f, 0.2f, rng, 2500);
    addChirp(buf, sr, sampleAt(sr, 0.03f), 0.3f, glide(950, 160, 0.8f), envAD(0.3f, 0.004f, 0.1f), 0.22f, 0, nullptr);
    addReverb(buf, sr, 0.14f, 0.78f, 0.4f, 0.8f);
    return finish(std::move(buf), sr, 0.75f, 28);
}

Sound jorvPortalSplash(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.6f);
    splashInto(buf, sr, rng, 1.1f, 0.8f);
    // The squared term speeds up the wobble: its rate climbs from 2 to 9 cycles per unit of t,
    // while the centre stays between 250 and 1550.
    addSweptNoise(buf, sr, 0, 1.2f, [](float t) { return 900 + 650 * std::sin(6.2831853f * (2 * t + 3.5f * t * t)); }, 4,
                  envSwell(0.18f, 1.2f, 1.8f), 0.4f, rng, FilterType::BandPass);
    addChirp(buf, sr, 0, 0.45f, glide(85, 38, 0.7f), envAD(0.45f, 0.004f, 0.15f), 0.65f, 0, nullptr);
    addChirp(buf, sr, sampleAt(sr, 0.02f), 0.9f, [](float t) { return 98 * (1 + 0.04f * std::sin(39.58407f * t)); },
             envAD(0.9f, 0.05f, 0.35f), 0.28f, 2, [](float t) { return 0.4f + 2 * (1 - t); });
    addCrackle(buf, sr, 0, 0.7f, [](float t) { return 8 + 120 * (1 - t); }, 0.2f, rng, 0.9f);
    addReverb(buf, sr, 0.28f, 0.85f, 0.35f, 1.5f);
    return finish(std::move(buf), sr, 0.9f, 24);
}

Sound portalWhoosh(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.3f);
    const float len = drawnRange(0.95f, 1.15f, rng.uniform());
    const float peak = drawnRange(0.36f, 0.44f, rng.uniform());
    addSweptNoise(
        buf, sr, 0, len,
        [peak](float t) {
            // Both branches give 2340 at t = peak, so the sweep turns without a jump. It climbs
            // from 260 and falls back to about 515.
            return t < peak ? 260 * std::pow(9.0f, t / peak) : 2340 * std::pow(0.22f, (t - peak) / (1 - peak));
        },
        1.3f, envSwell(peak, 2.2f, 1.7f), 0.8f, rng, FilterType::BandPass);
    addFlange(buf, sr, 0.6f, 6, [](float t) { return 0.5f - 0.5f * std::cos(6.2831853f * 1.3f * t); }, 0.55f);
    addChirp(buf, sr, 0, len, [](float t) { return 42 + 30 * std::sin(3.14159f * t); }, envSwell(peak, 1.5f, 1.4f), 0.4f,
             0, nullptr);
    // This is the sample where the sweep tops out: a peak of 0.4 in a 1 second sweep at 44100
    // gives 17640. The noise burst and low modes land there.
    const int a = static_cast<int>(peak * (len * sr));
    addNoise(buf, sr, a, 0.008f, 0.35f, 1800, 0.6f, 0.0002f, 0.006f, rng, 0);
    const float u3 = rng.uniform(), u4 = rng.uniform();
    addModes(buf, sr, a, {{drawnRange(55, 65, u3), 0.18f, 0.45f}, {drawnRange(120, 140, u4), 0.1f, 0.2f}}, rng, 0.003f);
    // Two slightly detuned pairs rise by a factor of 1.5, from half way to the impact.
    for (float f : {330.0f, 332.046f, 495.0f, 498.003f})
        addChirp(buf, sr, a / 2, 0.8f * len, glide(f, 1.5f * f, 1.2f), envSwell(0.45f, 1.8f, 1.5f), 0.05f, 0, nullptr);
    addReverb(buf, sr, 0.3f, 0.85f, 0.35f, 1.4f);
    return finish(std::move(buf), sr, 0.85f, 28);
}

} // namespace tevak2::recipes
