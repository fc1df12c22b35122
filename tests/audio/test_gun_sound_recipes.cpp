// The fourteen dimensional gun sounds against their recipes' figures: every
// take rendered from its own seed at the bank's rate, exact take counts, and
// the loudest sample at the recipe's peak.
#include "selftest/GunSoundFigures.h"

#include "audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

void expectRecipesAt(const SoundBank& bank, float sampleRate)
{
    for (const gunsoundfigures::Registration& r : gunsoundfigures::kRegistrations) {
        const auto sid = static_cast<SoundId>(r.id);
        ASSERT_EQ(bank.variantCount(sid), r.takes) << SoundBank::name(sid);
        const std::vector<Sound>& takes = bank.variants(sid);
        for (size_t i = 0; i < takes.size(); ++i) {
            // the base seed stepped by 7919 per take
            const uint32_t seed = r.baseSeed + 7919u * static_cast<uint32_t>(i);
            const Sound want = gunsoundfigures::render(sid, seed, sampleRate);
            ASSERT_FALSE(want.pcm.empty()) << SoundBank::name(sid);
            EXPECT_EQ(takes[i].pcm.size(), want.pcm.size()) << SoundBank::name(sid) << " take " << i;
            EXPECT_TRUE(takes[i].pcm == want.pcm) << SoundBank::name(sid) << " take " << i;
            EXPECT_FALSE(takes[i].loop) << SoundBank::name(sid) << " take " << i;
            int loudest = 0;
            for (int16_t v : takes[i].pcm)
                loudest = std::max(loudest, std::abs(static_cast<int>(v)));
            const auto top = static_cast<int>(r.peak * 32767.0f);
            EXPECT_TRUE(loudest == top || loudest == top - 1) << SoundBank::name(sid) << " take " << i << ": " << loudest;
        }
    }
}

} // namespace

TEST(GunSoundRecipes, EveryTakeIsItsRecipeRenderedFromItsOwnSeed)
{
    auto bank = std::make_unique<SoundBank>();
    bank->generateDimensionalGuns(44100.0f);
    expectRecipesAt(*bank, 44100.0f);
}

// Every figure in seconds follows the rate: a rate written into a recipe shows here.
TEST(GunSoundRecipes, FiguresInSecondsFollowTheRate)
{
    auto full = std::make_unique<SoundBank>();
    full->generateDimensionalGuns(44100.0f);
    auto half = std::make_unique<SoundBank>();
    half->generateDimensionalGuns(22050.0f);
    expectRecipesAt(*half, 22050.0f);
    EXPECT_LT(half->get(SoundId::RevavariBlast).pcm.size(), full->get(SoundId::RevavariBlast).pcm.size());
}
