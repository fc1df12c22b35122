/*
 * Builds sound effects directly as 16-bit samples from decaying sine sweeps and noise bursts, and
 * registers a recipe for each with a TakeList. Most recipes are a table of rows that layeredSound
 * renders one by one and sums at their offsets; the jingles sum notes in a loop, and the skid,
 * engine and wind are computed sample by sample. Only the wind works in float and goes through
 * finish. The rest keep the level their gains give, so a changed gain is heard directly.
 */
#include "audio/SoundRecipes.h"
#include "audio/SynthKit.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::recipes {

using namespace synth;

namespace {

using DriverPcm = std::vector<int16_t>;

// v is already in 16-bit units. Clamping comes before the cast because converting an out-of-range
// double to int16_t is undefined; the fraction is cut toward zero, so -0.9 becomes 0.
int16_t driverSample(double v)
{
    return static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
}

// A sine whose frequency moves linearly from f0 to f1, decaying; final level, no finishing.
DriverPcm toneBurst(float sr, float duration, float f0, float f1, float decayRate, float gain)
{
    const int n = static_cast<int>(duration * sr);
    DriverPcm out(static_cast<size_t>(std::max(n, 0)), 0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i / static_cast<double>(sr);
        const double f = f0 + (f1 - f0) * (t / duration);
        // Adding up the phase step by step keeps the pitch at f. Taking sin(2 pi f t) with a
        // moving f would double the slope: a sweep from 100 to 200 Hz would end near 300 Hz.
        phase += kTwoPiDouble * f / sr;
        out[static_cast<size_t>(i)] = driverSample(std::sin(phase) * std::exp(-decayRate * t) * gain * 32767.0);
    }
    return out;
}

DriverPcm noiseLayer(float sr, float duration, float decayRate, float gain, float smoothing, uint32_t seed)
{
    return noiseBurst(static_cast<int>(sr), duration, decayRate, gain, smoothing, seed).pcm;
}

void mixInto(DriverPcm& main, const DriverPcm& layer, size_t offset)
{
    if (main.size() < offset + layer.size())
        main.resize(offset + layer.size(), 0);
    // Each sum is clipped at once, so the order of layers matters near full scale: 30000 + 10000
    // stops at 32767, and a following -5000 gives 27767 rather than 32767.
    for (size_t i = 0; i < layer.size(); ++i)
        main[offset + i] = driverSample(static_cast<double>(main[offset + i]) + layer[i]);
}

// One row of a layered sound: tone rows use f0, f1; noise rows smoothing and seed.
struct LayerRow {
    bool noise;
    float duration;
    float f0, f1;
    float decay;
    float gain;
    float smoothing;
    uint32_t seed;
    float offset;
};

Sound layeredSound(float sr, std::initializer_list<LayerRow> rows)
{
    DriverPcm main;
    bool first = true;
    for (const LayerRow& r : rows) {
        DriverPcm layer = r.noise ? noiseLayer(sr, r.duration, r.decay, r.gain, r.smoothing, r.seed)
                            : toneBurst(sr, r.duration, r.f0, r.f1, r.decay, r.gain);
        // The first layer becomes the mix itself, so its offset is not read and it starts at
        // sample 0. Later offsets are cut to whole samples: 0.006 s at 44100 Hz is 264.6, so 264.
        if (first)
            main = std::move(layer);
        else
            mixInto(main, layer, static_cast<size_t>(static_cast<int>(r.offset * sr)));
        first = false;
    }
    Sound s;
    s.pcm = std::move(main);
    return s;
}

constexpr LayerRow toneRow(float d, float f0, float f1, float decay, float gain, float offset = 0)
{
    return {false, d, f0, f1, decay, gain, 0, 0, offset};
}
constexpr LayerRow noiseRow(float d, float decay, float gain, float smoothing, uint32_t seed, float offset = 0)
{
    return {true, d, 0, 0, decay, gain, smoothing, seed, offset};
}

Sound solOneUp(float sr)
{
    static constexpr float kNotes[6] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.51f, 1567.98f};
    DriverPcm main;
    // Notes start 62 ms apart but last 110 ms, so neighbours overlap by 48 ms.
    for (int k = 0; k < 6; ++k)
        mixInto(main, toneBurst(sr, 0.11f, kNotes[k], kNotes[k], 11, 0.34f),
                static_cast<size_t>(static_cast<int>(static_cast<float>(k) * 0.062f * sr)));
    // Starts at 6 * 0.062 = 0.372 s, where a seventh note would fall, while the sixth still sounds
    // until 0.42 s; the whole sound ends at 0.672 s.
    mixInto(main, toneBurst(sr, 0.3f, 2093, 2093, 7, 0.22f), static_cast<size_t>(static_cast<int>(6 * 0.062f * sr)));
    Sound s;
    s.pcm = std::move(main);
    return s;
}

