// The music choices and the composed music over every place they take, written
// out as rows so a changed table entry, branch or note names its place.

#include "audio/AudioFileStream.h"
#include "audio/AudioManager.h"
#include "audio/Chiptune.h"
#include "audio/MidiFile.h"
#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"
#include "audio/SoundBank.h"
#include "audio/SoundFontSynth.h"
#include "audio/WavFile.h"
#include "support/AudioTestSupport.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::audio_rows {

// Mixes in one byte at a time, XOR first and then multiply, so both the value and the place of a
// byte change the result. Passing an earlier result as h carries a hash on over several buffers;
// with n of 0 it returns h unchanged.
uint64_t fnv(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull)
{
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Pads to sixteen digits so that hashes line up in a record, as 255 gives 00000000000000ff.
// Sixteen digits and the terminator need 17 of the 20 bytes.
std::string hex(uint64_t h)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A file's size, its note-on count per channel and its hash.
std::string smfRow(const std::vector<uint8_t>& smf)
{
    // Indexed by the low four bits of a status byte. The scan below tries every offset instead of
    // parsing, and its two limits of 128 reject look-alikes: a delta time of 90 3C is followed by
    // a status byte, which is 128 or more, so it is not counted. Velocity 0 is left out because it
    // ends a note.
    int ons[16] = {};
    // Track data starts after the 14-byte header and the 8-byte track header; running
    // status is not used by the writer, so every event starts with its status byte.
    for (size_t i = 22; i + 2 < smf.size(); ++i)
        if ((smf[i] & 0xF0) == 0x90 && smf[i + 1] < 128 && smf[i + 2] > 0 && smf[i + 2] < 128)
            ++ons[smf[i] & 0x0F];
    std::ostringstream out;
    out << smf.size() << " bytes, on";
    // Notes on other channels are counted but not printed; a change there still shows in the hash.
    for (const int c : {0, 1, 2, 3, 9})
        out << " " << ons[c];
    out << ", " << hex(fnv(smf.data(), smf.size()));
    return out.str();
}

TEST(AudioRecords, ThemesOfEveryPlaceBiomeAndShell)
{
    // All rows go into one text that is compared once at the end, so the order of the loops is
    // part of the record. The first sweep alone gives 11 x 2 x 67 = 1474 rows.
    std::ostringstream out;
    for (int d = 0; d <= 10; ++d)
        for (const bool dream : {false, true})
            for (int biome = 0; biome <= 66; ++biome)
                out << "theme " << d << (dream ? " dream" : "") << " biome " << biome << ": "
                    << smfRow(Chiptune::generateTheme(77, static_cast<uint8_t>(d), dream, static_cast<uint8_t>(biome)))
                    << "\n";
    // Four seeds at both ends of the 32-bit range, each over ten themes, with the biome held at
    // 255 so that a difference between rows comes from the seed or the theme.
    for (const uint32_t seed : {0u, 1u, 2u, 0xFFFFFFFFu})
        for (int d = 0; d < 10; ++d)
            out << "seed " << seed << " theme " << d << ": "
                << smfRow(Chiptune::generateTheme(seed, static_cast<uint8_t>(d), false, 255)) << "\n";
    // Seed 0 has to give the same bytes as seed 1, checked here at theme 3 with the default biome.
    EXPECT_EQ(Chiptune::generateTheme(0, 3, false), Chiptune::generateTheme(1, 3, false));
    // The short call is pinned to theme 0, not dreaming, at biome 255, so its defaults can't drift
    // away from the full call.
    EXPECT_EQ(Chiptune::generate(5), Chiptune::generateTheme(5, 0, false, 255));
    // Starts at -1 so that a negative shell has a row of its own.
    for (int shell = -1; shell <= 9; ++shell)
        out << "menu " << shell << ": " << smfRow(Chiptune::generateMenuTheme(shell)) << "\n";
    // The call without an argument stands for shell 1, not shell 0.
    EXPECT_EQ(Chiptune::generateMenu(), Chiptune::generateMenuTheme(1));
    testsupport::expectMatchesRecord("audio_chiptune_themes", out.str());
}

TEST(AudioRecords, FileWritersAtTheirByteBoundaries)
{
    std::ostringstream out;
    // Each pair sits on an edge of the MIDI variable-length number, which holds seven bits a byte:
    // 127 takes one byte and 128 takes two (81 00), 16383 two and 16384 three, 2097151 three and
    // 2097152 four. 0x0FFFFFFF is the largest value four bytes can hold.
    for (const uint32_t v : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 0x0FFFFFFFu}) {
        std::vector<uint8_t> bytes;
        // Both writers append to the same vector, so a row shows the variable-length bytes first
        // and the fixed-width ones straight after.
        Chiptune::pushVarLen(bytes, v);
        Chiptune::pushU32(bytes, v);
        out << "value " << v << ":";
        for (const uint8_t b : bytes) {
            char buf[8];
            std::snprintf(buf, sizeof buf, " %02x", b);
            out << buf;
        }
        out << "\n";
    }
    // Out-of-order events, two at one tick, on every kind of channel.
    const std::vector<Chiptune::Ev> events = {
        {480, 0x80, 60, 0}, {0, 0x90, 60, 100}, {480, 0x91, 40, 90}, {960, 0x81, 40, 0}, {0, 0x99, 36, 70},
        {200, 0x89, 36, 0}, {1000, 0x92, 72, 10},
    };
    const uint8_t programs[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> smf = Chiptune::finishSmf(events, 500000, programs);
    // Sixteen bytes to a line keeps a changed byte easy to find. The last byte ends its line too,
    // and since both conditions choose the same line break, a size that divides by 16 gets no
    // empty line.
    for (size_t i = 0; i < smf.size(); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02x%s", smf[i], (i % 16 == 15 || i + 1 == smf.size()) ? "\n" : " ");
        out << buf;
    }
    testsupport::expectMatchesRecord("audio_smf_writer", out.str());
}

// Fills the context by position, so the arguments must stay in the order of its fields. The last
// three are all bool: if those fields swapped places this would still compile and the rows would
// describe the wrong place.
ProceduralScore::Context place(uint32_t seed, uint8_t dimension, uint8_t biome, bool dream = false, bool menu = false,
                               bool combat = false)
{
    return ProceduralScore::Context{seed, dimension, biome, dream, menu, combat};
}

TEST(AudioRecords, SoundtrackOfEveryPlace)
{
    std::ostringstream out;
    for (int d = 0; d <= 16; ++d) {
        // Biomes that share an order are written once, as a run.
        std::string previous;
        // First biome of the run now being gathered; the flush below writes it together with the
        // last biome that still matched.
        int runStart = 0;
        // Does nothing while no run has been gathered, which is the case at biome 0: the first row
        // differs from the empty previous, and without this test a run ending at -1 would be
        // written.
        const auto flush = [&](int last) {
            if (!previous.empty())
                out << "dimension " << d << " biomes " << runStart << ".." << last << ":" << previous << "\n";
        };
        // Goes one step past the last biome so that the final run is written as well. At 256 the
        // row stays empty and the flush ends the run at 255. The counter is an int because a
        // uint8_t would wrap before reaching 256.
        for (int b = 0; b <= 256; ++b) {
            std::string row;
            if (b < 256) {
                for (const char* f : soundtrackOrder(place(0x2345, static_cast<uint8_t>(d), static_cast<uint8_t>(b))))
                    row += std::string(" ") + f;
                // Appended for every real biome, so a row is never empty even if the order has no
                // files. The empty string is thereby free to mean that there is no run yet.
                row += MusicPlayer::isAmbientContext(place(1, static_cast<uint8_t>(d), static_cast<uint8_t>(b)))
                           ? " (ambient)"
                           : " (songs)";
            }
            // For example, if biomes 0 to 4 give the same row and 5 differs, the pass at 5 writes
            // 0..4 and starts a new run at 5. A change in the ambient answer splits a run just as
            // a change of files does.
            if (row != previous || b == 256) {
                flush(b - 1);
                previous = row;
                runStart = b;
            }
        }
    }
    // Dimension 13 is written apart, with five seeds against five biomes, because the sweep above
    // holds the seed at one value and would not show an order that depends on it.
    for (const uint32_t seed : {0u, 6u, 7u, 0x105u, 0x5FFu})
        for (const uint8_t biome : {uint8_t(2), uint8_t(60), uint8_t(65), uint8_t(66), uint8_t(4)}) {
            out << "pocket seed " << seed << " biome " << int(biome) << ":";
            for (const char* f : soundtrackOrder(place(seed, 13, biome)))
                out << " " << f;
            out << "\n";
        }
    // The three bits stand for dream, menu and combat, so 5 is a dream with combat. Starting at 1
    // skips the plain place, which the sweep over dimensions covers. Just the number of files is
    // written here, not their names.
    for (int flags = 1; flags < 8; ++flags) {
        const auto c = place(1, 0, 0, flags & 1, flags & 2, flags & 4);
        out << "flags " << flags << ": " << soundtrackOrder(c).size() << " files, ambient "
            << MusicPlayer::isAmbientContext(c) << "\n";
    }
    out << "grassy:";
    for (int b = 0; b < 256; ++b)
        if (soundtrackGrassyBiome(static_cast<uint8_t>(b)))
            out << " " << b;
    out << "\n";
    // Runs from -1 so that the answer for a negative kind is recorded too. A null cue is turned
    // into text first, as a null character pointer must not be streamed.
    for (int kind = -1; kind <= 6; ++kind) {
        const char* cue = bossCueFile(kind);
        out << "boss " << kind << ": " << (cue ? cue : "(none)") << "\n";
    }
    // Goes up to and including the count, one past the last theme index, to record what a theme
    // outside the table is called.
    for (int d = 0; d <= ProceduralScore::kThemeCount; ++d) {
        out << "theme " << d << " " << ProceduralScore::themeName(static_cast<uint8_t>(d)) << ":";
        // The brackets keep an empty track name visible, and the indices start below zero to
        // record the answer for those as well.
        for (int i = -1; i <= 3; ++i)
            out << " [" << ProceduralScore::trackName(static_cast<uint8_t>(d), i) << "]";
        out << "\n";
    }
    testsupport::expectMatchesRecord("audio_soundtrack_places", out.str());
}


// Per fifth of a second: the peak of the block and a short hash of its samples.
std::string pcmRows(const std::vector<int16_t>& pcm, int rate)
{
    std::ostringstream out;
    // Dividing before doubling keeps the block an even number of samples, so a block never splits
    // a left and right pair. At 22050 this is 4410 frames, or 8820 samples.
    const size_t block = static_cast<size_t>(rate) / 5 * 2;
    for (size_t at = 0; at < pcm.size(); at += block) {
        // The last block may be shorter; its peak and hash cover just the samples that are left.
        const size_t n = std::min(block, pcm.size() - at);
        char buf[32];
        // The hash reads the samples as raw bytes, two for each, and keeps the low 32 bits to hold
        // the rows short. A tiny change moves the hash while the peak stays put, so the two
        // together tell a small change from a change in loudness.
        std::snprintf(buf, sizeof buf, " %d/%08x", audiotest::peak(pcm.data() + at, n),
                      static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(pcm.data() + at), n * 2) & 0xffffffffu));
        out << buf;
    }
    return out.str();
}

