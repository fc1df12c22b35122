// The music player's built-in MIDI synthesizer and its trip effect.

#include "audio/MusicPlayer.h"
#include "audio/MusicVoices.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// At 48000 Hz the three lines hold 7680, 5333 and 2400 frames. The minimums keep every length
// above zero, which the modulo steps of the render loops depend on.
size_t echoFrames(int rate) { return static_cast<size_t>(std::max(256, static_cast<int>(rate * 0.16))); }
size_t tripFramesA(int rate) { return static_cast<size_t>(std::max(64, rate / 9)); }
size_t tripFramesB(int rate) { return static_cast<size_t>(std::max(256, rate / 20)); }

void fitLine(std::vector<float>& line, size_t& index, size_t frames)
{
    // Lines are interleaved stereo, two floats per frame, while the index counts frames. A line
    // that already fits keeps its contents, so tails carry over from one call to the next; a new
    // rate clears it and restarts the index.
    if (line.size() == frames * 2)
        return;
    line.assign(frames * 2, 0.0f);
    index = 0;
}

} // namespace

MusicEnvelope musicEnvelope(int program)
{
    if (program >= 88 && program <= 103)
        return {0.42f, 0.7f, 0.22f, 0.4f};
    if (program >= 8 && program <= 15)
        return {0.16f, 0.55f, 0.006f, 0.32f};
    if (program >= 32 && program <= 39)
        return {0.74f, 0.18f, 0.012f, 0.28f};
    if (program >= 80 && program <= 87)
        return {0.5f, 0.22f, 0.012f, 0.22f};
    // Has to come after the narrower ranges above, which it would otherwise swallow; programs 0 to
    // 7 fall through to the last set.
    if (program > 7)
        return {0.62f, 0.32f, 0.025f, 0.4f};
    return {0.38f, 0.58f, 0.009f, 0.4f};
}

float musicVoiceWave(int program, float phase, float twinPhase, float time)
{
    // Triangle for a phase in 0..1: 1 at phase 0, 0 at 0.25 and -1 at 0.5.
    const float tri = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    const float s1 = std::sin(kTwoPi * phase);
    const int p = program;
    if (p >= 88 && p <= 103)
        return 0.1f * tri + 0.54f * s1 + 0.28f * std::sin(kTwoPi * twinPhase);
    if (p >= 32 && p <= 39)
        return 0.58f * tri + 0.34f * s1;
    if (p >= 8 && p <= 15)
        return 0.68f * s1 + 0.24f * std::sin(4.0f * kTwoPi * phase) * std::exp(-3.4f * time);
    return 0.38f * tri + 0.54f * s1;
}

// Rates for an exponential decay. The renderer drops a drum below 0.002, so key 36 lasts about
// ln(500) / 17 = 0.37 s and the default about 0.16 s.
float musicDrumDecay(int key) { return key == 36 ? 17.0f : key == 38 ? 12.0f : 38.0f; }

float musicDrumWave(int key, float time, float noise, float sampleRate, float& phase, float& filter)
{
    if (key == 38) {
        phase += 178.0f / sampleRate;
        phase -= std::floor(phase);
        filter += (noise - filter) * 0.28f;
        // Noise minus its low-passed copy leaves the bright part, laid over a steady 178 Hz tone.
        return (noise - filter) * 0.66f + std::sin(kTwoPi * phase) * 0.24f;
    }
    if (key == 36) {
        // The pitch falls from 110 Hz towards 48 Hz, reaching about 55 Hz after 0.1 s.
        // Accumulating the phase keeps the wave continuous during the sweep.
        phase += (48.0f + 62.0f * std::exp(-22.0f * time)) / sampleRate;
        phase -= std::floor(phase);
        return std::sin(kTwoPi * phase) * 0.92f;
    }
    const float wave = (noise - filter) * 0.42f;
    filter += (noise - filter) * 0.12f;
    return wave;
}

void MusicPlayer::prepareLines(int sampleRate)
{
    // Sizes the lines ahead of rendering; at an unchanged rate the fitLine calls in the render
    // methods then return without allocating.
    fitLine(echo_, echoIndex_, echoFrames(sampleRate));
    fitLine(tripLineA_, tripIndexA_, tripFramesA(sampleRate));
    fitLine(tripLineB_, tripIndexB_, tripFramesB(sampleRate));
}

