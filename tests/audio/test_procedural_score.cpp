// The procedural score: determinism, composition rules, piece changes and the WAV export.

#include "support/AudioTestSupport.h"

#include "audio/ProceduralScore.h"
#include "support/SaveFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

using Context = ProceduralScore::Context;

Context ctx(uint32_t seed, uint8_t dimension, uint8_t biome = 0xFF)
{
    Context c;
    c.seed = seed;
    c.dimension = dimension;
    c.biome = biome;
    return c;
}

// Renders `frames` frames in calls of `block` frames.
std::vector<int16_t> run(ProceduralScore& s, size_t frames, uint32_t block = 512, int rate = 44100,
                         float gain = 1.0f)
{
    std::vector<int16_t> out(frames * 2, 0);
    for (size_t done = 0; done < frames;) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, frames - done));
        // The last argument is the low-notes-only switch, always off here; the test that needs it
        // calls render itself.
        s.render(out.data() + done * 2, n, rate, gain, false);
        done += n;
    }
    return out;
}

} // namespace

TEST(ProceduralScore, TempoFollowsMenuDreamAndCombat)
{
    struct Case {
        Context context;
        bool combat;
        float minTempo, maxTempo;
    };
    // The context named both joins the dream flag with combat to see which decides: its range from
    // 96 up rules out the dream tempo of 48.
    Context menu13 = ctx(5, 13), menu2 = ctx(5, 2), dream = ctx(5, 2), both = ctx(5, 1);
    menu13.menu = menu2.menu = true;
    dream.dream = both.dream = true;
    const Case cases[] = {
        {menu13, false, 132, 132}, {menu2, false, 68, 68}, {dream, false, 48, 48}, {ctx(5, 2), true, 96, 96},
        {both, true, 96, 200},     {ctx(5, 1), false, 110, 114}, // palette 112 +- 2
    };
    auto score = std::make_unique<ProceduralScore>();
    // One score serves all cases: start replaces the running piece at once, unlike request, which
    // waits for the phrase boundary.
    for (const Case& c : cases) {
        score->start(c.context, c.combat);
        EXPECT_GE(score->stats().tempo, c.minTempo) << int(c.context.dimension);
        EXPECT_LE(score->stats().tempo, c.maxTempo) << int(c.context.dimension);
    }
}

TEST(ProceduralScore, APieceChangeFadesOutTheEndOfThePhraseAndABiomeChangeDoesNot)
{
    // Dimension 0 has no swing: sixteenth k starts about k * T frames in.
    auto probe = std::make_unique<ProceduralScore>();
    probe->start(ctx(11, 0), false);
    // Frames in a sixteenth, a quarter of a beat: at tempo 90 it would be 7350, and the phrase of
    // 64 sixteenths 470,400.
    const double T = 44100.0 * 60.0 / probe->stats().tempo / 4.0;
    const auto frameOf = [&](int step) { return static_cast<size_t>(step * T); };

    struct Case {
        Context request;
        bool combat;
        bool fades;
    };
    // Only the biome changes without a fade; a new seed, a new dimension or the switch to combat
    // makes a new piece.
    const Case cases[] = {
        {ctx(11, 0, 3), false, false}, {ctx(12, 0), false, true}, {ctx(11, 4), false, true}, {ctx(11, 0), true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.request.seed << " dimension " << int(c.request.dimension)
                                        << " combat " << c.combat);
        auto ref = std::make_unique<ProceduralScore>();
        auto changed = std::make_unique<ProceduralScore>();
        ref->start(ctx(11, 0), false);
        changed->start(ctx(11, 0), false);
        // The request comes at sixteenth 20, well inside the phrase, so a change made too early
        // would part the two renders before sixteenth 48.
        const size_t lead = frameOf(20);
        const std::vector<int16_t> a0 = run(*ref, lead);
        const std::vector<int16_t> b0 = run(*changed, lead);
        changed->request(c.request, c.combat);
        EXPECT_EQ(changed->context().seed, 11u) << "nothing changes at once";
        // Stops 50 frames short of sixteenth 64, because the request is taken at that boundary and
        // the comparison must not reach into the next piece.
        const size_t rest = frameOf(64) - lead - 50;
        const std::vector<int16_t> a = run(*ref, rest);
        const std::vector<int16_t> b = run(*changed, rest);
        const size_t fadeStart = (frameOf(48) - lead - 50) * 2; // the fade starts once sixteenth 48 is composed
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(fadeStart), b.begin()));
        // The second half of the fade, from sixteenth 56 on, counted in samples from the request.
        const size_t tail = (frameOf(56) - lead) * 2;
        const double ea = energy(a.data() + tail, a.size() - tail);
        const double eb = energy(b.data() + tail, b.size() - tail);
        // The combat case keeps the same context, so the checks after the boundary cannot tell it
        // apart; the drop in energy here is what shows it.
        if (c.fades)
            EXPECT_LT(eb, 0.3 * ea);
        else
            EXPECT_EQ(a, b);
        // Crosses the boundary: 50 frames were left, so this ends about 150 frames into the next
        // phrase.
        run(*changed, 200);
        EXPECT_EQ(changed->context().seed, c.request.seed) << "taken at the boundary";
        EXPECT_EQ(changed->context().dimension, c.request.dimension);
        EXPECT_EQ(changed->context().biome, c.request.biome);
    }
}

