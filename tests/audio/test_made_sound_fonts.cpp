/*
 * Plays single notes through sound fonts loaded from the asset folder and judges the rendered
 * samples by loudness and pitch. Each case loads its own synth, selects a program, strikes one key
 * and then renders in consecutive stretches. Rendering is what moves the synth's time on, so the
 * order and length of the stretches decide which part of the note is measured. Held notes are
 * checked at the start, while sustained and after release; drums only at the strike and after it.
 */
#include "audio/SoundFontSynth.h"
#include "support/AudioTestSupport.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kRate = 44100;

struct Heard {
    int peak = 0;
    double hz = 0.0; // from the rising zero crossings of the left channel
};

// Renders the next stretch and measures it. Calls made only to let time pass ignore the result.
Heard listen(SoundFontSynth& synth, double seconds)
{
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    synth.render(pcm.data(), frames);
    Heard h;
    h.peak = audiotest::peak(pcm.data(), pcm.size());
    int rising = 0;
    // One rising crossing per cycle on the even slots, which hold the left channel of the
    // interleaved pairs. Over 0.5 s the count moves in steps of 2 Hz.
    for (uint32_t f = 1; f < frames; ++f)
        rising += pcm[2 * (f - 1)] < 0 && pcm[2 * f] >= 0;
    h.hz = rising / seconds;
    return h;
}

// The sound fonts the build makes of the player's own instruments: every family
// of the General MIDI set sounds at the note's pitch, holds past the end of its
// sample (the loop), and falls silent once released; a drum is one hit.
TEST(MadeSoundFonts, EveryFamilySoundsAtItsPitchHoldsAndEnds)
{
    const struct {
        const char* font;
        int program;
        int key;
        bool drums;
    } cases[] = {
        {"GeneralUser-GS.sf2", 0, 69, false},   {"GeneralUser-GS.sf2", 5, 64, false},
        {"GeneralUser-GS.sf2", 11, 76, false},  {"GeneralUser-GS.sf2", 24, 60, false},
        {"GeneralUser-GS.sf2", 33, 57, false},  {"GeneralUser-GS.sf2", 48, 72, false},
        {"GeneralUser-GS.sf2", 81, 81, false},  {"GeneralUser-GS.sf2", 90, 62, false},
        {"GeneralUser-GS.sf2", 120, 67, false}, {"GeneralUser-GS.sf2", 0, 36, true},
        {"GeneralUser-GS.sf2", 0, 38, true},    {"GeneralUser-GS.sf2", 0, 42, true},
        {"Rurezada-Mallets.sf2", 12, 72, false},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.font) + " program " + std::to_string(c.program) + " key " +
                                  std::to_string(c.key) + (c.drums ? " drums" : "");
        std::unique_ptr<SoundFontSynth> synth =
            SoundFontSynth::load(paths::assetPath(std::string("music/soundfonts/") + c.font), kRate);
        // ASSERT ends the whole test here, since the synth is dereferenced below.
        ASSERT_TRUE(synth) << "the build makes " << c.font;
        const int channel = c.drums ? 9 : 0;
        synth->setProgram(channel, c.program, c.drums);
        synth->noteOn(channel, c.key, 0.8f);
        EXPECT_GT(listen(*synth, 0.3).peak, 1000) << where;
        // Drums get no note-off: the hit must have died away by itself 0.9 s after the strike, and
        // pitch is not checked.
        if (c.drums) {
            listen(*synth, 0.6);
            EXPECT_EQ(listen(*synth, 0.3).peak, 0) << where << ": a hit rings on";
            continue;
        }
        // Together with the first 0.3 s this puts the measurement 2 s into the note.
        listen(*synth, 1.7);
        const Heard held = listen(*synth, 0.5);
        // Equal temperament from key 69 at 440 Hz: key 57 gives 220 Hz, where the 1.5 % tolerance
        // below is 3.3 Hz.
        const double hz = 440.0 * std::pow(2.0, (c.key - 69) / 12.0);
        EXPECT_GT(held.peak, 300) << where << ": silent while held";
        EXPECT_NEAR(held.hz, hz, hz * 0.015) << where;
        synth->noteOff(channel, c.key);
        // Leaves 2 s for the release to fade; after that even one nonzero sample fails.
        listen(*synth, 2.0);
        EXPECT_EQ(listen(*synth, 0.2).peak, 0) << where << ": still sounding after its release";
    }
}

} // namespace
} // namespace tevak2
