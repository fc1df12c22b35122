/*
 * Renders three families of equip sounds with matching steps, and registers seeded variants of
 * each. A recipe builds a generator from its seed, layers modes, chirps, noise and bubbles into
 * one float buffer, and ends with finish; the equip recipes add reverb just before that, so it
 * covers all their layers. The recipes share no state with each other. Within a recipe the order
 * of draws is part of the sound: a new draw belongs after the existing ones if old takes are to
 * stay the same.
 */
#include "audio/RecipeHelpers.h"
#include "audio/SoundBuilders.h"
#include "audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

// Takes numbers drawn by the caller rather than the generator, so the caller controls the draw
// order. Only the first value of each mode varies; the other two are fixed.
std::vector<Mode> equipClick(float a, float b, float c, float d)
{
    return {{drawnRange(1700, 1900, a), 0.04f, 0.35f},
            {drawnRange(3000, 3300, b), 0.03f, 0.22f},
            {drawnRange(4600, 4900, c), 0.02f, 0.12f},
            {drawnRange(260, 300, d), 0.05f, 0.3f}};
}

Sound crucibleEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.95f);
    // u[0] is drawn first but used last, for the gap of 80 to 100 ms before the second click; u[1]
    // to u[4] set the first click. Renumbering them would change the existing takes.
    float u[5];
    for (float& x : u)
        x = rng.uniform();
    addModes(buf, sr, 0, equipClick(u[1], u[2], u[3], u[4]), rng, 0.0002f);
    float e[4];
    for (float& x : e)
        x = rng.uniform();
    addModes(buf, sr, sampleAt(sr, drawnRange(0.08f, 0.10f, u[0])), equipClick(e[0], e[1], e[2], e[3]), rng, 0.0002f);
    // The hum gets its own buffer because the flutter below multiplies whole samples; done in buf,
    // it would also chop up the clicks.
    Buffer hum = zeroBuffer(sr, 0.42f);
    addChirp(hum, sr, 0, 0.42f, glide(380, 1250, 0.8f), envSwell(0.7f, 1.2f, 1.0f), 0.3f, 3, constantCurve(0.35f));
    for (size_t i = 0; i < hum.size(); ++i) {
        const float tau = static_cast<float>(i) / sr;
        // The flutter rate is the slope of the bracket, 60 + 404 tau, so it speeds up from 60 Hz
        // to about 230 Hz at 0.42 s. The gain moves between 0.5 and 1.
        hum[i] *= 0.75f + 0.25f * std::sin(6.2831853f * (60 * tau + 202 * tau * tau));
    }
    mixLayer(buf, hum, sampleAt(sr, 0.06f), 1);
    addChirp(buf, sr, sampleAt(sr, 0.3f), 0.6f, constantCurve(220), envSwell(0.35f, 1, 1.2f), 0.16f, 0, nullptr);
    addChirp(buf, sr, sampleAt(sr, 0.3f), 0.6f, constantCurve(440), envSwell(0.35f, 1, 1.2f), 0.08f, 0, nullptr);
    addChirp(buf, sr, sampleAt(sr, 0.32f), 0.55f, constantCurve(3520), envSwell(0.4f, 1, 1.2f), 0.025f, 0, nullptr);
    addChirp(buf, sr, sampleAt(sr, 0.56f), 0.045f, constantCurve(2093), envAD(0.045f, 0.003f, 0.02f), 0.12f, 0, nullptr);
    addChirp(buf, sr, sampleAt(sr, 0.62f), 0.06f, constantCurve(3136), envAD(0.06f, 0.003f, 0.025f), 0.1f, 0, nullptr);
    addNoise(buf, sr, 0, 0.5f, 0.06f, 2400, 0.7f, 0.05f, 0.3f, rng, 0);
    addReverb(buf, sr, 0.16f, 0.8f, 0.35f, 0.9f);
    return finish(std::move(buf), sr, 0.75f, 28);
}

