/*
 * Builds one-shot sounds by mixing layers into a float buffer and turning the result into 16-bit
 * samples. A recipe body run by voiceSound receives the buffer and a seeded generator, calls the
 * add functions to sum chirps, noise, resonances, bubbles or voices at chosen start samples, and
 * finish then filters, trims, fades and scales the mix. Layers lengthen the buffer as needed and
 * add to what is there, so they may overlap. The generator is shared by reference, so adding,
 * removing or reordering a draw changes the random values of everything after it. noiseBurst
 * stands apart and writes its samples directly.
 */
#include "audio/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace tevak2::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Coefficients shared by the three filter kinds; d is the alpha divisor.
struct Shape {
    double cosW0;
    double alpha;
};

Shape shapeFor(float freq, float sampleRate, double d)
{
    // The upper limit stays below half the sample rate, where sin(w0) would reach zero and the
    // filter would degenerate. At 44100 Hz the usable range is 10 to 19845 Hz.
    const double f = std::clamp(static_cast<double>(freq), 10.0, 0.45 * sampleRate);
    const double w0 = kTwoPi * f / sampleRate;
    return {std::cos(w0), std::sin(w0) / d};
}

using SineTable = std::array<float, 4097>;

// The 4097th entry closes the cycle, so tableSine can read t[i + 1] even when i is 4095.
SineTable makeSineTable()
{
    SineTable table;
    for (int i = 0; i <= 4096; ++i)
        table[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / 4096.0));
    return table;
}

// A function-local static: the recipes call this millions of times, and its
// guard check is far cheaper than a call_once.
const SineTable& sineTable()
{
    static const SineTable table = makeSineTable();
    return table;
}

// Only ever lengthens: existing samples stay and new ones are silent, which lets a short layer
// follow a long one without cutting it.
void grow(Buffer& buf, size_t size)
{
    if (buf.size() < size)
        buf.resize(size, 0.0f);
}

// Decay per sample for a 60-dB fall over t60 seconds.
double decayRate(float sampleRate, float t60)
{
    // exp(-6.9078) is about 0.001, or -60 dB, so exp(k * i) reaches that level after n samples.
    // With 44100 Hz and 0.2 s, n is 8820 and k about -0.00078. For tiny, zero or negative n the
    // result is pinned to the value at n = 0.002, which leaves sample 0 at full level and silences
    // the next.
    const double n = static_cast<double>(sampleRate) * t60;
    return n > 0.002 ? -6.9078 / n : -3453.9;
}

float clampSample(double v)
{
    // The bounds are symmetric and fit int16_t, so the callers' narrowing casts cannot overflow on
    // a loud sample.
    return static_cast<float>(std::clamp(v, -32767.0, 32767.0));
}

} // namespace

void Biquad::lowPass(float freq, float sampleRate)
{
    const Shape s = shapeFor(freq, sampleRate, 1.414);
    const double a0 = 1.0 + s.alpha;
    b0 = b2 = static_cast<float>((1.0 - s.cosW0) / 2.0 / a0);
    b1 = static_cast<float>((1.0 - s.cosW0) / a0);
    a1 = static_cast<float>(-2.0 * s.cosW0 / a0);
    a2 = static_cast<float>((1.0 - s.alpha) / a0);
}

void Biquad::highPass(float freq, float sampleRate)
{
    const Shape s = shapeFor(freq, sampleRate, 1.414);
    const double a0 = 1.0 + s.alpha;
    // b0 + b1 + b2 is zero, so a constant offset is removed completely.
    b0 = b2 = static_cast<float>((1.0 + s.cosW0) / 2.0 / a0);
    b1 = static_cast<float>(-(1.0 + s.cosW0) / a0);
    a1 = static_cast<float>(-2.0 * s.cosW0 / a0);
    a2 = static_cast<float>((1.0 - s.alpha) / a0);
}

void Biquad::bandPass(float freq, float q, float sampleRate)
{
    // The divisor stops at 0.1 so that a zero or negative q cannot divide by zero or turn alpha
    // negative.
    const Shape s = shapeFor(freq, sampleRate, q > 0.05f ? 2.0 * q : 0.1);
    const double a0 = 1.0 + s.alpha;
    b0 = static_cast<float>(s.alpha / a0);
    b1 = 0.0f;
    b2 = static_cast<float>(-s.alpha / a0);
    a1 = static_cast<float>(-2.0 * s.cosW0 / a0);
    a2 = static_cast<float>((1.0 - s.alpha) / a0);
}

