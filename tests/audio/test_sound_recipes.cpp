// The recipes of the sound bank: the driver's own sounds, the builders and the
// overseer's lines, at the rates the game and the checks use.

#include "audio/SoundBuilders.h"
#include "audio/SoundRecipes.h"
#include "audio/Tevak8dosLines.h"
#include "block/BlockRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using namespace tevak2;

namespace {

// One family's takes, made the way the bank makes them.
std::map<SoundId, std::vector<Sound>> madeRecipeTakes(void (*family)(recipes::TakeList&, float), float rate)
{
    // The family only lists jobs; the samples are computed when make is called on each one below.
    recipes::TakeList jobs;
    family(jobs, rate);
    std::map<SoundId, std::vector<Sound>> out;
    for (recipes::TakeJob& j : jobs) {
        auto& list = out[j.id];
        // Jobs may come in any take order, so the list grows to fit the highest take seen and
        // never shrinks. If take 2 came first the list would get three slots, with 0 and 1 left
        // empty until their own jobs run.
        list.resize(std::max(list.size(), static_cast<size_t>(j.take) + 1));
        list[static_cast<size_t>(j.take)] = j.make();
    }
    return out;
}

} // namespace

TEST(SoundRecipes, TheDriversOwnSoundsKeepTheirLengthsInSeconds)
{
    auto full = madeRecipeTakes(recipes::movesetTakes, 44100);
    auto half = madeRecipeTakes(recipes::movesetTakes, 22050);
    // 41895 samples at 22050 Hz are 1.9 s. The slap below is 0.17 s, or 3748.5 samples, cut down
    // to 3748.
    EXPECT_EQ(half[SoundId::SolGameOver][0].pcm.size(), 41895u);
    EXPECT_EQ(half[SoundId::RulerSlap][0].pcm.size(), 3748u);
    // The first tone sample is already past phase zero.
    EXPECT_EQ(full[SoundId::ToskoBounce][0].pcm.size(), static_cast<size_t>(0.34f * 44100));
    EXPECT_NE(full[SoundId::SolJump][0].pcm[0], 0);
    const Sound& gust = full[SoundId::TornadoGust][0];
    EXPECT_LE(gust.pcm.size(), static_cast<size_t>(2.1f * 44100));
    // The peak is 0.8 of 32767, which is 26213.6 and is cut to 26213. The loudest sample may lie
    // on either side of zero, so the positive and the negative value are both accepted.
    EXPECT_EQ(*std::max_element(gust.pcm.begin(), gust.pcm.end(),
                                [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }) == 26213 ||
                  *std::min_element(gust.pcm.begin(), gust.pcm.end()) == -26213,
              true);

    auto cars = madeRecipeTakes(recipes::vehicleAndPortalTakes, 44100);
    const Sound& engine = cars[SoundId::CarEngine][0];
    // 7672 is eight periods of 959 samples. Holding whole periods lets the loop run from its end
    // back to its start without a jump.
    ASSERT_EQ(engine.pcm.size(), 7672u);
    EXPECT_TRUE(engine.loop);
    for (size_t i = 0; i + 959 < engine.pcm.size(); ++i)
        ASSERT_EQ(engine.pcm[i], engine.pcm[i + 959]) << i;
    // 3832 is eight periods of 479 samples. The period is a whole number of samples at each rate,
    // so the length is not exactly half of 7672.
    EXPECT_EQ(madeRecipeTakes(recipes::vehicleAndPortalTakes, 22050)[SoundId::CarEngine][0].pcm.size(), 3832u);
    // The pump's second click starts 0.2 s in, after a stretch of silence.
    const Sound& pump = cars[SoundId::ShotgunPump][0];
    // 0.2 s at 44100 Hz is sample 8820, so 8819 is the last one before the second click. The
    // length check has to come first because that index is read next.
    ASSERT_GT(pump.pcm.size(), 8820u);
    EXPECT_EQ(pump.pcm[8819], 0);
    for (const auto& [id, takes] : cars) {
        ASSERT_EQ(takes.size(), 1u);
        EXPECT_EQ(takes[0].loop, id == SoundId::CarEngine) << SoundBank::name(id);
    }
}