// One note of a program over a kick, a snare and a hat, panned and at a set volume.
std::vector<uint8_t> programPhrase(int program)
{
    audiotest::SmfBuilder b;
    b.program(0, 0, program);
    // Controllers 7 and 10 are channel volume and pan. Channel 0 is set left of the centre of 64
    // and channel 9 right of it, so a swap of the two sides changes the samples.
    b.event(0, {0xB0, 7, 100});
    b.event(0, {0xB0, 10, 30});
    b.event(0, {0xB9, 10, 100});
    b.noteOn(0, 0, 57, 110);
    b.noteOn(0, 9, 36, 120);
    b.noteOn(120, 9, 38, 100);
    b.noteOn(120, 9, 42, 90);
    b.noteOff(240, 0, 57);
    b.noteOn(0, 0, 64, 80);
    // The wheel's low seven bits come first: 0x50 x 128 + 0 = 10240, which is 2048 above the
    // centre of 8192. It arrives while key 64 sounds, so the bend acts on a held note.
    b.event(60, {0xE0, 0x00, 0x50});
    b.noteOn(140, 0, 64, 0); // a note-on of velocity 0 ends the note
    // Two neighbouring keys start together and end together, which needs two voices on one channel
    // and a note-off that finds the right key.
    b.noteOn(0, 0, 52, 90);
    b.noteOn(0, 0, 53, 90);
    b.noteOff(200, 0, 52);
    b.noteOff(0, 0, 53);
    // A controller that makes no sound of its own: it holds the piece open past the last note-off,
    // so that the notes can die away inside it.
    b.event(200, {0xB0, 1, 0});
    return b.bytes();
}

// More notes at once than the built-in synthesizer has voices, so the quietest is taken.
std::vector<uint8_t> densePhrase()
{
    audiotest::SmfBuilder b;
    b.program(0, 0, 90);
    // Keys 30 to 99 come in groups of three with velocities rising from 40 to 109, and none gets a
    // note-off. The early notes are therefore the softest as the voices run out.
    for (int k = 0; k < 70; ++k)
        b.noteOn(k % 3 == 0 ? 20 : 0, 0, 30 + k, 40 + k);
    // Keeps the piece going after the last group while the notes are still held.
    b.event(480, {0xB0, 1, 0});
    return b.bytes();
}

std::vector<int16_t> renderPlayer(MusicPlayer& mp, int rate, size_t frames, uint32_t block)
{
    // Two samples for each frame, left and right in turn, which is why the offset below is
    // doubled.
    std::vector<int16_t> pcm(frames * 2, 0);
    for (size_t done = 0; done < frames;) {
        // The last call asks for what remains: 26460 frames in blocks of 700 are 37 full calls and
        // one of 560. The block must not be 0, or the loop would make no progress.
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, frames - done));
        mp.render(pcm.data() + done * 2, n, rate);
        done += n;
    }
    return pcm;
}

