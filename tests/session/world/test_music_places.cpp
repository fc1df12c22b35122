// Which music a place and a boot shell choose: a world's own songs play plainly, never as a dream's,
// the whitespace world keeps to its own quiet, and the whitespace shell's menu plays its theme file.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/Args.h"
#include "session/world/Music.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Every song the score names for this dimension gets a short tone file, so whichever one is chosen
// can be opened. The same choice is then made with the whitespace flag off and on, and the
// player's current file tells the two apart.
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
        // A song name may carry a subfolder of its own, so the parent is made for each file.
        std::filesystem::create_directories(at.parent_path());
        audiotest::writeMono(at.string(), audiotest::tone(4410, 440.0f, 0.2f));
    }
    // The folder is handed over with its closing slash, and the check below looks for "/songs/" in
    // the path of the current file.
    audio->music().setSongFolder((sounds.path / "songs").string() + "/");
    for (const bool whitespace : {false, true}) {
        Args args;
        FractalJourney journey;
        int fractalTrack = -1;
        uint8_t lastBiome = 255;
        MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, lastBiome};
        // Without this stop the song from the first pass could still be the current file in the
        // whitespace pass and be taken for its choice.
        audio->music().stop();
        chooseMusic(choice, MusicPlace{DimId::Poop}, false, whitespace);
        const std::string now = audio->music().currentFile();
        const bool own = !now.empty() && now.find("/songs/") != std::string::npos;
        // Silence and a file from outside the songs folder both count as the whitespace keeping
        // its quiet.
        EXPECT_EQ(own, !whitespace) << (whitespace ? "the whitespace: " : "the world: ") << now;
    }
    audio->shutdown();
}

// A fight, or a speedrun, plays the procedural score in its combat form, the same piece as asked of the
// player directly, and not the calm form.
TEST(MusicPlaces, AFightPlaysTheCombatScore)
{
    audiotest::ScratchDir sounds;
    // Each call renders on a fresh audio manager, so no playback position carries over from one
    // piece to the next. The buffer holds two channels of 44100 frames, 88200 samples or one
    // second of sound.
    auto heard = [&](const std::function<void(AudioManager&)>& start) {
        auto audio = std::make_unique<AudioManager>();
        audio->initOffline(sounds.path.string(), false);
        start(*audio);
        audio->music().setVolume(1.0f);
        std::vector<int16_t> out(2u * 44100u, 0);
        audio->music().render(out.data(), 44100u, 44100);
        audio->shutdown();
        return out;
    };
    auto asked = [&](bool combat) {
        return heard([combat](AudioManager& audio) {
            ProceduralScore::Context c;
            c.seed = 0; // no world in this place
            c.dimension = static_cast<uint8_t>(DimId::Overworld);
            c.biome = 255;
            c.combat = combat;
            audio.music().playProcedural(c);
        });
    };
    const std::vector<int16_t> combat = asked(true);
    // If both forms sounded the same, the equality below would prove nothing about which one was
    // chosen.
    ASSERT_NE(combat, asked(false)) << "the combat form sounds apart from the calm one";
    for (const bool speedrun : {false, true}) {
        const std::vector<int16_t> chosen = heard([speedrun](AudioManager& audio) {
            Args args;
            FractalJourney journey;
            int fractalTrack = -1;
            uint8_t lastBiome = 255;
            MusicChoice choice{args, audio, audio.music(), journey, fractalTrack, lastBiome};
            MusicPlace place{DimId::Overworld};
            place.speedrun = speedrun;
            // Each pass sets one cause alone: the fight pass gives true here with the speedrun
            // flag off, and the speedrun pass gives false here with the flag on.
            chooseMusic(choice, place, !speedrun, false);
        });
        // The samples are compared one by one, so the chosen score must match the directly asked
        // one in its whole context, not just in its combat flag.
        EXPECT_EQ(chosen, combat) << (speedrun ? "a speedrun" : "a fight");
    }
}

TEST(MusicPlaces, OnlyTheWhitespaceShellsMenuPlaysItsThemeFile)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    const std::string theme = sounds.file("whitespace_theme.wav");
    audiotest::writeMono(theme, audiotest::tone(4410, 330.0f, 0.2f));
    // The range takes two shell numbers on either side of 10, so a test for "10 and above" or "up
    // to 10" in the choice would fail here.
    for (int shell = 8; shell <= 12; ++shell) {
        Args args;
        bool playing = false;
        MenuMusic menu{args, *audio, audio->music(), playing, "", theme};
        // Clears the theme that shell 10 started, which shell 11 could otherwise still report as
        // its current file.
        audio->music().stop();
        setMenuMusic(menu, shell, false);
        EXPECT_EQ(audio->music().currentFile() == theme, shell == 10) << "shell " << shell;
    }
    audio->shutdown();
}

} // namespace
} // namespace tevak2
