// The mixer of the audio device thread. Every source adds into the 16-bit
// block sample by sample and saturates at +-32767 after each addition, so the
// order of the sources decides the result of an overflowing sum.

#include "audio/AudioManager.h"
#include "audio/MixerMath.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {
namespace {

using mixmath::kTwoPi;
constexpr float kRate = 44100.0f;

// One full turn in 4096 steps; the extra last entry closes the circle, so reading entry i + 1 next
// to entry i needs no wrap.
std::array<float, 4097> makeSineTable()
{
    std::array<float, 4097> t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<float>(std::sin(6.283185307179586 * static_cast<double>(i) / 4096.0));
    return t;
}



inline void addTo(int16_t& sample, float value)
{
    // The sum is formed as an int, so it cannot wrap before the clamp: 30000 + 5000 gives 32767.
    // The cast drops the fraction towards zero.
    sample = static_cast<int16_t>(std::clamp(sample + static_cast<int>(value), -32767, 32767));
}

inline float sampleAt(const std::vector<int16_t>& pcm, size_t i) { return static_cast<float>(pcm[i]) / 32768.0f; }

} // namespace

// Filled during static initialisation, so a static initialiser in another source file must not
// rely on it.
const std::array<float, 4097> mixmath::kSineTable = makeSineTable();

void AudioManager::mix(int16_t* out, uint32_t frames)
{
    // The sources add to what is in the block, so it has to start as silence.
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    // Rendered before the audio mutex is taken, which keeps it apart from the music player's own
    // mutex.
    music_.render(out, frames, kSampleRate);

    std::lock_guard<std::mutex> lock(mutex_);
    const float sfx = sfxVolume_.load();
    mixVoices(out, frames, sfx);
    mixEngine(out, frames, sfx);
    mixLoops(out, frames, sfx);
    mixTones(out, frames, sfx);
}

void AudioManager::mixVoices(int16_t* out, uint32_t frames, float sfx)
{
    const float master = effectiveMaster_.load();
    const float trip = std::clamp(tripAmount_, 0.0f, 3.0f);
    // Between 6 and 60 wobbles per second for one voice. The phase advances once per voice and
    // frame, so two sounding voices move it twice as fast, and it stands still when none sounds.
    const float tripStep = (6.0f + 18.0f * trip) * kTwoPi / kRate;
    const mixmath::Distortion distortion = mixmath::Distortion::forAmount(trip);
    for (Voice& v : voices_) {
        if (!v.active || !v.sound)
            continue;
        const std::vector<int16_t>& pcm = v.sound->pcm;
        const size_t count = pcm.size();
        const double countD = static_cast<double>(count);
        const float left = v.leftGain * sfx * master * 32767.0f;
        const float right = v.rightGain * sfx * master * 32767.0f;
        for (uint32_t f = 0; f < frames; ++f) {
            // Tested before each read, so the index below stays inside the take. The empty case
            // also keeps a zero out of fmod.
            if (v.position >= countD) {
                if (!v.loop || count == 0) {
                    v.active = false;
                    break;
                }
                v.position = std::fmod(v.position, countD);
            }
            const auto i = static_cast<size_t>(v.position);
            // At the last sample a loop blends into its first one, while a one-shot repeats the
            // last and so does not read past the end.
            const size_t next = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float a = sampleAt(pcm, i);
            // Linear interpolation: position 10.25 gives three quarters of sample 10 and one
            // quarter of sample 11.
            float x = a + (sampleAt(pcm, next) - a) * frac;
            v.position += v.rate;
            if (distortion.on)
                x = distortion.apply(x, mixmath::Distortion::wobble(tripPhase_));
            tripPhase_ += tripStep;
            if (tripPhase_ > kTwoPi)
                tripPhase_ -= kTwoPi;
            addTo(out[f * 2], left * x);
            addTo(out[f * 2 + 1], right * x);
        }
    }
}

