// The one-shot synthesis toolkit of the sound bank's recipes.

#include "audio/SynthKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tevak2;
using namespace tevak2::synth;

namespace {

constexpr float kRate = 44100.0f;

int peakOf(const Sound& s)
{
    // Samples are widened to int before abs, so -32768 gives 32768, which a 16-bit sample could
    // not hold.
    int p = 0;
    for (int16_t v : s.pcm)
        p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

} // namespace

TEST(SynthKit, FinishTrimsFadesAndNormalises)
{
    // Nothing or silence: sixteen zero samples.
    for (Buffer in : {Buffer{}, Buffer(5000, 0.0f), Buffer(3, 0.0f)}) {
        const Sound s = finish(in, kRate, 0.9f, 40.0f);
        // The three inputs are empty, long and shorter than sixteen samples, and each gives the
        // same result. A caller thus gets a sound with samples in it even when a recipe wrote
        // nothing.
        EXPECT_EQ(s.pcm, std::vector<int16_t>(16, 0));
        EXPECT_FALSE(s.loop);
    }

    // A quiet tail goes; a loud end stays, faded to zero at its last sample.
    Buffer tail(4000, 0.0f);
    // Only the first quarter of the buffer holds a tone; the other 3000 samples are the silence
    // that has to be cut.
    for (size_t i = 0; i < 1000; ++i)
        tail[i] = std::sin(0.2f * static_cast<float>(i));
    const size_t trimmed = finish(tail, kRate, 0.9f, 40.0f).pcm.size();
    EXPECT_GE(trimmed, 1000u);
    EXPECT_LT(trimmed, 2000u) << "the filter rings briefly after the cut";
    Buffer loud(2000);
    // The signal is at full strength up to its last sample, so there is nothing to trim and the
    // length stays 2000. The final zero can only come from the fade.
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i % 2) ? 0.8f : -0.8f;
    const Sound kept = finish(loud, kRate, 0.9f, 40.0f);
    EXPECT_EQ(kept.pcm.size(), 2000u);
    EXPECT_EQ(kept.pcm.back(), 0);

    // The largest sample lands on the requested peak (truncated).
    Buffer sine(8000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    // The input peaks at 0.3 and has to be raised to 0.72. That is 23592.24 in sample units, so
    // 23592 is expected, and one less is allowed for rounding.
    const int p = peakOf(finish(sine, kRate, 0.72f, 28.0f));
    EXPECT_TRUE(p == 23592 || p == 23591) << p;
}

TEST(SynthKit, GeneratorsKeepTheirDrawsAndLimits)
{
    // A mode above 0.45 of the rate adds nothing and takes no draw.
    Buffer buf;
    Rng rng = Rng::fromSeed(7);
    // Half the rate is 22050 Hz, above the limit of 19845. The unchanged state matters because an
    // extra draw would alter every random value that follows in a recipe.
    addModes(buf, kRate, 0, {{0.5f * kRate, 0.1f, 1.0f}}, rng, 0.001f);
    EXPECT_EQ(rng.state, Rng::fromSeed(7).state);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](float v) { return v == 0.0f; }));

    // A grain stream of no length calls nothing but still draws once.
    int calls = 0;
    // The generator still stands at its state for seed 7, so one step from that seed is the state
    // expected afterwards.
    addGrains(buf, kRate, 0, 0.0f, 100.0f, rng, [&](Buffer&, int, Rng&, float) { ++calls; });
    EXPECT_EQ(calls, 0);
    Rng expected = Rng::fromSeed(7);
    expected.next();
    EXPECT_EQ(rng.state, expected.state);

    // A negative start draws nothing and writes nothing.
    Buffer none;
    addNoise(none, kRate, -1, 0.1f, 1.0f, 1000.0f, 1.0f, 0.01f, 0.1f, rng, 0.0f);
    addBubble(none, kRate, -5, 2.0f, 1.0f, rng);
    EXPECT_TRUE(none.empty());
    // The expected state is still the one after the single grain draw, so neither call above has
    // moved the generator.
    EXPECT_EQ(rng.state, expected.state);

    // A zero seed becomes the golden-ratio constant.
    EXPECT_EQ(Rng::fromSeed(0).state, 0x9E3779B9u);
}

