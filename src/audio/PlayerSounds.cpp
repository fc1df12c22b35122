/*
 * Synthesises the player's own sounds from seeded noise, decaying modes and simple oscillators,
 * and registers them as takes. Most recipes follow one path: seed a generator, mix layers into a
 * zeroed buffer, and pass it to finish. The layers of a recipe share its generator, so the order
 * of draws is part of the sound: adding or moving a draw changes what comes after it.
 */
#include "audio/RecipeHelpers.h"
#include "audio/SoundRecipes.h"
#include "audio/SynthKit.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

Sound hurtSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.35f);
    // Drawn into named variables because the order in which function arguments are evaluated is
    // not fixed.
    const float u1 = rng.uniform(), u2 = rng.uniform(), u3 = rng.uniform();
    addModes(buf, sr, 0, {{60 + 20 * u1, 0.12f, 1}, {120 + 40 * u2, 0.08f, 0.6f}, {280 + 80 * u3, 0.04f, 0.3f}}, rng,
             0.003f);
    addNoise(buf, sr, 0, 0.06f, 0.5f, 1600, 0.6f, 0.0006f, 0.03f, rng, 250);
    addNoise(buf, sr, static_cast<int>(0.01f * sr), 0.14f, 0.18f, 3000, 0.8f, 0.01f, 0.09f, rng, 0);

    // The grunt's noise has its own generator, so it keeps its sound when the layers above change.
    const float u4 = rng.uniform();
    // Draws from 0 to 1 give 0.16 to 0.22 s; 0.5 at 44100 Hz is 0.19 s, or 8379 samples. The lower
    // bound keeps at least one sample.
    const int len = static_cast<int>(std::max(sr * (0.16f + 0.06f * u4), 1.0f));
    Rng voice = Rng::fromSeed(seed ^ 0x51u);
    Biquad f1, f2, f3;
    // The cap holds each band below half the sample rate: at 4000 Hz the 2390 Hz band would move
    // to 1800 Hz.
    f1.bandPass(std::min(640.0f, 0.45f * sr), 6, sr);
    f2.bandPass(std::min(1190.0f, 0.45f * sr), 9, sr);
    f3.bandPass(std::min(2390.0f, 0.45f * sr), 12, sr);
    Buffer grunt(static_cast<size_t>(len), 0.0f);
    for (int i = 0; i < len; ++i) {
        const float t = static_cast<float>(i) / sr;
        const float white = 2.0f * voice.uniform() - 1.0f;
        const float y = f1.process(white) + 0.7f * f2.process(white) + 0.3f * f3.process(white);
        // A 12 ms linear rise against an exponential decay that is down to about 0.17 after 0.1 s.
        grunt[static_cast<size_t>(i)] = std::exp(-18.0f * t) * std::min(t / 0.012f, 1.0f) * y;
    }
    mixLayer(buf, grunt, static_cast<int>(0.012f * sr), 0.55f);
    return finish(std::move(buf), sr, 0.85f, 28);
}

Sound damageTickSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.15f);
    const float u1 = rng.uniform(), u2 = rng.uniform();
    addModes(buf, sr, 0, {{2400 + 200 * u1, 0.03f, 0.6f}, {4100 + 300 * u2, 0.02f, 0.3f}, {900, 0.02f, 0.3f}}, rng,
             0.0002f);
    const float u3 = rng.uniform();
    // A second, lower and weaker tick follows the first after 70 ms.
    addModes(buf, sr, static_cast<int>(0.07f * sr), {{2000 + 200 * u3, 0.025f, 0.45f}, {3600, 0.015f, 0.2f}}, rng,
             0.0002f);
    return finish(std::move(buf), sr, 0.6f, 28);
}

Sound pickupSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.14f);
    const float f0 = 480 + 140 * rng.uniform();
    const float f1 = f0 * (1.9f + 0.4f * rng.uniform());
    const float tau = 0.02f + 0.008f * rng.uniform();
    double phase = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // Sweeps up from f0 towards f1 with an 18 ms time constant: from 500 to 1000 Hz it has
        // reached about 816 Hz after 18 ms.
        const float freq = f0 + (f1 - f0) * (1.0f - std::exp(-t / 0.018f));
        // The phase is summed sample by sample because the frequency keeps changing; multiplying
        // time by the current frequency would give the wrong pitch.
        phase += kTwoPiDouble * freq / sr;
        // The ramp over the first 20 samples avoids a click at the start.
        buf[i] = std::min(static_cast<float>(i) / 20.0f, 1.0f) * std::exp(-t / tau) * static_cast<float>(std::sin(phase));
    }
    addNoise(buf, sr, 0, 0.006f, 0.35f, 3500, 0.8f, 0.0002f, 0.004f, rng, 0);
    return finish(std::move(buf), sr, 0.55f, 28);
}

