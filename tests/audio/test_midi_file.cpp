// The Standard MIDI File reader: timing, merging and untrusted bytes.

#include "support/AudioTestSupport.h"

#include "audio/MidiFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

// Builds the 14-byte header chunk. Format and track count are written as low bytes only, so they
// must stay below 256; the division is stored whole, high byte first. The track count isn't tied
// to the tracks appended later, so callers have to keep the two in step.
std::vector<uint8_t> header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks),
            static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
}

// Adds a track chunk whose big-endian length always matches the body; cases that need a wrong
// length alter the bytes afterwards.
void appendTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& body)
{
    const auto n = static_cast<uint32_t>(body.size());
    file.insert(file.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    file.insert(file.end(), body.begin(), body.end());
}

} // namespace

TEST(MidiFile, TempoChangesAndTracksMergeInTime)
{
    // Track 0: tempo 120 BPM, then 60 BPM from beat 1. Track 1: running status notes.
    std::vector<uint8_t> file = header(1, 2, 480);
    // The delta 83 60 is 3 * 128 + 96 = 480 ticks, one beat at this division. These tempo changes
    // sit in track 0 but must also time the notes of track 1.
    appendTrack(file, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,   // 500000 us per beat
                       0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // at 480: 1000000 us per beat
                       0x00, 0xFF, 0x2F, 0x00});
    // Beat one lasts 500 ms and beat two 1000 ms, which puts tick 960 at 1500 ms. Using a single
    // tempo throughout would give 1000 or 2000 ms instead.
    appendTrack(file, {0x00, 0x91, 60, 100,      // 0 ms
                       0x83, 0x60, 64, 90,       // running status, tick 480: 500 ms
                       0x83, 0x60, 0xE1, 0x00, 0x40, // tick 960: 1500 ms, pitch bend centre
                       0x00, 0xC9, 5,            // program change on the drum channel
                       0x00, 0xF0, 0x02, 0x01, 0xF7, // a system-exclusive message is skipped
                       0x00, 0xFF, 0x2F, 0x00});
    const auto msgs = parseMidi(file.data(), file.size());
    ASSERT_TRUE(msgs.has_value());
    // Tempo, end-of-track and system-exclusive events produce no messages, which leaves two notes,
    // the bend and the program change. ASSERT keeps the indexing below in range.
    ASSERT_EQ(msgs->size(), 4u);
    EXPECT_EQ((*msgs)[0].timeMs, 0u);
    EXPECT_EQ((*msgs)[0].type, midi::kNoteOn);
    EXPECT_EQ((*msgs)[0].channel, 1);
    EXPECT_EQ((*msgs)[1].timeMs, 500u);
    EXPECT_EQ((*msgs)[1].key, 64);
    EXPECT_EQ((*msgs)[1].value, 90);
    EXPECT_EQ((*msgs)[2].timeMs, 1500u);
    EXPECT_EQ((*msgs)[2].type, midi::kPitchBend);
    // The bend's two data bytes come low seven bits first: 0x00 + 0x40 * 128 = 8192.
    EXPECT_EQ((*msgs)[2].pitchBend, 8192);
    EXPECT_EQ((*msgs)[3].type, midi::kProgramChange);
    EXPECT_EQ((*msgs)[3].channel, 9);
    // A program change carries its program number in key.
    EXPECT_EQ((*msgs)[3].key, 5);
}

TEST(MidiFile, DamagedBytesAreRefusedOrCutShort)
{
    const std::vector<uint8_t> good = phrase();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool parses;
    };
    // Drops the last 20 bytes while the track's stated length stays as it was, so the track runs
    // out of data early.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() - 20));
    std::vector<uint8_t> hugeLength = good;
    // Byte 18 is the top byte of the first track's length, after the 14-byte header and the four
    // letters of the chunk name.
    hugeLength[18] = 0x7F; // the track claims 2 GB; what is there is read
    std::vector<uint8_t> badVarLen = header(0, 1, 96);
    // All four bytes have the continuation bit set, so the delta has not ended within the four
    // bytes the format allows.
    appendTrack(badVarLen, {0xFF, 0xFF, 0xFF, 0xFF, 0x90, 60, 100});
    std::vector<uint8_t> noStatus = header(0, 1, 96);
    // After the delta comes 60, a data byte, with no earlier status for it to run on.
    appendTrack(noStatus, {0x00, 60, 100});
    std::vector<uint8_t> zeroDivision = header(0, 1, 0);
    // The division is what ticks are divided by to get time, so zero has no meaning and the file
    // is refused.
    appendTrack(zeroDivision, {0x00, 0x90, 60, 100});
    // The high byte 0xE7 is -25 as a signed byte and the low byte 0x28 is 40: 25 * 40 = 1000 ticks
    // a second.
    std::vector<uint8_t> smpte = header(0, 1, 0xE728); // 25 frames of 40 ticks: 1 ms per tick
    appendTrack(smpte, {0x00, 0x90, 60, 100, 0x81, 0x48, 0x80, 60, 0});
    const Case cases[] = {
        {"empty", {}, false},
        {"no header", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, false},
        {"header only", header(0, 1, 96), false},
        {"zero division", zeroDivision, false},
        {"format 3", header(3, 1, 96), false},
        {"truncated track", truncated, true},
        {"track longer than the file", hugeLength, true},
        {"overlong delta", badVarLen, false},
        {"data before any status", noStatus, false},
        {"timecode division", smpte, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto msgs = parseMidi(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(msgs.has_value(), c.parses);
    }
    const auto tc = parseMidi(smpte.data(), smpte.size());
    ASSERT_TRUE(tc.has_value());
    // The note-off's delta 81 48 is 128 + 72 = 200 ticks, hence 200 ms.
    EXPECT_EQ(tc->back().timeMs, 200u);

    // Every prefix and every single-byte change of a valid file is handled.
    for (size_t n = 0; n <= good.size(); ++n)
        parseMidi(good.data(), n);
    // The results are ignored, as a bent file may or may not parse; the call only has to return.
    // The four values are the ends of the data byte range and of the range with the top bit set,
    // and each run starts from a fresh copy so that just one byte differs.
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            std::vector<uint8_t> bent = good;
            bent[i] = v;
            parseMidi(bent.data(), bent.size());
        }
    }
}
