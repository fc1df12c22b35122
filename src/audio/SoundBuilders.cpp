/*
 * Builds footsteps, debris grains and animal voices by layering the toolkit's noise, modes, grains
 * and voices. Random values come from one Rng passed by reference, so the number and order of
 * draws belong to the sound: adding or moving a draw changes what later layers get from the same
 * seed. The voices add themselves to the caller's buffer from a start sample, the grain functions
 * return callables that hold their settings by value, and footstep makes its own buffer and hands
 * it to finish.
 */
#include "audio/SoundBuilders.h"

#include "block/BlockRegistry.h"

#include <algorithm>
#include <cmath>

namespace tevak2::synth {
namespace {

// A resonance whose frequency is drawn from base upwards by at most spread: {190, 40, ...} lands
// between 190 and 230 Hz. The decay time and level are fixed, so takes differ in pitch and not in
// balance.
struct FootMode {
    float base;
    float spread;
    float t60;
    float amp;
};

// One draw per mode in list order, all made before the modes sound.
void addDrawnModes(Buffer& buf, float sr, int start, std::initializer_list<FootMode> list, Rng& rng, float attack)
{
    std::vector<Mode> modes;
    for (const FootMode& m : list)
        modes.push_back({m.base + m.spread * rng.uniform(), m.t60, m.amp});
    addModes(buf, sr, start, modes, rng, attack);
}

void footGrains(Buffer& buf, float sr, float duration, float rate, Rng& rng, const Grain& grain)
{
    addGrains(buf, sr, 0, duration, rate, rng, grain);
}

float builderClamp(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void footImpact(Buffer& buf, float sampleRate, float thump, float click, Rng& rng)
{
    // The click argument scales this noise layer and thump scales the two modes below, so a
    // material sets its heel sound by the ratio of the two numbers.
    addNoise(buf, sampleRate, 0, 0.05f, 0.55f * click, 2400.0f, 0.6f, 0.0008f, 0.025f, rng, 300.0f);
    // Drawn after the noise layer, which uses the same Rng; moving these lines above it would give
    // the impact other values for the same seed. The modes land in 70 to 95 Hz and 150 to 210 Hz.
    const float u1 = rng.uniform();
    const float u2 = rng.uniform();
    addModes(buf, sampleRate, 0, {{70.0f + 25.0f * u1, 0.07f, 0.9f * thump}, {150.0f + 60.0f * u2, 0.05f, 0.45f * thump}},
             rng, 0.004f);
}

Sound footstep(float sr, SfxMaterial material, uint32_t seed)
{
    Rng rng = Rng::fromSeed(seed);
    // Three tenths of a second, 13230 samples at 44100 Hz. The lower bound of one sample keeps the
    // buffer from being empty at a tiny or zero rate.
    Buffer buf(static_cast<size_t>(std::max(0.3f * sr, 1.0f)), 0.0f);
    // The second contact of the foot, 35 to 65 ms after the heel. It is drawn for every material,
    // also those that do not use it, so moving it into the cases that do would shift the later
    // draws of the others.
    const int toe = static_cast<int>(sr * (0.035f + 0.03f * rng.uniform()));
    // Each case begins with the heel impact and then adds its own layers. They share the Rng, so
    // swapping two layers within a case alters both.
    switch (material) {
    case SfxMaterial::Grass:
    case SfxMaterial::Plant:
        footImpact(buf, sr, 0.45f, 0.2f, rng);
        footGrains(buf, sr, 0.16f, 900.0f, rng, rustleGrain(sr, 0.22f, 3600.0f));
        break;
    case SfxMaterial::Dirt:
        footImpact(buf, sr, 0.85f, 0.25f, rng);
        footGrains(buf, sr, 0.09f, 700.0f, rng, crunchGrain(1200.0f, 3200.0f, sr, 0.004f, 0.12f));
        break;
    case SfxMaterial::Wood:
        footImpact(buf, sr, 0.7f, 0.5f, rng);
        addDrawnModes(buf, sr, 0,
                      {{190, 40, 0.09f, 0.8f}, {420, 100, 0.06f, 0.5f}, {820, 140, 0.04f, 0.3f}, {1400, 250, 0.025f, 0.15f}},
                      rng, 0.0012f);
        addDrawnModes(buf, sr, toe, {{380, 90, 0.045f, 0.35f}, {900, 200, 0.03f, 0.18f}}, rng, 0.001f);
        break;
    case SfxMaterial::Sand:
        footImpact(buf, sr, 0.55f, 0.15f, rng);
        footGrains(buf, sr, 0.2f, 2400.0f, rng, rustleGrain(sr, 0.12f, 2600.0f));
        addNoise(buf, sr, toe, 0.12f, 0.12f, 1800.0f, 0.8f, 0.02f, 0.09f, rng, 0.0f);
        break;
    case SfxMaterial::Gravel:
        footImpact(buf, sr, 0.6f, 0.3f, rng);
        footGrains(buf, sr, 0.18f, 650.0f, rng, crunchGrain(1500.0f, 4800.0f, sr, 0.012f, 0.3f));
        break;
    case SfxMaterial::Glass:
        footImpact(buf, sr, 0.55f, 0.6f, rng);
        addDrawnModes(buf, sr, 0, {{2400, 400, 0.08f, 0.12f}, {5100, 600, 0.05f, 0.08f}}, rng, 0.0003f);
        break;
    case SfxMaterial::Metal:
        footImpact(buf, sr, 0.6f, 0.4f, rng);
        addDrawnModes(buf, sr, 0,
                      {{520, 80, 0.35f, 0.25f}, {1180, 140, 0.28f, 0.2f}, {2010, 240, 0.2f, 0.14f}, {3300, 400, 0.12f, 0.08f}},
                      rng, 0.0006f);
        addDrawnModes(buf, sr, toe, {{1150, 200, 0.18f, 0.12f}, {2600, 300, 0.1f, 0.07f}}, rng, 0.0005f);
        break;
    case SfxMaterial::Snow: {
        footImpact(buf, sr, 0.35f, 0.1f, rng);
        footGrains(buf, sr, 0.22f, 1600.0f, rng, crunchGrain(900.0f, 2600.0f, sr, 0.006f, 0.16f));
        // Drawn after the grains have taken their values; it sets the noise frequency between 1300
        // and 1700 Hz.
        const float u = rng.uniform();
        addNoise(buf, sr, static_cast<int>(0.03f * sr), 0.16f, 0.1f, 1300.0f + 400.0f * u, 6.0f, 0.04f, 0.12f, rng, 0.0f);
        break;
    }
    case SfxMaterial::Leaves:
        footImpact(buf, sr, 0.3f, 0.2f, rng);
        footGrains(buf, sr, 0.22f, 1200.0f, rng, crunchGrain(2500.0f, 7000.0f, sr, 0.004f, 0.25f));
        footGrains(buf, sr, 0.2f, 700.0f, rng, rustleGrain(sr, 0.18f, 5200.0f));
        break;
    case SfxMaterial::Cloth:
        footImpact(buf, sr, 0.5f, 0.0f, rng);
        addNoise(buf, sr, 0, 0.12f, 0.12f, 500.0f, 0.0f, 0.01f, 0.08f, rng, 0.0f);
        break;
    // Stone has no case of its own, so this is the stone recipe and not merely a fallback:
    // changing it changes the ordinary stone step.
    default: {
        footImpact(buf, sr, 0.75f, 0.55f, rng);
        footGrains(buf, sr, 0.05f, 900.0f, rng, crunchGrain(2500.0f, 6500.0f, sr, 0.003f, 0.1f));
        const float u = rng.uniform();
        addNoise(buf, sr, toe, 0.06f, 0.18f, 2200.0f + 1000.0f * u, 0.7f, 0.004f, 0.04f, rng, 600.0f);
        break;
    }
    }
    return finish(std::move(buf), sr, 0.72f, 28.0f);
}

Grain glassShardGrain(float sr)
{
    return [sr](Buffer& buf, int p, Rng& rng, float intensity) {
        float u[7];
        // All seven values are drawn in index order before any mode sounds, which ties each index
        // to a fixed place in the random sequence. With u[0] = 0.5 the lowest partial is 6150 Hz;
        // the others sit at 1.37 to 1.83 and 2.3 to 2.9 times that.
        for (float& x : u)
            x = rng.uniform();
        const float f = 2800.0f + 6700.0f * u[0];
        addModes(buf, sr, p,
                 {{f, 0.05f + 0.17f * u[1], intensity * (0.15f + 0.3f * u[2])},
                  {f * (1.37f + 0.46f * u[3]), 0.03f + 0.09f * u[4], intensity * (0.05f + 0.15f * u[5])},
                  {f * (2.3f + 0.6f * u[6]), 0.04f, 0.08f * intensity}},
                 rng, 0.0001f);
    };
}

Grain pebbleGrain(float sr)
{
    // Two short modes, at 600 to 1400 Hz and 2000 to 3500 Hz. The rate is captured by value
    // because the callable outlives this call.
    return [sr](Buffer& buf, int p, Rng& rng, float intensity) {
        const float u1 = rng.uniform();
        const float u2 = rng.uniform();
        addModes(buf, sr, p, {{600.0f + 800.0f * u1, 0.03f, 0.25f * intensity}, {2000.0f + 1500.0f * u2, 0.02f, 0.12f * intensity}},
                 rng, 0.0003f);
    };
}

Grain bubbleGrain(float sr, float minRadiusMm, float maxRadiusMm, float gain)
{
    return [sr, minRadiusMm, maxRadiusMm, gain](Buffer& buf, int p, Rng& rng, float intensity) {
        const float u1 = rng.uniform();
        const float u2 = rng.uniform();
        // The radius is interpolated linearly: limits of 2 and 6 mm with a draw of 0.25 give 3 mm.
        // Swapped limits cover the same range.
        addBubble(buf, sr, p, minRadiusMm + (maxRadiusMm - minRadiusMm) * u1, intensity * gain * (0.4f + 0.6f * u2), rng);
    };
}

// Fills a VoiceSpec and leaves the synthesis to addVoice. Bandwidths and formant gains pair with
// the formants by index, so the three lists must keep the same order.
void zombieVoice(Buffer& buf, float sr, Rng& rng, int start, float duration, float pitchHz, float creak)
{
    VoiceSpec v;
    v.duration = duration;
    // A slow wobble times a steady fall: the pitch starts at pitchHz and is about 75 percent of it
    // at t = 1, so 100 Hz ends near 75 Hz.
    v.pitch = [pitchHz](float t) {
        return pitchHz * (1.0f + 0.12f * std::sin(6.2831f * 0.8f * t)) * (1.0f - 0.15f * t);
    };
    v.formants = [](float t) {
        // The clamp holds the last vowel once t passes 1; without it the first formant would go on
        // falling and reach zero at t = 2.
        const float x = builderClamp(t);
        return std::array<float, 4>{640 - 320 * x, 1190 - 390 * x, 2390 - 90 * x, 3400 - 200 * x};
    };
    v.bandwidth = {160, 200, 280, 360};
    v.formantGain = {1, 0.6f, 0.25f, 0.1f};
    v.jitter = 0.07f;
    v.shimmer = 0.3f;
    v.breath = 0.3f;
    v.creak = creak;
    v.attack = 0.08f;
    v.release = 0.2f;
    addVoice(buf, sr, start, v, rng);
}

void cowMoo(Buffer& buf, float sr, Rng& rng, int start, float duration, float formantScale)
{
    // Drawn once per call and captured by value, so the whole moo keeps one base pitch between 105
    // and 135 Hz.
    const float base = 105.0f + 30.0f * rng.uniform();
    VoiceSpec v;
    v.duration = duration;
    v.pitch = [base](float t) {
        // The sine lifts the pitch by up to 18 percent near t = 0.38 and is back at zero near t =
        // 0.77, while the last factor bends it down. A base of 120 Hz peaks near 138 Hz and ends
        // near 98 Hz.
        return base * (1.0f + 0.18f * std::sin(3.14159f * std::min(1.3f * t, 1.0f))) * (1.0f - 0.18f * t * t);
    };
    v.formants = [formantScale](float t) {
        std::array<float, 4> f;
        // The opening glide ends at 320, 800, 2300 and 3200 Hz, exactly where the second segment
        // starts. Change both together, or the formants jump at t = 0.12.
        if (t < 0.12f) {
            const float x = builderClamp(t / 0.12f);
            f = {250 + 70 * x, 1100 - 300 * x, 2100 + 200 * x, 3000 + 200 * x};
        } else {
            const float x = builderClamp((t - 0.12f) / 0.88f);
            f = {320 + 130 * x, 800 + 20 * x, 2300 + 300 * x, 3200 + 100 * x};
        }
        for (float& x : f)
            x *= formantScale;
        return f;
    };
    v.bandwidth = {120, 150, 220, 300};
    v.formantGain = {1, 0.55f, 0.2f, 0.08f};
    v.jitter = 0.02f;
    v.shimmer = 0.12f;
    v.breath = 0.12f;
    v.creak = 0.08f;
    v.attack = 0.12f;
    v.release = 0.25f;
    addVoice(buf, sr, start, v, rng);
}

void sheepBaa(Buffer& buf, float sr, Rng& rng, int start, float duration)
{
    const float base = 300.0f + 80.0f * rng.uniform();
    const float tremolo = 7.5f + 2.5f * rng.uniform();
    VoiceSpec v;
    v.duration = duration;
    v.pitch = [base](float t) { return base * (1.0f + 0.06f * t) * (1.0f - 0.12f * t * t); };
    v.formants = [](float t) {
        // As in the moo, the two segments must meet: both give 660, 1720, 2410 and 3300 Hz at t =
        // 0.08.
        if (t < 0.08f) {
            const float x = builderClamp(t / 0.08f);
            return std::array<float, 4>{250 + 410 * x, 1100 + 620 * x, 2100 + 310 * x, 3000 + 300 * x};
        }
        const float x = builderClamp(t - 0.08f);
        return std::array<float, 4>{660 + 70 * x, 1720 - 630 * x, 2410 + 30 * x, 3300 + 100 * x};
    };
    v.bandwidth = {110, 140, 200, 260};
    v.formantGain = {0.9f, 0.85f, 0.35f, 0.12f};
    v.jitter = 0.025f;
    v.shimmer = 0.15f;
    v.breath = 0.1f;
    v.creak = 0.05f;
    v.attack = 0.03f;
    v.release = 0.12f;
    v.tremoloHz = tremolo;
    v.tremoloDepth = 0.55f;
    addVoice(buf, sr, start, v, rng);
}

void pigGrunt(Buffer& buf, float sr, Rng& rng, int start, float duration, float pitchHz)
{
    VoiceSpec v;
    v.duration = duration;
    // Half a sine over the grunt: 80 Hz rises to 100 Hz midway and returns to 80 Hz at t = 1.
    v.pitch = [pitchHz](float t) { return pitchHz * (1.0f + 0.25f * std::sin(3.14159f * t)); };
    v.formants = [](float t) {
        // The formants finish their glide at t = 0.5 and then hold; at t = 0.25 the first one is
        // at 445 Hz.
        const float x = std::max(std::min(2.0f * t, 1.0f), 0.0f);
        return std::array<float, 4>{250 + 390 * x, 1100 + 90 * x, 2100 + 290 * x, 3000 + 400 * x};
    };
    v.bandwidth = {140, 180, 260, 320};
    v.formantGain = {1, 0.5f, 0.2f, 0.08f};
    v.jitter = 0.06f;
    v.shimmer = 0.25f;
    v.breath = 0.35f;
    v.creak = 0.35f;
    v.attack = 0.012f;
    v.release = 0.05f;
    addVoice(buf, sr, start, v, rng);
    // A noise layer over the first 80 percent of the grunt, added after the voice and so using
    // later draws.
    addNoise(buf, sr, start, 0.8f * duration, 0.25f, 900.0f, 2.0f, 0.01f, duration, rng, 0.0f);
}

void chickenCluck(Buffer& buf, float sr, Rng& rng, int start, float duration, float pitchHz)
{
    VoiceSpec v;
    v.duration = duration;
    // Falls in a straight line from 1.25 to 0.8 times pitchHz.
    v.pitch = [pitchHz](float t) { return pitchHz * (1.25f - 0.45f * t); };
    v.formants = [](float t) {
        const float x = builderClamp(t);
        // The common factor of 1.35 shifts all four formants together and keeps their ratios; the
        // first starts at 891 Hz.
        return std::array<float, 4>{(660 - 20 * x) * 1.35f, (1720 - 530 * x) * 1.35f, (2410 - 20 * x) * 1.35f,
                                    (3300 + 100 * x) * 1.35f};
    };
    v.bandwidth = {150, 200, 260, 320};
    v.formantGain = {0.8f, 1, 0.4f, 0.15f};
    v.jitter = 0.03f;
    v.shimmer = 0.1f;
    v.breath = 0.15f;
    v.creak = 0.1f;
    v.attack = 0.006f;
    v.release = 0.03f;
    addVoice(buf, sr, start, v, rng);
}

} // namespace tevak2::synth
