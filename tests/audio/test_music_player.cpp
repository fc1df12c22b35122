// The music player: MIDI through a SoundFont and through the built-in
// synthesizer, decoded files, playlists, cross-fades, cues, the trip effect,
// the soundtrack choice and the ambient cycle.

#include "support/AudioTestSupport.h"

#include "audio/MusicPlayer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

// Renders `frames` frames in calls of `block` frames into one cleared buffer.
std::vector<int16_t> render(MusicPlayer& mp, size_t frames, uint32_t block = 512)
{
    // Interleaved stereo, so two samples a frame. The zero fill matters because an idle player
    // leaves the buffer untouched; silence then reads as 0.
    std::vector<int16_t> out(frames * 2, 0);
    for (size_t done = 0; done < frames;) {
        // The last call takes what is left: 3000 frames in blocks of 700 make four full calls and
        // one of 200.
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, frames - done));
        mp.render(out.data() + done * 2, n, 44100);
        done += n;
    }
    return out;
}

// A sequence of one note-on that never ends, kept alive by a controller message at `lengthMs`.
std::vector<uint8_t> hangingNote(int channel, int program, int key, uint32_t lengthMs)
{
    // Delays are in ticks: 5000 ms become 5000 * 480 / 500 = 4800. No note-off is written, so the
    // note ends only through the player itself or with the sequence.
    SmfBuilder b;
    b.program(0, channel, program);
    b.noteOn(0, channel, key, 110);
    // 480 ticks are 500 ms at the default tempo.
    b.event(lengthMs * 480 / 500, {static_cast<uint8_t>(0xB0 | channel), 1, 0});
    return b.bytes();
}

ProceduralScore::Context place(uint32_t seed, uint8_t dimension, uint8_t biome)
{
    ProceduralScore::Context c;
    c.seed = seed;
    c.dimension = dimension;
    c.biome = biome;
    return c;
}

} // namespace

TEST(MusicPlayer, MidiIsAudibleThroughTheSoundFontAndThroughTheFallback)
{
    ASSERT_TRUE(std::filesystem::exists(kGeneralMidiFont)) << "scripts/setup.sh installs the SoundFont";
    for (bool withFont : {true, false}) {
        SCOPED_TRACE(withFont ? "SoundFont" : "fallback synthesizer");
        MusicPlayer mp;
        mp.setVolume(0.8f);
        if (withFont) {
            ASSERT_TRUE(mp.loadSoundFont(kGeneralMidiFont));
        }
        ASSERT_TRUE(mp.playMemory(phrase()));
        const std::vector<int16_t> out = render(mp, 44100 * 2);
        // Counts frames whose left and right samples differ. A mono mix would give 0; the test
        // wants more than 1000 of the 88,200 frames.
        int stereoFrames = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            stereoFrames += out[i] != out[i + 1];
        const int p = peak(out.data(), out.size());
        EXPECT_GT(p, 1500);
        EXPECT_LT(p, 32767) << "no clipping";
        EXPECT_GT(stereoFrames, 1000);
        EXPECT_TRUE(mp.playing());
    }
}

TEST(MusicPlayer, NotesThatNeverEndAreReleasedAfterTwelveSeconds)
{
    for (bool withFont : {false, true}) {
        SCOPED_TRACE(withFont ? "SoundFont" : "fallback synthesizer");
        MusicPlayer mp;
        mp.setVolume(1.0f);
        if (withFont) {
            ASSERT_TRUE(mp.loadSoundFont(kGeneralMidiFont));
        }
        // An organ holds its level for as long as the key is down.
        ASSERT_TRUE(mp.playMemory(hangingNote(0, 19, 57, 20000)));
        // Fourteen seconds lie inside the 20-second sequence, so neither its end nor a loop can be
        // what silences the note.
        const std::vector<int16_t> out = render(mp, 44100 * 14);
        // Seconds become whole frames before the doubling, which keeps the index on a left sample:
        // 11.0 s is frame 485,100, index 970,200.
        auto level = [&](double fromS, double toS) {
            const auto a = static_cast<size_t>(fromS * 44100) * 2;
            const auto b = static_cast<size_t>(toS * 44100) * 2;
            return peak(out.data() + a, b - a);
        };
        EXPECT_GT(level(11.0, 11.5), 500) << "still held before 12 s";
        // The window opens 1.5 s after the forced release, leaving time for the release tail to
        // die away.
        EXPECT_LT(level(13.5, 14.0), 50) << "released at 12 s";
    }
}