float tableSine(double cycles)
{
    const std::array<float, 4097>& t = sineTable();
    // Subtracting the floor also wraps negative phases: -0.25 becomes 0.75 and reads -1.
    const double f = cycles - std::floor(cycles);
    const double x = f * 4096.0;
    // For a tiny negative phase the subtraction can round to exactly 1, making x 4096. Capping k
    // at 4095 keeps t[i + 1] inside the table, and the fraction of 1 then selects the closing
    // entry.
    const int k = std::min(static_cast<int>(x), 4095);
    const auto i = static_cast<size_t>(k);
    return t[i] + (t[i + 1] - t[i]) * static_cast<float>(x - k);
}

Sound finish(Buffer buf, float sampleRate, float peak, float highPassHz)
{
    Biquad first, second;
    first.highPass(highPassHz, sampleRate);
    // Copied before any sample has run, so the second stage starts with the same coefficients and
    // empty state. Each stage needs its own state for the cascade to work.
    second = first;
    float m = 0.0f;
    for (float& x : buf) {
        x = second.process(first.process(x));
        m = std::max(m, std::fabs(x));
    }

    // Trim the tail below 0.0015 of the peak (all of it for pure silence).
    const float floorLevel = 0.0015f * m;
    size_t len = buf.size();
    while (len > 16 && (m == 0.0f || std::fabs(buf[len - 1]) < floorLevel))
        --len;
    // The result has at least 16 samples, so an empty or very short buffer is padded with silence.
    buf.resize(std::max<size_t>(len, 16), 0.0f);

    const size_t n = buf.size();
    // A quarter of the sound is the most the fade may take. At 44100 Hz it is 264 samples, but a
    // 400-sample sound fades over only 100.
    const size_t fade = std::min(static_cast<size_t>(std::floor(sampleRate * 0.006f)), n / 4);
    // Walks backwards from the end: the very last sample is multiplied by 0 and the factor grows
    // towards the body.
    for (size_t j = 0; j < fade; ++j)
        buf[n - 1 - j] *= static_cast<float>(j) / static_cast<float>(fade);

    // m was measured after filtering but before the trim and fade, so a peak lying inside the fade
    // comes out below the requested level. A nearly silent buffer gets gain 0 instead of having
    // its residue blown up.
    const float g = m > 0.000001f ? peak / m : 0.0f;
    Sound out;
    out.pcm.resize(n);
    for (size_t i = 0; i < n; ++i)
        out.pcm[i] = static_cast<int16_t>(clampSample(static_cast<double>(buf[i]) * g * 32767.0));
    return out;
}

// Here decayRate is a parameter, an exponent per second, and hides the per-sample helper of the
// same name. The seed must be nonzero, because the xorshift steps map zero to zero and give no
// noise.
Sound noiseBurst(int sampleRate, float duration, float decayRate, float gain, float smoothing,
                 uint32_t seed)
{
    Sound out;
    const int n = static_cast<int>(static_cast<float>(sampleRate) * duration);
    if (n <= 0)
        return out;
    out.pcm.resize(static_cast<size_t>(n));
    uint32_t state = seed;
    float y = 0.0f;
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 16 bits map to -1 up to just under 1: 0 gives -1 and 32768 gives 0.
        const float w = static_cast<float>(state & 0xFFFFu) / 32768.0f - 1.0f;
        // A one-pole low-pass: y moves by the fraction `smoothing` towards each new value. At 1
        // the noise passes unchanged, while smaller values make it duller and quieter.
        y += smoothing * (w - y);
        const float env = std::exp(-(static_cast<float>(i) / static_cast<float>(sampleRate)) * decayRate);
        out.pcm[static_cast<size_t>(i)] =
            static_cast<int16_t>(clampSample(static_cast<double>(env * y * gain) * 32767.0));
    }
    return out;
}

Sound voiceSound(float sampleRate, uint32_t seed, float peak,
                 const std::function<void(Buffer&, Rng&)>& body)
{
    Rng rng = Rng::fromSeed(seed);
    // The body may lengthen this buffer through the add functions. At least one sample exists even
    // at a very low rate.
    Buffer buf(static_cast<size_t>(std::max(sampleRate * 0.1f, 1.0f)), 0.0f);
    body(buf, rng);
    return finish(std::move(buf), sampleRate, peak, 40.0f);
}

