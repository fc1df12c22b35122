/*
 * Registers one spoken take for each console line, built by strings of synthetic vowels in place
 * of recorded words. The word count of the line's text sets the number of syllables, and a
 * generator seeded from the line number picks their vowels.
 */
#include "audio/SoundRecipes.h"
#include "audio/SynthKit.h"
#include "audio/Tevak8dosLines.h"

#include <algorithm>

namespace tevak2::recipes {

using namespace synth;

namespace {

const std::array<float, 4> kOverseerVowels[5] = {
    {730, 1090, 2440, 3400}, {530, 1840, 2480, 3500}, {270, 2290, 3010, 3700},
    {570, 840, 2410, 3300},  {300, 870, 2240, 3200},
};

// One robotic syllable per word at a steady pitch and pace, so the clip follows the text's rhythm.
Sound overseerLine(float sr, int line)
{
    const int words = tevak8dosWordCount(tevak8dosLine(static_cast<Tevak8dosLine>(line)).text);
    Rng rng = Rng::fromSeed(3333u + 977u * static_cast<uint32_t>(line));
    Buffer buf;
    for (int k = 0; k < words; ++k) {
        // The factor 4.99 keeps the index at 4 or below even for a draw of 1. Equal picks give a
        // steady vowel, others a glide.
        const auto& a = kOverseerVowels[static_cast<int>(4.99f * rng.uniform())];
        const auto& b = kOverseerVowels[static_cast<int>(4.99f * rng.uniform())];
        VoiceSpec v;
        v.duration = 0.17f;
        v.pitch = [](float) { return 212.0f; };
        v.formants = [a, b](float t) {
            const float x = std::clamp(t, 0.0f, 1.0f);
            std::array<float, 4> f;
            for (size_t i = 0; i < 4; ++i)
                f[i] = a[i] + (b[i] - a[i]) * x;
            return f;
        };
        v.jitter = 0;
        v.shimmer = 0.01f;
        v.breath = 0.02f;
        v.creak = 0;
        v.attack = 0.015f;
        v.release = 0.05f;
        v.gain = 0.9f;
        // Syllables start 0.22 s apart and last 0.17 s, leaving a 0.05 s gap.
        addVoice(buf, sr, static_cast<int>(static_cast<float>(k) * 0.22f * sr), v, rng);
    }
    return finish(std::move(buf), sr, 0.55f, 120);
}

} // namespace

void overseerVoiceTakes(TakeList& list, float sr)
{
    for (int n = 0; n < kTevak8dosLineCount; ++n)
        addSingle(list, static_cast<SoundId>(static_cast<int>(SoundId::Tevak8dosWake) + n),
                  [sr, n] { return overseerLine(sr, n); });
}

} // namespace tevak2::recipes
