#pragma once

// The one-shot synthesis toolkit behind the sound bank's recipes. Recipes call
// these with literal constants, so parameter order, units and the order of
// random draws are part of every generated sound.

#include "audio/SoundBank.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2::synth {

// xorshift32 stream of every recipe.
struct Rng {
    uint32_t state = 0x9E3779B9u;

    // A generator made from a recipe seed: zero becomes 0x9E3779B9.
    static Rng fromSeed(uint32_t seed) { return Rng{seed != 0 ? seed : 0x9E3779B9u}; }

    uint32_t next()
    {
        uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return x;
    }
    // Uniform in [0, 1) from the low 24 bits.
    float uniform() { return static_cast<float>(next() & 0xFFFFFFu) / 16777216.0f; }
    // Uniform in [-1, 1).
    float signedUniform() { return 2.0f * uniform() - 1.0f; }
};

// Second-order section, transposed direct form II, cookbook coefficients.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    void lowPass(float freq, float sampleRate);
    void highPass(float freq, float sampleRate);
    // 0 dB peak gain.
    void bandPass(float freq, float q, float sampleRate);
    // Takes the other section's coefficients and keeps this one's state.
    void copyCoefficients(const Biquad& from)
    {
        b0 = from.b0;
        b1 = from.b1;
        b2 = from.b2;
        a1 = from.a1;
        a2 = from.a2;
    }

    float process(float x)
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// sin(2 pi cycles) from the shared 4097-entry table, linearly interpolated.
float tableSine(double cycles);

struct Mode {
    float freq; // Hz
    float t60;  // seconds to fall by 60 dB
    float amp;
};

using Curve = std::function<float(float)>;
using FormantCurve = std::function<std::array<float, 4>(float)>;
using Buffer = std::vector<float>;
// Receives the buffer, its start sample, the generator and an intensity 0..1.
using Grain = std::function<void(Buffer&, int, Rng&, float)>;

struct VoiceSpec {
    float duration = 0;
    Curve pitch;
    FormantCurve formants;
    std::array<float, 4> bandwidth = {90, 110, 160, 220};
    std::array<float, 4> formantGain = {1, 0.7f, 0.35f, 0.18f};
    float jitter = 0.01f;
    float shimmer = 0.05f;
    float breath = 0.08f;
    float creak = 0;
    float attack = 0.04f;
    float release = 0.15f;
    float tremoloHz = 0;
    float tremoloDepth = 0;
    float gain = 1;
};

// High-pass (two stages), trim the quiet tail, fade the last 6 ms and scale
// to `peak` of full scale.
Sound finish(Buffer buf, float sampleRate, float peak, float highPassHz);

// Smoothed decaying noise straight into 16 bits (no trimming or scaling).
Sound noiseBurst(int sampleRate, float duration, float decayRate, float gain, float smoothing,
                 uint32_t seed);

// A recipe body on a 100-ms buffer and a fresh generator, finished with a 40 Hz high-pass.
Sound voiceSound(float sampleRate, uint32_t seed, float peak,
                 const std::function<void(Buffer&, Rng&)>& body);

void addChirp(Buffer& buf, float sampleRate, int start, float duration, const Curve& frequency,
              const Curve& amplitude, float gain, float fmRatio, const Curve& fmIndex);
void addNoise(Buffer& buf, float sampleRate, int start, float duration, float gain, float frequency,
              float q, float attack, float t60, Rng& rng, float highPassHz);
void addModes(Buffer& buf, float sampleRate, int start, const std::vector<Mode>& modes, Rng& rng,
              float attack);
void addGrains(Buffer& buf, float sampleRate, int start, float duration, float rate, Rng& rng,
               const Grain& grain);
void addBubble(Buffer& buf, float sampleRate, int start, float radiusMm, float amp, Rng& rng);
void boneClick(Buffer& buf, float sampleRate, int start, Rng& rng, float gain);
void splashInto(Buffer& buf, float sampleRate, Rng& rng, float intensity, float duration);
void addVoice(Buffer& buf, float sampleRate, int start, const VoiceSpec& spec, Rng& rng);

// Exponential glide from `from` to `to` over t in 0..1, bent by `curve`.
Curve glide(float from, float to, float curve);
// Attack-decay envelope over `duration` seconds with a 4-ms closing ramp.
Curve envAD(float duration, float attack, float decay);
// Rises to 1 at `peakAt`, then falls to 0 at t = 1.
Curve envSwell(float peakAt, float riseExp, float fallExp);

// The heavier processors. Filter types of the swept and loop noise.
enum class FilterType : int { LowPass = 0, HighPass = 1, BandPass = 2 };

// Coefficients of the swept and loop filters: alpha = sin(w0) / d, d = 2q (0.1 for q up to 0.05).
void shapeFilter(Biquad& f, FilterType type, float freq, float q, float sampleRate);
// Loudness make-up that keeps narrow and wide filter settings comparable.
float filterMakeUp(FilterType type, float freq, float q, float sampleRate);

// Noise behind a two-stage filter that follows `frequency`, renewed every 32 samples.
void addSweptNoise(Buffer& buf, float sampleRate, int start, float duration, const Curve& frequency,
                   float q, const Curve& amplitude, float gain, Rng& rng, FilterType type);
// Bursts of one to five band-passed clicks, some followed by a short pop.
void addCrackle(Buffer& buf, float sampleRate, int start, float duration, const Curve& rate,
                float gain, Rng& rng, float brightness);
// A pre-delayed, band-limited reverberant tail added in place, cut once inaudible.
void addReverb(Buffer& buf, float sampleRate, float wet, float feedback, float damp, float tailSeconds);
// Flanges the whole buffer in place (fixed feedback 0.5); the length is kept.
void addFlange(Buffer& buf, float sampleRate, float minDelayMs, float maxDelayMs, const Curve& sweep,
               float mix);

// Eight damped combs into four all-passes, mono, fixed gains.
class Reverb {
public:
    Reverb(float sampleRate, float feedback, float damp, int spread);
    float process(float x);

private:
    struct Line {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0.0f;
    };
    std::array<Line, 8> combs_;
    std::array<Line, 4> allPasses_;
    float feedback_;
    float damp_;
};

// A band-passed tick of 4 to 12 ms.
Grain rustleGrain(float sampleRate, float gain, float centreHz);
// Two decaying resonances between lowHz and highHz.
Grain crunchGrain(float lowHz, float highHz, float sampleRate, float t60, float gain);

} // namespace tevak2::synth
