// The offline sound tools of the command line: score rendering and effect export.

#include "support/ArgvWords.h"
#include "support/AudioTestSupport.h"

#include "audio/SoundBank.h"
#include "staging/RunModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;
using namespace audiotest;

namespace {

using test::ArgvWords;

// Runs the mode scan and returns its status with what it printed.
std::pair<std::optional<int>, std::string> runMode(std::vector<std::string> args)
{
    // A named local keeps the words alive while the mode scan reads them through argv.
    ArgvWords a(std::move(args));
    // Capture must be closed by GetCapturedStdout before another starts, as gtest allows one at a
    // time. Only stdout is taken here; tests that expect warnings capture stderr around this call.
    // The status is empty when no mode was recognised.
    testing::internal::CaptureStdout();
    const std::optional<int> status = runModeOption(a.argc(), a.argv());
    return {status, testing::internal::GetCapturedStdout()};
}

} // namespace

TEST(AudioModes, RenderScoreWritesTheSameFileForTheSameSeed)
{
    ScratchDir dir;
    const auto [s1, out1] = runMode({"tevak2", "--render-score", dir.file("a.wav"), "--seconds", "3", "--seed", "9"});
    // The seed comes before the mode here, so the equal files also show that option order does not
    // matter.
    const auto [s2, out2] = runMode({"tevak2", "--seed", "9", "--render-score", dir.file("b.wav"), "--seconds", "3"});
    const auto [s3, out3] = runMode({"tevak2", "--render-score", dir.file("c.wav"), "--seconds", "3", "--seed", "10"});
    ASSERT_EQ(s1, 0);
    ASSERT_EQ(s2, 0);
    ASSERT_EQ(s3, 0);
    EXPECT_EQ(out1, "rendered procedural score: " + dir.file("a.wav") + " (Where the Light Returns, 3 seconds)\n");
    const std::vector<uint8_t> a = readFile(dir.file("a.wav"));
    // A 44-byte header and 176400 bytes a second: three seconds make 529244 bytes.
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
    // Zero seconds is raised to one, and dimension 99 falls back to the highest, which has its own
    // title. The dream and combat flags leave the printed title as it is.
    const Case cases[] = {
        {{"--seconds", "0"}, 44 + 176400, "(Where the Light Returns, 1 seconds)"},
        {{"--seconds", "1", "--music-dimension", "99"}, 44 + 176400, "(Postcards from Rovedurar, 1 seconds)"},
        {{"--seconds", "1", "--music-dimension", "0", "--dream-score", "--combat-score"}, 44 + 176400,
         "(Where the Light Returns, 1 seconds)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"tevak2", "--render-score", dir.file("s.wav")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Takes the clamping warnings off the test output; their wording is checked further down.
        testing::internal::CaptureStderr();
        const auto [status, printed] = runMode(args);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(readFile(dir.file("s.wav")).size(), c.bytes);
    }
    // A clamped value is said with the value used; one that is no number reads
    // as its leading number (0 without one), is said, and the score is rendered.
    testing::internal::CaptureStderr();
    runMode({"tevak2", "--render-score", dir.file("s.wav"), "--seconds", "1", "--music-dimension", "99"});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[warn]  --music-dimension 99: outside 0 to 13; 13 is used"),
              std::string::npos);
    struct Misread {
        std::vector<std::string> extra;
        const char* warning;
        const char* printed;
    };
    const Misread misread[] = {
        {{"--seconds", "1", "--music-dimension", "x"}, "[warn]  --music-dimension x: expected a whole number; 0 is used\n",
         "(Where the Light Returns, 1 seconds)"},
        {{"--seconds", "1s"}, "[warn]  --seconds 1s: expected a whole number; 1 is used\n",
         "(Where the Light Returns, 1 seconds)"},
        {{"--seconds", "1", "--seed", "12ab"},
         "[warn]  --seed 12ab: expected an unsigned whole number of at most 32 bits; 12 is used\n",
         "(Where the Light Returns, 1 seconds)"},
    };
    for (const Misread& m : misread) {
        // The file from the run before has the same name and size, so it is removed to make the
        // size check prove that this run wrote one.
        fs::remove(dir.file("s.wav"));
        std::vector<std::string> args = {"tevak2", "--render-score", dir.file("s.wav")};
        args.insert(args.end(), m.extra.begin(), m.extra.end());
        testing::internal::CaptureStderr();
        const auto [status, printed] = runMode(args);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << m.warning;
        // Compared whole, so a second warning or a missing newline fails too.
        EXPECT_EQ(said, m.warning);
        EXPECT_NE(printed.find(m.printed), std::string::npos) << printed;
        EXPECT_EQ(readFile(dir.file("s.wav")).size(), 44u + 176400u) << m.warning;
    }
    // The folder "none" is not there and rendering does not create it, so the run ends with status
    // 1.
    const auto [failed, line] = runMode({"tevak2", "--render-score", dir.file("none/s.wav"), "--seconds", "1"});
    EXPECT_EQ(failed, 1);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(line.rfind("failed procedural score: ", 0), 0u) << line;

    // Without its path the option is no mode.
    EXPECT_FALSE(runMode({"tevak2", "--render-score"}).first.has_value());
    EXPECT_FALSE(runMode({"tevak2", "--sfxexport"}).first.has_value());
}