TEST(AudioRecords, TheBuiltInSynthesizerForEveryProgramFamily)
{
    std::ostringstream out;
    // Most of these programs come in neighbouring pairs, such as 7 and 8 or 87 and 88, so that a
    // family boundary moved by one changes a row. With two rates each they give 44 rows.
    for (const int program : {0, 7, 8, 15, 16, 31, 32, 39, 40, 45, 46, 47, 48, 49, 50, 79, 80, 87, 88, 103, 104, 127})
        for (const int rate : {22050, 44100}) {
            // A new player for each row, so no voice, volume or position carries over from the row
            // before.
            MusicPlayer mp;
            mp.setVolume(0.8f);
            ASSERT_TRUE(mp.playMemory(programPhrase(program)));
            // 1.2 seconds of stereo: at 44100 this is 105840 samples, or 52920 frames, and pcmRows
            // writes it as six blocks.
            std::vector<int16_t> pcm(static_cast<size_t>(rate) * 2 * 6 / 5, 0);
            for (size_t done = 0; done < pcm.size() / 2;) {
                const auto n = static_cast<uint32_t>(std::min<size_t>(700, pcm.size() / 2 - done));
                mp.render(pcm.data() + done * 2, n, rate);
                done += n;
            }
            out << "program " << program << " at " << rate << ":" << pcmRows(pcm, rate) << "\n";
        }
    // The trip is set before the piece starts, at none, part and full strength. The none row is
    // the plain sound at the same rate for the others to be held against.
    for (const float trip : {0.0f, 0.35f, 1.0f})
        for (const int rate : {8000, 44100}) {
            MusicPlayer mp;
            mp.setVolume(0.8f);
            mp.setTripDistortion(trip);
            ASSERT_TRUE(mp.playMemory(audiotest::phrase()));
            std::vector<int16_t> pcm(static_cast<size_t>(rate) * 2 * 6 / 5, 0);
            for (size_t done = 0; done < pcm.size() / 2;) {
                const auto n = static_cast<uint32_t>(std::min<size_t>(512, pcm.size() / 2 - done));
                mp.render(pcm.data() + done * 2, n, rate);
                done += n;
            }
            out << "trip " << trip << " at " << rate << ":" << pcmRows(pcm, rate) << "\n";
        }
    for (const bool low : {false, true}) {
        MusicPlayer mp;
        mp.setVolume(0.8f);
        ASSERT_TRUE(mp.playMemory(programPhrase(0)));
        mp.setLowNotesOnly(low); // a new piece plays whole until asked again
        // Both rows render the same piece at the same block size, so what differs between them is
        // the effect of the switch.
        out << "low notes only " << low << ":" << pcmRows(renderPlayer(mp, 22050, 22050 * 6 / 5, 512), 22050) << "\n";
    }
    {
        MusicPlayer mp;
        mp.setVolume(0.8f);
        ASSERT_TRUE(mp.playMemory(densePhrase()));
        out << "dense:" << pcmRows(renderPlayer(mp, 22050, 22050, 512), 22050) << "\n";
    }
    // The same phrases through the instrument set: the velocity scale of each program.
    for (const int program : {0, 46, 88}) {
        MusicPlayer mp;
        mp.setVolume(0.8f);
        // Comes before the piece is started, and a failed load ends the test; otherwise the
        // built-in synthesizer's sound could be written under the instrument set's label.
        ASSERT_TRUE(mp.loadSoundFont(audiotest::kGeneralMidiFont));
        ASSERT_TRUE(mp.playMemory(programPhrase(program)));
        out << "instrument set program " << program << ":" << pcmRows(renderPlayer(mp, 22050, 22050 * 6 / 5, 700), 22050)
            << "\n";
    }
    testsupport::expectMatchesRecord("audio_builtin_synth", out.str());
}

// The living score at its places, moods and rates: what it played and how it sounded.
TEST(AudioRecords, TheLivingScoreAtEveryPlaceAndMood)
{
    // One row of the record: the place, the three moods handed to ambience, the output rate and
    // whether just the low notes are rendered.
    struct Case {
        ProceduralScore::Context context;
        float night, storm, danger;
        int rate;
        bool lowOnly;
    };
    std::vector<Case> cases;
    // Every theme as menu music, with a biome of 0xFF and still moods. The low rate of 8000 keeps
    // the many rows cheap to render.
    for (uint8_t d = 0; d < ProceduralScore::kThemeCount; ++d)
        cases.push_back({place(3, d, 0xFF, false, true), 0, 0, 0, 8000, false});
    // Two cases for each of dimensions 0 to 14, one dreaming and one in combat, with all else
    // equal.
    for (uint8_t d = 0; d < 15; ++d) {
        cases.push_back({place(3, d, 0xFF, true), 0, 0, 0, 8000, false});
        cases.push_back({place(3, d, 0xFF, false, false, true), 0, 0, 0, 8000, false});
    }
    for (const uint8_t biome : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(6), uint8_t(7), uint8_t(22)})
        cases.push_back({place(3, 0, biome), 0, 0, 0, 8000, false});
    // From here one thing at a time is raised over the same calm place: night, storm, half danger,
    // full danger. Next come two higher rates and the low notes alone, at dimension 2.
    cases.push_back({place(3, 0, 0xFF), 1, 0, 0, 8000, false});
    cases.push_back({place(3, 0, 0xFF), 0, 1, 0, 8000, false});
    cases.push_back({place(3, 0, 0xFF), 0, 0, 0.5f, 8000, false});
    cases.push_back({place(3, 0, 0xFF), 0, 0, 1, 8000, false});
    cases.push_back({place(3, 2, 0xFF), 0, 0, 0, 22050, false});
    cases.push_back({place(3, 2, 0xFF), 0, 0, 0, 48000, false});
    cases.push_back({place(3, 2, 0xFF), 0, 0, 0, 8000, true});
    std::ostringstream out;
    for (const Case& c : cases) {
        // Built anew for every case, so the counts in its stats belong to this case alone. The
        // steps keep one order: prepare the rate, start the piece, set the mood, then render at
        // the rate that was prepared.
        auto score = std::make_unique<ProceduralScore>();
        score->prepareRate(c.rate);
        score->start(c.context, c.context.combat);
        score->ambience(c.night, c.storm, c.danger);
        // Eight seconds of stereo, so the buffer grows with the rate: 128000 samples at 8000 and
        // 768000 at 48000.
        std::vector<int16_t> pcm(static_cast<size_t>(c.rate) * 2 * 8, 0);
        for (size_t done = 0; done < pcm.size() / 2;) {
            const auto n = static_cast<uint32_t>(std::min<size_t>(1024, pcm.size() / 2 - done));
            score->render(pcm.data() + done * 2, n, c.rate, 0.9f, c.lowOnly);
            done += n;
        }
        // Read after the last render call, so the counts cover all eight seconds.
        const ProceduralScore::Stats& st = score->stats();
        // snprintf cuts off what does not fit, so a field added to the row has to be matched by
        // room here, or the end of the line would go missing from the record.
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "seed %u dimension %d biome %d dream %d menu %d combat %d mood %.1f %.1f %.1f rate %d low %d: "
                      "%llu notes %llu bars %d voices instruments %05x peak %.3f tempo %.2f print %08x",
                      c.context.seed, c.context.dimension, c.context.biome, c.context.dream, c.context.menu,
                      c.context.combat, c.night, c.storm, c.danger, c.rate, c.lowOnly,
                      static_cast<unsigned long long>(st.notes), static_cast<unsigned long long>(st.bars), st.voices,
                      st.instruments, st.peak, st.tempo, st.fingerprint);
        // The stats tell whether the notes changed; this hash covers every sample, so it also
        // moves when the same notes sound different.
        out << buf << " pcm " << hex(fnv(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2)) << "\n";
    }
    testsupport::expectMatchesRecord("audio_living_score", out.str());
}