Sound solGameOver(float sr)
{
    static constexpr float kNotes[4] = {392.0f, 349.23f, 293.66f, 196.0f};
    DriverPcm main;
    for (int k = 0; k < 4; ++k)
        mixInto(main, toneBurst(sr, 0.34f, kNotes[k], 0.98f * kNotes[k], 4.6f, 0.38f),
                static_cast<size_t>(static_cast<int>(static_cast<float>(k) * 0.2f * sr)));
    // The low tone enters under the last note, which runs from 0.6 to 0.94 s, and carries on to
    // 1.9 s.
    mixInto(main, toneBurst(sr, 1.1f, 98, 92, 2.2f, 0.3f), static_cast<size_t>(static_cast<int>(0.8f * sr)));
    Sound s;
    s.pcm = std::move(main);
    return s;
}

Sound tireSkidSound(float sr)
{
    Sound s;
    s.pcm = noiseLayer(sr, 0.7f, 1.6f, 0.3f, 0.55f, 463413);
    for (size_t i = 0; i < s.pcm.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // The factor swings between 0.44 and 1.0 about 6.5 times a second. It can't raise a
        // sample, so the cast needs no clamp.
        s.pcm[i] = static_cast<int16_t>(s.pcm[i] * (0.72 + 0.28 * std::sin(41.0 * t)));
    }
    return s;
}

// Eight identical cycles of a 46 Hz engine, so the loop has no seam.
Sound carEngineLoop(float sr)
{
    // The period is a whole number of samples so that cycles repeat exactly: at 44100 Hz, 958.7
    // rounds to 959, which plays at 45.98 Hz. The floor of 2 keeps the modulo and division below
    // away from zero.
    const int period = std::max(2, static_cast<int>(std::lround(sr / 46.0f)));
    std::vector<float> cycleNoise(static_cast<size_t>(period));
    uint32_t state = 828137;
    float lp = 0.0f;
    // Drawn for a single cycle and then reused by all eight, which is what makes them identical.
    for (float& n : cycleNoise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float w = static_cast<float>(state & 0xFFFFu) / 32768.0f - 1.0f;
        lp += 0.3f * (w - lp);
        n = lp;
    }
    Sound s;
    s.loop = true;
    s.pcm.resize(static_cast<size_t>(8 * period));
    for (size_t i = 0; i < s.pcm.size(); ++i) {
        const size_t j = i % static_cast<size_t>(period);
        const double ph = static_cast<double>(j) / period;
        // Over a cycle exp(-7 ph) averages about 0.143, so subtracting 0.14 takes out nearly all
        // of the constant offset.
        const double pulse = std::exp(-7.0 * ph) - 0.14;
        const double harmonics = 0.52 * std::sin(kTwoPiDouble * ph) + 0.3 * std::sin(2 * kTwoPiDouble * ph) +
                                 0.16 * std::sin(3 * kTwoPiDouble * ph);
        const double x = (0.4 * harmonics + 0.46 * pulse + 0.12 * cycleNoise[j]) * 0.52;
        s.pcm[i] = driverSample(x * 32767.0);
    }
    return s;
}

} // namespace

Sound windGust(float sr)
{
    const auto n = static_cast<size_t>(static_cast<int>(std::max(2.1f * sr, 1.0f)));
    Buffer buf(n, 0.0f);
    uint32_t state = 7382224;
    // Returns 24 random bits scaled to 0 up to just below 1. The noise and the wandering centre
    // share this stream, so changing how often the centre is redrawn also changes the noise
    // samples that follow.
    auto draw = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFFu) / 16777216.0f;
    };
    Biquad body, whistle;
    body.lowPass(std::min(220.0f, 0.45f * sr), sr);
    float walk = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / sr;
        if (i % 128 == 0) {
            // The factor 0.98 pulls the random walk back and keeps its size below 3.92. That still
            // lets 300 * walk leave the wanted band, hence the clamp on centre.
            walk = (walk + 0.08f * (2.0f * draw() - 1.0f)) * 0.98f;
            float centre = std::clamp(420.0f + 260.0f * std::sin(2.2f * t) + 300.0f * walk, 180.0f, 1200.0f);
            centre = std::min(centre, 0.45f * sr);
            whistle.bandPass(centre, 1.4f, sr);
        }
        const float x = 2.0f * draw() - 1.0f;
        const float e = std::clamp(std::min(3.0f * t, 3.0f * (2.1f - t)), 0.0f, 1.0f);
        const float y = e * (0.5f * body.process(x) + 0.8f * whistle.process(x));
        buf[i] = y * (0.65f + 0.35f * std::sin(5.3f * t + std::sin(1.7f * t)));
    }
    return finish(std::move(buf), sr, 0.8f, 28);
}