TEST(MusicPlayer, LowNotesOnlyKeepsBassAndDrums)
{
    struct Case {
        int channel;
        int key;
        bool audible;
    };
    // Keys 52 and 53 sit on either side of the limit. Channel 9, the General MIDI drum channel
    // counted from zero, passes at key 72, where channel 0 is muted.
    const Case cases[] = {{0, 40, true}, {0, 52, true}, {0, 53, false}, {0, 72, false}, {9, 72, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " key " << c.key);
        MusicPlayer mp;
        mp.setVolume(1.0f);
        ASSERT_TRUE(mp.playMemory(hangingNote(c.channel, 0, c.key, 5000)));
        EXPECT_FALSE(mp.lowNotesOnly()) << "starting music clears the flag";
        // Has to follow playMemory, which clears the flag; set earlier, it would be lost and keys
        // 53 and 72 would sound.
        mp.setLowNotesOnly(true);
        const std::vector<int16_t> out = render(mp, 4096);
        EXPECT_EQ(peak(out.data(), out.size()) > 100, c.audible);
    }
}

TEST(MusicPlayer, DecodedFilesPlayAtTheirLevelWhateverTheExtensionCase)
{
    ScratchDir dir;
    std::vector<int16_t> ramp(2048 * 2);
    for (size_t i = 0; i < 2048; ++i) {
        // The left channel climbs to 2047 * 15 = 30,705, inside the 16-bit range, and the right
        // mirrors it, so swapped channels or a changed level would show.
        ramp[i * 2] = static_cast<int16_t>(i * 15);
        ramp[i * 2 + 1] = static_cast<int16_t>(-static_cast<int>(i) * 15);
    }
    for (const char* name : {"ramp.wav", "RAMP.WAV", "ramp.Wav"}) {
        SCOPED_TRACE(name);
        writeStereo(dir.file(name), ramp);
        MusicPlayer mp;
        mp.setVolume(1.0f);
        ASSERT_TRUE(mp.playFile(dir.file(name)));
        EXPECT_EQ(mp.currentFile(), dir.file(name));
        const std::vector<int16_t> out = render(mp, 512);
        // Full volume and equal rates mean no scaling or resampling, so the first 512 frames must
        // match as 1024 exact samples.
        EXPECT_EQ(out, std::vector<int16_t>(ramp.begin(), ramp.begin() + 1024)) << "samples pass unchanged";
    }
}

TEST(MusicPlayer, AFailedLoadKeepsThePreviousSource)
{
    ScratchDir dir;
    writeStereo(dir.file("a.wav"), constant(4096 * 2, 7000));
    writeMono(dir.file("b.ogg"), constant(4096, 100)); // found, but read as MIDI
    MusicPlayer mp;
    mp.setVolume(1.0f);
    ASSERT_TRUE(mp.playFile(dir.file("a.wav")));
    // Stderr is captured around both failures because their messages differ: the .ogg file is
    // refused as MIDI, the missing .mp3 as an audio file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mp.playFile(dir.file("b.ogg")));
    EXPECT_FALSE(mp.playFile(dir.file("missing.mp3")));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("music: failed to load " + dir.file("b.ogg")), std::string::npos) << log;
    EXPECT_NE(log.find("music: failed to load audio file " + dir.file("missing.mp3") + " ("), std::string::npos)
        << log;
    EXPECT_EQ(mp.currentFile(), dir.file("a.wav"));
    const std::vector<int16_t> out = render(mp, 256);
    EXPECT_EQ(out.front(), 7000);
}

