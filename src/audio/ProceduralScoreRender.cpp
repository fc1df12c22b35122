/*
 * Renders the score frame by frame and can write it to a WAV file. For each frame, render lets
 * composeTick place new notes once the current sixteenth has run out, advances the voices, then
 * passes their sum through reverb, echo, DC blocker and soft clipper before adding it to the
 * caller's buffer. voiceSound supplies the raw tone of one voice and relies on render having moved
 * its time and phases first. Countdown, delay lines and gains live in the object, so a block
 * continues where the last one ended.
 */
#include "audio/ProceduralScore.h"

#include "audio/ProceduralScoreTables.h"
#include "audio/WavFile.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

constexpr double kReverbSeconds[] = {0.0297, 0.0371, 0.0411, 0.0437};
static_assert(std::size(kReverbSeconds) == 4);

float expf(float x) { return std::exp(x); }

} // namespace

// rate_ is set first because clearEffects sizes the reverb lines from it. Old tails are dropped,
// since the delay lines hold samples of the former rate; the voices are left alone.
void ProceduralScore::prepareRate(int sampleRate)
{
    rate_ = sampleRate;
    clearEffects();
}

void ProceduralScore::clearEffects()
{
    for (size_t i = 0; i < 4; ++i) {
        reverb_[i].fill(0.0f);
        reverbIndex_[i] = 0;
        damping_[i] = 0.0f;
        // At 44100 Hz the four lengths come to 1309, 1637, 1813 and 1927 samples; the | 1 makes
        // them odd, so echoes of the lines coincide less often. The clamp keeps the index inside
        // the line and the modulo in render away from zero.
        const int n = static_cast<int>(kReverbSeconds[i] * rate_) | 1;
        reverbLength_[i] = std::clamp(n, 1, kReverbMax - 1);
    }
    for (auto& line : echo_)
        line.fill(0.0f);
    echoIndex_ = 0;
    dc_ = {};
}

// Gives the tone before the attack and release envelope, which render applies. Phases count cycles
// and t counts seconds, so expf(-0.62f * t) leaves about 54% after one second.
float ProceduralScore::voiceSound(Voice& v)
{
    const float t = v.time;
    const int j = v.instrument;
    auto highPassedNoise = [&] {
        // Xorshift step on a state shared by all voices; it must never be zero, or it would stay
        // zero. The low 16 bits become -1..1, and subtracting a slow running average leaves the
        // high part.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        const float n = static_cast<float>(noise_ & 0xFFFFu) / 32768.0f - 1.0f;
        v.noiseFilter += (n - v.noiseFilter) * 0.15f;
        return n - v.noiseFilter;
    };
    switch (j) {
    case 0:
    case 1: {
        const float body = wave(j, v.phase) + 0.18f * sine(2.0f * v.phase2) * expf(-11.0f * t);
        return body * expf((j == 0 ? -0.62f : -1.15f) * t);
    }
    case 2: return (wave(2, v.phase) + 0.28f * sine(v.phase2) * expf(-2.7f * t)) * expf(-0.8f * t);
    case 3:
    case 5: return 0.56f * wave(j, v.phase) + 0.44f * wave(j, v.phase2);
    case 4:
    case 9: return wave(j, v.phase);
    case 6: return wave(6, v.phase) * expf(-0.55f * t);
    case 7: {
        const float pm = sine(v.phase + 0.075f * sine(2.0f * v.phase) * expf(-2.0f * t));
        return (pm + 0.13f * sine(3.0f * v.phase2) * expf(-4.0f * t)) * expf(-0.52f * t);
    }
    case 8: return wave(8, v.phase) * expf(-2.5f * t);
    case 10:
        // The last factor is a 4.8 Hz tremolo between 0.8 and 1.0.
        return (0.58f * wave(10, v.phase) + 0.42f * wave(10, v.phase2)) * (0.9f + 0.1f * sine(4.8f * t));
    case 11: {
        const float x = wave(11, v.phase) * expf(-2.0f * t);
        // Theme 1 overdrives its stabs: an x of 0.5 becomes about 0.63, and the result stays
        // within 0.7.
        return context_.dimension == 1 ? std::tanh(3.0f * x) * 0.7f : x;
    }
    case 12:
    case 13: return (0.7f * wave(j, v.phase) + 0.3f * wave(j, v.phase2)) * expf(-0.7f * t);
    case 14: return highPassedNoise() * expf(-25.0f * t);
    // The growing phase offset bends the pitch down: it adds 3 * 18 = 54 Hz at the start and only
    // about 9 Hz after a tenth of a second.
    case 15: return sine(v.phase + 3.0f * (1.0f - expf(-18.0f * t))) * expf(-16.0f * t);
    case 16: {
        const float s = 0.35f * sine(v.phase);
        return (s + 0.65f * highPassedNoise()) * expf(-22.0f * t);
    }
    case 17: return sine(v.phase + 3.0f * (1.0f - expf(-18.0f * t))) * expf(-8.0f * t);
    case 18: {
        const float s = 0.18f * sine(7.13f * v.phase2);
        return (s + 0.65f * highPassedNoise()) * expf(-8.0f * t);
    }
    default: return 0.0f;
    }
}

