// The effect processors and the seamless-loop toolkit of the sound bank.

#include "audio/LoopSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tevak2;
using namespace tevak2::synth;

namespace {

constexpr float kLoopTestRate = 8000.0f;

// The step across the wrap against the largest step inside the loop.
void expectLoopSeamless(const Buffer& b, const char* what)
{
    ASSERT_GT(b.size(), 2u) << what;
    float inside = 0.0f;
    for (size_t i = 1; i < b.size(); ++i)
        inside = std::max(inside, std::fabs(b[i] - b[i - 1]));
    EXPECT_GT(inside, 0.0f) << what << " made nothing";
    EXPECT_LE(std::fabs(b.front() - b.back()), inside * 1.05f + 1e-6f) << what;
}

int loopCrossings(const Buffer& b)
{
    int n = 0;
    for (size_t i = 1; i < b.size(); ++i)
        n += (b[i] >= 0.0f) != (b[i - 1] >= 0.0f) ? 1 : 0;
    return n;
}

} // namespace

TEST(LoopSynth, EveryGeneratorWrapsWithoutAStep)
{
    const LoopSpec spec{kLoopTestRate, 6000};
    struct Case {
        const char* name;
        void (*make)(Buffer&, const LoopSpec&, Rng&);
    };
    const Case cases[] = {
        {"tone", [](Buffer& b, const LoopSpec& s, Rng&) { loopTone(b, s, 203.3f, 0.5f, 4, 30, 1.3f, 0.5f, 0.2f, 1); }},
        {"fm", [](Buffer& b, const LoopSpec& s, Rng&) { loopFM(b, s, 310, 155, 2, 0.4f, 0.7f, 0.5f, 3, 0.3f); }},
        {"saw", [](Buffer& b, const LoopSpec& s, Rng&) { loopSaw(b, s, 97, 0.5f, 3, 20, 1, 1); }},
        {"noise", [](Buffer& b, const LoopSpec& s, Rng& r) {
             loopNoise(b, s, r, 0.3f, FilterType::BandPass, 2, [](float t) { return 900 + 400 * std::sin(6.2831853f * t); },
                       nullptr);
         }},
        {"grains", [](Buffer& b, const LoopSpec& s, Rng& r) {
             // Late grains ring past the end and must fold into the start.
             loopGrains(b, s, 40, r, [](Buffer& g, int p, Rng&) {
                 const size_t end = static_cast<size_t>(p) + 400;
                 if (g.size() < end)
                     g.resize(end, 0.0f);
                 for (size_t j = 0; j < 400; ++j)
                     g[static_cast<size_t>(p) + j] += std::sin(0.3f * static_cast<float>(j)) * std::exp(-0.01f * static_cast<float>(j));
             });
         }},
        {"reverb", [](Buffer& b, const LoopSpec& s, Rng&) {
             loopTone(b, s, 180, 0.5f);
             loopReverb(b, s, 0.6f, 0.85f, 0.3f);
         }},
    };
    for (const Case& c : cases) {
        Buffer b(spec.length, 0.0f);
        Rng rng = Rng::fromSeed(17);
        c.make(b, spec, rng);
        expectLoopSeamless(b, c.name);
        const Sound finished = finishLoop(b, spec.sampleRate, 0.5f, 60);
        ASSERT_EQ(finished.pcm.size(), spec.length) << c.name;
        Buffer asFloat(finished.pcm.begin(), finished.pcm.end());
        expectLoopSeamless(asFloat, c.name);
    }
}

TEST(LoopSynth, TonesRoundToWholeCyclesAndStopBelowNyquist)
{
    Buffer b(static_cast<size_t>(44100 * 1.5), 0.0f);
    loopTone(b, {44100, b.size()}, 440, 1);
    EXPECT_EQ(loopCrossings(b), 2 * 660 - 1);
    Buffer second(44100, 0.0f);
    loopTone(second, {44100, second.size()}, 440.4f, 1);
    EXPECT_EQ(loopCrossings(second), 2 * 440 - 1);

    Buffer high(1000, 0.0f);
    loopTone(high, {kLoopTestRate, high.size()}, 0.45f * kLoopTestRate, 1);
    EXPECT_TRUE(std::all_of(high.begin(), high.end(), [](float x) { return x == 0.0f; }));

    // A constant loop finishes to silence, at its full length; nothing finishes to nothing.
    const Sound flat = finishLoop(Buffer(8000, 0.3f), kLoopTestRate, 0.5f, 30);
    ASSERT_EQ(flat.pcm.size(), 8000u);
    EXPECT_TRUE(std::all_of(flat.pcm.begin(), flat.pcm.end(), [](int16_t x) { return x == 0; }));
    EXPECT_TRUE(finishLoop({}, kLoopTestRate, 0.5f, 30).pcm.empty());
}

