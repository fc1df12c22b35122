/*
 * Synthesises layers that repeat without a click and turns the result into 16-bit samples.
 * Oscillators are rounded to a whole number of cycles per loop, so they end where they began;
 * filters and reverb first run over the end of the loop and only then record, so their state at
 * sample 0 is what the loop's own tail left. The functions that add into a buffer need it to hold
 * at least spec.length samples. finishLoop comes last, since it sets the peak level from the
 * complete mix.
 */
#include "audio/LoopSynth.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::synth {
namespace {

// Phase in cycles of k whole cycles per loop at sample i.
float loopPhase(size_t k, size_t i, size_t length)
{
    // The product is reduced as an integer before the division, so precision doesn't fade towards
    // the end of a long loop, and i = length gives the same phase as i = 0. With k = 3, i = 50 and
    // length 100, 150 % 100 is 50, so 0.5.
    return static_cast<float>(static_cast<double>((k * i) % length) / static_cast<double>(length));
}

float loopSine(size_t k, size_t i, size_t length)
{
    return tableSine(loopPhase(k, i, length));
}

// Start of the circular warm-up pass over half a second.
size_t warmUpStart(const LoopSpec& spec)
{
    const auto w = static_cast<size_t>(static_cast<int>(0.5f * spec.sampleRate));
    // A loop shorter than half a second is warmed up by one full pass. At 48000 Hz a length of
    // 100000 starts at 76000.
    return spec.length > w ? spec.length - w : 0;
}

} // namespace

size_t loopCycles(const LoopSpec& spec, float freq)
{
    // Rounding shifts the pitch to one that fits: 0.5 Hz in a 3 s loop is 1.5 cycles, so 2, which
    // plays at 0.667 Hz. At least one cycle is kept, so a very slow rate still moves.
    const double k = std::round(static_cast<double>(freq) * static_cast<double>(spec.length) / spec.sampleRate);
    return static_cast<size_t>(std::max(k, 1.0));
}

void loopTone(Buffer& buf, const LoopSpec& spec, float freq, float gain, float vibratoHz, float vibratoCents,
              float tremoloHz, float tremoloDepth, float phase, float tremoloPhase)
{
    const size_t len = spec.length;
    if (freq >= 0.45f * spec.sampleRate || len == 0)
        return;
    const size_t k = loopCycles(spec, freq);
    const bool vibrato = vibratoHz > 0.0f;
    const bool tremolo = tremoloHz > 0.0f;
    const size_t kv = vibrato ? loopCycles(spec, vibratoHz) : 0;
    const size_t kt = tremolo ? loopCycles(spec, tremoloHz) : 0;
    const double unit = spec.sampleRate / static_cast<double>(len);
    // Peak phase swing in cycles: the frequency deviation divided by 2 pi times the vibrato rate.
    // For 440 Hz, 50 cents and 5 Hz the deviation is 12.9 Hz and beta about 0.41.
    const double beta = vibrato ? (static_cast<double>(k) * unit) * (std::pow(2.0, vibratoCents / 1200.0) - 1.0) /
                                      (kTwoPiDouble * static_cast<double>(kv) * unit)
                                : 0.0;
    const double phaseCycles = phase / kTwoPiDouble;
    const double tremoloCycles = tremoloPhase / kTwoPiDouble;
    for (size_t i = 0; i < len; ++i) {
        double c = loopPhase(k, i, len);
        if (vibrato)
            c += beta * loopSine(kv, i, len);
        float factor = 1.0f;
        if (tremolo)
            factor = 1.0f - tremoloDepth * (0.5f + 0.5f * tableSine(loopPhase(kt, i, len) + tremoloCycles));
        buf[i] += factor * gain * tableSine(c + phaseCycles);
    }
}

void loopFM(Buffer& buf, const LoopSpec& spec, float carrierHz, float modulatorHz, float index, float gain,
            float indexLfoHz, float indexLfoDepth, float tremoloHz, float tremoloDepth)
{
    const size_t len = spec.length;
    if (len == 0)
        return;
    const size_t kc = loopCycles(spec, carrierHz);
    const size_t km = loopCycles(spec, modulatorHz);
    const bool lfo = indexLfoHz > 0.0f;
    const bool tremolo = tremoloHz > 0.0f;
    const size_t kl = lfo ? loopCycles(spec, indexLfoHz) : 0;
    const size_t kt = tremolo ? loopCycles(spec, tremoloHz) : 0;
    for (size_t i = 0; i < len; ++i) {
        const float m = lfo ? indexLfoDepth * loopSine(kl, i, len) : 0.0f;
        const float factor = tremolo ? 1.0f - tremoloDepth * (0.5f + 0.5f * loopSine(kt, i, len)) : 1.0f;
        // index is in radians, so dividing by 2 pi turns it into cycles; the slow LFO scales it by
        // 1 + m. Each part has whole cycles per loop, so the sum repeats too.
        const double ph = loopPhase(kc, i, len) + (1.0 + m) * index / kTwoPiDouble * loopSine(km, i, len);
        buf[i] += factor * gain * tableSine(ph);
    }
}