// Puts the chunk name and a big-endian length in front of the body. Just the lowest length byte is
// filled, so a body must stay within 255 bytes; the 13 bytes of the second track below give 00 00
// 00 0D.
std::vector<uint8_t> midiTrack(std::initializer_list<uint8_t> body)
{
    std::vector<uint8_t> t = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(body.size())};
    t.insert(t.end(), body);
    return t;
}

// Writes the 14-byte header and then the chunks as given. The track count is an argument of its
// own and is not taken from the chunks, so a test can let the two disagree. The format must fit in
// one byte; the count and the division are written high byte first.
std::vector<uint8_t> midiFile(uint16_t format, uint16_t tracks, uint16_t division,
                              const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format),
                              static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                              static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    for (const auto& c : chunks)
        f.insert(f.end(), c.begin(), c.end());
    return f;
}

std::string midiRow(const std::optional<std::vector<MidiMessage>>& parsed)
{
    // Keeps a refused file apart from one that was read but held no messages, which gives a row of
    // "0:".
    if (!parsed)
        return "refused";
    std::ostringstream out;
    out << parsed->size() << ":";
    // The fields are cast to int because a byte-sized one would be streamed as a character. The
    // type is in hex and the rest in decimal. The bend is added just when it is off its centre of
    // 8192, so a wheel at 12288 ends the entry with ~12288.
    for (const MidiMessage& m : *parsed)
        out << " " << m.timeMs << "/" << std::hex << int(m.type) << std::dec << "." << int(m.channel) << "."
            << int(m.key) << "." << int(m.value) << (m.pitchBend != 8192 ? "~" + std::to_string(m.pitchBend) : "");
    return out.str();
}

// Every kind of event, running status, a tempo change, a foreign chunk and two tracks;
// then every cut of the file, so each bounds check shows where it stops reading.
TEST(AudioRecords, MidiReadingOfEveryEventAndEveryCut)
{
    // By the MIDI rules a quarter note is 500 ms until a tempo is given. At a division of 96 the
    // second note, 0x60 = 96 ticks in, is due at 500 ms. The tempo then halves the quarter to 250
    // ms, so the note-off after 81 00 = 128 ticks is due 333.3 ms later. Moving the tempo event
    // shifts every time after it.
    const std::vector<uint8_t> first = midiTrack({
        0x00, 0xC0, 0x05,                   // program
        0x00, 0x90, 0x3C, 0x64,             // note on
        0x60, 0x40, 0x50,                   // running status note on
        0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // tempo 250000
        0x81, 0x00, 0x80, 0x3C, 0x00,       // two-byte delta, note off
        0x10, 0xE0, 0x00, 0x60,             // pitch bend
        0x00, 0xF0, 0x02, 0x7E, 0xF7,       // sysex, which ends running status
        0x00, 0xD0, 0x33,                   // channel pressure
        0x05, 0xB3, 0x07, 0x50,             // controller on channel 3
        0x05, 0xA1, 0x40, 0x20,             // key pressure
        0x00, 0xFF, 0x2F, 0x00,             // end
        0x00, 0x90, 0x10, 0x10,             // past the end: never read
    });
    // A well-formed chunk of an unknown type with two bytes of data. It has to be stepped over by
    // its length for the second track to be found.
    const std::vector<uint8_t> junk = {'J', 'U', 'N', 'K', 0, 0, 0, 2, 1, 2};
    // Has no end event: the track ends where its chunk length does. Its last delta, 83 60, is 3 x
    // 128 + 96 = 480 ticks, before a text event of length 0.
    const std::vector<uint8_t> second = midiTrack({0x30, 0x99, 0x24, 0x70, 0x00, 0x89, 0x24, 0x00, 0x83, 0x60, 0xFF, 0x01, 0x00});
    std::ostringstream out;
    // The header says two tracks although three chunks follow, since a foreign chunk does not
    // count as a track.
    const std::vector<uint8_t> whole = midiFile(1, 2, 96, {first, junk, second});
    out << "whole: " << midiRow(parseMidi(whole.data(), whole.size())) << "\n";
    // A division with its top bit set counts time in frames: E7 is -25 as a signed byte, for 25
    // frames a second, and 28 is 40 ticks a frame. That makes 1000 ticks a second, so one tick is
    // one millisecond and the tempo event has no say.
    const std::vector<uint8_t> smpte = midiFile(0, 1, 0xE728, {first});
    out << "smpte 25 x 40: " << midiRow(parseMidi(smpte.data(), smpte.size())) << "\n";
    // The edges of the division: no ticks to a quarter, one tick, the most negative frame byte,
    // and 25 frames of no ticks. The first and last leave nothing to divide by when a tick's
    // length is worked out.
    for (const uint16_t division : {uint16_t(0), uint16_t(1), uint16_t(0x8028), uint16_t(0xE700)}) {
        const std::vector<uint8_t> f = midiFile(0, 1, division, {second});
        out << "division " << division << ": " << midiRow(parseMidi(f.data(), f.size())) << "\n";
    }
    // The formats past 0 and 1, each with a track that is good in itself, so the row shows what
    // the format number alone does.
    for (const uint16_t format : {uint16_t(2), uint16_t(3)}) {
        const std::vector<uint8_t> f = midiFile(format, 1, 96, {second});
        out << "format " << format << ": " << midiRow(parseMidi(f.data(), f.size())) << "\n";
    }
    // Two track chunks under a header that promises one, to record whether the header or the data
    // decides.
    const std::vector<uint8_t> oneTrack = midiFile(1, 1, 96, {first, second});
    out << "one track of two: " << midiRow(parseMidi(oneTrack.data(), oneTrack.size())) << "\n";
    // The whole file is 103 bytes, so this gives 104 rows: from no bytes at all to the full
    // length, whose row must agree with the whole file above.
    for (size_t n = 0; n <= whole.size(); ++n) {
        const auto parsed = parseMidi(whole.data(), n);
        out << "cut " << n << ": " << (parsed ? std::to_string(parsed->size()) : std::string("refused")) << "\n";
    }
    // A null pointer is refused even when the length claims there are bytes.
    EXPECT_FALSE(parseMidi(nullptr, 40));
    // What the theme writer makes, the reader reads back.
    for (const int shell : {0, 3, 7}) {
        const std::vector<uint8_t> smf = Chiptune::generateMenuTheme(shell);
        const auto parsed = parseMidi(smf.data(), smf.size());
        // Must come before the row below, which looks inside the result.
        ASSERT_TRUE(parsed);
        // The message list is long, so its text is hashed instead of written. The row text is
        // built twice, once for its bytes and once for its size; both temporaries last until the
        // hash has been taken.
        out << "menu " << shell << ": " << parsed->size() << " messages, last at " << parsed->back().timeMs << " ms, "
            << hex(fnv(reinterpret_cast<const uint8_t*>(midiRow(parsed).data()), midiRow(parsed).size())) << "\n";
    }
    testsupport::expectMatchesRecord("audio_midi_reading", out.str());
}