TEST(MusicPlayer, FilesLoopAndResampleWithoutGaps)
{
    ScratchDir dir;
    std::vector<int16_t> ramp(1000 * 2);
    for (size_t i = 0; i < 1000; ++i)
        ramp[i * 2] = ramp[i * 2 + 1] = static_cast<int16_t>(i * 20);
    writeStereo(dir.file("ramp.wav"), ramp);
    writeStereo(dir.file("ramp22.wav"), ramp, 22050);

    MusicPlayer mp;
    mp.setVolume(1.0f);
    ASSERT_TRUE(mp.playFile(dir.file("ramp.wav")));
    // 700 does not divide 1000, so the loop point falls inside a call: the first wrap comes 300
    // frames into the second one.
    std::vector<int16_t> out = render(mp, 3000, 700);
    for (size_t k = 0; k < 3000; ++k)
        ASSERT_EQ(out[k * 2], static_cast<int16_t>((k % 1000) * 20)) << "frame " << k;

    // Half the rate: every source frame lasts two output frames.
    ASSERT_TRUE(mp.playFile(dir.file("ramp22.wav")));
    // The 1000 source frames now fill 2000 output frames. Stopping at 1990 stays clear of the
    // wrap, where the ramp formula no longer holds.
    out = render(mp, 1990);
    for (size_t k = 0; k < 1990; k += 2) {
        ASSERT_EQ(out[k * 2], static_cast<int16_t>((k / 2) * 20)) << "frame " << k;
        // Odd frames lie halfway between two source samples, so interpolation gives their mean:
        // frame 1 is 10, between 0 and 20.
        ASSERT_EQ(out[(k + 1) * 2], static_cast<int16_t>((k / 2) * 20 + 10)) << "frame " << k + 1;
    }
}

TEST(MusicPlayer, APlaylistMovesOnWithoutAGap)
{
    ScratchDir dir;
    writeStereo(dir.file("one.wav"), constant(1000 * 2, 5000));
    writeStereo(dir.file("two.wav"), constant(3000 * 2, -5000));
    MusicPlayer mp;
    mp.setVolume(1.0f);
    mp.setPlaylist({dir.file("one.wav"), dir.file("two.wav")});
    // One call covers all 1500 frames, so the change of file at frame 1000 has to happen inside a
    // single render, not at the next call.
    const std::vector<int16_t> out = render(mp, 1500, 1500);
    EXPECT_EQ(out[999 * 2], 5000);
    EXPECT_EQ(out[1000 * 2], -5000);
    EXPECT_EQ(mp.currentFile(), dir.file("two.wav"));
}

TEST(MusicPlayer, ACrossFadeDipsToSilenceAndSwitchesAtItsMiddle)
{
    ScratchDir dir;
    // Constant levels make every sample a direct reading of the fade gain, and the sign tells
    // which file is sounding. Four seconds are longer than the render, so nothing loops.
    writeStereo(dir.file("a.wav"), constant(44100 * 4 * 2, 10000));
    writeStereo(dir.file("b.wav"), constant(44100 * 4 * 2, -10000));
    MusicPlayer mp;
    mp.setVolume(1.0f);
    ASSERT_TRUE(mp.playFile(dir.file("a.wav")));
    mp.scheduleTransition(0.0, dir.file("b.wav"));
    // 10-ms blocks; the gain is set once per block.
    const std::vector<int16_t> out = render(mp, 44100 * 2, 441);
    // Ten milliseconds are 441 frames, so a multiple of 10 ms lands on the first frame of a block:
    // 740 ms is frame 32,634.
    auto at = [&](int ms) { return static_cast<int>(out[static_cast<size_t>(ms) * 441 / 10 * 2]); };
    // The fall lasts 750 ms. The block at 370 ms ends at 380 ms, where a straight fall leaves 1 -
    // 380 / 750 = 0.493, about 4930, well inside the tolerance.
    EXPECT_NEAR(at(370), 5000, 200) << "halfway down";
    // The block ending at 750 ms switches files at gain 0.
    EXPECT_GT(at(730), 0);
    EXPECT_EQ(at(740), 0);
    EXPECT_LT(at(750), 0);
    EXPECT_NEAR(at(1120), -5000, 200) << "halfway up";
    EXPECT_EQ(at(1600), -10000);
    EXPECT_EQ(mp.currentFile(), dir.file("b.wav"));
}