void AudioManager::mixEngine(int16_t* out, uint32_t frames, float sfx)
{
    Voice& v = engine_.voice;
    if (!v.active || !v.sound || v.sound->pcm.empty())
        return;
    float& gain = v.leftGain; // the engine's current gain
    // Moves once per block by a share that grows with its length: 441 frames close 6% of the gap.
    // From 7350 frames on the clamp makes it reach the target at once without overshooting.
    gain += (engine_.targetGain - gain) * std::clamp(static_cast<float>(frames) / kRate * 6.0f, 0.0f, 1.0f);
    // Both tests are needed: an engine that starts from zero gain has a positive target and must
    // not be switched off here.
    if (gain <= 0.0005f && engine_.targetGain <= 0.0f) {
        v.active = false;
        gain = 0.0f;
        return;
    }
    const float master = effectiveMaster_.load();
    const std::vector<int16_t>& pcm = v.sound->pcm;
    const size_t count = pcm.size();
    const double countD = static_cast<double>(count);
    for (uint32_t f = 0; f < frames; ++f) {
        if (v.position >= countD)
            v.position = std::fmod(v.position, countD);
        const auto i = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        const float a = sampleAt(pcm, i);
        const float x = a + (sampleAt(pcm, (i + 1) % count) - a) * frac;
        const float value = master * sfx * gain * x * 32767.0f;
        // The engine has no position, so both channels get the same value.
        addTo(out[f * 2], value);
        addTo(out[f * 2 + 1], value);
        v.position += v.rate;
    }
}

void AudioManager::mixLoops(int16_t* out, uint32_t frames, float sfx)
{
    // The share of the remaining gap closed in each frame: gains cover about 63% of it in 1764
    // frames, 40 ms. The rate glide below is three times slower, about 120 ms.
    constexpr float kGainGlide = 0.00056672096f;
    constexpr float kRateGlide = 0.00018894672f;
    constexpr int kNone = static_cast<int>(SoundId::None);
    const float master = effectiveMaster_.load();
    const float scale = sfx * master * 32767.0f;
    for (LoopSlot& s : loops_) {
        if (!s.active || !s.sound || s.sound->pcm.empty())
            continue;
        // A bed not renewed for a quarter second fades out.
        s.framesSinceSet += frames;
        // 11025 frames are a quarter second at 44.1 kHz. Any waiting switch is dropped too, since
        // the slot can only end with nothing pending.
        if (s.framesSinceSet > 11025) {
            s.target.leftGain = 0.0f;
            s.target.rightGain = 0.0f;
            s.pending = kNone;
        }
        // The exponential makes the glide independent of the block size: two blocks of 256 frames
        // move as far as one of 512. About 63% of the gap is covered in 2646 frames, 60 ms.
        const float c = 1.0f - std::exp(-static_cast<float>(frames) / 2646.0f);
        s.now.brightness += (s.target.brightness - s.now.brightness) * c;
        s.now.width += (s.target.width - s.now.width) * c;
        // A one-pole low-pass from 300 Hz (brightness 0) to 18 kHz (brightness 1).
        const float k = 1.0f - std::exp(-kTwoPi * 300.0f * std::pow(60.0f, s.now.brightness) / kRate);

        for (uint32_t f = 0; f < frames; ++f) {
            if (s.pending == kNone) {
                s.now.leftGain += (s.target.leftGain - s.now.leftGain) * kGainGlide;
                s.now.rightGain += (s.target.rightGain - s.now.rightGain) * kGainGlide;
            } else {
                // While a switch waits, the old bed fades to zero whatever the targets say; they
                // apply to the new bed.
                s.now.leftGain += (0.0f - s.now.leftGain) * kGainGlide;
                s.now.rightGain += (0.0f - s.now.rightGain) * kGainGlide;
                // The glide only approaches zero, so a small threshold counts as silent. From a
                // gain of 1 that takes about 16,000 frames, some 0.37 s.
                if (s.now.leftGain < 0.0001f && s.now.rightGain < 0.0001f) {
                    // Faded out: switch beds and fade the new one in from a random point.
                    s.current = s.pending;
                    // From the next frame on the gains glide to their targets again, which fades
                    // the bed in.
                    s.pending = kNone;
                    const Sound& take = bank_.get(static_cast<SoundId>(s.current));
                    if (!take.pcm.empty()) {
                        s.sound = &take;
                        random_ = xorshift32(random_);
                        s.position = static_cast<double>(random_ % take.pcm.size());
                        // The filters forget the old bed, so nothing of it leaks into the new one.
                        s.filterLeft = s.filterRight = 0.0f;
                    }
                }
            }
            // Fetched again in each frame because the switch above may have changed the sound in
            // the middle of the block.
            const std::vector<int16_t>& pcm = s.sound->pcm;
            const size_t count = pcm.size();
            const double countD = static_cast<double>(count);
            s.now.rate += (s.target.rate - s.now.rate) * kRateGlide;
            if (s.position >= countD)
                s.position = std::fmod(s.position, countD);
            const auto i = static_cast<size_t>(s.position);
            const float frac = static_cast<float>(s.position - static_cast<double>(i));
            const float a0 = sampleAt(pcm, i);
            const float a = a0 + (sampleAt(pcm, (i + 1) % count) - a0) * frac;
            // A second reading point half a loop ahead: with 44100 samples, index 30000 pairs with
            // 7950. It gives the right channel different material from the same take.
            const size_t j = (i + count / 2) % count;
            const float b0 = sampleAt(pcm, j);
            const float b = b0 + (sampleAt(pcm, (j + 1) % count) - b0) * frac;
            s.filterLeft += k * (a - s.filterLeft);
            // At width 0 the right filter gets the same input as the left, at width 1 only the
            // second reading.
            s.filterRight += k * (a + (b - a) * s.now.width - s.filterRight);
            addTo(out[f * 2], scale * s.filterLeft * s.now.leftGain);
            addTo(out[f * 2 + 1], scale * s.filterRight * s.now.rightGain);
            s.position += s.now.rate;
        }

        // The slot ends only when nothing is pending, the targets are zero and the fade is done. A
        // bed that has just started is also quiet, but its positive target keeps it alive.
        if (s.pending == kNone && s.target.leftGain <= 0.0f && s.target.rightGain <= 0.0f &&
            s.now.leftGain < 0.0001f && s.now.rightGain < 0.0001f)
            s.active = false;
    }
}