Sound jorvEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.9f);
    const float u1 = rng.uniform(), u2 = rng.uniform();
    addModes(buf, sr, 0, {{drawnRange(240, 280, u1), 0.05f, 0.4f}, {drawnRange(900, 1000, u2), 0.03f, 0.2f}}, rng,
             0.0006f);
    addSweptNoise(buf, sr, 0, 0.38f, [](float t) { return 300 + 650 * std::sin(3.14159f * t); }, 0.8f,
                  envSwell(0.4f, 1, 1.5f), 0.35f, rng, FilterType::LowPass);
    addGrains(buf, sr, sampleAt(sr, 0.03f), 0.55f, 220, rng, bubbleGrain(sr, 1, 6, 0.2f));
    for (int k = 0; k < 4; ++k) {
        // Declarators in one statement are initialised from left to right, so p is drawn before s.
        // The other draw lists of this form rely on the same rule.
        const float p = rng.uniform(), s = rng.uniform();
        addBubble(buf, sr, sampleAt(sr, 0.05f + 0.35f * p), 5 + 4 * s, 0.3f, rng);
    }
    addCrackle(buf, sr, sampleAt(sr, 0.06f), 0.06f, constantCurve(400), 0.25f, rng, 0.9f);
    addCrackle(buf, sr, sampleAt(sr, 0.3f), 0.08f, constantCurve(400), 0.3f, rng, 0.9f);
    addChirp(buf, sr, sampleAt(sr, 0.25f), 0.6f, [](float t) { return 98 * (1 + 0.03f * std::sin(26.38938f * t)); },
             envSwell(0.4f, 1.2f, 1.2f), 0.22f, 2, constantCurve(1.2f));
    addReverb(buf, sr, 0.15f, 0.78f, 0.4f, 0.8f);
    return finish(std::move(buf), sr, 0.75f, 28);
}

Sound revavariEquip(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 1.25f);
    float u[4];
    for (float& x : u)
        x = rng.uniform();
    addModes(buf, sr, 0,
             {{drawnRange(130, 150, u[0]), 0.12f, 0.8f}, {drawnRange(300, 330, u[1]), 0.08f, 0.45f},
              {drawnRange(700, 760, u[2]), 0.05f, 0.25f}, {drawnRange(1900, 2100, u[3]), 0.04f, 0.12f}},
             rng, 0.0015f);
    addNoise(buf, sr, 0, 0.03f, 0.4f, 1800, 0.6f, 0.0003f, 0.015f, rng, 300);
    // Six ticks 70 ms apart from 0.12 s, each up to 10 ms late; the jitter is much smaller than
    // the spacing, so it can't swap two ticks.
    for (int k = 0; k < 6; ++k) {
        const float a = rng.uniform(), b = rng.uniform(), c = rng.uniform();
        addModes(buf, sr, sampleAt(sr, (0.12f + 0.07f * static_cast<float>(k)) + 0.01f * a),
                 {{drawnRange(2300, 2700, b), 0.016f, 0.22f}, {drawnRange(5200, 5800, c), 0.008f, 0.08f}}, rng, 0.0001f);
    }
    // Both ends of the glide scale with h and the gain falls as 1/h, so the eight chirps merge
    // into one rising, saw-like tone: h = 8 runs from 144 to 400 Hz at gain 0.02.
    for (int h = 1; h <= 8; ++h) {
        const auto hf = static_cast<float>(h);
        addChirp(buf, sr, sampleAt(sr, 0.1f), 0.9f, glide(18 * hf, 50 * hf, 0.6f), envSwell(0.7f, 1, 1), 0.16f / hf, 0,
                 nullptr);
    }
    for (float at : {0.58f, 0.72f}) {
        // Gains 0.1, 0.1/3 and 0.1/5 go with the odd multiples 1, 3 and 5 of 1568 Hz, the start of
        // a square wave's series.
        const float gains[3] = {0.1f, 0.033333335f, 0.02f};
        for (int n = 0; n < 3; ++n)
            addChirp(buf, sr, sampleAt(sr, at), 0.06f, constantCurve(1568.0f * static_cast<float>(2 * n + 1)),
                     envAD(0.06f, 0.003f, 0.03f), gains[n], 0, nullptr);
    }
    addChirp(buf, sr, sampleAt(sr, 0.4f), 0.75f,
             [](float t) { return (300 + 500 * std::sqrt(t)) * (1 + 0.05f * std::sin(56.54867f * t)); },
             envSwell(0.6f, 1, 1.3f), 0.12f, 0, nullptr);
    addReverb(buf, sr, 0.17f, 0.8f, 0.4f, 0.9f);
    return finish(std::move(buf), sr, 0.8f, 28);
}