TEST(SynthEffects, ReverbTailsEndOnceInaudible)
{
    // Wet 0 adds nothing but still grows the buffer, cut at a multiple of 1024.
    Buffer dry(3000, 0.0f);
    dry[10] = 1.0f;
    Buffer b = dry;
    addReverb(b, kLoopTestRate, 0.0f, 0.8f, 0.3f, 2.0f);
    ASSERT_GT(b.size(), dry.size());
    EXPECT_EQ(b.size() % 1024, 0u);
    EXPECT_TRUE(std::equal(dry.begin(), dry.end(), b.begin()));
    EXPECT_TRUE(std::all_of(b.begin() + 3000, b.end(), [](float x) { return x == 0.0f; }));

    // A silent buffer never passes the check and keeps its whole tail.
    Buffer silent(1000, 0.0f);
    addReverb(silent, kLoopTestRate, 0.5f, 0.8f, 0.3f, 1.0f);
    EXPECT_EQ(silent.size(), 1000u + 8000u);

    // A wet tail rings after the dry sound and is cut well before the full tail.
    Buffer wet = dry;
    addReverb(wet, kLoopTestRate, 0.4f, 0.8f, 0.3f, 10.0f);
    EXPECT_LT(wet.size(), 3000u + 80000u);
    EXPECT_TRUE(std::any_of(wet.begin() + 3000, wet.end(), [](float x) { return x != 0.0f; }));
}

TEST(SynthEffects, ProcessorsKeepTheirLimits)
{
    // The flanger keeps the length, and a sweep beyond 0..1 acts as clamped.
    Buffer a(2000), b(2000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = b[i] = std::sin(0.05f * static_cast<float>(i));
    addFlange(a, kLoopTestRate, 1, 5, [](float t) { return 3.0f * t - 1.0f; }, 0.5f);
    addFlange(b, kLoopTestRate, 1, 5, [](float t) { return std::clamp(3.0f * t - 1.0f, 0.0f, 1.0f); }, 0.5f);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 2000u);
    Buffer empty;
    addFlange(empty, kLoopTestRate, 1, 5, [](float) { return 0.5f; }, 0.5f);
    EXPECT_TRUE(empty.empty());

    // A crackle shorter than half its first interval is silent but takes its one draw.
    Rng crackle = Rng::fromSeed(5), reference = Rng::fromSeed(5);
    Buffer quiet(100, 0.0f);
    addCrackle(quiet, kLoopTestRate, 0, 1e-6f, [](float) { return 1.0f; }, 1, crackle, 1);
    reference.next();
    EXPECT_EQ(crackle.state, reference.state);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float x) { return x == 0.0f; }));

    // Swept noise does nothing at a negative start or without a duration, and stays finite
    // with a cutoff beyond half the rate.
    Rng rng = Rng::fromSeed(9);
    Buffer swept(10, 0.0f);
    addSweptNoise(swept, kLoopTestRate, -1, 0.1f, [](float) { return 500.0f; }, 1, nullptr, 1, rng, FilterType::BandPass);
    addSweptNoise(swept, kLoopTestRate, 0, 0.0f, [](float) { return 500.0f; }, 1, nullptr, 1, rng, FilterType::BandPass);
    EXPECT_EQ(swept.size(), 10u);
    addSweptNoise(swept, kLoopTestRate, 0, 0.1f, [](float) { return 9000.0f; }, 1, nullptr, 1, rng, FilterType::HighPass);
    ASSERT_EQ(swept.size(), 800u);
    EXPECT_TRUE(std::all_of(swept.begin(), swept.end(), [](float x) { return std::isfinite(x); }));
}
