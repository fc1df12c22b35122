// The music library offered to the player: the music files of the folder, in
// name order, without the herocard theme (the menu's own) and without what is
// not music, plus the shared tracks found in their subfolder.

#include "support/AudioTestSupport.h"

#include "session/world/Music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tevak2;

TEST(MusicLibrary, ListsTheFoldersMusicButTheMenuTheme)
{
    audiotest::ScratchDir dir;
    namespace fs = std::filesystem;
    auto touch = [&](const std::string& name) { std::ofstream(dir.file(name)) << "x"; };
    fs::create_directories(dir.path / "rovedurar");
    fs::create_directories(dir.path / "folder.mp3");
    for (const char* name : {"herocard-theme.mp3", "b song.mp3", "A SONG.WAV", "c.flac", "d.ogg", "notes.txt", "e.mid",
                             "rovedurar/shared_moth_radio.mp3", "rovedurar/not_shared.mp3"})
        touch(name);

    const std::vector<std::string> want = {dir.file("A SONG.WAV"), dir.file("b song.mp3"), dir.file("c.flac"),
                                           dir.file("d.ogg"), dir.file("rovedurar/shared_moth_radio.mp3")};
    EXPECT_EQ(musicLibraryFiles(dir.path.string()), want);
    EXPECT_TRUE(musicLibraryFiles(dir.file("missing")).empty());
}