// The offline mix of a fixed script over every source the mixer has: effects around the
// listener at several distances, a full pool, loop beds moving and ending, the engine,
// tones and sweeps, the trip, the volumes, and music.
TEST(AudioRecords, TheMixOfAFixedScriptOverEverySource)
{
    audiotest::ScratchDir dir;
    // Short tones at different pitches stand in the folder for the effects the script plays. The
    // explosion is written at 22050, half the mix rate, so that a source at another rate is part
    // of the mix.
    audiotest::writeMono(dir.file("pickup.wav"), audiotest::tone(6000, 660.0f, 0.5f));
    audiotest::writeMono(dir.file("explode.wav"), audiotest::tone(9000, 90.0f, 0.7f, 22050), 22050);
    audiotest::writeMono(dir.file("splash.wav"), audiotest::tone(4000, 1200.0f, 0.4f));
    audiotest::writeMono(dir.file("crucible_hum.wav"), audiotest::tone(44100, 110.0f, 0.3f));
    audiotest::writeMono(dir.file("jorv_hum.wav"), audiotest::tone(22050, 147.0f, 0.3f));
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(dir.path.string(), false);
    audio->setListener({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // 441 frames are 10 ms at the mix rate of 44100, so block 30 is 0.3 seconds in and the 300
    // blocks of the script last three seconds.
    constexpr uint32_t kBlock = 441;
    std::vector<int16_t> pcm(static_cast<size_t>(kBlock) * 2);
    std::ostringstream out;
    const auto params = [](const AudioManager::LoopParams& p) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.3f %.3f rate %.3f bright %.3f width %.3f", p.leftGain, p.rightGain, p.rate,
                      p.brightness, p.width);
        return std::string(buf);
    };
    // Distances of 0, 3, 3, 8, 15, about 17.4 and 40 against a radius of 16, so the last two lie
    // outside it. The two at 3 mirror each other, which shows a swap of left and right.
    for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 0), glm::vec3(-3, 0, 0), glm::vec3(0, 0, 8),
                               glm::vec3(0, 0, -15), glm::vec3(12, 4, 12), glm::vec3(40, 0, 0)})
        out << "loop at " << at.x << " " << at.y << " " << at.z << ": " << params(audio->loopAt(at, 0.9f, 16.0f)) << "\n";
    for (int block = 0; block < 300; ++block) {
        // The one-off events happen before the block is mixed, so the block with the event's own
        // number is the first that can carry its sound.
        switch (block) {
        case 0:
            audio->playMenuTone(523.25f, 0.2f, 0.6f);
            audio->playMenuSweep(400.0f, 900.0f, 0.3f, 0.5f);
            break;
        case 30:
            audio->play3D(SoundId::Pickup, {-4, 0, 0}, 0.9f);
            audio->play3D(SoundId::Splash, {0, 0, -6}, 1.0f);
            break;
        case 40:
            audio->play3D(SoundId::Explode, {6, 0, 2}, 0.8f);
            audio->play(SoundId::Pickup, 0.5f);
            break;
        case 50:
            // Forty effects in one block, at x from -3 to 3 in turn, to ask for more voices than
            // the pool can give. The positions come from the counter, so the crowd is the same on
            // each run.
            for (int i = 0; i < 40; ++i)
                audio->play3D(SoundId::Splash, {static_cast<float>(i % 7 - 3), 0, 3}, 0.3f);
            break;
        case 70:
            audio->playTone(440.0f, 0.25f, 0.5f);
            audio->playInstrumentTone(330.0f, 0.3f, 0.5f);
            break;
        case 100:
            audio->setEngine(true, 1.3f, 0.7f);
            break;
        case 140:
            // Forty blocks after the engine was switched on. The blocks from here on record how it
            // falls away.
            audio->setEngine(false, 1.0f, 0.0f);
            break;
        case 180:
            audio->setTripDistortion(0.8f);
            audio->play3D(SoundId::Pickup, {2, 0, 2}, 1.0f);
            break;
        case 200:
            audio->setTripDistortion(0.0f);
            // The effect and master volumes are lowered while the beds are sounding and stay
            // lowered for the rest of the script, so every later row carries both.
            audio->setSfxVolume(0.4f);
            audio->setMasterVolume(0.6f);
            audio->play3D(SoundId::Explode, {-2, 0, -2}, 1.0f);
            break;
        case 220:
            audio->playGeneratedMusic(77);
            audio->setMusicVolume(0.5f);
            break;
        case 270:
            // In blocks 150 to 279 slot 1 is set again further down in the same pass, so this stop
            // is followed by a new setLoop before block 270 is mixed.
            audio->stopLoop(1);
            break;
        default:
            break;
        }
        // The bed is placed anew on every block and moves from x = -8 to x = 7.9, passing in front
        // of the listener from one side to the other. No stop is sent for slot 0: after block 249
        // the calls simply cease.
        if (block >= 90 && block < 250)
            audio->setLoop(0, SoundId::CrucibleHum,
                           audio->loopAt({-8.0f + 0.1f * static_cast<float>(block - 90), 0, 3}, 1.0f, 16.0f));
        if (block >= 150 && block < 280)
            audio->setLoop(1, SoundId::JorvHum, audio->loopAt({0, 0, 5}, 0.7f, 12.0f));
        // Cleared for every block so that nothing of the one before can remain in what is hashed.
        std::fill(pcm.begin(), pcm.end(), int16_t(0));
        audio->mix(pcm.data(), kBlock);
        // Writes blocks 0 to 4 in full, where the menu tone and sweep begin, and after that every
        // fifth one: 64 rows in all. The blocks between are still mixed, since the state of the
        // mixer runs on through them.
        if (block % 5 == 4 || block < 5) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "block %d: %d/%08x\n", block, audiotest::peak(pcm.data(), pcm.size()),
                          static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2) &
                                                0xffffffffu));
            out << buf;
        }
    }
    // Edges of hearing: a bed at its radius, an effect past the distance it still carries,
    // slots and ids outside their tables, the menu themes and muting.
    out << "loop at the radius: " << params(audio->loopAt({16, 0, 0}, 1.0f, 16.0f))
        << "\nloop of no radius: " << params(audio->loopAt({1, 0, 0}, 1.0f, 0.0f)) << "\n";
    // Both direction vectors make the same quarter turn, +z going to +x and +x to -z, so they stay
    // at right angles. The point at z = 4, straight along the old second vector, is now to the
    // side, and the one at x = -4 lies behind.
    audio->setListener({0, 0, 0}, {1, 0, 0}, {0, 0, -1});
    out << "turned listener: " << params(audio->loopAt({0, 0, 4}, 1.0f, 16.0f)) << " / "
        << params(audio->loopAt({-4, 0, 0}, 1.0f, 16.0f)) << "\n";
    // Mixes the given number of blocks and writes just their peaks. It uses the same mixer each
    // time, so what one step leaves sounding can run into the next.
    const auto blocksOf = [&](const char* what, int count) {
        out << what << ":";
        for (int i = 0; i < count; ++i) {
            std::fill(pcm.begin(), pcm.end(), int16_t(0));
            audio->mix(pcm.data(), kBlock);
            out << " " << audiotest::peak(pcm.data(), pcm.size());
        }
        out << "\n";
    };
    audio->playMenuMusic(-1);
    // With the music at zero, the peaks that follow come from effects and beds alone.
    audio->setMusicVolume(0.0f);
    blocksOf("quiet", 3);
    // At 70 here and 60 below, on the two sides of the distance at which an effect stops being
    // played; the rest of the call is the same.
    audio->play3D(SoundId::Pickup, {0, 0, 70}, 1.0f);
    blocksOf("too far", 3);
    audio->play3D(SoundId::Pickup, {0, 0, 60}, 1.0f);
    blocksOf("far", 3);
    // One slot before the first, one past the last, and then a valid slot with a sound id of 150.
    // A call that wrote outside its table would do harm here, and one that is ignored leaves the
    // peaks as they were.
    audio->setLoop(-1, SoundId::CrucibleHum, audio->loopAt({0, 0, 3}, 1.0f, 16.0f));
    audio->setLoop(AudioManager::kLoopSlots, SoundId::CrucibleHum, audio->loopAt({0, 0, 3}, 1.0f, 16.0f));
    audio->setLoop(2, static_cast<SoundId>(150), audio->loopAt({0, 0, 3}, 1.0f, 16.0f));
    blocksOf("slots and ids outside", 3);
    audio->setSfxVolume(1.0f);
    // Started before the mute so that there is something to silence. The tone lasts 9000 / 22050,
    // about 0.41 seconds, far longer than the three muted blocks of 10 ms.
    audio->play(SoundId::Explode, 1.0f);
    audio->mute();
    blocksOf("muted", 3);
    // Setting the master volume is the step after muting; the next three peaks record whether
    // sound returns.
    audio->setMasterVolume(1.0f);
    blocksOf("unmuted", 3);
    // A fixed start, so the pairs of pitch and volume come out the same on each run.
    uint32_t state = 0;
    out << "variations:";
    for (int i = 0; i < 6; ++i) {
        const auto [pitch, volume] = AudioManager::nextPlaybackVariation(state);
        char buf[40];
        std::snprintf(buf, sizeof buf, " %.5f/%.5f", pitch, volume);
        out << buf;
    }
    out << "\n";
    // The first sample lies outside the range of -1 to 1, and amount 0 shows what passes with no
    // distortion. Each row holds two results that differ in the last argument alone.
    for (const float sample : {-1.2f, -0.5f, 0.0f, 0.3f, 0.99f})
        for (const float amount : {0.0f, 0.5f, 1.0f}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "distort %.2f by %.1f: %.5f %.5f\n", sample, amount,
                          AudioManager::distortSfxSample(sample, amount, 0.0f),
                          AudioManager::distortSfxSample(sample, amount, 1.7f));
            out << buf;
        }
    testsupport::expectMatchesRecord("audio_mix_script", out.str());
}

