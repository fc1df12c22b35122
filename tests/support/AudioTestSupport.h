/*
 * Supplies input files for audio tests and measures the samples they produce. Samples from
 * constant or tone go as 16-bit vectors into the WAV writers, usually at a path from
 * ScratchDir::file, while energy and peak work on raw sample pointers. SmfBuilder gathers events
 * into a single track, and its bytes() wraps them in the file and track headers; phrase() is a
 * ready tune built that way.
 */
#pragma once

// Fixtures shared by the sound and music tests: scratch folders, small WAV
// and Standard MIDI files made on the spot, and level measures.

#include "audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// A fresh folder removed with the object; unique per process, so parallel test runs never share one.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir()
    {
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // modifiable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tevak2_audio_XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            ADD_FAILURE() << "mkdtemp failed";
        path = tmpl;
    }
    ~ScratchDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// ASSERT_TRUE leaves only this helper, which must return void for it to compile; the calling test
// carries on after the recorded failure.
inline void writeMono(const std::string& path, const std::vector<int16_t>& pcm, int rate = 44100)
{
    ASSERT_TRUE(tevak2::writeWav(path, pcm.data(), pcm.size(), 1, rate)) << path;
}

inline void writeStereo(const std::string& path, const std::vector<int16_t>& interleaved, int rate = 44100)
{
    // The count passed is samples over both channels, not frames: one second at 44100 Hz is 88200.
    ASSERT_TRUE(tevak2::writeWav(path, interleaved.data(), interleaved.size(), 2, rate)) << path;
}

inline std::vector<int16_t> constant(size_t n, int16_t value) { return std::vector<int16_t>(n, value); }

// A sine of `hz` at `level` of full scale.
inline std::vector<int16_t> tone(size_t n, float hz, float level, int rate = 44100)
{
    std::vector<int16_t> v(n);
    // Keep level within 0 to 1 so the product fits 16 bits; 0.5 peaks near 16383. At 441 Hz and
    // the default rate a cycle takes 100 samples, starting from zero.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(level * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate));
    return v;
}

inline std::vector<uint8_t> readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline double energy(const int16_t* s, size_t n)
{
    // Summed in double because two full-scale squares already exceed a 32-bit int. The sum is not
    // divided by n, so compare stretches of equal length.
    double e = 0.0;
    for (size_t i = 0; i < n; ++i)
        e += static_cast<double>(s[i]) * s[i];
    return e;
}

inline int peak(const int16_t* s, size_t n)
{
    int p = 0;
    // Widening to int first lets -32768 count as 32768, which 16 bits cannot hold.
    for (size_t i = 0; i < n; ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// A Standard MIDI File of one track built event by event (480 ticks per quarter, 120 BPM by default).
class SmfBuilder {
public:
    // delta is in ticks since the previous event in the track, whatever its channel, so the order
    // of calls is the order of playing.
    void event(uint32_t delta, std::initializer_list<uint8_t> bytes)
    {
        varLen(delta);
        track_.insert(track_.end(), bytes);
    }
    void noteOn(uint32_t delta, int ch, int key, int vel)
    {
        // The channel shares a byte with the event type, so it must be 0 to 15, and key and
        // velocity 0 to 127. noteOn(0, 9, 36, 110) appends 00 99 24 6E.
        event(delta, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key), static_cast<uint8_t>(vel)});
    }
    void noteOff(uint32_t delta, int ch, int key)
    {
        event(delta, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0});
    }
    void program(uint32_t delta, int ch, int prog)
    {
        event(delta, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(prog)});
    }
    void tempo(uint32_t delta, uint32_t microsPerQuarter)
    {
        // The tempo is stored in three bytes, high byte first: 500000 becomes 07 A1 20.
        event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
                      static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
    }
    std::vector<uint8_t> bytes(uint16_t division = 480) const
    {
        std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                    static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
        // The end-of-track event goes on a copy, so bytes() can be called again and more events
        // added later.
        std::vector<uint8_t> t = track_;
        t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // Taken after the end event is appended, since the track length has to include its four
        // bytes.
        const auto n = static_cast<uint32_t>(t.size());
        out.insert(out.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        out.insert(out.end(), t.begin(), t.end());
        return out;
    }

private:
    // Collects seven bits at a time from the low end, then emits them in reverse with the top bit
    // set on all but the last byte. 240 becomes 81 70. The buffer holds four groups, so v must not
    // exceed 0x0FFFFFFF.
    void varLen(uint32_t v)
    {
        uint8_t buf[4];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7)
            buf[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
        while (n > 0)
            track_.push_back(buf[--n]);
    }
    std::vector<uint8_t> track_;
};

// A short phrase: a lead on channel 0 with a chord under it and a drum on channel 9.
inline std::vector<uint8_t> phrase()
{
    SmfBuilder b;
    b.program(0, 0, 0);
    b.program(0, 1, 48);
    const int melody[] = {60, 64, 67, 72, 67, 64, 62, 60};
    for (int i = 0; i < 8; ++i) {
        b.noteOn(0, 0, melody[i], 100);
        if (i % 4 == 0) {
            b.noteOn(0, 1, 48, 90);
            b.noteOn(0, 1, 55, 90);
        }
        b.noteOn(0, 9, i % 2 ? 38 : 36, 110);
        // Only this event moves time on. Each step is 240 ticks, or 250 ms at the default tempo,
        // so the eight notes last two seconds and each chord spans four of them.
        b.noteOff(240, 0, melody[i]);
        b.noteOff(0, 9, i % 2 ? 38 : 36);
        if (i % 4 == 3) {
            b.noteOff(0, 1, 48);
            b.noteOff(0, 1, 55);
        }
    }
    return b.bytes();
}

// The TimGM6mb General MIDI set that the set-up script installs.
inline const char* kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

} // namespace audiotest