Sound crucibleStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.2f);
    const float u1 = rng.uniform(), u2 = rng.uniform();
    addChirp(buf, sr, 0, 0.07f, glide(850 + 100 * u1, 1400 + 200 * u2, 1), envSwell(0.6f, 1, 1), 0.3f, 3,
             constantCurve(0.3f));
    const float u3 = rng.uniform(), u4 = rng.uniform();
    addModes(buf, sr, sampleAt(sr, 0.065f), {{drawnRange(3400, 3800, u3), 0.02f, 0.22f}, {drawnRange(5100, 5500, u4), 0.012f, 0.1f}},
             rng, 0.0001f);
    addNoise(buf, sr, 0, 0.06f, 0.05f, 3000, 0.8f, 0.01f, 0.04f, rng, 0);
    return finish(std::move(buf), sr, 0.6f, 28);
}

Sound jorvStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.3f);
    addSweptNoise(buf, sr, 0, 0.12f, glide(380, 900, 1), 0.9f, envSwell(0.35f, 1, 1.5f), 0.22f, rng, FilterType::LowPass);
    // Gives 3 to 6 bubbles for draws from 0 to below 1: a draw of 0.6 makes 2.4, cut to 2, so 5.
    const int bubbles = 3 + static_cast<int>(4.0f * rng.uniform());
    for (int k = 0; k < bubbles; ++k) {
        const float p = rng.uniform(), s = rng.uniform(), m = rng.uniform();
        addBubble(buf, sr, sampleAt(sr, 0.12f * p), 2 + 4.5f * s, drawnRange(0.15f, 0.35f, m), rng);
    }
    // About half the seeds get a crackle. The extra draw sits in the last layer, so skipping it
    // shifts nothing after it.
    if (rng.uniform() < 0.5f) {
        const float w = rng.uniform();
        addCrackle(buf, sr, sampleAt(sr, 0.02f + 0.08f * w), 0.02f, constantCurve(300), 0.12f, rng, 0.9f);
    }
    return finish(std::move(buf), sr, 0.6f, 28);
}

Sound revavariStep(float sr, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    Buffer buf = zeroBuffer(sr, 0.25f);
    const int taps = 4 + static_cast<int>(4.0f * rng.uniform());
    float tau = 0.0f;
    for (int k = 0; k < taps; ++k) {
        const float a = rng.uniform(), b = rng.uniform(), c = rng.uniform();
        addModes(buf, sr, sampleAt(sr, tau),
                 {{drawnRange(1200, 2600, a), 0.02f, drawnRange(0.15f, 0.35f, b)}, {drawnRange(3000, 4200, c), 0.012f, 0.08f}},
                 rng, 0.0001f);
        // Gaps add up, so taps keep their order: with seven taps the last starts by 6 * 0.020 =
        // 0.12 s, well inside the 0.25 s buffer.
        tau += drawnRange(0.008f, 0.020f, rng.uniform());
    }
    const float e = rng.uniform();
    addModes(buf, sr, 0, {{drawnRange(180, 220, e), 0.05f, 0.3f}}, rng, 0.001f);
    addChirp(buf, sr, sampleAt(sr, 0.04f), 0.05f, glide(700, 1100, 1), envSwell(0.5f, 1, 1), 0.12f, 0, nullptr);
    if (rng.uniform() < 0.35f)
        addChirp(buf, sr, sampleAt(sr, 0.1f), 0.035f, constantCurve(2637), envAD(0.035f, 0.002f, 0.015f), 0.08f, 0, nullptr);
    return finish(std::move(buf), sr, 0.6f, 28);
}

} // namespace

void gunEquipAndStepTakes(TakeList& list, float sr)
{
    registerVariants(list, SoundId::CrucibleEquip, 3, 43488, [sr](uint32_t s) { return crucibleEquip(sr, s); });
    registerVariants(list, SoundId::JorvEquip, 3, 8416, [sr](uint32_t s) { return jorvEquip(sr, s); });
    registerVariants(list, SoundId::RevavariEquip, 3, 45280, [sr](uint32_t s) { return revavariEquip(sr, s); });
    registerVariants(list, SoundId::CrucibleStep, 4, 43351, [sr](uint32_t s) { return crucibleStep(sr, s); });
    registerVariants(list, SoundId::JorvStep, 4, 8279, [sr](uint32_t s) { return jorvStep(sr, s); });
    registerVariants(list, SoundId::RevavariStep, 4, 45143, [sr](uint32_t s) { return revavariStep(sr, s); });
}

} // namespace tevak2::recipes
