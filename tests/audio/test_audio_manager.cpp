// The audio manager: the offline mix of a whole script, the voice pools,
// positional sound, loop beds, tones, volumes and the playback device.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "audio/SynthKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

// Plays effects, tones, beds and music through an AudioManager and checks the samples it mixes.
// The offline tests write small WAV takes into a scratch directory, start the manager on them with
// initOffline and pull interleaved stereo blocks with mix(), so sound time there moves with the
// frames requested, not with the clock. The device tests choose an SDL driver through the
// environment before init() and wait on real time with deadlines. That environment belongs to the
// whole process, so these tests unset what they set. One block of 1024 frames lasts about 23 ms at
// 44100 Hz, which is the unit behind the block counts in the loops below.
constexpr uint32_t kBlock = 1024;

// Writes takes for a few effects so that the mixer has something to play.
void writeTestSounds(const ScratchDir& dir)
{
    using namespace tevak2::synth;
    const float sr = 44100.0f;
    const Sound pickup = voiceSound(sr, 1, 0.7f, [&](Buffer& b, Rng& r) {
        addChirp(b, sr, 0, 0.25f, glide(880.0f, 1320.0f, 1.0f), envAD(0.25f, 0.005f, 0.08f), 1.0f, 0.0f, {});
        (void)r;
    });
    const Sound explode = noiseBurst(44100, 0.6f, 6.0f, 0.9f, 0.2f, 59617);
    const Sound splash = voiceSound(sr, 23066, 0.8f, [&](Buffer& b, Rng& r) { splashInto(b, sr, r, 1.0f, 0.4f); });
    // The file stem ties a take to its effect: pickup.wav is what SoundId::Pickup plays. Renaming
    // a file here would leave its part of the script without its take.
    writeMono(dir.file("pickup.wav"), pickup.pcm);
    writeMono(dir.file("explode.wav"), explode.pcm);
    writeMono(dir.file("splash.wav"), splash.pcm);
    // A seamless three-second bed: every partial has a whole number of cycles.
    std::vector<int16_t> hum(44100 * 3);
    // Over three seconds the 110 Hz partial makes 330 cycles and the 165 Hz one 495, so the last
    // sample runs into the first without a click. The amplitudes add up to 9000 at most, well
    // inside 16 bits.
    for (size_t i = 0; i < hum.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        hum[i] = static_cast<int16_t>(6000.0f * std::sin(6.2831853f * 110.0f * t) +
                                      3000.0f * std::sin(6.2831853f * 165.0f * t));
    }
    writeMono(dir.file("crucible_hum.wav"), hum);
}