TEST(MusicPlayer, TheTripEffectAtItsEnds)
{
    ScratchDir dir;
    writeStereo(dir.file("loud.wav"), tone(8192 * 2, 500.0f, 0.99f));
    MusicPlayer clean, warped;
    clean.setVolume(1.0f);
    warped.setVolume(1.0f);
    ASSERT_TRUE(clean.playFile(dir.file("loud.wav")));
    ASSERT_TRUE(warped.playFile(dir.file("loud.wav")));
    warped.setTripDistortion(0.0f);
    EXPECT_EQ(render(clean, 4096), render(warped, 4096)) << "amount 0 leaves music unchanged";

    // At full strength the output is scaled by 1/7 before it is clipped.
    warped.setTripDistortion(5.0f);
    // Amounts above 1 are clamped, so 5 reads back as 1.
    EXPECT_EQ(warped.tripDistortion(), 1.0f);
    const std::vector<int16_t> out = render(warped, 4096);
    // 32767 / 7 is 4681, with one added for rounding. The lower bound of 2000 keeps a nearly
    // silent output from passing.
    EXPECT_LE(peak(out.data(), out.size()), 32767 / 7 + 1);
    EXPECT_GT(peak(out.data(), out.size()), 2000);
}

TEST(MusicPlayer, StopSilencesEverything)
{
    MusicPlayer mp;
    ASSERT_TRUE(mp.playMemory(phrase()));
    mp.setLowNotesOnly(true);
    mp.stop();
    EXPECT_FALSE(mp.playing());
    EXPECT_FALSE(mp.lowNotesOnly());
    // Filling with 123 instead of 0 tells an untouched buffer from one that was overwritten with
    // silence.
    std::vector<int16_t> out(1024, 123);
    mp.render(out.data(), 512, 44100);
    EXPECT_EQ(out, std::vector<int16_t>(1024, 123)) << "an idle player leaves the buffer alone";
}

