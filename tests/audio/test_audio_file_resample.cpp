// A file at another rate than the output's, read in small pieces: the frames
// between samples lie on the line between their neighbours all the way through,
// including where the decoder's chunks meet.

#include "support/AudioTestSupport.h"

#include "audio/AudioFileStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;
using namespace audiotest;

TEST(AudioFileStreamResample, HalfRateFramesSitBetweenTheirNeighbours)
{
    ScratchDir dir;
    // A rising ramp long enough to span several decoder chunks.
    constexpr size_t kSource = 3000;
    std::vector<int16_t> ramp(kSource);
    for (size_t i = 0; i < kSource; ++i)
        ramp[i] = static_cast<int16_t>(i * 10);
    writeMono(dir.file("ramp.wav"), ramp, 22050);

    for (const uint32_t piece : {1u, 7u, 4096u}) {
        AudioFileStream s;
        int error = -1;
        ASSERT_TRUE(s.open(dir.file("ramp.wav"), 1, 44100, error));
        std::vector<int16_t> out;
        std::vector<int16_t> buf(piece);
        for (;;) {
            uint32_t got = 0;
            const auto r = s.read(buf.data(), piece, got, error);
            out.insert(out.end(), buf.begin(), buf.begin() + got);
            if (r != AudioFileStream::Read::Ok)
                break;
        }
        ASSERT_GE(out.size(), 2 * kSource - 1) << "piece " << piece;
        for (size_t f = 0; f + 1 < 2 * kSource; ++f)
            ASSERT_EQ(out[f], static_cast<int16_t>(f * 5)) << "output frame " << f << ", piece " << piece;
    }
}