TEST(AudioModes, SfxExportWritesEveryTakeAudibleUnclippedAndRepeatable)
{
    ScratchDir dir;
    // Nested folders that do not exist yet; the export has to create them.
    const std::string target = dir.file("deep/er/sfx");
    const auto [status, printed] = runMode({"tevak2", "--sfxexport", target});
    EXPECT_EQ(status, 0);
    // Only the beginning is compared, because the time that follows changes from run to run.
    EXPECT_EQ(printed.rfind("sfx export: 372 takes in " + target + " (generated in ", 0), 0u) << printed;

    // Only these layered sounds sum past full scale by design, and saturate there briefly.
    const std::set<std::string> saturating = {"ruler_slap", "shotgun_blast", "sol_pound"};
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(target)) {
        ++files;
        const std::vector<uint8_t> bytes = readFile(e.path().string());
        // Stops here on a short file, since the unsigned subtraction of 44 below would wrap round
        // to a huge length.
        ASSERT_GT(bytes.size(), 44u) << e.path();
        // Builds the header that a mono 44100 Hz file of this length must have, and compares it
        // byte for byte.
        const std::array<uint8_t, 44> header = wavHeader(1, 44100, static_cast<uint32_t>(bytes.size() - 44));
        EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << e.path();
        int peak = 0;
        size_t full = 0;
        const size_t samples = (bytes.size() - 44) / 2;
        for (size_t i = 0; i < samples; ++i) {
            // Joins the low and high byte and lets the cast restore the sign: 0x00, 0x80 becomes
            // -32768. Held as an int, its absolute value of 32768 still fits.
            const int v = static_cast<int16_t>(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8));
            peak = std::max(peak, std::abs(v));
            // Counts samples at either end of the range, 32767 as well as -32767 and -32768.
            full += std::abs(v) >= 32767 ? 1 : 0;
        }
        const std::string stem = e.path().stem().string();
        // Drops a take number to get the sound's name: "ruler_slap_2" becomes "ruler_slap". Plain
        // "ruler_slap" also has an underscore but does not end in a digit, so it is kept whole.
        const std::string name = stem.substr(0, stem.find_last_of('_') != std::string::npos &&
                                                        std::isdigit(static_cast<unsigned char>(stem.back()))
                                                    ? stem.find_last_of('_')
                                                    : stem.size());
        // 2000 samples are about 45 milliseconds at 44100 Hz.
        EXPECT_GE(samples, 2000u) << stem;
        EXPECT_GT(peak, 500) << stem << " is silent";
        // The listed sounds may have under one sample in 200 at full scale, so 220 in a one-second
        // take pass and 221 do not; the others may have none. Multiplying avoids the rounding of
        // an integer division.
        if (saturating.count(name) != 0)
            EXPECT_LT(full * 200, samples) << stem;
        else
            EXPECT_EQ(full, 0u) << stem << " clips";
    }
    EXPECT_EQ(files, 372u);

    // A second synthesis of a few families gives the exported samples again.
    SoundBank again;
    // The rate must match the one in the exported headers, or the samples could not agree.
    again.generateGelSounds(44100.0f);
    again.generateTripSounds(44100.0f);
    for (SoundId id : {SoundId::GelSquish, SoundId::CrucibleFinale, SoundId::GelSlide, SoundId::TripRadio}) {
        const std::vector<Sound>& takes = again.variants(id);
        ASSERT_FALSE(takes.empty()) << SoundBank::name(id);
        for (size_t t = 0; t < takes.size(); ++t) {
            std::string path = target + "/" + SoundBank::name(id);
            // The first take has no number and the second is "_2", so index t maps to t + 1.
            path += (t > 0 ? "_" + std::to_string(t + 1) : std::string()) + ".wav";
            const std::vector<uint8_t> bytes = readFile(path);
            // The lengths must agree before memcmp reads that many bytes from both. Each sample
            // takes two bytes after the header.
            ASSERT_EQ(bytes.size(), 44 + 2 * takes[t].pcm.size()) << path;
            // Compares raw memory with the file, which relies on a host that stores 16-bit values
            // low byte first, as the file does.
            EXPECT_EQ(std::memcmp(bytes.data() + 44, takes[t].pcm.data(), 2 * takes[t].pcm.size()), 0) << path;
        }
    }
}
