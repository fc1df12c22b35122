/*
 * Adds filtered noise and crackle to a float buffer and runs reverb and flanging over one. The
 * generators mix into what is already there and lengthen the buffer when needed, so calls can be
 * layered; the two effects rework the whole buffer and therefore belong after the layers they
 * should cover. Randomness comes from the caller's Rng, so the number and order of draws is part
 * of the resulting sound. Curves receive a position from 0 to 1 within the sound, not a time in
 * seconds.
 */
#include "audio/SynthKit.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::synth {
namespace {

// Only lengthens, with silence, so a short layer can't cut off a longer one added before it.
void growEffects(Buffer& buf, size_t size)
{
    if (buf.size() < size)
        buf.resize(size, 0.0f);
}

// Gives the factor k for which exp(k * j) drops by 60 dB after t60 seconds, as -6.9078 is the
// natural logarithm of 0.001. For 44100 Hz and 0.006 s, n is 264.6 and k about -0.0261. The floor
// keeps a zero time from dividing by zero.
double effectsDecay(float sampleRate, float t60)
{
    const double n = static_cast<double>(sampleRate) * t60;
    return n > 0.002 ? -6.9078 / n : -3453.9;
}

// Control points of an amplitude curve every 16 samples over n samples.
std::vector<float> sweptPoints(const Curve& amplitude, int n)
{
    // The two extra points let sweptPointAt read k + 1 for the last sample. For n = 100 there are
    // 8 points, and sample 99 uses points 6 and 7; point 7 lies past the end, hence the limit of t
    // to 1.
    std::vector<float> pts(static_cast<size_t>(n / 16 + 2));
    for (size_t k = 0; k < pts.size(); ++k) {
        const float t = std::min(16.0f * static_cast<float>(k) / static_cast<float>(std::max(n, 1)), 1.0f);
        pts[k] = amplitude ? amplitude(t) : 1.0f;
    }
    return pts;
}

// Interpolates linearly: sample 24 lies halfway between points 1 and 2. Valid for i from 0 up to,
// but not including, the n the points were made for.
float sweptPointAt(const std::vector<float>& pts, int i)
{
    const auto k = static_cast<size_t>(i / 16);
    const float frac = static_cast<float>(i % 16) / 16.0f;
    return pts[k] + (pts[k + 1] - pts[k]) * frac;
}

} // namespace

// Sets only the coefficients, divided by a0, and leaves the filter's memory alone, so it can be
// called in the middle of a sound. The frequency is kept between 10 Hz and 0.45 of the sample
// rate, 19845 Hz at 44100, and a q of 0.05 or less acts as 0.05.
void shapeFilter(Biquad& f, FilterType type, float freq, float q, float sampleRate)
{
    const double fc = std::clamp(static_cast<double>(freq), 10.0, 0.45 * sampleRate);
    const double w0 = kTwoPiDouble * fc / sampleRate;
    const double cosW0 = std::cos(w0);
    const double alpha = std::sin(w0) / (q > 0.05f ? 2.0 * q : 0.1);
    const double a0 = 1.0 + alpha;
    switch (type) {
    case FilterType::LowPass:
        f.b0 = f.b2 = static_cast<float>((1.0 - cosW0) / 2.0 / a0);
        f.b1 = static_cast<float>((1.0 - cosW0) / a0);
        break;
    case FilterType::HighPass:
        f.b0 = f.b2 = static_cast<float>((1.0 + cosW0) / 2.0 / a0);
        f.b1 = static_cast<float>(-(1.0 + cosW0) / a0);
        break;
    case FilterType::BandPass:
        f.b0 = static_cast<float>(alpha / a0);
        f.b1 = 0.0f;
        f.b2 = static_cast<float>(-alpha / a0);
        break;
    }
    f.a1 = static_cast<float>(-2.0 * cosW0 / a0);
    f.a2 = static_cast<float>((1.0 - alpha) / a0);
}