// The instrument set shaped for music: a note of a program from every envelope rule, its
// release, the drum and bank channels, the wheel, and a key released by hand.
TEST(AudioRecords, TheShapedInstrumentSetForEveryEnvelopeRule)
{
    constexpr int kRate = 22050;
    std::unique_ptr<SoundFontSynth> synth = SoundFontSynth::load(audiotest::kGeneralMidiFont, kRate);
    ASSERT_TRUE(synth) << "scripts/setup.sh installs the SoundFont";
    // A tenth of a second of stereo, 2205 frames, so every number in a row stands for 100 ms.
    std::vector<int16_t> pcm(static_cast<size_t>(kRate) / 10 * 2);
    std::ostringstream out;
    const auto blocks = [&](int count) {
        std::string row;
        for (int i = 0; i < count; ++i) {
            synth->render(pcm.data(), static_cast<uint32_t>(pcm.size() / 2));
            row += " " + std::to_string(audiotest::peak(pcm.data(), pcm.size()));
        }
        return row;
    };
    // Programs on both sides of each rule's edge, as 45 to 48 or 79 and 80. All of them play on
    // one synthesizer, so a tail longer than the 0.6 seconds after the release reaches into the
    // next row, and the order of this list is part of the record.
    for (const int program : {0, 7, 8, 15, 16, 45, 46, 47, 48, 55, 56, 79, 80, 87, 88, 103, 104, 127}) {
        synth->setProgram(0, program, false);
        synth->noteOn(0, 60, 0.8f);
        out << "program " << program << ": held" << blocks(4);
        synth->noteOff(0, 60);
        out << " released" << blocks(6) << "\n";
    }
    synth->setProgram(9, 0, true);
    // Key 38 on channel 9 gets no note-off here, so the row shows how the drum dies away by
    // itself.
    synth->noteOn(9, 38, 1.0f);
    out << "drum:" << blocks(4) << "\n";
    // Controller 0 selects the bank. It comes before the program because a MIDI bank choice takes
    // effect with the next program change.
    synth->control(1, 0, 1);
    synth->setProgram(1, 89, false);
    synth->noteOn(1, 55, 0.7f);
    out << "bank 1 pad:" << blocks(4);
    // Ends the key by a different call than the noteOff used above, so that both ways of ending a
    // note have rows.
    synth->releaseKey(1, 55);
    out << " released by hand" << blocks(4) << "\n";
    // The same program, key and velocity as on channel 1 but with no bank chosen, so the held
    // blocks of the two rows differ by the bank and the wheel.
    synth->setProgram(2, 89, false);
    synth->noteOn(2, 55, 0.7f);
    // The top of the 14-bit wheel, whose centre is 8192. It is moved after the note has started,
    // so the bend has to reach a voice that already sounds.
    synth->pitchWheel(2, 16383);
    out << "bank 0 pad bent up:" << blocks(4);
    synth->noteOffAll();
    out << " all off" << blocks(6) << "\n";
    // Channels run from 0 to 15, so 16 and -1 lie just outside at either end. The peaks record
    // that these calls add nothing to what is still dying away.
    synth->noteOn(16, 60, 1.0f);
    synth->noteOn(-1, 60, 1.0f);
    synth->control(16, 7, 100);
    out << "outside the channels:" << blocks(2) << "\n";
    testsupport::expectMatchesRecord("audio_soundfont_rules", out.str());
}