TEST(ProceduralScore, RenderLeavesTheBufferAloneWhenItCannotPlay)
{
    auto score = std::make_unique<ProceduralScore>();
    std::vector<int16_t> buf(1024, 123);
    score->render(buf.data(), 512, 44100, 1.0f, false); // not started
    // From here on the score is running, so it is the arguments that stop it: rates just outside
    // 8000 to 96,000 and a null buffer.
    score->start(ctx(1, 0), false);
    score->render(buf.data(), 512, 7999, 1.0f, false);
    score->render(buf.data(), 512, 96001, 1.0f, false);
    score->render(nullptr, 512, 44100, 1.0f, false);
    EXPECT_EQ(buf, std::vector<int16_t>(1024, 123));
}

TEST(ProceduralScore, LowNotesOnlyQuietensTheUpperVoices)
{
    auto full = std::make_unique<ProceduralScore>();
    auto low = std::make_unique<ProceduralScore>();
    // The same context gives both scores the same piece, so a difference in energy comes from the
    // last render argument.
    full->start(ctx(42, 3), false);
    low->start(ctx(42, 3), false);
    // 172 * 1024 is 176,128 frames, 3.99 s, so the loop needs no shorter last call.
    constexpr size_t kFrames = 172 * 1024; // four seconds in whole blocks
    std::vector<int16_t> a(kFrames * 2, 0), b(a.size(), 0);
    for (size_t f = 0; f < kFrames; f += 1024) {
        full->render(a.data() + f * 2, 1024, 44100, 1.0f, false);
        low->render(b.data() + f * 2, 1024, 44100, 1.0f, true);
    }
    EXPECT_LT(energy(b.data(), b.size()), 0.7 * energy(a.data(), a.size()));
    EXPECT_GT(energy(b.data(), b.size()), 0.0);
}

TEST(ProceduralScore, ExportWritesAFadedWavFile)
{
    ScratchDir dir;
    // Lengths of 0 and 1801 seconds are refused without leaving a file, as the two exists checks
    // confirm.
    EXPECT_FALSE(ProceduralScore::exportWav(dir.file("zero.wav"), ctx(1, 0), false, 0));
    EXPECT_FALSE(ProceduralScore::exportWav(dir.file("long.wav"), ctx(1, 0), false, 1801));
    EXPECT_FALSE(std::filesystem::exists(dir.file("zero.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("long.wav")));
    EXPECT_FALSE(ProceduralScore::exportWav(dir.file("no/such/folder.wav"), ctx(1, 0), false, 1));

    ASSERT_TRUE(ProceduralScore::exportWav(dir.file("one.wav"), ctx(1, 0), false, 1));
    const std::vector<uint8_t> bytes = readFile(dir.file("one.wav"));
    // 44 header bytes plus 44,100 frames of 4 bytes.
    ASSERT_EQ(bytes.size(), 176444u);
    const std::array<uint8_t, 44> expectedHeader = wavHeader(2, 44100, 176400);
    EXPECT_TRUE(std::equal(expectedHeader.begin(), expectedHeader.end(), bytes.begin()));

    // The whole second lies in the two-second fade: frame i is the render at gain 0.9 times (44100 - i) / 88200.
    auto score = std::make_unique<ProceduralScore>();
    score->start(ctx(1, 0), false);
    const std::vector<int16_t> live = run(*score, 44100, 512, 44100, 0.9f);
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data() + 44);
    // The step of 997 picks 45 frames over the second, from a factor of 0.5 at frame 0 down to
    // about 0.003 at frame 43,868.
    for (size_t i = 0; i < 44100; i += 997) {
        const float fade = static_cast<float>(44100 - i) / 88200.0f;
        EXPECT_EQ(pcm[i * 2], static_cast<int16_t>(static_cast<float>(live[i * 2]) * fade)) << i;
    }
}

// An export stopped part way, as by a full disk, says so and keeps the earlier file whole.
TEST(ProceduralScore, AnExportCutShortKeepsTheEarlierFile)
{
    ScratchDir dir;
    const std::string path = dir.file("score.wav");
    ASSERT_TRUE(ProceduralScore::exportWav(path, ctx(1, 0), false, 1));
    const std::vector<uint8_t> before = readFile(path);
    // Two seconds are 352,844 bytes: the writes stop after the first 100,000.
    EXPECT_FALSE(testsupport::saveWithFileLimit(
        100000, [&] { return ProceduralScore::exportWav(path, ctx(2, 0), false, 2); }))
        << "the cut-short export was reported as done";
    // The second export differs in seed and length, so a partly overwritten file would not compare
    // equal.
    EXPECT_EQ(readFile(path), before);
    // Nothing may stay behind under the .tmp name either, or a failed export would leave its
    // partial bytes in the folder.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