// The fixed script: menu tones, three effects around the listener, a bed,
// ten seconds of the procedural score, then a MIDI sequence from memory.
std::vector<int16_t> renderScript(const ScratchDir& sounds)
{
    // A fresh manager for each render, so voices, random state and music position start the same
    // way both times. Reusing one would carry state into the second render and break the byte
    // comparison.
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), false);
    // The listener looks along +z with +x to the right, so the pickup at x -4 falls on the left
    // and the explosion at x 6 on the right.
    audio->setListener({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // The division rounds down: 661500 / 1024 gives 645 whole blocks, or 660480 frames, which is
    // about 14.98 seconds rather than 15.
    const size_t blocks = 15 * 44100 / kBlock;
    std::vector<int16_t> out(blocks * kBlock * 2);
    for (size_t b = 0; b < blocks; ++b) {
        const double t = static_cast<double>(b * kBlock) / 44100.0;
        // True for the one block whose time span holds the moment, so an event fires once. The end
        // is exclusive, or a moment on a boundary would fire twice. For 1.0 s that is block 43,
        // which starts at 44032 / 44100 = 0.998 s; the effect may therefore sound up to a block
        // early.
        auto at = [&](double when) { return t <= when && when < t + kBlock / 44100.0; };
        if (b == 0) {
            audio->playMenuTone(523.25f, 0.3f, 0.6f);
            audio->playMenuSweep(400.0f, 900.0f, 0.5f, 0.5f);
        }
        if (at(1.0))
            audio->play3D(SoundId::Pickup, {-4, 0, 0}, 0.9f);
        if (at(1.5))
            audio->play3D(SoundId::Explode, {6, 0, 2}, 0.8f);
        if (at(2.0))
            audio->play3D(SoundId::Splash, {0, 0, -10}, 1.0f);
        // The bed is renewed on each block because one that is not renewed fades out after about a
        // quarter of a second. From 6.0 s on nothing renews it, and it ends without a stopLoop.
        if (t >= 2.5 && t < 6.0)
            audio->setLoop(0, SoundId::CrucibleHum, audio->loopAt({3, 0, 3}, 1.0f, 16.0f));
        if (at(3.0))
            audio->playGeneratedMusic(77);
        if (at(13.0)) {
            EXPECT_TRUE(audio->music().playMemory(phrase()));
        }
        // Mixing comes after the triggers, so an event is heard from the first frame of its own
        // block.
        audio->mix(out.data() + b * kBlock * 2, kBlock);
    }
    return out;
}

// A view into a rendered buffer, not a copy: the vector must outlive it. It has to start on a left
// sample, because the energy sums tell the channels apart by even and odd index.
struct Segment {
    const int16_t* data;
    size_t samples;
    double leftEnergy() const
    {
        // Summed as double: a single squared sample can reach about 1.07e9, so a few of them would
        // already overflow a 32-bit int.
        double e = 0;
        for (size_t i = 0; i < samples; i += 2)
            e += static_cast<double>(data[i]) * data[i];
        return e;
    }
    double rightEnergy() const
    {
        double e = 0;
        for (size_t i = 1; i < samples; i += 2)
            e += static_cast<double>(data[i]) * data[i];
        return e;
    }
};

// Takes times in seconds, with from inside the recording and not after to, since the length is an
// unsigned difference.
Segment segment(const std::vector<int16_t>& pcm, double from, double to)
{
    // The time is cut to a whole frame before doubling, which keeps the offset even and so on a
    // left sample. Doubling first could give an odd index and swap the channels.
    const auto a = static_cast<size_t>(from * 44100) * 2;
    // The end is clipped to the buffer: the last segment asks for 15.0 s, but the render stops
    // just short of it.
    const auto b = std::min(pcm.size(), static_cast<size_t>(to * 44100) * 2);
    return {pcm.data() + a, b - a};
}

// A manager whose effects are constant levels, so sums can be read off exactly.
struct ConstantTakes {
    // Declared before the manager, so it is destroyed after it and the directory object outlives
    // the manager that was pointed at it.
    ScratchDir dir;
    std::unique_ptr<AudioManager> audio = std::make_unique<AudioManager>();
    explicit ConstantTakes(std::initializer_list<std::pair<const char*, int16_t>> takes)
    {
        // Each take is 44100 equal samples, one second at the output rate. On a constant level the
        // random pitch changes nothing but the length, so only the gain has to be worked out. An
        // empty list leaves just the synthesised tones.
        for (const auto& [name, value] : takes)
            writeMono(dir.file(std::string(name) + ".wav"), constant(44100, value));
        audio->initOffline(dir.path.string(), false);
    }
    // Each call continues where the last one stopped, so successive calls read successive
    // stretches of sound. Left samples sit at even indices, right ones at odd.
    std::vector<int16_t> mix(uint32_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        audio->mix(out.data(), frames);
        return out;
    }
};

// One contribution of a voice as the mixer adds it (default effects and master volume 0.8).
int contribution(float gain, float x) { return static_cast<int>(gain * 0.8f * 0.8f * 32767.0f * x); }

} // namespace