void loopSaw(Buffer& buf, const LoopSpec& spec, float freq, float gain, float vibratoHz, float vibratoCents,
             float vibratoPhase, float rolloff)
{
    const size_t len = spec.length;
    if (len == 0)
        return;
    std::vector<float> table(2049, 0.0f);
    // Harmonics stop below 0.43 of the sample rate, with 2 percent spare for vibrato: 100 Hz at
    // 48000 Hz gives 20640 / 102, so 202. Without this limit the upper ones would alias.
    const int harmonics =
        std::max(static_cast<int>(0.43f * spec.sampleRate / std::max(1.02f * freq, 20.0f)), 1);
    for (int h = 1; h <= harmonics; ++h) {
        const float weight = 1.0f / std::pow(static_cast<float>(h), rolloff);
        for (size_t j = 0; j < 2048; ++j)
            table[j] += tableSine(static_cast<double>((static_cast<size_t>(h) * j) % 2048) / 2048.0) * weight;
    }
    // A copy of the first entry lets the interpolation below read u + 1 when u is 2047.
    table[2048] = table[0];

    const size_t k = loopCycles(spec, freq);
    const bool vibrato = vibratoHz > 0.0f;
    const size_t kv = vibrato ? loopCycles(spec, vibratoHz) : 0;
    const double unit = spec.sampleRate / static_cast<double>(len);
    const double beta = vibrato ? (std::pow(2.0, vibratoCents / 1200.0) - 1.0) * (static_cast<double>(k) * unit) /
                                      (kTwoPiDouble * static_cast<double>(kv) * unit)
                                : 0.0;
    const double vibratoCycles = vibratoPhase / kTwoPiDouble;
    for (size_t i = 0; i < len; ++i) {
        double pos = loopPhase(k, i, len);
        if (vibrato)
            pos += beta * tableSine(loopPhase(kv, i, len) + vibratoCycles);
        // Vibrato can push pos below 0 or past 1. A tiny negative value can round to exactly 1
        // here, which the cap of idx at 2047 catches.
        pos -= std::floor(pos);
        const double x = pos * 2048.0;
        const int idx = std::min(static_cast<int>(x), 2047);
        const auto u = static_cast<size_t>(idx);
        const float v = table[u] + (table[u + 1] - table[u]) * static_cast<float>(x - idx);
        buf[i] += 0.55f * gain * v;
    }
}

void loopNoise(Buffer& buf, const LoopSpec& spec, Rng& rng, float gain, FilterType type, float q,
               const Curve& frequency, const Curve& amplitude)
{
    const size_t len = spec.length;
    if (len == 0)
        return;
    std::vector<float> noise(len);
    for (float& x : noise)
        x = 2.0f * rng.uniform() - 1.0f;

    Biquad s1, s2;
    float f = frequency(0.0f);
    shapeFilter(s1, type, f, q, spec.sampleRate);
    s2.copyCoefficients(s1);
    float makeUp = filterMakeUp(type, f, q, spec.sampleRate);

    // Two entries more than len / 16 keep amp[c + 1] in range: length 100 gives 8 entries, and the
    // last sample uses entries 6 and 7.
    std::vector<float> amp(len / 16 + 2);
    for (size_t k = 0; k < amp.size(); ++k) {
        const float t = std::min(16.0f * static_cast<float>(k) / static_cast<float>(std::max<size_t>(len, 1)), 1.0f);
        amp[k] = amplitude ? amplitude(t) : 1.0f;
    }

    for (size_t p = warmUpStart(spec); p < 2 * len; ++p) {
        const size_t i = p % len;
        if (i % 32 == 0) {
            f = frequency(static_cast<float>(static_cast<double>(i) / static_cast<double>(len)));
            shapeFilter(s1, type, f, q, spec.sampleRate);
            s2.copyCoefficients(s1);
            makeUp = filterMakeUp(type, f, q, spec.sampleRate);
        }
        const float y = s2.process(s1.process(noise[i]));
        if (p >= len) {
            const size_t c = i / 16;
            const float a = amp[c] + (amp[c + 1] - amp[c]) * static_cast<float>(i % 16) / 16.0f;
            buf[i] += makeUp * y * gain * a;
        }
    }
}