TEST(MusicPlayer, BadSoundFontsAndMidiBytesAreRefused)
{
    ScratchDir dir;
    // Starts with the right RIFF tag but stops after seven bytes, so a check of the tag alone
    // would not refuse it. The second name, none.sf2, does not exist at all.
    writeBytes(dir.file("junk.sf2"), {'R', 'I', 'F', 'F', 1, 2, 3});
    MusicPlayer mp;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mp.loadSoundFont(dir.file("junk.sf2")));
    EXPECT_FALSE(mp.loadSoundFont(dir.file("none.sf2")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a failed SoundFont load is silent";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mp.playMemory({'M', 'T', 'h', 'd', 0}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("music: failed to parse in-memory MIDI"), std::string::npos);
    EXPECT_FALSE(mp.playing());
}

TEST(Soundtrack, OrderFollowsThePlace)
{
    struct Case {
        ProceduralScore::Context context;
        size_t size;
        const char* first; // nullptr: empty
    };
    const Case cases[] = {
        {place(1, 0, 2), 8, "01 - Pocket Full of Tomorrow.flac"},
        {place(1, 0, 0), 7, "02 - Glasswater.flac"},
        {place(1, 0, 65), 7, "05 - Lanterns Above the Clouds.flac"},
        {place(1, 0, 52), 6, "04 - After the Last Bus.flac"},
        {place(1, 0, 200), 8, "01 - Pocket Full of Tomorrow.flac"},
        {place(1, 1, 0xFF), 3, "rovedurar/inferno_brimstone_procession.mp3"},
        {place(1, 4, 0xFF), 9, "rovedurar/jade_lavender_terraces.mp3"},
        {place(1, 6, 0xFF), 0, nullptr},
        {place(1, 9, 0xFF), 2, "scatling-dimension.mp3"},
        {place(1, 13, 2), 8, "rovedurar/jorv_infinite_leftovers.mp3"},
        {place(1, 13, 50), 4, "rovedurar/jorv_infinite_leftovers.mp3"},
        {place(1, 15, 2), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dimension " << int(c.context.dimension) << " biome "
                                        << int(c.context.biome));
        const std::vector<const char*> order = soundtrackOrder(c.context);
        ASSERT_EQ(order.size(), c.size);
        if (c.first) {
            EXPECT_STREQ(order.front(), c.first);
        }
    }

    // The wanderer's pocket adds three shared tracks and one of the six, picked by the seed.
    const uint32_t seed = 0x1234;
    const std::vector<const char*> pocket = soundtrackOrder(place(seed, 13, 2));
    // 0x1234 is 4660, so v is 5 and the shared tracks are 5, 1 and 4. Offsets 0, 3 and 6 stay
    // distinct modulo 7, so no track comes twice. The last pick is 0x12 % 6 = 0.
    const int v = seed % 7;
    EXPECT_STREQ(pocket[4], rovedurar::tracks[v].file);
    EXPECT_STREQ(pocket[5], rovedurar::tracks[(v + 3) % 7].file);
    EXPECT_STREQ(pocket[6], rovedurar::tracks[(v + 6) % 7].file);
    EXPECT_STREQ(pocket[7], rurezadaTracks[(seed >> 8) % 6].file);

    EXPECT_STREQ(bossCueFile(1), "rovedurar/boss_pink_tide.mp3");
    EXPECT_STREQ(bossCueFile(5), "rovedurar/revavari_pressure_front.mp3");
    // Cue numbers run from 1 to 5; the neighbours 0 and 6 give null, which callers have to expect.
    EXPECT_EQ(bossCueFile(0), nullptr);
    EXPECT_EQ(bossCueFile(6), nullptr);
}

TEST(Soundtrack, AmbientContexts)
{
    struct Case {
        ProceduralScore::Context context;
        bool ambient;
    };
    // All three copy a place that is ambient, and each sets one flag, so that flag alone must turn
    // the answer to false.
    ProceduralScore::Context dream = place(1, 0, 2), menu = place(1, 0, 2), combat = place(1, 0, 2);
    dream.dream = true;
    menu.menu = true;
    combat.combat = true;
    const Case cases[] = {
        {place(1, 0, 2), true}, {place(1, 0, 3), true},  {place(1, 3, 0xFF), true}, {dream, false},
        {menu, false},          {combat, false},         {place(1, 8, 2), false},   {place(1, 9, 2), false},
        {place(1, 0, 7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicPlayer::isAmbientContext(c.context), c.ambient)
            << "dimension " << int(c.context.dimension) << " biome " << int(c.context.biome);
}

TEST(MusicPlayer, WithoutTracksExplorationFallsBackToTheLiveScore)
{
    // A song folder without the soundtrack's files.
    ScratchDir empty;
    MusicPlayer ambient;
    ambient.setSongFolder(empty.path.string() + "/");
    ambient.setVolume(1.0f);
    ambient.playExploration(place(7, 0, 2));
    EXPECT_TRUE(ambient.ambientActive());
    EXPECT_FALSE(ambient.playing());
    const double silence = ambient.ambientSilenceMs();
    EXPECT_GE(silence, MusicPlayer::kAmbientFirstMinMs);
    EXPECT_LE(silence, MusicPlayer::kAmbientFirstMaxMs);
    size_t blocks = 0;
    std::vector<int16_t> block(1024 * 2);
    // The limit of 1200 blocks is about 27.9 s; it ends the loop if the score never starts.
    while (!ambient.playing() && blocks < 1200) {
        std::fill(block.begin(), block.end(), int16_t{0});
        ambient.render(block.data(), 1024, 44100);
        // The block in which the score starts may already carry sound, so only blocks after which
        // the player still waits are checked.
        if (!ambient.playing()) {
            EXPECT_EQ(peak(block.data(), block.size()), 0) << "silent while waiting";
        }
        ++blocks;
    }
    EXPECT_TRUE(ambient.playing()) << "the live score starts after the first silence";
    // The start is seen only at the end of a 23.2 ms block, so the count can overshoot by up to
    // one block; 30 ms allows for that.
    EXPECT_NEAR(blocks * 1024 * 1000.0 / 44100, silence, 30.0);
    EXPECT_EQ(ambient.currentFile(), "");
    const std::vector<int16_t> music = render(ambient, 44100 * 4);
    EXPECT_GT(peak(music.data(), music.size()), 200) << "and fades in";

    MusicPlayer special;
    special.setSongFolder(empty.path.string() + "/");
    special.playExploration(place(7, 8, 2)); // a place that is not ambient plays at once
    EXPECT_FALSE(special.ambientActive());
    EXPECT_TRUE(special.playing());
}

TEST(MusicPlayer, CuesStartAtOnceOrCrossFade)
{
    ScratchDir dir;
    writeStereo(dir.file("first.wav"), constant(44100 * 2, 3000));
    writeStereo(dir.file("cue.wav"), constant(44100 * 2, -3000));
    MusicPlayer mp;
    mp.setVolume(1.0f);
    testing::internal::CaptureStderr();
    mp.playCue(dir.file("missing.mp3"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("music: cue " + dir.file("missing.mp3") + " missing"),
              std::string::npos);
    EXPECT_FALSE(mp.playing());
    EXPECT_EQ(mp.cueFile(), "");

    // Idle: the cue loads at once.
    mp.playCue(dir.file("cue.wav"));
    EXPECT_EQ(mp.currentFile(), dir.file("cue.wav"));
    EXPECT_EQ(mp.cueFile(), dir.file("cue.wav"));
    // The very first sample is at full level, so a cue on an idle player does not fade in.
    EXPECT_EQ(render(mp, 16)[0], -3000);

    // Playing: a cross-fade that switches at its middle.
    ASSERT_TRUE(mp.playFile(dir.file("first.wav")));
    mp.playCue(dir.file("cue.wav"));
    EXPECT_EQ(mp.currentFile(), dir.file("first.wav"));
    // Two seconds cover the whole 1.5 s fade. The files last one second each and loop meanwhile,
    // which their constant samples hide.
    const std::vector<int16_t> out = render(mp, 44100 * 2, 441);
    EXPECT_GT(out[0], 0);
    EXPECT_EQ(out[(44100 * 2 - 1) * 2], -3000);
    EXPECT_EQ(mp.currentFile(), dir.file("cue.wav"));
    EXPECT_EQ(mp.cueFile(), dir.file("cue.wav"));
}

TEST(MusicPlayer, TheSoundFontIsShapedForMusic)
{
    // Releases are capped by program family, so a released note is gone soon after the cap.
    struct Case {
        int program;
        double releaseCap;
    };
    const Case cases[] = {{11, 0.38}, {48, 0.55}, {89, 0.42}, {81, 0.28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.program);
        SmfBuilder b;
        b.program(0, 0, c.program);
        b.noteOn(0, 0, 60, 110);
        // Times are deltas: 960 ticks and then 1920 more, 2880 in all, or 3 s at 480 ticks per 500
        // ms.
        b.noteOff(960, 0, 60);          // released at 1 s
        b.event(1920, {0xB0, 1, 0});    // the sequence lasts 3 s
        MusicPlayer mp;
        mp.setVolume(1.0f);
        ASSERT_TRUE(mp.loadSoundFont(kGeneralMidiFont));
        ASSERT_TRUE(mp.playMemory(b.bytes()));
        const std::vector<int16_t> out = render(mp, 44100 * 3);
        auto level = [&](double at) { return peak(out.data() + static_cast<size_t>(at * 44100) * 2, 2205 * 2); };
        const int held = level(0.8);
        // Also keeps the next bound meaningful: below 50, held / 50 would be 0 and no peak could
        // be under it.
        ASSERT_GT(held, 100);
        // For program 48 the window opens at 1.65 s, 0.1 s after its cap of 0.55 s has run out.
        EXPECT_LT(level(1.0 + c.releaseCap + 0.1), held / 50);
    }
}

TEST(MusicPlayer, CompressedFilesDecode)
{
    // FLAC is lossless; MP3 keeps the level and pitch within its coding loss.
    ScratchDir dir;
    const std::vector<int16_t> source = tone(44100 * 2, 441.0f, 0.5f); // 100 frames per cycle, mono
    struct Case {
        const char* name;
        int format;
    };
    const Case cases[] = {{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                          {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = c.format;
        SNDFILE* f = sf_open(dir.file(c.name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        sf_writef_short(f, source.data(), static_cast<sf_count_t>(source.size()));
        sf_close(f);

        MusicPlayer mp;
        mp.setVolume(1.0f);
        ASSERT_TRUE(mp.playFile(dir.file(c.name)));
        const std::vector<int16_t> out = render(mp, 44100);
        // Skips the first half second, where an MP3 has its encoder delay, and measures the other
        // 22,050 frames.
        const int p = peak(out.data() + 44100, 44100);
        EXPECT_NEAR(p, 16383, 1500);
        int crossings = 0;
        // Compares each frame's sign with the next one's, hence the end one short. Half a second
        // of 441 Hz is 220.5 cycles, so about 441 sign changes.
        for (size_t i = 22050; i < 44100 - 1; ++i)
            crossings += (out[i * 2] < 0) != (out[i * 2 + 2] < 0);
        EXPECT_NEAR(crossings, 2 * 220, 4) << "still 441 Hz, in both channels";
        // Frame 15,000: the mono source has to reach left and right alike.
        EXPECT_EQ(out[30000], out[30001]);
    }
}