Sound eatSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.6f);
    for (int k = 0; k < 3; ++k) {
        const float a = rng.uniform(), b = rng.uniform();
        // Three bites at 0.15 s steps, each late by a random amount of up to 0.03 s for draws up
        // to 1, so the rhythm is uneven.
        const int s = static_cast<int>(sr * (0.15f * static_cast<float>(k) + 0.03f * a));
        addModes(buf, sr, s, {{110 + 40 * b, 0.04f, 0.5f}}, rng, 0.002f);
        addGrains(buf, sr, s, 0.09f, 1100, rng, crunchGrain(1200, 5000, sr, 0.004f, 0.35f));
        addGrains(buf, sr, s, 0.07f, 600, rng, rustleGrain(sr, 0.15f, 2800));
    }
    return finish(std::move(buf), sr, 0.75f, 28);
}

Sound burpSound(float sr, uint32_t seed)
{
    return voiceSound(sr, seed, 0.7f, [sr](Buffer& buf, Rng& rng) {
        VoiceSpec v;
        v.duration = 0.28f + 0.14f * rng.uniform();
        const float base = 85 + 25 * rng.uniform();
        // The pitch bulges by a quarter halfway: a base of 100 Hz reaches 125 Hz at t = 0.5 and is
        // back at 100 at t = 1.
        v.pitch = [base](float t) { return base * (1.0f + 0.25f * std::sin(3.14159f * t)); };
        v.formants = [](float t) {
            const float x = std::clamp(t, 0.0f, 1.0f);
            // All four resonances move together as x goes from 0 to 1; the first falls from 640 to
            // 450 Hz.
            return std::array<float, 4>{640 - 190 * x, 1190 - 370 * x, 2390 + 210 * x, 3400 - 100 * x};
        };
        v.jitter = 0.08f;
        v.shimmer = 0.35f;
        v.breath = 0.2f;
        v.creak = 0.45f;
        v.attack = 0.015f;
        v.release = 0.08f;
        addVoice(buf, sr, 0, v, rng);
    });
}

Sound explodeSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 2.2f);
    addNoise(buf, sr, 0, 0.03f, 1, 3000, 0.4f, 0.0002f, 0.02f, rng, 0);
    addNoise(buf, sr, 0, 2, 1.1f, 160, 0, 0.004f, 1.6f, rng, 0);
    addNoise(buf, sr, 0, 1.2f, 0.45f, 700, 0, 0.01f, 0.8f, rng, 0);
    Buffer thump = zeroBuffer(sr, 0.6f);
    double phase = 0.0;
    for (size_t i = 0; i < thump.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // The thump drops from 84 Hz towards 34 Hz and passes about 49 Hz at 0.1 s.
        phase += kTwoPiDouble * (34.0f + 50.0f * std::exp(-12.0f * t)) / sr;
        thump[i] = std::min(400.0f * t, 1.0f) * std::exp(-7.0f * t) * static_cast<float>(std::sin(phase));
    }
    mixLayer(buf, thump, 0, 0.9f);
    addGrains(buf, sr, static_cast<int>(0.08f * sr), 1.4f, 30, rng, [sr](Buffer& b, int p, Rng& g, float i) {
        const float a = g.uniform(), c = g.uniform();
        addModes(b, sr, p, {{500 + 2000 * a, 0.04f, 0.3f * i}, {2500 + 3500 * c, 0.02f, 0.15f * i}}, g, 0.0003f);
    });
    return finish(std::move(buf), sr, 0.95f, 22);
}