// Adds a sine whose pitch and level follow curves over t in 0..1, optionally phase-modulated by a
// second sine at fmRatio times the pitch. Modulation needs both a positive ratio and a non-empty
// fmIndex.
void addChirp(Buffer& buf, float sampleRate, int start, float duration, const Curve& frequency,
              const Curve& amplitude, float gain, float fmRatio, const Curve& fmIndex)
{
    if (start < 0 || duration <= 0.0f)
        return;
    const int n = static_cast<int>(sampleRate * duration);
    grow(buf, static_cast<size_t>(start) + static_cast<size_t>(std::max(n, 0)));

    // Curves are sampled every 16 samples and interpolated in between.
    const int points = n / 16 + 2;
    // Two spare points guarantee that k + 1 exists for the last sample. For n = 100 there are 8
    // points, and sample 99 blends points 6 and 7; pointT holds the points beyond the end at t =
    // 1.
    const bool fm = fmRatio > 0.0f && static_cast<bool>(fmIndex);
    std::vector<float> fPts(static_cast<size_t>(points)), aPts(fPts.size()), iPts(fm ? fPts.size() : 0);
    auto pointT = [&](int k) {
        return std::min(16.0f * static_cast<float>(k) / static_cast<float>(std::max(n, 1)), 1.0f);
    };
    for (int k = 0; k < points; ++k)
        fPts[static_cast<size_t>(k)] = frequency(pointT(k));
    for (int k = 0; k < points; ++k)
        aPts[static_cast<size_t>(k)] = amplitude(pointT(k));
    if (fm) {
        for (int k = 0; k < points; ++k)
            iPts[static_cast<size_t>(k)] = fmIndex(pointT(k));
    }

    const float maxFreq = 0.45f * sampleRate;
    double carrier = 0.0;
    double modulator = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i / 16);
        const float frac = static_cast<float>(i % 16) / 16.0f;
        const float f = std::clamp(fPts[k] + (fPts[k + 1] - fPts[k]) * frac, 1.0f, maxFreq);
        const float a = aPts[k] + (aPts[k + 1] - aPts[k]) * frac;
        // Phase is accumulated in cycles rather than computed from time, so a changing frequency
        // bends the pitch without jumps. Wrapping it keeps precision over long sounds.
        carrier += static_cast<double>(f) / sampleRate;
        carrier -= std::floor(carrier);
        double phase = carrier;
        if (fm) {
            const float index = iPts[k] + (iPts[k + 1] - iPts[k]) * frac;
            modulator += static_cast<double>(fmRatio) * f / sampleRate;
            modulator -= std::floor(modulator);
            // The index is in radians and is divided by 2 pi to match the phase in cycles. An
            // index of pi swings the phase by up to half a cycle either way.
            phase = carrier + index / kTwoPi * tableSine(modulator);
        }
        buf[static_cast<size_t>(start + i)] += a * gain * tableSine(phase);
    }
}

// Adds filtered noise with a linear attack and an exponential fall. A positive q selects a
// band-pass around `frequency`, otherwise it is the cutoff of a low-pass. One random value is
// drawn per sample, so the duration and sample rate decide where the generator stands afterwards.
void addNoise(Buffer& buf, float sampleRate, int start, float duration, float gain, float frequency,
              float q, float attack, float t60, Rng& rng, float highPassHz)
{
    if (start < 0)
        return;
    const int n = static_cast<int>(sampleRate * duration);
    grow(buf, static_cast<size_t>(start) + static_cast<size_t>(std::max(n, 0)));

    Biquad s1, s2, hp;
    if (q > 0.0f)
        s1.bandPass(frequency, q, sampleRate);
    else
        s1.lowPass(frequency, sampleRate);
    s2 = s1;
    const bool highPass = highPassHz > 0.0f;
    if (highPass)
        hp.highPass(std::max(highPassHz, 20.0f), sampleRate);

    // At least one sample long, so a zero attack cannot divide by zero; sample 0 is still silent
    // and sample 1 is at full ramp.
    const float rampLen = std::max(sampleRate * attack, 1.0f);
    const double k = decayRate(sampleRate, t60);
    for (int i = 0; i < n; ++i) {
        float x = s2.process(s1.process(rng.signedUniform()));
        if (highPass)
            x = hp.process(x);
        const float env = std::min(static_cast<float>(i) / rampLen, 1.0f) *
                          static_cast<float>(std::exp(k * i));
        buf[static_cast<size_t>(start + i)] += x * gain * env;
    }
}

