// Which music a place and a boot shell choose: a world's own songs play plainly, never as a dream's,
// the whitespace world keeps to its own quiet, and the whitespace shell's menu plays its theme file.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/Args.h"
#include "session/world/Music.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

TEST(MusicPlaces, AWorldPlaysItsOwnSongsAndTheWhitespaceKeepsItsQuiet)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    ProceduralScore::Context poop;
    poop.dimension = static_cast<uint8_t>(DimId::Poop);
    poop.biome = 255;
    const std::vector<const char*> songs = soundtrackOrder(poop);
    ASSERT_FALSE(songs.empty());
    for (const char* name : songs) {
        const std::filesystem::path at = sounds.path / "songs" / name;
        std::filesystem::create_directories(at.parent_path());
        audiotest::writeMono(at.string(), audiotest::tone(4410, 440.0f, 0.2f));
    }
    audio->music().setSongFolder((sounds.path / "songs").string() + "/");
    for (const bool whitespace : {false, true}) {
        Args args;
        FractalJourney journey;
        int fractalTrack = -1;
        uint8_t lastBiome = 255;
        MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, lastBiome};
        audio->music().stop();
        chooseMusic(choice, MusicPlace{DimId::Poop}, false, whitespace);
        const std::string now = audio->music().currentFile();
        const bool own = !now.empty() && now.find("/songs/") != std::string::npos;
        EXPECT_EQ(own, !whitespace) << (whitespace ? "the whitespace: " : "the world: ") << now;
    }
    audio->shutdown();
}

TEST(MusicPlaces, OnlyTheWhitespaceShellsMenuPlaysItsThemeFile)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    const std::string theme = sounds.file("whitespace_theme.wav");
    audiotest::writeMono(theme, audiotest::tone(4410, 330.0f, 0.2f));
    for (int shell = 8; shell <= 12; ++shell) {
        Args args;
        bool playing = false;
        MenuMusic menu{args, *audio, audio->music(), playing, "", theme};
        audio->music().stop();
        setMenuMusic(menu, shell, false);
        EXPECT_EQ(audio->music().currentFile() == theme, shell == 10) << "shell " << shell;
    }
    audio->shutdown();
}

} // namespace
} // namespace tevak2
