/*
 * Synthesises the shots of three guns and registers them beside the portal sounds. Each shot
 * starts a generator from its seed, adds layers to a zeroed buffer, then applies reverb and
 * finishes the result. Parts that need filtering or distortion of their own are built in separate
 * buffers and mixed in afterwards, so the treatment doesn't touch the other layers. One generator
 * runs through all layers of a shot, which makes their order part of the sound.
 */
#include "audio/SoundRecipes.h"
#include "audio/RecipeHelpers.h"
#include "audio/SoundBuilders.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

// The tail read slower than written, through a low-pass closing with distance.
void recede(Buffer& tail, float sr)
{
    // Reading at 0.83 of the writing speed falls behind the write position, so without the copy
    // the loop would read samples it had already replaced.
    const Buffer copy = tail;
    const size_t n = copy.size();
    Biquad lowPass;
    for (size_t i = 0; i < n; ++i) {
        const float p = static_cast<float>(i) * 0.8305085f;
        const auto k = static_cast<size_t>(p);
        // Interpolates between neighbouring samples. Reading slowly never reaches the end of the
        // copy, so the 0 is used only for a tail of a single sample.
        const float x = k + 1 < n ? copy[k] + (copy[k + 1] - copy[k]) * (p - static_cast<float>(k)) : 0.0f;
        // A distance that starts at 2 and grows by 70 per second of tail read. At 0.1 s it is 9,
        // which gives a gain of 2 / 9 and a cutoff near 9300 Hz.
        const float d = p * 70.0f / sr + 2.0f;
        // New coefficients every 64 samples save work, and i = 0 sets them before the first sample
        // is filtered.
        if (i % 64 == 0)
            lowPass.lowPass(std::max(16000.0f / (1.0f + 0.08f * d), 1500.0f), sr);
        tail[i] = lowPass.process(x) * (d > 2.0f ? 2.0f / d : 1.0f);
    }
}

// Both colours share one recipe. Most chirps take their frequencies as multiples of f0, so
// changing it moves them together.
Sound crucibleShot(float sr, uint32_t seed, bool blue)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.6f);
    const float f0 = (blue ? 1180.0f : 860.0f) * drawnRange(0.97f, 1.03f, rng.uniform());
    addNoise(buf, sr, 0, 0.004f, 0.6f, blue ? 6500.0f : 5000.0f, 0.7f, 0.00005f, 0.0025f, rng, 1500);
    const float u2 = rng.uniform(), u3 = rng.uniform();
    addModes(buf, sr, 0, {{drawnRange(3100, 3400, u2), 0.035f, 0.3f}, {drawnRange(5000, 5400, u3), 0.025f, 0.18f}}, rng,
             0.0001f);
    addChirp(buf, sr, 0, 0.2f, glide(1.6f * f0, 0.45f * f0, 0.55f), envAD(0.2f, 0.0015f, 0.05f), 0.55f, 1,
             [](float t) { return 0.2f + 2.4f * (1 - t); });
    addChirp(buf, sr, 0, 0.14f, glide(3.05f * f0, 0.9f * f0, 0.6f), envAD(0.14f, 0.001f, 0.03f), 0.16f, 0, nullptr);
    addSweptNoise(buf, sr, 0, 0.26f, glide(blue ? 8000.0f : 5600.0f, 1400, 0.7f), 2.2f, envAD(0.26f, 0.001f, 0.07f),
                  0.3f, rng, FilterType::BandPass);
    addChirp(buf, sr, 0, 0.16f, glide(blue ? 125.0f : 100.0f, 46, 1), envAD(0.16f, 0.002f, 0.05f), 0.7f, 0, nullptr);
    addCrackle(buf, sr, 0, 0.12f, [](float t) { return 20 + 260 * (1 - t); }, 0.12f, rng, blue ? 1.0f : 0.8f);
    // recede rewrites its whole buffer, so the tail is built apart from the shot. Mixed in at 0.02
    // s, its 0.45 s end within the 0.6 s buffer.
    Buffer tail = zeroBuffer(sr, 0.45f);
    addChirp(tail, sr, 0, 0.45f, glide(0.5f * f0, 0.47f * f0, 1), envAD(0.45f, 0.02f, 0.14f), 0.22f, 1.5f,
             constantCurve(0.6f));
    recede(tail, sr);
    mixLayer(buf, tail, sampleAt(sr, 0.02f), 1);
    addReverb(buf, sr, 0.24f, 0.84f, 0.32f, 1.3f);
    return finish(std::move(buf), sr, 0.85f, 28);
}