Sound thunderBootsSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.2f);
    // The last argument of the grain callback is left unnamed, so these crackles take their level
    // from their own draw instead.
    addGrains(buf, sr, 0, 0.06f, 300, rng, [sr](Buffer& b, int p, Rng& g, float) {
        const float a = g.uniform(), c = g.uniform();
        addNoise(b, sr, p, 0.004f, 0.6f + 0.4f * a, 2000 + 4000 * c, 0.8f, 0.0001f, 0.003f, g, 0);
    });
    addNoise(buf, sr, 0, 1.1f, 3.2f, 120, 0, 0.01f, 0.9f, rng, 0);
    addNoise(buf, sr, static_cast<int>(0.05f * sr), 0.8f, 1.2f, 500, 0, 0.04f, 0.6f, rng, 0);
    return finish(std::move(buf), sr, 0.9f, 25);
}

Sound bowShootSound(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.45f);
    const float a = rng.uniform();
    // The delay line's length sets the string's pitch: a draw of 0.5 at 44100 Hz asks for 110 Hz
    // and gives 401 samples. It needs at least two samples, since each is averaged with its
    // neighbour.
    const int period = std::max(static_cast<int>(std::round(sr / (95.0f + 30.0f * a))), 2);
    Biquad lowPass;
    lowPass.lowPass(std::min(3300.0f, 0.45f * sr), sr);
    std::vector<float> line(static_cast<size_t>(period));
    for (float& x : line)
        x = lowPass.process(2.0f * rng.uniform() - 1.0f);
    size_t k = 0;
    const int stringLen = static_cast<int>(0.35f * sr);
    if (buf.size() < static_cast<size_t>(std::max(stringLen, 0)))
        buf.resize(static_cast<size_t>(stringLen), 0.0f);
    for (int i = 0; i < stringLen; ++i) {
        const float y = line[k];
        const size_t next = (k + 1) % line.size();
        // A plucked string in the Karplus-Strong manner: averaging neighbours dulls the tone as it
        // rings, and the factor just under one half takes a little energy on each pass.
        line[k] = (line[k] + line[next]) * 0.49892f;
        buf[static_cast<size_t>(i)] += 0.7f * y;
        k = next;
    }
    const float b = rng.uniform();
    addModes(buf, sr, 0, {{700 + 200 * b, 0.03f, 0.3f}}, rng, 0.0004f);

    Buffer whoosh = zeroBuffer(sr, 0.25f);
    Biquad band;
    for (size_t i = 0; i < whoosh.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // The filter is retuned once per 64 samples, not on every sample. Its centre falls by 5000
        // Hz per second, from 2600 Hz to 1600 Hz at 0.2 s.
        if (i % 64 == 0)
            band.bandPass(std::clamp(2600.0f - 5000.0f * t, 10.0f, 0.45f * sr), 1.0f, sr);
        const float y = band.process(2.0f * rng.uniform() - 1.0f);
        // Half a sine arc over 0.25 s, so the whoosh swells to its peak at 0.125 s and ends at
        // zero without a click.
        whoosh[i] = std::sin(3.14159f * std::min(4.0f * t, 1.0f)) * y;
    }
    mixLayer(buf, whoosh, static_cast<int>(0.01f * sr), 0.4f);
    return finish(std::move(buf), sr, 0.7f, 28);
}

} // namespace

void playerTakes(TakeList& list, float sr)
{
    // The recipes are registered as closures that hold the sample rate by value, so they do not
    // depend on this function's variables. Each draws all its randomness from the seed it is
    // handed, so the same seed and rate repeat the same sound.
    registerVariants(list, SoundId::Hurt, 4, 18983, [sr](uint32_t s) { return hurtSound(sr, s); });
    registerVariants(list, SoundId::DamageTick, 2, 55233, [sr](uint32_t s) { return damageTickSound(sr, s); });
    registerVariants(list, SoundId::Pickup, 4, 40043, [sr](uint32_t s) { return pickupSound(sr, s); });
    registerVariants(list, SoundId::Eat, 3, 60016, [sr](uint32_t s) { return eatSound(sr, s); });
    registerVariants(list, SoundId::Burp, 3, 45225, [sr](uint32_t s) { return burpSound(sr, s); });
    registerVariants(list, SoundId::Explode, 3, 59617, [sr](uint32_t s) { return explodeSound(sr, s); });
    registerVariants(list, SoundId::ThunderBoots, 2, 31488, [sr](uint32_t s) { return thunderBootsSound(sr, s); });
    registerVariants(list, SoundId::BowShoot, 3, 45232, [sr](uint32_t s) { return bowShootSound(sr, s); });
}

} // namespace tevak2::recipes
