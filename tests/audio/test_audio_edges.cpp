// Sound at its edges: what a music file stream refuses to open, the engine loop
// read between its samples, the keys every theme plays in, and when the score
// brings in its kick drum.

#include "support/AudioTestSupport.h"

#include "audio/AudioFileStream.h"
#include "audio/AudioManager.h"
#include "audio/ProceduralScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Degrees 0..7 of each theme against its key and its named mode.
TEST(ScoreKeys, EveryThemePlaysItsRootAndMode)
{
    using Mode = std::array<int, 7>;
    const Mode major{0, 2, 4, 5, 7, 9, 11}, dorian{0, 2, 3, 5, 7, 9, 10}, minor{0, 2, 3, 5, 7, 8, 10},
        lydian{0, 2, 4, 6, 7, 9, 11}, phrygian{0, 1, 3, 5, 7, 8, 10};
    struct Case {
        int root; // the seed moves it by a semitone at most
        const Mode* mode;
    };
    const Case themes[ProceduralScore::kThemeCount] = {
        {50, &major},  {40, &phrygian}, {47, &dorian}, {53, &major},  {50, &lydian},
        {48, &dorian}, {55, &lydian},   {46, &major},  {49, &lydian}, {48, &dorian},
        {45, &minor},  {55, &lydian},   {50, &dorian}, {51, &lydian},
    };
    auto score = std::make_unique<ProceduralScore>();
    for (int d = 0; d < ProceduralScore::kThemeCount; ++d) {
        for (bool dream : {false, true}) {
            ProceduralScore::Context c;
            c.dimension = static_cast<uint8_t>(d);
            c.dream = dream;
            score->start(c, c.combat);
            const Mode& mode = dream ? lydian : *themes[d].mode;
            const int root = score->tone(0);
            EXPECT_LE(std::abs(root - themes[d].root), 1) << "theme " << d;
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(score->tone(k) - root, mode[static_cast<size_t>(k)])
                    << "theme " << d << (dream ? " dreaming" : "") << ", degree " << k;
            EXPECT_EQ(score->tone(7), root + 12) << "theme " << d;
            EXPECT_EQ(score->tone(-6), root - 12 + mode[1]) << "theme " << d;
        }
    }
}

// Over the first movement past the quiet opening, the kick comes only with a
// fight or a danger above its mark (seed 9 of theme 3 opens in the first
// movement; the later ones keep a kick of their own on every bar).
TEST(ScoreKick, OnlyAFightOrHighDangerBringsItIn)
{
    struct Case {
        const char* what;
        bool combat;
        float danger;
        bool kick;
    };
    const Case cases[] = {
        {"calm", false, 0.0f, false},
        {"danger under the mark", false, 0.6f, false},
        {"danger over the mark", false, 0.9f, true},
        {"a fight", true, 0.0f, true},
    };
    constexpr int kRate = 8000;
    constexpr uint32_t kBlock = 1024;
    constexpr uint32_t kKickBit = 1u << static_cast<int>(ProceduralScore::Instrument::Kick);
    auto score = std::make_unique<ProceduralScore>();
    std::vector<int16_t> out(kBlock * 2);
    for (const Case& c : cases) {
        ProceduralScore::Context ctx;
        ctx.seed = 9;
        ctx.dimension = 3;
        ctx.combat = c.combat;
        score->start(ctx, ctx.combat);
        score->ambience(0.0f, 0.0f, c.danger);
        // Theme 3 at 94 beats a minute: fourteen bars, the quiet first eight and six more.
        for (uint32_t done = 0; done < 36u * kRate; done += kBlock)
            score->render(out.data(), kBlock, kRate, 1.0f, false);
        EXPECT_GE(score->stats().bars, 13u) << c.what;
        EXPECT_EQ((score->stats().instruments & kKickBit) != 0, c.kick) << c.what;
    }
}