void movesetTakes(TakeList& list, float sr)
{
    addSingle(list, SoundId::TornadoGust, [sr] { return windGust(sr); });
    addSingle(list, SoundId::ToskoBounce, [sr] {
        return layeredSound(sr, {toneRow(0.34f, 150, 520, 5, 0.48f), toneRow(0.22f, 80, 190, 7, 0.3f), noiseRow(0.06f, 45, 0.16f, 0.35f, 232)});
    });
    addSingle(list, SoundId::RulerSlap, [sr] {
        return layeredSound(sr, {noiseRow(0.09f, 46, 0.85f, 0.9f, 452), toneRow(0.05f, 950, 320, 44, 0.35f),
                            toneRow(0.12f, 170, 62, 20, 0.45f, 0.006f), noiseRow(0.16f, 22, 0.18f, 0.35f, 453, 0.01f)});
    });
    addSingle(list, SoundId::SolJump, [sr] {
        return layeredSound(sr, {toneRow(0.2f, 300, 690, 9, 0.42f), toneRow(0.16f, 600, 1180, 13, 0.16f),
                            noiseRow(0.1f, 26, 0.1f, 0.55f, 811, 0.03f)});
    });
    addSingle(list, SoundId::SolPunch, [sr] {
        return layeredSound(sr, {noiseRow(0.07f, 58, 0.62f, 0.55f, 812), toneRow(0.06f, 780, 210, 40, 0.34f),
                            toneRow(0.09f, 190, 90, 26, 0.28f, 0.005f)});
    });
    addSingle(list, SoundId::SolPound, [sr] {
        return layeredSound(sr, {toneRow(0.3f, 150, 40, 14, 0.85f), noiseRow(0.12f, 34, 0.42f, 0.3f, 813),
                            noiseRow(0.34f, 9, 0.2f, 0.7f, 814, 0.02f)});
    });
    addSingle(list, SoundId::SolOneUp, [sr] { return solOneUp(sr); });
    addSingle(list, SoundId::SolGameOver, [sr] { return solGameOver(sr); });
}

void vehicleAndPortalTakes(TakeList& list, float sr)
{
    addSingle(list, SoundId::CarEngine, [sr] { return carEngineLoop(sr); });
    addSingle(list, SoundId::CarStart, [sr] {
        return layeredSound(sr, {toneRow(0.55f, 120, 320, 1.6f, 0.22f), noiseRow(0.55f, 3, 0.16f, 0.25f, 22343),
                            toneRow(0.35f, 330, 90, 5.5f, 0.3f, 0.5f)});
    });
    addSingle(list, SoundId::TireSkid, [sr] { return tireSkidSound(sr); });
    addSingle(list, SoundId::ShotgunBlast, [sr] {
        return layeredSound(sr, {noiseRow(0.06f, 60, 1.0f, 0.95f, 21511), toneRow(0.28f, 150, 42, 16, 0.85f),
                            noiseRow(0.45f, 9, 0.42f, 0.3f, 21512), noiseRow(0.6f, 4.5f, 0.16f, 0.1f, 21513, 0.06f)});
    });
    addSingle(list, SoundId::ShotgunPump, [sr] {
        // Noise and tone come as two pairs, at 0 and 0.2 s; both rows of a pair need the same
        // offset to be heard as one click.
        return layeredSound(sr, {noiseRow(0.07f, 55, 0.42f, 0.16f, 36866), toneRow(0.06f, 420, 180, 40, 0.24f),
                            noiseRow(0.08f, 48, 0.46f, 0.14f, 36867, 0.2f), toneRow(0.07f, 340, 140, 34, 0.26f, 0.2f)});
    });
    addSingle(list, SoundId::PortalFire, [sr] {
        return layeredSound(sr, {toneRow(0.22f, 520, 1500, 14, 0.42f), toneRow(0.18f, 780, 2100, 18, 0.2f),
                            noiseRow(0.16f, 26, 0.2f, 0.7f, 41217)});
    });
    addSingle(list, SoundId::PortalOpen, [sr] {
        return layeredSound(sr, {toneRow(0.42f, 1250, 260, 5, 0.34f), toneRow(0.55f, 132, 118, 3.4f, 0.22f),
                            noiseRow(0.34f, 11, 0.16f, 0.22f, 41218)});
    });
    addSingle(list, SoundId::PortalEnter, [sr] {
        return layeredSound(sr, {noiseRow(0.26f, 16, 0.46f, 0.42f, 41219), toneRow(0.2f, 240, 880, 12, 0.28f),
                            toneRow(0.16f, 900, 300, 15, 0.18f, 0.05f)});
    });
}

} // namespace tevak2::recipes