void loopGrains(Buffer& buf, const LoopSpec& spec, float rate, Rng& rng, const LoopGrain& grain)
{
    const size_t len = spec.length;
    if (len == 0)
        return;
    Buffer scratch(len, 0.0f);
    float t = rng.uniform() / rate;
    rate = std::max(rate, 0.001f);
    const float loopSeconds = static_cast<float>(len) / spec.sampleRate;
    while (t < loopSeconds) {
        grain(scratch, static_cast<int>(t * spec.sampleRate), rng);
        // Random gaps with a mean of about 1 / rate seconds: a draw of 0.5 at rate 9 gives 0.077
        // s. The floor of 0.000001 keeps the logarithm finite.
        t += -std::log(std::max(1.0f - rng.uniform(), 0.000001f)) / rate;
    }
    for (size_t j = 0; j < scratch.size(); ++j)
        buf[j % len] += scratch[j];
}

Buffer loopFilter(const Buffer& source, const LoopSpec& spec, FilterType type, float q, const Curve& frequency)
{
    const size_t len = spec.length;
    Buffer out(len, 0.0f);
    if (len == 0)
        return out;
    Biquad f;
    shapeFilter(f, type, frequency(0.0f), q, spec.sampleRate);
    for (size_t p = warmUpStart(spec); p < 2 * len; ++p) {
        const size_t i = p % len;
        if (i % 32 == 0)
            shapeFilter(f, type, frequency(static_cast<float>(static_cast<double>(i) / static_cast<double>(len))), q,
                        spec.sampleRate);
        const float y = f.process(i < source.size() ? source[i] : 0.0f);
        if (p >= len)
            out[i] = y;
    }
    return out;
}

void loopReverb(Buffer& buf, const LoopSpec& spec, float wet, float feedback, float damp)
{
    const size_t len = spec.length;
    if (len == 0)
        return;
    Reverb reverb(spec.sampleRate, feedback, damp, 23);
    Biquad highPass, lowPass;
    highPass.highPass(std::min(150.0f, 0.45f * spec.sampleRate), spec.sampleRate);
    lowPass.lowPass(std::min(9000.0f, 0.45f * spec.sampleRate), spec.sampleRate);
    // The remainder keeps preDelay below len, so i + len - preDelay in input can't wrap below
    // zero.
    const size_t preDelay = static_cast<size_t>(static_cast<int>(0.012f * spec.sampleRate)) % len;
    auto input = [&](size_t i) { return buf[(i + len - preDelay) % len]; };
    auto run = [&](size_t i) { return reverb.process(lowPass.process(highPass.process(input(i)))); };

    // Longer than the filters' half second because echoes die away more slowly. The outputs of
    // this pass are dropped; only the state it leaves in the reverb and the two filters counts.
    const auto warm = static_cast<size_t>(static_cast<int>(1.6f * spec.sampleRate));
    for (size_t i = len > warm ? len - warm : 0; i < len; ++i)
        run(i);
    // The wet signal waits in tail because input still reads buf with a delay; adding it at once
    // would feed the reverb its own output.
    std::vector<float> tail(len);
    for (size_t i = 0; i < len; ++i)
        tail[i] = run(i);
    for (size_t i = 0; i < len; ++i)
        buf[i] += wet * tail[i];
}

Sound finishLoop(Buffer buf, float sampleRate, float peak, float highPassHz)
{
    Sound out;
    const size_t n = buf.size();
    if (n == 0)
        return out;
    Biquad first, second;
    first.highPass(highPassHz, sampleRate);
    second = first;
    const Buffer dry = buf;
    const auto w = static_cast<size_t>(static_cast<int>(0.5f * sampleRate));
    for (size_t p = n > w ? n - w : 0; p < 2 * n; ++p) {
        const float y = second.process(first.process(dry[p % n]));
        if (p >= n)
            buf[p % n] = y;
    }
    double sum = 0.0;
    for (float x : buf)
        sum += x;
    const auto mean = static_cast<float>(sum / static_cast<double>(n));
    float m = 0.0f;
    // The offset is removed before the peak is measured, so the gain fits the samples that are
    // written.
    for (float& x : buf) {
        x -= mean;
        m = std::max(m, std::fabs(x));
    }
    // Near-silence gets gain 0 rather than a huge one. Otherwise m = 0.25 and peak 0.5 give a gain
    // of 2, and a sample of 0.25 becomes 16384.
    const float g = m > 0.000001f ? peak / m : 0.0f;
    out.pcm.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = std::round(static_cast<double>(buf[i]) * g * 32767.0);
        out.pcm[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return out;
}

} // namespace tevak2::synth