// Every take of every effect at the mixer's own rate, a row an effect: a changed recipe
// names its effect, and rate-dependent limits show that a low rate hides.
TEST(AudioRecords, EveryTakeOfEveryEffectAtTheMixRate)
{
    auto bank = std::make_unique<SoundBank>();
    bank->generate(44100);
    std::ostringstream out;
    // Includes the id one past the last effect, so the name and the takes given for an id outside
    // the table are recorded too.
    for (int i = 0; i <= kSoundCount; ++i) {
        const SoundId id = static_cast<SoundId>(i);
        out << i << " " << SoundBank::name(id) << (SoundBank::isLoopBed(id) ? " bed" : "") << ":";
        for (const Sound& take : bank->variants(id)) {
            char buf[48];
            // Each take gives its sample count, peak, a mark if it loops, and the low half of its
            // hash. A changed length points to timing, a changed hash alone to the sound itself.
            std::snprintf(buf, sizeof buf, " %zu/%d%s/%08x", take.pcm.size(), audiotest::peak(take.pcm.data(), take.pcm.size()),
                          take.loop ? "/loop" : "",
                          static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(take.pcm.data()), take.pcm.size() * 2) &
                                                0xffffffffu));
            out << buf;
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("audio_bank_44100", out.str());
}

// A whole phrase of the living score, section by section, into the next movement: the
// later sections, the outro and the turn to the next movement only come after minutes.
TEST(AudioRecords, TheLivingScoreThroughAWholePhrase)
{
    constexpr int kRate = 8000;
    struct Run {
        ProceduralScore::Context context;
        float danger;
    };
    // The second run differs in seed, dimension, biome and danger, so the phrase is followed
    // through both a calm and a tense piece.
    const Run runs[] = {{place(3, 2, 2), 0.0f}, {place(9, 1, 0xFF), 0.7f}};
    std::ostringstream out;
    for (const Run& run : runs) {
        auto score = std::make_unique<ProceduralScore>();
        score->prepareRate(kRate);
        score->start(run.context, run.context.combat);
        score->ambience(0.0f, 0.0f, run.danger);
        // A quarter of a second of stereo, 4000 samples. The bars are looked at after each block,
        // so a section in the record can end up to one block late.
        std::vector<int16_t> block(static_cast<size_t>(kRate) / 4 * 2);
        // The same start value as fnv's default, so feeding a section in block by block gives the
        // hash that the whole section would give in one call.
        uint64_t sectionHash = 1469598103934665603ull;
        int sectionPeak = 0;
        uint64_t lastBars = 0;
        // Bounded: 70 bars at the slowest tempo are well under 400 seconds.
        for (int b = 0; b < 4 * 400; ++b) {
            std::fill(block.begin(), block.end(), int16_t(0));
            score->render(block.data(), static_cast<uint32_t>(block.size() / 2), kRate, 1.0f, false);
            sectionHash = fnv(reinterpret_cast<const uint8_t*>(block.data()), block.size() * 2, sectionHash);
            sectionPeak = std::max(sectionPeak, audiotest::peak(block.data(), block.size()));
            const ProceduralScore::Stats& st = score->stats();
            // Whole-number division makes this true on the block in which the count passes a
            // multiple of 8: from 15 to 16 the quotient goes from 1 to 2 and a row is written,
            // from 16 to 17 it stays at 2.
            if (st.bars / 8 != lastBars / 8) {
                char buf[160];
                std::snprintf(buf, sizeof buf,
                              "dimension %d to bar %llu: %llu notes instruments %05x tempo %.2f peak %d pcm %016llx\n",
                              run.context.dimension, static_cast<unsigned long long>(st.bars),
                              static_cast<unsigned long long>(st.notes), st.instruments, st.tempo, sectionPeak,
                              static_cast<unsigned long long>(sectionHash));
                out << buf;
                // Starts the next section afresh, so that a change in one section does not spread
                // to the rows of the sections after it.
                sectionHash = 1469598103934665603ull;
                sectionPeak = 0;
            }
            // Moves on with every block, not just when a row is written, and must come after the
            // comparison that needs the old value.
            lastBars = st.bars;
            // Row 72 has been written by the time the count reaches 73, so the run ends with the
            // start of the following section left out of the record.
            if (st.bars > 72)
                break;
        }
    }
    testsupport::expectMatchesRecord("audio_living_score_phrase", out.str());
}

// A change asked for mid-phrase waits for the boundary, then cuts what still sounds short;
// a change of biome alone keeps the piece. Written a second at a time.
TEST(AudioRecords, TheLivingScoreChangesPieceOnItsBoundary)
{
    constexpr int kRate = 8000;
    // Three changes away from the same start at seed 3, dimension 3: another seed and dimension,
    // another biome alone, and combat alone.
    const ProceduralScore::Context changes[] = {place(4, 7, 0xFF), place(3, 3, 5), place(3, 3, 0xFF, false, false, true)};
    std::ostringstream out;
    for (const ProceduralScore::Context& next : changes) {
        auto score = std::make_unique<ProceduralScore>();
        score->prepareRate(kRate);
        score->start(place(3, 3, 0xFF), false);
        std::vector<int16_t> second(static_cast<size_t>(kRate) * 2);
        out << "to dimension " << int(next.dimension) << " biome " << int(next.biome) << " combat " << next.combat << ":";
        for (int t = 0; t < 24; ++t) {
            // Asked for before the fourth second is rendered. The first three values in every row
            // come from the same piece, so the rows can part no earlier than the fourth.
            if (t == 3)
                score->request(next, next.combat);
            std::fill(second.begin(), second.end(), int16_t(0));
            // The first kRate is the number of frames and the second the rate, which makes one
            // second for each call.
            score->render(second.data(), kRate, kRate, 1.0f, false);
            char buf[32];
            std::snprintf(buf, sizeof buf, " %d/%04x", audiotest::peak(second.data(), second.size()),
                          static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(second.data()), second.size() * 2) & 0xffffu));
            out << buf;
        }
        // Read 21 seconds after the request, so it tells which place the score has settled on,
        // beside what the samples show.
        const ProceduralScore::Context& now = score->context();
        out << " now dimension " << int(now.dimension) << " biome " << int(now.biome) << " combat " << now.combat << "\n";
    }
    testsupport::expectMatchesRecord("audio_living_score_changes", out.str());
}