TEST(AudioManager, AScriptRendersOfflineTheSameEveryTime)
{
    ScratchDir sounds;
    writeTestSounds(sounds);
    const std::vector<int16_t> first = renderScript(sounds);
    const std::vector<int16_t> second = renderScript(sounds);
    ScratchDir out;
    // Written to a second directory, away from the takes. Comparing whole files covers the WAV
    // writer as well as the samples.
    writeStereo(out.file("a.wav"), first);
    writeStereo(out.file("b.wav"), second);
    EXPECT_EQ(readFile(out.file("a.wav")), readFile(out.file("b.wav")));

    struct Expect {
        const char* what;
        double from, to;
        bool sounding;
    };
    const Expect segments[] = {
        {"menu tones", 0.0, 0.3, true},     {"quiet before the effects", 0.6, 0.95, false},
        {"pickup", 1.0, 1.2, true},         {"explosion", 1.5, 1.8, true},
        {"splash", 2.0, 2.3, true},         {"bed alone", 2.7, 3.0, true},
        {"procedural score", 4.0, 13.0, true}, {"MIDI sequence", 13.1, 15.0, true},
    };
    for (const Expect& e : segments) {
        const Segment s = segment(first, e.from, e.to);
        // A peak of 300 is about one percent of full scale. Comparing against the flag makes the
        // quiet row fail on sound, just as the others fail on silence.
        EXPECT_EQ(peak(s.data, s.samples) > 300, e.sounding) << e.what;
    }
    // Effects sit where they were played: the pickup to the left, the explosion to the right.
    EXPECT_GT(segment(first, 1.0, 1.2).leftEnergy(), 4 * segment(first, 1.0, 1.2).rightEnergy());
    // Four times the energy is twice the amplitude, so the checks ask for a clear lean to one
    // side, not for silence on the other.
    EXPECT_GT(segment(first, 1.5, 1.8).rightEnergy(), 4 * segment(first, 1.5, 1.8).leftEnergy());
    // Nothing reaches full scale.
    EXPECT_LT(peak(first.data(), first.size()), 32767);
}

TEST(AudioManager, AFullVoicePoolTakesOverTheFirstVoice)
{
    // The replacement is twice as loud as the rest, so the sum shows whether it came in and not
    // just how many voices play.
    ConstantTakes t({{"pickup", 1000}, {"eat", 2000}});
    for (int i = 0; i < 32; ++i)
        t.audio->play(SoundId::Pickup, 0.5f);
    t.audio->play(SoundId::Eat, 0.5f);
    const std::vector<int16_t> out = t.mix(64);

    // Replay the random pitch and volume factors: voice 0 holds the 33rd sound, the other 31 keep theirs.
    uint32_t state = 0xA2D10F5Bu;
    // The sum stays near 10560 even though 32 voices sound together, far below full scale, so it
    // can be compared exactly.
    int expected = 0;
    for (int i = 0; i < 33; ++i) {
        // The factors are drawn for the first sound too, although it is skipped next. Leaving out
        // that draw would shift the sequence and give all the later sounds the wrong gain.
        const float gain = AudioManager::nextPlaybackVariation(state).second;
        if (i == 0)
            continue;
        // Each voice is cut to an integer before it is added. At a gain factor of 1, a 1000 take
        // gives 0.5 x 0.64 x 999.97 = 319.99, so 319, and the 2000 take gives 639. Rounding only
        // the total would miss the mixer's result.
        expected += contribution(0.5f * gain, (i == 32 ? 2000 : 1000) / 32768.0f);
    }
    EXPECT_EQ(out[0], expected);
    EXPECT_EQ(out[1], expected);
    // Sample 126 is the left side of frame 63, the last one mixed, so the level holds across the
    // block.
    EXPECT_EQ(out[126], expected);
}

