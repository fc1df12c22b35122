// The exploration cycle of the music player over generated songs: its
// silences are exact and as long as said, the live score stands in where no
// song is routed, and two routed songs never follow themselves.
#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"
#include "audio/WavFile.h"
#include "world/gen/WorldGen.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tevak2;

namespace {

using Block = std::array<int16_t, 1024>;
constexpr double kBlockMs = 512.0 * 1000.0 / 44100.0;

ProceduralScore::Context plainsPlace()
{
    ProceduralScore::Context c;
    c.seed = 77;
    c.dimension = static_cast<uint8_t>(DimId::Overworld);
    c.biome = static_cast<uint8_t>(Biome::Plains);
    return c;
}

int renderBlock(MusicPlayer& p, Block& b)
{
    b.fill(0);
    p.render(b.data(), 512, 44100);
    int peak = 0;
    for (const int16_t s : b)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

bool allZero(const Block& b)
{
    return std::all_of(b.begin(), b.end(), [](int16_t s) { return s == 0; });
}

// A 3 s tone of its own pitch under every name routed to the place.
void writeSongs(const std::string& folder, const ProceduralScore::Context& place)
{
    int n = 0;
    for (const char* f : soundtrackOrder(place)) {
        const std::string path = folder + f;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<int16_t> pcm(22050 * 3);
        const double hz = 220.0 + 55.0 * n++;
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(6000.0 * std::sin(6.283185307 * hz * static_cast<double>(i) / 22050.0));
        ASSERT_TRUE(writeWav(path, pcm.data(), pcm.size(), 1, 22050)) << path;
    }
}

struct SongFolder {
    std::filesystem::path path;
    SongFolder()
    {
        // The process id keeps a run beside this one (another build on the
        // machine) from removing the songs this test is playing.
        path = std::filesystem::temp_directory_path() /
               ("tevak2-exploration-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SongFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string slash() const { return path.string() + "/"; }
};

} // namespace

TEST(MusicExploration, SilencesAroundASongAreExactAndAsLongAsSaid)
{
    SongFolder folder;
    writeSongs(folder.slash(), plainsPlace());
    MusicPlayer p;
    p.setSongFolder(folder.slash());
    p.playExploration(plainsPlace());
    Block a;
    int blocks = 0;
    bool silent = true;
    while (!p.playing() && blocks <= 2160) {
        const int peak = renderBlock(p, a);
        ++blocks;
        // the block in which the song sets in is the first that may sound
        silent = silent && (peak == 0 || p.playing());
    }
    ASSERT_TRUE(p.playing());
    EXPECT_TRUE(silent) << "the first silence sounded";
    const std::string firstSong = p.currentFile();

    for (int i = 0; i < 30000 && p.currentFile() == firstSong && p.playing(); ++i)
        renderBlock(p, a);
    ASSERT_FALSE(p.playing());
    int gapBlocks = 0;
    silent = true;
    for (; gapBlocks < 31015; ++gapBlocks) {
        renderBlock(p, a);
        if (p.playing())
            break;
        silent = silent && allZero(a);
    }
    EXPECT_TRUE(silent) << "the gap between songs sounded";
    EXPECT_GE(gapBlocks * kBlockMs, MusicPlayer::kAmbientGapMinMs - kBlockMs);
    EXPECT_LE(gapBlocks * kBlockMs, MusicPlayer::kAmbientGapMaxMs);
    ASSERT_TRUE(p.playing());
    EXPECT_NE(p.currentFile(), firstSong);
    EXPECT_GT(renderBlock(p, a), 0) << "the next song is heard";
}

// No song under the routed names: the live score stands in for the song, with
// no file named, and leaving for another ambient dimension still fades it out.
TEST(MusicExploration, WithoutSongsTheLiveScoreTakesTheSongsTurn)
{
    SongFolder folder;
    const std::string none = folder.slash() + "none/";
    const ProceduralScore::Context plains = plainsPlace();
    ProceduralScore::Context forest = plains;
    forest.biome = 3;
    MusicPlayer p, reference;
    p.setSongFolder(none);
    reference.setSongFolder(none);
    p.playExploration(plains);
    reference.playExploration(plains);
    EXPECT_TRUE(p.ambientActive() && !p.playing() && p.currentFile().empty());
    EXPECT_GE(p.ambientSilenceMs(), MusicPlayer::kAmbientFirstMinMs);
    EXPECT_LE(p.ambientSilenceMs(), MusicPlayer::kAmbientFirstMaxMs);
    Block a, b;
    int silentBlocks = 0;
    bool silent = true;
    while (!p.playing() && silentBlocks <= 2160) {
        const int peak = renderBlock(p, a);
        renderBlock(reference, b);
        ++silentBlocks;
        silent = silent && (peak == 0 || p.playing());
    }
    EXPECT_TRUE(silent);
    EXPECT_TRUE(p.playing() && reference.playing());
    EXPECT_GE(silentBlocks * kBlockMs, MusicPlayer::kAmbientFirstMinMs - kBlockMs);
    EXPECT_TRUE(p.currentFile().empty());
    bool continuous = true;
    for (int i = 0; i < 180; ++i) {
        p.playExploration(i % 2 == 0 ? forest : plains);
        renderBlock(p, a);
        renderBlock(reference, b);
        continuous = continuous && a == b;
    }
    EXPECT_TRUE(continuous);
    EXPECT_TRUE(p.currentFile().empty());

    ProceduralScore::Context inferno = plains;
    inferno.dimension = static_cast<uint8_t>(DimId::Inferno);
    p.playExploration(inferno);
    for (int i = 0; i < 300 && p.playing(); ++i)
        renderBlock(p, a);
    EXPECT_TRUE(!p.playing() && p.ambientActive());
    p.setVolume(0.0f);
    renderBlock(p, a);
    EXPECT_TRUE(allZero(a));
    ProceduralScore::Context white = plains;
    white.biome = 7;
    p.playExploration(white);
    EXPECT_TRUE(p.playing() && p.currentFile().empty() && !p.ambientActive());
    p.stop();
    EXPECT_FALSE(p.playing());
}

// Song after song where only two are routed: never the same one twice in a row.
TEST(MusicExploration, TwoRoutedSongsAlternate)
{
    SongFolder folder;
    ProceduralScore::Context revav = plainsPlace();
    revav.dimension = static_cast<uint8_t>(DimId::RevavAri);
    writeSongs(folder.slash(), revav);
    MusicPlayer p;
    p.setSongFolder(folder.slash());
    p.playExploration(revav);
    std::vector<std::string> heard;
    std::string last;
    Block a;
    for (int i = 0; i < 200000 && heard.size() < 6; ++i) {
        renderBlock(p, a);
        const std::string now = p.currentFile();
        if (!now.empty() && last.empty())
            heard.push_back(now);
        last = now;
    }
    ASSERT_EQ(heard.size(), 6u);
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_NE(heard[i], heard[i - 1]) << i;
}