// Files of every channel count at rates around the output's, read in uneven pieces
// across the decoder's chunk seams, then again after a rewind.
TEST(AudioRecords, FilesOfEveryLayoutReadAtTheOutputRate)
{
    audiotest::ScratchDir dir;
    std::ostringstream out;
    for (const int channels : {1, 2, 3})
        for (const int rate : {8000, 22050, 44100, 48000, 96000}) {
            // Two and a half chunks of a different ramp on every channel.
            const size_t frames = 2600;
            // Each channel climbs at its own slope from its own offset, so mixed-up channels or a
            // skipped frame change the data. Channel 1 at frame 2000 is 24000 % 20000 - 10000 +
            // 3000 = -3000. The highest possible value, on channel 2, is 15999, which fits in 16
            // bits.
            std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                        static_cast<int16_t>((static_cast<int>(f) * (7 + 5 * c)) % 20000 - 10000 + 3000 * c);
            const std::string path = dir.file("in" + std::to_string(channels) + "_" + std::to_string(rate) + ".wav");
            ASSERT_TRUE(writeWav(path, pcm.data(), pcm.size(), channels, rate));
            // Every file is asked for as mono and as stereo, so the three-channel file has to be
            // brought down and the mono one spread out.
            for (const int want : {1, 2}) {
                AudioFileStream s;
                int error = -1;
                ASSERT_TRUE(s.open(path, want, 44100, error)) << path;
                // Still false after opening: it turns true through reading and is cleared again by
                // the rewind at the end of each round.
                EXPECT_FALSE(s.produced());
                std::string rounds;
                for (int round = 0; round < 2; ++round) {
                    std::vector<int16_t> got;
                    // Room for the largest request, 997 frames, at two channels.
                    std::vector<int16_t> piece(static_cast<size_t>(997) * 2);
                    std::string results;
                    // A bound, so that a stream that never reports its end can't hang the test;
                    // the result then stays empty in the row. The longest case, 2600 frames at
                    // 8000 brought up to 44100, is about 14333 frames and needs far fewer reads.
                    for (int k = 0; k < 400; ++k) {
                        uint32_t n = 0;
                        // Asks for 997 frames, then 14, then 15, then 997 again, so the requests
                        // rarely line up with a seam in the decoder or with the end of the file.
                        const uint32_t ask = static_cast<uint32_t>(k % 3 == 0 ? 997 : 13 + k % 50);
                        const auto r = s.read(piece.data(), ask, n, error);
                        // Takes the n frames that were delivered, not the number asked for. This
                        // comes before the result is checked, so frames handed over together with
                        // the end are kept.
                        got.insert(got.end(), piece.begin(), piece.begin() + static_cast<size_t>(n) * want);
                        if (r != AudioFileStream::Read::Ok) {
                            results = r == AudioFileStream::Read::End ? "end" : "error";
                            break;
                        }
                    }
                    char buf[96];
                    std::snprintf(buf, sizeof buf, " %zu frames %s first %d last %d %08x", got.size() / want,
                                  results.c_str(), got.empty() ? 0 : got.front(), got.empty() ? 0 : got.back(),
                                  static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(got.data()), got.size() * 2) &
                                                        0xffffffffu));
                    rounds += buf;
                    EXPECT_TRUE(s.produced());
                    // The second round reads the same open stream again, and its part of the row
                    // should repeat the first; a difference means that something of the first pass
                    // survived the rewind.
                    ASSERT_TRUE(s.rewind());
                    EXPECT_FALSE(s.produced());
                }
                out << channels << " channels at " << rate << " as " << want << ":" << rounds << "\n";
            }
        }
    AudioFileStream closed;
    // Set to 7 so that the 0 expected below proves the closed stream wrote the count and did not
    // just leave it alone.
    uint32_t n = 7;
    int error = 5;
    int16_t none[2];
    EXPECT_EQ(closed.read(none, 1, n, error), AudioFileStream::Read::End);
    EXPECT_EQ(n, 0u);
    testsupport::expectMatchesRecord("audio_file_layouts", out.str());
}

// A fixed evening of music: a playlist moving on, a delayed cross-fade to a stereo file,
// a cue over it, the same cue again, the trip on a file, a piece of MIDI, and the stop.
TEST(AudioRecords, AFixedEveningOfFilesPlaylistsFadesAndCues)
{
    audiotest::ScratchDir dir;
    audiotest::writeMono(dir.file("a.wav"), audiotest::tone(35280, 220.0f, 0.5f));
    audiotest::writeMono(dir.file("b.wav"), audiotest::tone(11025, 330.0f, 0.4f, 22050), 22050);
    // One second at 48000, a rate above the player's output rate, with two samples for each frame.
    std::vector<int16_t> stereo(static_cast<size_t>(48000) * 2);
    for (size_t i = 0; i < stereo.size(); i += 2) {
        stereo[i] = static_cast<int16_t>(8000.0 * std::sin(6.2831853 * 440.0 * static_cast<double>(i / 2) / 48000.0));
        // The right side is a third of the left, so swapped or merged channels change the rows.
        stereo[i + 1] = static_cast<int16_t>(stereo[i] / 3);
    }
    audiotest::writeStereo(dir.file("c.wav"), std::vector<int16_t>(stereo), 48000);
    // The tone's 52920 samples are taken as left and right pairs, which makes 26460 frames.
    audiotest::writeStereo(dir.file("cue.wav"), audiotest::tone(26460 * 2, 550.0f, 0.3f));
    constexpr int kRate = 22050;
    MusicPlayer mp;
    mp.setVolume(0.7f);
    std::ostringstream out;
    // Renders the given number of tenths of a second and writes a peak and a short hash for each.
    // It works on the one player throughout, so each step begins in the state the last one left
    // and the order of the steps matters.
    const auto play = [&](const char* what, int tenths) {
        out << what << ":";
        std::vector<int16_t> block(static_cast<size_t>(kRate) / 10 * 2);
        for (int t = 0; t < tenths; ++t) {
            std::fill(block.begin(), block.end(), int16_t(0));
            for (size_t done = 0; done < block.size() / 2;) {
                // A tenth of a second at 22050 is 2205 frames, which is five calls of 441.
                const auto n = static_cast<uint32_t>(std::min<size_t>(441, block.size() / 2 - done));
                mp.render(block.data() + done * 2, n, kRate);
                done += n;
            }
            char buf[32];
            std::snprintf(buf, sizeof buf, " %d/%04x", audiotest::peak(block.data(), block.size()),
                          static_cast<unsigned>(fnv(reinterpret_cast<const uint8_t*>(block.data()), block.size() * 2) & 0xffffu));
            out << buf;
        }
        // Asked for after the rendering, so the row names the file the player ended on, not the
        // one it began with.
        const std::string file = mp.currentFile();
        // Just the file name is written, because the scratch folder's path is no part of what is
        // being recorded.
        out << " playing " << mp.playing() << " file "
            << (file.empty() ? std::string("(none)") : std::filesystem::path(file).filename().string()) << "\n";
    };
    mp.setPlaylist({dir.file("a.wav"), dir.file("b.wav")});
    play("playlist", 24);
    mp.scheduleTransition(300.0, dir.file("c.wav"));
    play("fade to c", 22);
    mp.playCue(dir.file("cue.wav"));
    play("cue", 20);
    // Asking again for the cue just given; the next five tenths record whether it carries on or
    // begins anew.
    mp.playCue(dir.file("cue.wav"));
    play("the same cue", 5);
    mp.setTripDistortion(0.6f);
    play("cue tripping", 6);
    // Switched off before the MIDI piece, so that its rows hold the plain sound.
    mp.setTripDistortion(0.0f);
    ASSERT_TRUE(mp.playMemory(audiotest::phrase()));
    play("midi", 6);
    mp.stop();
    // Two tenths after the stop, to record what still sounds and which file is then named.
    play("stopped", 2);
    testsupport::expectMatchesRecord("audio_music_evening", out.str());
}

} // namespace tevak2::audio_rows