TEST(AudioManager, PositionalSoundsFollowTheListener)
{
    ConstantTakes centred({{"hurt", 1000}});
    centred.audio->play3D(SoundId::Hurt, {0, 0, 0}, 0.7f);
    // A second manager, not a second call: both then draw the same first random variation, and the
    // two blocks can be compared sample for sample.
    ConstantTakes flat({{"hurt", 1000}});
    flat.audio->play(SoundId::Hurt, 0.7f);
    EXPECT_EQ(centred.mix(32), flat.mix(32)) << "at the listener: centred, at the given volume";

    ConstantTakes far({{"hurt", 1000}});
    far.audio->setListener({100, 0, 0}, {0, 0, 1}, {1, 0, 0});
    far.audio->play3D(SoundId::Hurt, {100, 0, 64}, 1.0f);
    // The temporary vector lives until the end of the full expression, so the pointer stays valid
    // while peak reads it. The 64 counts samples, two for each of the 32 frames.
    EXPECT_EQ(peak(far.mix(32).data(), 64), 0) << "too far to hear";
    far.audio->play3D(SoundId::Hurt, {100, 0, 20}, 1.0f);
    EXPECT_GT(peak(far.mix(32).data(), 64), 0);
    EXPECT_EQ(far.audio->hurtSoundCount(), 2u) << "a dropped hurt sound still counts";

    // No listener is set here, so this also pins the default one: it stands where +x lies to its
    // right.
    ConstantTakes side({{"hurt", 1000}});
    side.audio->play3D(SoundId::Hurt, {3, 0, 0}, 1.0f);
    const std::vector<int16_t> out = side.mix(8);
    EXPECT_EQ(out[0], 0) << "fully to the right";
    EXPECT_GT(out[1], 0);
}