// A narrow filter passes less noise power, so the gain grows with the square root of half the
// sample rate over the bandwidth. A low-pass at 5512.5 Hz and 44100 Hz passes a quarter, giving
// 0.6 * 2 = 1.2. The floor of 20 Hz also keeps a high-pass set above half the rate from a negative
// root.
float filterMakeUp(FilterType type, float freq, float q, float sampleRate)
{
    float bw = freq;
    if (type == FilterType::HighPass)
        bw = 0.5f * sampleRate - freq;
    else if (type == FilterType::BandPass)
        bw = freq / std::max(q, 0.3f);
    return 0.6f * std::sqrt(0.5f * sampleRate / std::max(bw, 20.0f));
}

void addSweptNoise(Buffer& buf, float sampleRate, int start, float duration, const Curve& frequency,
                   float q, const Curve& amplitude, float gain, Rng& rng, FilterType type)
{
    if (start < 0 || duration <= 0.0f)
        return;
    const int n = static_cast<int>(sampleRate * duration);
    growEffects(buf, static_cast<size_t>(start) + static_cast<size_t>(std::max(n, 0)));

    Biquad s1, s2;
    float f = frequency(0.0f);
    shapeFilter(s1, type, f, q, sampleRate);
    float makeUp = filterMakeUp(type, f, q, sampleRate);
    const std::vector<float> amp = sweptPoints(amplitude, n);
    for (int i = 0; i < n; ++i) {
        // The filter follows its curve in steps of 32 samples, which saves computing it for each
        // one. The step at i = 0 is needed as well, since it gives s2 its first coefficients.
        // Copying coefficients alone keeps the memory of s2, so the noise runs on without a break.
        if (i % 32 == 0) {
            f = frequency(static_cast<float>(i) / static_cast<float>(n));
            shapeFilter(s1, type, f, q, sampleRate);
            makeUp = filterMakeUp(type, f, q, sampleRate);
            s2.copyCoefficients(s1);
        }
        const float white = 2.0f * rng.uniform() - 1.0f;
        const float y = s2.process(s1.process(white));
        buf[static_cast<size_t>(start + i)] += makeUp * y * gain * sweptPointAt(amp, i);
    }
}

