// Sound at its edges: what a music file stream refuses to open, and the engine
// loop read between its samples.

#include "support/AudioTestSupport.h"

#include "audio/AudioFileStream.h"
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tevak2;
using namespace audiotest;

TEST(AudioFileStreamOpen, RefusesAnOutputItCannotMake)
{
    ScratchDir dir;
    writeMono(dir.file("take.wav"), tone(4410, 440.0f, 0.5f));
    struct Case {
        const char* what;
        int channels, rate;
        bool opens;
    };
    const Case cases[] = {
        {"mono", 1, 44100, true},        {"stereo", 2, 44100, true},    {"another rate", 1, 22050, true},
        {"no channel", 0, 44100, false}, {"three channels", 3, 44100, false},
        {"no rate", 1, 0, false},        {"a negative rate", 2, -8000, false},
    };
    for (const Case& c : cases) {
        AudioFileStream s;
        int error = -1;
        EXPECT_EQ(s.open(dir.file("take.wav"), c.channels, c.rate, error), c.opens) << c.what;
        EXPECT_EQ(error != 0, !c.opens) << c.what;
    }
}

// The engine loop played at half speed: every other output frame falls half way
// between two samples and must sound half way between the frames around it.
// One long mix brings the engine to its full level at once.
TEST(AudioEngineLoop, ReadsBetweenSamplesAlongTheLine)
{
    ScratchDir dir;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(dir.path.string(), true);
    audio->setEngine(true, 0.5f, 1.0f);
    constexpr uint32_t kFrames = 8192;
    std::vector<int16_t> out(kFrames * 2, 0);
    audio->mix(out.data(), kFrames);

    int widest = 0;
    for (uint32_t f = 1; f + 1 < kFrames; f += 2) {
        const int before = out[(f - 1) * 2], after = out[(f + 1) * 2];
        widest = std::max(widest, std::abs(after - before));
        ASSERT_LE(std::abs(2 * out[f * 2] - before - after), 3) << "frame " << f;
        ASSERT_EQ(out[f * 2], out[f * 2 + 1]) << "the loop is centred, frame " << f;
    }
    EXPECT_GT(widest, 200) << "the loop is heard";
}