TEST(SoundRecipes, FootstepsFollowTheirMaterialAndSeed)
{
    const Sound a = synth::footstep(22050, SfxMaterial::Stone, 22273);
    EXPECT_EQ(a.pcm, synth::footstep(22050, SfxMaterial::Stone, 22273).pcm);
    EXPECT_NE(a.pcm, synth::footstep(22050, SfxMaterial::Stone, 22273 ^ 2583).pcm);
    // 20 has no footstep of its own and gets the stone one, matching the bank's own fallback for
    // unknown materials.
    EXPECT_EQ(synth::footstep(22050, static_cast<SfxMaterial>(20), 77).pcm, synth::footstep(22050, SfxMaterial::Stone, 77).pcm);
    EXPECT_NE(synth::footstep(22050, SfxMaterial::Metal, 77).pcm, synth::footstep(22050, SfxMaterial::Stone, 77).pcm);
    ASSERT_GE(a.pcm.size(), 16u);
    int peak = 0;
    for (int16_t v : a.pcm)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // 0.72 of 32767 is 23592.24, so the peak must be from 23590 to 23592.
    EXPECT_LE(peak, static_cast<int>(0.72f * 32767));
    EXPECT_GE(peak, static_cast<int>(0.72f * 32767) - 2);

    // Materials without a row of their own borrow one.
    EXPECT_EQ(recipes::breakSound(8000, SfxMaterial::Water, 5).pcm, recipes::breakSound(8000, SfxMaterial::Stone, 5).pcm);
    // Both calls use the seed 5, so any difference between the samples could come only from the
    // material's settings. Equal samples mean that the two materials share them.
    EXPECT_EQ(recipes::breakSound(8000, SfxMaterial::Plant, 5).pcm, recipes::breakSound(8000, SfxMaterial::Grass, 5).pcm);
    EXPECT_EQ(recipes::placeSound(8000, SfxMaterial::None, 5).pcm, recipes::placeSound(8000, SfxMaterial::Stone, 5).pcm);
    EXPECT_EQ(recipes::placeSound(8000, SfxMaterial::Cloth, 5).pcm, recipes::placeSound(8000, SfxMaterial::Snow, 5).pcm);
}

TEST(SoundRecipes, OverseerLinesCountTheirWords)
{
    struct Case {
        const char* text;
        int words;
    };
    // Only spaces separate words, so the tab case counts as one. Runs of spaces and spaces at the
    // ends add nothing, and an empty text still counts as one word.
    const Case cases[] = {{"", 1}, {"one", 1}, {"  two  words ", 2}, {"tab\tinside", 1}, {"a b c", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(tevak8dosWordCount(c.text), c.words) << '"' << c.text << '"';
    // Valid lines are 0 to 36, so 37 is the first value past the end. Comparing addresses shows
    // that it yields the Wake entry itself.
    EXPECT_EQ(&tevak8dosLine(static_cast<Tevak8dosLine>(37)), &tevak8dosLine(Tevak8dosLine::Wake));
    EXPECT_EQ(tevak8dosWordCount(tevak8dosLine(static_cast<Tevak8dosLine>(6)).text), 10);

    auto clips = madeRecipeTakes(recipes::overseerVoiceTakes, 8000);
    ASSERT_EQ(clips.size(), 37u);
    for (int n = 0; n < kTevak8dosLineCount; ++n) {
        const auto id = static_cast<SoundId>(89 + n);
        const Tevak8dosLineText& line = tevak8dosLine(static_cast<Tevak8dosLine>(n));
        // The sound's name and the line's file name must agree, because recordings are looked up
        // by the sound's name.
        EXPECT_STREQ(SoundBank::name(id), line.file);
        EXPECT_GT(tevak8dosWordCount(line.text), 3) << line.file;
        ASSERT_EQ(clips[id].size(), 1u);
        EXPECT_FALSE(clips[id][0].pcm.empty()) << line.file;
        // The seconds in the table are an upper limit for the generated speech: a line listed at 4
        // s must come out under 32000 samples at this rate.
        EXPECT_LT(clips[id][0].pcm.size(), static_cast<size_t>(line.seconds * 8000)) << line.file;
    }
}

TEST(SoundRecipes, BedsAreOneLoopOfTheirLength)
{
    // The entries are in id order from 131, so the first one, 3.2 s, means 12800 samples at 4000
    // Hz for id 131.
    const float seconds[] = {3.2f, 3.6f, 4.0f, 3.4f, 4.0f, 4.4f, 4.2f, 4.8f, 4.0f, 3.6f};
    auto beds = madeRecipeTakes(recipes::portalBedTakes, 4000);
    ASSERT_EQ(beds.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const auto id = static_cast<SoundId>(131 + k);
        ASSERT_EQ(beds[id].size(), 1u);
        EXPECT_EQ(beds[id][0].pcm.size(), static_cast<size_t>(4000.0f * seconds[k])) << SoundBank::name(id);
        // The flag stays off even though the bank's isLoopBed answers true for these ids.
        EXPECT_FALSE(beds[id][0].loop);
    }
}

// The dimensional guns' family lists each gun's shot before the portal sound it
// leads to, then the equip and step sounds, each id's takes together.
TEST(SoundRecipes, DimensionalGunTakesComeInTheirOrder)
{
    recipes::TakeList jobs;
    recipes::dimensionalGunTakes(jobs, 8000);
    std::vector<int> ids;
    for (const recipes::TakeJob& j : jobs) {
        // Only neighbouring repeats are merged. If an id's takes were split by another sound, the
        // id would appear twice and the comparison would fail.
        if (ids.empty() || ids.back() != static_cast<int>(j.id))
            ids.push_back(static_cast<int>(j.id));
    }
    const std::vector<int> expected = {78, 79, 80, 81, 82, 83, 84, 85, 75, 76, 77, 86, 87, 88};
    EXPECT_EQ(ids, expected);
    // The 45 jobs are spread over the 14 ids listed above, so this also notices a take being added
    // or dropped, which the list of ids cannot show.
    EXPECT_EQ(jobs.size(), 45u);
}