// Adds the voices to what is already in out, so the buffer must hold valid samples on entry.
void MusicPlayer::renderFallback(int16_t* out, uint32_t frames, int sampleRate, float g)
{
    fitLine(echo_, echoIndex_, echoFrames(sampleRate));
    const size_t echoLen = echo_.size() / 2;
    const float rate = static_cast<float>(sampleRate);
    const float dt = 1.0f / rate;

    for (uint32_t f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        for (FallbackVoice& v : voices_) {
            if (!v.active)
                continue;
            v.time += dt;
            // Forces the release of a melodic voice held for over 12 s, so a lost note off cannot
            // sustain it forever. Drums ignore the stage.
            if (v.stage <= 2 && v.time > 12.0f)
                v.stage = 3;
            float wave = 0.0f;
            float env = 0.0f;
            if (v.channel == 9) {
                noise_ = noise_ * 1664525u + 1013904223u;
                // Takes bits 9 to 24, since the lowest bits of such a generator repeat quickly,
                // and maps them to -1 up to just under 1. The state is shared, so each active drum
                // voice advances it.
                const float n = (static_cast<float>((noise_ >> 9) & 0xFFFFu) - 32768.0f) / 32768.0f;
                env = std::exp(-v.time * musicDrumDecay(v.key));
                if (env < 0.002f) {
                    v.active = false;
                    continue;
                }
                wave = musicDrumWave(v.key, v.time, n, rate, v.phase1, v.noiseFilter);
            } else {
                const MusicEnvelope e = musicEnvelope(v.program);
                if (v.stage == 0) {
                    // Linear ramp: an attack of 0.01 s at 48000 Hz takes 480 samples.
                    v.level += 1.0f / (e.attack * rate);
                    if (v.level >= 1.0f) {
                        v.level = 1.0f;
                        v.stage = 1;
                    }
                } else if (v.stage == 1) {
                    v.level -= (1.0f - e.sustain) / (e.decay * rate);
                    if (v.level <= e.sustain) {
                        v.level = e.sustain;
                        v.stage = 2;
                    }
                } else if (v.stage == 3) {
                    // The step is sized for a fall from 1, so a voice released at level 0.5 fades
                    // in about half the release time.
                    v.level -= 1.0f / (e.release * rate);
                    if (v.level <= 0.002f) {
                        v.level = 0.0f;
                        v.active = false;
                        continue;
                    }
                }
                v.phase1 += v.frequency / rate;
                v.phase2 += v.frequency * kMusicTwinDetune / rate;
                if (v.phase1 >= 1.0f)
                    v.phase1 -= 1.0f;
                if (v.phase2 >= 1.0f)
                    v.phase2 -= 1.0f;
                wave = musicVoiceWave(v.program, v.phase1, v.phase2, v.time);
                env = v.level;
            }
            const auto ch = static_cast<size_t>(v.channel);
            const float value = wave * v.amplitude * env * static_cast<float>(channelVolume_[ch]) / 127.0f;
            const float pan = static_cast<float>(channelPan_[ch]) / 127.0f;
            // Square roots keep the summed power of both sides constant across the pan range.
            left += value * std::sqrt(1.0f - pan);
            right += value * std::sqrt(pan);
        }

        left *= g * 0.16f;
        right *= g * 0.16f;
        float* e = echo_.data() + echoIndex_ * 2;
        const float eL = e[0];
        const float eR = e[1];
        // The cell still holds the frame written one line length ago, so it is read before being
        // overwritten. Storing the opposite side makes repeats swap channels, each at 0.12 of the
        // last, so they die away.
        e[0] = left + 0.12f * eR;
        e[1] = right + 0.12f * eL;
        int16_t* o = out + static_cast<size_t>(f) * 2;
        o[0] = static_cast<int16_t>(std::clamp(o[0] + static_cast<int>((left + 0.1f * eL) * 32767.0f), -32767, 32767));
        o[1] = static_cast<int16_t>(std::clamp(o[1] + static_cast<int>((right + 0.1f * eR) * 32767.0f), -32767, 32767));
        echoIndex_ = (echoIndex_ + 1) % echoLen;
    }
}

