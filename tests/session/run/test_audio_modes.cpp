// The offline sound tools of the command line: score rendering and effect export.

#include "support/ArgvWords.h"
#include "support/AudioTestSupport.h"

#include "audio/SoundBank.h"
#include "session/run/RunModes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

using test::ArgvWords;

// Runs the mode scan and returns its status with what it printed.
std::pair<std::optional<int>, std::string> runMode(std::vector<std::string> args)
{
    // The words need a named owner here, because argc and argv are asked of the same object and
    // the pointers have to hold throughout the call.
    ArgvWords a(std::move(args));
    // Every capture must be closed by GetCapturedStdout, since googletest allows one stdout
    // capture at a time. An empty status means that no mode option was taken.
    testing::internal::CaptureStdout();
    const std::optional<int> status = runModeOption(a.argc(), a.argv());
    return {status, testing::internal::GetCapturedStdout()};
}

} // namespace

// The second run puts "--seed" before the mode option, so the equal files also show that the order
// of options doesn't matter. The third run differs from the first in its seed and file name.
TEST(AudioModes, RenderScoreWritesTheSameFileForTheSameSeed)
{
    ScratchDir dir;
    const auto [s1, out1] = runMode({"tevak2", "--render-score", dir.file("a.wav"), "--seconds", "3", "--seed", "9"});
    const auto [s2, out2] = runMode({"tevak2", "--seed", "9", "--render-score", dir.file("b.wav"), "--seconds", "3"});
    const auto [s3, out3] = runMode({"tevak2", "--render-score", dir.file("c.wav"), "--seconds", "3", "--seed", "10"});
    ASSERT_EQ(s1, 0);
    ASSERT_EQ(s2, 0);
    ASSERT_EQ(s3, 0);
    EXPECT_EQ(out1, "rendered procedural score: " + dir.file("a.wav") + " (Where the Light Returns, 3 seconds)\n");
    const std::vector<uint8_t> a = readFile(dir.file("a.wav"));
    // A 44-byte header, then 176400 bytes for each second: 44 + 3 * 176400 = 529244.
    EXPECT_EQ(a.size(), 44u + 3u * 176400u);
    EXPECT_EQ(a, readFile(dir.file("b.wav")));
    EXPECT_NE(a, readFile(dir.file("c.wav")));
}

TEST(AudioModes, RenderScoreOptionsAreClamped)
{
    ScratchDir dir;
    struct Case {
        std::vector<std::string> extra;
        size_t bytes;
        const char* printed;
    };
    // Zero seconds is raised to one. Dimension 99 and dimension "x" both run, but they end at
    // different titles, so a number out of range is not treated like a word that is no number.
    const Case cases[] = {
        {{"--seconds", "0"}, 44 + 176400, "(Where the Light Returns, 1 seconds)"},
        {{"--seconds", "1", "--music-dimension", "99"}, 44 + 176400, "(Postcards from Rovedurar, 1 seconds)"},
        {{"--seconds", "1", "--music-dimension", "x", "--dream-score", "--combat-score"}, 44 + 176400,
         "(Where the Light Returns, 1 seconds)"},
    };
    // All rows write to the same s.wav, so each size check also relies on the new run replacing
    // the old file.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"tevak2", "--render-score", dir.file("s.wav")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto [status, printed] = runMode(args);
        EXPECT_EQ(status, 0);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(readFile(dir.file("s.wav")).size(), c.bytes);
    }
    // The folder "none" doesn't exist and the score tool doesn't create it, hence status 1. The
    // effect export below does create its nested target.
    const auto [failed, line] = runMode({"tevak2", "--render-score", dir.file("none/s.wav"), "--seconds", "1"});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(line.rfind("failed procedural score: ", 0), 0u) << line;

    // Without its path the option is no mode.
    EXPECT_FALSE(runMode({"tevak2", "--render-score"}).first.has_value());
    EXPECT_FALSE(runMode({"tevak2", "--sfxexport"}).first.has_value());
}

TEST(AudioModes, SfxExportWritesEveryTake)
{
    ScratchDir dir;
    const std::string target = dir.file("deep/er/sfx");
    const auto [status, printed] = runMode({"tevak2", "--sfxexport", target});
    EXPECT_EQ(status, 0);
    // The message goes on with the time taken, which varies, so only its start is compared.
    EXPECT_EQ(printed.rfind("sfx export: 150 takes in " + target + " (generated in ", 0), 0u) << printed;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(target)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 150u);
    const std::vector<uint8_t> pickup = readFile(target + "/pickup.wav");
    // Stops the test on a short file: the subtraction below would wrap around and std::equal would
    // read past the end.
    ASSERT_GE(pickup.size(), 44u);
    const std::array<uint8_t, 44> header = wavHeader(1, 44100, static_cast<uint32_t>(pickup.size() - 44));
    EXPECT_TRUE(std::equal(header.begin(), header.end(), pickup.begin()));
    EXPECT_TRUE(std::filesystem::exists(target + "/" + SoundBank::name(SoundId::CrucibleFinale) + ".wav"));
}
