// Starting any music clears the low-notes-only filter of the previous piece.

#include "audio/Chiptune.h"
#include "audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tevak2;

TEST(AudioPropsMusic, EveryWayOfStartingMusicClearsLowNotesOnly)
{
    using Context = ProceduralScore::Context;
    struct Case {
        const char* name;
        std::function<void(MusicPlayer&)> start;
    };
    // The first exploration case is an ambient place, which begins with a silence, and the second
    // is not. The flag must therefore clear even where no music sounds yet.
    const Case cases[] = {
        {"memory", [](MusicPlayer& mp) { mp.playMemory(Chiptune::generateMenu()); }},
        {"score", [](MusicPlayer& mp) { mp.playProcedural(Context{7, 3, 0xFF, false, false, false}); }},
        {"ambient place", [](MusicPlayer& mp) { mp.playExploration(Context{7, 0, 2, false, false, false}); }},
        {"other place", [](MusicPlayer& mp) { mp.playExploration(Context{7, 8, 2, false, false, false}); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh player, so only its own start call can have cleared the flag.
        MusicPlayer mp;
        mp.setLowNotesOnly(true);
        c.start(mp);
        EXPECT_FALSE(mp.lowNotesOnly()) << c.name;
    }
}