Sound jorvShot(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.8f);
    const float f = drawnRange(170, 200, rng.uniform());
    const float d = drawnRange(0.32f, 0.38f, rng.uniform());
    Buffer body = zeroBuffer(sr, d);
    addChirp(
        body, sr, 0, d,
        [f](float t) {
            // The pitch rises to 2.3 f at t = 0.22 and then falls to 0.75 f. Both branches give
            // 2.3 f there, so it doesn't jump: for f = 180 it goes 180, 414, 135.
            return t < 0.22f ? f * (1 + 1.3f * std::sin(1.5708f * t / 0.22f))
                             : f * (2.3f - 1.55f * std::pow((t - 0.22f) / 0.78f, 0.7f));
        },
        envAD(d, 0.006f, 0.6f * d), 1, 0.5f, [](float t) { return 3.2f - 2.2f * t; });
    Biquad b1, b2;
    const size_t n = body.size();
    for (size_t i = 0; i < n; ++i) {
        // Two band-passes sweep up and back, refreshed every 32 samples. The first climbs from 420
        // to 1320 Hz, is back by p = 0.71 and stays there, because min holds the sine's argument
        // at pi.
        if (i % 32 == 0) {
            const float p = static_cast<float>(i) / static_cast<float>(n);
            b1.bandPass(420 + 900 * std::sin(3.14159f * std::min(1.4f * p, 1.0f)), 3, sr);
            b2.bandPass(1300 + 1100 * std::sin(3.14159f * std::min(1.2f * p, 1.0f)), 4, sr);
        }
        // Both filters need the unfiltered sample, so it is kept before body[i] is overwritten.
        const float x = body[i];
        body[i] = 0.35f * x + 1.4f * b1.process(x) + 0.8f * b2.process(x);
    }
    mixLayer(buf, body, sampleAt(sr, 0.008f), 0.6f);
    addNoise(buf, sr, 0, 0.04f, 0.5f, 900, 0, 0.0005f, 0.025f, rng, 0);
    addBubble(buf, sr, 0, drawnRange(7, 10, rng.uniform()), 0.45f, rng);
    addGrains(buf, sr, sampleAt(sr, 0.02f), 0.4f, 170, rng, bubbleGrain(sr, 1, 4.5f, 0.16f));
    addCrackle(buf, sr, sampleAt(sr, 0.02f), 0.3f, [](float t) { return 10 + 140 * (1 - t); }, 0.16f, rng, 0.85f);
    addChirp(buf, sr, 0, 0.14f, glide(75, 44, 1), envAD(0.14f, 0.003f, 0.05f), 0.55f, 0, nullptr);
    addReverb(buf, sr, 0.2f, 0.8f, 0.4f, 1.0f);
    return finish(std::move(buf), sr, 0.85f, 28);
}

// Uses the caller's generator by reference, so its draws continue the sequence after the charging
// clicks.
Buffer revavariBlastCore(float sr, Rng& rng)
{
    Buffer blast = zeroBuffer(sr, 1.6f);
    addNoise(blast, sr, 0, 0.012f, 1, 3000, 0.5f, 0.00005f, 0.008f, rng, 0);
    addChirp(blast, sr, 0, 0.9f, glide(72, 27, 0.6f), envAD(0.9f, 0.002f, 0.3f), 0.9f, 0, nullptr);
    addNoise(blast, sr, 0, 0.9f, 0.7f, 220, 0, 0.002f, 0.55f, rng, 0);
    addNoise(blast, sr, 0, 0.3f, 0.45f, 1400, 0.7f, 0.0008f, 0.12f, rng, 0);
    Buffer growl = zeroBuffer(sr, 0.8f);
    addChirp(growl, sr, 0, 0.8f, glide(58, 44, 1), envAD(0.8f, 0.003f, 0.28f), 0.8f, 1.007f,
             [](float t) { return 0.6f + 4 * (1 - t); });
    Biquad lowPass;
    lowPass.lowPass(2500, sr);
    // tanh saturates the growl and the low-pass then softens the harmonics this adds. The factor
    // is 1 / tanh(3), so an input of 1 still gives 1 before the filter.
    for (float& x : growl)
        x = lowPass.process(std::tanh(3.0f * x) * 1.0049698f);
    mixLayer(blast, growl, 0, 0.45f);
    // The five draws are made before addModes gets the generator for its own use.
    float m[5];
    for (float& x : m)
        x = rng.uniform();
    addModes(blast, sr, 0,
             {{drawnRange(410, 430, m[0]), 0.7f, 0.22f}, {drawnRange(1110, 1150, m[1]), 0.55f, 0.16f},
              {drawnRange(1960, 2010, m[2]), 0.4f, 0.12f}, {drawnRange(3090, 3150, m[3]), 0.3f, 0.08f},
              {drawnRange(4380, 4450, m[4]), 0.2f, 0.05f}},
             rng, 0.0003f);
    addChirp(blast, sr, 0, 0.24f, glide(3400, 280, 0.5f), envAD(0.24f, 0.001f, 0.08f), 0.3f, 1,
             [](float t) { return 1.8f * (1 - t); });
    addCrackle(blast, sr, sampleAt(sr, 0.01f), 0.8f, [](float t) { return 6 + 180 * (1 - t); }, 0.2f, rng, 1);
    // The envelope is zero at both ends, so this late layer enters and leaves without a click.
    addChirp(blast, sr, sampleAt(sr, 0.3f), 0.7f, glide(1400, 520, 1),
             [](float t) { return (1 - t) * std::sin(3.14159f * t); }, 0.07f, 0, nullptr);
    return blast;
}