void AudioManager::mixTones(int16_t* out, uint32_t frames, float sfx)
{
    using mixmath::sineCycles;
    constexpr uint32_t kGlideStep = 16; // the glide's frequency is exact every 16 frames
    const float master = effectiveMaster_.load();
    const mixmath::Distortion distortion = mixmath::Distortion::forAmount(tripAmount_);
    // The tones read the trip phase but do not advance it: one wobble serves the block.
    const float wobble = mixmath::Distortion::wobble(tripPhase_);
    const float dt = 1.0f / kRate;
    for (Tone& t : tones_) {
        if (!t.active)
            continue;
        const float scale = t.volume * sfx * master * 32767.0f;
        const bool glides = t.startFrequency != t.endFrequency;
        // Gliding in the logarithm makes the steps even in pitch: from 400 to 800 Hz the tone
        // passes about 566 Hz at half time, not 600.
        const float logRatio = glides ? std::log2(t.endFrequency / t.startFrequency) : 0.0f;
        const float invDuration = 1.0f / std::max(t.duration, 0.001f);
        // The exponential decay runs as a product from its exact value at the block start.
        const float rate = t.menu ? 2.7f : 4.2f;
        // By the end of its duration a menu tone has decayed to about 7%, any other tone to about
        // 1.5%.
        float decay = std::exp(-rate * t.time * invDuration);
        // One multiplication per frame replaces an exponential; starting each block from the exact
        // value keeps rounding errors from piling up.
        const float decayStep = std::exp(-rate * dt * invDuration);
        // A gliding tone replaces this in the first frame of the block, before the phase uses it,
        // so the glide does not fall back at block borders.
        float freq = t.startFrequency;
        for (uint32_t f = 0; f < frames; ++f) {
            if (t.time >= t.duration) {
                t.active = false;
                break;
            }
            const float p = t.time * invDuration;
            const float c = t.phase * mixmath::kInvTwoPi; // cycles
            float env, wave;
            if (t.menu) {
                // Rises over about 10.5 ms and is pulled to zero over the last 24 ms, so a menu
                // tone ends without a click.
                env = std::min(t.time * 95.0f, 1.0f) * decay * std::min((t.duration - t.time) * 42.0f, 1.0f);
                wave = 0.62f * sineCycles(c) + 0.22f * sineCycles(2.003f * c) + 0.09f * sineCycles(4.011f * c);
            } else {
                // A quicker rise of about 5.6 ms and no closing ramp: the decay alone brings the
                // level down.
                env = std::min(t.time * 180.0f, 1.0f) * decay;
                wave = 0.78f * sineCycles(c) + 0.18f * sineCycles(2.01f * c) + 0.06f * sineCycles(3.99f * c);
            }
            decay *= decayStep;
            float sample = env * wave;
            if (distortion.on)
                sample = distortion.apply(sample, wobble);
            // A smoothstep glide from the start to the end frequency.
            if (glides && f % kGlideStep == 0)
                freq = t.startFrequency * std::exp2(logRatio * p * p * (3.0f - 2.0f * p));
            // The phase adds up frame by frame instead of being computed from the time, so a
            // change of frequency does not make the wave jump.
            t.phase += freq * kTwoPi / kRate;
            if (t.phase > kTwoPi)
                t.phase = std::fmod(t.phase, kTwoPi);
            t.time += dt;
            const float value = sample * scale;
            addTo(out[f * 2], value);
            addTo(out[f * 2 + 1], value);
        }
    }
}

} // namespace tevak2