TEST(AudioManager, LoopBedsLiveOnlyWhileRenewed)
{
    // The two beds have opposite signs, so the sign of a sample tells which of them is sounding.
    ConstantTakes t({{"crucible_hum", 8000}, {"jorv_hum", -8000}});
    const AudioManager::LoopParams params{1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    t.audio->setLoop(0, SoundId::CrucibleHum, params);
    std::vector<int16_t> level;
    // Only the left sample of each block's last frame is kept. Entry 8 is taken after 9 x 1024
    // frames, about 0.21 s, just before the bed starts to run out; full level is 5120.
    for (int b = 0; b < 30; ++b) // 0.7 s without renewal
        level.push_back(t.mix(kBlock)[kBlock * 2 - 2]);
    // Full level is 8000 x effects 0.8 x master 0.8.
    EXPECT_GT(level[8], 4500) << "faded in";
    EXPECT_EQ(level.back(), 0) << "faded out after a quarter second without setLoop";

    ConstantTakes kept({{"crucible_hum", 8000}, {"jorv_hum", -8000}});
    int16_t last = 0;
    for (int b = 0; b < 30; ++b) {
        kept.audio->setLoop(0, SoundId::CrucibleHum, params);
        last = kept.mix(kBlock)[kBlock * 2 - 2];
    }
    EXPECT_GT(last, 5000) << "held at its target";

    // Another bed in the same slot: the old one fades out, then the new one fades in.
    int16_t lowest = last;
    for (int b = 0; b < 30; ++b) {
        // The same slot with another id. Its full level is about -5120, so a lowest value under
        // -5000 needs the old bed gone and the new one almost fully in.
        kept.audio->setLoop(0, SoundId::JorvHum, params);
        const std::vector<int16_t> out = kept.mix(kBlock);
        lowest = std::min(lowest, out[kBlock * 2 - 2]);
    }
    EXPECT_LT(lowest, -5000);

    // Slots and ids out of range are ignored.
    kept.audio->setLoop(6, SoundId::CrucibleHum, params);
    // Slots run from 0 to 5, so 6 and -1 are the first values outside on either side.
    kept.audio->setLoop(-1, SoundId::CrucibleHum, params);
    kept.audio->setLoop(1, SoundId::None, params);
    kept.audio->stopLoop(0);
    // Twenty blocks are about 0.46 s, which leaves time for the fade; only the last sample has to
    // be zero.
    for (int b = 0; b < 20; ++b)
        last = kept.mix(kBlock)[kBlock * 2 - 2];
    EXPECT_EQ(last, 0);
}

TEST(AudioManager, LoopParametersFallWithDistanceAndPanToTheSide)
{
    AudioManager audio;
    audio.setListener({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // At distance 20 with a range of 16 both sides are exactly zero, not merely faint.
    const AudioManager::LoopParams outside = audio.loopAt({20, 0, 0}, 1.0f, 16.0f);
    EXPECT_EQ(outside.leftGain, 0.0f);
    EXPECT_EQ(outside.rightGain, 0.0f);
    // A range of zero must give silence rather than a division by zero that spreads into the mix.
    EXPECT_EQ(audio.loopAt({1, 0, 0}, 1.0f, 0.0f).leftGain, 0.0f);
    const AudioManager::LoopParams near = audio.loopAt({4, 0, 0}, 1.0f, 16.0f);
    const AudioManager::LoopParams far = audio.loopAt({12, 0, 0}, 1.0f, 16.0f);
    EXPECT_GT(near.rightGain, near.leftGain);
    EXPECT_GT(near.rightGain, far.rightGain);
    EXPECT_GT(near.brightness, far.brightness);
    const AudioManager::LoopParams behind = audio.loopAt({0, 0, -4}, 1.0f, 16.0f);
    const AudioManager::LoopParams ahead = audio.loopAt({0, 0, 4}, 1.0f, 16.0f);
    // Both points are 4 away, so only the direction differs: sounds behind the listener are
    // duller. Being on the centre line, they still have equal gains.
    EXPECT_LT(behind.brightness, ahead.brightness);
    EXPECT_FLOAT_EQ(behind.leftGain, behind.rightGain);
}

TEST(AudioManager, TonesPlayForTheirDurationOnly)
{
    ConstantTakes t({});
    t.audio->playInstrumentTone(0.0f, 0.5f, 1.0f);
    t.audio->playMenuTone(440.0f, 0.0f, 1.0f);
    t.audio->playMenuSweep(440.0f, -1.0f, 0.5f, 1.0f);
    // Zero frequency, zero duration and negative duration each have to be dropped without leaving
    // a voice that sounds.
    EXPECT_EQ(peak(t.mix(4096).data(), 8192), 0) << "no frequency or no duration: nothing";

    t.audio->playInstrumentTone(440.0f, 0.1f, 0.8f);
    const std::vector<int16_t> out = t.mix(8192);
    // Finds the last frame with a non-zero left sample. A tone of 0.1 s covers 4410 frames; the
    // lower bound of 4000 leaves room for an ending that has already faded to zero.
    size_t lastSounding = 0;
    for (size_t f = 0; f < 8192; ++f) {
        if (out[f * 2] != 0)
            lastSounding = f;
    }
    EXPECT_GT(lastSounding, 4000u);
    EXPECT_LE(lastSounding, 4410u) << "ends when its time reaches the duration";

    // Seventeen tones at once: the first is taken over, nothing breaks.
    for (int i = 0; i < 17; ++i)
        t.audio->playTone(200.0f + 50.0f * static_cast<float>(i), 0.2f, 0.05f);
    // The tones last 0.2 s, or 8820 frames, so they are all still due when these 2048 are mixed.
    EXPECT_GT(peak(t.mix(2048).data(), 4096), 0);
}

TEST(AudioManager, TheTripOnlyTouchesEffectsWhenAsked)
{
    for (float s : {-1.0f, -0.3f, 0.0f, 0.25f, 0.999f}) {
        EXPECT_EQ(AudioManager::distortSfxSample(s, 0.0f, 1.0f), s);
        // An amount as small as 0.001 still returns the very same float, so the comparison is
        // exact.
        EXPECT_EQ(AudioManager::distortSfxSample(s, 0.001f, 1.0f), s);
        const float d = AudioManager::distortSfxSample(s, 3.0f, 1.0f);
        EXPECT_GE(d, -1.0f);
        EXPECT_LE(d, 1.0f);
    }
    EXPECT_NE(AudioManager::distortSfxSample(0.3f, 1.0f, 0.0f), 0.3f);

    uint32_t zero = 0, seed = 0xA2D10F5Bu;
    // A state of zero counts as the default seed. Both calls then return the same pair and leave
    // the same state behind, which the next check confirms.
    EXPECT_EQ(AudioManager::nextPlaybackVariation(zero), AudioManager::nextPlaybackVariation(seed));
    EXPECT_EQ(zero, seed);
    for (int i = 0; i < 1000; ++i) {
        const auto [pitch, gain] = AudioManager::nextPlaybackVariation(seed);
        // Pitch varies by at most 3 percent and gain by 6; the extra 0.0001 allows for float
        // rounding.
        ASSERT_LE(std::abs(pitch - 1.0f), 0.0301f);
        ASSERT_LE(std::abs(gain - 1.0f), 0.0601f);
    }

    ConstantTakes plain({{"pickup", 12000}}), tripped({{"pickup", 12000}});
    tripped.audio->setTripDistortion(0.0f);
    plain.audio->play(SoundId::Pickup, 1.0f);
    tripped.audio->play(SoundId::Pickup, 1.0f);
    EXPECT_EQ(plain.mix(512), tripped.mix(512));
    // Changed while the pickup is still playing, 512 frames into about 44100, so the setting must
    // reach voices that have already started.
    tripped.audio->setTripDistortion(2.0f);
    EXPECT_NE(plain.mix(512), tripped.mix(512));
}

TEST(AudioManager, VolumesAndMuteReachEverySource)
{
    ConstantTakes t({{"pickup", 10000}});
    t.audio->playGeneratedMusic(3);
    for (int b = 0; b < 60; ++b) // let the score fade in
        t.mix(1024);
    t.audio->play(SoundId::Pickup, 1.0f);
    EXPECT_GT(peak(t.mix(1024).data(), 2048), 1000);
    // The very next block must be all zeros, so a volume of zero acts at once and not through a
    // fade. The pickup still has most of its second left to play.
    t.audio->setSfxVolume(0.0f);
    t.audio->setMusicVolume(0.0f);
    EXPECT_EQ(peak(t.mix(1024).data(), 2048), 0);
    t.audio->setSfxVolume(1.0f);
    t.audio->setMusicVolume(1.0f);
    // Both volumes are back at full before this, so the silence that follows can only come from
    // the mute.
    t.audio->mute();
    t.audio->setMasterVolume(1.0f); // mute holds
    EXPECT_EQ(peak(t.mix(1024).data(), 2048), 0);
}

TEST(AudioManager, WithoutADeviceEveryCallIsSafeAndSilent)
{
    auto audio = std::make_unique<AudioManager>();
    audio->play(SoundId::Pickup, 1.0f);
    audio->play(SoundId::Hurt, 1.0f);
    audio->play3D(SoundId::Explode, {1, 2, 3}, 1.0f);
    audio->playTone(440.0f, 0.5f, 1.0f);
    audio->playMenuSweep(200.0f, 400.0f, 0.5f, 1.0f);
    audio->setEngine(true, 1.0f, 1.0f);
    audio->setLoop(0, SoundId::CrucibleHum, audio->loopAt({1, 0, 0}, 1.0f, 8.0f));
    audio->stopLoop(0);
    // The hurt count goes up even though no output was ever opened.
    EXPECT_EQ(audio->hurtSoundCount(), 1u);
    // Filled with 77 so that a mix which returned without writing would be noticed; the buffer
    // must come back cleared.
    std::vector<int16_t> out(2048, 77);
    audio->mix(out.data(), 1024);
    EXPECT_EQ(peak(out.data(), out.size()), 0);
    // Shutting down without an init, and destroying the manager afterwards, must both work.
    audio->shutdown();
    audio.reset();
}

TEST(AudioManager, TheDeviceOpensOrTheGameGoesOnSilent)
{
    struct Case {
        const char* driver;
        bool opens;
        const char* logged;
    };
    const Case cases[] = {
        {"dummy", true, "audio initialized (44100 Hz, SDL)"},
        {"no-such-driver", false, "audio: device init failed (continuing silent)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // Set before init(), since SDL picks its driver from the environment when audio starts.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // Sound takes a signal only where no one holds it; an earlier test in this
        // process may have left the game's own stop handler in place.
        for (const int sig : {SIGINT, SIGTERM})
            std::signal(sig, SIG_DFL);
        auto audio = std::make_unique<AudioManager>();
        testing::internal::CaptureStderr();
        EXPECT_EQ(audio->init(), c.opens);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.logged), std::string::npos);
        EXPECT_EQ(audio->running(), c.opens);
        // Opening sound leaves SIGINT and SIGTERM to the game: a signal still stops it.
        for (const int sig : {SIGINT, SIGTERM}) {
            // The struct keyword is needed: a function of the same name hides the type.
            struct sigaction now{};
            sigaction(sig, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << sig;
        }
        if (c.opens) {
            // The device thread mixes: the ambient silence counts down on its own.
            audio->playDimensionMusic(5, 0, false, 2);
            const double start = audio->music().ambientSilenceMs();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // The test never calls mix itself, so the count can only fall if the device thread
            // runs. The deadline turns a stalled device into a failed check instead of a hang.
            while (audio->music().ambientSilenceMs() > start - 100.0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_LE(audio->music().ambientSilenceMs(), start - 100.0);
            audio->play(SoundId::Pickup, 1.0f);
            audio->playMenuTone(440.0f, 0.1f, 0.5f);
        } else {
            // Without a device the bank is still made, for the checks and exports.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // The bank is made in the background, so it has to be polled for. The pcm is read only
            // after bankReady() says it is in.
            while (!audio->bankReady() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(audio->bankReady());
            EXPECT_FALSE(audio->bank().get(SoundId::Pickup).pcm.empty());
        }
        audio->shutdown();
        EXPECT_FALSE(audio->running());
    }
    unsetenv("SDL_AUDIODRIVER");
}

// Without a sound card the ALSA library's own configuration errors stay out of
// the terminal; the game's one line says it plays silent.
TEST(AudioManager, AMachineWithoutASoundCardPrintsOnlyTheGamesOwnLine)
{
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    auto audio = std::make_unique<AudioManager>();
    testing::internal::CaptureStderr();
    // Whether this opens depends on the machine. The check for ALSA output holds either way, while
    // the silent notice is required only after a failure.
    const bool opened = audio->init();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    if (!opened) {
        EXPECT_NE(err.find("audio: device init failed (continuing silent)"), std::string::npos) << err;
    }
    audio->shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioManagerConcurrent, GameCallsWhileTheMixerRuns)
{
    ScratchDir sounds;
    writeTestSounds(sounds);
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), false);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // Mixes without pause, as a device thread would, against the calls below. The samples are not
    // judged; the test is that both sides get through together.
    std::thread mixer([&] {
        std::vector<int16_t> out(512 * 2);
        while (!stop.load()) {
            audio->mix(out.data(), 512);
            blocks.fetch_add(1);
        }
    });
    for (int i = 0; i < 300; ++i) {
        audio->play3D(i % 2 ? SoundId::Pickup : SoundId::Splash, {float(i % 7), 0, 1}, 0.5f);
        audio->playMenuTone(300.0f + static_cast<float>(i), 0.05f, 0.3f);
        // Goes round all six slots, so beds are started and renewed while the mixer reads them.
        audio->setLoop(i % 6, SoundId::CrucibleHum, audio->loopAt({1, 0, 1}, 1.0f, 10.0f));
        audio->setTripDistortion(static_cast<float>(i % 3) * 0.5f);
        audio->setMasterVolume(0.5f + static_cast<float>(i % 5) * 0.1f);
        if (i % 50 == 0)
            audio->playGeneratedMusic(static_cast<uint32_t>(i));
        // Halfway between the generated pieces, so the music source changes twice in every 50
        // rounds.
        if (i % 50 == 25) {
            EXPECT_TRUE(audio->music().playMemory(phrase()));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The loop above can finish before the mixer thread has had much time, so the stop waits for
    // 20 blocks instead of relying on the scheduler.
    while (blocks.load() < 20)
        std::this_thread::yield();
    stop.store(true);
    // The thread must be joined before it leaves scope, or its destructor ends the program; the
    // join also keeps the manager alive for as long as it is being mixed.
    mixer.join();
    EXPECT_GE(blocks.load(), 20);
}

// An output that is heard synthesises the bank beside the game; shutting down
// at once stops the synthesis, and the silent driver builds the same bank.
TEST(AudioManagerConcurrent, TheBankIsMadeBesideTheGameAndStopsWithIt)
{
    ScratchDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    auto audio = std::make_unique<AudioManager>();
    testing::internal::CaptureStderr();
    const bool opened = audio->init();
    // The text is not used, but the capture must be closed before another one can begin.
    testing::internal::GetCapturedStderr();
    if (opened) {
        EXPECT_FALSE(audio->bankReady()) << "the first frames do not wait for the bank";
        audio->setEngine(true, 1.0f, 1.0f);
    }
    // Called right after init, while the bank may still be in the making, so shutdown has to end
    // that work and return.
    audio->shutdown();
    EXPECT_FALSE(audio->running());
    unsetenv("SDL_DISKAUDIOFILE");

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = std::make_unique<AudioManager>();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio->init());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("audio initialized (44100 Hz"), std::string::npos) << log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!audio->bankReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(audio->bankReady());
    // A reference bank made on this thread at the same rate. Equal samples mean the result does
    // not depend on the thread or on what the game was doing meanwhile.
    SoundBank offline;
    offline.generate(AudioManager::kSampleRate);
    for (SoundId id : {SoundId::Pickup, SoundId::Hurt, SoundId::CarEngine})
        EXPECT_EQ(audio->bank().get(id).pcm, offline.get(id).pcm) << static_cast<int>(id);
    audio->shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

// An effect asked for while the bank is still being made is heard once it is in.
TEST(AudioManagerConcurrent, AnEffectBeforeTheBankPlaysOnceItIsIn)
{
    ScratchDir dir;
    const std::string out = dir.file("early.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = std::make_unique<AudioManager>();
    testing::internal::CaptureStderr();
    const bool opened = audio->init();
    testing::internal::GetCapturedStderr();
    // The driver has been chosen by now, so the variables can go here; the skip below then leaves
    // nothing behind for later tests.
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
    // The case exists only while the bank is unfinished. If it is already in, playing an effect
    // would prove nothing.
    if (!opened || audio->bankReady())
        GTEST_SKIP() << "no file output, or the bank was in before the first effect";
    audio->play(SoundId::Pickup, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!audio->bankReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(audio->bankReady());
    // Real time for the waiting effect to start and be written out.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Shut down before the file is read, so that the device is no longer writing to it.
    audio->shutdown();
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Silence is written as zero bytes, so the non-zero ones come from sound. A 16-bit sample has
    // two bytes, so more than 1000 of them means at least 500 sounding samples.
    const size_t loud = static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != 0; }));
    EXPECT_GT(loud, 1000u) << "of " << bytes.size() << " bytes written";
}