float ProceduralScore::render(int16_t* out, uint32_t frames, int sampleRate, float gain, bool lowNotesOnly)
{
    if (sampleRate < 8000 || sampleRate > 96000 || !out || !playing_)
        return stats_.peak;
    if (sampleRate != rate_)
        prepareRate(sampleRate);

    const float rate = static_cast<float>(rate_);
    // One-pole step with a time constant of four seconds, whatever the sample rate.
    const float smoothing = 1.0f - std::exp(-0.25f / rate);
    // A NaN would pass through clamp and reach the integer conversion below, so a gain that is not
    // finite counts as silence.
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    const float wet = context_.dream ? 0.65f : 0.38f;
    const bool swingPlace = (context_.dimension == 3 || context_.dimension == 5 || context_.dimension == 9) &&
                            !context_.dream;

    for (uint32_t f = 0; f < frames; ++f) {
        if (tickCountdown_ <= 0.0) {
            composeTick();
            double swing = 1.0;
            // The two factors add up to 2, so a long and a short sixteenth together keep the
            // tempo.
            if (swingPlace)
                swing = (step_ & 1) ? 1.12 : 0.88;
            // Added rather than assigned, so the fraction left over carries on and the beat does
            // not drift. At 76 beats per minute and 44100 Hz a straight sixteenth is about 8703.9
            // samples.
            tickCountdown_ += static_cast<double>(rate_) * 60.0 / tempo_ / 4.0 * swing;
        }
        tickCountdown_ -= 1.0;

        for (size_t i = 0; i < 3; ++i)
            ambience_[i] += (ambienceTarget_[i] - ambience_[i]) * smoothing;

        // Fades only before a real change of piece, over steps 49 to 63 of each 64. At 76 beats
        // per minute that is about 3 seconds, which brings the gain down to some 8%.
        const bool fading =
            pending_ && !samePiece(requested_, requestedCombat_, context_, combat_) && (step_ & 63) > 48;
        transitionGain_ += ((fading ? 0.0f : 1.0f) - transitionGain_) * 0.85f / rate;

        // Voices.
        float dryL = 0.0f, dryR = 0.0f, send = 0.0f;
        int active = 0;
        for (Voice& v : voices_) {
            if (!v.active)
                continue;
            ++active;
            // A waiting voice counts as active but makes no sound and does not age.
            if (v.startDelay > 0) {
                --v.startDelay;
                continue;
            }
            v.time += 1.0f / rate;
            if (v.time > v.length + v.release) {
                v.active = false;
                continue;
            }
            v.phase += v.frequency / rate;
            // Instrument 2 gets an inharmonic partial; the others get a slightly sharp copy that
            // beats slowly against the first, about 0.57 Hz at 440 Hz.
            v.phase2 += v.frequency / rate * (v.instrument == 2 ? 2.756f : 1.0013f);
            v.phase -= std::floor(v.phase);
            v.phase2 -= std::floor(v.phase2);
            const float sound = voiceSound(v);
            // Stays 1 until the note's length is over, then falls to 0 across the release. It is
            // squared below, while the attack follows the smooth curve a * a * (3 - 2a).
            const float r = std::max(1.0f - std::max(v.time - v.length, 0.0f) / v.release, 0.0f);
            const float a = std::min(v.time / v.attack, 1.0f);
            v.envelope = r * r * a * a * (3.0f - 2.0f * a);
            const float low = lowNotesOnly ? (v.key < 53 ? 1.0f : 0.08f) : 1.0f;
            const float level = v.envelope * sound * v.amplitude * low;
            dryL += level * v.leftGain;
            dryR += level * v.rightGain;
            // Bass and kick stay out of reverb and echo, which keeps the low end from blurring.
            if (v.instrument != 6 && v.instrument != 15)
                send += level * 0.5f;
        }
        stats_.voices = active;

        // Reverb: four damped lines mixed through a sign matrix.
        float d[4];
        for (size_t i = 0; i < 4; ++i) {
            // The slot is read before it is overwritten below, so the delay equals the full line
            // length. The low-pass makes high notes die away sooner.
            damping_[i] += (reverb_[i][static_cast<size_t>(reverbIndex_[i])] - damping_[i]) * 0.24f;
            d[i] = damping_[i];
        }
        const float in = send * 0.35f;
        // The rows are orthogonal with length 2, so one pass scales the energy-carrying vector by
        // 2 * 0.42 = 0.84. Raising 0.42 to 0.5 or more would let the tail ring on or grow.
        const float feed[4] = {
            in + (d[0] + d[1] + d[2] + d[3]) * 0.42f,
            -in + (d[0] - d[1] + d[2] - d[3]) * 0.42f,
            in + (d[0] + d[1] - d[2] - d[3]) * 0.42f,
            -in + (d[0] - d[1] - d[2] + d[3]) * 0.42f,
        };
        for (size_t i = 0; i < 4; ++i) {
            reverb_[i][static_cast<size_t>(reverbIndex_[i])] = feed[i];
            reverbIndex_[i] = (reverbIndex_[i] + 1) % reverbLength_[i];
        }

        // Echo three quarters of a beat back, crossed between the channels.
        const int delay = std::clamp(static_cast<int>(rate * 45.0f / tempo_), 1, kEchoSize - 1);
        const size_t back = static_cast<size_t>((echoIndex_ - delay + kEchoSize) % kEchoSize);
        const float eL = echo_[0][back];
        const float eR = echo_[1][back];
        echo_[0][static_cast<size_t>(echoIndex_)] = send * 0.1f + eR * 0.27f;
        echo_[1][static_cast<size_t>(echoIndex_)] = send * 0.08f + eL * 0.27f;
        echoIndex_ = (echoIndex_ + 1) % kEchoSize;

        const float left = dryL + eL + wet * (d[0] + d[2]);
        const float right = dryR + eR + wet * (d[1] + d[3]);
        // DC blocker: dc_ holds previous input and output per channel.
        const float yL = 0.9985f * dc_[1] + left - dc_[0];
        const float yR = 0.9985f * dc_[3] + right - dc_[2];
        dc_ = {left, yL, right, yR};

        const float outL = std::tanh(1.55f * yL) * 0.86f * transitionGain_ * g;
        const float outR = std::tanh(1.55f * yR) * 0.86f * transitionGain_ * g;
        int16_t* o = out + static_cast<size_t>(f) * 2;
        // Summed as int and clamped, because the buffer may already hold other sound and the total
        // can leave the 16-bit range.
        o[0] = static_cast<int16_t>(std::clamp(o[0] + static_cast<int>(outL * 32767.0f), -32768, 32767));
        o[1] = static_cast<int16_t>(std::clamp(o[1] + static_cast<int>(outR * 32767.0f), -32768, 32767));
        // A running maximum held in stats_, so a quiet block still returns an earlier, louder
        // peak.
        stats_.peak = std::max({stats_.peak, std::fabs(outL), std::fabs(outR)});
        ++stats_.frames;
    }
    return stats_.peak;
}