void MusicPlayer::applyTripEffect(int16_t* out, uint32_t frames, int sampleRate)
{
    const float h = tripAmount_;
    if (h <= 0.001f)
        return;
    fitLine(tripLineA_, tripIndexA_, tripFramesA(sampleRate));
    fitLine(tripLineB_, tripIndexB_, tripFramesB(sampleRate));
    const size_t lenA = tripLineA_.size() / 2;
    const size_t lenB = tripLineB_.size() / 2;
    const float rate = static_cast<float>(sampleRate);

    const float outGain = 1.0f / (1.0f + 6.0f * h);
    const float drive = 1.0f + 3.2f * h;
    const float norm = std::tanh(drive);
    // With h = 1 and a 2400-frame line the sweep spans 1008 frames, so the delay below moves
    // between 1 and 1009.
    const float depth = 0.42f * h * static_cast<float>(lenB);
    const float sweepRate = 0.35f + 0.9f * h;
    const float wobbleRate = 0.55f + 2.2f * h;
    // Fewer steps mean coarser sound: 240 near zero, 134 at h = 0.5, and 28 from h = 1 upwards.
    const float steps = static_cast<float>(std::max(240 - static_cast<int>(212.0f * h), 28));

    for (uint32_t f = 0; f < frames; ++f) {
        int16_t* o = out + static_cast<size_t>(f) * 2;
        float* b = tripLineB_.data();
        // The input is stored before out is overwritten further down, as the effect works in
        // place.
        b[tripIndexB_ * 2] = static_cast<float>(o[0]) / 32768.0f;
        b[tripIndexB_ * 2 + 1] = static_cast<float>(o[1]) / 32768.0f;

        // A swept delay read back from line B.
        const float s = tripSweep_;
        const float delay = 1.0f + depth * (0.5f + 0.5f * std::sin(s) * (0.75f + 0.25f * std::sin(0.31f * s)));
        float pos = static_cast<float>(tripIndexB_) - delay;
        while (pos < 0.0f)
            pos += static_cast<float>(lenB);
        const auto i0 = static_cast<size_t>(pos) % lenB;
        const size_t i1 = (i0 + 1) % lenB;
        const float frac = pos - std::floor(pos);
        const float readL = b[i0 * 2] + (b[i1 * 2] - b[i0 * 2]) * frac;
        const float readR = b[i0 * 2 + 1] + (b[i1 * 2 + 1] - b[i0 * 2 + 1]) * frac;
        tripSweep_ += kTwoPi * sweepRate / rate;
        // Wraps after 100 turns, not one, because the 0.31 * s sine then completes exactly 31
        // turns and neither sine jumps.
        if (tripSweep_ > 100.0f * kTwoPi)
            tripSweep_ -= 628.31854f;

        // Quantised, driven and cross-fed through line A; the channels wobble apart.
        float* a = tripLineA_.data() + tripIndexA_ * 2;
        const float feedL = a[0];
        const float feedR = a[1];
        const float w = tripWobble_;
        const float m = 0.84f + 0.16f * std::sin(w) + 0.06f * std::sin(2.73f * w);
        // Each side takes feedback from the other. The two gains add up to 1.84, so one side
        // swells as the other sinks, and dividing by norm brings a quantised full-scale value back
        // to 1 when the gain is 1.
        const float left = std::tanh(drive * std::round((readL + 0.34f * h * feedR) * m * steps) / steps) / norm;
        const float right =
            std::tanh(drive * std::round((readR + 0.34f * h * feedL) * (1.84f - m) * steps) / steps) / norm;
        a[0] = 0.72f * left;
        a[1] = 0.72f * right;
        tripWobble_ += kTwoPi * wobbleRate / rate;
        if (tripWobble_ > kTwoPi)
            tripWobble_ -= kTwoPi;

        // Replaces the sample instead of mixing; at h = 1 outGain is 1/7, offsetting the loudness
        // added by the drive.
        o[0] = static_cast<int16_t>(std::clamp(static_cast<int>(left * outGain * 32767.0f), -32767, 32767));
        o[1] = static_cast<int16_t>(std::clamp(static_cast<int>(right * outGain * 32767.0f), -32767, 32767));
        tripIndexA_ = (tripIndexA_ + 1) % lenA;
        tripIndexB_ = (tripIndexB_ + 1) % lenB;
    }
}

} // namespace tevak2