void addModes(Buffer& buf, float sampleRate, int start, const std::vector<Mode>& modes, Rng& rng,
              float attack)
{
    if (start < 0)
        return;
    float longest = 0.0f;
    for (const Mode& m : modes)
        longest = std::max(longest, m.t60);
    // Growth follows the longest mode, capped at 4 seconds, and counts modes that the loop below
    // skips.
    const int len = static_cast<int>(std::min(longest, 4.0f) * sampleRate);
    grow(buf, static_cast<size_t>(start) + static_cast<size_t>(std::max(len, 0)));

    const float rampLen = std::max(sampleRate * attack, 1.0f);
    for (const Mode& m : modes) {
        // Frequencies that cannot be rendered cleanly are dropped before the phase draw, so a
        // skipped mode uses no random value.
        if (m.freq <= 0.0f || m.freq > 0.45f * sampleRate)
            continue;
        const double phase = rng.uniform() * kTwoPi;
        // Each mode stops once it has fallen by 60 dB, or at the 4-second cap if that comes first.
        const int n = static_cast<int>(std::min(m.t60 * sampleRate, static_cast<float>(len)));
        const double k = decayRate(sampleRate, m.t60);
        const double w = kTwoPi * m.freq / sampleRate;
        for (int i = 0; i < n; ++i) {
            const double ramp = std::min(static_cast<float>(i) / rampLen, 1.0f);
            buf[static_cast<size_t>(start + i)] +=
                static_cast<float>(std::exp(k * i) * ramp * m.amp * std::sin(w * i + phase));
        }
    }
}

void addGrains(Buffer& buf, float sampleRate, int start, float duration, float rate, Rng& rng,
               const Grain& grain)
{
    // Exponentially distributed gaps, as for independent random events averaging r per second. A
    // draw of 0.5 at rate 10 gives 0.069 s. The two floors keep the logarithm and the division
    // finite.
    auto interval = [&](float r) {
        return -std::log(std::max(1.0f - rng.uniform(), 0.000001f)) / std::max(r, 0.001f);
    };
    float s = 0.3f * interval(rate);
    while (s < duration) {
        const float intensity = 1.0f - s / duration;
        // The grain draws from the same generator as the gaps, so the number of values it takes
        // also alters when later grains fall.
        grain(buf, start + static_cast<int>(s * sampleRate), rng, intensity);
        // Grains thin out as they weaken: at intensity 0.5 the rate is 0.675 of the original, and
        // it approaches 0.35 at the end.
        s += interval((0.35f + 0.65f * intensity) * rate);
    }
}

void addBubble(Buffer& buf, float sampleRate, int start, float radiusMm, float amp, Rng& rng)
{
    if (start < 0)
        return;
    constexpr float kPi = 3.14159f;
    const float r = std::max(radiusMm, 0.3f);
    // Smaller bubbles ring higher and die faster. A 2 mm radius gives 1630 Hz and a tau of about
    // 1.8 ms, so the 7 tau length is about 13 ms, by which time the level is near 0.001.
    const float f0 = 3260.0f / r;
    const float tau = 1.0f / (f0 * kPi * (0.13f / std::sqrt(r) + 0.015f));
    const int n = static_cast<int>(std::min(7.0f * tau, 0.25f) * sampleRate);
    // Drawn before the length test, so a bubble too short to render still advances the generator.
    // The pitch climbs over time at this rate.
    const float rise = (0.4f + 1.2f * rng.uniform()) / std::max(tau, 0.004f);
    if (n <= 0)
        return;
    grow(buf, static_cast<size_t>(start) + static_cast<size_t>(n));
    const float maxFreq = 0.45f * sampleRate;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float f = std::min(f0 * (1.0f + 0.12f * rise * t), maxFreq);
        phase += kTwoPi * f / sampleRate;
        buf[static_cast<size_t>(start + i)] += std::exp(-t / tau) * amp *
                                               static_cast<float>(std::sin(phase)) *
                                               std::min(static_cast<float>(i) / 6.0f, 1.0f);
    }
}