namespace {

// Always returns false, so a caller can log and fail in one expression.
bool wavNotWritten(const std::string& path, const AtomicFileStream& out)
{
    logWarn("audio: score not exported to %s: %s", path.c_str(), out.why().c_str());
    return false;
}

} // namespace

bool ProceduralScore::exportWav(const std::string& path, const Context& context, bool combat, int seconds)
{
    if (seconds < 1 || seconds > 1800)
        return false;
    // Up to 317 MB, so written in blocks, yet whole or not at all.
    AtomicFileStream out(path);
    const uint32_t totalFrames = static_cast<uint32_t>(seconds) * 44100u;
    const uint32_t dataSize = totalFrames * 4u;
    const std::array<uint8_t, 44> header = wavHeader(2, 44100, dataSize);
    if (!out.write(header.data(), header.size()))
        return wavNotWritten(path, out);

    // On the heap because the delay lines alone take over 600 KB.
    auto score = std::make_unique<ProceduralScore>();
    score->start(context, combat);
    constexpr uint32_t kBlock = 512;
    int16_t block[kBlock * 2];
    std::vector<uint8_t> bytes(kBlock * 4);
    uint32_t done = 0;
    while (done < totalFrames) {
        const uint32_t n = std::min(kBlock, totalFrames - done);
        // render adds to what is there, so the block must be zeroed on each pass.
        std::fill(block, block + n * 2, int16_t{0});
        score->render(block, n, 44100, 0.9f, false);
        for (uint32_t i = 0; i < n; ++i) {
            // A linear fade over the last two seconds.
            const float fade = std::min(static_cast<float>(totalFrames - done - i) / 88200.0f, 1.0f);
            for (uint32_t c = 0; c < 2; ++c) {
                const auto v = static_cast<int16_t>(static_cast<float>(block[i * 2 + c]) * fade);
                // Low byte first, as WAV samples are stored, whatever the byte order of the
                // machine.
                bytes[(i * 2 + c) * 2] = static_cast<uint8_t>(v & 0xFF);
                bytes[(i * 2 + c) * 2 + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
            }
        }
        if (!out.write(bytes.data(), static_cast<size_t>(n) * 4))
            return wavNotWritten(path, out);
        done += n;
    }
    return out.commit() || wavNotWritten(path, out);
}

} // namespace tevak2