// Scatters bursts of short clicks at random moments, with rate giving bursts per second. A burst
// that begins just before duration may ring past it, and the buffer grows to hold it. A negative
// start is accepted: clicks before sample 0 are left out and later ones sound.
void addCrackle(Buffer& buf, float sampleRate, int start, float duration, const Curve& rate,
                float gain, Rng& rng, float brightness)
{
    Biquad highPass;
    highPass.highPass(std::min(1400.0f, 0.45f * sampleRate), sampleRate);
    const double k = effectsDecay(sampleRate, 0.0011f);
    const float rampLen = std::max(0.00005f * sampleRate, 1.0f);
    const int popLimit = static_cast<int>(std::floor(0.006f * sampleRate));
    const double popDecay = effectsDecay(sampleRate, 0.006f);
    auto interval = [&](float r) {
        // Exponentially distributed waits: a draw of 0.5 at rate 10 gives 0.693 / 10, about 0.07
        // s. The floor inside the logarithm limits a wait to about 13.8 times the mean.
        return -std::log(std::max(1.0f - rng.uniform(), 0.000001f)) / std::max(r, 0.001f);
    };

    float eventTime = 0.5f * interval(std::max(rate(0.0f), 0.5f));
    while (eventTime < duration) {
        const int clicks = static_cast<int>(5.0f * rng.uniform()) + 1;
        float s = eventTime;
        for (int c = 0; c < clicks; ++c) {
            const float a = gain * (0.35f + 0.65f * rng.uniform());
            const int len = static_cast<int>(sampleRate * (0.0006f + 0.0016f * rng.uniform()));
            const float centre = brightness * (2600.0f + 5900.0f * rng.uniform());
            const int p = start + static_cast<int>(s * sampleRate);
            if (p >= 0) {
                growEffects(buf, static_cast<size_t>(p) + static_cast<size_t>(std::max(len, 0)));
                Biquad b1, b2;
                b1.bandPass(centre, 0.9f, sampleRate); // d = 1.8
                b2 = b1;
                // The high-pass is shared by all clicks, so its memory is cleared to keep one
                // click from leaking into the next.
                highPass.z1 = highPass.z2 = 0.0f;
                for (int j = 0; j < len; ++j) {
                    const float white = 2.0f * rng.uniform() - 1.0f;
                    const float y = highPass.process(b2.process(b1.process(white)));
                    // The short ramp, about two samples at 44100 Hz, starts the click from zero
                    // before the decay takes over.
                    buf[static_cast<size_t>(p + j)] += static_cast<float>(
                        2.2 * a * y * std::exp(k * j) * std::min(static_cast<float>(j) / rampLen, 1.0f));
                }
            }
            if (rng.uniform() < 0.3f) {
                const float f = std::min(brightness, 1.0f) * (5000.0f + 4500.0f * rng.uniform());
                if (p >= 0) {
                    growEffects(buf, static_cast<size_t>(p) + static_cast<size_t>(std::max(popLimit, 0)));
                    // A ping too close to half the sample rate is left out; at 16000 Hz that means
                    // above 7200 Hz. Its phase draw is left out too, so the draws that follow
                    // differ between sample rates.
                    if (f > 0.0f && f <= 0.45f * sampleRate) {
                        const double phase = rng.uniform() * kTwoPiDouble;
                        const int n = std::min(static_cast<int>(0.006f * sampleRate), popLimit);
                        const double w = kTwoPiDouble * f / sampleRate;
                        for (int j = 0; j < n; ++j)
                            buf[static_cast<size_t>(p + j)] += static_cast<float>(
                                0.35 * a * std::exp(popDecay * j) *
                                std::min(static_cast<float>(j) / rampLen, 1.0f) * std::sin(w * j + phase));
                    }
                }
            }
            s += 0.0003f + 0.0032f * rng.uniform();
        }
        // The floor of half a burst per second keeps a curve that falls to zero from making the
        // wait enormous.
        const float r = std::max(rate(std::min(eventTime / duration, 1.0f)), 0.5f);
        eventTime += interval(r);
    }
}

// Eight parallel combs feed four all-passes in series, the Freeverb layout. The tunings are
// lengths at 44100 Hz and are scaled to the rate: 1116 becomes 558 at 22050 Hz. Their differing
// lengths keep the echoes from falling together, and at least two samples remain at very low
// rates.
Reverb::Reverb(float sampleRate, float feedback, float damp, int spread) : feedback_(feedback), damp_(damp)
{
    static constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPassTuning[4] = {556, 441, 341, 225};
    auto lengthOf = [&](int tuning) {
        const int len = static_cast<int>(sampleRate / 44100.0f * static_cast<float>(tuning + spread));
        return static_cast<size_t>(len < 3 ? 2 : len);
    };
    for (size_t i = 0; i < 8; ++i)
        combs_[i].buffer.assign(lengthOf(kCombTuning[i]), 0.0f);
    for (size_t i = 0; i < 4; ++i)
        allPasses_[i].buffer.assign(lengthOf(kAllPassTuning[i]), 0.0f);
}

// Each comb reads its oldest sample before overwriting it, and a one-pole low-pass in the loop
// makes high tones die sooner as damp grows. feedback_ must stay below 1 for the tail to fade. The
// result holds no dry sound: at 44100 Hz and spread 0 it is silent for the first 1116 samples.
float Reverb::process(float x)
{
    const float v = 0.015f * x;
    float o = 0.0f;
    for (Line& c : combs_) {
        const float y = c.buffer[c.index];
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.buffer[c.index] = v + c.store * feedback_;
        if (++c.index == c.buffer.size())
            c.index = 0;
        o += y;
    }
    for (Line& a : allPasses_) {
        const float b = a.buffer[a.index];
        a.buffer[a.index] = o + 0.5f * b;
        o = b - o;
        if (++a.index == a.buffer.size())
            a.index = 0;
    }
    return 3.0f * o;
}