void boneClick(Buffer& buf, float sampleRate, int start, Rng& rng, float gain)
{
    // These three draws come before the phases that addModes takes, one for each mode it renders.
    const float u1 = rng.uniform();
    const float u2 = rng.uniform();
    const float u3 = rng.uniform();
    addModes(buf, sampleRate, start,
             {{1300.0f + 600.0f * u1, 0.025f, gain},
              {2800.0f + 1000.0f * u2, 0.015f, 0.5f * gain},
              {600.0f + 200.0f * u3, 0.02f, 0.4f * gain}},
             rng, 0.0002f);
}

// Layers a dull low-passed thump, a brighter hiss and two streams of bubbles. Intensity scales the
// noise level and the number of bubbles, not the loudness of a single bubble.
void splashInto(Buffer& buf, float sampleRate, Rng& rng, float intensity, float duration)
{
    addNoise(buf, sampleRate, 0, 0.08f, 0.6f * intensity, 450.0f, 0.0f, 0.002f, 0.06f, rng, 0.0f);
    addNoise(buf, sampleRate, 0, 0.25f, 0.35f * intensity, 2400.0f, 0.5f, 0.004f, 0.2f, rng, 600.0f);
    addGrains(buf, sampleRate, 0, duration, 260.0f * intensity, rng,
              [sampleRate](Buffer& b, int p, Rng& g, float i) {
                  // Separate statements fix the draw order, which C++ leaves open between the
                  // arguments of one call.
                  const float u1 = g.uniform();
                  const float u2 = g.uniform();
                  addBubble(b, sampleRate, p, 0.6f + 5.4f * u1, i * 0.25f * (0.3f + 0.7f * u2), g);
              });
    // The second stream starts 0.12 s late with radii of 0.4 to 1.4 mm, so its bubbles start above
    // 2300 Hz, while the first stream reaches down to about 543 Hz.
    addGrains(buf, sampleRate, static_cast<int>(0.12f * sampleRate), 0.8f * duration,
              60.0f * intensity, rng, [sampleRate](Buffer& b, int p, Rng& g, float i) {
                  const float u = g.uniform();
                  addBubble(b, sampleRate, p, 0.4f + u, i * 0.16f, g);
              });
}

// Adds a voice: a pulse train plus breath noise drives four parallel band-passes whose outputs are
// weighted and summed. spec.pitch and spec.formants must be set, since calling an empty
// std::function throws.
void addVoice(Buffer& buf, float sampleRate, int start, const VoiceSpec& spec, Rng& rng)
{
    const int n = static_cast<int>(spec.duration * sampleRate);
    if (start < 0 || n <= 0)
        return;
    grow(buf, static_cast<size_t>(start) + static_cast<size_t>(n));

    Biquad breathFilter;
    breathFilter.highPass(std::min(900.0f, 0.45f * sampleRate), sampleRate);
    std::array<Biquad, 4> formant;
    constexpr float kPi = 3.14159f;

    double phase = 0.0;
    float jitter = 0.0f, shimmer = 1.0f, weak = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float s = static_cast<float>(i) / sampleRate;
        // Formants move slowly, so retuning every 64 samples is enough; sample 0 is included,
        // which tunes the filters before first use. Filter state carries over, because clearing it
        // would click.
        if (i % 64 == 0) {
            const std::array<float, 4> f = spec.formants(t);
            for (size_t k = 0; k < 4; ++k) {
                const Biquad state = formant[k];
                formant[k].bandPass(f[k], f[k] / std::max(spec.bandwidth[k], 30.0f), sampleRate);
                formant[k].z1 = state.z1;
                formant[k].z2 = state.z2;
            }
        }
        const float f0 = std::max(spec.pitch(t), 30.0f);
        phase += static_cast<double>(f0) / sampleRate * (1.0 + jitter);
        // Irregularities are redrawn once per pitch period and then held, so whole cycles vary
        // rather than single samples. Three values are drawn each time, even when the spec
        // disables all three effects.
        if (phase >= 1.0) {
            phase -= 1.0;
            jitter = spec.jitter * rng.signedUniform();
            shimmer = 1.0f + spec.shimmer * rng.signedUniform();
            weak = rng.uniform() < spec.creak ? 0.45f : 0.0f;
        }
        const float p = static_cast<float>(phase);
        // The positive lobe and the negative one meet at zero at p = 0.62 and at the cycle's end,
        // so the wave has no steps. At p = 0.81 it reaches its low of -0.55.
        const float pulse = p < 0.62f ? std::sin(kPi * p / 0.62f) * (1.0f - p / 0.62f)
                                      : -0.55f * std::sin(kPi * (p - 0.62f) / 0.38f);
        const float breath = breathFilter.process(rng.signedUniform()) * spec.breath;
        const float source = pulse * shimmer * (1.0f - weak) + breath;

        // Attack and release multiply, so a voice shorter than both together never reaches full
        // level.
        float env = std::min(s / std::max(spec.attack, 0.003f), 1.0f) *
                    std::min((spec.duration - s) / std::max(spec.release, 0.003f), 1.0f);
        // The tremolo only lowers the level: with a depth of 0.4 it swings between 1 and 0.6.
        if (spec.tremoloHz > 0.0f)
            env *= 1.0f - spec.tremoloDepth *
                              (0.5f + 0.5f * static_cast<float>(std::sin(kTwoPi * spec.tremoloHz * s)));
        float sum = 0.0f;
        for (size_t k = 0; k < 4; ++k)
            sum += spec.formantGain[k] * formant[k].process(source);
        buf[static_cast<size_t>(start + i)] += sum * env * spec.gain;
    }
}