TEST(SynthKit, ChirpsClampTheirFrequencyAndSkipAnUnusedIndexCurve)
{
    Buffer slow, oneHz;
    // A pitch of 0.2 Hz gives the same samples as 1 Hz, so the lower limit is at least 1 Hz. The
    // empty index curve is accepted because its amount, the 0.0f before it, is zero.
    addChirp(slow, kRate, 0, 0.5f, [](float) { return 0.2f; }, [](float) { return 1.0f; }, 1.0f, 0.0f, {});
    addChirp(oneHz, kRate, 0, 0.5f, [](float) { return 1.0f; }, [](float) { return 1.0f; }, 1.0f, 0.0f, {});
    EXPECT_EQ(slow, oneHz);

    int indexCalls = 0;
    Buffer plain;
    const Curve index = [&](float) {
        ++indexCalls;
        return 2.0f;
    };
    addChirp(plain, kRate, 10, 0.1f, [](float) { return 440.0f; }, [](float) { return 1.0f; }, 1.0f, 0.0f, index);
    EXPECT_EQ(indexCalls, 0);
    // The start offset of 10 counts towards the length, followed by 0.1 s or 4410 samples.
    EXPECT_EQ(plain.size(), 10u + 4410u);
    EXPECT_EQ(plain[5], 0.0f) << "nothing before the start";
}

TEST(SynthKit, RecipesAreReproducible)
{
    auto splash = [](uint32_t seed) {
        return voiceSound(kRate, seed, 0.8f, [](Buffer& b, Rng& r) { splashInto(b, kRate, r, 1.0f, 0.4f); });
    };
    // The third seed shows that the sound really depends on its seed; without it, a recipe
    // ignoring the seed would pass.
    const Sound a = splash(23066), b = splash(23066), c = splash(23066 + 7919);
    EXPECT_EQ(a.pcm, b.pcm);
    EXPECT_NE(a.pcm, c.pcm);
    EXPECT_GT(peakOf(a), 20000);

    VoiceSpec spec;
    spec.duration = 0.3f;
    spec.pitch = glide(220.0f, 110.0f, 1.0f);
    spec.formants = [](float) { return std::array<float, 4>{700, 1200, 2600, 3500}; };
    const Sound v1 = voiceSound(kRate, 9, 0.7f, [&](Buffer& buf, Rng& r) { addVoice(buf, kRate, 0, spec, r); });
    const Sound v2 = voiceSound(kRate, 9, 0.7f, [&](Buffer& buf, Rng& r) { addVoice(buf, kRate, 0, spec, r); });
    EXPECT_EQ(v1.pcm, v2.pcm);
    // The voice is asked to last 0.3 s, or 13230 samples. The bound of 0.25 s leaves room for a
    // quiet end to be trimmed.
    EXPECT_GT(v1.pcm.size(), static_cast<size_t>(0.25f * kRate));

    const Sound n1 = noiseBurst(44100, 0.2f, 8.0f, 0.5f, 0.3f, 99);
    // A noise burst keeps its full length, 0.2 s times 44100, with nothing trimmed.
    EXPECT_EQ(n1.pcm.size(), 8820u);
    EXPECT_EQ(n1.pcm, noiseBurst(44100, 0.2f, 8.0f, 0.5f, 0.3f, 99).pcm);
}

TEST(SynthKit, CurvesHaveTheirShapes)
{
    // The glide moves by equal ratios, not equal steps: halfway from 100 to 400 is 200, where a
    // straight line would give 250.
    const Curve g = glide(100.0f, 400.0f, 1.0f);
    EXPECT_FLOAT_EQ(g(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(g(0.5f), 200.0f);
    EXPECT_FLOAT_EQ(g(1.0f), 400.0f);
    // The swell peaks at 0.25 and rises in a straight line, so half that time gives 0.5.
    const Curve swell = envSwell(0.25f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(swell(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(swell(0.125f), 0.5f);
    EXPECT_FLOAT_EQ(swell(1.0f), 0.0f);
    // The attack lasts 0.1 s, so 0.05 s reaches half height. At the full length of 1 s the value
    // must be exactly zero, so that the sound does not end on a step.
    const Curve ad = envAD(1.0f, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(ad(0.05f), 0.5f);
    EXPECT_FLOAT_EQ(ad(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(ad(1.0f), 0.0f) << "closing ramp";
    // The phase is counted in whole turns, so a quarter turn is the top of the wave. The negative
    // phase below must wrap round instead of indexing before the table.
    EXPECT_NEAR(tableSine(0.25), 1.0f, 1e-6f);
    EXPECT_NEAR(tableSine(-0.25), -1.0f, 1e-6f);
}