Sound revavariBlast(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.2f);
    // Length of the charge, and also the moment of the blast. At most 0.46 s plus the blast's 1.6
    // s fits the 2.2 s buffer.
    const float d = drawnRange(0.4f, 0.46f, rng.uniform());
    // The level rises until t = 1, so the charge is loudest just where the blast takes over.
    addChirp(buf, sr, 0, d, glide(220, 1900, 1.3f), [](float t) { return std::pow(t, 1.5f); }, 0.3f, 1,
             [](float t) { return 0.6f + 1.4f * t; });
    addChirp(buf, sr, 0, d,
             [](float t) { return (600 + 700 * t) * (1 + 0.06f * std::sin(6.2831853f * t * (4 + 13 * t))); },
             [](float t) { return t; }, 0.12f, 0, nullptr);
    float tau = 0.0f, gap = 0.06f;
    while (tau < d - 0.01f) {
        const float a = rng.uniform(), b = rng.uniform();
        addModes(buf, sr, sampleAt(sr, tau),
                 {{drawnRange(2200, 2900, a), 0.018f, 0.12f + 0.25f * tau / d}, {drawnRange(4300, 5200, b), 0.01f, 0.06f}}, rng,
                 0.0001f);
        tau += gap;
        // The clicks speed up: 0.06, 0.048, 0.0384 s and so on, down to 0.011. Without that floor
        // the gaps would add up to just 0.3 s, and tau would never reach the end of the charge.
        gap = std::max(0.8f * gap, 0.011f);
    }
    mixLayer(buf, revavariBlastCore(sr, rng), sampleAt(sr, d), 1);
    addReverb(buf, sr, 0.3f, 0.88f, 0.3f, 1.8f);
    return finish(std::move(buf), sr, 0.95f, 22);
}

} // namespace

// The lambdas capture the sample rate by value, so the recipes stay valid after this function
// returns.
void dimensionalGunTakes(TakeList& list, float sr)
{
    // Each gun's shot, then the portal sound it leads to.
    registerVariants(list, SoundId::CrucibleShotBlue, 3, 43441, [sr](uint32_t s) { return crucibleShot(sr, s, true); });
    registerVariants(list, SoundId::CrucibleShotOrange, 3, 43457, [sr](uint32_t s) { return crucibleShot(sr, s, false); });
    registerVariants(list, SoundId::CruciblePortalOpen, 3, 43278, [sr](uint32_t s) { return portalOpening(sr, s); });
    registerVariants(list, SoundId::PortalFizzle, 3, 61730, [sr](uint32_t s) { return portalFizzle(sr, s); });
    registerVariants(list, SoundId::JorvShot, 3, 8281, [sr](uint32_t s) { return jorvShot(sr, s); });
    registerVariants(list, SoundId::JorvPortalSplash, 3, 8280, [sr](uint32_t s) { return jorvPortalSplash(sr, s); });
    registerVariants(list, SoundId::RevavariBlast, 3, 45237, [sr](uint32_t s) { return revavariBlast(sr, s); });
    registerVariants(list, SoundId::PortalWhoosh, 3, 32286, [sr](uint32_t s) { return portalWhoosh(sr, s); });
    gunEquipAndStepTakes(list, sr);
}

} // namespace tevak2::recipes