// Both ends must be nonzero and share a sign. From 100 to 400, t = 0.5 gives 200 with curve 1 and
// about 141 with curve 2, which delays the change.
Curve glide(float from, float to, float curve)
{
    return [from, to, curve](float t) { return from * std::pow(to / from, std::pow(t, curve)); };
}

Curve envAD(float duration, float attack, float decay)
{
    return [duration, attack, decay](float t) {
        // Back to seconds, the unit of attack and decay. decay is a time constant and must be
        // positive: the level is about 0.37 one decay after the attack ends.
        const float x = t * duration;
        return std::min(x / std::max(attack, 0.0001f), 1.0f) *
               std::exp(-std::max(x - attack, 0.0f) / decay) *
               std::clamp((duration - x) / 0.004f, 0.0f, 1.0f);
    };
}

Curve envSwell(float peakAt, float riseExp, float fallExp)
{
    // peakAt may be 0, as the first branch is then not taken, but must stay below 1 for the second
    // division. With a peak at 0.25 and riseExp 2, t = 0.125 gives 0.25.
    return [peakAt, riseExp, fallExp](float t) {
        if (t < peakAt)
            return std::pow(t / peakAt, riseExp);
        return std::pow(std::max(1.0f - (t - peakAt) / (1.0f - peakAt), 0.0f), fallExp);
    };
}

Grain rustleGrain(float sampleRate, float gain, float centreHz)
{
    return [sampleRate, gain, centreHz](Buffer& buf, int p, Rng& rng, float intensity) {
        const float u1 = rng.uniform();
        const float u2 = rng.uniform();
        const float u3 = rng.uniform();
        const float u4 = rng.uniform();
        // The four draws above precede the per-sample noise draws. The centre lands between 0.6
        // and 1.6 times centreHz.
        addNoise(buf, sampleRate, p, 0.004f + 0.008f * u1, intensity * gain * (0.4f + 0.6f * u2),
                 centreHz * (0.6f + u3), 1.2f + 1.8f * u4, 0.0005f, 0.008f, rng, 0.0f);
    };
}

Grain crunchGrain(float lowHz, float highHz, float sampleRate, float t60, float gain)
{
    return [lowHz, highHz, sampleRate, t60, gain](Buffer& buf, int p, Rng& rng, float intensity) {
        const float u1 = rng.uniform();
        const float u2 = rng.uniform();
        const float u3 = rng.uniform();
        const float u4 = rng.uniform();
        const float u5 = rng.uniform();
        const float f1 = lowHz + (highHz - lowHz) * u1;
        // The second resonance sits 1.6 to 2.4 times above the first, so it can exceed highHz, and
        // it lasts half of the nominal t60.
        addModes(buf, sampleRate, p,
                 {{f1, t60 * (0.6f + 0.8f * u2), intensity * gain * (0.3f + 0.7f * u3)},
                  {f1 * (1.6f + 0.8f * u4), 0.5f * t60, intensity * gain * (0.1f + 0.4f * u5)}},
                 rng, 0.0002f);
    };
}

} // namespace tevak2::synth