void addReverb(Buffer& buf, float sampleRate, float wet, float feedback, float damp, float tailSeconds)
{
    const size_t n = buf.size();
    float dryPeak = 0.0f;
    for (float x : buf)
        dryPeak = std::max(dryPeak, std::fabs(x));
    const size_t total = n + static_cast<size_t>(std::max(static_cast<int>(sampleRate * tailSeconds), 0));
    buf.resize(total, 0.0f);

    Reverb reverb(sampleRate, feedback, damp, 0);
    Biquad highPass, lowPass;
    highPass.highPass(std::min(150.0f, 0.45f * sampleRate), sampleRate);
    lowPass.lowPass(std::min(9000.0f, 0.45f * sampleRate), sampleRate);
    std::vector<float> tail(total, 0.0f);
    const auto preDelay = static_cast<size_t>(static_cast<int>(0.014f * sampleRate));
    // Dividing by wet places the limit on the tail as it will be heard: wet times tail below
    // 0.0005 of the dry peak, about -66 dB. A wet of 0.25 gives a ratio of 0.002.
    const float ratio = wet > 0.001f ? 0.0005f / wet : 0.5f;
    const float threshold = ratio * dryPeak;

    size_t end = total;
    for (size_t i = 0; i < total; ++i) {
        // Looks for the end once per 1024 samples, and only after the delayed input has run out,
        // so a pause inside the sound can't end it and the dry part is not cut. For silent input
        // the threshold is zero and nothing falls below it, so the full length stays.
        if (i % 1024 == 0 && i > n + preDelay) {
            float m = 0.0f;
            for (size_t j = i - 1024; j < i; ++j)
                m = std::max(m, std::fabs(tail[j]));
            if (m < threshold) {
                end = i;
                break;
            }
        }
        const float in = (i >= preDelay && i - preDelay < n) ? buf[i - preDelay] : 0.0f;
        tail[i] = reverb.process(lowPass.process(highPass.process(in)));
    }
    buf.resize(end);
    for (size_t i = 0; i < end; ++i)
        buf[i] += wet * tail[i];
}

void addFlange(Buffer& buf, float sampleRate, float minDelayMs, float maxDelayMs, const Curve& sweep,
               float mix)
{
    const size_t n = buf.size();
    if (n == 0)
        return;
    // The line holds the longest delay plus a few spare samples, so the interpolated read stays
    // within it.
    const size_t lineLen = static_cast<size_t>(std::max(static_cast<int>(sampleRate * maxDelayMs / 1000.0f), 0)) + 6;
    std::vector<float> line(lineLen, 0.0f);
    size_t w = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float d = (minDelayMs + (maxDelayMs - minDelayMs) * std::clamp(sweep(t), 0.0f, 1.0f)) * sampleRate / 1000.0f;
        // Reads d samples behind the write position, wrapping round. With w = 10, d = 12.5 and a
        // line of 50, pos becomes 47.5, halfway between slots 47 and 48.
        double pos = static_cast<double>(w) - d;
        while (pos < 0.0)
            pos += static_cast<double>(lineLen);
        const auto whole = static_cast<size_t>(pos);
        const size_t k = whole % lineLen;
        const size_t k2 = k + 1 < lineLen ? k + 1 : 0;
        const float frac = static_cast<float>(pos - static_cast<double>(whole));
        const float delayed = line[k] + (line[k2] - line[k]) * frac;
        const float x = buf[i];
        // Half of the delayed sound goes back into the line, which sharpens the effect while each
        // round still fades. The read above must come before this write.
        line[w] = x + 0.5f * delayed;
        buf[i] = x * (1.0f - mix / 2.0f) + mix * delayed;
        if (++w == lineLen)
            w = 0;
    }
}

} // namespace tevak2::synth
